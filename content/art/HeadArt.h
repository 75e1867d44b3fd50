#pragma once
// The player's cartoon head, built from primitives: skull, eyes, brows, cheeks, jaw with teeth and a
// neck that grows with the weight, with the animator controller whose clips drive those parts.
#include <glm/glm.hpp>

#include <memory>

#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"

namespace chowline::content {

struct HeadParts {
    engine::GameObject* mouth = nullptr;       // carries the mouth trigger
    engine::GameObject* lowerTeeth = nullptr;  // shown when the bonus phase ends
    engine::GameObject* lips = nullptr;  // the visible mouth, which rises with the neck: bursts start here
};

// Layers 0 to 5 (mouth, cheeks, disgust, face, end face, neck) and "IsMultiplierState".
std::shared_ptr<const engine::AnimatorController> MakeHeadController();

// Builds the visible parts under `head` (the object carrying the head component); the mouth's
// trigger object goes at `mouthCenter` in the head's frame.
HeadParts BuildHeadLooks(engine::GameObject& head, glm::vec3 mouthCenter);

}  // namespace chowline::content
