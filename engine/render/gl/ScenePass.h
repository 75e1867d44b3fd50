#pragma once
// The 3D pass: every active, enabled mesh renderer of the scene, lit by one directional light and an
// ambient term, through the main camera. Renderers that share a mesh shape, level of detail, texture
// and facing are drawn together, one instanced draw a batch (MeshDrawList.h says which batches and in
// what order: opaque ones first, see-through ones after them, farthest first).
#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/MeshDetail.h"
#include "engine/render/MeshDrawList.h"
#include "engine/render/gl/GlHandles.h"
#include "engine/render/gl/GlProgram.h"

namespace engine {
class Scene;
class Camera;
}  // namespace engine

namespace engine::gl {

struct Lighting {
    glm::vec3 direction{-0.35f, -1.f, 0.55f};  // the way the light travels, in world space
    float ambient = 0.42f;                     // the share of light every face gets
};

class ScenePass {
public:
    explicit ScenePass(bool gles);

    struct Counts {
        int meshes = 0;     // renderers drawn
        int culled = 0;     // renderers outside the view, not drawn
        int drawCalls = 0;  // GL draw calls
        int triangles = 0;
    };
    // Draws into the bound framebuffer, whose view is `viewportHeight` pixels high.
    Counts Draw(const Scene& scene, const Camera& camera, const Lighting& lighting, float viewportHeight);

    // A soft round dot facing the camera, `halfSize` world units from its centre to its side.
    struct Sprite {
        glm::vec3 centre{0.f};
        float halfSize = 0.f;
        glm::vec4 color{1.f};  // straight alpha
    };
    // Draws the sprites over what is drawn, behind what is nearer, blended and unlit, with the
    // textured mesh program (a square of the plane mesh each, one instanced draw): no program of
    // their own to hold. Returns the draw calls made.
    int DrawSprites(const std::vector<Sprite>& sprites, const Camera& camera, const Lighting& lighting);

private:
    // A shape's triangles in the shared index buffer.
    struct Geometry {
        std::uintptr_t offset = 0;  // in bytes
        GLsizei count = 0;          // indices
    };
    void Upload();
    void PointInstancesAt(std::uint32_t first);
    // The texture a name draws with; 0 for plain white (empty, "white" or unknown), which needs none.
    GLuint TextureFor(std::string_view name);

    // The mesh shaders with the uniforms they read.
    struct MeshProgram {
        MeshProgram(const std::string& name, bool gles, const std::string& defines);
        // Makes it current with the frame's camera and light.
        void Use(const glm::mat4& viewProjection, const Lighting& lighting) const;
        Program program;
        GLint uViewProjection, uTexture, uToLight, uAmbient;
    };

    MeshProgram _plain, _textured;
    VertexArray _vao;
    Buffer _vertices, _indices, _instanceBuffer;
    std::array<std::array<Geometry, DetailSegments.size()>, 5> _geometry;  // by kind, then level of detail
    Texture _stripes;
    Texture _softDot;
    Buffer _spriteBuffer;
    std::vector<MeshInstance> _spriteInstances;  // reused every frame
    MeshDrawList _list;
    std::set<std::string, std::less<>> _unknownTextures;  // each reported once
};

}  // namespace engine::gl
