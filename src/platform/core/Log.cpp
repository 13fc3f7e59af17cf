/*
 * Hands each line to every registered LogCapture, then to a coloured stderr logger unless the
 * console is off. Both paths share one state built on first use. It holds bare pointers to the
 * captures, so a capture joins the list on construction and leaves it on destruction.
 */
#include "platform/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace deeper {
namespace {

struct LogState {
    bool console = true;
    std::vector<LogCapture*> captures;
    std::shared_ptr<spdlog::logger> logger;
};

LogState& state() {
    static LogState s;
    // spdlog registers loggers by name and throws on a duplicate, so "deeper" is created just
    // once.
    if (!s.logger) {
        s.logger = spdlog::stderr_color_st("deeper");
        s.logger->set_pattern("[%^%l%$] %v");
    }
    return s;
}

void write(LogLevel level, std::string_view text) {
    LogState& s = state();
    for (LogCapture* capture : s.captures) capture->record({level, std::string(text)});
    if (!s.console) return;
    if (level == LogLevel::Error) {
        // The text is passed as an argument, so braces in it are not parsed as format fields.
        s.logger->error("{}", text);
    } else {
        s.logger->info("{}", text);
    }
}

} // namespace

void Log::info(std::string_view text) { write(LogLevel::Info, text); }
void Log::error(std::string_view text) { write(LogLevel::Error, text); }
void Log::setConsole(bool enabled) { state().console = enabled; }

LogCapture::LogCapture() { state().captures.push_back(this); }

LogCapture::~LogCapture() {
    auto& captures = state().captures;
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

int LogCapture::count(std::string_view fragment) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& line) {
        return line.text.find(fragment) != std::string::npos;
    }));
}

int LogCapture::errorCount() const {
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [](const LogLine& line) { return line.level == LogLevel::Error; }));
}

} // namespace deeper
