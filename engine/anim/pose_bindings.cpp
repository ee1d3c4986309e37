/*
 * Turns the curves of clips into numbered slots, then finds the transform, component and accessor
 * behind a slot when asked. Binding a clip runs from bind through bind_curves and slot_for to
 * group_for, which looks the path up in the hierarchy. Slots and groups are numbered by appending
 * and are not removed, so stored numbers stay valid, while order_ and groups_by_path_ hold the
 * same numbers sorted. A failed path or component lookup returns nullptr and logs through
 * warn_once.
 */
#include "engine/anim/pose_bindings.hpp"

#include <algorithm>

#include "engine/anim/float_properties.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"

namespace rg {

PoseBindings::PoseBindings(GameObject& root, std::string owner_label) : root_(&root), label_(std::move(owner_label)) {}

// The set's insert says whether the key is new, so slots that share a key share one log line: two
// floats of the same missing component at one path warn once between them.
void PoseBindings::warn_once(const std::string& key, const std::string& text) {
    if (warned_.insert(key).second) root_->engine().log().warning(text);
}

int PoseBindings::bind(const ClipHandle& clip) {
    // Handles are compared, not contents. Two clips with equal curves get separate bindings, yet
    // slot_for gives both the same slots.
    for (std::size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].clip == clip) return static_cast<int>(i);
    clips_.push_back({clip, {}});
    bind_curves(clips_.back());
    return static_cast<int>(clips_.size() - 1);
}

// The reference points into clips_, so use it before the next bind(), which may grow that vector
// and move its elements.
const std::vector<int>& PoseBindings::curve_slots(int binding) {
    ClipBinding& b = clips_[static_cast<std::size_t>(binding)];
    // Only the number of curves is compared, which is enough to notice a clip that gained some.
    if (b.slots.size() != b.clip->curves.size()) bind_curves(b);
    return b.slots;
}

void PoseBindings::bind_curves(ClipBinding& binding) {
    binding.slots.clear();
    binding.slots.reserve(binding.clip->curves.size());
    for (const ClipCurve& c : binding.clip->curves) binding.slots.push_back(slot_for(c.binding));
    // Slots sort by path first, so each path's slots lie together in order_.
    spans_.clear();
    // Spans are rebuilt from nothing because a slot inserted into order_ shifts the positions of
    // those after it. Groups 0, 0, 2, 1 along order_ give the spans [0, 2), [2, 3) and [3, 4).
    for (int k = 0; k < static_cast<int>(order_.size()); ++k) {
        const int group = slots_[static_cast<std::size_t>(order_[static_cast<std::size_t>(k)])].group;
        if (spans_.empty() || spans_.back().group != group) spans_.push_back({group, k, k});
        spans_.back().end = k + 1;
    }
}

// Slots keep their creation order in slots_, and order_ lists them sorted by key for the binary
// search. If key b is bound first and key a second, b is slot 0, a is slot 1 and order_ reads 1,
// 0.
int PoseBindings::slot_for(const PropertyBinding& key) {
    const auto by_key = [this](int slot, const PropertyBinding& k) { return slots_[static_cast<std::size_t>(slot)].key < k; };
    const auto at = std::lower_bound(order_.begin(), order_.end(), key, by_key);
    if (at != order_.end() && slots_[static_cast<std::size_t>(*at)].key == key) return *at;
    const int slot = static_cast<int>(slots_.size());
    Slot s;
    s.key = key;
    s.group = group_for(key.path);
    slots_.push_back(std::move(s));
    // Must grow in step with slots_, since slot_count() and property() read this array.
    properties_.push_back(key.property);
    // The position found by the search still holds because nothing since then has changed order_.
    order_.insert(at, slot);
    return slot;
}

int PoseBindings::group_for(const std::string& path) {
    const auto by_path = [this](int g, const std::string& p) { return targets_[static_cast<std::size_t>(g)].path < p; };
    const auto at = std::lower_bound(groups_by_path_.begin(), groups_by_path_.end(), path, by_path);
    if (at != groups_by_path_.end() && targets_[static_cast<std::size_t>(*at)].path == path) return *at;
    const int group = static_cast<int>(targets_.size());
    // A path that finds nothing still gets its group, so the slot has a valid index and target()
    // can search again later.
    targets_.push_back({path, Ref<Transform>(find(path)), false});  // resolved here, once
    groups_by_path_.insert(at, group);
    return group;
}

// An empty path means the animated object itself.
Transform* PoseBindings::find(const std::string& path) const {
    return path.empty() ? &root_->transform() : root_->transform().find(path);
}

Transform* PoseBindings::target(int group) {
    PathTarget& t = targets_[static_cast<std::size_t>(group)];
    if (Transform* bound = t.transform.get()) return bound;
    const std::string& path = t.path;
    if (Transform* found = find(path)) {
        t.transform = found;
        return found;
    }
    // The flag spares building the message on each later miss; warn_once alone would only keep it
    // from being logged.
    if (!t.told) {
        t.told = true;
        warn_once("path " + path, label_ + " on '" + root_->name() + "': no child at path '" + path + "'");
    }
    return nullptr;
}

Component* PoseBindings::component(int slot, GameObject& object) {
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    // The owner is compared too, because the path may have been resolved again to a different
    // object since the component was kept.
    if (Component* kept = s.component.get(); kept && !kept->destroy_pending() && &kept->game_object() == &object)
        return kept;
    for (std::size_t i = 0; i < object.component_count(); ++i) {
        Component& c = object.component(i);
        // The first match in component order wins, so with two components of the same type the
        // earlier one is driven unless it is being destroyed.
        if (!c.destroy_pending() && c.type_name() == s.key.component) {
            s.component = &c;
            return &c;
        }
    }
    s.component.reset();
    if (!s.component_told) {
        s.component_told = true;
        warn_once("component " + s.key.path + "|" + s.key.component,
                  label_ + " on '" + root_->name() + "': no " + s.key.component + " at path '" + s.key.path + "'");
    }
    return nullptr;
}

// A null result is not remembered, so a slot without an accessor repeats the lookup on each call.
const FloatAccessor* PoseBindings::accessor(int slot) {
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    // Accessors live in a map owned by the engine, so a found one stays put.
    if (!s.accessor) s.accessor = root_->engine().shared<FloatProperties>().find(s.key.component, s.key.name);
    return s.accessor;
}

void PoseBindings::tell_not_animatable(int slot) {
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    if (s.accessor_told) return;
    s.accessor_told = true;
    // The name leaves out the path, so the same unknown property at two paths is logged once.
    const std::string name = s.key.component + "." + s.key.name;
    warn_once("property " + name, label_ + " on '" + root_->name() + "': " + name + " is not an animatable property");
}

// Must be asked before the slot is first written, or the animated value would be recorded as the
// rest value.
float PoseBindings::rest_value(int slot, float fallback) {
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    if (!s.rest) {
        // Returns without storing anything when the path finds nothing, so a child made later
        // still has its own value recorded.
        if (!target(s.group)) return fallback;
        s.rest = present_value(slot, fallback);
    }
    return *s.rest;
}

float PoseBindings::present_value(int slot, float fallback) {
    const Slot& s = slots_[static_cast<std::size_t>(slot)];
    Transform* t = target(s.group);
    if (!t) return fallback;
    switch (s.key.property) {
        case ClipProperty::position_x: return t->local_position().x;
        case ClipProperty::position_y: return t->local_position().y;
        case ClipProperty::position_z: return t->local_position().z;
        case ClipProperty::rotation_x: return t->local_euler_angles().x;
        case ClipProperty::rotation_y: return t->local_euler_angles().y;
        case ClipProperty::rotation_z: return t->local_euler_angles().z;
        case ClipProperty::scale_x: return t->local_scale().x;
        case ClipProperty::scale_y: return t->local_scale().y;
        case ClipProperty::scale_z: return t->local_scale().z;
        case ClipProperty::active: return t->game_object().active_self() ? 1.0f : 0.0f;
        case ClipProperty::component_float: {
            Component* c = component(slot, t->game_object());
            const FloatAccessor* a = accessor(slot);
            return c && a ? a->get(*c) : fallback;
        }
    }
    return fallback;
}

}  // namespace rg
