/*
 * Chains a recorder onto the run's after-frame callback: whatever callback was there runs first,
 * then the time since the previous frame goes into a list in memory. The destructor turns the list
 * into text and writes it in one go. An empty file name switches off both ends.
 */
#include "FrameTimes.h"

#include <fmt/format.h>

#include <string>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"

namespace chowline::app {

FrameTimes::FrameTimes(std::filesystem::path file, play::RunOptions& run) : _file(std::move(file)) {
    if (_file.empty()) return;
    _millis.reserve(60 * 60 * 60);  // an hour at 60 frames per second before the list grows
    auto previous = std::move(run.afterFrame);
    run.afterFrame = [this, previous = std::move(previous)] {
        if (previous) previous();
        Mark();
    };
}

void FrameTimes::Mark() {
    const Clock::time_point now = Clock::now();
    // The first call has nothing to measure from and just stores its time: calls at 0, 16 and 33
    // ms record 16 and 17.
    if (_last != Clock::time_point{})
        _millis.push_back(std::chrono::duration<float, std::milli>(now - _last).count());
    _last = now;
}

FrameTimes::~FrameTimes() {
    if (_file.empty()) return;
    std::string text;
    text.reserve(_millis.size() * 8);
    for (float ms : _millis) text += fmt::format("{:.3f}\n", ms);
    engine::OwnerOnlyFile out;
    std::string error;
    if (!out.Open(_file, &error) || !out.Write(text) || !out.Close())
        engine::Log::Error("Frame times: cannot write {}{}", _file.string(),
                           error.empty() ? "" : " (" + error + ")");
}

}  // namespace chowline::app
