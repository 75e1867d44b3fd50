#include "engine/analytics/LocalEventLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "engine/core/FileIO.h"

namespace engine {

namespace {

// The last `maxBytes` bytes of the file, from the start of a whole line; empty on failure.
bool ReadTail(const std::filesystem::path& path, std::size_t maxBytes, std::string& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    auto size = static_cast<std::uintmax_t>(st.st_size);
    std::uintmax_t from = size > maxBytes ? size - maxBytes : 0;
    out.assign(static_cast<std::size_t>(size - from), '\0');
    std::size_t got = 0;
    while (got < out.size()) {
        ssize_t n = ::pread(fd, out.data() + got, out.size() - got, static_cast<off_t>(from + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    if (from > 0) {
        // The first line was cut by the window: it goes with the older ones.
        auto nl = out.find('\n');
        out.erase(0, nl == std::string::npos ? out.size() : nl + 1);
    }
    return true;
}

std::size_t CountLines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Writes `bytes` over the file in place: for a disk without room for a second copy.
bool RewriteInPlace(const std::filesystem::path& path, const std::string& bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (!ok) {
        // Whole lines only: what did not fit goes, the file stays readable.
        std::size_t written = bytes.size() - left;
        auto end = bytes.rfind('\n', written == 0 ? 0 : written - 1);
        (void)::ftruncate(fd, written == 0 || end == std::string::npos ? 0 : static_cast<off_t>(end + 1));
    }
    ::close(fd);
    return ok;
}

}  // namespace

bool LocalEventLog::Open(const std::filesystem::path& path, Limits limits, std::string* error,
                         std::size_t* cutBytes) {
    Close();
    _path = path;
    _limits = limits;
    _lines = 0;
    _bytes = 0;
    _dropped = 0;
    if (!_file.Open(path, /*createNew=*/false, error, cutBytes)) return false;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    std::string text;
    if (!ec && size <= _limits.maxBytes) {
        if (!ReadTail(path, _limits.maxBytes, text)) {
            if (error) *error = "cannot read " + path.string();
            Close();
            return false;
        }
        _lines = CountLines(text);
        _bytes = text.size();
        if (_lines <= _limits.maxEvents) return true;
    } else {
        // Past the cap (a file of a build that had none): how many lines it held is not counted.
        _lines = std::numeric_limits<std::size_t>::max();
        _bytes = ec ? 0 : size;
    }
    if (!KeepNewest(_limits.maxEvents, _limits.maxBytes)) {
        if (error) *error = "cannot cut " + path.string() + " down to its cap";
        Close();
        return false;
    }
    return true;
}

void LocalEventLog::Close() {
    _file.Close();
}

std::uintmax_t LocalEventLog::FreeBytes() const {
    struct statvfs vfs {};
    auto folder = _path.parent_path().empty() ? std::filesystem::path(".") : _path.parent_path();
    if (::statvfs(folder.c_str(), &vfs) != 0) return std::numeric_limits<std::uintmax_t>::max();
    return static_cast<std::uintmax_t>(vfs.f_bavail) * vfs.f_frsize;
}

bool LocalEventLog::KeepNewest(std::size_t keepEvents, std::size_t keepBytes) {
    std::string tail;
    if (!ReadTail(_path, keepBytes, tail)) return false;
    std::size_t lines = CountLines(tail);
    std::size_t skip = lines > keepEvents ? lines - keepEvents : 0;
    std::size_t at = 0;
    for (std::size_t i = 0; i < skip; ++i) at = tail.find('\n', at) + 1;
    tail.erase(0, at);
    lines -= skip;
    _file.Close();
    std::string ignored;
    bool ok = WriteFileAtomic(_path, tail, &ignored) || RewriteInPlace(_path, tail);
    std::size_t cut = 0;
    std::string error;
    if (!_file.Open(_path, /*createNew=*/false, &error, &cut)) return false;
    if (!ok) {
        // Cut short in place: count what stayed.
        std::string kept;
        if (ReadTail(_path, keepBytes, kept)) tail = kept;
        lines = CountLines(tail);
    }
    if (_lines != std::numeric_limits<std::size_t>::max() && _lines > lines) _dropped += _lines - lines;
    _lines = lines;
    _bytes = tail.size();
    return ok;
}

LocalEventLog::Result LocalEventLog::Append(const std::string& line) {
    if (!_file.IsOpen()) return Result::Failed;
    const std::uintmax_t need = line.size() + 1;
    if (_lines + 1 > _limits.maxEvents || _bytes + need > _limits.maxBytes)
        KeepNewest(_limits.maxEvents * 3 / 4, _limits.maxBytes * 3 / 4);
    if (FreeBytes() < _limits.reserveBytes + need) {
        // The disk is nearly full: the oldest half goes before the room kept for progress does.
        if (_lines > 0) KeepNewest(_lines / 2, static_cast<std::size_t>(_bytes));
        if (FreeBytes() < _limits.reserveBytes + need) return Result::NoRoom;
    }
    if (!_file.Append(line)) return Result::Failed;
    ++_lines;
    _bytes += need;
    return Result::Written;
}

}  // namespace engine
