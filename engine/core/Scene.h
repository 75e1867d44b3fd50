#pragma once
// The scene: root objects in order, scene-wide look-ups, the per-frame update pass and deferred
// destruction.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene {
public:
    // An asset scene (runsHooks false) holds template prototypes: no lifecycle hook runs in it.
    explicit Scene(bool runsHooks = true);
    ~Scene();
    bool RunsHooks() const { return _runsHooks; }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Creates an empty, active object at the root (or under `parent`).
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return _roots; }

    // First component of type T (or derived) over all roots in hierarchy order.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& root : _roots)
            if (auto* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& root : _roots) {
            auto v = root->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), v.begin(), v.end());
        }
        return out;
    }
    GameObject* Find(const std::string& name) const;

    // Schedules `go` (and its subtree) for removal at the end of the first frame whose game time
    // has reached now + delay. Destroying twice keeps the earlier due time.
    void Destroy(GameObject& go, float delay = 0.f);
    // Removes it now (hooks run at once).
    void DestroyImmediate(GameObject& go);
    // Unloads the scene: every root that is not kept across loads is destroyed at once.
    void Unload();

    // One update pass: Start for components that have not started, then Update, in scene order.
    void UpdateComponents();
    // Removes the objects whose destruction is due at game time `now`.
    void FlushDestroyed(float now);
    size_t ObjectCount() const;

    // Counts changes of the scene's structure: an object made, moved, activated, deactivated or
    // destroyed, a component added, enabled or disabled. Passes that walk the scene every frame keep
    // what they found while it stays the same.
    // No two scenes share a version, so a pass never mistakes a new scene for one it walked before.
    std::uint64_t structureVersion() const { return _structureVersion; }
    void StructureChanged();

private:
    friend class Transform;
    friend class GameObject;
    std::vector<std::unique_ptr<GameObject>>& SiblingsOf(GameObject* parent);
    std::unique_ptr<GameObject> Detach(GameObject& go);
    void Insert(std::unique_ptr<GameObject> go, GameObject* parent, size_t index);

    struct PendingDestroy {
        Ref<GameObject> target;
        float dueAt;
    };
    bool _runsHooks;
    std::vector<std::unique_ptr<GameObject>> _roots;
    std::vector<PendingDestroy> _pending;
    // The components with frame hooks in scene order, found again only when the structure changed.
    std::vector<Ref<Component>> _updateList;
    std::uint64_t _structureVersion;
    std::uint64_t _updateListVersion = 0;
    bool _updateListStarted = false;  // every component on the list has started
};

}  // namespace engine
