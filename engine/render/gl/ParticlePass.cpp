/*
 * Works out each particle afresh every frame from its burst's position, age and count, keeping no
 * state per particle. Gather walks the scene for enabled feedback players, and hashes stand in for
 * random numbers, so the same burst gives the same spray each time.
 */
#include "engine/render/gl/ParticlePass.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/ParticleFeedback.h"

namespace engine::gl {
namespace {

std::uint32_t Hash(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}
// Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and stays below
// 1.
float Unit(std::uint32_t h) {
    return static_cast<float>(Hash(h) >> 8) / static_cast<float>(1U << 24);
}

}  // namespace

// The returned list is overwritten by the next call.
const std::vector<ScenePass::Sprite>& ParticlePass::Gather(const Scene& scene, const ParticleStyle& style) {
    _sprites.clear();
    auto emit = [&](const ParticleFeedback& effect) {
        for (const ParticleFeedback::Burst& burst : effect.bursts()) {
            float t = std::clamp(burst.age / effect.lifetime(), 0.f, 1.f);
            // The offsets keep equal coordinates from cancelling out in the XOR.
            std::uint32_t seed = Hash(std::bit_cast<std::uint32_t>(burst.position.x)) ^
                                 Hash(std::bit_cast<std::uint32_t>(burst.position.y) + 0x9e3779b9U) ^
                                 Hash(std::bit_cast<std::uint32_t>(burst.position.z) + 0x7f4a7c15U);
            for (int i = 0; i < burst.count; ++i) {
                // Each particle draws four numbers, from s to s + 3.
                std::uint32_t s = seed + static_cast<std::uint32_t>(i) * 0x632be5abU;
                float z = 2.f * Unit(s) - 1.f;
                float phi = 2.f * std::numbers::pi_v<float> * Unit(s + 1);
                float ring = std::sqrt(std::max(0.f, 1.f - z * z));
                // The height is at least 0.3 before normalizing, so no particle starts downwards
                // and the length is never zero.
                glm::vec3 dir(ring * std::cos(phi), 0.3f + 0.7f * std::abs(z), ring * std::sin(phi));
                dir = glm::normalize(dir);  // mostly upwards, like a splash
                float speed = style.speed * (0.6f + 0.8f * Unit(s + 2));
                // With gravity 6, a particle aged 0.5 has fallen 0.75 below its straight path.
                glm::vec3 centre = burst.position + dir * speed * burst.age -
                                   glm::vec3(0.f, 0.5f * style.gravity * burst.age * burst.age, 0.f);
                // Half the width: for size 0.2, from 0.07 to 0.13 at the start, and half of that
                // at the end of its life.
                float half = 0.5f * style.size * (0.7f + 0.6f * Unit(s + 3)) * (1.f - 0.5f * t);
                glm::vec4 color = burst.colour;
                color.a *= 1.f - t;
                _sprites.push_back({centre, half, color});
            }
        }
    };
    for (const auto& root : scene.roots())
        root->Visit(false, [&](const GameObject& go) {
            for (const auto& c : go.components()) {
                const auto* player = dynamic_cast<const FeedbackPlayer*>(c.get());
                if (!player || !player->enabled()) continue;
                for (const auto& f : player->feedbacks())
                    if (const auto* p = dynamic_cast<const ParticleFeedback*>(f.get())) emit(*p);
            }
            return true;
        });
    return _sprites;
}

}  // namespace engine::gl
