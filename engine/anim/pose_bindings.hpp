#pragma once
/// PoseBindings: what the clips played on one object drive, bound once.
///
/// Every distinct property the object's clips animate (a path, a property and, for component
/// floats, a type and a name) gets a slot the first time a clip that animates it is bound. A
/// clip is bound the first time it is played on the object: its binding is the slot of each of
/// its curves, kept for the object's life, so playing it again (another state, a cross-fade
/// back) costs nothing. Poses are flat arrays indexed by slot (see PoseBuffer in pose.hpp).
///
/// Paths are resolved to the transforms they drive when their slot is made, and kept:
///  - a bound transform stays bound while it lives, wherever it is moved and whatever it is
///    renamed to (the hierarchy under an animated object may change at run time);
///  - once it is destroyed, the path is looked up again the next time it is written;
///  - a path that finds nothing is looked up again each time it is written, so a child made
///    later is driven from then on; it is warned about once. Only content already warned about
///    pays for these searches.
/// The component a float curve drives is kept the same way, while it lives and is not being
/// destroyed; a missing one is looked for again at each use and warned about once.
/// Clips are assets, not meant to change once played; one that gained curves anyway (a clip
/// built in code) is bound again.

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.hpp"
#include "engine/object/ref.hpp"

namespace rg {

class Component;
class GameObject;
class Transform;
struct FloatAccessor;

class PoseBindings {
public:
    /// The slots of one path, written together: `order()[begin, end)`, sorted by property.
    struct Span {
        int group = 0;  ///< the path's index, for `target`
        int begin = 0;
        int end = 0;
    };

    /// `owner_label` names the animating component in log lines ("Animator").
    PoseBindings(GameObject& root, std::string owner_label);

    /// Index of the binding of `clip` (not null), made on first use. Stays valid.
    int bind(const ClipHandle& clip);
    const AnimationClip& clip(int binding) const { return *clips_[static_cast<std::size_t>(binding)].clip; }
    /// Slot of each curve of the bound clip, in curve order.
    const std::vector<int>& curve_slots(int binding);

    std::size_t slot_count() const { return properties_.size(); }
    ClipProperty property(int slot) const { return properties_[static_cast<std::size_t>(slot)]; }
    /// Every slot in the order poses are blended and written: by path, then by property.
    const std::vector<int>& order() const { return order_; }
    /// One span per path, in path order.
    const std::vector<Span>& spans() const { return spans_; }

    /// The transform a path drives, or nullptr (told once per path).
    Transform* target(int group);
    /// The component a component-float slot drives on `object`, or nullptr (told once).
    Component* component(int slot, GameObject& object);
    /// The accessor of a component-float slot, or nullptr if its type exposes no such float.
    const FloatAccessor* accessor(int slot);
    /// Tells once that a component-float slot names no animatable property.
    void tell_not_animatable(int slot);
    /// The rest value of a slot (its value when first asked for), or `fallback` if its path
    /// finds nothing. Euler angles as read back, in [0, 360).
    float rest_value(int slot, float fallback);

private:
    /// What only binding, faults and rest values need; the frame's walk reads the flat arrays.
    struct Slot {
        PropertyBinding key;
        int group = 0;
        std::optional<float> rest;
        Ref<Component> component;
        bool component_told = false;
        const FloatAccessor* accessor = nullptr;
        bool accessor_told = false;
    };
    struct PathTarget {
        std::string path;
        Ref<Transform> transform;
        bool told = false;
    };
    struct ClipBinding {
        ClipHandle clip;
        std::vector<int> slots;
    };

    void bind_curves(ClipBinding& binding);
    int slot_for(const PropertyBinding& key);
    int group_for(const std::string& path);
    Transform* find(const std::string& path) const;
    float present_value(int slot, float fallback);
    void warn_once(const std::string& key, const std::string& text);

    GameObject* root_;
    std::string label_;
    std::vector<ClipBinding> clips_;
    std::vector<Slot> slots_;
    std::vector<ClipProperty> properties_;  ///< by slot
    std::vector<PathTarget> targets_;       ///< by group
    std::vector<int> groups_by_path_;       ///< group indices sorted by path
    std::vector<int> order_;
    std::vector<Span> spans_;
    std::set<std::string> warned_;
};

}  // namespace rg
