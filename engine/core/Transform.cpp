/*
 * Keeps an object's place relative to its parent and derives world values from the chain of
 * parents. Positions are worked out afresh on each request, so moving an object invalidates
 * nothing. World rotation and scale are kept, and a change of rotation, scale or parent drops them
 * for the whole subtree. World setters convert to local values through the parent, and moves
 * within the hierarchy go through the Scene, which owns the lists of siblings.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/PortableMath.h"
#include "engine/core/Scene.h"

namespace engine {

glm::quat Transform::EulerToQuat(const glm::vec3& d) {
    // z first, then x, then y.
    // Through the portable sine and cosine: the world's rotations must be the same on every backend.
    glm::vec3 r = glm::radians(d);
    // In a quaternion product the rightmost factor acts first, so z stands last.
    return portable::AngleAxis(r.y, glm::vec3(0, 1, 0)) * portable::AngleAxis(r.x, glm::vec3(1, 0, 0)) *
           portable::AngleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::QuatToEuler(const glm::quat& q) {
    const glm::vec3 r = portable::EulerYXZ(glm::mat4_cast(glm::normalize(q)));
    // Brings an angle into 0 up to 360: -90 becomes 270, and 359.99995, a full turn but for
    // rounding, becomes 0.
    auto wrap = [](float deg) {
        float w = std::fmod(deg, 360.f);
        if (w < 0) w += 360.f;
        if (w >= 360.f - 1e-4f) w = 0.f;
        return w;
    };
    return {wrap(glm::degrees(r.x)), wrap(glm::degrees(r.y)), wrap(glm::degrees(r.z))};
}

glm::vec3 Transform::localEulerAngles() const {
    return QuatToEuler(_localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& d) {
    _localRotation = EulerToQuat(d);
    LocalTurnOrScaleChanged();
}

void Transform::LocalTurnOrScaleChanged() {
    // The comparison is exact, so a quaternion with w = -1, the same orientation as the identity,
    // still counts as a turn; that costs time but does not change the result.
    _turns = _localRotation != glm::quat(1.f, 0.f, 0.f, 0.f);
    _scales = _localScale != glm::vec3(1.f);
    ForgetWorldTurnAndScale();
}

void Transform::ForgetWorldTurnAndScale() {
    if (!_worldKept) return;  // nothing below is kept either
    _worldKept = false;
    for (const auto& child : gameObject().children()) child->transform().ForgetWorldTurnAndScale();
}

void Transform::KeepWorldTurnAndScale() const {
    if (_worldKept) return;
    // Asking the parent makes it keep its own values first, so a kept transform has only kept
    // ancestors. ForgetWorldTurnAndScale relies on this when it stops at a transform that is not
    // kept.
    if (Transform* p = parent()) {
        _worldRotation = p->rotation() * _localRotation;
        _worldScale = p->lossyScale() * _localScale;
    } else {
        _worldRotation = _localRotation;
        _worldScale = _localScale;
    }
    _worldKept = true;
}

void Transform::ParentChanged(Transform* parent) {
    _parent = parent;
    ForgetWorldTurnAndScale();
}

glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1.f), _localPosition) * glm::mat4_cast(_localRotation) *
                      glm::scale(glm::mat4(1.f), _localScale);
    if (Transform* p = parent()) return p->localToWorldMatrix() * local;
    return local;
}

glm::vec3 Transform::position() const {
    if (Transform* p = parent()) return p->TransformPoint(_localPosition);
    return _localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
    if (Transform* p = parent())
        _localPosition = p->InverseTransformPoint(world);
    else
        _localPosition = world;
}

glm::quat Transform::rotation() const {
    KeepWorldTurnAndScale();
    return _worldRotation;
}

void Transform::SetRotation(const glm::quat& world) {
    // The world rotation is parent times local, so the parent's inverse has to be multiplied from
    // the left.
    if (Transform* p = parent())
        _localRotation = glm::normalize(glm::inverse(p->rotation()) * world);
    else
        _localRotation = glm::normalize(world);
    LocalTurnOrScaleChanged();
}

glm::vec3 Transform::eulerAngles() const {
    return QuatToEuler(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& d) {
    SetRotation(EulerToQuat(d));
}

glm::vec3 Transform::lossyScale() const {
    KeepWorldTurnAndScale();
    return _worldScale;
}

// Both apply the affine map that localToWorldMatrix stands for one level at a time (scale, rotate,
// translate, then the parent's), without building and multiplying 4x4 matrices: food positions are
// read and written many times a frame. A level skips the turn or the scale it does not have.
glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    glm::vec3 p = local;
    for (const Transform* t = this; t; t = t->parent()) {
        if (t->_scales) p = t->_localScale * p;
        if (t->_turns) p = t->_localRotation * p;
        p = t->_localPosition + p;
    }
    return p;
}

// Recursion undoes the outermost ancestor first, then each level in the reverse of
// TransformPoint's order: move, turn, scale. For a level at x = 10 with scale 2, local 3 maps to
// 16, and back here (16 - 10) / 2 gives 3.
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    const Transform* p = parent();
    glm::vec3 local = (p ? p->InverseTransformPoint(world) : world) - _localPosition;
    // The conjugate is the inverse only for a unit quaternion, so whatever writes _localRotation
    // must keep it at unit length.
    if (_turns) local = glm::conjugate(_localRotation) * local;
    if (_scales) local = local / _localScale;
    return local;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& go = gameObject();
    GameObject* target = newParent ? &newParent->gameObject() : nullptr;
    if (target == go.parent()) {
        SetAsLastSibling();
        return;
    }
    // The walk starts at the target itself, so an object cannot become its own parent either. Both
    // checks come before Detach, so a refused move leaves the hierarchy as it was.
    for (GameObject* a = target; a; a = a->parent())
        if (a == &go) throw std::invalid_argument("Cannot parent " + go.name() + " under its own descendant");
    if (target && &target->scene() != &go.scene())
        throw std::invalid_argument("Cannot parent " + go.name() + " into another scene");

    // Read while the old parent is still in place, since these values are derived through it.
    glm::vec3 worldPos = position();
    glm::quat worldRot = rotation();
    glm::vec3 worldScale = lossyScale();
    bool wasActive = go.activeInHierarchy();

    Scene& scene = go.scene();
    auto owned = scene.Detach(go);
    scene.Insert(std::move(owned), target, SIZE_MAX);

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        glm::vec3 ps = newParent ? newParent->lossyScale() : glm::vec3(1.f);
        // World scale 6 under a parent scale of 2 gives local 3; an axis the parent scales by zero
        // gets 0 instead of a division by zero.
        SetLocalScale(glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0.f, ps.y != 0 ? worldScale.y / ps.y : 0.f,
                                ps.z != 0 ? worldScale.z / ps.z : 0.f));
    }
    // Comparing the state before and after the move calls Activate or Deactivate only when the new
    // ancestors change whether the object is active.
    bool nowActive = go.activeInHierarchy();
    if (!wasActive && nowActive)
        go.Activate();
    else if (wasActive && !nowActive)
        go.Deactivate();
}

int Transform::childCount() const {
    return static_cast<int>(gameObject().children().size());
}

Transform& Transform::GetChild(int index) const {
    const auto& c = gameObject().children();
    if (index < 0 || index >= static_cast<int>(c.size()))
        throw std::out_of_range("Child index " + std::to_string(index) + " out of range");
    return c[static_cast<size_t>(index)]->transform();
}

int Transform::GetSiblingIndex() const {
    GameObject& go = gameObject();
    const auto& siblings = go.scene().SiblingsOf(go.parent());
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == &go) return static_cast<int>(i);
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    GameObject& go = gameObject();
    Scene& scene = go.scene();
    // The object leaves the list first, so the index counts positions among the remaining
    // siblings. A negative index is taken as 0.
    auto owned = scene.Detach(go);
    scene.Insert(std::move(owned), go.parent(), index < 0 ? 0 : static_cast<size_t>(index));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(INT32_MAX);
}

}  // namespace engine
