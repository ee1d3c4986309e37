/*
 * Stores the table in the engine first, then gives physics that stored table, because `table` has
 * been moved from.
 */
#include "engine/setup/install_layers.hpp"

#include <utility>

#include "engine/core/engine.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/scene/layers.hpp"

namespace rg {

void install_layers(Engine& engine, LayerTable table) {
    engine.shared<LayerTable>() = std::move(table);
    if (auto* physics = engine.system<PhysicsWorld>()) physics->apply_layer_table(engine.shared<LayerTable>());
}

}  // namespace rg
