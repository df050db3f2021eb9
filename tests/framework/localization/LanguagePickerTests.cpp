// The language picker: the flag button and its caption, one toggle per offered language, and the
// sliding list that scrolls to the current language.
#include <string>
#include <vector>

#include "engine/ui/ScrollRect.h"
#include "framework/localization/LangButton.h"
#include "framework/localization/LangToggle.h"
#include "framework/localization/Languages.h"
#include "framework/localization/LocalizationManager.h"
#include "framework/localization/SlidingPanel.h"
#include "framework/screen/PauseManager.h"
#include "tests/framework/FrameworkTest.h"

using namespace Quillo;
using namespace Quillo::Localization;
using L = Languages::Language;
using nlohmann::json;

namespace {

json Rect(json size) {
    return {{"type", "RectTransform"}, {"fields", {{"sizeDelta", std::move(size)}}}};
}

// The toggle is authored switched off, so one that a test finds on was switched on by the code
// under test. Its group is given as a full path, so it refers to the Content object that
// PickerScene builds.
json ToggleObject(const std::string& language) {
    return {{"name", language},
            {"components",
             {Rect({200, 80}),
              {{"type", "Image"}},
              {{"type", "Toggle"},
               {"fields", {{"isOn", false}, {"group", {{"path", "Canvas/Settings/Panel/Scroll/Content"}}}}}},
              {{"type", "LangToggle"}, {"fields", {{"lang", language}}}}}}};
}

// A settings area: the flag button with its caption, and the sliding panel with an arrow and a list
// of toggles (for Italian too, which the test builds do not offer).
json PickerScene(const json& flags) {
    // References between objects are written as paths from the scene's root, so this one has to
    // match the names and the nesting built below.
    const std::string panel = "Canvas/Settings/Panel";
    json toggles = json::array();
    // The order matters to the scrolling test: with Italian left out, French is the fourth of
    // five. None of these toggles is in the order of the flags given to the button.
    for (const char* language : {"English", "Russian", "German", "French", "Italian", "Spanish"})
        toggles.push_back(ToggleObject(language));
    // The content is 500 high inside a view of 100, which leaves 400 to scroll; with nothing to
    // scroll, the normalized position would say nothing about the chosen language.
    const json content = {{"name", "Content"},
                          {"components", {Rect({200, 500}), {{"type", "ToggleGroup"}}}},
                          {"children", toggles}};
    const json scroll = {
        {"name", "Scroll"},
        {"components",
         {Rect({200, 100}),
          {{"type", "ScrollRect"},
           {"fields", {{"content", {{"path", panel + "/Scroll/Content"}}}, {"horizontal", false}}}}}},
        {"children", {content}}};
    // Anchored at the bottom of its parent, so that its local position and its anchored position
    // differ; an authored slider other than its own rect is not used.
    const json sliding = {
        {"name", "Panel"},
        {"components",
         {{{"type", "RectTransform"},
           {"fields", {{"sizeDelta", {200, 300}}, {"anchorMin", {0.5, 0}}, {"anchorMax", {0.5, 0}}}}},
          {{"type", "SlidingPanel"},
           {"fields",
            {{"Rotator", {{"path", panel + "/Arrow"}}},
             {"Slider", {{"path", panel + "/Arrow"}}},
             {"slide_direction", {0, 1}}}}}}},
        {"children", {{{"name", "Arrow"}, {"components", {Rect({20, 20})}}}, scroll}}};
    // parentSettings names the whole settings area and not the button, so hiding it takes the
    // button, the caption and the panel away together.
    const json button = {
        {"name", "Button"},
        {"components",
         {Rect({100, 100}),
          {{"type", "LangButton"},
           {"fields",
            {{"lang_array", flags},
             {"parentSettings", {{"path", "Canvas/Settings"}}},
             {"language_text", {{"path", "Canvas/Settings/Button/Caption"}}}}}}}},
        {"children", {{{"name", "Caption"}, {"components", {Rect({200, 40}), {{"type", "Text"}}}}}}}};
    const json settings = {
        {"name", "Settings"}, {"components", {Rect({400, 600})}}, {"children", {button, sliding}}};
    return {{"objects",
             {{{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", {settings}}}}}};
}

class PickerTest : public FrameworkTest {
protected:
    // The device language, the settings and the listener have to be in place before Start, because
    // the start-up picks the language and loads it, and `loaded` must catch that first load.
    // `available` is pasted into the settings as raw JSON, so it must be a JSON list. The default
    // flags hold a name that is no language, an empty one and one in lower case, and leave German
    // out.
    void StartPicker(const char* device, const char* available,
                     const json& flags = json::array({"English", "russian", "Flag", "", "French",
                                                      "Spanish"})) {
        h.engine().App().facts.systemLanguage = device;
        h.engine().Assets().Override("ProjectSettings",
                                     std::string(R"({"available_languages": )") + available + "}");
        h.DefineScene("Menu", PickerScene(flags));
        LocalizationManager::OnLanguageLoaded() += eng::Delegate<L>([this](L l) { loaded.push_back(l); });
        h.Start("Menu");
        h.Step();
    }
    LangButton* Button() { return h.Find("Canvas/Settings/Button")->GetComponent<LangButton>(); }
    SlidingPanel* Panel() { return h.Find("Canvas/Settings/Panel")->GetComponent<SlidingPanel>(); }
    // Null when the list has no such object. The tests use the result unchecked, so they ask for
    // names that PickerScene puts in the list.
    eng::Toggle* ToggleOf(const std::string& language) {
        eng::GameObject* o = h.Find("Canvas/Settings/Panel")->FindChild("Scroll/Content/" + language);
        return o ? o->GetComponent<eng::Toggle>() : nullptr;
    }
    // Reads the local position, not the anchored one: with the panel anchored at the bottom of its
    // parent the two differ, and the slide is measured from a local y of 0.
    float SliderY() { return Panel()->transform().LocalPosition().y; }
    float ArrowZ() { return Panel()->Rotator->transform().LocalEulerAngles().z; }
    std::vector<L> loaded;
};

// Italian is missing here although the scene has a toggle for it, which gives the tests one toggle
// that must be hidden and not counted.
constexpr const char* kFive = R"(["English", "Russian", "German", "French", "Spanish"])";

}  // namespace

TEST_F(PickerTest, TheButtonShowsTheFlagAndCaptionOfTheLanguageAsItChanges) {
    StartPicker("English", kFive);
    EXPECT_TRUE(h.log().ContainsExact("LangButton: Key are not language Flag"));
    LangButton* button = Button();
    EXPECT_EQ(button->GetButtonImage()->sprite, "English");
    EXPECT_EQ(button->language_text->text, "Language: English");

    // No frame is stepped before the checks: the picture and the caption have to change within the
    // call.
    Languages::SetLanguage(L::Russian);
    EXPECT_EQ(button->GetButtonImage()->sprite, "russian");  // the flag's name ignores letter case
    EXPECT_EQ(button->language_text->text, "Язык: Русский");

    // A language without a flag keeps the last picture.
    h.ExpectError("No language icon for German");
    // Called directly, without changing the language. German is not among the default flags, so
    // the picture stays while the caption still moves on to German.
    button->SetSprite(L::German);
    EXPECT_EQ(button->GetButtonImage()->sprite, "russian");
    EXPECT_EQ(button->language_text->text, "Sprache: Deutsche");

    struct Caption {
        L language;
        const char* text;
    };
    // Languages with a caption of their own come first; Arabic and None show the general form,
    // "Language: " followed by the language's name.
    for (const Caption& c : {Caption{L::Chinese, "语言中文"}, Caption{L::Hindi, "भाषा हिंदी"},
                             Caption{L::Arabic, "Language: Arabic"}, Caption{L::None, "Language: None"}})
        EXPECT_EQ(LangButton::GetLangText(c.language), c.text);
}

TEST_F(PickerTest, ABuildWithOneLanguageHidesTheLanguageSettings) {
    StartPicker("English", R"(["English"])");
    EXPECT_FALSE(h.Find("Canvas")->FindChild("Settings")->ActiveSelf());
}

TEST_F(PickerTest, TheCurrentLanguagesToggleIsOnWithoutAReloadAndAnotherSwitches) {
    // French is not the first in the list, so its toggle being on cannot come from the group or
    // the scene picking the first one.
    StartPicker("French", kFive);
    EXPECT_TRUE(ToggleOf("French")->isOn);
    EXPECT_FALSE(ToggleOf("English")->isOn);
    EXPECT_FALSE(ToggleOf("Italian")->gameObject().ActiveSelf());  // not offered
    EXPECT_EQ(loaded, std::vector<L>{L::French});                  // the start-up's load only

    // Switching a toggle on is what a tap does: the language has changed by the time the call
    // returns, so no frame is needed.
    ToggleOf("Spanish")->SetIsOn(true);
    EXPECT_EQ(LocalizationManager::GetLanguage(), L::Spanish);
    EXPECT_FALSE(ToggleOf("French")->isOn);  // the group switched it off, which asks for nothing
    // One new entry. Had French asked for anything when the group switched it off, a third would
    // stand here.
    EXPECT_EQ(loaded, (std::vector<L>{L::French, L::Spanish}));
}

TEST_F(PickerTest, SlidingOutScrollsToTheCurrentLanguageAtTheNextFrame) {
    StartPicker("French", kFive);
    SlidingPanel* panel = Panel();
    ASSERT_EQ(panel->children.size(), 5u);  // the Italian toggle is not counted
    eng::ScrollRect* scroll = panel->scroller.Get();
    // Set to the top first, so that the later position can only come from ShowMenu.
    scroll->SetVerticalNormalizedPosition(1);
    panel->ShowMenu();
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);
    h.Step();
    // Position 1 is the top and 0 the bottom. French has index 3 and the last of the five has
    // index 4, so the position is 1 - 3/4 = 0.25.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.25f, 1e-4f);  // French is the fourth of five

    // Out by its own height over half a second of game time, the arrow turning to 180 degrees.
    h.StepSeconds(0.55f);
    // The distance is the panel's height of 300 along slide_direction (0, 1). The 0.55 seconds
    // leave a margin past the half second that the slide takes.
    EXPECT_NEAR(SliderY(), 300, 1e-3f);
    EXPECT_NEAR(ArrowZ(), 180, 1e-3f);
    EXPECT_FALSE(panel->isMoving);
    // The scene names the arrow as the slider, so this shows that the panel put its own rect in
    // its place.
    EXPECT_EQ(panel->Slider.Get(), panel->GetComponent<eng::RectTransform>());
    // The layout pass keeps it there.
    h.Step(2);
    EXPECT_NEAR(SliderY(), 300, 1e-3f);
}

TEST_F(PickerTest, ASecondPressTurnsTheSlideBackFromWhereItStandsAndAPauseHoldsIt) {
    StartPicker("English", kFive);
    SlidingPanel* panel = Panel();
    EXPECT_EQ(SliderY(), 0);
    panel->ShowMenu();
    // Half of the slide's time, so about half of the 300. The wide bounds leave room for whole
    // frames and for the pace of the movement.
    h.StepSeconds(0.25f);
    const float midway = SliderY();
    EXPECT_GT(midway, 100);
    EXPECT_LT(midway, 200);
    const float arrowMidway = ArrowZ();

    // The state turns at once, while the slider is still on its way; the position follows over the
    // next frames.
    panel->ShowMenu();
    EXPECT_FALSE(panel->sliderShown);
    h.Step(3);
    EXPECT_LT(SliderY(), midway);
    EXPECT_LT(ArrowZ(), arrowMidway);

    PauseManager::SetPause(true);
    // Two frames pass before the position is taken, so that the pause has taken hold. The full
    // second after it is twice the length of a slide.
    h.Step(2);
    const float held = SliderY();
    h.StepSeconds(1.0f);
    EXPECT_EQ(SliderY(), held);
    PauseManager::SetPause(false);
    // Longer than a whole slide, so the way back is finished from wherever the pause held it.
    h.StepSeconds(0.6f);
    EXPECT_NEAR(SliderY(), 0, 1e-3f);
    EXPECT_NEAR(ArrowZ(), 0, 1e-3f);
    EXPECT_FALSE(panel->isMoving);
}

TEST_F(PickerTest, SpawningTogglesMakesOneCopyPerFlagInTheParentsGroup) {
    // "English" and "english" name one language. The later entry wins both the place and the
    // picture, so four flags give three toggles.
    StartPicker("English", kFive, json::array({"English", "German", "english", "Russian"}));
    // The template has a scale of 0.5, no group and no language, so the values checked below must
    // be set by SpawnToggles.
    h.engine().Templates().Define(
        "LangToggle", {{"objects",
                        {{{"name", "LangToggle"},
                          {"scale", 0.5},
                          {"components",
                           {Rect({200, 80}),
                            {{"type", "Image"}},
                            {{"type", "Toggle"},
                             {"fields", {{"isOn", false}, {"targetGraphic", {{"path", "LangToggle"}}}}}},
                            {{"type", "LangToggle"}}}}}}}});
    LangButton* button = Button();
    eng::GameObject* content = h.Find("Canvas/Settings/Panel")->FindChild("Scroll/Content");
    button->toggles_parrent = content;
    button->toggle_prefab = {"LangToggle"};
    button->SpawnToggles();
    h.Step();

    // German, then English (its later flag), then Russian; the old toggles are gone.
    ASSERT_EQ(content->ChildCount(), 3);
    const char* names[] = {"German", "English", "Russian"};
    // The picture keeps the flag's own spelling, while the object is named after the language:
    // "english" here against "English" above.
    const char* sprites[] = {"German", "english", "Russian"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        eng::GameObject* copy = content->Child(i);
        EXPECT_EQ(copy->Name(), names[i]);
        EXPECT_EQ(copy->transform().LocalScale().x, 1.0f);
        EXPECT_EQ(copy->GetComponent<eng::Image>()->sprite, sprites[i]);
        EXPECT_EQ(Languages::NameOf(copy->GetComponent<LangToggle>()->lang), names[i]);
        EXPECT_TRUE(copy->ActiveSelf());
    }
    content->Child(2)->GetComponent<eng::Toggle>()->SetIsOn(true);
    EXPECT_EQ(LocalizationManager::GetLanguage(), L::Russian);
    EXPECT_FALSE(content->Child(1)->GetComponent<eng::Toggle>()->isOn);  // one group
}
