#include "engine/core/Log.h"

#include <spdlog/details/os.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<Log::Capture*> captures;
    std::shared_ptr<spdlog::logger> console = spdlog::stderr_color_mt("chowline");
    std::shared_ptr<spdlog::logger> file;
    bool quiet = false;
    LogLevel level = LogLevel::Info;
    std::function<std::string(const std::string&)> consoleText;

    // Our own threshold decides; the loggers pass everything on.
    LogState() { console->set_level(spdlog::level::trace); }
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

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
    for (auto* c : s.captures) c->_lines.push_back({level, line});
    if (level < s.level) return;
    auto write = [&](spdlog::logger& logger, const std::string& text) {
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
    if (!s.quiet) write(*s.console, s.consoleText ? s.consoleText(line) : line);
    if (s.file) {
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
    // The same test that spdlog's console sink makes before it colours the level names.
    return spdlog::details::os::in_terminal(stderr) && spdlog::details::os::is_color_terminal();
}

void Log::SetFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    spdlog::drop("chowline-file");
    s.file.reset();
    if (path.empty()) return;
    try {
        s.file = spdlog::basic_logger_mt("chowline-file", path);
        s.file->set_level(spdlog::level::trace);
    } catch (const spdlog::spdlog_ex&) {
        s.file.reset();  // an unwritable data folder must not stop the game
    }
}

Log::Capture::Capture() {
    std::lock_guard lock(State().mutex);
    State().captures.push_back(this);
}

Log::Capture::~Capture() {
    std::lock_guard lock(State().mutex);
    auto& v = State().captures;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool Log::Capture::Contains(LogLevel level, const std::string& text) const {
    return std::any_of(_lines.begin(), _lines.end(), [&](const Line& l) {
        return l.level == level && l.text.find(text) != std::string::npos;
    });
}

size_t Log::Capture::Count(LogLevel level) const {
    return std::count_if(_lines.begin(), _lines.end(), [&](const Line& l) { return l.level == level; });
}

}  // namespace engine
