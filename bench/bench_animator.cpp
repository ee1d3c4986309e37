// The animator's share of a walking zombie's frame, against a plain loop doing the same work:
//   BM_AnimatorPose/N   the animation pass over N zombie skeletons (the bones the clips of
//                       anim/zombie/Zombie name), each with an Animator on that controller
//                       walking at AgentSpeed 1.2 and a behaviour taking its root motion,
//                       against a plain loop that evaluates the walk clip's curves and root
//                       motion at each zombie's time and writes them to the same bones through
//                       transforms found beforehand.
// Counters: ns_per_zombie, loop_ns_per_zombie (the baseline) and ratio_vs_loop. Headless, at
// 1/60 s, only the animation module set up. Medians of batches run in turns.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/animation.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/reflect/type_registry.hpp"

#include "bench/bench_timing.hpp"

namespace {

using namespace rg_bench;
constexpr double frame_seconds = 1.0 / 60.0;
constexpr float walk_pace = 1.2f;

/// The repository's content folder, found from this file's place (bench/ beside content/).
std::filesystem::path content_root() { return std::filesystem::path(__FILE__).parent_path().parent_path() / "content"; }

/// Takes the root motion the way a zombie does, without a navigation agent to hand it to.
class PaceTaker : public rg::Behaviour, public rg::RootMotionReceiver {
public:
    glm::vec3 walked{0.0f};
    void on_animator_move(rg::Animator& animator) override { walked += animator.delta_position(); }
};

/// Makes every object along `path` under `root` that is not there yet.
void make_path(rg::World& world, rg::GameObject& root, std::string_view path) {
    rg::GameObject* at = &root;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string step(path.substr(0, slash));
        rg::GameObject* next = at->find_child(step);
        at = next ? next : &world.create(step, at);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
}

class Skeletons {
public:
    explicit Skeletons(int count) {
        rg::register_anim_types(engine.types());
        engine.types().add<PaceTaker>("PaceTaker");
        system = &engine.add_system<rg::AnimationSystem>(engine, content_root());
        engine.log().set_sink([](const rg::LogLine&) {});
        auto loaded = system->library().controller("anim/zombie/Zombie");
        if (!loaded.ok()) {
            error = loaded.error;
            return;
        }
        controller = loaded.asset;
        for (const auto& layer : controller->layers)
            if (const int s = layer.find_state("Walk"); s >= 0) walk = layer.states[static_cast<std::size_t>(s)].clip;
        if (!walk) {
            error = "anim/zombie/Zombie has no Walk state";
            return;
        }
        for (int i = 0; i < count; ++i) {
            rg::GameObject& zombie = engine.world().create("Zombie");
            zombie.transform().set_position({2.0f * static_cast<float>(i % 32), 0.0f, 2.0f * static_cast<float>(i / 32)});
            for (const auto& layer : controller->layers)
                for (const auto& state : layer.states)
                    if (state.clip)
                        for (const auto& curve : state.clip->curves) make_path(engine.world(), zombie, curve.binding.path);
            zombies.push_back(&zombie);
        }
    }
    void animate() {
        for (rg::GameObject* zombie : zombies) {
            auto& animator = zombie->add<rg::Animator>();
            animator.set_controller(controller);
            animator.set_float("AgentSpeed", walk_pace);
            zombie->add<PaceTaker>();
        }
        engine.run_frames(3, frame_seconds);  // into Walk, every clip bound
    }

    rg::Engine engine;
    rg::AnimationSystem* system = nullptr;
    rg::ControllerHandle controller;
    rg::ClipHandle walk;
    std::vector<rg::GameObject*> zombies;
    std::string error;
};

/// The walk written by hand: each curve's bone found once, evaluated and set every frame.
class PlainWalk {
public:
    explicit PlainWalk(Skeletons& s) : clip_(*s.walk) {
        for (rg::GameObject* zombie : s.zombies) {
            Walker w;
            w.root = &zombie->transform();
            for (const auto& curve : clip_.curves)
                w.bones.push_back(curve.binding.path.empty() ? w.root : w.root->find(curve.binding.path));
            walkers_.push_back(std::move(w));
        }
    }
    void frame() {
        const double step = frame_seconds * walk_pace;
        const auto& root_z = clip_.root_motion.position_z;
        for (Walker& w : walkers_) {
            const double from = w.time, to = w.time + step;
            w.time = std::fmod(to, double(clip_.length));
            const float t = static_cast<float>(w.time);
            for (std::size_t i = 0; i < w.bones.size(); ++i) {
                rg::Transform* bone = w.bones[i];
                if (!bone) continue;
                const float v = clip_.curves[i].curve.evaluate(t);
                switch (clip_.curves[i].binding.property) {
                    case rg::ClipProperty::position_y: {
                        glm::vec3 p = bone->local_position();
                        p.y = v;
                        bone->set_local_position(p);
                        break;
                    }
                    case rg::ClipProperty::rotation_x: {
                        glm::vec3 e = bone->local_euler_angles();
                        e.x = v;
                        bone->set_local_euler_angles(e);
                        break;
                    }
                    default: break;
                }
            }
            if (root_z) {
                const double passes = std::floor(to / double(clip_.length));
                const float z = root_z->evaluate(t) - root_z->evaluate(static_cast<float>(from)) +
                                static_cast<float>(passes) * (root_z->evaluate(clip_.length) - root_z->evaluate(0.0f));
                w.walked += w.root->rotation() * glm::vec3(0.0f, 0.0f, z);
            }
        }
    }

private:
    struct Walker {
        rg::Transform* root = nullptr;
        std::vector<rg::Transform*> bones;  ///< per curve of the walk, null if missing
        double time = 0.0;
        glm::vec3 walked{0.0f};
    };
    const rg::AnimationClip& clip_;
    std::vector<Walker> walkers_;
};

void BM_AnimatorPose(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Skeletons animated(count);
    Skeletons plain(count);
    if (!animated.error.empty()) {
        state.SkipWithError(animated.error.c_str());
        return;
    }
    animated.animate();
    PlainWalk walk(plain);
    auto animator_pass = [&] { animated.system->after_update(); };
    auto plain_loop = [&] { walk.frame(); };
    for (auto _ : state) animator_pass();
    const auto ns = median_frame_ns_in_turns(std::max<std::int64_t>(state.iterations(), 300), animator_pass, plain_loop);
    state.counters["ns_per_zombie"] = ns[0] / count;
    state.counters["loop_ns_per_zombie"] = ns[1] / count;
    state.counters["ratio_vs_loop"] = ns[0] / ns[1];
}

BENCHMARK(BM_AnimatorPose)->Arg(150)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
