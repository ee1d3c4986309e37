#pragma once
/// HelpController: the three-page help overlay. Each time its object becomes active it shows
/// page 1, fades the HUD's canvas group out, switches the touch buttons off and stops game
/// time; the pages' buttons step to pages 2 and 3 and close it again, which resumes play.

#include <vector>

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
class CanvasGroup;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class GUIManager;

class HelpController : public rg::Behaviour {
public:
    rg::Ref<rg::CanvasGroup> GUIMenu;  ///< the HUD's canvas group, faded out while help shows
    rg::Ref<GUIManager> guiManager;
    std::vector<rg::Ref<rg::GameObject>> stagesUI;  ///< the pages; 1 to 3 are the first three
    int stage = 0;

    void on_enable() override;
    void ClickShowStep2();
    void ClickShowStep3();
    /// Hides pages 1 to 3, resumes play and deactivates the overlay.
    void ClickCloseHelp();

    static void describe(rg::TypeBuilder<HelpController>& t);

private:
    void showPage(std::size_t index, bool shown);
};

}  // namespace game
