#pragma once
// The sound cue published on the bus (every unlocked button click publishes one).
#include <cstdint>

#include "game/app/EventBase.h"

namespace chowline {

enum class AudioState : std::int32_t {
    None = 0,
    ButtonClick = 1,
    CoinPickup = 2,
    ItemTransform = 3,
    ItemDestroy = 4,
    ItemSpawn = 5,
    BoardFlip = 6,
};

class AudioEvent : public EventBase {
public:
    AudioEvent() = default;
    explicit AudioEvent(AudioState state) : State(state) {}
    AudioState State = AudioState::None;
};

}  // namespace chowline
