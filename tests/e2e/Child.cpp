/*
 * Starts a program with fork and execve, gathers its standard output and error through two pipes,
 * and reports how it ended. The child applies its limits, umask and user just before execve, while
 * the parent polls the pipes until both are at their end. The kill delay is kept by the same loop
 * through the poll timeout, so no second thread or timer signal is needed.
 */
#include "e2e/Child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

extern char** environ;

namespace e2e {

ChildResult RunChild(const ChildOptions& o) {
    ChildResult r;
    // Everything the child needs is made before fork: after it, only system calls are made.
    std::vector<char*> args;
    for (const auto& a : o.argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
    envStore.insert(envStore.end(), o.env.begin(), o.env.end());
    std::vector<char*> env;
    // Pointers are taken only once envStore is complete, because a growing vector moves its
    // strings and would leave them dangling.
    for (auto& e : envStore) env.push_back(e.data());
    env.push_back(nullptr);

    int out[2], err[2];
    // Close-on-exec drops the original pipe ends at execve; the copies dup2 makes as 1 and 2 do
    // not carry the flag and stay open.
    if (::pipe2(out, O_CLOEXEC) != 0) return r;
    if (::pipe2(err, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return r;
    }
    const bool asUser = o.user && ::geteuid() == 0;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        if (o.fileSizeLimit) {
            // As `ulimit -f` in a shell leaves it: SIGXFSZ kills the process at the first write past
            // the limit unless the program itself ignores the signal.
            struct sigaction byDefault {};
            byDefault.sa_handler = SIG_DFL;
            ::sigaction(SIGXFSZ, &byDefault, nullptr);
            // Soft and hard limits are both set, so an unprivileged program cannot raise its limit
            // again.
            struct rlimit limit {
                static_cast<rlim_t>(*o.fileSizeLimit), static_cast<rlim_t>(*o.fileSizeLimit)
            };
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
        }
        if (o.umask) ::umask(*o.umask);
        if (asUser) {
            // Raw calls: this child is one thread, and the group list goes first (it needs root).
            if (::syscall(SYS_setgroups, 0, nullptr) != 0 || ::syscall(SYS_setgid, *o.user) != 0 ||
                ::syscall(SYS_setuid, *o.user) != 0)
                ::_exit(126);
        }
        ::execve(args[0], args.data(), env.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    // The parent has closed its write ends by now. Left open, they would keep the pipes from ever
    // reaching their end, and the loop below would not finish.
    if (pid < 0) {
        ::close(out[0]);
        ::close(err[0]);
        r.err = std::string("cannot fork: ") + std::strerror(errno);
        return r;
    }

    using Clock = std::chrono::steady_clock;
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    std::optional<Clock::time_point> clockStart;
    if (!o.killClockStartsWhen) clockStart = Clock::now();
    bool sentKill = false;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open = 2;
    char buf[4096];
    while (open > 0) {
        // Once the condition has held it is not asked again, so the start point stays fixed.
        if (!clockStart && o.killClockStartsWhen(r)) clockStart = Clock::now();
        int timeout = clockStart ? -1 : 1;  // until the start point is seen, look again every ms
        if (o.killAfter && clockStart && !sentKill) {
            // With a delay of 200 ms and 150 ms gone, poll waits at most 50 ms. Fractions are cut
            // off, so the kill may come just under 1 ms early.
            auto left = duration_cast<milliseconds>(*clockStart + *o.killAfter - Clock::now()).count();
            if (left <= 0) {
                ::kill(pid, SIGKILL);
                sentKill = true;
                timeout = -1;
            } else {
                timeout = static_cast<int>(left);
            }
        }
        int ready = ::poll(fds, 2, timeout);
        if (ready < 0 && errno != EINTR) break;
        for (auto& f : fds) {
            // A hang-up counts as readable: the read then returns leftover output, or 0 at the
            // end. A closed pipe has fd -1, which poll ignores.
            if (f.fd < 0 || !(f.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            ssize_t n = ::read(f.fd, buf, sizeof buf);
            if (n <= 0) {
                ::close(f.fd);
                f.fd = -1;
                --open;
            } else {
                (&f == &fds[0] ? r.out : r.err).append(buf, static_cast<size_t>(n));
            }
        }
    }
    for (auto& f : fds)
        if (f.fd >= 0) ::close(f.fd);
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Both conditions matter: a child that exited just before the signal arrived, or was killed by
    // someone else, is not reported as killed.
    r.killed = sentKill && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (o.killClockStartsWhen && clockStart)
        r.afterClockStart = duration_cast<milliseconds>(Clock::now() - *clockStart);
    return r;
}

}  // namespace e2e
