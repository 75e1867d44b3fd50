#pragma once
// One piece of food on the belt. It rolls along its forward axis, may swing sideways inside a
// corridor, falls once it has passed the belt's end, and hands itself to an IFoodTarget when eaten.
// The spawner (ItemSpawn) moves it every frame, listens to FoodEaten and destroys it; the item never
// reads the level settings itself.
//
// An item lives under its spawn point: the falling test uses its local z in that frame, the
// sideways corridor the world x.
#include <glm/glm.hpp>

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class FeedbackPlayer;
}

namespace chowline {

class IFoodTarget;

class FoodItem : public engine::Component {
public:
    using ReleaseCallback = std::function<void(FoodItem&)>;

    // --- authored per template ---
    // Weight the head gains when it eats this item.
    int Weight() const { return _weight; }
    void SetWeight(int weight) { _weight = weight; }
    // When on, every move also swings the item sideways. The spawner may switch it on at spawn time.
    bool MoveableHorizontal() const { return _moveableHorizontal; }
    void SetMoveableHorizontal(bool moveable) { _moveableHorizontal = moveable; }
    // Played when the item is eaten; none by default.
    engine::Ref<engine::FeedbackPlayer> CollisionFeedback;
    // Seconds between Destroy() and the removal of the item's scene object.
    float DestroyTimer = 0.5f;

    // Raised by Eat() with this item. Starts with a do-nothing handler.
    engine::Event<FoodItem&> FoodEaten;

    // One frame of motion at `speed` units per second; `denominatorSpread` is the inclusive range of
    // the divisor of the sideways speed, drawn on the first sideways move.
    virtual void OnMove(float speed, glm::ivec2 denominatorSpread);
    virtual void OnMoveHorizontal(float speed, glm::ivec2 denominatorSpread);
    // Hands the item to the target as good or poisoned food.
    virtual void AcceptTarget(IFoodTarget& target) = 0;

    // Plays the collision feedback, then raises FoodEaten. No guard: a second touch raises it again.
    void Eat();
    // Removes the item's scene object after DestroyTimer seconds; until then it stays where it is.
    void Destroy();
    // Flies the item 20 units up in 0.5 s (sine-in), then calls `complete` with it. The spawner puts
    // the item under a holder at the world origin first, so local and world height agree.
    // `complete` must be given (std::invalid_argument otherwise).
    void Release(ReleaseCallback complete);

protected:
    FoodItem();

private:
    static constexpr float GravityFloor = -9.8f;

    int _weight = 1;
    bool _moveableHorizontal = false;
    float _gravityForce = 0.f;
    int _fallingDistance = 33;
    float _horizontalMoveOffset = 1.2f;
    float _horizontalMovementSpeed = 0.f;
    glm::vec3 _horizontalMovementDirection{0.f};
    bool _isMovingHorizontal = false;
};

}  // namespace chowline
