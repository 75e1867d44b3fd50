#pragma once
// Opens addresses with the desktop's URL opener (xdg-open), the way a desktop program does, and
// finds out whether that worked. The opener is started directly with the address as its one
// argument (posix_spawnp: no shell of ours), with nothing on its input and its output thrown away.
// It answers by its exit status: xdg-open exits non-zero when it found no browser or mail
// program. The answer is collected without waiting, from the frame loop.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace engine::sdl {

class UrlOpener {
public:
    struct Failure {
        std::string url;
        std::string why;
    };

    // `program` is looked up on PATH. An opener still running after `patience` is taken to have
    // opened the address (a browser started in the foreground keeps it running).
    explicit UrlOpener(std::string program = "xdg-open",
                       std::chrono::milliseconds patience = std::chrono::seconds(10));
    // Leaves openers that still run alone (they are the player's browser by now).
    ~UrlOpener();
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    // Starts the opener. False with `why` when it cannot be started (not installed).
    bool Open(const std::string& url, std::string* why);
    // The openers that have ended with a failure since the last call; reaps every one that ended.
    std::vector<Failure> Poll();
    // Openers not yet heard from.
    std::size_t Pending() const { return _pending.size(); }

private:
    struct Started {
        pid_t pid;
        std::string url;
        std::chrono::steady_clock::time_point at;
    };
    std::string _program;
    std::chrono::milliseconds _patience;
    std::vector<Started> _pending;
};

}  // namespace engine::sdl
