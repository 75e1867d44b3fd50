#pragma once
// The platform log: debug, information, warning and error lines through spdlog, to the console
// (stderr) and optionally a file. Lines below the chosen level are not written; tests can capture
// every line whatever the level.
#include <fmt/format.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// "error", "warn", "info" or "debug" (as --log-level and CHOWLINE_LOG_LEVEL write them).
std::optional<LogLevel> ParseLogLevel(std::string_view name);

class Log {
public:
    // What the libraries the program uses say about themselves (a missing sound device, say).
    static void Debug(const std::string& line);
    static void Info(const std::string& line);
    static void Error(const std::string& line);
    // Something loaded or done as asked that is surely not what was meant; the game goes on.
    static void Warn(const std::string& line);
    template <class... A>
    static void Debug(fmt::format_string<A...> f, A&&... a) {
        Debug(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        Info(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Warn(fmt::format_string<A...> f, A&&... a) {
        Warn(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        Error(fmt::format(f, std::forward<A>(a)...));
    }
    // Silences the console sink (captures still see every line).
    static void SetQuiet(bool quiet);
    // The lowest level written to the console and the file (Info unless set).
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    // Rewrites each console line before it is written (the file and captures keep the line as
    // logged); empty: written as logged.
    static void SetConsoleText(std::function<std::string(const std::string&)> rewrite);
    // Whether the console is a terminal that shows colours.
    static bool ConsoleShowsColor();
    // Appends every line to a file as well (used for the game's log in the data folder).
    static void SetFile(const std::string& path);

    struct Line {
        LogLevel level;
        std::string text;
    };
    // Lines logged while a Capture is alive are recorded in it.
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;
        const std::vector<Line>& Lines() const { return _lines; }
        bool Contains(LogLevel level, const std::string& text) const;
        size_t Count(LogLevel level) const;

    private:
        friend class Log;
        std::vector<Line> _lines;
    };

private:
    static void Write(LogLevel level, const std::string& line);
};

}  // namespace engine
