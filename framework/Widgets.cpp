/*
 * Registers the click and toggle components with the reflection registry, along with the fields
 * and required components it should know for them. The two PointerClickHandler classes form a
 * chain down from PointerClickBase, so they are added in that order, each after the base it refers
 * to.
 */
#include "framework/Widgets.h"

#include "engine/reflect/Registry.h"
#include "framework/ButtonClickHandler.h"
#include "framework/PointerClickBase.h"
#include "framework/PointerClickHandler.h"
#include "framework/ToggleButton.h"

namespace Quillo {

void RegisterWidgetTypes(eng::Registry& r) {
    // Bases first: a derived type takes over their fields and required components.
    r.Add<PointerClickBase>("PointerClickBase", {.fullName = "Quillo.PointerClickBase"})
        .Field("selectable", &PointerClickBase::selectable);
    r.Add<PointerClickHandler>("PointerClickHandler", {.fullName = "Quillo.PointerClickHandler", .onePerObject = true})
        .Base<PointerClickBase>();
    // This class has the same short name as the one registered above, so its key carries the
    // namespace to keep the two entries apart.
    r.Add<Linker::PointerClickHandler>("Quillo.Linker.PointerClickHandler",
                                       {.fullName = "Quillo.Linker.PointerClickHandler", .onePerObject = true})
        .Base<PointerClickHandler>();
    r.Add<ButtonClickHandler>("ButtonClickHandler", {.fullName = "Quillo.ButtonClickHandler"})
        .Requires<eng::Button>()
        .Field("center_pivot", &ButtonClickHandler::center_pivot)
        .Field("button", &ButtonClickHandler::button)
        .Field("rectTransform", &ButtonClickHandler::rectTransform);
    r.Add<ToggleButton>("ToggleButton", {.fullName = "Quillo.ToggleButton"})
        .Requires<eng::Toggle>()
        .Field("toggle", &ToggleButton::toggle)
        .Field("rectTransform", &ToggleButton::rectTransform)
        .Field("center_pivot", &ToggleButton::center_pivot);
}

}  // namespace Quillo
