/*
 * Drives one frame in two halves: render draws the scene and starts the frame's figures, then
 * end_frame draws the overlay and the fade, and publishes those figures. The scene renderer,
 * overlay and component sets are created together by attach_gl and dropped together by detach_gl,
 * so a non-null scene_ means that all three exist. Debug lines and offline requests are queued
 * from outside and last for one frame.
 */
#include "engine/render/render_system.hpp"

#include <algorithm>
#include <chrono>
#include <vector>

#include <epoxy/gl.h>

#include "engine/core/engine.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "engine/object/component_set.hpp"
#include "engine/object/world.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screen_fade.hpp"
#include "engine/render_data/debug_lines.hpp"
#include "engine/view/camera.hpp"
#include "engine/view/screen.hpp"

namespace rg {

namespace {

// The clock's starting point is arbitrary, so only differences between two readings mean anything.
double seconds_now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

constexpr Color agent_path_colour{0.2f, 1.0f, 0.4f, 1.0f};

}  // namespace

struct RenderSystem::Sets {
    explicit Sets(Engine& engine) : gatherer(engine), agents(engine.world()), cameras(engine.world()) {}
    DrawListGatherer gatherer;
    ComponentSet<NavMeshAgent> agents;
    ComponentSet<Camera> cameras;
    std::vector<Camera*> texture_cameras;  // this frame's, reused
};

RenderSystem::RenderSystem(Engine& engine, std::filesystem::path content_root)
    : engine_(engine), content_root_(std::move(content_root)) {}

RenderSystem::~RenderSystem() { detach_gl(); }

bool RenderSystem::attach_gl(bool gles, std::string& error) {
    detach_gl();
    // The sets are built only after this succeeds, so a failed attach leaves all three pointers
    // null.
    scene_ = SceneRenderer::create(gles, content_root_, engine_.log(), error);
    if (!scene_) return false;
    overlay_ = std::make_unique<OverlayRenderer>();
    sets_ = std::make_unique<Sets>(engine_);
    return true;
}

void RenderSystem::detach_gl() {
    overlay_.reset();
    scene_.reset();
    sets_.reset();
}

void RenderSystem::render() {
    if (!scene_) {
        offline_.clear();  // nothing to draw them into
        return;
    }
    const Screen& screen = engine_.shared<Screen>();
    building_ = RenderStats{};
    std::vector<Camera*>& texture_cameras = sets_->texture_cameras;
    texture_cameras.clear();
    sets_->cameras.for_each([&](Camera& camera) {
        if (!camera.target_texture.empty() && camera.is_active_and_enabled()) texture_cameras.push_back(&camera);
    });
    // Lower depth comes first, and the stable sort keeps cameras of equal depth in the order the
    // set visited them.
    std::stable_sort(texture_cameras.begin(), texture_cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    scene_->draw_scene(engine_, sets_->gatherer, static_cast<int>(screen.pixel_width()),
                       static_cast<int>(screen.pixel_height()), building_, texture_cameras, offline_);
    // Each request is handed to one draw_scene call; left in the queue, it would be handed over
    // again next frame.
    offline_.clear();
}

// The flag is held twice: debug_overlay_ gates the navigation lines and goes into the overlay
// frame, while DebugLines has its own copy, so change both here.
void RenderSystem::set_debug_overlay(bool on) {
    debug_overlay_ = on;
    engine_.shared<DebugLines>().shown = on;
}

void RenderSystem::push_navigation_lines() {
    DebugLines& lines = engine_.shared<DebugLines>();
    sets_->agents.for_each([&](const NavMeshAgent& agent) {
        if (agent.destroy_pending() || !agent.has_path()) return;
        lines.line(agent.transform().position(), agent.destination(), agent_path_colour);
    });
}

void RenderSystem::end_frame() {
    DebugLines& lines = engine_.shared<DebugLines>();
    if (scene_) {
        const Screen& screen = engine_.shared<Screen>();
        int width = static_cast<int>(screen.pixel_width());
        int height = static_cast<int>(screen.pixel_height());
        double now = seconds_now();
        // A negative last_frame_end_ marks that no frame has ended yet, so the first one reports
        // 0. Ends at 2.000 s and 2.016 s give 16 ms.
        building_.frame_ms = last_frame_end_ < 0.0 ? 0.0 : (now - last_frame_end_) * 1000.0;
        last_frame_end_ = now;
        building_.objects = static_cast<int>(engine_.world().object_count());
        // Must come before the overlay draws and before the clear below, or the lines would never
        // be seen.
        if (debug_overlay_) push_navigation_lines();

        OverlayFrame frame;
        frame.width = width;
        frame.height = height;
        if (Camera* camera = Camera::main(engine_)) {
            frame.view_projection = camera->projection_matrix() * camera->view_matrix();
            frame.has_camera = true;
        }
        frame.debug_overlay = debug_overlay_;
        frame.render_texture = [this](const std::string& name) -> std::uint32_t { return scene_->render_texture(name); };
        // Copied before the overlay draws, so the frame's stats do not include its own draw call
        // count; stats_ gets that afterwards.
        frame.stats = building_;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        building_.overlay_draw_calls = overlay_->draw(engine_, frame);
        scene_->draw_fade(engine_.shared<ScreenFade>(), width, height);
        stats_ = building_;
    }
    // Outside the attached branch, so lines queued in a headless run do not pile up.
    lines.clear();
}

}  // namespace rg
