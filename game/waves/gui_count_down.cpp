/*
 * Times a breach over a zombie and asks the GameManager to reload the level when the time is up.
 * start finds the zombie among the parents and the mesh among the children; update compares the
 * elapsed time with the class-wide duration and lowers the material's cutoff to match.
 */
#include "game/waves/gui_count_down.hpp"

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/render_data/mesh_renderer.hpp"
#include "engine/time/time.hpp"
#include "game/core/game_manager.hpp"
#include "game/enemies/zombie_ai_v2.hpp"
#include "game/waves/enemy_wave_manager.hpp"

namespace game {

namespace {
// The countdown quad's material parameter that the fill falls along (a shader's, not an animator's).
constexpr std::string_view kCutoff = "_Cutoff";
}  // namespace

void GUICountDown::start() {
    auto& shared = engine().shared<GUICountDown>();
    // Done before the parent lookup, so the longer duration takes hold even when no zombie is
    // found.
    if (engine().shared<EnemyWaveManager>().waveIndex() <= kEarlyWaveLimit) shared.seconds = kEarlyWaveSeconds;
    ai = game_object().get_in_parent<ZombieAIv2>();
    if (!ai) return;
    mat = game_object().get_in_children<rg::MeshRenderer>(true);
    if (mat) mat->material.set_float(kCutoff, cutVal);
    active = true;
}

void GUICountDown::update() {
    if (!ai) return;
    if (!ai->alive) {
        game_object().set_active(false);
        return;
    }
    const float seconds = engine().shared<GUICountDown>().seconds;
    if (totalTime < seconds) {
        // With a duration of 6.5 and 1.3 seconds elapsed, the cutoff is 1 - 0.2 = 0.8.
        if (mat) mat->material.set_float(kCutoff, 1.0f - totalTime / seconds);
    } else {
        if (mat) mat->material.set_float(kCutoff, 0.0001f);
        // expired_ keeps this to one log line, while the reload request below is repeated on later
        // updates.
        if (!expired_) engine().log().info("Breach countdown ran out over " + ai->game_object().name());
        expired_ = true;
        // Requests after the first are ignored by the level manager.
        if (GameManager* gm = GameManager::GetStaticGameManager(engine())) gm->ReloadLevel();
    }
    // Added after the test, so the first update still draws a cutoff of 1.
    totalTime += engine().time().delta_time();
}

void GUICountDown::describe(rg::TypeBuilder<GUICountDown>& t) { (void)t; }

}  // namespace game
