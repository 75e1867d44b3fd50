#pragma once
// Components: behaviour attached to a GameObject, with the lifecycle hooks a game engine gives.
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *_gameObject; }
    // False until the component is added to an object.
    bool attached() const { return _gameObject != nullptr; }
    Transform& transform() const;

    // A behaviour's own flag; the object's activation is separate.
    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Frame routines run on this component; they stop when it is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Lifecycle hooks, in the order a component meets them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // A trigger contact between a collider of this object and `other` began this frame.
    virtual void OnTriggerEnter(Collider& /*other*/) {}

    bool HasStarted() const { return _started; }
    // True for the physics shapes (a Collider marks itself when made): the contact step picks them
    // out of every component in the scene each frame, and a failed dynamic_cast is slow.
    bool IsCollider() const { return _collider; }

private:
    friend class GameObject;
    friend class Scene;
    friend class Collider;
    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _frameHooks = true;  // overrides Start or Update (the update pass skips the others)
    bool _collider = false;
    bool _enableCalled = false;  // OnEnable ran and OnDisable has not yet
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
}  // namespace engine
