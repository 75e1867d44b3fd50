#pragma once
// Window tests run on a private X server: the first test that needs a window starts Xvfb (a
// 600 x 1200 screen, 24-bit) for this test process, points DISPLAY at it and selects SDL's X11 video
// and dummy audio drivers. The server is stopped when the process ends (and dies with it if the
// process crashes). Starting one per process keeps parallel test runs apart.
#include <optional>
#include <string>
#include <vector>

namespace window_test {

class TestDisplay {
public:
    // The display name (":N"); throws std::runtime_error when Xvfb cannot be started.
    static const std::string& Ensure();
};

// In sanitizer builds, keeps every library loaded now in memory to the end of the process, so the
// leak check can name them (see LeakChecks.cpp); does nothing otherwise.
void PinLoadedLibraries();

// Runs a program with arguments (no shell) and waits for it; returns its exit status, or -1 when
// it could not be run.
int RunProgram(const std::vector<std::string>& argv);

// Sets (or, with nullopt, removes) an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::optional<std::string>& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string _name;
    std::optional<std::string> _old;
};

}  // namespace window_test
