#include "engine/content/content_text.hpp"

#include <algorithm>
#include <exception>
#include <vector>

namespace rg {

namespace {

using json = nlohmann::json;

/// Line and column (from 1) of byte `offset` of `text`.
std::string line_and_column(std::string_view text, std::size_t offset) {
    const std::string_view before = text.substr(0, std::min(offset, text.size()));
    const auto line = 1 + std::count(before.begin(), before.end(), '\n');
    const std::size_t newline = before.rfind('\n');
    const std::size_t line_start = newline == std::string_view::npos ? 0 : newline + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(before.size() - line_start + 1);
}

/// The reason part of a JSON library message, without its "[json.exception...] parse error at
/// line L, column C: " prefix and without the raw "last read" bytes (which may be anything).
std::string reason_of(const std::string& what) {
    std::string reason = what;
    if (reason.rfind("[json.exception.", 0) == 0) {
        std::size_t close = reason.find("] ");
        if (close != std::string::npos) reason.erase(0, close + 2);
    }
    if (reason.rfind("parse error", 0) == 0) {
        std::size_t colon = reason.find(": ");
        if (colon != std::string::npos) reason.erase(0, colon + 2);
    }
    const std::string last_read = "; last read: '";
    std::size_t lr = reason.find(last_read);
    if (lr != std::string::npos) {
        const std::string expected = "'; expected ";
        std::size_t ex = reason.rfind(expected);
        std::string tail = ex != std::string::npos && ex > lr ? "; expected " + reason.substr(ex + expected.size()) : "";
        reason = reason.substr(0, lr) + tail;
    }
    // Keep messages printable whatever the bytes were.
    for (char& c : reason)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    return reason;
}

/// Builds the document like the library's own parser, and also refuses repeated members and
/// excessive nesting, which the library would accept.
class Reader final : public nlohmann::json_sax<json> {
public:
    json root;
    std::string error;                  // reason, with its place
    std::size_t error_offset = 0;       // byte offset, for syntax errors
    bool syntax_error = false;

    bool null() override { return add(json(nullptr)); }
    bool boolean(bool v) override { return add(json(v)); }
    bool number_integer(number_integer_t v) override { return add(json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return add(json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return add(json(v)); }
    bool string(string_t& v) override { return add(json(std::move(v))); }
    bool binary(binary_t& v) override { return add(json::binary(std::move(v))); }

    bool start_object(std::size_t) override { return open(json::object()); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(json::array()); }
    bool end_array() override { return close(); }

    bool key(string_t& k) override {
        json& object = *stack_.back();
        if (object.contains(k)) {
            error = at_place("duplicate member \"" + k + "\"");
            return false;
        }
        slot_ = &object[k];
        steps_.back().key = k;
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
        syntax_error = true;
        error_offset = position == 0 ? 0 : position - 1;  // the library counts the byte it stopped after
        error = reason_of(ex.what());
        return false;
    }

private:
    struct Step {
        std::string key;  // current member, for objects
    };

    /// Where the next value goes; returns it.
    json* place_value(json&& value) {
        if (stack_.empty()) {
            root = std::move(value);
            return &root;
        }
        json& top = *stack_.back();
        if (top.is_array()) {
            top.push_back(std::move(value));
            return &top.back();
        }
        *slot_ = std::move(value);
        return slot_;
    }
    bool add(json&& value) {
        place_value(std::move(value));
        return true;
    }
    bool open(json&& container) {
        if (stack_.size() >= max_content_depth) {
            error = at_place("nested deeper than " + std::to_string(max_content_depth) + " levels");
            return false;
        }
        stack_.push_back(place_value(std::move(container)));
        steps_.push_back({});
        return true;
    }
    bool close() {
        stack_.pop_back();
        steps_.pop_back();
        return true;
    }
    std::string at_place(const std::string& reason) const {
        const std::string where = place();
        return where.empty() ? reason : where + ": " + reason;
    }
    /// JSON pointer of the innermost open container ("" for the top level).
    std::string place() const {
        std::string out;
        for (std::size_t i = 0; i + 1 < stack_.size(); ++i) {
            const json& container = *stack_[i];
            out += "/";
            out += container.is_array() ? std::to_string(container.size() - 1) : pointer_step(steps_[i].key);
        }
        return out;
    }

    std::vector<json*> stack_;
    std::vector<Step> steps_;
    json* slot_ = nullptr;
};

}  // namespace

std::string in_quotes(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    out += text;
    out += '"';
    return out;
}

std::string pointer_step(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

ContentDocument parse_content_text(std::string_view text, std::string_view file) {
    ContentDocument doc;
    doc.file = std::string(file);
    Reader reader;
    bool parsed = false;
    try {
        parsed = json::sax_parse(text, &reader, json::input_format_t::json, /*strict=*/true, /*ignore_comments=*/true);
    } catch (const std::exception& e) {  // the library's own limits (sizes); nothing may escape
        reader.error = reason_of(e.what());
    }
    if (parsed && reader.error.empty()) {
        doc.root = std::move(reader.root);
        return doc;
    }
    std::string where = reader.syntax_error ? line_and_column(text, reader.error_offset) + ": " : std::string();
    doc.error = std::string(file) + ": " + where + (reader.error.empty() ? "cannot be read as JSON" : reader.error);
    return doc;
}

}  // namespace rg
