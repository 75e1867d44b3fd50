/*
 * Builds value tweens from a getter, a setter and an end value. The public functions supply these
 * and hand them to Make(), which checks them, creates the node and queues it with the manager.
 * Nothing is read or written at that point: the node calls the getter when it starts and the
 * setter as it is moved, checking its owner's token before each.
 */
#include "engine/tween/Tweens.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueNode.h"

namespace engine::tween {

namespace {

template <class V>
Tween Make(const char* what, const Object& owner, std::function<V()> get, std::function<void(V)> set, V end,
           float duration) {
    if (!std::isfinite(duration) || duration < 0.f)
        throw std::invalid_argument(std::string(what) + ": duration must be finite and >= 0, got " +
                                    std::to_string(duration));
    // An empty std::function would otherwise throw only when called, in the middle of a later
    // update.
    if (!get || !set)
        throw std::invalid_argument(std::string(what) + ": the getter and setter must be given");
    auto node =
        std::make_shared<detail::ValueNode<V>>(owner.Token(), std::move(get), std::move(set), end, duration);
    // The queue must hold the node before the return, since the handle does not keep it alive.
    Engine::Get().tweens().Add(node);
    return Tween(node);
}

}  // namespace

Tween Move(Transform& target, const glm::vec3& position, float duration) {
    Ref<Transform> t(target);
    // The lambdas copy t, as they outlive this call. The target is also passed as the owner, so
    // they run only while it exists. V is given explicitly because it cannot be deduced from a
    // lambda.
    return Make<glm::vec3>(
        "Move", target, [t] { return t->position(); }, [t](glm::vec3 p) { t->SetPosition(p); }, position,
        duration);
}

Tween MoveX(Transform& target, float x, float duration) {
    Ref<Transform> t(target);
    return Make<float>(
        "MoveX", target, [t] { return t->position().x; },
        [t](float v) {
            // Reads the position afresh on each write and replaces one axis, so MoveX and MoveY
            // can run on one transform together; a position saved at the start would undo the
            // other's movement.
            glm::vec3 p = t->position();
            p.x = v;
            t->SetPosition(p);
        },
        x, duration);
}

Tween MoveY(Transform& target, float y, float duration) {
    Ref<Transform> t(target);
    return Make<float>(
        "MoveY", target, [t] { return t->position().y; },
        [t](float v) {
            glm::vec3 p = t->position();
            p.y = v;
            t->SetPosition(p);
        },
        y, duration);
}

Tween LocalMoveX(Transform& target, float x, float duration) {
    Ref<Transform> t(target);
    return Make<float>(
        "LocalMoveX", target, [t] { return t->localPosition().x; },
        [t](float v) {
            // Must read and write the local position: mixing it with the world position would
            // shift a child of a moved parent.
            glm::vec3 p = t->localPosition();
            p.x = v;
            t->SetLocalPosition(p);
        },
        x, duration);
}

Tween LocalMoveY(Transform& target, float y, float duration) {
    Ref<Transform> t(target);
    return Make<float>(
        "LocalMoveY", target, [t] { return t->localPosition().y; },
        [t](float v) {
            glm::vec3 p = t->localPosition();
            p.y = v;
            t->SetLocalPosition(p);
        },
        y, duration);
}

Tween Rotate(Transform& target, const glm::vec3& eulerDegrees, float duration) {
    Ref<Transform> t(target);
    // The angles become a quaternion once, at the call, and slerp takes the shorter arc: from 0 to
    // 270 degrees about one axis turns 90 degrees the other way.
    return Make<glm::quat>(
        "Rotate", target, [t] { return t->rotation(); }, [t](glm::quat q) { t->SetRotation(q); },
        Transform::EulerToQuat(eulerDegrees), duration);
}

Tween ScaleTo(Transform& target, const glm::vec3& scale, float duration) {
    Ref<Transform> t(target);
    return Make<glm::vec3>(
        "ScaleTo", target, [t] { return t->localScale(); }, [t](glm::vec3 s) { t->SetLocalScale(s); }, scale,
        duration);
}

Tween FloatTo(const Object& owner, std::function<float()> get, std::function<void(float)> set, float end,
              float duration) {
    // Only the owner's lifetime is watched, so anything else that get and set refer to must live
    // as long as the tween can run.
    return Make<float>("FloatTo", owner, std::move(get), std::move(set), end, duration);
}

Tween Vec3To(const Object& owner, std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
             const glm::vec3& end, float duration) {
    return Make<glm::vec3>("Vec3To", owner, std::move(get), std::move(set), end, duration);
}

}  // namespace engine::tween
