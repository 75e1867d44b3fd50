#pragma once
// The shared result of a level: written by the bonus phase, shown by the completion state.
#include <cstdint>

namespace chowline {

class GameResult {
public:
    std::int32_t Score = 0;
};

}  // namespace chowline
