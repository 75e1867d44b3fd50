#pragma once
// --frame-times FILE: how long each frame took on the real (steady) clock, from the end of one
// frame to the end of the next, written to FILE when the run is over, one number of milliseconds
// a line (so N frames give N - 1 lines). Storage is reserved up front so that recording does not
// touch the heap during play.
//
//   auto run = ...;                                  // the run's options
//   chowline::app::FrameTimes times(o.frameTimes, run);  // nothing when the name is empty
//   chowline::play::RunGame(platform, run);
//   // the file is written when `times` goes
#include <chrono>
#include <filesystem>
#include <vector>

#include "play/GameRunner.h"

namespace chowline::app {

class FrameTimes {
public:
    // With a file name, hooks itself after every frame of `run` (which must not outlive it).
    FrameTimes(std::filesystem::path file, play::RunOptions& run);
    // Writes the file; an error line names it when it cannot be written.
    ~FrameTimes();
    FrameTimes(const FrameTimes&) = delete;
    FrameTimes& operator=(const FrameTimes&) = delete;

    void Mark();

private:
    using Clock = std::chrono::steady_clock;
    std::filesystem::path _file;
    Clock::time_point _last{};
    std::vector<float> _millis;
};

}  // namespace chowline::app
