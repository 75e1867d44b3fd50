#pragma once
// Vertex data of the built-in shapes at unit size (a 1 x 1 x 1 bounding box centred on the origin;
// the plane 1 x 1 in x and z), with normals and texture coordinates. The renderer scales them by the
// mesh's size. Triangles wind counter-clockwise about their outward normal.
//
// Round shapes (sphere, cylinder, cone) come in levels of detail: `segments` around their axis (a
// sphere has half as many rings from pole to pole). The renderer picks a level by the shape's size
// on screen (MeshDetail.h).
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
};

// `segments` (at least 3) counts only for round shapes; boxes and planes ignore it.
MeshData BuildMesh(MeshKind kind, int segments);

}  // namespace engine
