#pragma once
// Hold-and-drag input: while button 0 is held, reports every frame how far the point under the
// pointer on the world plane z = 0 has moved since the press. It moves nothing itself.
//
// Not driven by the engine's Update: the play state calls OnUpdate once per frame while it runs, so
// input is read only then. The camera and the plane are taken when the component starts.
//
//   input.HoldStart.Subscribe([&] { start = head.position(); });
//   input.PositionChange.Subscribe([&](glm::vec3 offset) { head.SetX(start.x + offset.x); });
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/physics/Ray.h"
#include "engine/render/Camera.h"

namespace chowline {

class PlayerInput : public engine::Component {
public:
    PlayerInput();

    void Start() override;
    // One step: project the pointer, then the press, the held offset and the release, in that
    // order. Throws std::logic_error when the component has no camera (it has not started, or the
    // scene had no main camera when it did).
    void OnUpdate();

    // Presses seen so far: a listener that remembers the count at its HoldStart can tell later
    // whether the hold in progress is one it heard begin.
    unsigned HoldCount() const { return _holdCount; }

    engine::Event<glm::vec3> PositionChange;  // the plane point's offset from the press point
    engine::Event<> HoldStart;                // button 0 went down
    engine::Event<> HoldEnd;                  // button 0 went up

private:
    void OnHold(glm::vec3 position);
    void OnRelease();
    // The point of `_surface` under the pointer; (0, 0, 0) when the ray misses the plane.
    glm::vec3 GetPosition() const;

    engine::Ref<engine::Camera> _camera;
    engine::Plane _surface;
    bool _hold = false;
    glm::vec3 _startHold{0.f};
    unsigned _holdCount = 0;
};

}  // namespace chowline
