#include "engine/render/gl/ParticlePass.h"

#include <glm/gtc/type_ptr.hpp>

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
#include "engine/render/Camera.h"

namespace engine::gl {
namespace {

const char* VertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aCorner;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vCorner;
void main() {
    vColor = aColor;
    vCorner = aCorner;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* FragmentShader = R"(
in vec4 vColor;
in vec2 vCorner;
out vec4 fragColor;
void main() {
    float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, length(vCorner)));
    if (a <= 0.0) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

std::uint32_t Hash(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}
float Unit(std::uint32_t h) {
    return static_cast<float>(Hash(h) >> 8) / static_cast<float>(1U << 24);
}

}  // namespace

ParticlePass::ParticlePass(bool gles)
    : _program("particles", gles, VertexShader, FragmentShader),
      _uViewProjection(_program.Uniform("uViewProjection")),
      _vao(VertexArray::Make()),
      _buffer(Buffer::Make()) {
    glBindVertexArray(_vao.id());
    glBindBuffer(GL_ARRAY_BUFFER, _buffer.id());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, corner)));
    glBindVertexArray(0);
}

int ParticlePass::Draw(const Scene& scene, const Camera& camera, const ParticleStyle& style) {
    _vertices.clear();
    const glm::vec3 right = camera.transform().right();
    const glm::vec3 up = camera.transform().up();
    const glm::vec2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    auto emit = [&](const ParticleFeedback& effect) {
        for (const ParticleFeedback::Burst& burst : effect.bursts()) {
            float t = std::clamp(burst.age / effect.lifetime(), 0.f, 1.f);
            std::uint32_t seed = Hash(std::bit_cast<std::uint32_t>(burst.position.x)) ^
                                 Hash(std::bit_cast<std::uint32_t>(burst.position.y) + 0x9e3779b9U) ^
                                 Hash(std::bit_cast<std::uint32_t>(burst.position.z) + 0x7f4a7c15U);
            for (int i = 0; i < burst.count; ++i) {
                std::uint32_t s = seed + static_cast<std::uint32_t>(i) * 0x632be5abU;
                float z = 2.f * Unit(s) - 1.f;
                float phi = 2.f * std::numbers::pi_v<float> * Unit(s + 1);
                float ring = std::sqrt(std::max(0.f, 1.f - z * z));
                glm::vec3 dir(ring * std::cos(phi), 0.3f + 0.7f * std::abs(z), ring * std::sin(phi));
                dir = glm::normalize(dir);  // mostly upwards, like a splash
                float speed = style.speed * (0.6f + 0.8f * Unit(s + 2));
                glm::vec3 centre = burst.position + dir * speed * burst.age -
                                   glm::vec3(0.f, 0.5f * style.gravity * burst.age * burst.age, 0.f);
                float half = 0.5f * style.size * (0.7f + 0.6f * Unit(s + 3)) * (1.f - 0.5f * t);
                glm::vec4 color = burst.colour;
                color.a *= 1.f - t;
                for (const glm::vec2& c : corners)
                    _vertices.push_back({centre + (c.x * right + c.y * up) * half, color, c});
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
    if (_vertices.empty()) return 0;

    _program.Use();
    glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
    glUniformMatrix4fv(_uViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(_vao.id());
    glBindBuffer(GL_ARRAY_BUFFER, _buffer.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)),
                 _vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size()));
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    return static_cast<int>(_vertices.size() / 6);
}

}  // namespace engine::gl
