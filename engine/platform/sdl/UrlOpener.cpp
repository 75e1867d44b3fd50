/*
 * Runs the opener program as a child process and judges it by its exit status. Open spawns the
 * child and queues it in _pending; Poll checks each queued child without blocking, returns the
 * failures and drops those that ended. An ended child stays a zombie until Poll collects it, so
 * Open relies on Poll being called later.
 */
#include "engine/platform/sdl/UrlOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace engine::sdl {

UrlOpener::UrlOpener(std::string program, std::chrono::milliseconds patience)
    : _program(std::move(program)), _patience(patience) {}

UrlOpener::~UrlOpener() = default;

bool UrlOpener::Open(const std::string& url, std::string* why) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Nothing to read, and its chatter ("www-browser: not found" ...) is not the game's log.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The argument array takes writable char pointers, hence the copies of both strings.
    std::string program = _program, address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = -1;
    int rc = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        if (why)
            *why = "the desktop's URL opener " + _program + " cannot be started (" + std::strerror(rc) + ")";
        return false;
    }
    _pending.push_back({pid, url, std::chrono::steady_clock::now()});
    return true;
}

std::vector<UrlOpener::Failure> UrlOpener::Poll() {
    std::vector<Failure> failures;
    const auto now = std::chrono::steady_clock::now();
    for (auto it = _pending.begin(); it != _pending.end();) {
        int status = 0;
        pid_t done = ::waitpid(it->pid, &status, WNOHANG);
        if (done == 0) {
            ++it;
            continue;
        }
        // Measured when Poll notices the end, not when it happened. With 10 s of patience, exit
        // status 3 noticed after 4 s is a failure; noticed after 12 s it is dropped without a
        // report.
        const bool inTime = now - it->at <= _patience;
        if (done == it->pid && inTime && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            std::string why;
            // By convention 127 means that the program could not be executed.
            if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
                why = _program + " could not run";
            else if (WIFEXITED(status))
                why = _program + " found no program to open it (exit status " +
                      std::to_string(WEXITSTATUS(status)) + ")";
            else
                why = _program + " was stopped by signal " + std::to_string(WTERMSIG(status));
            failures.push_back({it->url, why});
        }
        it = _pending.erase(it);  // ended (or no longer ours to wait for)
    }
    return failures;
}

}  // namespace engine::sdl
