#pragma once
/// ResetProgress: the settings entry that forgets the player's progress after a confirmation.
/// `AskReset` opens `confirmPanel`; `ConfirmReset` deletes every mission's stored checkpoint
/// and last completion score (the sensitivity, quality, hand and help keys stay), closes the
/// panel and, when `menu` is set, rebuilds its mission panel; `CancelReset` only closes it.

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class MainMenu;

class ResetProgress : public rg::Behaviour {
public:
    /// Scene numbers whose checkpoint and score are forgotten: the missions and survival.
    static constexpr int firstLevel = 1;
    static constexpr int lastLevel = 4;

    rg::Ref<rg::GameObject> confirmPanel;
    rg::Ref<MainMenu> menu;  ///< optional

    void AskReset();
    void ConfirmReset();
    void CancelReset();

    static void describe(rg::TypeBuilder<ResetProgress>& t);
};

}  // namespace game
