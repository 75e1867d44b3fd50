#pragma once
// Vertex data of the built-in shapes at unit size (a 1 x 1 x 1 bounding box centred on the origin;
// the plane 1 x 1 in x and z), with normals and texture coordinates. The renderer scales them by the
// mesh's size. Triangles wind counter-clockwise about their outward normal.
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine::gl {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> indices;
};

MeshData BuildMesh(MeshKind kind);

}  // namespace engine::gl
