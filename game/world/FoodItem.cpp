/*
 * Moves a food item in small steps each frame and handles the ends of its life: eaten, destroyed
 * or released upwards. OnMove applies the forward step, then the optional sideways step, then the
 * fall, each starting from the position the one before it left. Eat removes nothing itself; that
 * is left to the handlers of FoodEaten, while Release reports the end of its flight through the
 * callback.
 */
#include "game/world/FoodItem.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/tween/Tweens.h"

namespace chowline {

namespace {
const glm::vec3 WorldLeft{-1.f, 0.f, 0.f};
const glm::vec3 WorldRight{1.f, 0.f, 0.f};
const glm::vec3 WorldUp{0.f, 1.f, 0.f};
}  // namespace

FoodItem::FoodItem() {
    FoodEaten.Subscribe([](FoodItem&) {});
}

void FoodItem::OnMove(float speed, glm::ivec2 denominatorSpread) {
    engine::Transform& t = transform();
    const float dt = engine::Time::deltaTime();
    const glm::vec3 forward = t.forward();
    glm::vec3 p = t.position();
    t.SetPosition(engine::math::MoveTowards(p, p + forward, dt * speed));

    if (_moveableHorizontal) OnMoveHorizontal(speed, denominatorSpread);

    if (t.localPosition().z > static_cast<float>(_fallingDistance)) {
        // The pull is a slope, not a speed: it goes from 0 to -9.8 over one second past the edge
        // and tilts the direction of this extra step, whose length stays dt * speed. At speed 5
        // and dt 0.02 the step is 0.1 units, however steep the fall.
        _gravityForce = std::clamp(_gravityForce - 9.8f * dt, GravityFloor, 0.f);
        p = t.position();
        t.SetPosition(engine::math::MoveTowards(p, p + forward + WorldUp * _gravityForce, dt * speed));
    }
}

void FoodItem::OnMoveHorizontal(float speed, glm::ivec2 denominatorSpread) {
    if (!_isMovingHorizontal) {
        // The sideways speed is fixed here, from the speed of this first sideways move.
        _isMovingHorizontal = true;
        engine::Random& random = engine::Engine::Get().random();
        _horizontalMovementDirection = random.UniformInt(0, 1) == 0 ? WorldLeft : WorldRight;
        const int n = random.UniformInt(denominatorSpread.x, denominatorSpread.y);
        _horizontalMovementSpeed = speed / static_cast<float>(n);
    }

    engine::Transform& t = transform();
    glm::vec3 p = t.position();
    // Outside the corridor the direction is set, not flipped, so an item that overshoots the edge
    // by a step keeps heading back inside until it crosses the other edge.
    if (p.x < -_horizontalMoveOffset)
        _horizontalMovementDirection = WorldRight;
    else if (p.x > _horizontalMoveOffset)
        _horizontalMovementDirection = WorldLeft;

    const float dt = engine::Time::deltaTime();
    t.SetPosition(
        engine::math::MoveTowards(p, p + _horizontalMovementDirection, dt * _horizontalMovementSpeed));
}

void FoodItem::Eat() {
    // The feedback starts first because a FoodEaten handler may already take the item out of play.
    if (CollisionFeedback) CollisionFeedback->PlayFeedbacks();
    FoodEaten(*this);
}

void FoodItem::Destroy() {
    engine::Engine::Get().scene().Destroy(gameObject(), DestroyTimer);
}

void FoodItem::Release(ReleaseCallback complete) {
    if (!complete) throw std::invalid_argument("FoodItem::Release: a completion callback is required");
    namespace tw = engine::tween;
    // The target is read now: the item's world height plus 20, reached as a local height.
    const float y = transform().position().y + 20.f;
    // If the item is destroyed during the flight the sequence stops and `complete` never runs.
    tw::Sequence::Create()
        .Append(tw::LocalMoveY(transform(), y, 0.5f).SetEase(tw::Ease::InSine))
        .OnComplete([this, complete = std::move(complete)] { complete(*this); });
}

}  // namespace chowline
