/*
 * Loads a script of timed input steps from a file and plays them into an Input as if a device had
 * sent them. load turns a file that cannot be used into an error message and hands the bytes of
 * one that was read to parse. feed then runs once a frame, after the Input's begin_frame, and
 * passes the steps that are due to play, which fills in places left out from the Input's current
 * state.
 */
#include "engine/input/input_script.hpp"

#include <string>

#include "engine/files/read_whole_file.hpp"
#include "engine/input/overloaded.hpp"

namespace rg {

namespace {

/// What stands at a path that is not a regular file, for messages.
std::string what_is_there(FileKind kind) {
    switch (kind) {
        case FileKind::folder: return "is a folder";
        case FileKind::fifo: return "is a named pipe (FIFO)";
        case FileKind::character_device: return "is a character device";
        case FileKind::block_device: return "is a block device";
        case FileKind::socket: return "is a socket";
        default: return "is not a file";
    }
}

}  // namespace

InputScriptResult InputScript::load(const std::filesystem::path& path) {
    const std::string name = path.string();
    WholeFile read = read_whole_file(path, {.max_bytes = max_file_bytes});
    switch (read.status) {
        case WholeFile::Status::read: return parse(read.bytes, name);
        case WholeFile::Status::missing: return {std::nullopt, name + ": cannot be read: no such file"};
        case WholeFile::Status::not_a_file:
            if (read.kind == FileKind::link_loop) return {std::nullopt, name + ": cannot be read: " + read.reason};
            return {std::nullopt, name + ": " + what_is_there(read.kind) + ", not a regular file"};
        case WholeFile::Status::too_large:
            return {std::nullopt, name + ": is " + std::to_string(read.size) + " bytes, more than the " +
                                      std::to_string(max_file_bytes) + " bytes (" + std::to_string(max_file_bytes >> 20) +
                                      " MiB) an input script may have"};
        case WholeFile::Status::cannot_open: return {std::nullopt, name + ": cannot be read: " + read.reason};
        case WholeFile::Status::cannot_read: break;
    }
    return {std::nullopt, name + ": cannot be read"};
}

void InputScript::feed(Input& input, double now) {
    // Releases from the last feed go first, so a tapped key reads as held until then. A new tap of
    // that key in this feed reads as up and down in the same frame.
    for (const InputEvent& release : pending_releases_) {
        input.apply(release);
    }
    // Cleared before the loop, because play adds the releases meant for the next feed.
    pending_releases_.clear();
    // Stops at the first step still to come, so steps_ has to be in time order: with times 0, 0.1
    // and 0.5 and now = 0.2, two are played.
    while (next_ < steps_.size() && steps_[next_].time <= now) {
        play(steps_[next_].action, input);
        ++next_;
    }
}

void InputScript::play(const Action& action, Input& input) {
    // Read before anything is applied, since the events below can move it.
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
            [&](const MoveBy& e) { input.apply(MouseMotionEvent{e.at.value_or(pointer + e.delta), e.delta}); },
            [&](const MoveTo& e) {
                input.apply(MouseMotionEvent{e.position, e.position - pointer});
            },
            [&](const ScrollEvent& e) { input.apply(e); },
            [&](const TouchStep& e) {
                // Ending without a place: the touch ends where it is.
                const Touch* touch = input.find_touch(e.id);
                // An id not seen this frame falls back to (0, 0); Input ignores an end for it
                // anyway.
                const glm::vec2 here = touch != nullptr ? touch->position : glm::vec2(0.0f);
                input.apply(TouchEvent{e.id, e.phase, e.at.value_or(here)});
            },
            [&](const FocusEvent& e) { input.apply(e); },
            [&](const QuitEvent& e) { input.apply(e); },
        },
        action);
}

}  // namespace rg
