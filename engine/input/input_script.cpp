#include "engine/input/input_script.hpp"

#include <fstream>
#include <string>
#include <system_error>

#include "engine/input/overloaded.hpp"

namespace rg {

namespace {

/// What stands at a path that is not a regular file, for messages.
std::string what_is_there(std::filesystem::file_type type) {
    using std::filesystem::file_type;
    switch (type) {
        case file_type::directory: return "is a folder";
        case file_type::fifo: return "is a named pipe (FIFO)";
        case file_type::character: return "is a character device";
        case file_type::block: return "is a block device";
        case file_type::socket: return "is a socket";
        default: return "is not a file";
    }
}

}  // namespace

InputScriptResult InputScript::load(const std::filesystem::path& path) {
    const std::string name = path.string();
    // Looked at before opening: opening a named pipe waits for a writer, and a device never ends.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        return {std::nullopt, name + ": cannot be read: no such file"};
    }
    if (ec) {
        return {std::nullopt, name + ": cannot be read: " + ec.message()};
    }
    if (status.type() != std::filesystem::file_type::regular) {
        return {std::nullopt, name + ": " + what_is_there(status.type()) + ", not a regular file"};
    }
    const auto too_big = [&](std::uintmax_t size) {
        return InputScriptResult{std::nullopt, name + ": is " + std::to_string(size) +
                                                   " bytes, more than the " +
                                                   std::to_string(max_file_bytes) + " bytes (" +
                                                   std::to_string(max_file_bytes >> 20) +
                                                   " MiB) an input script may have"};
    };
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > max_file_bytes) {
        return too_big(size);
    }
    // Read with the cap too, in case the file grew after its size was taken.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return {std::nullopt, name + ": cannot be read"};
    }
    std::string text;
    std::string chunk(std::size_t{1} << 16, '\0');
    while (file.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || file.gcount() > 0) {
        text.append(chunk.data(), static_cast<std::size_t>(file.gcount()));
        if (text.size() > max_file_bytes) {
            return too_big(text.size());
        }
    }
    if (file.bad()) {
        return {std::nullopt, name + ": cannot be read"};
    }
    return parse(text, name);
}

void InputScript::feed(Input& input, double now) {
    for (const InputEvent& release : pending_releases_) {
        input.apply(release);
    }
    pending_releases_.clear();
    while (next_ < steps_.size() && steps_[next_].time <= now) {
        play(steps_[next_].action, input);
        ++next_;
    }
}

void InputScript::play(const Action& action, Input& input) {
    const glm::vec2 pointer = input.mouse_position();
    std::visit(
        Overloaded{
            [&](const KeyEvent& e) { input.apply(e); },
            [&](const Tap& e) {
                input.apply(KeyEvent{e.key, true});
                pending_releases_.emplace_back(KeyEvent{e.key, false});
            },
            [&](const Press& e) {
                input.apply(MouseButtonEvent{e.button, e.down, e.at.value_or(pointer)});
            },
            [&](const Click& e) {
                const glm::vec2 at = e.at.value_or(pointer);
                input.apply(MouseButtonEvent{e.button, true, at});
                pending_releases_.emplace_back(MouseButtonEvent{e.button, false, at});
            },
            [&](const MoveBy& e) { input.apply(MouseMotionEvent{pointer + e.delta, e.delta}); },
            [&](const MoveTo& e) {
                input.apply(MouseMotionEvent{e.position, e.position - pointer});
            },
            [&](const ScrollEvent& e) { input.apply(e); },
            [&](const TouchStep& e) {
                // Ending without a place: the touch ends where it is.
                const Touch* touch = input.find_touch(e.id);
                const glm::vec2 here = touch != nullptr ? touch->position : glm::vec2(0.0f);
                input.apply(TouchEvent{e.id, e.phase, e.at.value_or(here)});
            },
            [&](const FocusEvent& e) { input.apply(e); },
            [&](const QuitEvent& e) { input.apply(e); },
        },
        action);
}

}  // namespace rg
