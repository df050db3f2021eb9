// The component types of the dialogs, panels, safe-area layout and language picker, by the names
// scene data and templates use.
#include "framework/dialogs/Dialogs.h"

#include "engine/reflect/Registry.h"
#include "framework/dialogs/CanvasBlocker.h"
#include "framework/dialogs/DialoguePanel.h"
#include "framework/dialogs/OrderedGameObject.h"
#include "framework/dialogs/PausePanel.h"
#include "framework/dialogs/QuitMenu.h"
#include "framework/dialogs/SafeAreaContainer.h"
#include "framework/dialogs/ServiceMessage.h"
#include "framework/dialogs/WarningPanel.h"
#include "framework/localization/LangButton.h"
#include "framework/localization/LangToggle.h"
#include "framework/localization/SlidingPanel.h"

// Gives the vertical alignment values their text form. It has to stand before the first code that
// uses the template for this enum, because C++ does not allow a specialization after an implicit
// instantiation.
template <>
struct eng::EnumNames<Quillo::Utility::SafeAreaAlignment::vAlignment> {
    static const std::vector<std::pair<Quillo::Utility::SafeAreaAlignment::vAlignment, std::string_view>>&
    Get() {
        using V = Quillo::Utility::SafeAreaAlignment::vAlignment;
        // Built on the first call and kept until the program ends, so the returned reference stays
        // valid. The views point at string literals, which live as long.
        static const std::vector<std::pair<V, std::string_view>> names = {
            {V::none, "none"}, {V::top, "top"}, {V::center, "center"}, {V::bottom, "bottom"}};
        return names;
    }
};
// A table of its own, because the horizontal enum is a separate type, although "none" and "center"
// occur in both. A value added to either enum needs a row in its table to have a name.
template <>
struct eng::EnumNames<Quillo::Utility::SafeAreaAlignment::hAlignment> {
    static const std::vector<std::pair<Quillo::Utility::SafeAreaAlignment::hAlignment, std::string_view>>&
    Get() {
        using H = Quillo::Utility::SafeAreaAlignment::hAlignment;
        static const std::vector<std::pair<H, std::string_view>> names = {
            {H::none, "none"}, {H::left, "left"}, {H::center, "center"}, {H::right, "right"}};
        return names;
    }
};

namespace Quillo {

// Static events outlive the components that raise them, so listeners of an earlier run would
// otherwise still be called in the next one.
void ResetDialogState() {
    CanvasBlocker::ResetForNewRun();
}

// Each entry ties a name to a type, then names its fields and methods through member pointers. The
// strings are what scene data refers to, so spellings such as "tigle_text", "pannel" or
// "sliderDeuration" must stay even if the C++ member is renamed. Where a base is registered in
// this function too, it comes before the types built on it.
void RegisterDialogTypes(eng::Registry& r) {
    r.Add<CanvasBlocker>("CanvasBlocker", {.fullName = "Quillo.CanvasBlocker", .onePerObject = true});
    // The short name "CanvasBlocker" is already taken by the type above, so this one uses its full
    // name for both. The other Linker entries do the same, and each repeats the onePerObject
    // setting of its namesake, since the options are given anew for every type.
    r.Add<Linker::CanvasBlocker>("Quillo.Linker.CanvasBlocker",
                                 {.fullName = "Quillo.Linker.CanvasBlocker", .onePerObject = true})
        .Base<CanvasBlocker>();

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
    // Lists no fields or methods of its own; the base entry names them.
    r.Add<Linker::WarningPanel>("Quillo.Linker.WarningPanel", {.fullName = "Quillo.Linker.WarningPanel"})
        .Base<WarningPanel>();

    // Several of these fields depend on each other. order_of_view matters only while
    // contains_external_links is set, because the panel otherwise never joins the ordered views.
    // anim_duration sets the length of the tween and also how long clicks on the blocker are
    // ignored after a change.
    r.Add<DialoguePanel>("DialoguePanel", {.fullName = "Quillo.DialoguePanel"})
        .Field("pannel", &DialoguePanel::pannel)
        .Field("blocker", &DialoguePanel::blocker)
        .Field("anim_duration", &DialoguePanel::anim_duration)
        .Field("contains_external_links", &DialoguePanel::contains_external_links)
        .Field("disable_on_overlap_view", &DialoguePanel::disable_on_overlap_view)
        .Field("order_of_view", &DialoguePanel::order_of_view)
        .Method("TogglePannel", &DialoguePanel::TogglePannel)
        .Method("OpenSettingsPannel", &DialoguePanel::OpenSettingsPannel)
        .Method("ActivateView", &DialoguePanel::ActivateView)
        .Method("OnBlockerClick", &DialoguePanel::OnBlockerClick);
    // Another name for the same set of fields and methods, so data written for either name fills
    // the same members.
    r.Add<SettingsPanel>("SettingsPanel", {.fullName = "Quillo.SettingsPanel"}).Base<DialoguePanel>();
    r.Add<Linker::DialoguePanel>("Quillo.Linker.DialoguePanel", {.fullName = "Quillo.Linker.DialoguePanel"})
        .Base<DialoguePanel>();
    // Registered directly on DialoguePanel, as SettingsPanel is, which makes the two siblings in
    // the registry rather than one the base of the other.
    r.Add<Linker::SettingsPanel>("Quillo.Linker.SettingsPanel", {.fullName = "Quillo.Linker.SettingsPanel"})
        .Base<DialoguePanel>();
    // Adds two fields to those of DialoguePanel and, unlike its base, is marked as one per object.
    r.Add<PausePanel>("PausePanel", {.fullName = "Quillo.PausePanel", .onePerObject = true})
        .Base<DialoguePanel>()
        .Field("show_on_esc", &PausePanel::show_on_esc)
        .Field("ignore_application_pause", &PausePanel::ignore_application_pause);
    r.Add<Linker::PausePanel>("Quillo.Linker.PausePanel",
                              {.fullName = "Quillo.Linker.PausePanel", .onePerObject = true})
        .Base<PausePanel>();
    // ShowQuitDialogue is cast to the form without arguments, because the bare name of an
    // overloaded method does not tell the compiler which one to take. HideDialogue is passed
    // without a cast.
    r.Add<QuitMenu>("QuitMenu", {.fullName = "Quillo.QuitMenu", .onePerObject = true})
        .Field("localizationKey", &QuitMenu::localizationKey)
        .Field("defaultMessage", &QuitMenu::defaultMessage)
        .Method("ShowQuitDialogue", static_cast<void (QuitMenu::*)()>(&QuitMenu::ShowQuitDialogue))
        .Method("HideDialogue", &QuitMenu::HideDialogue);
    r.Add<Linker::QuitMenu>("Quillo.Linker.QuitMenu",
                            {.fullName = "Quillo.Linker.QuitMenu", .onePerObject = true})
        .Base<QuitMenu>();
    // OnShown and OnHide are entered as fields, not as methods: they are members that data can
    // fill, not calls it can make.
    r.Add<OrderedGameObject>("OrderedGameObject",
                             {.fullName = "Quillo.OrderedGameObject", .onePerObject = true})
        .Field("order", &OrderedGameObject::order)
        .Field("OnShown", &OrderedGameObject::OnShown)
        .Field("OnHide", &OrderedGameObject::OnHide);

    // Declares that the component needs a RectTransform beside it. The two ignore flags are the
    // only values data can set here.
    r.Add<Utility::SafeAreaContainer>("SafeAreaContainer",
                                      {.fullName = "Quillo.Utility.SafeAreaContainer", .onePerObject = true})
        .Requires<eng::RectTransform>()
        .Field("ignoreX", &Utility::SafeAreaContainer::ignoreX)
        .Field("ignoreY", &Utility::SafeAreaContainer::ignoreY);
    // vAlign and hAlign are the fields the two name tables at the top serve, so "top" or "left"
    // can stand for a value.
    r.Add<Utility::SafeAreaAlignment>("SafeAreaAlignment",
                                      {.fullName = "Quillo.Utility.SafeAreaAlignment", .onePerObject = true})
        .Field("awakeApply", &Utility::SafeAreaAlignment::awakeApply)
        .Field("relativeSafeArea", &Utility::SafeAreaAlignment::relativeSafeArea)
        .Field("vAlign", &Utility::SafeAreaAlignment::vAlign)
        .Field("hAlign", &Utility::SafeAreaAlignment::hAlign)
        .Field("xOffset", &Utility::SafeAreaAlignment::xOffset)
        .Field("yOffset", &Utility::SafeAreaAlignment::yOffset)
        .Method("SetAlignment", &Utility::SafeAreaAlignment::SetAlignment);

    using namespace Localization;
    // The using directive above shortens only the C++ names from here on; the registered full
    // names still spell out the Localization part.
    r.Add<LangButton>("LangButton", {.fullName = "Quillo.Localization.LangButton", .onePerObject = true})
        .Requires<eng::Image>()
        .Field("lang_array", &LangButton::lang_array)
        .Field("img", &LangButton::img)
        .Field("parentSettings", &LangButton::parentSettings)
        .Field("toggles_parrent", &LangButton::toggles_parrent)
        .Field("toggle_prefab", &LangButton::toggle_prefab)
        .Field("language_text", &LangButton::language_text)
        .Method("SpawnToggles", &LangButton::SpawnToggles);
    // Contributes lang alone; the rest comes from ToggleButton, a base that this function does not
    // register itself.
    r.Add<LangToggle>("LangToggle", {.fullName = "Quillo.Localization.LangToggle", .onePerObject = true})
        .Base<ToggleButton>()
        .Field("lang", &LangToggle::lang);
    // "Slider" and "Rotator" begin with a capital, unlike their neighbours, and the strings keep
    // that.
    r.Add<SlidingPanel>("SlidingPanel",
                        {.fullName = "Quillo.Localization.SlidingPanel", .onePerObject = true})
        .Field("default_hidden", &SlidingPanel::default_hidden)
        .Field("Slider", &SlidingPanel::Slider)
        .Field("Rotator", &SlidingPanel::Rotator)
        .Field("scroller", &SlidingPanel::scroller)
        .Field("slide_direction", &SlidingPanel::slide_direction)
        .Field("sliderDeuration", &SlidingPanel::sliderDeuration)
        .Method("ShowMenu", &SlidingPanel::ShowMenu);
    r.Add<Linker::SlidingPanel>("Quillo.Linker.SlidingPanel",
                                {.fullName = "Quillo.Linker.SlidingPanel", .onePerObject = true})
        .Base<SlidingPanel>();

    // No onePerObject here, so the default of the options applies, as it does for the Linker entry
    // below.
    r.Add<ServiceMessage>("ServiceMessage", {.fullName = "Quillo.ServiceMessage"})
        .Field("message", &ServiceMessage::message)
        .Method("HideMessage", &ServiceMessage::HideMessage);
    r.Add<Linker::ServiceMessage>("Quillo.Linker.ServiceMessage",
                                  {.fullName = "Quillo.Linker.ServiceMessage"})
        .Base<ServiceMessage>();
}

}  // namespace Quillo
