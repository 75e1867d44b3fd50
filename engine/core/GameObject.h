#pragma once
// Scene objects: a name, an active flag, a Transform, components and children (owned).
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Component;
class Transform;
class Scene;

class GameObject final : public Object {
public:
    GameObject(std::string name, Scene& scene);
    ~GameObject() override;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const;
    // Activating runs Awake/OnEnable of components that become active; deactivating runs OnDisable.
    void SetActive(bool active);

    Transform& transform() const { return *_transform; }
    Scene& scene() const { return *_scene; }
    GameObject* parent() const { return _parent; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return _children; }

    // Kept when the scene is unloaded.
    void KeepAcrossLoads() { _keepAcrossLoads = true; }
    bool keptAcrossLoads() const { return _keepAcrossLoads; }
    // Scheduled for destruction (removed at the end of a frame).
    bool IsDestroyPending() const { return _destroyPending; }

    template <class T, class... A>
    T& AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *owned;
        Attach(std::move(owned), HasFrameHooks<T>());
        return ref;
    }

    // First component of type T (or derived) on this object.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // First T in this object and its descendants, depth first, parents before children.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        Visit(includeInactive, [&](const GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        Visit(includeInactive, [&](const GameObject& go) {
            for (const auto& c : go._components)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* go = this; go; go = go->_parent)
            if (auto* t = go->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    // Depth-first pre-order walk; `visit` returns false to stop. Inactive subtrees are skipped
    // unless includeInactive. Returns false if stopped.
    template <class F>
    bool Visit(bool includeInactive, F&& visit) const {
        if (!includeInactive && !_activeSelf) return true;
        if (!visit(*this)) return false;
        for (const auto& child : _children)
            if (!child->Visit(includeInactive, visit)) return false;
        return true;
    }

private:
    friend class Transform;
    friend class Scene;
    friend class Component;
    // Whether T overrides Start or Update. The type of &T::Update names the class that declares the
    // Update T has: Component's own do-nothing one unless T or a base in between overrides it. Most
    // components (looks, colliders, markers) override neither, and the update pass skips them.
    template <class T>
    static constexpr bool HasFrameHooks() {
        using Hook = void (Component::*)();
        return !std::is_same_v<decltype(&T::Start), Hook> || !std::is_same_v<decltype(&T::Update), Hook>;
    }
    void Attach(std::unique_ptr<Component> component, bool frameHooks);
    void Activate();    // runs Awake/OnEnable over the now-active subtree
    void Deactivate();  // runs OnDisable over the subtree that was active
    void RunDestroyHooks();

    std::string _name;
    Scene* _scene;
    GameObject* _parent = nullptr;
    bool _activeSelf = true;
    bool _keepAcrossLoads = false;
    bool _destroyPending = false;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<GameObject>> _children;
};

}  // namespace engine
