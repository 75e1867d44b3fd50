#pragma once
// The music cue of the bus.
#include <cstdint>

#include "game/app/EventBase.h"

namespace chowline {

enum class MusicState : std::int32_t {
    None = 0,
    Enable = 1,
    Disable = 2,
};

class MusicEvent : public EventBase {
public:
    MusicEvent() = default;
    explicit MusicEvent(MusicState state) : State(state) {}
    MusicState State = MusicState::None;
};

}  // namespace chowline
