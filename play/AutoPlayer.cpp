/*
 * Turns the game's current state into one pointer state per frame. Decide checks which screen
 * state is current: in play it presses once, then drags to wherever TargetX wants the head, and in
 * the bonus phase it lets go and taps whenever TapNow agrees. The press stores where the finger
 * and the head were, and the later drag frames are measured from that pair. When a HumanHand
 * exists, it sets the tap times and the drag's horizontal position in place of the exact values.
 */
#include "play/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/GameContent.h"
#include "engine/core/Engine.h"
#include "engine/physics/Ray.h"
#include "engine/render/Camera.h"
#include "game/head/HeadView.h"
#include "game/states/GameState.h"
#include "game/states/MultiplierState.h"
#include "game/states/PlayState.h"
#include "game/world/FoodItem.h"
#include "game/world/Game.h"
#include "game/world/ItemSpawn.h"
#include "game/world/PoisonedFood.h"

namespace chowline::play {

namespace {
// Where the finger goes down: low on the screen, clear of every button.
constexpr glm::vec2 kPressAt{0.5f, 0.32f};
// Seconds after the play panel turns current before pressing: its drag handlers are live by then.
constexpr float kSettle = 0.3f;
// Room kept between poisoned food and the edge of what the mouth catches.
constexpr float kPoisonMargin = 0.15f;
}  // namespace

AutoPlayer::AutoPlayer(engine::Engine& engine, GameContent& content, std::optional<HumanLimits> human,
                       std::uint64_t humanSeed)
    : _engine(engine), _content(content) {
    if (human) {
        constexpr float kCmPerInch = 2.54f;
        // Dots per inch become pixels per centimetre: 254 dpi gives 100.
        _hand = std::make_unique<HumanHand>(*human, engine.platform().Dpi() / kCmPerInch, humanSeed);
    }
    const content::ContentData& data = content.data();
    _mouthCenter = data.scene.mouthCenter;
    _mouthHalf = data.scene.mouthSize * 0.5f;
    float poisonRadius = 0.f;
    // The widest poisoned food sets one reach for every kind. With a mouth half width of 0.3 and a
    // largest radius of 0.2, the reach is 0.3 + 0.2 + 0.15 = 0.65.
    for (const auto& food : data.bad) poisonRadius = std::max(poisonRadius, food.colliderRadius);
    _poisonReach = _mouthHalf.x + poisonRadius + kPoisonMargin;
}

AutoPlayer::~AutoPlayer() = default;

void AutoPlayer::Install() {
    // The filter holds a bare this, so it has to be replaced or removed before the player is
    // destroyed.
    _engine.platform().SetInputFilter(
        [this](engine::PointerState& pointer, std::vector<engine::Key>&) { Decide(pointer); });
}

void AutoPlayer::Resolve() {
    if (!_game) _game = &_content.game();
    if (!_head) _head = _content.head();
    if (!_screen) _screen = _content.gameScreen();
}

AutoPlayer::Aim AutoPlayer::TargetX() {
    const HeadView& head = *_head;
    const glm::vec3 mouth = head.transform().position() + _mouthCenter;
    const FoodItem* good = nullptr;
    const FoodItem* poison = nullptr;
    float goodZ = std::numeric_limits<float>::max(), poisonZ = std::numeric_limits<float>::max();
    _game->Spawner().CopyItems(_items);
    for (FoodItem* item : _items) {
        glm::vec3 p = item->transform().position();
        if (p.z < mouth.z - _mouthHalf.z || p.y < mouth.y - _mouthHalf.y) continue;  // past the mouth
        bool poisoned = dynamic_cast<PoisonedFood*>(item) != nullptr;
        float& best = poisoned ? poisonZ : goodZ;
        // Food still ahead with the smallest z comes next; good and poisoned items are ranked
        // separately, and a tie keeps the earlier one in the list.
        if (p.z < best) {
            best = p.z;
            (poisoned ? poison : good) = item;
        }
    }
    float current = head.transform().position().x;
    float target = good ? good->transform().position().x : current;
    auto aim = reinterpret_cast<std::uintptr_t>(good);
    // A poisoned item 2.5 or more beyond the good one is left for later. With no good item goodZ
    // is the largest float, so any poisoned one ahead counts.
    if (poison && poisonZ < goodZ + 2.5f) {
        float px = poison->transform().position().x;
        if (std::abs(target - px) < _poisonReach) {
            // Step aside, towards the side with more room.
            float left = px - _poisonReach - 0.1f, right = px + _poisonReach + 0.1f;
            // The nearer side wins if it lies within -1 to 1. With a reach of 0.65 and poison at
            // 0.4, right would be 1.15, so the head goes left to -0.35.
            target = (std::abs(left - target) < std::abs(right - target) && left >= -1.f) || right > 1.f
                         ? left
                         : right;
            aim = reinterpret_cast<std::uintptr_t>(poison);
        }
    }
    return {std::clamp(target, -1.f, 1.f), aim};
}

bool AutoPlayer::TapNow(float now) {
    // The first call of a bonus phase restarts the schedule, so without a hand the first tap is
    // due at once.
    if (!_tapping) {
        _tapping = true;
        if (_hand) _hand->StartTapping(now);
        _nextTapAt = now;
    }
    if (_hand) return _hand->TapDue(now);
    if (now < _nextTapAt) return false;
    // Counted from now, not from the missed due time, so a slow frame delays later taps instead of
    // bunching them.
    _nextTapAt = now + 1.f / TapRate;
    return true;
}

void AutoPlayer::Decide(engine::PointerState& pointer) {
    float now = _engine.clock().time() + _engine.platform().FrameDelta();  // the time of the coming frame
    glm::vec2 screen = glm::vec2(_engine.platform().ScreenSize());
    Resolve();
    GameState& screenState = *_screen;
    GameLoopState* current = screenState.States().Current();
    bool playing = dynamic_cast<PlayState*>(current) && screenState.gameObject().activeInHierarchy();
    bool tapping = dynamic_cast<MultiplierState*>(current) != nullptr;

    // Leaving play clears the start time, so each return waits out kSettle again.
    if (!playing) _playSince = -1.f;
    if (playing && _playSince < 0.f) _playSince = now;
    if (!tapping) _tapping = false;

    // Buttons start released each frame, so a branch that returns early leaves the finger up at
    // its incoming position.
    pointer = engine::PointerState{false, false, false, pointer.position};
    if (tapping) {
        // The drag's release gets a frame of its own, before the first tap.
        if (_holding) {
            _holding = false;
            pointer.up = true;
            return;
        }
        if (TapNow(now)) {
            pointer.position = screen * glm::vec2(0.5f, 0.55f);
            pointer.down = pointer.up = true;  // a quick tap within one frame
        }
        return;
    }
    if (!playing || now - _playSince < kSettle) {
        if (_holding) {
            _holding = false;
            pointer.up = true;
        }
        return;
    }
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    if (!_holding) {
        _holding = true;
        pointer.down = true;
        pointer.position = screen * kPressAt;
        engine::Ray ray = camera->ScreenPointToRay(pointer.position);
        float enter = 0.f;
        // The press point on the z = 0 plane anchors the drag; a ray that misses it falls back to
        // the origin.
        _pressWorld =
            engine::Plane({0, 0, 1}, 0.f).Raycast(ray, enter) ? ray.GetPoint(enter) : glm::vec3(0.f);
        _headXAtPress = _head->transform().position().x;
        if (_hand) _hand->Press(now, pointer.position.x);
        // The press frame reports the press point itself: the drag is measured from where the
        // finger went down, so steering starts from the next frame.
        pointer.held = true;
        return;
    }
    pointer.held = true;
    const Aim aim = TargetX();
    // The finger moves as far as the head should have moved since the press: pressed with the head
    // at 0.2 and aiming for 0.5, it goes 0.3 to the right in world x.
    glm::vec3 want = _pressWorld + glm::vec3(aim.x - _headXAtPress, 0.f, 0.f);
    glm::vec3 pixel = camera->WorldToScreenPoint(want);
    pointer.position = glm::vec2(pixel.x, pixel.y);
    if (_hand) pointer.position.x = _hand->Follow(now, pixel.x, aim.item, screen.x);
}

}  // namespace chowline::play
