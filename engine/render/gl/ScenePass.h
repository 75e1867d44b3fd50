#pragma once
// The 3D pass: every active, enabled mesh renderer of the scene, lit by one directional light and an
// ambient term, through the main camera. Opaque meshes first; see-through ones (colour alpha below
// one) after them, farthest first.
#include <glm/glm.hpp>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/render/gl/GlHandles.h"
#include "engine/render/gl/GlProgram.h"

namespace engine {
class Scene;
class Camera;
class MeshRenderer;
}  // namespace engine

namespace engine::gl {

struct Lighting {
    glm::vec3 direction{-0.35f, -1.f, 0.55f};  // the way the light travels, in world space
    float ambient = 0.42f;                     // the share of light every face gets
};

class ScenePass {
public:
    explicit ScenePass(bool gles);
    // Draws into the bound framebuffer; returns the number of meshes drawn.
    int Draw(const Scene& scene, const Camera& camera, const Lighting& lighting);

private:
    struct GpuMesh {
        VertexArray vao;
        Buffer vertices;
        Buffer indices;
        GLsizei count = 0;
    };
    void DrawOne(const MeshRenderer& renderer);
    GLuint TextureFor(const std::string& name);

    Program _program;
    GLint _uModel, _uViewProjection, _uNormalMatrix, _uTexTransform, _uColor, _uTexture, _uToLight, _uAmbient;
    std::array<GpuMesh, 5> _meshes;
    Texture _white, _stripes;
    std::vector<const MeshRenderer*> _opaque;
    std::vector<std::pair<float, const MeshRenderer*>> _transparent;
    std::set<std::string, std::less<>> _unknownTextures;  // each reported once
};

}  // namespace engine::gl
