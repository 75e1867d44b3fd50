/*
 * Drives the lifecycle hooks of an object's components as it is activated, deactivated and
 * destroyed. The flags _awoken and _enableCalled record which hooks a component has had, so Awake
 * is not repeated and OnDisable answers an earlier OnEnable. They change before the hook is
 * called, so a hook that re-enters this code sees the new state. While the scene's RunsHooks is
 * false, these methods call no hooks.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

GameObject::GameObject(std::string name, Scene& scene) : _name(std::move(name)), _scene(&scene) {
    // Built here and not through Attach, so it is the first component. With _awoken already set,
    // Activate does not call its Awake.
    auto t = std::make_unique<Transform>();
    t->_gameObject = this;
    t->_awoken = true;
    _transform = t.get();
    _components.push_back(std::move(t));
}

GameObject::~GameObject() {
    _children.clear();  // children go before this object's components
    _components.clear();
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* go = this; go; go = go->_parent)
        if (!go->_activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (active == _activeSelf) return;
    // Compared before and after the change: under an inactive parent both are false, so only the
    // flag changes and no hook runs.
    bool was = activeInHierarchy();
    _activeSelf = active;
    _scene->StructureChanged();
    bool now = activeInHierarchy();
    if (!was && now)
        Activate();
    else if (was && !now)
        Deactivate();
}

void GameObject::Attach(std::unique_ptr<Component> component, bool frameHooks) {
    Component* c = component.get();
    c->_gameObject = this;
    c->_frameHooks = frameHooks;
    _components.push_back(std::move(component));
    _scene->StructureChanged();
    if (_scene->RunsHooks() && activeInHierarchy()) {
        c->_awoken = true;
        c->Awake();
        // Awake may have switched the object or component off, or already led to OnEnable, so each
        // condition is tested afresh.
        if (c->_enabled && !c->_enableCalled && activeInHierarchy()) {
            c->_enableCalled = true;
            c->OnEnable();
        }
    }
}

void GameObject::Activate() {
    if (!_scene->RunsHooks()) return;
    Ref<GameObject> self(this);
    // Index loops: hooks may add components or children while we walk.
    for (size_t i = 0; i < _components.size() && self && activeInHierarchy(); ++i) {
        Component* c = _components[i].get();
        if (!c->_awoken) {
            c->_awoken = true;
            c->Awake();
        }
        if (self && c->_enabled && !c->_enableCalled && activeInHierarchy()) {
            c->_enableCalled = true;
            c->OnEnable();
        }
    }
    for (size_t i = 0; self && i < _children.size(); ++i) {
        GameObject* child = _children[i].get();
        // Tested again for each child because a hook of an earlier one may have deactivated an
        // ancestor.
        if (child->_activeSelf && child->activeInHierarchy()) child->Activate();
    }
}

void GameObject::Deactivate() {
    if (!_scene->RunsHooks()) return;
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        // Routines are stopped before OnDisable, and also for components that were not enabled.
        if (Engine::HasCurrent()) Engine::Get().routines().StopAll(*c);
        if (c->_enableCalled) {
            c->_enableCalled = false;
            c->OnDisable();
        }
    }
    // A child whose own flag is off was inactive already, so its subtree needs no hooks.
    for (size_t i = 0; i < _children.size(); ++i)
        if (_children[i]->_activeSelf) _children[i]->Deactivate();
}

void GameObject::RunDestroyHooks() {
    _destroyPending = true;
    _scene->StructureChanged();
    if (!_scene->RunsHooks()) return;
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->RunDestroyHooks();
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (Engine::HasCurrent()) Engine::Get().routines().StopAll(*c);
        if (c->_enableCalled) {
            c->_enableCalled = false;
            c->OnDisable();
        }
        // A component that never woke gets no OnDestroy.
        if (c->_awoken) c->OnDestroy();
    }
}

}  // namespace engine
