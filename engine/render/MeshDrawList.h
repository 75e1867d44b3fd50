#pragma once
// What the 3D pass draws in a frame, worked out without GL: every active, enabled mesh renderer
// that the main camera can see, as one instance (its matrices, colour and texture placement) in a
// batch of the renderers that share its mesh shape, level of detail, texture and facing, so a
// renderer can draw each batch with one instanced draw.
//
// Opaque batches come first, in any order (the depth test sorts them out); inside a batch the
// renderers keep their hierarchy order. See-through renderers (colour alpha below one) follow,
// farthest first, and only neighbours in that order share a batch, so they blend as they are sorted.
// Renderers whose bounding sphere lies wholly outside the view are left out, as are those squashed
// flat by a zero scale. Round shapes get the level of detail their size on screen needs
// (MeshDetail.h).
//
// The lists are kept from frame to frame: a steady scene builds them without touching the heap.
#include <glm/glm.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

class Scene;
class Camera;
class MeshRenderer;

// One renderer's data for the vertex shader, laid out as the GPU reads it.
struct MeshInstance {
    glm::mat4 model;         // the unit mesh to world space: the object's matrix scaled by the mesh size
    glm::mat3 normalMatrix;  // normals to world space: the inverse transpose of the model's linear part
    glm::vec4 color;
    glm::vec4 texTransform;  // the main texture's scale in xy, its offset in zw
};

struct MeshBatch {
    MeshKind kind = MeshKind::Box;
    int detail = 0;            // level of detail (an index into DetailSegments); 0 for boxes and planes
    std::string_view texture;  // the material's main texture name; empty for none
    bool mirrored = false;     // the model matrix mirrors (negative determinant): faces wind the other way
    bool transparent = false;
    std::uint32_t first = 0;  // the batch's instances: instances()[first, first + count)
    std::uint32_t count = 0;
};

struct MeshView {
    float viewportHeight = 0.f;  // pixels the camera's view covers vertically, for the detail levels
    float tolerance = 0.5f;      // how far a round outline may stray from a true one, in pixels
};

class MeshDrawList {
public:
    // Rebuilds the lists for `camera`'s view of `scene`. Textures and materials are read, not copied:
    // the lists are valid until the scene changes.
    void Build(const Scene& scene, const Camera& camera, const MeshView& view);

    const std::vector<MeshInstance>& instances() const { return _instances; }
    const std::vector<MeshBatch>& batches() const { return _batches; }
    // Renderers left out because they were outside the view.
    int culled() const { return _culled; }

private:
    struct Entry {
        MeshBatch key;        // first and count unused
        float depth = 0.f;    // along the camera's forward, for the see-through order
        std::uint32_t order;  // hierarchy order
        MeshInstance instance;
    };
    void Gather(const Scene& scene, const Camera& camera, const MeshView& view);
    void Add(const MeshRenderer& renderer, const glm::mat4& world);

    std::vector<Entry> _entries;
    std::vector<MeshInstance> _instances;
    std::vector<MeshBatch> _batches;
    int _culled = 0;
    // Per build: the view's planes and what turns a world radius at a depth into pixels.
    glm::vec4 _planes[6];
    glm::vec3 _eye{0.f}, _forward{0.f, 0.f, 1.f};
    float _near = 0.f, _pixelsPerUnitAtDepthOne = 0.f;
    float _tolerance = 0.5f;
};

}  // namespace engine
