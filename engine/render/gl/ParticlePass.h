#pragma once
// Particle bursts of active feedback players, drawn as soft round sprites facing the camera. Each
// particle of a burst flies out along its own direction (fixed by the burst's position and the
// particle's number, so it does not flicker between frames), falls, shrinks and fades with the
// burst's age.
#include <glm/glm.hpp>

#include <vector>

#include "engine/render/gl/GlHandles.h"
#include "engine/render/gl/GlProgram.h"

namespace engine {
class Scene;
class Camera;
}  // namespace engine

namespace engine::gl {

struct ParticleStyle {
    float speed = 3.f;    // world units per second
    float size = 0.2f;    // world units across, at the start
    float gravity = 6.f;  // world units per second squared, downwards
};

class ParticlePass {
public:
    explicit ParticlePass(bool gles);
    // Returns the number of particles drawn.
    int Draw(const Scene& scene, const Camera& camera, const ParticleStyle& style);

private:
    struct Vertex {
        glm::vec3 position;
        glm::vec4 color;
        glm::vec2 corner;  // -1..1 across the sprite
    };
    Program _program;
    GLint _uViewProjection;
    VertexArray _vao;
    Buffer _buffer;
    std::vector<Vertex> _vertices;  // reused every frame
};

}  // namespace engine::gl
