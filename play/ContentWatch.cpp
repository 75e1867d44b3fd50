/*
 * Polls a folder's JSON files and reports a change once two looks in a row agree on it. Look takes
 * the snapshot; Changed compares it with the last reported one and the pending one.
 */
#include "play/ContentWatch.h"

#include <algorithm>

namespace chowline::play {

// Look reads _dir, so _dir must stay declared before _loaded.
ContentWatch::ContentWatch(std::filesystem::path dir) : _dir(std::move(dir)), _loaded(Look()) {}

std::vector<ContentWatch::FileState> ContentWatch::Look() const {
    std::vector<FileState> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(_dir, ec), end; !ec && it != end; it.increment(ec)) {
        const auto& entry = *it;
        if (entry.path().extension() != ".json") continue;
        std::error_code fileError;
        if (!entry.is_regular_file(fileError)) continue;
        const auto size = entry.file_size(fileError);
        const auto written = entry.last_write_time(fileError);
        if (fileError) continue;  // gone between the listing and the look: the next look sees it
        files.push_back({entry.path().filename().string(), size, written});
    }
    // Directory order is unspecified and snapshots are compared element by element, so unsorted
    // lists could differ without any change.
    std::sort(files.begin(), files.end(),
              [](const FileState& a, const FileState& b) { return a.name < b.name; });
    return files;
}

bool ContentWatch::Changed(Clock::time_point now) {
    if (now - _lastLook < std::chrono::duration<double>(PollSeconds)) return false;
    _lastLook = now;
    std::vector<FileState> files = Look();
    if (files == _loaded) {
        _hasPending = false;  // changed and changed back
        return false;
    }
    // A new snapshot at 1.0 s waits; the same one at 1.25 s is reported, while a different one
    // replaces it and waits again.
    if (!_hasPending || files != _pending) {
        _pending = std::move(files);
        _hasPending = true;
        return false;
    }
    _loaded = std::move(_pending);
    _hasPending = false;
    return true;
}

}  // namespace chowline::play
