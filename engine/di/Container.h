#pragma once
// The dependency container. Installers bind objects by type; the container hands them to the classes
// that declare them: constructor arguments of the objects it creates (`T::Inject`) and `Construct`
// arguments of components (CHOWLINE_INJECT). It injects scenes and template copies and makes the
// start-up call (IInitializable).
//
//   c.BindInterfacesAndSelfTo<Game>().AsSingle();                       // from new, shared
//   c.Bind<ScreenTemplates>().FromInstance(_screens).WhenInjectedInto<ScreenFactory>();
//   c.BindInterfacesAndSelfTo<HeadView>().FromSceneLookup(true);        // inactive included
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/di/Binding.h"
#include "engine/di/Declare.h"
#include "engine/di/Injectable.h"
#include "engine/di/ResolveError.h"

namespace engine::di {

template <class T>
class BindingBuilder;

class Container {
public:
    Container() = default;
    // Look-ups search `scene`, and templates instantiated without a parent go there.
    explicit Container(Scene& scene) : _scene(&scene) {}
    // Destroys the objects the container owns, in reverse order of creation.
    ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    Scene* scene() const { return _scene; }

    // Offers T under its own type only. The object comes from new unless a From... call says otherwise.
    template <class T>
    BindingBuilder<T> Bind() {
        return AddBinding<T>(false);
    }
    // Offers T under its own type and every interface in T::Interfaces; an IInitializable bound this
    // way as a single object gets the start-up call.
    template <class T>
    BindingBuilder<T> BindInterfacesAndSelfTo() {
        return AddBinding<T>(true);
    }
    template <class T>
    bool HasBinding() const {
        return _offers.contains(typeid(std::remove_cvref_t<T>));
    }

    // The bound T (T may be `X`, `X&` or `const X&`), as seen by no particular consumer. Raises
    // ResolveError when nothing is bound for it. `Container` resolves to this container.
    template <class T>
    std::remove_reference_t<T>& Resolve() {
        return ResolveAs<T>(nullptr);
    }
    // The same as seen by `consumer`: bindings restricted to another class are invisible.
    template <class T>
    std::remove_reference_t<T>& ResolveFor(const std::type_info& consumer) {
        return ResolveAs<T>(&consumer);
    }
    // A new T, not bound and owned by the caller: constructor arguments resolved, then injected.
    template <class T>
    std::unique_ptr<T> Make() {
        std::unique_ptr<T> made = New<T>();
        InjectIfInjectable(*made);
        return made;
    }

    // Calls InjectDependencies unless this object has been injected already.
    void Inject(Injectable& object);
    // Injects every component of `root`'s subtree, inactive ones included, in hierarchy order.
    void InjectGameObject(GameObject& root);
    // The same over the whole scene.
    void InjectScene();
    // A copy of `prefab` under `parent` (at the scene root without one), built inactive, injected
    // throughout, then given the prototype's active flag.
    GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    // The same, returning the copy's first T in hierarchy order.
    template <class T>
    T& InstantiateComponent(const Prefab& prefab, Transform* parent = nullptr) {
        static_assert(std::is_base_of_v<Component, T>);
        if (!prefab.prototype().GetComponentInChildren<T>(true)) ThrowNoComponent(prefab, typeid(T));
        T* found = Instantiate(prefab, parent).GetComponentInChildren<T>(true);
        if (!found) ThrowNoComponent(prefab, typeid(T));
        return *found;
    }

    // Runs `install()` while resolving is refused: bindings may not depend on the order of installers.
    template <class F>
    void Install(F&& install) {
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{_installing};
        _installing = true;
        install();
    }
    // Creates every single object from new that nobody has asked for yet, in binding order.
    void CreateSingleInstances();
    // The start-up call: Initialize once on every object bound with its interfaces as IInitializable.
    void InitializeAll();

private:
    template <class T>
    friend class detail::Record;
    template <class T>
    friend class BindingBuilder;

    template <class T>
    BindingBuilder<T> AddBinding(bool withInterfaces);
    template <class T, class I>
    void AddOffer(detail::Record<T>& record) {
        static_assert(std::is_base_of_v<I, T>, "a listed interface is not a base of the class");
        _offers[typeid(I)].push_back(
            {&record, [](void* p) -> void* { return static_cast<I*>(static_cast<T*>(p)); }});
    }
    template <class T, class... I>
    void AddOffers(detail::Record<T>& record, Interfaces<I...>) {
        (AddOffer<T, I>(record), ...);
    }

    template <class T>
    std::remove_reference_t<T>& ResolveAs(const std::type_info* consumer) {
        using U = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<U, Container>)
            return *this;
        else
            return *static_cast<U*>(ResolveRaw(typeid(U), consumer));
    }
    void* ResolveRaw(const std::type_info& type, const std::type_info* consumer);
    void* ObtainOrThrow(detail::RecordBase& record, const std::type_info& type,
                        const std::type_info* consumer);

    template <class T>
    std::unique_ptr<T> New() {
        ConstructionGuard guard(*this, typeid(T));
        if constexpr (requires { typename T::Inject; })
            return NewWith<T>(typename T::Inject{});
        else
            return std::make_unique<T>();
    }
    template <class T, class... A>
    std::unique_ptr<T> NewWith(Ctor<A...>) {
        static_assert((std::is_lvalue_reference_v<A> && ...),
                      "constructor arguments are references (T& or const T&) to bound objects");
        // Braced initialisation resolves the arguments left to right.
        std::tuple<A...> args{ResolveAs<A>(&typeid(T))...};
        return std::apply([](A... a) { return std::make_unique<T>(a...); }, args);
    }
    template <class T>
    void InjectIfInjectable(T& object) {
        if constexpr (std::is_base_of_v<Injectable, T>) Inject(object);
    }
    void Own(std::shared_ptr<void> object) { _owned.push_back(std::move(object)); }
    Scene& RequireScene() const;
    bool InjectUninjected(const std::vector<Ref<Component>>& components);
    [[noreturn]] static void ThrowNoComponent(const Prefab& prefab, const std::type_info& type);

    // Records a class as being built, so a dependency cycle is reported instead of recursing forever.
    class ConstructionGuard {
    public:
        ConstructionGuard(Container& container, const std::type_info& type);
        ~ConstructionGuard();
        ConstructionGuard(const ConstructionGuard&) = delete;
        ConstructionGuard& operator=(const ConstructionGuard&) = delete;

    private:
        Container& _container;
    };

    Scene* _scene = nullptr;
    bool _installing = false;
    std::vector<std::unique_ptr<detail::RecordBase>> _records;  // binding order
    std::unordered_map<std::type_index, std::vector<detail::Offer>> _offers;
    std::vector<std::shared_ptr<void>> _owned;         // creation order
    std::vector<const std::type_info*> _constructing;  // classes being built, outermost first
    std::unordered_set<const IInitializable*> _initialized;
};

// Completes a binding made by Container::Bind. Each call returns the builder, so calls chain.
template <class T>
class BindingBuilder {
public:
    // The given object itself, not owned. A destroyed engine object is reported when resolved.
    BindingBuilder FromInstance(T& object) {
        _record->source = detail::Source::Instance;
        _record->Point(&object);
        return *this;
    }
    // A copy owned by the container (an array assembled by the installer, a settings record).
    BindingBuilder FromValue(T value) {
        auto owned = std::make_shared<T>(std::move(value));
        _record->source = detail::Source::Value;
        _record->Point(owned.get());
        _container->Own(std::move(owned));
        return *this;
    }
    // Created by the container, with the arguments listed in T::Inject (the default for plain classes).
    BindingBuilder FromNew() {
        static_assert(detail::Creatable<T>, "the container creates only concrete plain classes");
        _record->source = detail::Source::New;
        _record->object = nullptr;
        return *this;
    }
    // The first T in the container's scene, in hierarchy order, looked up now.
    BindingBuilder FromSceneLookup(bool includeInactive = false) {
        static_assert(std::is_base_of_v<Component, T>, "scene look-ups find components");
        _record->source = detail::Source::Lookup;
        _record->lookupInactive = includeInactive;
        _record->Point(_container->RequireScene().template FindObjectOfType<T>(includeInactive));
        return *this;
    }
    // One object for every consumer. From new it is created on first resolve, or at the end of
    // composition if nobody asked for it.
    BindingBuilder AsSingle() {
        _record->single = true;
        return *this;
    }
    // Only `Consumer` (exactly that class) sees this binding; for every other class it does not exist.
    template <class Consumer>
    BindingBuilder WhenInjectedInto() {
        _record->consumer = &typeid(Consumer);
        return *this;
    }

private:
    friend class Container;
    BindingBuilder(Container& container, detail::Record<T>& record)
        : _container(&container), _record(&record) {}
    Container* _container;
    detail::Record<T>* _record;
};

template <class T>
BindingBuilder<T> Container::AddBinding(bool withInterfaces) {
    static_assert(!std::is_reference_v<T> && !std::is_const_v<T>, "bind the plain type");
    static_assert(!std::is_same_v<T, Container>, "the container is always injectable");
    auto owned = std::make_unique<detail::Record<T>>();
    detail::Record<T>& record = *owned;
    _records.push_back(std::move(owned));
    AddOffer<T, T>(record);
    if (withInterfaces) {
        AddOffers(record, typename detail::InterfaceList<T>::type{});
        if constexpr (std::is_base_of_v<IInitializable, T>)
            record.asInitializable = [](void* p) -> IInitializable* { return static_cast<T*>(p); };
    }
    return BindingBuilder<T>(*this, record);
}

template <class T>
void* detail::Record<T>::Obtain(Container& container, std::string& whyNot) {
    switch (source) {
        case Source::None:
            whyNot = "the binding has no source (FromInstance, FromValue or FromSceneLookup)";
            return nullptr;
        case Source::New:
            if constexpr (Creatable<T>) {
                if (single && object) return object;
                std::shared_ptr<T> made = container.New<T>();
                T* created = made.get();
                container.Own(std::move(made));
                if (single) object = created;
                // After `object` is set, so that a Construct resolving T meets this same object.
                container.InjectIfInjectable(*created);
                return created;
            }
            return nullptr;  // not reached: the source is never New for other classes
        case Source::Lookup:
            if (!object) {
                whyNot = lookupInactive ? "the scene look-up found no object"
                                        : "the scene look-up found no object (active objects only)";
                return nullptr;
            }
            [[fallthrough]];
        case Source::Instance:
        case Source::Value:
            if (tracked && token.expired()) {
                whyNot = "the bound object has been destroyed";
                return nullptr;
            }
            return object;
    }
    return nullptr;
}

namespace detail {
// Calls `construct` on `self` with its arguments resolved for `Self`. The member must be declared by
// `Self` itself: a class injected through its base's Construct leaves CHOWLINE_INJECT out.
template <class Self, class C, class... A>
void CallConstruct(Container& container, Self& self, void (C::*construct)(A...)) {
    static_assert(std::is_same_v<C, Self>,
                  "CHOWLINE_INJECT names a Construct this class does not declare; leave the macro out to be "
                  "injected through the base");
    static_assert((std::is_lvalue_reference_v<A> && ...),
                  "Construct takes references (T& or const T&) to bound objects");
    std::tuple<A...> args{container.ResolveFor<A>(typeid(Self))...};
    std::apply([&](A... a) { (self.*construct)(a...); }, args);
}
}  // namespace detail

}  // namespace engine::di

// Inside a class derived (directly or not) from engine::di::Injectable, under `public:` or
// `protected:`: injects `Base` first, then calls `construct` (`&Self::Construct`).
#define CHOWLINE_INJECT(Base, construct)                                   \
    void InjectDependencies(::engine::di::Container& container) override { \
        Base::InjectDependencies(container);                               \
        ::engine::di::detail::CallConstruct(container, *this, construct);  \
    }
