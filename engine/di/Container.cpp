/*
 * Turns a requested type into a bound object and injects components already in a scene or freshly
 * copied from a template. ResolveRaw picks one offer and ObtainOrThrow asks its record for the
 * object; a record that creates one resolves the constructor arguments the same way, so calls nest
 * and the chain of classes being built is shared between them. Bindings must be in place before
 * resolving. CreateSingleInstances and InitializeAll then walk the records in binding order.
 */
#include "engine/di/Container.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/Transform.h"
#include "engine/di/TypeName.h"

namespace engine::di {

namespace {

std::string ConsumerName(const std::type_info* consumer) {
    return consumer ? fmt::format("'{}'", TypeName(*consumer)) : std::string("a direct Resolve call");
}

// Appends without clearing, so InjectScene can gather several roots into one list.
void Collect(const GameObject& root, std::vector<Ref<Component>>& out) {
    root.Visit(true, [&](const GameObject& go) {
        for (const auto& c : go.components()) out.emplace_back(c.get());
        return true;
    });
}

}  // namespace

// Pops one by one because clearing a vector does not promise an order of destruction.
Container::~Container() {
    // Later objects may hold references to earlier ones, never the other way round.
    while (!_owned.empty()) _owned.pop_back();
}

void* Container::ResolveRaw(const std::type_info& type, const std::type_info* consumer) {
    if (_installing)
        throw std::logic_error(
            fmt::format("engine::di: '{}' resolved for {} while installers run; resolve in "
                        "constructors or Construct instead",
                        TypeName(type), ConsumerName(consumer)));
    // With two open offers and one for this consumer, only the latter counts, so the request is
    // not ambiguous.
    std::vector<detail::Offer> mine, open;
    std::string othersOnly;
    if (auto it = _offers.find(type); it != _offers.end()) {
        for (const detail::Offer& offer : it->second) {
            const std::type_info* only = offer.record->consumer;
            if (!only)
                open.push_back(offer);
            else if (consumer && *only == *consumer)
                mine.push_back(offer);
            else if (othersOnly.empty())
                othersOnly = TypeName(*only);
        }
    }
    // A binding made for this consumer wins over one made for everyone.
    const std::vector<detail::Offer>& visible = mine.empty() ? open : mine;
    if (visible.empty())
        throw ResolveError(
            fmt::format("engine::di: no binding of '{}' for {}{}", TypeName(type), ConsumerName(consumer),
                        othersOnly.empty() ? "" : fmt::format(" (it is bound only for '{}')", othersOnly)));
    if (visible.size() > 1)
        throw ResolveError(
            fmt::format("engine::di: {} bindings of '{}' for {}; bind it once or restrict one with "
                        "WhenInjectedInto",
                        visible.size(), TypeName(type), ConsumerName(consumer)));
    const detail::Offer offer = visible.front();
    // The cast may shift the address when the offered type is a base, so the raw pointer matches
    // the type ResolveAs casts it back to.
    return offer.cast(ObtainOrThrow(*offer.record, type, consumer));
}

void* Container::ObtainOrThrow(detail::RecordBase& record, const std::type_info& type,
                               const std::type_info* consumer) {
    std::string whyNot;
    void* object = record.Obtain(*this, whyNot);
    if (!object)
        throw ResolveError(fmt::format("engine::di: cannot resolve '{}' (bound as '{}') for {}: {}",
                                       TypeName(type), TypeName(record.type), ConsumerName(consumer),
                                       whyNot));
    return object;
}

Container::ConstructionGuard::ConstructionGuard(Container& container, const std::type_info& type)
    : _container(container) {
    auto& chain = container._constructing;
    // If A needs B and B needs A, the second A finds itself in the chain and the message reads "A
    // -> B -> A". Throwing before the push leaves the chain untouched, as no destructor runs for a
    // guard that was never completed.
    if (std::any_of(chain.begin(), chain.end(), [&](const std::type_info* t) { return *t == type; })) {
        std::string path;
        for (const std::type_info* t : chain) path += TypeName(*t) + " -> ";
        throw ResolveError(fmt::format("engine::di: circular dependency: {}{}", path, TypeName(type)));
    }
    chain.push_back(&type);
}

Container::ConstructionGuard::~ConstructionGuard() {
    _container._constructing.pop_back();
}

void Container::Inject(Injectable& object) {
    if (object._injected) return;
    object._injected = true;  // first, so that nothing reached from its Construct injects it again
    object.InjectDependencies(*this);
}

bool Container::InjectUninjected(const std::vector<Ref<Component>>& components) {
    bool any = false;
    for (const Ref<Component>& ref : components) {
        // The Ref is read only at its turn, since an earlier Construct in this pass may have
        // destroyed the component; a null pointer simply fails the cast.
        auto* injectable = dynamic_cast<Injectable*>(ref.Get());
        if (!injectable || injectable->_injected) continue;
        Inject(*injectable);
        any = true;
    }
    return any;
}

// The walks repeat until a pass finds nothing new, so components that a Construct added to the
// hierarchy without the container are injected as well (those made through it are skipped).
void Container::InjectGameObject(GameObject& root) {
    Ref<GameObject> alive(root);
    std::vector<Ref<Component>> components;
    do {
        if (!alive) return;
        components.clear();
        Collect(*alive, components);
    } while (InjectUninjected(components));
}

void Container::InjectScene() {
    Scene& scene = RequireScene();
    std::vector<Ref<Component>> components;
    do {
        components.clear();
        // The list is complete before any Construct runs, so changes to the hierarchy cannot
        // disturb this loop over the roots.
        for (const auto& root : scene.roots()) Collect(*root, components);
    } while (InjectUninjected(components));
}

GameObject& Container::Instantiate(const Prefab& prefab, Transform* parent) {
    // With a parent, its scene is used, so a container without a scene can still instantiate
    // there.
    Scene& scene = parent ? parent->gameObject().scene() : RequireScene();
    GameObject& root = prefab.BuildInactive(scene, parent);
    Ref<GameObject> alive(root);
    try {
        InjectGameObject(root);
    } catch (...) {
        if (alive) scene.DestroyImmediate(root);  // no half-injected copy is left in the scene
        throw;
    }
    // InjectGameObject returns normally when the root is gone, so this check must precede any use
    // of the reference.
    if (!alive)
        throw std::runtime_error(fmt::format(
            "engine::di: the copy of template '{}' was destroyed while it was injected", prefab.name()));
    root.SetActive(prefab.prototype().activeSelf());
    return root;
}

void Container::ThrowNoComponent(const Prefab& prefab, const std::type_info& type) {
    throw std::invalid_argument(
        fmt::format("engine::di: template '{}' has no '{}' component", prefab.name(), TypeName(type)));
}

void Container::CreateSingleInstances() {
    // Indexing survives growth of the list if a constructor adds bindings. The pending test is
    // made at each record's turn, which skips singles already created as dependencies of earlier
    // ones.
    for (size_t i = 0; i < _records.size(); ++i)
        if (_records[i]->PendingSingle()) ObtainOrThrow(*_records[i], _records[i]->type, nullptr);
}

void Container::InitializeAll() {
    for (size_t i = 0; i < _records.size(); ++i) {
        detail::RecordBase& record = *_records[i];
        // Obtaining a transient here would create an extra object just for this call.
        if (!record.asInitializable || record.Transient()) continue;
        IInitializable* target =
            record.asInitializable(ObtainOrThrow(record, typeid(IInitializable), nullptr));
        // Keyed by address, so an object bound twice starts once; inserting first also keeps a
        // nested InitializeAll from starting it again.
        if (_initialized.insert(target).second) target->Initialize();
    }
}

Scene& Container::RequireScene() const {
    if (!_scene)
        throw std::logic_error("engine::di: this container has no scene to search or instantiate in");
    return *_scene;
}

}  // namespace engine::di
