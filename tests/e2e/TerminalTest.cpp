// What the executable writes to a terminal and elsewhere: the rules' colour tags become the
// terminal's colours on a terminal and stay as written in a pipe; --log-level and
// CHOWLINE_LOG_LEVEL choose the least important lines written, the option first.
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/Process.h"
#include "support/TempDir.h"

// Starts the built executable as a child process and checks the text it writes. RunInTerminal does
// this on a pseudo-terminal and returns the output alone; testsupport::Run serves the other tests
// and also gives the exit code and the error stream. Level1 hands both colour tests the same
// arguments, so their runs differ in where the output goes. The first three tests keep the
// program's data in a TempDir of their own.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs the executable with its output on a pseudo-terminal (a colour terminal, TERM=xterm-256color)
// and returns everything it wrote there; nullopt, with the reason in `why`, where the system has no
// pseudo-terminals to give (a container without /dev/pts).
std::optional<std::string> RunInTerminal(const std::vector<std::string>& args, std::string& why) {
    std::vector<std::string> argv = {CHOWLINE_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    // TERM goes in first, so that Overridden can hold back an inherited TERM; two entries for one
    // name would leave it open which one the program sees.
    std::vector<std::string> env = {"TERM=xterm-256color"};
    for (char** e = environ; *e; ++e)
        if (!testsupport::Overridden(*e, env)) env.emplace_back(*e);
    // Filled only once env is complete: adding to env later could move its strings and leave these
    // pointers dangling.
    std::vector<char*> cenv;
    for (auto& e : env) cenv.push_back(e.data());
    cenv.push_back(nullptr);

    int terminal = -1;
    // The child gets the pseudo-terminal as its standard input, output and error, and the parent
    // reads the other end through `terminal`. Both pointer lists are built before the fork, so the
    // child has only to call execve.
    const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid < 0) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    // execve returns only when it fails; _exit then ends the child at once, so it never goes on to
    // run the tests a second time.
    if (pid == 0) {
        ::execve(cargv[0], cargv.data(), cenv.data());
        ::_exit(127);
    }
    std::string out;
    char buffer[4096];
    // Everything is read before the child is waited for: with nobody reading, a full terminal
    // buffer would block its writes and waitpid would not return.
    for (;;) {
        const ssize_t n = ::read(terminal, buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, static_cast<size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;  // EIO once the program has closed its side
        }
    }
    ::close(terminal);
    // waitpid clears away the ended child. Its status is not passed on, so callers judge a run by
    // its output.
    int status = 0;
    ::waitpid(pid, &status, 0);
    return out;
}

std::vector<std::string> Level1(const TempDir& data) {
    return {"--headless", "--autoplay", "--levels", "1", "--seed", "1", "--data-dir", data.path().string()};
}

TEST(TerminalTest, ColourTagsBecomeColoursOnATerminal) {
    TempDir dir;
    std::string why;
    const auto shown = RunInTerminal(Level1(dir), why);
    if (!shown) GTEST_SKIP() << "no pseudo-terminal on this system: " << why;
    // Escape code 34 sets a blue foreground and 39 the default one: the pair that stands for the
    // blue tag and its closing tag.
    EXPECT_NE(shown->find("\x1b[34mLevel 1 started\x1b[39m"), std::string::npos) << *shown;
    EXPECT_EQ(shown->find("<color="), std::string::npos) << *shown;
}

TEST(TerminalTest, ColourTagsStayAsWrittenInAPipe) {
    TempDir dir;
    std::vector<std::string> argv = {CHOWLINE_BINARY};
    for (auto& a : Level1(dir)) argv.push_back(a);
    // TERM names the same colour terminal as in the test above, so it is the pipe, not the
    // terminal type, that must keep the colours off.
    auto r = testsupport::Run(argv, {"TERM=xterm-256color"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("<color=blue>Level 1 started</color>"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
}

TEST(TerminalTest, TheLogLevelComesFromTheOptionThenTheEnvironmentAndDefaultsToInfo) {
    TempDir dir;
    // Content whose first level has a speed of 0: it loads with one warning line.
    const fs::path content = dir.path() / "content";
    fs::create_directories(content);
    for (const auto& f : fs::directory_iterator(fs::path(CHOWLINE_SOURCE_DIR) / "content" / "data"))
        fs::copy_file(f.path(), content / f.path().filename());
    // Replaces the copied levels.json. The temporary stream closes at the end of the statement, so
    // the file is complete before the first run.
    std::ofstream(content / "levels.json") << R"([{"_movementSpeed": 0}])";

    struct Case {
        std::vector<std::string> args, env;
        bool info, warning;
    } cases[] = {
        {{}, {}, true, true},
        {{}, {"CHOWLINE_LOG_LEVEL="}, true, true},
        {{"--log-level", "debug"}, {}, true, true},
        {{"--log-level", "warn"}, {}, false, true},
        {{"--log-level", "error"}, {}, false, false},
        {{}, {"CHOWLINE_LOG_LEVEL=warn"}, false, true},
        {{"--log-level", "info"}, {"CHOWLINE_LOG_LEVEL=error"}, true, true},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv = {CHOWLINE_BINARY,  "--headless", "--frames",         "2", "--content",
                                         content.string(), "--data-dir", dir.path().string()};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::vector<std::string> env = c.env;
        // A case that does not set the variable gets it empty, so a level set in the shell that
        // runs the tests cannot change the result.
        if (!testsupport::Overridden("CHOWLINE_LOG_LEVEL=", env)) env.push_back("CHOWLINE_LOG_LEVEL=");
        auto r = testsupport::Run(argv, env);
        // args holds either nothing or the option and its value, so args[1] is the level: the last
        // case is labelled "info CHOWLINE_LOG_LEVEL=error".
        const std::string label = (c.args.empty() ? "" : c.args[1]) + (c.env.empty() ? "" : " " + c.env[0]);
        ASSERT_EQ(r.exitCode, 0) << label << ": " << r.err;
        EXPECT_EQ(r.err.find("[info]") != std::string::npos, c.info) << label << ": " << r.err;
        EXPECT_EQ(r.err.find("[warning]") != std::string::npos, c.warning) << label << ": " << r.err;
    }
}

TEST(TerminalTest, AnUnknownLogLevelIsRefusedNamingWhereItCameFrom) {
    auto fromOption =
        testsupport::Run({CHOWLINE_BINARY, "--headless", "--frames", "1", "--log-level", "loud"});
    EXPECT_EQ(fromOption.exitCode, 2);
    EXPECT_NE(fromOption.err.find("--log-level"), std::string::npos) << fromOption.err;
    auto fromEnv =
        testsupport::Run({CHOWLINE_BINARY, "--headless", "--frames", "1"}, {"CHOWLINE_LOG_LEVEL=loud"});
    EXPECT_EQ(fromEnv.exitCode, 2);
    EXPECT_NE(fromEnv.err.find("CHOWLINE_LOG_LEVEL: \"loud\" is not one of error, warn, info, debug"),
              std::string::npos)
        << fromEnv.err;
}

}  // namespace
