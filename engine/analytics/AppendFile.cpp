#include "engine/analytics/AppendFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace engine {

AppendFile::~AppendFile() {
    Close();
}

AppendFile::AppendFile(AppendFile&& other) noexcept
    : _fd(std::exchange(other._fd, -1)), _size(other._size), _broken(other._broken) {}

AppendFile& AppendFile::operator=(AppendFile&& other) noexcept {
    if (this != &other) {
        Close();
        _fd = std::exchange(other._fd, -1);
        _size = other._size;
        _broken = other._broken;
    }
    return *this;
}

void AppendFile::Close() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
}

namespace {

// Offset just past the last newline in the first `size` bytes of the file (0 when there is none).
off_t EndOfLastLine(int fd, off_t size) {
    char buf[4096];
    off_t end = size;
    while (end > 0) {
        off_t start = end > static_cast<off_t>(sizeof buf) ? end - static_cast<off_t>(sizeof buf) : 0;
        ssize_t n = ::pread(fd, buf, static_cast<size_t>(end - start), start);
        if (n <= 0) return -1;
        for (ssize_t i = n; i > 0; --i)
            if (buf[i - 1] == '\n') return start + i;
        end = start;
    }
    return 0;
}

}  // namespace

bool AppendFile::Open(const std::filesystem::path& path, bool createNew, std::string* error,
                      std::size_t* cutBytes) {
    Close();
    _broken = false;
    if (cutBytes) *cutBytes = 0;
    // Never through a link (it would write outside the data folder), and never waiting on a named
    // pipe: what is opened must prove to be a regular file before the first write.
    int flags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY |
                (createNew ? O_EXCL : 0);
    if (!createNew) flags = (flags & ~O_WRONLY) | O_RDWR;  // reading the tail back needs read access
    _fd = ::open(path.c_str(), flags, 0600);
    if (_fd < 0) {
        if (error)
            *error = errno == ELOOP ? path.string() + " is a symbolic link; only a real file is written there"
                                    : "cannot open " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(_fd, &st) != 0) {
        if (error) *error = "cannot read " + path.string() + ": " + std::strerror(errno);
        Close();
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        if (error) *error = path.string() + " is not a regular file";
        Close();
        return false;
    }
    _size = st.st_size;
    if (!createNew && _size > 0) {
        off_t end = EndOfLastLine(_fd, _size);
        if (end < 0 || (end != _size && ::ftruncate(_fd, end) != 0)) {
            if (error) *error = "cannot repair the end of " + path.string() + ": " + std::strerror(errno);
            Close();
            return false;
        }
        if (cutBytes) *cutBytes = static_cast<std::size_t>(_size - end);
        _size = end;
    }
    return true;
}

bool AppendFile::Append(const std::string& line) {
    if (_fd < 0 || _broken) return false;
    std::string out = line + '\n';
    const char* p = out.data();
    size_t left = out.size();
    while (left > 0) {
        ssize_t n = ::write(_fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Take back whatever part did go out, so the file still ends on a whole line.
            if (::ftruncate(_fd, _size) != 0) _broken = true;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    _size += static_cast<off_t>(out.size());
    return true;
}

}  // namespace engine
