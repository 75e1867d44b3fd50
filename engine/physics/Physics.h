#pragma once
// Placeholder until trigger contacts land: stepped once per frame after the updates.
namespace engine {
class Scene;
class Physics {
public:
    void Step(Scene& /*scene*/) {}
};
}  // namespace engine
