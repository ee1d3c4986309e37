#include "game/ui/world_space_canvas.hpp"

#include <glm/geometric.hpp>

#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/transform.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/view/camera.hpp"

namespace game {

void WorldSpaceCanvas::late_update() {
    rg::Camera* camera = rg::Camera::main(engine());
    if (!camera) return;
    const rg::Transform& eye = camera->game_object().transform();
    rg::Transform& label = game_object().transform();
    label.set_rotation(eye.rotation());
    // Depth along the view direction, not the straight distance: a label at the screen's edge
    // keeps the size of one in the middle at the same depth.
    const float depth = glm::dot(label.position() - eye.position(), eye.forward());
    label.set_local_scale(glm::vec3(scale * depth));
}

void WorldSpaceCanvas::describe(rg::TypeBuilder<WorldSpaceCanvas>& t) { t.field("scale", &WorldSpaceCanvas::scale); }

}  // namespace game
