/*
 * Forks a child that becomes Xvfb, reads its display number back through a pipe and publishes it
 * in the environment. That environment is shared by the whole process: RunProgram hands its
 * current state to the programs it starts, and a ScopedEnv changes one variable in it until
 * destroyed.
 */
#include "TestDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

extern char** environ;

namespace window_test {
namespace {

class XvfbServer {
public:
    XvfbServer() {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("Cannot start Xvfb: no pipe");
        _pid = fork();
        if (_pid < 0) throw std::runtime_error("Cannot start Xvfb: fork failed");
        if (_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the test process
            close(fds[0]);
            int null = open("/dev/null", O_WRONLY);
            if (null >= 0) {
                dup2(null, STDOUT_FILENO);
                dup2(null, STDERR_FILENO);
            }
            unsetenv("LD_PRELOAD");  // the X server gets nothing preloaded into the tests
            std::string fd = std::to_string(fds[1]);
            // The pipe's write end stays open across exec, so its number passed as text is still
            // valid in Xvfb.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "600x1200x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        // With the parent's copy closed, read sees end of file as soon as a failed child exits,
        // instead of waiting out the 10 s poll.
        close(fds[1]);
        // Xvfb picks a free display itself and writes its number once it accepts clients.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) {
            // The destructor does not run when the constructor throws, so the child is ended and
            // reaped here.
            Stop();
            throw std::runtime_error("Xvfb did not start (is the xvfb package installed?)");
        }
        _display = ":" + number;
    }
    ~XvfbServer() { Stop(); }
    const std::string& display() const { return _display; }

private:
    void Stop() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
            _pid = -1;
        }
    }
    pid_t _pid = -1;
    std::string _display;
};

}  // namespace

const std::string& TestDisplay::Ensure() {
    // If the constructor throws, the static stays uninitialised and the next call tries again.
    static XvfbServer server;  // started once, on first use; stopped at exit
    setenv("DISPLAY", server.display().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return server.display();
}

int RunProgram(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    // Exit status 3 returns 3; death by a signal returns -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ScopedEnv::ScopedEnv(std::string name, const std::optional<std::string>& value) : _name(std::move(name)) {
    // Copied before the change, which may invalidate getenv's pointer; an empty _old means the
    // variable was unset, not blank.
    if (const char* old = std::getenv(_name.c_str())) _old = old;
    if (value) {
        setenv(_name.c_str(), value->c_str(), 1);
    } else {
        unsetenv(_name.c_str());
    }
}

ScopedEnv::~ScopedEnv() {
    if (_old) {
        setenv(_name.c_str(), _old->c_str(), 1);
    } else {
        unsetenv(_name.c_str());
    }
}

}  // namespace window_test
