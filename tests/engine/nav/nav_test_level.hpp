#pragma once
// A fresh engine with a NavigationWorld and a few small levels to bake.

#include <filesystem>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/nav/navigation.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/reflect/type_registry.hpp"

namespace rg::nav_test {

inline constexpr double frame = 1.0 / 60.0;

/// A flat 20 x 20 m floor (top at y = 0) centred on the origin.
inline void add_floor(NavBuildInput& in, glm::vec3 center = {0, 0, 0}, glm::vec3 half = {10, 0, 10}) {
    in.add_box(center - glm::vec3(0, 0.1f, 0), {half.x, 0.1f, half.z});
}

/// A floor with a wall across it, x in [-6, 6] at z = 0.
inline NavBuildInput walled_floor() {
    NavBuildInput in;
    add_floor(in);
    in.add_box({0, 1, 0}, {6, 1, 0.5f});
    return in;
}

inline float distance_2d(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec3(a.x - b.x, 0, a.z - b.z)); }

/// A folder of its own under the temp folder, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("rg_nav_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class NavFixture {
public:
    NavFixture() : nav(engine.add_system<NavigationWorld>(engine)) { register_nav_types(engine.types()); }

    /// An agent object standing at `at`.
    NavMeshAgent& spawn(glm::vec3 at, const char* name = "Zombie") {
        GameObject& o = engine.world().create(name);
        o.transform().set_position(at);
        return o.add<NavMeshAgent>();
    }
    /// Runs frames until `done` or `max_frames`; returns the frames run.
    template <class Done>
    int run_until(Done done, int max_frames = 1200) {
        int n = 0;
        while (n < max_frames && !done()) {
            engine.run_frame(frame);
            ++n;
        }
        return n;
    }

    Engine engine;
    NavigationWorld& nav;
};

}  // namespace rg::nav_test
