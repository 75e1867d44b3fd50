#pragma once
#include <cstdint>

namespace chowline {

// Names the three player switches; Volume is the sound switch.
enum class SettingsTypes : std::int32_t { Music = 0, Volume = 1, Vibr = 2 };

}  // namespace chowline
