#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace deeper {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The host log: short lines at information or error level.
class Log {
public:
    static void info(std::string_view text);
    static void error(std::string_view text);
    // Quiet mode keeps lines off the console (tests, map printing) but still
    // hands them to every capture.
    static void setConsole(bool enabled);
};

// Records every line written while it is alive; tests read what the game logged.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    int count(std::string_view fragment) const;
    bool contains(std::string_view fragment) const { return count(fragment) > 0; }
    int errorCount() const;
    void clear() { lines_.clear(); }
    void record(LogLine line) { lines_.push_back(std::move(line)); }

private:
    std::vector<LogLine> lines_;
};

} // namespace deeper
