// Modal panels: the dialogue panel's guard and overlap rules, the pause panel that follows the pause
// and the back key, the quit menu, and scene objects in the overlay stack.
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/testing/Touch.h"
#include "framework/dialogs/DialoguePanel.h"
#include "framework/dialogs/OrderedGameObject.h"
#include "framework/dialogs/PausePanel.h"
#include "framework/dialogs/QuitMenu.h"
#include "framework/dialogs/WarningPanel.h"
#include "framework/localization/LocalizationManager.h"
#include "framework/scenes/SceneLoaderBase.h"
#include "framework/screen/PauseManager.h"
#include "framework/core/AdsInterop.h"
#include "tests/framework/FrameworkTest.h"

using namespace Quillo;
using nlohmann::json;

namespace {

// A canvas with one panel object "Canvas/Dialog" carrying `panelType` (fields merged in), its blocker
// "Blocker" (the whole screen) and its panel "Panel" (300 x 200 in the middle).
json PanelScene(const std::string& panelType, json fields = json::object()) {
    // The links are set on the by-value copy of the fields after the caller's own values, so they
    // win over any entry of the same name. The paths name objects inside this scene.
    fields["pannel"] = {{"path", "Canvas/Dialog/Panel"}};
    fields["blocker"] = {{"path", "Canvas/Dialog/Blocker"}};
    // A rect stretched over its parent: anchors at opposite corners and no extra size. The dialog
    // and its blocker both use it.
    auto full = [] {
        return json{{"type", "RectTransform"},
                    {"fields", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}}};
    };
    // Blocker comes before Panel among the children, so the panel is drawn over it and taps in the
    // middle reach the panel first.
    return {{"objects",
             {{{"name", "Canvas"},
               {"components", {{{"type", "Canvas"}}}},
               {"children",
                {{{"name", "Dialog"},
                  {"components", {full(), {{"type", panelType}, {"fields", fields}}}},
                  {"children",
                   {{{"name", "Blocker"},
                     {"components", {full(), {{"type", "Image"}, {"fields", {{"color", "#00000080"}}}}}}},
                    {{"name", "Panel"},
                     {"components",
                      {{{"type", "RectTransform"}, {"fields", {{"sizeDelta", {300, 200}}}}},
                       {{"type", "Image"}}}}}}}}}}}}}};
}

// Starts in the empty scene A; Load then replaces it with a scene "Menu" that holds one panel. The
// harness steps time, so the animation checks can stop partway through a move.
class PanelTest : public FrameworkTest {
protected:
    void SetUp() override {
        h.DefineScene("A", {{"objects", json::array()}});
        h.Start("A");
        h.Step();
    }
    // Defines "Menu" anew on each call, so a test can load several variants in turn. The scene
    // owns the returned panel, and the next scene load makes the pointer invalid.
    template <class T>
    T* Load(const std::string& type, json fields = json::object()) {
        h.DefineScene("Menu", PanelScene(type, std::move(fields)));
        h.LoadScene("Menu");
        return h.Find("Canvas/Dialog")->GetComponent<T>();
    }
    static float Scale(const DialoguePanel* p) { return p->pannel->transform().LocalScale().x; }
    static bool Shown(const DialoguePanel* p) { return p->pannel->gameObject().ActiveSelf(); }
    // The injected key is handled in the step that follows, so its effects can be checked as soon
    // as this returns.
    void Escape() {
        eng::Input::InjectKeyPress(eng::KeyCode::Escape);
        h.Step();
    }
    // Taps the blocker away from the panel, with the down and up in one frame.
    void TapBlocker() { eng::testing::Tap(h, {10, 10}, 0); }
};

}  // namespace

TEST_F(PanelTest, EveryPanelStartsHiddenAndScalesInAndOutInUnscaledTime) {
    auto* panel = Load<DialoguePanel>("DialoguePanel");
    EXPECT_FALSE(Shown(panel));
    EXPECT_FALSE(panel->blocker->ActiveSelf());
    EXPECT_EQ(Scale(panel), 0.0f);
    std::vector<bool> told;
    panel->OnVisibleChanged += eng::Delegate<bool>([&](bool v) { told.push_back(v); });

    // Stops game time, so the scaling can only advance on unscaled time.
    h.engine().Time().SetTimeScale(0);
    panel->TogglePannel();
    EXPECT_TRUE(Shown(panel));
    EXPECT_TRUE(panel->isVisible());
    h.StepSeconds(0.1f);
    // Half the scale after 0.1 s means the move takes about 0.2 s; the next 0.15 s carry it past
    // the end.
    EXPECT_NEAR(Scale(panel), 0.5f, 0.1f);
    h.StepSeconds(0.15f);
    EXPECT_NEAR(Scale(panel), 1.0f, 1e-4f);

    panel->TogglePannel();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(Shown(panel));  // until the scale reaches 0
    h.StepSeconds(0.1f);
    EXPECT_TRUE(Shown(panel));
    h.StepSeconds(0.15f);
    EXPECT_FALSE(Shown(panel));
    // One report for each toggle, and none for the end of the animations.
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

TEST_F(PanelTest, ABlockerClickRightAfterOpeningIsIgnoredAndALaterOneCloses) {
    auto* panel = Load<DialoguePanel>("DialoguePanel");
    // The first argument shows or hides, the second asks for the animation.
    panel->ShowPannel(true, true);
    TapBlocker();
    EXPECT_TRUE(panel->isVisible());
    // Waits out the short guard after opening, so the same tap now counts as a request to close.
    h.StepSeconds(0.2f);
    TapBlocker();
    EXPECT_FALSE(panel->isVisible());

    // Reopening in the middle of the hide starts from the scale it had reached.
    h.StepSeconds(0.1f);
    const float midway = Scale(panel);
    panel->ShowPannel(true, true);
    h.Step();
    // A restart from 0 would be at roughly 0.08 after one frame, below the midway value, so a
    // larger scale shows that the move went on from where it was.
    EXPECT_GT(Scale(panel), midway);
    EXPECT_LT(Scale(panel), 1.0f);
}

TEST_F(PanelTest, ACoveredPanelWithLinksClosesOrOnlyHidesUntilUncovered) {
    for (bool closes : {true, false}) {
        SCOPED_TRACE(closes);
        // Having links puts the panel on the ordered stack. The second flag decides whether being
        // covered closes it for good or only hides it.
        auto* panel = Load<DialoguePanel>(
            "DialoguePanel", {{"contains_external_links", true}, {"disable_on_overlap_view", closes}});
        panel->ShowPannel(true, true);
        h.StepSeconds(0.25f);
        EXPECT_EQ(OrderedViewsManager::Count(), 1);

        WarningPanel* box = WarningPanel::Show("above", false, true);
        h.StepSeconds(0.25f);
        EXPECT_FALSE(Shown(panel));
        // With closes set, the panel gives up its visible state and its place, leaving the box
        // alone in the stack. Otherwise isVisible stays true while nothing is drawn, and both
        // views are counted.
        EXPECT_EQ(panel->isVisible(), !closes);
        EXPECT_EQ(OrderedViewsManager::Count(), closes ? 1 : 2);

        box->HideMessage();
        // Covers the half second the box takes to end and gives an uncovered panel time to
        // reappear.
        h.StepSeconds(0.6f);
        EXPECT_EQ(Shown(panel), !closes);
        EXPECT_EQ(OrderedViewsManager::Count(), closes ? 0 : 1);
        // Empties the stack, so the next round starts from a count of 0.
        panel->ShowPannel(false, false);
        EXPECT_EQ(OrderedViewsManager::Count(), 0);
    }
}

TEST_F(PanelTest, EscapePausesWithThePanelAndEscapeAgainResumes) {
    auto* panel = Load<PausePanel>("PausePanel");
    Escape();
    EXPECT_TRUE(PauseManager::IsPaused());
    // The panel still has to animate while the time scale is 0, which is why it runs on unscaled
    // time.
    EXPECT_EQ(h.engine().Time().TimeScale(), 0.0f);
    EXPECT_TRUE(Shown(panel));
    TapBlocker();  // too soon after opening
    EXPECT_TRUE(PauseManager::IsPaused());
    h.StepSeconds(0.2f);
    EXPECT_NEAR(Scale(panel), 1.0f, 1e-4f);

    Escape();
    EXPECT_FALSE(PauseManager::IsPaused());
    h.StepSeconds(0.22f);
    EXPECT_FALSE(Shown(panel));

    Escape();
    h.StepSeconds(0.3f);
    TapBlocker();  // after the guard: resumes, and the panel follows
    EXPECT_FALSE(PauseManager::IsPaused());
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(PanelTest, ThePausePanelFollowsThePauseWhenReenabledAndResumesWhenItGoes) {
    auto* panel = Load<PausePanel>("PausePanel");
    PauseManager::SetPause(true);
    panel->SetEnabled(false);
    EXPECT_FALSE(PauseManager::IsPaused());  // disabling resumes
    // Disabling resumed the game but the panel may still be showing, so it is hidden here to give
    // the next check a known start.
    panel->ShowPannel(false, false);

    PauseManager::SetPause(true);
    EXPECT_FALSE(panel->isVisible());  // a disabled panel does not follow
    panel->SetEnabled(true);
    EXPECT_TRUE(panel->isVisible());
    h.StepSeconds(0.1f);
    EXPECT_GT(Scale(panel), 0.0f);
    EXPECT_LT(Scale(panel), 1.0f);  // with animation

    // A pause change under a full-screen ad leaves the panel where it is.
    ADS::Core::AdsInterop::isFullscreenAdVisible(true);
    PauseManager::SetPause(false);
    EXPECT_TRUE(panel->isVisible());
    ADS::Core::AdsInterop::isFullscreenAdVisible(false);

    // A scene change takes the panel away: the game is not left paused.
    PauseManager::SetPause(true);
    h.LoadScene("A");
    EXPECT_FALSE(PauseManager::IsPaused());
    Escape();  // its key handler went with it
    EXPECT_FALSE(PauseManager::IsPaused());
}

TEST_F(PanelTest, APausePanelMadeDuringAPauseHidesAtItsFirstFrame) {
    // The pause comes before the panel exists. The new panel hides itself without ending a pause
    // it did not start.
    PauseManager::SetPause(true);
    auto* panel = Load<PausePanel>("PausePanel");
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(Shown(panel));
    EXPECT_TRUE(PauseManager::IsPaused());
}

TEST_F(PanelTest, GoingToTheBackgroundPausesOnlyWhenAsked) {
    for (bool ignore : {true, false}) {
        SCOPED_TRACE(ignore);
        Load<PausePanel>("PausePanel", {{"ignore_application_pause", ignore}});
        h.engine().App().PostPause(true);
        h.Step();
        // Returning to the foreground does not resume the game: if the pause was taken, it is
        // still in force at the check below.
        h.engine().App().PostPause(false);
        h.Step();
        EXPECT_EQ(PauseManager::IsPaused(), !ignore);
        // The pause is static state and would otherwise carry over into the next round.
        PauseManager::SetPause(false);
    }
}

TEST_F(PanelTest, TheScreenSleepsWhilePausedOnlyWhereAKeepAwakeOfferWouldKeepItOn) {
    using SceneManagement::SceneLoaderBase;
    using SceneManagement::SleeplessSceneOffer;
    eng::Application& app = h.engine().App();
    // No keep-awake offer: the setting is left alone.
    Load<PausePanel>("PausePanel");
    PauseManager::SetPause(true);
    PauseManager::SetPause(false);
    EXPECT_EQ(app.sleepTimeout, eng::Application::kSleepSystem);

    // "Menu" is the scene being played and "Elsewhere" is not. Pausing sets the timeout to 60 in
    // both rounds, but resuming restores never-sleep only when the current scene is listed.
    for (const char* listed : {"Menu", "Elsewhere"}) {
        SCOPED_TRACE(listed);
        auto offer = std::make_shared<SleeplessSceneOffer>();
        offer->slepless_scenes = {listed};
        SceneLoaderBase::AddOffer(offer);
        Load<PausePanel>("PausePanel");
        PauseManager::SetPause(true);
        EXPECT_EQ(app.sleepTimeout, 60);
        PauseManager::SetPause(false);
        EXPECT_EQ(app.sleepTimeout, std::string(listed) == "Menu" ? eng::Application::kSleepNever : 60);
        // The loader keeps the offer after this round, so leaving it in place would affect the
        // next one.
        SceneLoaderBase::RemoveOffer(offer);
    }
}

namespace {

// Borrows the empty start scene and the Escape helper from PanelTest, and loads a scene that holds
// just a quit menu.
class QuitMenuTest : public PanelTest {
protected:
    QuitMenu* LoadMenu() {
        h.DefineScene("Menu", {{"objects", {{{"name", "Quit"}, {"components", {{{"type", "QuitMenu"}}}}}}}});
        h.LoadScene("Menu");
        return h.Find("Quit")->GetComponent<QuitMenu>();
    }
};

}  // namespace

TEST_F(QuitMenuTest, EscapeAsksAndEscapeAgainClosesAndAcceptQuits) {
    QuitMenu* menu = LoadMenu();
    Escape();
    WarningPanel* box = menu->panel.Get();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->warning_text->text, "Do you want to quit ?");  // no text table holds the key
    EXPECT_TRUE(box->accept_button->gameObject().ActiveSelf());
    EXPECT_TRUE(box->cancel_button->gameObject().ActiveSelf());
    EXPECT_EQ(OrderedViewsManager::Count(), 1);

    Escape();
    EXPECT_TRUE(box->disposed);
    Escape();  // while it ends it still counts: nothing reopens
    EXPECT_EQ(menu->panel.Get(), box);
    h.StepSeconds(0.6f);
    // The menu's link empties by itself once the box is destroyed, and from then on Escape can
    // open a new one.
    EXPECT_FALSE(menu->panel);

    Escape();
    box = menu->panel.Get();
    ASSERT_NE(box, nullptr);
    box->accept_button->onClick.Invoke();
    EXPECT_TRUE(h.engine().App().QuitRequested());
    EXPECT_FALSE(box->disposed);  // accepting does not close
}

TEST_F(QuitMenuTest, TheQuestionComesFromTheTextTableAndCancelOrTheBackgroundClose) {
    Localization::LocalizationText table;
    table.data = {{"quit_dialogue", "Leave the game?"}};
    // The table is set before the question is asked, so the box takes its text from the
    // "quit_dialogue" key instead of the built-in wording.
    LocalizationManager::set_localization_text(table);
    QuitMenu* menu = LoadMenu();
    menu->ShowQuitDialogue();
    EXPECT_EQ(menu->panel->warning_text->text, "Leave the game?");
    menu->panel->cancel_button->onClick.Invoke();
    EXPECT_TRUE(menu->panel->disposed);
    h.StepSeconds(0.6f);

    menu->ShowQuitDialogue();
    // The new box needs a frame to be laid out before a tap can be aimed at its background.
    h.Step();
    eng::testing::Tap(h, {5, 5});
    EXPECT_TRUE(menu->panel->disposed);

    menu->HideDialogue();
    // HideDialogue drops the link at once, while a close by button leaves it set until the box has
    // ended.
    EXPECT_FALSE(menu->panel);
    // A disabled menu no longer reacts to the key, so Escape opens nothing.
    menu->SetEnabled(false);
    Escape();
    EXPECT_FALSE(menu->panel);
}

TEST_F(PanelTest, AnOrderedObjectHidesWhileCoveredAndStaysRegistered) {
    h.DefineScene("Menu",
                  {{"objects", {{{"name", "Banner"}, {"components", {{{"type", "OrderedGameObject"}}}}}}}});
    h.LoadScene("Menu");
    eng::GameObject* banner = h.Find("Banner");
    auto* ordered = banner->GetComponent<OrderedGameObject>();
    std::vector<std::string> told;
    ordered->OnShown.AddListener(eng::Delegate<>([&] { told.push_back("shown"); }));
    ordered->OnHide.AddListener(eng::Delegate<>([&] { told.push_back("hidden"); }));
    // The object joined the stack when its scene was loaded, without any call from the test.
    EXPECT_EQ(OrderedViewsManager::Count(), 1);

    WarningPanel* box = WarningPanel::Show("over", false, true);
    // Covering switches the object off at once, yet it keeps its place: the count of 2 is the
    // banner and the box.
    EXPECT_FALSE(banner->ActiveSelf());
    EXPECT_EQ(OrderedViewsManager::Count(), 2);
    box->HideMessage();
    h.StepSeconds(0.6f);
    EXPECT_TRUE(banner->ActiveSelf());
    EXPECT_EQ(OrderedViewsManager::Count(), 1);
    EXPECT_EQ(told, (std::vector<std::string>{"hidden", "shown"}));

    // Switched off by anyone else, it leaves the stack; destroyed, it leaves without a lost-view warning.
    banner->SetActive(false);
    EXPECT_EQ(OrderedViewsManager::Count(), 0);
    banner->SetActive(true);
    EXPECT_EQ(OrderedViewsManager::Count(), 1);
    eng::Destroy(banner);
    // Destruction takes effect during the step, so the stack is checked after it.
    h.Step();
    EXPECT_EQ(OrderedViewsManager::Count(), 0);
    EXPECT_FALSE(h.log().Contains("was removed from memory"));
}
