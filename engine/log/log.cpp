/*
 * Keeps a bounded history of log lines and passes each new one to an optional sink. `write`
 * escapes the text before storing it, so the sinks and the lookups all see the escaped form. The
 * lookups scan the kept lines, so dropped lines no longer count.
 */
#include "engine/log/log.hpp"

#include <algorithm>
#include <cstdio>

namespace rg {

// The views cover string literals, so they end in a NUL; the sinks rely on that when they pass
// `data()` to `fprintf`.
std::string_view to_string(LogLevel level) {
    switch (level) {
        case LogLevel::info: return "info";
        case LogLevel::warning: return "warning";
        case LogLevel::error: return "error";
    }
    return "?";
}

std::string escape_control_characters(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    // Writes one hex digit per half byte: 0x1b becomes "\x1b".
    auto spell = [&](unsigned char c) {
        out += "\\x";
        out += hex[c >> 4];
        out += hex[c & 0xf];
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Plain `char` may be signed; without the cast, bytes from 0x80 up could compare as below
        // 0x20.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20 || c == 0x7f) spell(c);
        else if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                 static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
            spell(c);  // a C1 control, U+0080..U+009F, as its two bytes
            // Steps past the second byte so the loop doesn't handle it again.
            spell(static_cast<unsigned char>(text[++i]));
        } else out += static_cast<char>(c);
    }
    return out;
}

// At least one line is kept, because with a capacity of 0 `write` would pop from an empty deque.
Log::Log(std::size_t capacity) : capacity_(capacity == 0 ? 1 : capacity) {}

void Log::write(LogLevel level, std::string_view text) {
    if (lines_.size() == capacity_) lines_.pop_front();
    lines_.push_back(LogLine{level, escape_control_characters(text)});
    // The reference points into `lines_`, so a sink that needs the line later must copy it.
    if (sink_) sink_(lines_.back());
}

Log::Sink Log::print_to_console() {
    return [](const LogLine& line) {
        std::FILE* out = line.level == LogLevel::info ? stdout : stderr;
        std::fprintf(out, "[%s] %s\n", to_string(line.level).data(), line.text.c_str());
        std::fflush(out);
    };
}

Log::Sink Log::print_to_stdout() {
    return [](const LogLine& line) {
        std::fprintf(stdout, "[%s] %s\n", to_string(line.level).data(), line.text.c_str());
        std::fflush(stdout);
    };
}

std::vector<std::string> Log::texts() const {
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (const auto& l : lines_) out.push_back(l.text);
    return out;
}

std::vector<std::string> Log::texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (l.level == level) out.push_back(l.text);
    return out;
}

bool Log::contains(std::string_view text) const { return count(text) > 0; }

// Compares with the stored, escaped text: a line written with a real newline is found by a
// backslash followed by "n".
std::size_t Log::count(std::string_view text) const {
    return static_cast<std::size_t>(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

std::size_t Log::count(LogLevel level) const {
    return static_cast<std::size_t>(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level; }));
}

}  // namespace rg
