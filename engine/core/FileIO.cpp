/*
 * Reads files whole under a size cap, writes private or crash-safe files, creates folders and
 * reports failed saves. The system calls go straight to POSIX, so most failures are worded from
 * errno, which has to be read before any clean-up call can change it. WriteFileAtomic and
 * RemoveStaleTempFiles share one naming scheme: the pid that the first puts in a temporary name is
 * what TempFileOwner parses out for the second. ReportSaveFailure keeps state for the whole
 * process behind a mutex, while an OwnerOnlyFile carries its own descriptor and failure flag.
 */
#include "engine/core/FileIO.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <mutex>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "something else";
}

}  // namespace

// Picks the largest unit that divides the value exactly, so nothing is rounded: 65536 gives "64
// KiB", but 1536 is no whole number of KiB and gives "1536 bytes".
std::string SizeText(std::size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

FileRead ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes, Links links) {
    FileRead out;
    // Callers build the message, errno text included, before this runs, so the descriptor is still
    // open at that point. It returns a copy of `out` with `bytes` unset.
    auto fail = [&](std::string why) {
        out.why = std::move(why);
        out.error = path.string() + " " + out.why;
        return out;
    };
    // O_NONBLOCK: opening a named pipe must not wait for a writer; the fstat below refuses it.
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (links == Links::Refuse ? O_NOFOLLOW : 0);
    int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        // ENOENT also covers a missing parent folder. A missing file still gets `why` and `error`,
        // so callers who treat it as normal must test `missing` first.
        out.missing = errno == ENOENT;
        // ELOOP can also mean a loop of links met while following them, so the link message is
        // kept for Refuse.
        if (errno == ELOOP && links == Links::Refuse)
            return fail("is a symbolic link; only a real file is read there");
        return fail(std::string("cannot be opened (") + std::strerror(errno) + ")");
    }
    // Closes the descriptor on every return below, the early failures included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(std::string("cannot be read (") + std::strerror(errno) + ")");
    if (!S_ISREG(st.st_mode)) return fail(std::string("is ") + KindOf(st.st_mode) + ", not a regular file");
    const std::string tooLarge = "is larger than the " + SizeText(maxBytes) + " such a file may have";
    // The size is only a first check and a starting buffer size; the loop below enforces the cap
    // on what is really read.
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return fail(tooLarge);
    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t got = 0;
    for (;;) {
        // Read one byte past the cap, so that a file growing while it is read is noticed too.
        if (got == bytes.size()) {
            if (bytes.size() > maxBytes) return fail(tooLarge);
            bytes.resize(std::min<std::size_t>(maxBytes + 1, std::max<std::size_t>(bytes.size() * 2, 4096)));
        }
        ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) return fail(std::string("cannot be read (") + std::strerror(errno) + ")");
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes) return fail(tooLarge);
    // Cuts off the unused zero bytes, so the result holds just what was read.
    bytes.resize(got);
    out.bytes = std::move(bytes);
    return out;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path, std::size_t maxBytes, Links links) {
    return ReadWholeFile(path, maxBytes, links).bytes;
}

OwnerOnlyFile::~OwnerOnlyFile() {
    Close();
}

bool OwnerOnlyFile::Open(const std::filesystem::path& path, std::string* error) {
    // Lets one object be reused: the earlier file is closed and its failure forgotten before the
    // new one opens.
    Close();
    _failed = false;
    _fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0600);
    if (_fd < 0) {
        if (error) *error = "cannot create " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    // A file that was there before keeps its mode through O_TRUNC: narrow it (a regular file only;
    // a device such as /dev/null is left as it is).
    if (::fstat(_fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 07777) != 0600 &&
        ::fchmod(_fd, 0600) != 0) {
        // The message is built before Close, whose own call could overwrite errno.
        if (error) *error = "cannot make " + path.string() + " private: " + std::strerror(errno);
        Close();
        return false;
    }
    return true;
}

bool OwnerOnlyFile::Write(std::string_view bytes) {
    if (_fd < 0 || _failed) return false;
    // write may take only part of the bytes, so the rest is offered again until none is left.
    while (!bytes.empty()) {
        ssize_t n = ::write(_fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 counts as failure too, or the loop could spin without progress. The flag
        // stays set until the next Open, because a file with a gap in it must not be continued.
        if (n <= 0) {
            _failed = true;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool OwnerOnlyFile::Close() {
    // A repeated call closes nothing and gives the same answer as the one before, so the
    // destructor may follow an explicit Close.
    if (_fd < 0) return !_failed;
    if (::close(_fd) != 0) _failed = true;
    _fd = -1;
    return !_failed;
}

namespace {
// Reads errno, so it must run before the close and unlink calls of a failure path.
bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}
}  // namespace

bool WriteFileAtomic(const std::filesystem::path& path, const std::string& bytes, std::string* error) {
    static thread_local std::mt19937 rng(std::random_device{}());
    auto tmp = path;
    // Appending to the full path keeps the temporary file in the target's folder, hence normally
    // on the same file system, which rename needs. The pid and random number give names like
    // "prefs.json.tmp123-456", and TempFileOwner depends on that form.
    tmp += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(rng());
    // O_EXCL makes the open fail if the name is already taken, rather than write into another
    // save's file.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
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
    // The data must reach the disk before the rename; otherwise a power cut could leave the new
    // name on incomplete contents.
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
    // By now the new file is in place, so a failure to open or flush the folder does not turn the
    // save into a failure.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool EnsureDirectory(const std::filesystem::path& dir, std::string* error) {
    std::error_code ec;
    // A folder that already exists is accepted with the mode it has.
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
    // Collects from the deepest folder upwards: for "a/b/c" with only "a" present, the list is
    // "a/b/c", "a/b", and the loop below goes through it backwards. The walk ends at an existing
    // folder, at the empty parent of a relative path, or at a root that is its own parent.
    while (!p.empty() && !std::filesystem::exists(p, ec)) {
        missing.push_back(p);
        if (p.parent_path() == p) break;
        p = p.parent_path();
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // EEXIST is accepted because another process may have made the folder since the check.
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
            if (error) *error = "cannot create " + dir.string() + ": " + std::strerror(errno);
            return false;
        }
        ::chmod(it->c_str(), 0700);  // a umask may have taken the owner's own rights away
    }
    // Catches an EEXIST that came from something other than a folder, such as a link that leads
    // nowhere.
    if (!std::filesystem::is_directory(dir, ec)) {
        if (error) *error = dir.string() + " exists and is not a folder";
        return false;
    }
    return true;
}

bool ReportSaveFailure(SaveKind kind, const std::filesystem::path& folder, const std::string& what) {
    struct Reported {
        std::mutex mutex;
        std::set<std::pair<SaveKind, std::string>> kinds;
        std::set<std::string> unusableFolders;
    };
    // Never destroyed: the analytics sender may report while statics are torn down at exit.
    static auto* reported = new Reported;
    // The key is normalised as text only, so a relative and an absolute spelling of one folder
    // count as two.
    auto key = folder.lexically_normal();
    if (!key.has_filename()) key = key.parent_path();  // "a/b/" names "a/b"
    {
        std::lock_guard lock(reported->mutex);
        // Tested first, so a DataFolder report silences later kinds. The reverse does not hold:
        // after a Settings report, a DataFolder failure is still logged once.
        if (reported->unusableFolders.count(key.string())) return false;
        if (kind == SaveKind::DataFolder) {
            reported->unusableFolders.insert(key.string());
        } else if (!reported->kinds.insert({kind, key.string()}).second) {
            return false;
        }
    }
    // Logging happens after the mutex is released, so slow output does not hold up other
    // reporters.
    if (kind == SaveKind::DataFolder)
        Log::Error("{}. The game goes on; further save failures in {} are not reported", what, key.string());
    else
        Log::Error("{}. The game goes on; further failures of this kind are not reported this run", what);
    return true;
}

namespace {
// The pid in "<name>.tmp<pid>-<n>", or 0 when the name is not such a temporary file.
pid_t TempFileOwner(const std::string& name) {
    // The last ".tmp" counts, as the saved file's own name may contain one. At position 0 there
    // would be no name before it.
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
    // Stops as soon as the value passes the largest pid_t, so a long run of digits cannot overflow
    // `pid`; such a name then yields 0.
    for (const char* q = pidStart; q < pidEnd && pid <= std::numeric_limits<pid_t>::max(); ++q)
        pid = pid * 10 + (*q - '0');
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max() ? static_cast<pid_t>(pid) : 0;
}
}  // namespace

std::size_t RemoveStaleTempFiles(const std::filesystem::path& dir) {
    std::size_t removed = 0;
    std::error_code ec;
    // If the folder cannot be opened, the iterator starts at its end and the result is 0.
    for (const auto& item : std::filesystem::directory_iterator(dir, ec)) {
        pid_t owner = TempFileOwner(item.path().filename().string());
        // Files with this process's own pid are skipped, since another thread may be in the middle
        // of a save.
        if (owner == 0 || owner == ::getpid()) continue;
        // A process that still runs (or that we may not signal) may be writing it right now.
        if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
        std::error_code rec;
        if (item.is_regular_file(rec) && std::filesystem::remove(item.path(), rec)) ++removed;
    }
    return removed;
}

}  // namespace engine
