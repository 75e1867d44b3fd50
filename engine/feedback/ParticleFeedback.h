#pragma once
// A burst of particles at the origin's world position. The effect only records its bursts and ages
// them; a renderer draws the live ones.
#include <glm/glm.hpp>

#include <cstddef>
#include <vector>

#include "engine/feedback/Feedback.h"

namespace engine {

class ParticleFeedback : public Feedback {
public:
    struct Burst {
        int count;
        glm::vec4 colour;
        glm::vec3 position;  // world position of the origin when the burst was played
        float age;           // seconds since it was played
    };
    // Live bursts kept at most; a new burst beyond it replaces the oldest.
    static constexpr std::size_t MaxBursts = 8;

    // Throws std::invalid_argument for a negative count or a lifetime that is not positive and finite.
    ParticleFeedback(int count, glm::vec4 colour, float lifetime);

    int count() const { return _count; }
    const glm::vec4& colour() const { return _colour; }
    float lifetime() const { return _lifetime; }
    // Oldest first.
    const std::vector<Burst>& bursts() const { return _bursts; }

    // Ages the bursts; a burst whose age reaches the lifetime is gone.
    void Advance(float dt) override;

protected:
    void OnPlay(GameObject& origin) override;

private:
    int _count;
    glm::vec4 _colour;
    float _lifetime;
    std::vector<Burst> _bursts;
};

}  // namespace engine
