// The component types of the dialogs, panels, safe-area layout and language picker, by the names
// scene data and templates use.
#include "framework/Dialogs.h"

#include "engine/reflect/Registry.h"
#include "framework/CanvasBlocker.h"
#include "framework/ServiceMessage.h"
#include "framework/WarningPanel.h"

namespace Quillo {

void ResetDialogState() { CanvasBlocker::ResetForNewRun(); }

void RegisterDialogTypes(eng::Registry& r) {
    r.Add<CanvasBlocker>("CanvasBlocker", {.fullName = "Quillo.CanvasBlocker", .onePerObject = true});

    // Templates give the box its own rect; the empty box lives on the service root, which keeps none.
    r.Add<WarningPanel>("WarningPanel", {.fullName = "Quillo.WarningPanel"})
        .Field("animator", &WarningPanel::animator)
        .Field("panel", &WarningPanel::panel)
        .Field("tigle_text", &WarningPanel::tigle_text)
        .Field("warning_text", &WarningPanel::warning_text)
        .Field("toggle", &WarningPanel::toggle)
        .Field("toggle_text", &WarningPanel::toggle_text)
        .Field("image", &WarningPanel::image)
        .Field("process_indicator", &WarningPanel::process_indicator)
        .Field("accept_button", &WarningPanel::accept_button)
        .Field("cancel_button", &WarningPanel::cancel_button)
        .Method("HideMessage", static_cast<void (WarningPanel::*)()>(&WarningPanel::HideMessage));
    r.Add<Linker::WarningPanel>("Quillo.Linker.WarningPanel", {.fullName = "Quillo.Linker.WarningPanel"})
        .Base<WarningPanel>();

    r.Add<ServiceMessage>("ServiceMessage", {.fullName = "Quillo.ServiceMessage"})
        .Field("message", &ServiceMessage::message)
        .Method("HideMessage", &ServiceMessage::HideMessage);
    r.Add<Linker::ServiceMessage>("Quillo.Linker.ServiceMessage", {.fullName = "Quillo.Linker.ServiceMessage"})
        .Base<ServiceMessage>();
}

}  // namespace Quillo
