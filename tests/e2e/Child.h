#pragma once
// Runs the executable the way a player's device can treat it: with a file-size limit (a full disk),
// as another user (a folder it may not write), with a umask, or killed with SIGKILL after a delay.
// No shell is involved: fork, then execve of the program itself.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct ChildResult {
    int exitCode = -1;    // -1 unless it exited normally
    bool killed = false;  // ended by our SIGKILL
    std::string out, err;
    // From the moment `killClockStartsWhen` first held to the child's end, if it held.
    std::optional<std::chrono::milliseconds> afterClockStart;
};

struct ChildOptions {
    std::vector<std::string> argv;
    std::vector<std::string> env;  // added to this process's environment
    // RLIMIT_FSIZE in bytes, with SIGXFSZ at its default, as `ulimit -f` leaves it: the game must
    // ignore the signal itself, so that a write past the limit fails with EFBIG (a full disk: 0
    // fails every write, a small limit cuts a write short) instead of killing it.
    std::optional<unsigned long> fileSizeLimit;
    std::optional<uid_t> user;    // run as this user and its group (only when this process is root)
    std::optional<mode_t> umask;  // the child's umask
    // SIGKILL once this has passed: since the launch, or since `killClockStartsWhen` first held.
    std::optional<std::chrono::milliseconds> killAfter;
    // A point in the child's progress (a line it printed, a file it wrote), checked about every
    // millisecond with the output so far: the kill delay counts from it, so a slow start on a busy
    // machine does not move the kill to an earlier point of the run. Never holding, no kill.
    std::function<bool(const ChildResult& soFar)> killClockStartsWhen;
};

ChildResult RunChild(const ChildOptions& options);

// A user a root test can run the game as, so that folder modes apply to it (root ignores them).
constexpr uid_t NobodyUid = 65534;

}  // namespace e2e
