#pragma once
// One top-level load (a scene, or a template asked for from outside) and the templates it
// reads on the way. Those are staged, and kept only if the whole load succeeds, so a refused
// file leaves nothing behind. Internal to the content module.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/assets.hpp"
#include "engine/content/content_library.hpp"

namespace rg {

class Engine;

/// Templates may contain copies of templates that contain copies... this far.
inline constexpr std::size_t max_template_nesting = 16;

/// Thrown inside the loader only, with the whole message; caught at the library's entry points.
struct ContentFailure {
    std::string message;
};

class LoadSession {
public:
    LoadSession(Engine& engine, const Assets& assets, TemplateCache& kept);

    Engine& engine() const { return engine_; }
    const Assets& assets() const { return assets_; }

    /// A template to copy into a file: its finished prototype, or the reason it cannot be had.
    /// A template that is still being loaded further up the chain is a recursion.
    TemplateLookup template_for_copy(const std::string& name);
    /// A template named by a reference field: as above, except that a template further up the
    /// chain whose objects are already built may be referred to (it is not copied).
    TemplateLookup template_for_reference(const std::string& name);
    /// Called by a template's builder once its objects exist, before its references resolve.
    void mark_built(const std::string& name, GameObject& root) { built_[name] = &root; }

    /// Counts `count` more objects made by this load: "" while the load stays within
    /// max_objects_per_load, else the reason to refuse the file (nothing is counted then).
    std::string add_objects(std::size_t count);

    /// Notes a value refused by a field's limits ("<file>: <pointer>: <reason>"): not fatal,
    /// the field kept its value. Logged as a warning when the load succeeds; a refused load
    /// reports only its refusal.
    void warn(std::string line) { warnings_.push_back(std::move(line)); }

    /// Keeps every template staged by this load and logs its warnings, in the order found.
    void commit();

private:
    TemplateLookup fetch(const std::string& name, bool for_reference);
    std::string recursion_reason(const std::string& name) const;

    Engine& engine_;
    const Assets& assets_;
    TemplateCache& kept_;
    TemplateCache staged_;
    std::vector<std::string> chain_;                       // templates being loaded, outermost first
    std::unordered_map<std::string, GameObject*> built_;   // of those, the ones with objects built
    std::size_t objects_ = 0;                              // made so far, prototypes included
    std::vector<std::string> warnings_;
};

}  // namespace rg
