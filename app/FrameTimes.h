#pragma once
// Records how long each frame took on the real (steady) clock, from the end of one frame to the
// end of the next (the first from Start), and writes them to a file when done: one number of
// milliseconds a line. For profiling a run (`--frame-times`); the storage is reserved up front so
// recording does not touch the heap during play.
#include <chrono>
#include <filesystem>
#include <vector>

namespace chowline::app {

class FrameTimes {
public:
    // Room for about an hour at 60 frames per second before the list has to grow.
    explicit FrameTimes(std::filesystem::path file, size_t reserve = 60 * 60 * 60);
    // Called just before the first frame: the first duration is counted from here.
    void Start() { _last = Clock::now(); }
    // Called after every frame.
    void Mark();
    // Writes the file; false (with `error` set) when it cannot be written.
    bool Write(std::string* error) const;
    size_t Count() const { return _millis.size(); }

private:
    using Clock = std::chrono::steady_clock;
    std::filesystem::path _file;
    Clock::time_point _last;
    std::vector<float> _millis;
};

}  // namespace chowline::app
