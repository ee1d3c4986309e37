/*
 * Ties a component to its engine's AnimationSystem: enabling adds it and disabling removes it,
 * both doing without the system if there is none. It also turns clip events into messages and
 * limits repeated warnings.
 */
#include "engine/anim/animated.hpp"

#include "engine/anim/animation_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/messages.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"

namespace rg {

namespace {
// get_if picks the alternative the argument holds; an argument with no value becomes an empty
// MessageArg.
MessageArg to_message(const ClipEventArg& arg) {
    if (auto* f = std::get_if<float>(&arg)) return *f;
    if (auto* i = std::get_if<int>(&arg)) return *i;
    if (auto* s = std::get_if<std::string>(&arg)) return *s;
    return {};
}
}  // namespace

namespace {
/// Per engine: whether the missing system was already told (one line, not one per object).
struct AnimSetupNotes {
    bool missing_system_told = false;
};
}  // namespace

void Animated::on_enable() {
    if (auto* system = engine().system<AnimationSystem>()) {
        system->add(*this);
        return;
    }
    auto& notes = engine().shared<AnimSetupNotes>();
    if (notes.missing_system_told) return;
    notes.missing_system_told = true;
    engine().log().warning(label() + ": no AnimationSystem, so nothing animates (add one at start-up)");
}

void Animated::on_disable() {
    if (auto* system = engine().system<AnimationSystem>()) system->remove(*this);
}

// Created on first use, because kind() is pure virtual and cannot be called from this class's
// constructor.
PoseWriter& Animated::writer() {
    if (!writer_) writer_.emplace(game_object(), std::string(kind()));
    return *writer_;
}

std::string Animated::label() const { return std::string(kind()) + " on '" + game_object().name() + "'"; }

// Keys are never removed, so a warning stays silent even after the component is disabled and
// enabled again.
void Animated::warn_once(const std::string& key, const std::string& text) {
    if (warned_.insert(key).second) engine().log().warning(text);
}

void Animated::fire(const std::vector<const ClipEvent*>& events) {
    for (const ClipEvent* e : events) {
        if (!game_object().active_in_hierarchy()) return;
        send_message(game_object(), e->method, to_message(e->arg));
    }
}

}  // namespace rg
