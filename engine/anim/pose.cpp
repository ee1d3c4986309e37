#include "engine/anim/pose.hpp"

#include <cmath>

#include "engine/anim/float_properties.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"

namespace rg {

namespace {
bool is_euler(ClipProperty p) {
    return p == ClipProperty::rotation_x || p == ClipProperty::rotation_y || p == ClipProperty::rotation_z;
}
/// The angle `a` moved by whole turns to lie within half a turn of `near`.
float unwrap_near(float a, float near) {
    if (!std::isfinite(near)) return a;
    return a + 360.0f * std::round((near - a) / 360.0f);
}
}  // namespace

void sample_clip(const AnimationClip& clip, float t, Pose& out) {
    for (const auto& c : clip.curves) out[c.binding] = c.curve.evaluate(t);
}

PoseWriter::PoseWriter(GameObject& root, std::string owner_label) : root_(&root), label_(std::move(owner_label)) {}

void PoseWriter::warn_once(const std::string& key, const std::string& text) {
    if (warned_.insert(key).second) root_->engine().log().warning(text);
}

GameObject* PoseWriter::resolve(const std::string& path) {
    if (path.empty()) return root_;
    auto it = paths_.find(path);
    if (it != paths_.end() && it->second) return it->second.get();
    Transform* t = root_->transform().find(path);
    if (!t) {
        warn_once("path " + path, label_ + " on '" + root_->name() + "': no child at path '" + path + "'");
        return nullptr;
    }
    paths_[path] = Ref<GameObject>(t->game_object());
    return &t->game_object();
}

Component* PoseWriter::component_of(GameObject& object, const PropertyBinding& b) {
    for (std::size_t i = 0; i < object.component_count(); ++i) {
        Component& c = object.component(i);
        if (!c.destroy_pending() && c.type_name() == b.component) return &c;
    }
    warn_once("component " + b.path + "|" + b.component,
              label_ + " on '" + root_->name() + "': no " + b.component + " at path '" + b.path + "'");
    return nullptr;
}

float PoseWriter::rest_value(const PropertyBinding& b, float fallback) {
    auto it = rest_.find(b);
    if (it == rest_.end()) {
        GameObject* o = resolve(b.path);
        if (!o) return fallback;
        it = rest_.emplace(b, present_value(b, fallback)).first;
    }
    return is_euler(b.property) ? unwrap_near(it->second, fallback) : it->second;
}

float PoseWriter::present_value(const PropertyBinding& b, float fallback) {
    GameObject* o = resolve(b.path);
    if (!o) return fallback;
    const Transform& t = o->transform();
    switch (b.property) {
        case ClipProperty::position_x: return t.local_position().x;
        case ClipProperty::position_y: return t.local_position().y;
        case ClipProperty::position_z: return t.local_position().z;
        case ClipProperty::rotation_x: return t.local_euler_angles().x;
        case ClipProperty::rotation_y: return t.local_euler_angles().y;
        case ClipProperty::rotation_z: return t.local_euler_angles().z;
        case ClipProperty::scale_x: return t.local_scale().x;
        case ClipProperty::scale_y: return t.local_scale().y;
        case ClipProperty::scale_z: return t.local_scale().z;
        case ClipProperty::active: return o->active_self() ? 1.0f : 0.0f;
        case ClipProperty::component_float: {
            Component* c = component_of(*o, b);
            const FloatAccessor* a = root_->engine().shared<FloatProperties>().find(b.component, b.name);
            return c && a ? a->get(*c) : fallback;
        }
    }
    return fallback;
}

void PoseWriter::blend(Pose& under, const Pose& over, float w) {
    for (const auto& [binding, value] : over) {
        auto it = under.find(binding);
        float base = it != under.end() ? it->second : rest_value(binding, value);
        if (it != under.end() && is_euler(binding.property)) base = unwrap_near(base, value);
        under[binding] = base + (value - base) * w;
    }
}

void PoseWriter::apply(const Pose& pose) {
    auto it = pose.begin();
    while (it != pose.end()) {
        const std::string& path = it->first.path;
        GameObject* o = resolve(path);
        auto group_end = it;
        while (group_end != pose.end() && group_end->first.path == path) ++group_end;
        if (!o) {
            it = group_end;
            continue;
        }
        Transform& t = o->transform();
        glm::vec3 position = t.local_position();
        glm::vec3 scale = t.local_scale();
        glm::vec3 euler(0.0f);
        bool moved = false, turned = false, scaled = false;
        int active = -1;
        bool euler_read = false;
        for (auto e = it; e != group_end; ++e) {
            const float v = e->second;
            const ClipProperty p = e->first.property;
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
                    const FloatAccessor* a = root_->engine().shared<FloatProperties>().find(e->first.component, e->first.name);
                    if (!a) {
                        warn_once("property " + e->first.component + "." + e->first.name,
                                  label_ + " on '" + root_->name() + "': " + e->first.component + "." +
                                      e->first.name + " is not an animatable property");
                        break;
                    }
                    if (Component* c = component_of(*o, e->first)) a->set(*c, v);
                    break;
                }
            }
        }
        if (moved) t.set_local_position(position);
        if (turned) t.set_local_euler_angles(euler);
        if (scaled) t.set_local_scale(scale);
        // Last: deactivating may run hooks that change the tree under us.
        if (active >= 0 && o->active_self() != (active == 1)) o->set_active(active == 1);
        it = group_end;
    }
}

}  // namespace rg
