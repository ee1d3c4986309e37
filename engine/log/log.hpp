#pragma once
/// The engine's log: info, warning and error lines, printed and kept.
///
/// The game's log texts are part of its behaviour, so every line is kept in order (up to
/// `capacity()` lines, oldest dropped first) and tests read the exact text back. Printing goes to
/// a sink chosen by the owner (standard output in the game, nothing in tests unless asked).
/// Single-threaded: call from the main thread only.

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rg {

enum class LogLevel { info, warning, error };

/// One line as it was written: its level and its text (no prefix, no newline). Control
/// characters in the text are kept escaped (see escape_control_characters), so a name read from
/// a file can never break a line in two or forge a line of its own.
struct LogLine {
    LogLevel level;
    std::string text;
};

/// `text` with every control character spelled out, so it stays on one line as it was meant:
/// "\n", "\r", "\t", and "\xHH" for the other C0 controls, DEL, NUL, and the UTF-8 C1 controls
/// (U+0080 to U+009F, which some terminals obey). Everything else, backslashes and valid or
/// invalid UTF-8 included, passes unchanged.
std::string escape_control_characters(std::string_view text);

/// Short lower-case name of a level: "info", "warning", "error".
std::string_view to_string(LogLevel level);

class Log {
public:
    /// Called for every line after it is kept; the default prints nothing.
    using Sink = std::function<void(const LogLine&)>;

    explicit Log(std::size_t capacity = 10000);

    void info(std::string_view text) { write(LogLevel::info, text); }
    void warning(std::string_view text) { write(LogLevel::warning, text); }
    void error(std::string_view text) { write(LogLevel::error, text); }
    /// Keeps the line (with its control characters escaped) and hands it to the sink.
    void write(LogLevel level, std::string_view text);

    /// Replaces the sink. `print_to_console()` makes one that writes "[level] text" lines,
    /// info to standard output and warnings and errors to standard error.
    void set_sink(Sink sink) { sink_ = std::move(sink); }
    static Sink print_to_console();
    /// A sink that writes every line, of any level, to standard output (headless runs).
    static Sink print_to_stdout();

    /// The kept lines, oldest first.
    const std::deque<LogLine>& lines() const { return lines_; }
    /// Texts of the kept lines, optionally of one level only.
    std::vector<std::string> texts() const;
    std::vector<std::string> texts(LogLevel level) const;
    /// True if some kept line has exactly this text.
    bool contains(std::string_view text) const;
    /// Number of kept lines with exactly this text.
    std::size_t count(std::string_view text) const;
    /// Number of kept lines of a level.
    std::size_t count(LogLevel level) const;
    void clear() { lines_.clear(); }
    std::size_t capacity() const { return capacity_; }

private:
    std::size_t capacity_;
    std::deque<LogLine> lines_;
    Sink sink_;
};

}  // namespace rg
