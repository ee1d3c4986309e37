/*
 * Loads clips and controllers from content files and keeps what succeeded in one map per kind. A
 * request looks in its map first, then goes through read(), the parser and the own-name check, and
 * is stored only when all three pass. Controllers fetch their clips through clip(), so both kinds
 * share the same clip objects.
 */
#include "engine/anim/animation_library.hpp"

#include "engine/content/content_text.hpp"

namespace rg {

namespace {

/// "" if the asset's own name (its "clip" or "controller" member) is the asset name.
std::string check_own_name(const std::string& file, const char* member, const std::string& own, std::string_view asset) {
    if (own == asset) return {};
    // A handle is written back by this name, so it must lead back to the same file.
    return file + ": /" + member + ": must be the asset name " + in_quotes(asset) + ", not " + in_quotes(own);
}

}  // namespace

AnimationLibrary::AnimationLibrary(std::filesystem::path content_root) : assets_(std::move(content_root)) {}

// On success text holds the contents and file the display path, which the callers pass on to the
// parser for its messages. On failure error is set and the result is false.
bool AnimationLibrary::read(std::string_view name, std::string_view extension, std::string& text, std::string& file,
                            std::string& error) const {
    if (!has_content_root()) {
        // The name is checked even without a content folder, so a malformed name gets its own
        // reason rather than the one about the folder.
        if (error = Assets::check_name(name); !error.empty()) return false;
        error = "animation asset " + in_quotes(name) + " cannot be loaded: the AnimationSystem has no content folder";
        return false;
    }
    const AssetPath path = assets_.resolve(name, extension);
    if (!path.ok()) {
        error = path.error;
        return false;
    }
    file = path.display;
    if (!Assets::read_file(path.path, text, error)) {
        error = file + ": " + error;
        return false;
    }
    return true;
}

AnimParseResult<AnimationClip> AnimationLibrary::clip(std::string_view name) {
    if (auto it = clips_.find(std::string(name)); it != clips_.end()) return {it->second, {}};
    AnimParseResult<AnimationClip> result;
    std::string text, file;
    if (!read(name, ".clip.json", text, file, result.error)) return result;
    result = parse_clip(text, file);
    if (!result.ok()) return result;
    // Checked before storing, so a file with the wrong name inside is refused on each request and
    // never enters the map.
    if (std::string wrong = check_own_name(file, "clip", result.asset->name, name); !wrong.empty()) return {nullptr, wrong};
    clips_.emplace(std::string(name), result.asset);
    return result;
}

AnimParseResult<AnimatorController> AnimationLibrary::controller(std::string_view name) {
    if (auto it = controllers_.find(std::string(name)); it != controllers_.end()) return {it->second, {}};
    AnimParseResult<AnimatorController> result;
    std::string text, file;
    if (!read(name, ".controller.json", text, file, result.error)) return result;
    // Clips that load here stay in clips_ even if the controller is refused later, so a retry does
    // not read them again.
    result = parse_animator_controller(text, file, [this](std::string_view clip_name) -> ClipLookupResult {
        return clip(clip_name);
    });
    if (!result.ok()) return result;
    if (std::string wrong = check_own_name(file, "controller", result.asset->name, name); !wrong.empty())
        return {nullptr, wrong};
    controllers_.emplace(std::string(name), result.asset);
    return result;
}

}  // namespace rg
