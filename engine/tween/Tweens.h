#pragma once
// Value tweens over game time: the one header game code includes.
//
//   namespace tw = engine::tween;
//   // Fire and forget: runs from this frame on, lands exactly on x = 0 after 0.2 s.
//   tw::MoveX(head, 0.f, 0.2f);
//   tw::ScaleTo(popup, {1, 1, 1}, 0.1f).OnComplete([this] { OnShow(); });
//   // Steps in order; Join runs with the previous step; intervals and callbacks in between.
//   tw::Sequence::Create()
//       .Append(tw::Move(camera, preset.position, 0.5f))
//       .Join(tw::Rotate(camera, preset.euler, 0.5f))
//       .AppendInterval(1.f)
//       .AppendCallback([] { /* 1.5 s in */ })
//       .OnComplete(done);
//   // Kept to be stopped later: an endless blink of a label's alpha.
//   auto fade = [&](float to) {
//       return tw::FloatTo(label, [&] { return label.alpha(); }, [&](float a) { label.SetAlpha(a); }, to,
//       0.5f);
//   };
//   tw::Sequence blink = tw::Sequence::Create().Append(fade(0)).Append(fade(1)).SetLoops(-1,
//   tw::LoopType::Yoyo); blink.Kill();  // stops where it stands, no callback
//
// Timing: a tween made outside the tween update (component update, routine, input handler) first
// moves in the same frame's tween update; one made by a tween callback first moves in the next
// frame's. A tween reads its start value when it starts (in a sequence: when the sequence reaches
// it); its end value is fixed when it is made. It completes in the frame in which its elapsed time
// reaches its duration (within 1e-5 s, so summed frame steps a hair short still count), lands
// exactly on its end value and then runs OnComplete. Time a tween did not use in its last frame
// goes to what follows it in a sequence. Default ease: Ease::OutQuad. Two tweens on one value at
// once both write it every frame; the one made later writes last.
//
// Targets: a tween whose target (the transform, or the owner of a getter/setter pair) is destroyed
// stops without touching it again and without any callback; a sequence stops as a whole when any
// of its targets is destroyed. Durations must be finite and >= 0 (std::invalid_argument otherwise).
#include <functional>

#include <glm/glm.hpp>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class Object;
class Transform;
}  // namespace engine

namespace engine::tween {

// World position.
Tween Move(Transform& target, const glm::vec3& position, float duration);
// One axis of the world position; the other axes are left as they are each frame.
Tween MoveX(Transform& target, float x, float duration);
Tween MoveY(Transform& target, float y, float duration);
// One axis of the local position.
Tween LocalMoveX(Transform& target, float x, float duration);
Tween LocalMoveY(Transform& target, float y, float duration);
// World rotation to Euler angles in degrees (z, then x, then y), by the shorter way.
Tween Rotate(Transform& target, const glm::vec3& eulerDegrees, float duration);
// Local scale.
Tween ScaleTo(Transform& target, const glm::vec3& scale, float duration);

// Any value reached through `get`/`set`; the tween stops for good once `owner` is destroyed, and
// never calls `get` or `set` after that.
Tween FloatTo(const Object& owner, std::function<float()> get, std::function<void(float)> set, float end,
              float duration);
Tween Vec3To(const Object& owner, std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
             const glm::vec3& end, float duration);

}  // namespace engine::tween
