#pragma once
// Position, rotation and scale in a parent-child hierarchy. The world is left-handed (x right, y up,
// z forward); Euler angles are degrees applied z, then x, then y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace engine {

class Transform : public Component {
public:
    glm::vec3 localPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3& p) { _localPosition = p; }
    glm::quat localRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat& q) {
        _localRotation = glm::normalize(q);
        LocalTurnOrScaleChanged();
    }
    glm::vec3 localScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& s) {
        _localScale = s;
        LocalTurnOrScaleChanged();
    }
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

    Transform* parent() const { return _parent; }
    // Re-parents; with worldPositionStays the world position, rotation and scale are kept.
    // A null parent moves the object to the scene's root.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform& GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    static glm::quat EulerToQuat(const glm::vec3& degrees);
    static glm::vec3 QuatToEuler(const glm::quat& q);

private:
    friend class Scene;  // sets the parent
    // The scene has put this object under `parent` (null: at the root).
    void ParentChanged(Transform* parent);
    // The world rotation and lossy scale are kept once worked out, until this transform's own
    // rotation or scale, or an ancestor's, or its place in the hierarchy changes: food, its parts and
    // its collider ask for them many times a frame and seldom turn. They are worked out exactly as
    // the parent's value times the local one, so a kept value is the one a fresh walk would give.
    void ForgetWorldTurnAndScale();
    void KeepWorldTurnAndScale() const;
    void LocalTurnOrScaleChanged();

    Transform* _parent = nullptr;  // the parent object's transform, kept here for the walks up
    glm::vec3 _localPosition{0.f};
    glm::quat _localRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 _localScale{1.f};
    // What this level does besides moving, so a point skips the rest: most levels of the hierarchy
    // (groups, food under its spawn point, most parts) neither turn nor scale. Scaling by one is
    // exact; for a finite point, the turn by the identity gives the same result but for the sign of
    // a zero coordinate.
    bool _turns = false;
    bool _scales = false;
    // Valid while _worldKept; a transform whose values are not kept has none kept below it either.
    mutable glm::quat _worldRotation{1.f, 0.f, 0.f, 0.f};
    mutable glm::vec3 _worldScale{1.f};
    mutable bool _worldKept = false;
};

}  // namespace engine
