#pragma once
// Small helpers to build the game's looks from primitives: a coloured mesh on a child object.
#include <glm/glm.hpp>

#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace chowline::content {

inline std::shared_ptr<engine::Material> Paint(const std::string& name, glm::vec3 rgb) {
    return std::make_shared<engine::Material>(name, glm::vec4(rgb, 1.f));
}

// A sphere stretched to the full extents `size`.
inline engine::Mesh Ellipsoid(glm::vec3 size) {
    return {engine::MeshKind::Sphere, size};
}

// A child of `parent` named `name` at `local`, drawn as `mesh` in `material`.
inline engine::GameObject& Part(engine::GameObject& parent, const std::string& name, const engine::Mesh& mesh,
                                std::shared_ptr<engine::Material> material, glm::vec3 local,
                                glm::vec3 euler = glm::vec3(0.f)) {
    engine::GameObject& go = parent.scene().CreateObject(name, &parent.transform());
    go.transform().SetLocalPosition(local);
    go.transform().SetLocalEulerAngles(euler);
    go.AddComponent<engine::MeshRenderer>(mesh, std::move(material));
    return go;
}

// An empty child used to group or pivot parts.
inline engine::GameObject& Group(engine::GameObject& parent, const std::string& name,
                                 glm::vec3 local = glm::vec3(0.f), glm::vec3 euler = glm::vec3(0.f)) {
    engine::GameObject& go = parent.scene().CreateObject(name, &parent.transform());
    go.transform().SetLocalPosition(local);
    go.transform().SetLocalEulerAngles(euler);
    return go;
}

}  // namespace chowline::content
