#pragma once
// The built-in player. It plays through the platform's pointer, as a person would: during play it
// holds a finger down and drags so the head stands under the next good food and away from poisoned
// food (it projects the food through the camera), and in the bonus phase it taps fast. Given a
// person's limits (HumanHand) it plays as a person would instead: late, at finger speed, a little
// off, tapping at a human pace.
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/platform/Platform.h"
#include "play/HumanHand.h"

namespace engine {
class Engine;
}  // namespace engine

namespace chowline {
class FoodItem;
class Game;
class GameState;
class HeadView;
}  // namespace chowline

namespace chowline::content {
class GameContent;
}

namespace chowline::play {

using content::GameContent;

class AutoPlayer {
public:
    // Taps per second in the bonus phase (a fast human pace).
    static constexpr float TapRate = 10.f;

    // With `human`, it plays within those limits; `humanSeed` seeds the hand's errors (its own
    // generator, so the game's draws are the same as with the perfect player).
    AutoPlayer(engine::Engine& engine, GameContent& content, std::optional<HumanLimits> human = std::nullopt,
               std::uint64_t humanSeed = 0);
    ~AutoPlayer();
    // Starts rewriting the platform's pointer each frame.
    void Install();

    // This frame's pointer, decided from the game's state (called by the platform's input filter).
    void Decide(engine::PointerState& pointer);

private:
    struct Aim {
        float x;              // where the head should go
        std::uintptr_t item;  // what it goes there for (0: nothing)
    };
    // Where the head should go: under the next good item, away from the next poisoned one.
    Aim TargetX();
    bool TapNow(float now);
    // The parts it reads every frame, looked up once (container and scene look-ups are slow, and
    // the container's allocate) and again only if the screen or the head has gone.
    void Resolve();

    engine::Engine& _engine;
    GameContent& _content;
    Game* _game = nullptr;
    engine::Ref<HeadView> _head;
    engine::Ref<GameState> _screen;
    // The mouth's catch box (centre in the head's frame, half extents) and how far in x from the
    // head poisoned food must stay, from the content.
    glm::vec3 _mouthCenter{0.f}, _mouthHalf{0.f};
    float _poisonReach = 0.f;
    std::vector<FoodItem*> _items;  // the spawner's list this frame, kept to reuse its storage
    bool _holding = false;
    glm::vec3 _pressWorld{0.f};
    float _headXAtPress = 0.f;
    float _playSince = -1.f;
    float _nextTapAt = 0.f;
    bool _tapping = false;
    std::unique_ptr<HumanHand> _hand;  // null: the perfect player
};

}  // namespace chowline::play
