/*
 * Starts a program with its stdout and stderr on two pipes, reads both to their end and then
 * collects the exit status. Overridden filters the inherited environment, so that a variable in
 * extraEnv replaces the old entry instead of standing beside it. A program that cannot be started
 * gives a result with exitCode -1 and the reason in err, not an exception.
 */
#include "support/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

extern char** environ;

namespace testsupport {

bool Overridden(const std::string& entry, const std::vector<std::string>& overrides) {
    // The name keeps its '=', so "PATH=/bin" is overridden by "PATH=/x" but not by "PATHS=/x".
    auto name = entry.substr(0, entry.find('=') + 1);
    for (const auto& o : overrides)
        if (o.compare(0, name.size(), name) == 0) return true;
    return false;
}

ProcessResult Run(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv) {
    ProcessResult r;
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) return r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e)
        if (!Overridden(*e, extraEnv)) envStore.emplace_back(*e);
    for (const auto& e : extraEnv) envStore.push_back(e);
    // Pointers are taken only once envStore is complete, since a later push_back could move the
    // strings and leave them dangling.
    std::vector<char*> env;
    for (auto& e : envStore) env.push_back(e.data());
    env.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    if (rc != 0) {
        ::close(out[0]);
        ::close(err[0]);
        r.err = std::string("cannot start ") + argv[0] + ": " + std::strerror(rc);
        return r;
    }
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open = 2;
    char buf[4096];
    while (open > 0) {
        // Waits on both pipes at once: reading one to its end first could hang, with the program
        // blocked on the other, full pipe.
        if (::poll(fds, 2, -1) < 0) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            if (n <= 0) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            } else {
                (i == 0 ? r.out : r.err).append(buf, static_cast<size_t>(n));
            }
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace testsupport
