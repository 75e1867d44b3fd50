#pragma once
// Collision volumes. A collider takes its world shape from its Transform: position, rotation and
// lossy scale. Physics reports contact-begins for pairs in which at least one side is a trigger.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Shapes.h"

namespace engine {

class Collider : public Component {
public:
    Collider() { _collider = true; }
    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger) { _isTrigger = trigger; }
    // Offset of the shape's centre from the object's origin, in local units.
    glm::vec3 center() const { return _center; }
    void SetCenter(const glm::vec3& c) { _center = c; }

    // The shape in world space as the Transform places it now.
    virtual WorldShape GetWorldShape() const = 0;
    bool Overlaps(const Collider& other) const {
        return engine::Overlaps(GetWorldShape(), other.GetWorldShape());
    }

private:
    bool _isTrigger = false;
    glm::vec3 _center{0.f};
};

// A sphere; a non-uniform scale grows it by the largest absolute scale component.
class SphereCollider : public Collider {
public:
    explicit SphereCollider(float radius = 0.5f) : _radius(radius) {}
    float radius() const { return _radius; }
    void SetRadius(float r) { _radius = r; }
    WorldShape GetWorldShape() const override;

private:
    float _radius;
};

// A box of full edge lengths `size`, turned and scaled with its object (an oriented box).
class BoxCollider : public Collider {
public:
    explicit BoxCollider(const glm::vec3& size = glm::vec3(1.f)) : _size(size) {}
    glm::vec3 size() const { return _size; }
    void SetSize(const glm::vec3& s) { _size = s; }
    WorldShape GetWorldShape() const override;

private:
    glm::vec3 _size;
};

}  // namespace engine
