#pragma once
/// AnimationLibrary: loads animation clips and animator controllers by asset name and keeps them.
///
/// A clip's asset name is that of a "<name>.clip.json" file ("anim/test/Bob" for
/// content/anim/test/Bob.clip.json), a controller's that of a "<name>.controller.json" file.
/// The name inside the file ("clip" or "controller") must be the asset name, so a handle
/// written back to a content file names the file it came from. A controller's state clips are
/// clip asset names, loaded through this library, so clips are shared between controllers.
/// Names are checked the way every asset name is (engine/content/assets.hpp): nothing outside
/// the content folder is read.
///
/// What loads is kept for the library's lifetime and handed out again (same pointer); what
/// fails is not kept, so the next request reads the file again (after the file was fixed).
/// Errors are one message: "<file>: <JSON pointer>: <reason>" for a broken file, the asset
/// module's reason for a refused or missing name. Main thread only. Nothing here throws.

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/anim/anim_files.hpp"
#include "engine/anim/animation_clip.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/content/assets.hpp"

namespace rg {

class AnimationLibrary {
public:
    /// `content_root` is the content folder; empty means none, and every load is then refused
    /// with a reason saying so. A folder that does not exist makes every asset read as missing.
    explicit AnimationLibrary(std::filesystem::path content_root = {});

    const Assets& assets() const { return assets_; }
    bool has_content_root() const { return !assets_.root().empty(); }

    /// The clip of asset `name`, read from "<name>.clip.json" on first use.
    AnimParseResult<AnimationClip> clip(std::string_view name);
    /// The controller of asset `name`, read from "<name>.controller.json" on first use, with
    /// its clips (a broken clip refuses the controller, at the state that names it).
    AnimParseResult<AnimatorController> controller(std::string_view name);

    std::size_t clip_count() const { return clips_.size(); }
    std::size_t controller_count() const { return controllers_.size(); }

private:
    /// The file's text, or "" with `error` set.
    bool read(std::string_view name, std::string_view extension, std::string& text, std::string& file,
              std::string& error) const;

    Assets assets_;
    std::unordered_map<std::string, ClipHandle> clips_;
    std::unordered_map<std::string, ControllerHandle> controllers_;
};

}  // namespace rg
