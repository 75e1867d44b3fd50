#include "DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/core/FileIO.h"

namespace chowline::app {

DataFolderLock::~DataFolderLock() {
    Release();
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : _fd(std::exchange(other._fd, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        _fd = std::exchange(other._fd, -1);
    }
    return *this;
}

void DataFolderLock::Release() {
    if (_fd >= 0) ::close(_fd);  // closing the last descriptor lets the lock go
    _fd = -1;
}

DataFolderLock::Outcome DataFolderLock::Acquire(const std::filesystem::path& folder, std::string* holder) {
    Release();
    const std::filesystem::path file = folder / FileName;
    // Never through a link, never a pipe: the lock is a plain file of the folder's own.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    if (fd < 0) {
        if (holder) *holder = "cannot open " + file.string() + " (" + std::strerror(errno) + ")";
        return Outcome::NoLock;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        if (err == EWOULDBLOCK) {
            // The holder wrote its pid into the file when it took the lock.
            engine::FileRead read = engine::ReadWholeFile(file, 64, engine::Links::Refuse);
            std::string pid;
            if (read.bytes)
                for (char c : *read.bytes) {
                    if (c < '0' || c > '9') break;
                    pid += c;
                }
            if (holder) *holder = pid.empty() ? std::string("another process") : "process " + pid;
            ::close(fd);
            return Outcome::Taken;
        }
        if (holder) *holder = "cannot lock " + file.string() + " (" + std::strerror(err) + ")";
        ::close(fd);
        return Outcome::NoLock;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        // Held all the same; a second process then names no pid.
    }
    _fd = fd;
    return Outcome::Held;
}

}  // namespace chowline::app
