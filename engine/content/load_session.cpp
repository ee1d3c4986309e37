/*
 * Turns template names into prototype objects during one load. Both public lookups go through
 * fetch, which tries the kept templates, then the staged ones, then the chain of templates under
 * construction, and reads a file only when all three miss. The builder is handed this session, so
 * a nested lookup re-enters fetch while chain_ still holds the outer names. Finished roots wait in
 * staged_ until commit moves them to kept_.
 */
#include "engine/content/load_session.hpp"

#include <algorithm>

#include "engine/content/content_text.hpp"
#include "engine/content/file_builder.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"

namespace rg {

LoadSession::LoadSession(Engine& engine, const Assets& assets, TemplateCache& kept)
    : engine_(engine), assets_(assets), kept_(kept) {}

TemplateLookup LoadSession::template_for_copy(const std::string& name) { return fetch(name, false); }

TemplateLookup LoadSession::template_for_reference(const std::string& name) { return fetch(name, true); }

// The path starts where the loop does: with a chain of a, b, c and a request for b, it reads "b"
// -> "c" -> "b" and leaves out a.
std::string LoadSession::recursion_reason(const std::string& name) const {
    std::string path;
    auto from = std::find(chain_.begin(), chain_.end(), name);
    for (auto it = from; it != chain_.end(); ++it) path += "\"" + *it + "\" -> ";
    return "template recursion: " + path + "\"" + name + "\"";
}

TemplateLookup LoadSession::fetch(const std::string& name, bool for_reference) {
    TemplateLookup out;
    if (auto it = kept_.find(name); it != kept_.end()) {
        out.root = it->second.get();
        return out;
    }
    if (auto it = staged_.find(name); it != staged_.end()) {
        out.root = it->second.get();
        return out;
    }
    if (std::find(chain_.begin(), chain_.end(), name) != chain_.end()) {
        auto built = built_.find(name);
        // built_ has an entry only after mark_built has run for the name. A copy, or a reference
        // made before that, gets the recursion error.
        if (for_reference && built != built_.end()) {
            out.root = built->second;
            return out;
        }
        out.error = recursion_reason(name);
        return out;
    }
    // Tested after the lookups above, so a template already loaded can be had at any depth. With
    // 16 names on the chain, a seventeenth is refused.
    if (chain_.size() >= max_template_nesting) {
        out.error = "templates nested deeper than " + std::to_string(max_template_nesting) + " levels at \"" + name + "\"";
        return out;
    }

    // A missing or refused name is the fault of the file that names it; a broken template
    // file is the template's own, so its message comes along whole.
    AssetPath file = assets_.resolve(name, "template");
    if (!file.ok()) {
        out.error = file.error;
        return out;
    }
    ContentDocument document = read_content_file(file);
    if (!document.ok()) {
        out.error = "in template \"" + name + "\": " + document.error;
        return out;
    }

    chain_.push_back(name);
    std::unique_ptr<GameObject> root;
    try {
        FileBuilder builder(*this, document.file, name);
        root = builder.build_template(document.root);
    } catch (const ContentFailure& failure) {
        out.error = "in template \"" + name + "\": " + failure.message;
    }
    chain_.pop_back();
    // Reached after success and after a caught failure alike. The raw pointer must go, because
    // after a failure no root is handed over for it to point to.
    built_.erase(name);
    if (!root) return out;
    // Moving the unique_ptr into staged_, and later into kept_, leaves the object where it is, so
    // this pointer stays good.
    out.root = root.get();
    staged_.emplace(name, std::move(root));
    return out;
}

std::string LoadSession::add_objects(std::size_t count) {
    // Subtracting avoids the overflow that objects_ + count could have. It relies on objects_
    // never passing the limit, which this test ensures. With a limit of 100 and 98 made, 2 more
    // pass and 3 are refused.
    if (count > max_objects_per_load - objects_)
        return "too many objects: one load may create at most " + std::to_string(max_objects_per_load) +
               ", templates it copies included";
    objects_ += count;
    return {};
}

void LoadSession::commit() {
    for (auto& [name, root] : staged_) kept_.emplace(name, std::move(root));
    staged_.clear();
    for (const std::string& line : warnings_) engine_.log().warning(line);
    warnings_.clear();
}

}  // namespace rg
