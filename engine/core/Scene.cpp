/*
 * Owns the root objects and, through them, the whole hierarchy, and moves ownership with Detach
 * and Insert. Both take a new structure version, which tells UpdateComponents that its cached list
 * is out of date. Destroy only queues an object; FlushDestroyed later passes the due ones to
 * DestroyImmediate, which runs the hooks, detaches the object and frees it. Hooks and component
 * code may change the scene while these passes run, so the passes hold weak handles and index
 * their lists.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// Shared by all scenes and incremented before use, so the first version is 1. That leaves 0, the
// initial _updateListVersion, to mean that no list has been made.
std::atomic<std::uint64_t> g_structureVersions{0};
}  // namespace

Scene::Scene(bool runsHooks) : _runsHooks(runsHooks), _structureVersion(++g_structureVersions) {}

void Scene::StructureChanged() {
    _structureVersion = ++g_structureVersions;
}

Scene::~Scene() {
    // Destroy hooks first, while every object still exists, then free.
    auto roots = std::move(_roots);
    for (auto& r : roots) r->RunDestroyHooks();
    roots.clear();
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    auto go = std::make_unique<GameObject>(std::move(name), *this);
    GameObject& ref = *go;
    Insert(std::move(go), parent ? &parent->gameObject() : nullptr, SIZE_MAX);
    return ref;
}

std::vector<std::unique_ptr<GameObject>>& Scene::SiblingsOf(GameObject* parent) {
    return parent ? parent->_children : _roots;
}

// Hands ownership to the caller and leaves go._parent as it was; SetSiblingIndex relies on this to
// put the object back under the same parent.
std::unique_ptr<GameObject> Scene::Detach(GameObject& go) {
    StructureChanged();
    auto& siblings = SiblingsOf(go._parent);
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == &go) {
            auto owned = std::move(*it);
            siblings.erase(it);
            return owned;
        }
    }
    throw std::logic_error("Object " + go.name() + " is not in its parent's children");
}

void Scene::Insert(std::unique_ptr<GameObject> go, GameObject* parent, size_t index) {
    StructureChanged();
    go->_parent = parent;
    go->transform().ParentChanged(parent ? &parent->transform() : nullptr);
    auto& siblings = SiblingsOf(parent);
    // Clamping lets callers pass SIZE_MAX to append.
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(go));
}

GameObject* Scene::Find(const std::string& name) const {
    GameObject* found = nullptr;
    for (const auto& root : _roots) {
        root->Visit(false, [&](const GameObject& go) {
            if (go.name() == name) found = const_cast<GameObject*>(&go);
            return found == nullptr;
        });
        if (found) break;
    }
    return found;
}

void Scene::Destroy(GameObject& go, float delay) {
    float now = Engine::HasCurrent() ? Engine::Get().clock().time() : 0.f;
    // A negative delay counts as zero. At time 10 a delay of 5 is due at 15; a second call with
    // delay 2 brings that forward to 12, and a third with delay 8 changes nothing.
    float due = now + std::max(0.f, delay);
    for (auto& p : _pending) {
        // The address alone isn't enough: a new object may sit where a dead one was, and the dead
        // entry must not swallow its request.
        if (p.target.Raw() == &go && p.target) {
            p.dueAt = std::min(p.dueAt, due);
            return;
        }
    }
    _pending.push_back({Ref<GameObject>(&go), due});
}

void Scene::DestroyImmediate(GameObject& go) {
    if (&go.scene() != this) throw std::logic_error("Object " + go.name() + " is not in this scene");
    // The weak handle is taken before the hooks run, since afterwards go may be a dangling
    // reference.
    Ref<GameObject> ref(&go);
    go.RunDestroyHooks();
    if (!ref) return;  // a hook already removed it
    auto owned = Detach(go);
    owned.reset();
}

void Scene::Unload() {
    // Collected first because DestroyImmediate erases from _roots, which would invalidate an
    // iteration over it.
    std::vector<GameObject*> doomed;
    for (auto& r : _roots)
        if (!r->_keepAcrossLoads) doomed.push_back(r.get());
    for (auto* go : doomed) DestroyImmediate(*go);
}

void Scene::UpdateComponents() {
    if (_updateListVersion != _structureVersion) {
        _updateListVersion = _structureVersion;
        _updateListStarted = false;
        _updateList.clear();
        for (const auto& root : _roots) {
            root->Visit(false, [&](const GameObject& go) {
                for (const auto& c : go._components)
                    if (c->_enabled && c->_frameHooks && c.get() != go._transform)
                        _updateList.emplace_back(c.get());
                return true;
            });
        }
    }
    // Every component meets Start before its first Update, both in scene order. A pass over an
    // unchanged structure starts every component on the list; until the structure changes, there
    // is nothing left to start.
    if (!_updateListStarted) {
        for (size_t i = 0; i < _updateList.size(); ++i) {
            Component* c = _updateList[i].Get();
            if (c && !c->_started && c->isActiveAndEnabled()) {
                c->_started = true;
                c->Start();
            }
        }
        // If a Start changed the structure, the flag stays false. For example, a list made at
        // version 7 sees version 8 after a Start creates an object; the next call rebuilds the
        // list and starts the newcomer before its first Update.
        _updateListStarted = _structureVersion == _updateListVersion;
    }
    // While the structure stays as it was when the list was made, every component on it is still
    // enabled on an active object; a change during the pass (an Update may disable, deactivate or
    // destroy) has each one asked again.
    for (size_t i = 0; i < _updateList.size(); ++i) {
        Component* c = _updateList[i].Get();
        if (!c || !c->_started) continue;
        // Destroy queues an object without changing the version, so a pending object is asked
        // about separately.
        bool unchanged = _structureVersion == _updateListVersion && !c->_gameObject->IsDestroyPending();
        if (unchanged || c->isActiveAndEnabled()) c->Update();
    }
}

void Scene::FlushDestroyed(float now) {
    // Indexed, with the size read each time, because a destroy hook may call Destroy and grow
    // _pending.
    for (size_t i = 0; i < _pending.size(); ++i) {
        auto& p = _pending[i];
        GameObject* go = p.target.Get();
        if (go && p.dueAt <= now) {
            // Cleared before the hooks run: they may reallocate _pending and leave p dangling. The
            // cleared entry is erased after the loop.
            p.target = nullptr;
            DestroyImmediate(*go);
        }
    }
    _pending.erase(std::remove_if(_pending.begin(), _pending.end(), [](const auto& p) { return !p.target; }),
                   _pending.end());
}

size_t Scene::ObjectCount() const {
    size_t n = 0;
    for (const auto& root : _roots)
        root->Visit(true, [&](const GameObject&) {
            ++n;
            return true;
        });
    return n;
}

}  // namespace engine
