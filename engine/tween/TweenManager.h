#pragma once
// Placeholder until the tweening library lands: advanced once per frame on scaled game time.
namespace engine {
class TweenManager {
public:
    void Update(float /*dt*/) {}
};
}  // namespace engine
