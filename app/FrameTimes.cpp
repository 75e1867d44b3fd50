#include "FrameTimes.h"

#include <cstdio>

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
    if (_last != Clock::time_point{})
        _millis.push_back(std::chrono::duration<float, std::milli>(now - _last).count());
    _last = now;
}

FrameTimes::~FrameTimes() {
    if (_file.empty()) return;
    std::FILE* f = std::fopen(_file.c_str(), "w");
    bool ok = f != nullptr;
    for (size_t i = 0; ok && i < _millis.size(); ++i)
        ok = std::fprintf(f, "%.3f\n", static_cast<double>(_millis[i])) > 0;
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok) engine::Log::Error("Frame times: cannot write {}", _file.string());
}

}  // namespace chowline::app
