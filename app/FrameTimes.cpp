#include "FrameTimes.h"

#include <fmt/format.h>

#include <cstdio>
#include <string>

namespace chowline::app {

FrameTimes::FrameTimes(std::filesystem::path file, size_t reserve)
    : _file(std::move(file)), _last(Clock::now()) {
    _millis.reserve(reserve);
}

void FrameTimes::Mark() {
    const Clock::time_point now = Clock::now();
    _millis.push_back(std::chrono::duration<float, std::milli>(now - _last).count());
    _last = now;
}

bool FrameTimes::Write(std::string* error) const {
    std::FILE* f = std::fopen(_file.c_str(), "w");
    if (!f) {
        if (error) *error = fmt::format("cannot write {}", _file.string());
        return false;
    }
    for (float ms : _millis) std::fprintf(f, "%.3f\n", static_cast<double>(ms));
    const bool ok = std::fclose(f) == 0;
    if (!ok && error) *error = fmt::format("cannot finish writing {}", _file.string());
    return ok;
}

}  // namespace chowline::app
