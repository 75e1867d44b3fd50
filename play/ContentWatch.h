#pragma once
// Notices when the content files of a folder change (for --watch): it looks at the names, sizes
// and modification times of the folder's JSON files at most every PollSeconds, and reports a
// change once those have stayed the same over one more look, so a file an editor writes in steps
// is not read half written.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace chowline::play {

class ContentWatch {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr double PollSeconds = 0.25;

    // Takes the folder as it is now as the content already loaded.
    explicit ContentWatch(std::filesystem::path dir);

    // True once per settled change since the last one reported (or since the start).
    bool Changed(Clock::time_point now = Clock::now());

private:
    struct FileState {
        std::string name;
        std::uintmax_t size;
        std::filesystem::file_time_type written;
        bool operator==(const FileState&) const = default;
    };
    std::vector<FileState> Look() const;

    std::filesystem::path _dir;
    std::vector<FileState> _loaded;   // as the content last reported was
    std::vector<FileState> _pending;  // a change seen at the last look, not yet settled
    bool _hasPending = false;
    Clock::time_point _lastLook{};
};

}  // namespace chowline::play
