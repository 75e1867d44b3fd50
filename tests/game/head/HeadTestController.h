#pragma once
// A head animator controller with the layers, states and parameter the head plays; clips are
// empty one-second loops, since the tests look at states, weights, speed and the parameter.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"

namespace chowline::test {

inline std::shared_ptr<const engine::AnimatorController> MakeHeadController() {
    auto clip = std::make_shared<const engine::AnimationClip>("Loop", 1.f, true);
    auto layer = [&](std::string name, std::vector<std::string> states, float weight = 1.f) {
        engine::AnimatorLayer l;
        l.name = std::move(name);
        l.defaultWeight = weight;
        for (auto& s : states) l.states.push_back({std::move(s), clip, 1.f});
        return l;
    };
    return std::make_shared<const engine::AnimatorController>(
        "Head",
        std::vector<engine::AnimatorLayer>{layer("Mouth", {"ClosingMouth", "Chewing"}),
                                           layer("Cheeks", {"StuffingCheeks"}), layer("Disgust", {"Disgust"}),
                                           layer("Face", {"Frown", "Joy"}), layer("End", {"HappyFace"}, 0.f),
                                           layer("Neck", {}, 0.f)},
        std::vector<engine::AnimatorParameter>{{"IsMultiplierState", false}});
}

}  // namespace chowline::test
