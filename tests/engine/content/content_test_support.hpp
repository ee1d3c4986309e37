#pragma once
// Shared by the content and scene tests: a scratch content folder, and small component types
// that content files can name.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/object/behaviour.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/ref.hpp"
#include "engine/reflect/type_registry.hpp"
#include "support/test_layers.hpp"

namespace rg::test {

/// A fresh folder named "content" inside a unique temporary folder, removed afterwards, so
/// messages read "content/..." as they do for the game's own folder.
class ContentFolder {
public:
    ContentFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "rg_content_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        outer_ = pattern;
        root_ = outer_ / "content";
        std::filesystem::create_directories(root_);
    }
    ~ContentFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(outer_, ignored);
    }
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }
    /// The folder holding the content folder (a place outside it, for escape tests).
    const std::filesystem::path& outside() const { return outer_; }

    /// Writes `text` to `<root>/<relative>`, making folders as needed.
    void write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    /// What can stand where a content file is looked for without being a file to read.
    enum class NotAFile { folder, fifo, outside_link, link_loop };

    /// Puts `what` at `<root>/<relative>`, making folders as needed. An outside link points at
    /// a real file beside the content folder; a loop is a link to itself.
    void place(const std::string& relative, NotAFile what) const {
        const std::filesystem::path at = root_ / relative;
        std::filesystem::create_directories(at.parent_path());
        switch (what) {
            case NotAFile::folder: std::filesystem::create_directories(at); break;
            case NotAFile::fifo:
                if (::mkfifo(at.c_str(), 0600) != 0) std::abort();
                break;
            case NotAFile::outside_link: {
                const std::filesystem::path target = outer_ / ("outside_" + at.filename().string());
                std::ofstream(target, std::ios::binary) << "{}";
                std::filesystem::create_symlink(target, at);
                break;
            }
            case NotAFile::link_loop: std::filesystem::create_symlink(at.filename(), at); break;
        }
    }

private:
    std::filesystem::path outer_;
    std::filesystem::path root_;
};

/// Hook lines written by Tracer behaviours, kept by the engine as a class-wide value so that
/// behaviours built from files can reach it.
struct TraceLog {
    std::vector<std::string> lines;
};

/// Writes "<label>.<hook>" to the engine's TraceLog; at awake also what its target is.
class Tracer : public Behaviour {
public:
    std::string label;
    Ref<GameObject> target;

    void awake() override {
        note("awake");
        if (target) note("awake sees " + target->name());
    }
    void on_enable() override { note("on_enable"); }
    void start() override { note("start"); }
    void on_destroy() override { note("on_destroy"); }

    static void describe(TypeBuilder<Tracer>& t) {
        t.field("label", &Tracer::label);
        t.field("target", &Tracer::target);
    }

private:
    void note(const std::string& what) { engine().shared<TraceLog>().lines.push_back(label + "." + what); }
};

class Spinner : public Behaviour {
public:
    float speed = 90.0f;
    int count = 0;
    bool clockwise = true;
    std::string label;
    glm::vec3 offset{0.0f};
    Ref<GameObject> target;
    Ref<Spinner> partner;
    Ref<Transform> pivot;
    std::vector<Ref<GameObject>> targets;
    int not_described = 0;  // undescribed members are not copied by clones

    static void describe(TypeBuilder<Spinner>& t) {
        t.field("speed", &Spinner::speed).units("degrees per second");
        t.field("count", &Spinner::count);
        t.field("clockwise", &Spinner::clockwise);
        t.field("label", &Spinner::label);
        t.field("offset", &Spinner::offset);
        t.field("target", &Spinner::target);
        t.field("partner", &Spinner::partner);
        t.field("pivot", &Spinner::pivot);
        t.field("targets", &Spinner::targets);
    }
};

/// A plain component (not a behaviour): it has no enabled flag.
class Marker : public Component {
public:
    int value = 0;
    static void describe(TypeBuilder<Marker>& t) { t.field("value", &Marker::value); }
};

/// A behaviour type the registry never hears of.
class Unlisted : public Behaviour {};

inline void register_test_types(Engine& engine) {
    install_test_layers(engine);
    engine.types().add<Tracer>("Tracer");
    engine.types().add<Spinner>("Spinner");
    engine.types().add<Marker>("Marker");
}

}  // namespace rg::test
