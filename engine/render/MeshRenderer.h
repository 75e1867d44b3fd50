#pragma once
// Draws a built-in mesh with a material. The renderer draws while it is active and enabled
// (the component's own flag). The material is shared: writes through sharedMaterial() show on
// every renderer that holds the same one.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Component {
public:
    // Without a material the renderer gets a fresh white one of its own.
    explicit MeshRenderer(const Mesh& mesh = {}, std::shared_ptr<Material> material = nullptr)
        : _mesh(mesh), _material(material ? std::move(material) : std::make_shared<Material>()) {}

    const Mesh& mesh() const { return _mesh; }
    void SetMesh(const Mesh& mesh) { _mesh = mesh; }

    Material& sharedMaterial() const { return *_material; }
    const std::shared_ptr<Material>& sharedMaterialPtr() const { return _material; }
    // A null material is replaced by a fresh white one, so sharedMaterial() is always valid.
    void SetSharedMaterial(std::shared_ptr<Material> material) {
        _material = material ? std::move(material) : std::make_shared<Material>();
    }

private:
    Mesh _mesh;
    std::shared_ptr<Material> _material;
};

}  // namespace engine
