/*
 * Samples clip curves into flat arrays of slots, blends such arrays and writes the result to
 * transforms, components and active flags. A slot's `set` flag says whether its value counts, and
 * slots left unset are not written. A pose is cleared, sampled into, optionally blended with
 * others, then applied. The bindings supply the slot numbering that all these steps share, so
 * poses from one writer can be combined slot by slot.
 */
#include "engine/anim/pose.hpp"

#include <cmath>

#include "engine/anim/float_properties.hpp"
#include "engine/object/game_object.hpp"

namespace rg {

namespace {
bool is_euler(ClipProperty p) {
    return p == ClipProperty::rotation_x || p == ClipProperty::rotation_y || p == ClipProperty::rotation_z;
}
/// The angle `a` moved by whole turns to lie within half a turn of `near`.
float unwrap_near(float a, float near) {
    // A non-finite `near` would spoil the result too. Otherwise a = 350 with near = 10 rounds
    // -0.94 to -1 turn and gives -10, so a fade covers 20 degrees instead of 340.
    if (!std::isfinite(near)) return a;
    return a + 360.0f * std::round((near - a) / 360.0f);
}
}  // namespace

void PoseWriter::clear(PoseBuffer& pose) const {
    // Old numbers may remain in `values`; resetting `set` is what empties the pose.
    pose.values.resize(bindings_.slot_count());
    pose.set.assign(bindings_.slot_count(), 0);
}

void PoseWriter::fit(PoseBuffer& pose) const {
    // A clip bound mid-frame (a layer's new state) adds slots after other poses were cleared.
    if (pose.set.size() < bindings_.slot_count()) {
        // Only the new slots start unset; what was sampled earlier in the frame stays.
        pose.values.resize(bindings_.slot_count());
        pose.set.resize(bindings_.slot_count(), 0);
    }
}

void PoseWriter::sample(int binding, float t, PoseBuffer& pose) {
    const std::vector<int>& slots = bindings_.curve_slots(binding);
    // Slots and curves run in parallel: curve i writes slot slots[i].
    const std::vector<ClipCurve>& curves = bindings_.clip(binding).curves;
    fit(pose);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const auto slot = static_cast<std::size_t>(slots[i]);
        pose.values[slot] = curves[i].curve.evaluate(t);
        pose.set[slot] = 1;
    }
}

void PoseWriter::blend(PoseBuffer& under, const PoseBuffer& over, float w) {
    fit(under);
    // In slot order, so the rest values (and the faults they meet) are looked up in path order.
    for (const int slot : bindings_.order()) {
        if (!over.has(slot)) continue;
        const auto i = static_cast<std::size_t>(slot);
        const float value = over.values[i];
        // A slot that only `over` animates fades from its rest value, so a low weight moves it
        // just a little away from rest.
        float base = under.set[i] ? under.values[i] : bindings_.rest_value(slot, value);
        // The base is shifted and not the target, so a weight of 1 ends on the sampled angle
        // itself. From 350 to 10 at weight 0.5, the base becomes -10 and the result is 0.
        if (is_euler(bindings_.property(slot))) base = unwrap_near(base, value);
        // Base 2, value 10 and weight 0.25 give 4.
        under.values[i] = base + (value - base) * w;
        under.set[i] = 1;
    }
}

void PoseWriter::apply(const PoseBuffer& pose) {
    // By index, not by reference: the hooks an active flag runs may reach this writer again.
    for (std::size_t span = 0; span < bindings_.spans().size(); ++span) {
        const PoseBindings::Span at = bindings_.spans()[span];
        const std::vector<int>& order = bindings_.order();
        bool any = false;
        // A span covers the slots of one target. If the pose sets none of them, the target is not
        // even looked up.
        for (int k = at.begin; k < at.end && !any; ++k) any = pose.has(order[static_cast<std::size_t>(k)]);
        if (!any) continue;
        Transform* target = bindings_.target(at.group);
        if (!target) continue;
        GameObject& o = target->game_object();
        Transform& t = *target;
        // Starting from the current values lets an axis without a curve keep what it has when the
        // whole vector is written back.
        glm::vec3 position = t.local_position();
        glm::vec3 scale = t.local_scale();
        glm::vec3 euler(0.0f);
        bool moved = false, turned = false, scaled = false;
        // -1 means the pose has no active slot. Otherwise the value is cut at 0.5, so a blend of
        // 0.5 counts as active and 0.49 does not.
        int active = -1;
        bool euler_read = false;
        for (int k = at.begin; k < at.end; ++k) {
            const int s = order[static_cast<std::size_t>(k)];
            if (!pose.has(s)) continue;
            const float v = pose.values[static_cast<std::size_t>(s)];
            const ClipProperty p = bindings_.property(s);
            // The angles are read once, before the first rotation slot overwrites its axis; a
            // later read would discard axes already filled in.
            if (is_euler(p) && !euler_read) {
                euler = t.local_euler_angles();
                euler_read = true;
            }
            switch (p) {
                case ClipProperty::position_x: position.x = v; moved = true; break;
                case ClipProperty::position_y: position.y = v; moved = true; break;
                case ClipProperty::position_z: position.z = v; moved = true; break;
                case ClipProperty::rotation_x: euler.x = v; turned = true; break;
                case ClipProperty::rotation_y: euler.y = v; turned = true; break;
                case ClipProperty::rotation_z: euler.z = v; turned = true; break;
                case ClipProperty::scale_x: scale.x = v; scaled = true; break;
                case ClipProperty::scale_y: scale.y = v; scaled = true; break;
                case ClipProperty::scale_z: scale.z = v; scaled = true; break;
                case ClipProperty::active: active = v >= 0.5f ? 1 : 0; break;
                case ClipProperty::component_float: {
                    const FloatAccessor* a = bindings_.accessor(s);
                    if (!a) {
                        bindings_.tell_not_animatable(s);
                        break;
                    }
                    if (Component* c = bindings_.component(s, o)) a->set(*c, v);
                    break;
                }
            }
        }
        // Axes are gathered first, so each setter runs at most once per target, and not at all for
        // a group without curves.
        if (moved) t.set_local_position(position);
        if (turned) t.set_local_euler_angles(euler);
        if (scaled) t.set_local_scale(scale);
        // Last: deactivating may run hooks that change the tree under us.
        if (active >= 0 && o.active_self() != (active == 1)) o.set_active(active == 1);
    }
}

}  // namespace rg
