#pragma once
// Templates ("prefabs"): a named builder that makes a fresh subtree. The prototype, built once in
// an asset scene where no lifecycle hook runs, answers type queries ("first template of type T")
// and carries the active flag that every copy starts with.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Scene.h"

namespace engine {

class Prefab {
public:
    // Fills `root` (already named after the template) with components and children.
    using Builder = std::function<void(GameObject& root)>;

    Prefab(std::string name, Scene& assetScene, Builder build)
        : _name(std::move(name)), _build(std::move(build)) {
        _prototype = &assetScene.CreateObject(_name);
        _build(*_prototype);
    }

    const std::string& name() const { return _name; }
    GameObject& prototype() const { return *_prototype; }
    template <class T>
    T* Get() const {
        return _prototype->GetComponent<T>();
    }

    // A fresh copy under `parent` in `scene`, built while inactive so no hook runs before the caller
    // has injected it; the caller then gives it the prototype's active flag (see Instantiate).
    GameObject& BuildInactive(Scene& scene, Transform* parent) const {
        GameObject& root = scene.CreateObject(_name, parent);
        root.SetActive(false);
        root.transform().SetLocalPosition(_prototype->transform().localPosition());
        root.transform().SetLocalRotation(_prototype->transform().localRotation());
        root.transform().SetLocalScale(_prototype->transform().localScale());
        _build(root);
        return root;
    }

private:
    std::string _name;
    Builder _build;
    GameObject* _prototype = nullptr;  // owned by the asset scene, which outlives the templates
};

// A copy of `prefab` under `parent`, active when the prototype is (no injection).
inline GameObject& Instantiate(const Prefab& prefab, Scene& scene, Transform* parent = nullptr) {
    GameObject& go = prefab.BuildInactive(scene, parent);
    go.SetActive(prefab.prototype().activeSelf());
    return go;
}

}  // namespace engine
