/*
 * Keeps a list of the live behaviours one set accepts, in step with the world's enter and leave
 * calls. join_world fills it from the scene and then registers for later changes, which the
 * destructor undoes. Entering and leaving only append or blank an entry; settle does the
 * compacting and sorting before an outermost walk. The list and the slot map describe the same
 * members, so each change must keep both in agreement.
 */
#include "engine/object/component_set.hpp"

#include <algorithm>
#include <utility>

#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"

namespace rg {

namespace {

// Stops at an inactive object, since nothing below it can be active. An object's components come
// before its children, so the first fill is already in hierarchy order.
template <class Take>
void take_in_live(GameObject& object, Take& take) {
    if (!object.active_in_hierarchy()) return;
    for (std::size_t i = 0; i < object.component_count(); ++i)
        if (auto* b = component_cast<Behaviour>(object.component(i)); b && b->is_active_and_enabled()) take(*b);
    for (std::size_t i = 0; i < object.child_count(); ++i) take_in_live(object.child(i), take);
}

}  // namespace

ComponentSetBase::ComponentSetBase(World& world, ComponentSetOrder order) : world_(world), order_(order) {}

ComponentSetBase::~ComponentSetBase() { world_.untrack(*this); }

void ComponentSetBase::join_world() {
    auto take = [this](Behaviour& b) {
        if (accepts(b)) enter(b);
    };
    for (std::size_t i = 0; i < world_.root_count(); ++i) take_in_live(world_.root(i), take);
    world_.track(*this);
}

void ComponentSetBase::enter(Behaviour& b) {
    // A behaviour already in the set keeps its place. The slot is the size before the push, which
    // is the index the new entry gets.
    if (!slots_.emplace(&b, members_.size()).second) return;
    members_.push_back(&b);
    if (order_ == ComponentSetOrder::hierarchy) sorted_ = false;
}

void ComponentSetBase::leave(Behaviour& b) {
    auto it = slots_.find(&b);
    if (it == slots_.end()) return;
    // Blanked, not erased: a running walk goes by index, and the other slots must stay right. When
    // B leaves A, B, C, C is still at 2.
    members_[it->second] = nullptr;
    slots_.erase(it);
    holes_ = true;
}

void ComponentSetBase::settle() const {
    const bool moved_objects = order_ == ComponentSetOrder::hierarchy && sorted_at_version_ != world_.hierarchy_version();
    if (!holes_ && sorted_ && !moved_objects) return;
    std::erase(members_, nullptr);
    holes_ = false;
    // Holes alone need no sort, as erasing keeps the order of the rest.
    if (order_ == ComponentSetOrder::hierarchy && (!sorted_ || moved_objects)) sort_by_hierarchy();
    sorted_ = true;
    sorted_at_version_ = world_.hierarchy_version();
    // Compacting and sorting shift entries, so every slot is written again; otherwise leave would
    // blank the wrong member.
    for (std::size_t i = 0; i < members_.size(); ++i) slots_[members_[i]] = i;
}

void ComponentSetBase::sort_by_hierarchy() const {
    // Each member's place as the path of sibling orders from its root down to its object, then
    // its index among the object's components: comparing paths gives hierarchy order. The
    // sibling orders are kept by the world, so nothing here counts the scene's roots.
    struct Keyed {
        std::vector<std::uint64_t> path;
        std::uint32_t component = 0;
        Behaviour* behaviour = nullptr;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(members_.size());
    for (Behaviour* b : members_) {
        Keyed k;
        k.behaviour = b;
        const GameObject& object = b->game_object();
        // Collected from the object upwards, hence the reversal below. A child of order 0 under a
        // root of order 2 gets {2, 0}, which sorts after {2} and before {3}.
        for (const GameObject* o = &object; o; o = o->parent()) k.path.push_back(o->sibling_order());
        std::reverse(k.path.begin(), k.path.end());
        for (std::size_t i = 0; i < object.component_count(); ++i)
            if (&object.component(i) == b) k.component = static_cast<std::uint32_t>(i);
        keyed.push_back(std::move(k));
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.path != b.path) return a.path < b.path;  // a prefix (an ancestor) comes first
        return a.component < b.component;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i) members_[i] = keyed[i].behaviour;
}

}  // namespace rg
