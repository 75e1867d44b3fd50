#pragma once
// The platform log: information, warning and error lines through spdlog. Tests can capture lines.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void Info(const std::string& line);
    static void Error(const std::string& line);
    // Something loaded or done as asked that is surely not what was meant; the game goes on.
    static void Warn(const std::string& line);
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
