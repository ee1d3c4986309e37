/*
 * Clones a hierarchy in two passes: the first copies objects, components and fields while
 * recording original-to-clone pairs in a map, and the second uses the finished map to re-point
 * references. clone_tree runs both and returns a detached tree; the instantiate overloads then
 * hand that tree to the world of the original's engine, which takes ownership.
 */
#include "engine/content/instantiate.hpp"

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/world.hpp"
#include "engine/reflect/type_registry.hpp"

namespace rg {

namespace {

struct ClonePass {
    ObjectRemap& map;
    std::vector<Component*> cloned_components;
    std::size_t skipped = 0;

    std::unique_ptr<GameObject> copy(const GameObject& from) {
        auto to = std::make_unique<GameObject>(from.engine(), from.name());
        // Recorded for each object, so that fields referring to the object itself, and not just to
        // its components, can be re-pointed.
        map[&from] = to.get();
        to->set_tag(from.tag());
        to->set_layer(from.layer());
        to->set_active(from.active_self());
        Transform& t = to->transform();
        t.set_local_position(from.transform().local_position());
        t.set_local_rotation(from.transform().local_rotation());
        t.set_local_scale(from.transform().local_scale());

        for (std::size_t i = 0; i < from.component_count(); ++i) {
            const Component& source = from.component(i);
            // Tested before the type lookup, so a component on its way out is not counted as
            // skipped.
            if (source.destroy_pending()) continue;
            const TypeInfo* info = source.type_info();
            if (!info) {
                ++skipped;
                continue;
            }
            Component& copy = to->attach(info->create(), info->type, info->hooks);
            // References are copied as they stand and still point into the original until remap
            // runs.
            for (const FieldInfo& field : info->fields) field.access->copy(source, copy);
            // The casts are unchecked and rely on is_behaviour being true for exactly the types
            // derived from Behaviour.
            if (info->is_behaviour)
                static_cast<Behaviour&>(copy).set_enabled(static_cast<const Behaviour&>(source).enabled());
            map[static_cast<const Object*>(&source)] = static_cast<Object*>(&copy);
            cloned_components.push_back(&copy);
        }
        for (std::size_t i = 0; i < from.child_count(); ++i) {
            const GameObject& child = from.child(i);
            if (child.destroy_pending()) continue;
            to->add_child(copy(child));
        }
        return to;
    }

    /// Re-points references into the original at the clone's own objects.
    void remap() {
        // Has to wait until the whole tree is copied: a component on the root may refer to a
        // child, which is not in the map while the root's components are being copied.
        for (Component* c : cloned_components)
            for (const FieldInfo& field : c->type_info()->fields) field.access->remap(*c, map);
    }
};

}  // namespace

std::unique_ptr<GameObject> clone_tree(const GameObject& original, ObjectRemap* map) {
    ObjectRemap own_map;
    // A caller's map is added to, not cleared, so pairs already in it also take part in the
    // re-pointing.
    ClonePass pass{map ? *map : own_map, {}, 0};
    pass.map.reserve(pass.map.size() + 64);  // most templates are small; saves the first rehashes
    std::unique_ptr<GameObject> clone = pass.copy(original);
    pass.remap();
    if (pass.skipped > 0)
        original.engine().log().warning("Cloning '" + original.name() + "': left out " + std::to_string(pass.skipped) +
                                        (pass.skipped == 1 ? " component" : " components") +
                                        " of a type not in the type registry");
    return clone;
}

GameObject& instantiate(const GameObject& original, GameObject* parent) {
    return original.engine().world().adopt(clone_tree(original), parent);
}

GameObject& instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        GameObject* parent) {
    std::unique_ptr<GameObject> clone = clone_tree(original);
    // Placed before it joins the world, so its awake already sees where it stands.
    Transform& t = clone->transform();
    if (parent) {
        // Converts the world placement into the parent's space. If the parent is turned 90 degrees
        // about Y and the same rotation is asked for, the local rotation comes out as identity.
        // The scale stays the original's.
        t.set_local_position(parent->transform().inverse_transform_point(position));
        t.set_local_rotation(glm::inverse(parent->transform().rotation()) * rotation);
    } else {
        t.set_local_position(position);
        t.set_local_rotation(rotation);
    }
    return original.engine().world().adopt(std::move(clone), parent);
}

}  // namespace rg
