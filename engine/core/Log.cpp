/*
 * Delivers each log line to the live captures, to the console unless quiet, and to a file if one
 * is set. The public calls lead to Write, which holds one mutex during the whole delivery, so
 * lines from several threads reach every sink in the same order and SetFile cannot swap the file
 * halfway.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    // Not owned: each Capture adds itself when built and removes itself when destroyed.
    std::vector<Log::Capture*> captures;
    std::shared_ptr<spdlog::logger> console = spdlog::stderr_color_mt("chowline");
    std::shared_ptr<spdlog::logger> file;
    bool quiet = false;
};

// Built on first use, so code that logs during static initialisation finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Write(LogLevel level, const std::string& line) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    for (auto* c : s.captures) c->_lines.push_back({level, line});
    auto write = [&](spdlog::logger& logger) {
        switch (level) {
            case LogLevel::Info:
                logger.info(line);
                break;
            case LogLevel::Warning:
                logger.warn(line);
                break;
            case LogLevel::Error:
                logger.error(line);
                break;
        }
    };
    if (!s.quiet) write(*s.console);
    if (s.file) {
        write(*s.file);
        // Flushed after each line so that the last lines before a crash are in the file.
        s.file->flush();
    }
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

void Log::SetFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // spdlog throws when a logger name is registered twice, so the old one must be dropped before
    // the new one is made. An empty path then simply leaves file logging off.
    spdlog::drop("chowline-file");
    s.file.reset();
    if (path.empty()) return;
    try {
        s.file = spdlog::basic_logger_mt("chowline-file", path);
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

// The level must be equal and `text` may stand anywhere in the line; an empty `text` matches any
// line of that level.
bool Log::Capture::Contains(LogLevel level, const std::string& text) const {
    return std::any_of(_lines.begin(), _lines.end(), [&](const Line& l) {
        return l.level == level && l.text.find(text) != std::string::npos;
    });
}

size_t Log::Capture::Count(LogLevel level) const {
    return std::count_if(_lines.begin(), _lines.end(), [&](const Line& l) { return l.level == level; });
}

}  // namespace engine
