#pragma once
// The events file of a run without a server (analytics_events.jsonl): whole lines appended as
// AppendFile does, within a cap like the upload queue's. Past `maxEvents` lines (or `maxBytes`) the
// oldest quarter is dropped. It never takes the last `reserveBytes` of the disk's free space either:
// that room is the progress's and the settings', so on a nearly full disk the oldest half goes
// first, and an event that still does not fit is not kept. Dropping rewrites the file atomically
// when the disk has room for the copy, and in place otherwise (a crash then may lose the kept
// events, never the progress).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/analytics/AppendFile.h"

namespace engine {

class LocalEventLog {
public:
    struct Limits {
        std::size_t maxEvents = 1000;              // as many as the upload queue keeps
        std::size_t maxBytes = 1u << 20;           // events with large properties
        std::uintmax_t reserveBytes = 64u * 1024;  // free space left for the small saved files
    };
    enum class Result { Written, NoRoom, Failed };

    // Opens (or makes) the file; a torn last line is cut (`cutBytes`), a file already past the cap
    // is cut down to it. False with `error` when it cannot be opened.
    bool Open(const std::filesystem::path& path, Limits limits, std::string* error, std::size_t* cutBytes);
    // Appends one event line (without its newline).
    Result Append(const std::string& line);
    void Close();

    // Events dropped to stay within the limits since the file was opened.
    std::size_t dropped() const { return _dropped; }
    std::size_t events() const { return _lines; }
    bool IsOpen() const { return _file.IsOpen(); }
    const Limits& limits() const { return _limits; }

private:
    // Keeps the newest lines: at most `keepEvents` of them in at most `keepBytes` bytes.
    bool KeepNewest(std::size_t keepEvents, std::size_t keepBytes);
    std::uintmax_t FreeBytes() const;

    std::filesystem::path _path;
    Limits _limits;
    AppendFile _file;
    std::size_t _lines = 0;
    std::uintmax_t _bytes = 0;
    std::size_t _dropped = 0;
};

}  // namespace engine
