#include "engine/core/FileIO.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

namespace {
bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}
}  // namespace

bool WriteFileAtomic(const std::filesystem::path& path, const std::string& bytes, std::string* error) {
    static thread_local std::mt19937 rng(std::random_device{}());
    auto tmp = path;
    tmp += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(rng());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return Fail(error, "cannot create " + tmp.string());
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            bool r = Fail(error, "cannot write " + tmp.string());
            ::close(fd);
            ::unlink(tmp.c_str());
            return r;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        bool r = Fail(error, "cannot flush " + tmp.string());
        ::close(fd);
        ::unlink(tmp.c_str());
        return r;
    }
    ::close(fd);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        bool r = Fail(error, "cannot replace " + path.string());
        ::unlink(tmp.c_str());
        return r;
    }
    // Flush the folder entry too, so the rename itself survives a power cut.
    auto dir = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool EnsureDirectory(const std::filesystem::path& dir, std::string* error) {
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return true;
    if (std::filesystem::exists(dir, ec)) {
        if (error) *error = dir.string() + " exists and is not a folder";
        return false;
    }
    // Make each missing folder from the top down with mode 0700 (create_directories would leave
    // the parents it makes open to the umask).
    std::vector<std::filesystem::path> missing;
    auto p = dir.lexically_normal();
    if (!p.has_filename()) p = p.parent_path();  // "a/b/" names "a/b"
    while (!p.empty() && !std::filesystem::exists(p, ec)) {
        missing.push_back(p);
        if (p.parent_path() == p) break;
        p = p.parent_path();
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
            if (error) *error = "cannot create " + dir.string() + ": " + std::strerror(errno);
            return false;
        }
        ::chmod(it->c_str(), 0700);  // a umask may have taken the owner's own rights away
    }
    if (!std::filesystem::is_directory(dir, ec)) {
        if (error) *error = dir.string() + " exists and is not a folder";
        return false;
    }
    return true;
}

bool ReportSaveFailure(const std::filesystem::path& folder, const std::string& what) {
    struct Reported {
        std::mutex mutex;
        std::set<std::string> folders;
    };
    // Never destroyed: the analytics sender may report while statics are torn down at exit.
    static auto* reported = new Reported;
    auto key = folder.lexically_normal();
    if (!key.has_filename()) key = key.parent_path();  // "a/b/" names "a/b"
    {
        std::lock_guard lock(reported->mutex);
        if (!reported->folders.insert(key.string()).second) return false;
    }
    Log::Error(
        "{}. The game goes on, but what it saves in {} may be lost; further save failures there are "
        "not reported",
        what, key.string());
    return true;
}

namespace {
// The pid in "<name>.tmp<pid>-<n>", or 0 when the name is not such a temporary file.
pid_t TempFileOwner(const std::string& name) {
    auto at = name.rfind(".tmp");
    if (at == std::string::npos || at == 0) return 0;
    const char* p = name.c_str() + at + 4;
    const char* end = name.c_str() + name.size();
    auto digits = [&](const char*& q) {
        const char* start = q;
        while (q < end && *q >= '0' && *q <= '9') ++q;
        return q > start;
    };
    const char* pidStart = p;
    if (!digits(p) || p == end || *p != '-') return 0;
    const char* pidEnd = p++;
    if (!digits(p) || p != end) return 0;
    long long pid = 0;
    for (const char* q = pidStart; q < pidEnd && pid <= std::numeric_limits<pid_t>::max(); ++q)
        pid = pid * 10 + (*q - '0');
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max() ? static_cast<pid_t>(pid) : 0;
}
}  // namespace

std::size_t RemoveStaleTempFiles(const std::filesystem::path& dir) {
    std::size_t removed = 0;
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(dir, ec)) {
        pid_t owner = TempFileOwner(item.path().filename().string());
        if (owner == 0 || owner == ::getpid()) continue;
        // A process that still runs (or that we may not signal) may be writing it right now.
        if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
        std::error_code rec;
        if (item.is_regular_file(rec) && std::filesystem::remove(item.path(), rec)) ++removed;
    }
    return removed;
}

}  // namespace engine
