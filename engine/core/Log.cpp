/*
 * Sends each log line to the live captures, then, if it reaches the threshold, to the console and
 * an optional file. The state sits in one LogState behind one mutex, which Write holds for the
 * whole delivery, so lines from different threads do not mix and settings do not change halfway
 * through one. A build for the browser uses a small stdio logger and other builds use spdlog; both
 * offer the same calls under the name Logger, so the code after the #endif is nearly the same for
 * both.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#ifdef __EMSCRIPTEN__
#include <cstdio>
#include <ctime>
#else
#include <spdlog/details/os.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#endif

namespace engine {
namespace {

#ifdef __EMSCRIPTEN__
// The browser's log: lines to stderr (the page's console) laid out as spdlog lays them out on the
// desktop, "[date time.ms] [chowline] [level] text", which the page reads the level from. Written
// here rather than through spdlog, whose sinks, pattern formatter and registry would be a large
// share of the page's download for one console.
class LineLogger {
public:
    // `owned` says whether the destructor closes the stream: true for an opened log file, false
    // for stderr, which belongs to the process.
    LineLogger(std::FILE* out, bool owned) : _out(out), _owned(owned) {}
    ~LineLogger() {
        if (_owned) std::fclose(_out);
    }
    LineLogger(const LineLogger&) = delete;
    LineLogger& operator=(const LineLogger&) = delete;
    void debug(const std::string& line) { Write("debug", line); }
    void info(const std::string& line) { Write("info", line); }
    void warn(const std::string& line) { Write("warning", line); }
    void error(const std::string& line) { Write("error", line); }
    void flush() { std::fflush(_out); }

private:
    void Write(const char* level, const std::string& line) {
        std::timespec now{};
        std::timespec_get(&now, TIME_UTC);
        std::tm t{};
        localtime_r(&now.tv_sec, &t);
        // The line is put together in memory and handed over in one fwrite, rather than in pieces.
        fmt::memory_buffer out;
        fmt::format_to(std::back_inserter(out),
                       "[{:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:03}] [chowline] [{}] {}\n", t.tm_year + 1900,
                       t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, now.tv_nsec / 1000000, level,
                       line);
        std::fwrite(out.data(), 1, out.size(), _out);
    }
    std::FILE* _out;
    bool _owned;
};
using Logger = LineLogger;
std::shared_ptr<Logger> MakeConsole() {
    return std::make_shared<Logger>(stderr, false);
}
std::shared_ptr<Logger> MakeFileLogger(const std::string& path) {
    // Append mode keeps the lines of earlier runs.
    std::FILE* f = std::fopen(path.c_str(), "a");
    return f ? std::make_shared<Logger>(f, true)
             : nullptr;  // an unwritable data folder must not stop the game
}
// There is no registry here; releasing the last shared pointer closes the file. The empty function
// lets SetFile be the same in both builds.
void DropFileLogger() {}
#else
using Logger = spdlog::logger;
// Our own threshold decides; the loggers pass everything on.
std::shared_ptr<Logger> MakeConsole() {
    // Registers the name with spdlog, which throws if a name is taken, so this may run only once;
    // the single LogState sees to that.
    auto console = spdlog::stderr_color_mt("chowline");
    console->set_level(spdlog::level::trace);
    return console;
}
// spdlog's registry holds every logger by name until dropped.
void DropFileLogger() {
    // Without this, opening a second file under the same name would throw, and MakeFileLogger
    // would return null.
    spdlog::drop("chowline-file");
}
std::shared_ptr<Logger> MakeFileLogger(const std::string& path) {
    try {
        auto file = spdlog::basic_logger_mt("chowline-file", path);
        file->set_level(spdlog::level::trace);
        return file;
    } catch (const spdlog::spdlog_ex&) {
        return nullptr;  // an unwritable data folder must not stop the game
    }
}
#endif

struct LogState {
    std::mutex mutex;
    std::vector<Log::Capture*> captures;
    std::shared_ptr<Logger> console = MakeConsole();
    std::shared_ptr<Logger> file;
    bool quiet = false;
    LogLevel level = LogLevel::Info;
    // Called with the mutex held, so it must not log or call other Log functions that take the
    // lock.
    std::function<std::string(const std::string&)> consoleText;
};

LogState& State() {
    // Built on first use, so code that runs during static initialisation can already log.
    static LogState state;
    return state;
}

}  // namespace

// Matches exact lower-case names: "warn" is known, while "warning" and "WARN" give nullopt.
std::optional<LogLevel> ParseLogLevel(std::string_view name) {
    if (name == "error") return LogLevel::Error;
    if (name == "warn") return LogLevel::Warning;
    if (name == "info") return LogLevel::Info;
    if (name == "debug") return LogLevel::Debug;
    return std::nullopt;
}

void Log::Write(LogLevel level, const std::string& line) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Captures come before the threshold test, so they receive lines that the console and file
    // drop.
    for (auto* c : s.captures) c->_lines.push_back({level, line});
    // Relies on the order of the LogLevel values: at Warning, Debug and Info lines stop here while
    // Warning and Error go on.
    if (level < s.level) return;
    auto write = [&](Logger& logger, const std::string& text) {
        switch (level) {
            case LogLevel::Debug:
                logger.debug(text);
                break;
            case LogLevel::Info:
                logger.info(text);
                break;
            case LogLevel::Warning:
                logger.warn(text);
                break;
            case LogLevel::Error:
                logger.error(text);
                break;
        }
    };
    // Quiet affects the console only. The rewritten text goes no further than this call; the file
    // gets `line` itself.
    if (!s.quiet) write(*s.console, s.consoleText ? s.consoleText(line) : line);
    if (s.file) {
        // Flushed after every line, so the last lines before a crash have left the program's
        // buffer.
        write(*s.file, line);
        s.file->flush();
    }
}

void Log::Debug(const std::string& line) {
    Write(LogLevel::Debug, line);
}
void Log::Info(const std::string& line) {
    Write(LogLevel::Info, line);
}
void Log::Warn(const std::string& line) {
    Write(LogLevel::Warning, line);
}
void Log::Error(const std::string& line) {
    Write(LogLevel::Error, line);
}

void Log::SetQuiet(bool quiet) {
    std::lock_guard lock(State().mutex);
    State().quiet = quiet;
}

void Log::SetLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().level = level;
}

LogLevel Log::Level() {
    std::lock_guard lock(State().mutex);
    return State().level;
}

void Log::SetConsoleText(std::function<std::string(const std::string&)> rewrite) {
    std::lock_guard lock(State().mutex);
    State().consoleText = std::move(rewrite);
}

bool Log::ConsoleShowsColor() {
#ifdef __EMSCRIPTEN__
    return false;  // the page's console shows the tags' text
#else
    // The same test that spdlog's console sink makes before it colours the level names.
    return spdlog::details::os::in_terminal(stderr) && spdlog::details::os::is_color_terminal();
#endif
}

void Log::SetFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // The order matters: the registry's reference and then our own are let go before the new
    // logger takes the name. An empty path just ends file logging, and a file that cannot be
    // opened leaves `file` null, which Write skips.
    DropFileLogger();
    s.file.reset();
    if (!path.empty()) s.file = MakeFileLogger(path);
}

Log::Capture::Capture() {
    std::lock_guard lock(State().mutex);
    // The list holds plain pointers, so a Capture must stay at one address while registered; that
    // is why it cannot be copied. Several may be alive at once, and each gets its own copy of a
    // line.
    State().captures.push_back(this);
}

Log::Capture::~Capture() {
    std::lock_guard lock(State().mutex);
    auto& v = State().captures;
    // Taken out under the lock, so Write cannot add to a Capture whose destructor has finished.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// Both conditions must hold for the same line; `text` may stand anywhere in it, and case matters.
bool Log::Capture::Contains(LogLevel level, const std::string& text) const {
    return std::any_of(_lines.begin(), _lines.end(), [&](const Line& l) {
        return l.level == level && l.text.find(text) != std::string::npos;
    });
}

size_t Log::Capture::Count(LogLevel level) const {
    return std::count_if(_lines.begin(), _lines.end(), [&](const Line& l) { return l.level == level; });
}

}  // namespace engine
