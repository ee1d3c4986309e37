/*
 * Adds the core behaviour types to the registry it is given, each under a string equal to its
 * class name.
 */
#include "game/core/register_core_types.hpp"

#include "engine/reflect/type_registry.hpp"
#include "game/core/animatable_image_alpha.hpp"
#include "game/core/bullet.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/game_win.hpp"
#include "game/core/pooled_object.hpp"
#include "game/core/score_controller.hpp"

namespace game {

void register_core_types(rg::TypeRegistry& types) {
    types.add<GameManager>("GameManager");
    types.add<PooledObject>("PooledObject");
    types.add<Bullet>("Bullet");
    types.add<ScoreController>("ScoreController");
    // This type, HeadshotPointController and LifeManager have no header of their own: they come
    // with score_controller.hpp.
    types.add<KillPointController>("KillPointController");
    types.add<HeadshotPointController>("HeadshotPointController");
    types.add<LifeManager>("LifeManager");
    types.add<GameWin>("GameWin");
    types.add<AnimatableImageAlpha>("AnimatableImageAlpha");
}

}  // namespace game
