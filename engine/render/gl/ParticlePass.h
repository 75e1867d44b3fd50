#pragma once
// Particle bursts of active feedback players, as soft round sprites facing the camera (drawn by
// ScenePass::DrawSprites). Each particle of a burst flies out along its own direction (fixed by the
// burst's position and the particle's number, so it does not flicker between frames), falls, shrinks
// and fades with the burst's age.
#include <glm/glm.hpp>

#include <vector>

#include "engine/render/gl/ScenePass.h"

namespace engine {
class Scene;
}  // namespace engine

namespace engine::gl {

struct ParticleStyle {
    float speed = 3.f;    // world units per second
    float size = 0.2f;    // world units across, at the start
    float gravity = 6.f;  // world units per second squared, downwards
};

class ParticlePass {
public:
    // Every live particle of the scene's bursts this frame.
    const std::vector<ScenePass::Sprite>& Gather(const Scene& scene, const ParticleStyle& style);

private:
    std::vector<ScenePass::Sprite> _sprites;  // reused every frame
};

}  // namespace engine::gl
