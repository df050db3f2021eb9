/*
 * Tells the engine's registry about the component types of this folder and two from the version
 * check. Each entry gives a type its names and options, then lists the base, required components,
 * fields and methods the registry should know. The strings are separate from the C++ identifiers,
 * so renaming a member in code need not change its registered name, while changing a string breaks
 * data that still uses the old one. State that components work out for themselves is left
 * unregistered.
 */
#include "framework/widgets/Widgets.h"

#include "engine/reflect/Registry.h"
#include "framework/versioncheck/NoInternetPlug.h"
#include "framework/versioncheck/UpdateAppButton.h"
#include "framework/widgets/Alignment.h"
#include "framework/widgets/ButtonClickHandler.h"
#include "framework/widgets/DestroyWithDelay.h"
#include "framework/widgets/EndlessRotation.h"
#include "framework/widgets/ExternalLinkComponent.h"
#include "framework/widgets/ObsoletedPrefabComponent.h"
#include "framework/widgets/OpenURL.h"
#include "framework/widgets/PointerClickBase.h"
#include "framework/widgets/PointerClickHandler.h"
#include "framework/widgets/QualitySettingsMenu.h"
#include "framework/widgets/SmartAspectRatio.h"
#include "framework/widgets/ToggleButton.h"

namespace Quillo {

void RegisterWidgetTypes(eng::Registry& r) {
    // Bases first: a derived type takes over their fields and required components.
    r.Add<PointerClickBase>("PointerClickBase", {.fullName = "Quillo.PointerClickBase"})
        .Field("selectable", &PointerClickBase::selectable);
    // The one-per-object option is set here and not on PointerClickBase, so it is a choice made
    // for each tap target.
    r.Add<PointerClickHandler>("PointerClickHandler",
                               {.fullName = "Quillo.PointerClickHandler", .onePerObject = true})
        .Base<PointerClickBase>();
    // Shares its C++ class name with the type above, so it is registered under its full name to
    // keep the two apart. The same pattern is used for the other Linker types below.
    r.Add<Linker::PointerClickHandler>(
         "Quillo.Linker.PointerClickHandler",
         {.fullName = "Quillo.Linker.PointerClickHandler", .onePerObject = true})
        .Base<PointerClickHandler>();
    // Requires a button on the same object, as ToggleButton below requires a toggle.
    r.Add<ButtonClickHandler>("ButtonClickHandler", {.fullName = "Quillo.ButtonClickHandler"})
        .Requires<eng::Button>()
        .Field("center_pivot", &ButtonClickHandler::center_pivot)
        .Field("button", &ButtonClickHandler::button)
        .Field("rectTransform", &ButtonClickHandler::rectTransform);
    // SetToggle is registered so that it can be reached by name. OnValueChanged is not, since
    // Awake binds it directly to the toggle.
    r.Add<ToggleButton>("ToggleButton", {.fullName = "Quillo.ToggleButton"})
        .Requires<eng::Toggle>()
        .Field("toggle", &ToggleButton::toggle)
        .Field("rectTransform", &ToggleButton::rectTransform)
        .Field("center_pivot", &ToggleButton::center_pivot)
        .Method("SetToggle", &ToggleButton::SetToggle);

    // Both methods are listed next to the fields, so alignment can be requested by name as well as
    // through the settings.
    r.Add<Alignment>("Alignment", {.fullName = "Quillo.Alignment", .onePerObject = true})
        .Field("awakeApply", &Alignment::awakeApply)
        .Field("relative", &Alignment::relative)
        .Field("vAlign", &Alignment::vAlign)
        .Field("hAlign", &Alignment::hAlign)
        .Field("xOffset", &Alignment::xOffset)
        .Field("yOffset", &Alignment::yOffset)
        .Method("SetAlignment", &Alignment::SetAlignment)
        .Method("GetRelativePosition", &Alignment::GetRelativePosition);
    // Adds no fields of its own; what it has comes through the base, which therefore has to be
    // registered first.
    r.Add<Linker::Alignment>("Quillo.Linker.Alignment",
                             {.fullName = "Quillo.Linker.Alignment", .onePerObject = true})
        .Base<Alignment>();
    // `rotate_per_frame` is left out because Awake computes it from `current_speed`; a stored copy
    // would be overwritten.
    r.Add<EndlessRotation>("EndlessRotation", {.fullName = "Quillo.EndlessRotation", .onePerObject = true})
        .Field("current_speed", &EndlessRotation::current_speed);
    // Before the components of default order, so that placement at creation sees the fitted camera.
    r.Add<SmartAspectRatio>("SmartAspectRatio",
                            {.fullName = "Quillo.SmartAspectRatio", .priority = -50, .onePerObject = true})
        .Field("defaultAspectX", &SmartAspectRatio::defaultAspectX)
        .Field("defaultAspectY", &SmartAspectRatio::defaultAspectY)
        .Field("aspects", &SmartAspectRatio::aspects);
    // The base hands over fields and required components, so the priority and the one-per-object
    // option are written out again. Keep the -50 equal to the one above, or scenes using this name
    // would fit their camera at a different point of creation.
    r.Add<Linker::SmartAspectRatio>(
         "Quillo.Linker.SmartAspectRatio",
         {.fullName = "Quillo.Linker.SmartAspectRatio", .priority = -50, .onePerObject = true})
        .Base<SmartAspectRatio>();
    // Only the four handles are fields. `levelCount` and the target level are set in Awake and
    // OnEnable from the platform's quality levels, so registering them would store values that get
    // replaced.
    r.Add<QualitySettingsMenu>("QualitySettingsMenu",
                               {.fullName = "Quillo.QualitySettingsMenu", .onePerObject = true})
        .Field("levelName", &QualitySettingsMenu::levelName)
        .Field("fillProgress", &QualitySettingsMenu::fillProgress)
        .Field("increaseLevel", &QualitySettingsMenu::increaseLevel)
        .Field("decreaseLevel", &QualitySettingsMenu::decreaseLevel)
        .Method("SetLevel", &QualitySettingsMenu::SetLevel);
    // Registers OnStart as a method beside the `seconds` field, so it can be called by name.
    r.Add<DestroyWithDelay>("DestroyWithDelay", {.fullName = "Quillo.DestroyWithDelay", .onePerObject = true})
        .Field("seconds", &DestroyWithDelay::seconds)
        .Method("OnStart", &DestroyWithDelay::OnStart);
    // `comment` is the text that ends the logged error, so each marked object can carry its own
    // explanation.
    r.Add<ObsoletedPrefabComponent>("ObsoletedPrefabComponent",
                                    {.fullName = "Quillo.ObsoletedPrefabComponent", .onePerObject = true})
        .Field("comment", &ObsoletedPrefabComponent::comment);

    // `selectable` is not repeated here because it comes from PointerClickBase. An entry that sets
    // no URL keeps the default from the class.
    r.Add<OpenURL>("OpenURL", {.fullName = "Quillo.OpenURL", .onePerObject = true})
        .Base<PointerClickBase>()
        .Field("URL", &OpenURL::URL)
        .Field("overrideForIOS", &OpenURL::overrideForIOS);
    // Only the choice between the two documents is registered; the addresses belong to the project
    // settings, so changing one there reaches all these buttons.
    r.Add<OpenPolicyURL>("OpenPolicyURL", {.fullName = "Quillo.OpenPolicyURL", .onePerObject = true})
        .Base<PointerClickBase>()
        .Field("openTermsOfUse", &OpenPolicyURL::openTermsOfUse);
    // The two events are fields so that a scene can attach listeners to them, and Show is a method
    // so that a scene event can trigger it.
    r.Add<ExternalLinkComponent>("ExternalLinkComponent", {.fullName = "Quillo.ExternalLinkComponent"})
        .Field("is_static", &ExternalLinkComponent::is_static)
        .Field("OnExternalLinkHide", &ExternalLinkComponent::OnExternalLinkHide)
        .Field("OnExternalLinkShow", &ExternalLinkComponent::OnExternalLinkShow)
        .Method("CreateLink", &ExternalLinkComponent::CreateLink)
        .Method("DestroyLink", &ExternalLinkComponent::DestroyLink)
        .Method("Show", &ExternalLinkComponent::Show);

    // Adds nothing to the tap target's fields; the entry makes the type known by name and links it
    // to its base.
    r.Add<UpdateAppButton>("UpdateAppButton", {.fullName = "Quillo.UpdateAppButton"})
        .Base<PointerClickBase>();
    // Names no base, unlike the button above, so all of its registered fields are listed here.
    r.Add<NoInternetPlug>("NoInternetPlug", {.fullName = "Quillo.NoInternetPlug"})
        .Field("plug", &NoInternetPlug::plug)
        .Field("forAssetBundlesOnly", &NoInternetPlug::forAssetBundlesOnly)
        .Method("Refresh", &NoInternetPlug::Refresh);
}

}  // namespace Quillo
