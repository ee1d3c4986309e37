/*
 * Maps asset names to real files under one content folder and reads such files whole. A name
 * passes through two gates: its text is checked first without touching the disk, then the path is
 * resolved through symbolic links and compared with the folder's own canonical path. That
 * canonical path is worked out once, in the constructor, and each resolve relies on it. Failures
 * come back as text in the result rather than as exceptions for bad names or absent files, and
 * reading is a separate step that takes the resolved path.
 */
#include "engine/content/assets.hpp"

#include "engine/content/content_text.hpp"
#include "engine/files/read_whole_file.hpp"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <system_error>

namespace rg {

namespace {

/// True if `inner` is `outer` or lies beneath it (both canonical).
bool is_within(const std::filesystem::path& outer, const std::filesystem::path& inner) {
    // Compares whole path steps, not characters, so /a/content2 is not taken to lie within
    // /a/content. Reaching the end of outer means each of its steps was matched; an equal path
    // passes too.
    auto [outer_end, inner_at] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    (void)inner_at;
    return outer_end == outer.end();
}

}  // namespace

Assets::Assets(std::filesystem::path root) : root_(std::move(root)) {
    std::error_code ec;
    std::filesystem::path canonical = std::filesystem::canonical(root_, ec);
    // Stays empty on failure, which resolve takes to mean that no asset exists.
    if (!ec) canonical_root_ = canonical;
    std::filesystem::path shown = ec ? root_.lexically_normal() : canonical;
    // A root given as "content/" has an empty last step; its parent path is "content", which gives
    // the name to show.
    if (!shown.has_filename()) shown = shown.parent_path();
    display_root_ = shown.filename().string();
}

std::string_view Assets::extension_for(std::string_view kind) {
    if (kind == "template" || kind == "scene") return ".json";
    // Returns a view of the caller's own text, so it is valid only as long as kind is.
    if (!kind.empty() && kind.front() == '.') return kind;
    return {};
}

std::string Assets::check_name(std::string_view name) {
    if (name.empty()) return "empty asset name";
    if (name.find('\0') != std::string_view::npos) return "asset name contains a NUL character";
    // Quoting a name is safe from here on: it holds no NUL.
    if (name.find('\\') != std::string_view::npos)
        return "asset name " + in_quotes(name) + " contains a backslash; steps are separated by '/'";
    if (name.front() == '/')
        return "asset name " + in_quotes(name) + " is an absolute path; names are relative to the content folder";
    std::size_t start = 0;
    while (true) {
        std::size_t slash = name.find('/', start);
        // Steps are compared whole, so "a..b" is accepted while "a/../b" is not. After a trailing
        // '/', start equals the length of the name; substr allows that and gives an empty step,
        // which is refused below.
        std::string_view step = name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
        if (step.empty()) return "asset name " + in_quotes(name) + " has an empty step";
        if (step == "..") return "asset name " + in_quotes(name) + " steps out of its folder with \"..\"";
        if (step == ".") return "asset name " + in_quotes(name) + " has a \".\" step";
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return {};
}

std::string Assets::display_name(std::string_view name, std::string_view extension) const {
    std::string shown = display_root_.empty() ? std::string() : display_root_ + "/";
    return shown + std::string(name) + std::string(extension);
}

AssetPath Assets::resolve(std::string_view name, std::string_view kind) const {
    AssetPath out;
    if (std::string refused = check_name(name); !refused.empty()) {
        out.error = std::move(refused);
        return out;
    }
    const std::string_view extension = extension_for(kind);
    if (extension.empty()) {
        out.error = "unknown asset kind " + in_quotes(kind) + " for asset " + in_quotes(name);
        return out;
    }
    // Set before the disk is touched, so the refusals below can show the file even when it is not
    // there.
    out.display = display_name(name, extension);
    const std::string quoted = "asset " + in_quotes(name);
    auto refuse_missing = [&] {
        out.error = "missing asset " + in_quotes(name) + " (no file " + out.display + ")";
        out.missing = true;
        return out;
    };
    // With an empty root the candidate would be a relative path, looked up from the working
    // directory instead of the content folder.
    if (canonical_root_.empty()) return refuse_missing();
    std::error_code ec;
    const std::filesystem::path candidate = canonical_root_ / (std::string(name) + std::string(extension));
    const std::filesystem::path real = std::filesystem::canonical(candidate, ec);
    // Has to come before the general ec test, which would report the loop as a missing file and
    // let callers go on to try other extensions.
    if (ec == std::errc::too_many_symbolic_link_levels) {
        out.error = quoted + " leads into a symbolic link loop (" + out.display + ")";
        return out;
    }
    if (ec) return refuse_missing();  // missing, a dangling link, or a name the file system cannot hold
    // Tests the path after links are followed, since a well-formed name can still pass through a
    // link that points elsewhere.
    if (!is_within(canonical_root_, real)) {
        out.error = quoted + " leads outside the content folder";
        return out;
    }
    const std::filesystem::file_status status = std::filesystem::status(real, ec);
    if (ec) return refuse_missing();  // gone since canonical() saw it
    if (std::filesystem::is_directory(status)) {
        out.error = quoted + " is not a file (" + out.display + ")";
        return out;
    }
    if (!std::filesystem::is_regular_file(status)) {
        out.error = quoted + " is not a regular file (" + out.display + ")";
        return out;
    }
    // Filled in only here, so a refused asset has an empty path. The caller gets the canonical
    // path, not the one with links in it.
    out.path = real;
    return out;
}

bool Assets::read_file(const std::filesystem::path& file, std::string& text, std::string& error) {
    // Cleared first, so a failed read does not leave the caller's old text in place. error is
    // written only on failure.
    text.clear();
    WholeFile read = read_whole_file(file, {.max_bytes = max_content_file_bytes});
    switch (read.status) {
        case WholeFile::Status::read:
            text = std::move(read.bytes);
            return true;
        case WholeFile::Status::not_a_file:
            error = read.kind == FileKind::link_loop ? "leads into a symbolic link loop"
                    : read.kind == FileKind::folder  ? "is a folder, not a file"
                                                     : "is not a regular file";
            return false;
        case WholeFile::Status::too_large:
            // The shift turns bytes into MiB: 67108864 >> 20 is 64.
            error = "is larger than the " + std::to_string(max_content_file_bytes >> 20) +
                    " MiB limit for a content file (" + std::to_string(max_content_file_bytes) + " bytes)";
            return false;
        case WholeFile::Status::missing:
        case WholeFile::Status::cannot_open: error = "cannot open the file"; return false;
        case WholeFile::Status::cannot_read: error = "cannot read the file"; return false;
    }
    // Reached only if status holds none of the values listed above.
    error = "cannot read the file";
    return false;
}

}  // namespace rg
