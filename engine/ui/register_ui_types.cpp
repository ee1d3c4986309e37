/*
 * Enters the UI component classes in the given registry, each under a string that is separate from
 * the C++ identifier, so renaming a class need not change its registered name.
 */
#include "engine/reflect/type_registry.hpp"
#include "engine/ui/ui.hpp"

namespace rg {

void register_ui_types(TypeRegistry& types) {
    types.add<Canvas>("Canvas");
    types.add<RectTransform>("RectTransform");
    types.add<CanvasGroup>("CanvasGroup");
    types.add<Image>("Image");
    types.add<Panel>("Panel");
    types.add<Text>("Text");
    types.add<Button>("Button");
    types.add<Slider>("Slider");
    types.add<TouchControls>("TouchControls");
    types.add<TouchButton>("TouchButton");
    types.add<LookArea>("LookArea");
}

}  // namespace rg
