#pragma once
// A program running beside a test (the game's executable, mostly), its output read as it comes.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/Process.h"

extern char** environ;

namespace window_test {

// The program started with `argv` (a path, no shell) and `extraEnv` over this environment; killed
// if still running when it goes.
class Running {
public:
    Running(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<std::string> envStore;
        for (char** e = environ; *e; ++e)
            if (!testsupport::Overridden(*e, extraEnv)) envStore.emplace_back(*e);
        envStore.insert(envStore.end(), extraEnv.begin(), extraEnv.end());
        std::vector<char*> args, env;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        for (auto& e : envStore) env.push_back(e.data());
        args.push_back(nullptr);
        env.push_back(nullptr);
        if (posix_spawn(&_pid, args[0], &actions, nullptr, args.data(), env.data()) != 0) _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        _out = fds[0];
    }
    ~Running() {
        if (_pid > 0) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
        }
        if (_out >= 0) ::close(_out);
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

    // Reads output until it contains `text` (true) or the output ends or `seconds` pass (false).
    bool WaitFor(const std::string& text, double seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (output.find(text) == std::string::npos) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return false;
        }
        return true;
    }
    // Reads the rest of the output and waits for the exit; -1 if the output does not end within
    // `seconds` (the destructor then kills the program).
    int Finish(double seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (_out >= 0) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return -1;
            ReadSome(static_cast<int>(left.count()));
        }
        if (_pid <= 0) return -1;
        int status = 0;
        ::waitpid(_pid, &status, 0);
        _pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string output;

private:
    bool ReadSome(int timeoutMs) {
        if (_out < 0) return false;
        pollfd p{_out, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return false;
        char buf[4096];
        ssize_t n = ::read(_out, buf, sizeof buf);
        if (n <= 0) {
            ::close(_out);
            _out = -1;
            return false;
        }
        output.append(buf, static_cast<size_t>(n));
        return true;
    }

    pid_t _pid = -1;
    int _out = -1;
};

}  // namespace window_test
