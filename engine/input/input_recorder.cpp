/*
 * Writes input events out as the text of a JSON script, growing one string line by line.
 * begin_frame sets the time that the following lines carry, so it has to come before the frame's
 * events; these then reach record through the tap that attach puts on the Input. The string stays
 * open, without its closing brackets, and text adds them to a copy, so recording can go on after a
 * save.
 */
#include "engine/input/input_recorder.hpp"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>

#include "engine/input/overloaded.hpp"

namespace rg {

namespace {

// Shortest text that reads back as the same double (and so the same float for positions).
std::string number(double value) {
    // 32 characters are enough: the shortest form of a double takes at most 24, as in
    // -2.2250738585072014e-308.
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::string point(glm::vec2 p) { return "[" + number(p.x) + ", " + number(p.y) + "]"; }

std::string quoted(std::string_view name) {
    // Key and button names are plain ASCII; only the quote and the backslash need escaping.
    std::string out = "\"";
    for (char c : name) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string boolean(bool b) { return b ? "true" : "false"; }

}  // namespace

void InputRecorder::attach(Input& input) {
    // Lets go of an earlier Input first, so that it does not keep a tap pointing at this recorder.
    detach();
    input_ = &input;
    // The tap holds this, so the recorder must stay at its address while attached.
    input.set_event_tap([this](const InputEvent& event) { record(event); });
}

void InputRecorder::detach() {
    if (input_) input_->set_event_tap({});
    input_ = nullptr;
}

void InputRecorder::line(const std::string& body) {
    // The comma goes before a line, not after it, as JSON allows none after the last element.
    text_ += first_ ? "  {\"t\": " : ",\n  {\"t\": ";
    first_ = false;
    text_ += now_;
    text_ += ", ";
    text_ += body;
    text_ += "}";
}

void InputRecorder::begin_frame(double now, double dt) {
    // Must be set before line is called, which writes it: begin_frame(0.5, 0.25) gives {"t": 0.5,
    // "frame": 0.25}.
    now_ = number(now);
    ++frames_;
    line("\"frame\": " + number(dt));
}

void InputRecorder::screen(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    line("\"screen\": [" + std::to_string(width) + ", " + std::to_string(height) + "]");
}

void InputRecorder::record(const InputEvent& event) {
    std::visit(Overloaded{
                   [&](const KeyEvent& e) {
                       line("\"key\": " + quoted(key_name(e.key)) + ", \"down\": " + boolean(e.down));
                   },
                   [&](const MouseButtonEvent& e) {
                       line("\"mouse\": " + quoted(mouse_button_name(e.button)) + ", \"down\": " +
                            boolean(e.down) + ", \"at\": " + point(e.position));
                   },
                   [&](const MouseMotionEvent& e) {
                       line("\"move\": " + point(e.delta) + ", \"at\": " + point(e.position));
                   },
                   [&](const ScrollEvent& e) { line("\"scroll\": " + point(e.steps)); },
                   [&](const TouchEvent& e) {
                       // A stationary touch is a move to the same place, which the script has.
                       const TouchPhase phase = e.phase == TouchPhase::stationary ? TouchPhase::moved : e.phase;
                       line("\"touch\": " + std::to_string(e.id) + ", \"phase\": " +
                            quoted(touch_phase_name(phase)) + ", \"at\": " + point(e.position));
                   },
                   [&](const FocusEvent& e) { line("\"focus\": " + boolean(e.gained)); },
                   [&](const QuitEvent&) { line("\"quit\": true"); },
               },
               event);
}

bool InputRecorder::save(const std::filesystem::path& path, std::string& error) const {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        error = path.string() + ": cannot be written: " + std::strerror(errno);
        return false;
    }
    const std::string all = text();
    file.write(all.data(), static_cast<std::streamsize>(all.size()));
    // Pushes buffered bytes out, so that a full disk shows in the check below and not first when
    // the file is closed.
    file.flush();
    if (!file) {
        error = path.string() + ": cannot be written: " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace rg
