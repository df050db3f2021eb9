// The message box and the status line: their templates, buttons, background clicks, close timing and
// what happens without the templates.
#include <string>
#include <vector>

#include "engine/testing/Touch.h"
#include "engine/ui/RectTransform.h"
#include "framework/dialogs/ServiceMessage.h"
#include "framework/dialogs/WarningPanel.h"
#include "framework/screen/PauseManager.h"
#include "framework/widgets/EndlessRotation.h"
#include "tests/framework/FrameworkTest.h"

using namespace Quillo;

namespace {

// The screen point of a UI element: the centre of its rect (overlay canvases lay out in pixels).
eng::Vector2 CentreOf(const eng::Component* c) {
    // Corners 0 and 2 are diagonally opposite, so their average is the centre of the rect.
    eng::Vector3 corners[4];
    c->GetComponent<eng::RectTransform>()->GetWorldCorners(corners);
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

// Shared fixture for the box and the status line: every test begins in scene A, and listeners made
// by Record write into one list, so a test can check both that they ran and in which order. The
// options go straight on to FrameworkTest, which lets derived fixtures change the platform, the
// language or the assets folder before the engine exists.
class MessageBoxTest : public FrameworkTest {
protected:
    explicit MessageBoxTest(eng::testing::HarnessOptions o = {}) : FrameworkTest(std::move(o)) {}
    void SetUp() override { StartInSceneA(); }

    // Taps the element through the UI (after a frame has laid the new box out).
    void TapUi(const eng::Component* c) {
        h.Step();
        eng::testing::Tap(h, CentreOf(c));
    }
    // A Ref turns false once its object is destroyed, whereas a raw pointer would dangle. Tests
    // that outlive their box ask through this.
    static bool Exists(const eng::Ref<WarningPanel>& box) { return static_cast<bool>(box); }
    // The animator enters a new state on a frame, so step once after opening or closing a box
    // before reading this.
    static std::string State(const WarningPanel* box) {
        return std::string(box->animator->GetCurrentAnimatorStateInfo().name);
    }
    std::vector<std::string> calls;
    // The delegate keeps a pointer to the fixture and its own copy of the label, so it may be
    // called repeatedly but not after the test has ended.
    eng::Delegate<> Record(std::string what) {
        return eng::Delegate<>([this, what] { calls.push_back(what); });
    }
};

}  // namespace

TEST_F(MessageBoxTest, TheTemplateBoxShowsOnlyWhatItsSettersAskFor) {
    WarningPanel* box = WarningPanel::Show("Hello", false, false)->SetTitle("Title");
    ASSERT_FALSE(box->is_empty_prefab);
    EXPECT_EQ(box->gameObject().Parent(), ServiceContainer::canvas_container());
    EXPECT_EQ(box->gameObject().SiblingIndex(), 0);  // below the fade: the canvas's first child
    EXPECT_EQ(WarningPanel::Current(), box);
    EXPECT_TRUE(WarningPanel::IsShown());
    EXPECT_TRUE(box->warning_text->gameObject().ActiveSelf());
    EXPECT_EQ(box->warning_text->text, "Hello");
    EXPECT_EQ(box->tigle_text->text, "Title");
    // These parts belong to the template but stay switched off until a setter asks for them; Show
    // and SetTitle ask for none of them.
    for (eng::Component* hidden :
         std::vector<eng::Component*>{box->accept_button.Get(), box->cancel_button.Get(), box->toggle.Get(),
                                      box->image.Get(), box->process_indicator.Get()})
        EXPECT_FALSE(hidden->gameObject().ActiveSelf()) << hidden->gameObject().Name();
    h.Step();
    EXPECT_EQ(State(box), "Show");

    // The first flag chooses the layer: false made the box above the canvas's first child, true
    // makes this one its last, drawn over everything else there.
    WarningPanel* above = WarningPanel::Show(true, false);
    EXPECT_EQ(above->gameObject().SiblingIndex(), ServiceContainer::canvas_container()->ChildCount() - 1);
}

TEST_F(MessageBoxTest, AcceptRunsItsListenerThenClosesAndTheBoxEndsHalfASecondLaterEvenWhilePaused) {
    // The true passed to OnAccept asks for a close after the listener. The last flag of Show puts
    // the box on the ordered stack, which is why the count below is 1.
    WarningPanel* box = WarningPanel::Show("Quit?", false, true)->OnAccept(Record("accept"), true);
    eng::Ref<WarningPanel> ref(box);
    EXPECT_TRUE(box->accept_button->gameObject().ActiveSelf());
    // Game time stands still from here on, so the hide and the final removal can only finish if
    // they run in unscaled time.
    PauseManager::SetPause(true);
    TapUi(box->accept_button.Get());
    EXPECT_EQ(calls, std::vector<std::string>{"accept"});
    ASSERT_TRUE(Exists(ref));
    // Closing has two stages: disposed is set and IsShown turns false at once, while the object
    // lives on to play its hide animation.
    EXPECT_TRUE(box->disposed);
    EXPECT_FALSE(WarningPanel::IsShown());
    h.Step();
    EXPECT_EQ(State(box), "Hide");
    EXPECT_EQ(OrderedViewsManager::Count(), 1);  // leaves the stack only when it ends

    // 0.4 s is short of the half second and 0.4 + 0.15 = 0.55 s is past it, so the two checks
    // bracket the moment of removal.
    h.StepSeconds(0.4f);
    EXPECT_TRUE(Exists(ref));
    h.StepSeconds(0.15f);
    EXPECT_FALSE(Exists(ref));
    EXPECT_EQ(OrderedViewsManager::Count(), 0);
}

TEST_F(MessageBoxTest, CancelAndBackgroundCloseOnceWithTheCloseAfterEveryOtherAction) {
    WarningPanel* box = WarningPanel::Show("Sure?", false, false);
    box->OnCancel({}, true)->OnCancel({}, true);
    // Neither the empty delegates nor the second close request adds an entry: two calls leave one
    // listener.
    EXPECT_EQ(box->cancel_button->onClick.ListenerCount(), 1u);  // the close is listed once

    // The close asked by the first background action still runs last.
    box->OnFadeClick(Record("a"), true)
        ->OnFadeClick(eng::Delegate<>([&] { calls.push_back(box->disposed ? "b after close" : "b"); }),
                      false);
    h.Step();
    // The panel frame swallows its clicks; the background around it is the box's own.
    eng::testing::Tap(h, CentreOf(box->panel.Get()));
    EXPECT_TRUE(calls.empty());
    // The point (5, 5) is near the screen's corner, well outside the centred panel, so the tap
    // reaches the background.
    eng::testing::Tap(h, {5, 5});
    // The second action was added after the close had been requested, yet it still finds the box
    // open; had the close kept its place in the list, the entry would read "b after close".
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(box->disposed);

    // A second close, by button or by hand, does nothing more.
    box->HideMessage();
    box->cancel_button->onClick.Invoke();
    h.Step();
    // The repeated closes neither restart the box nor move it out of its hide state.
    EXPECT_EQ(State(box), "Hide");
}

TEST_F(MessageBoxTest, TheCloseCountdownRunsInUnscaledTime) {
    // Each case is checked on both sides of its deadline: still open at openAt, closed at
    // closedBy. With a delay of 3 that means 2.9 s and 3.05 s, so the close has to fall within a
    // window of 0.15 s.
    struct Case {
        float delay;
        float closedBy;  // seconds of unscaled time
        float openAt;
    };
    for (const Case& c : {Case{0, 2.5f / 60, 0.5f / 60}, Case{3, 3.05f, 2.9f}}) {
        SCOPED_TRACE(c.delay);
        // With the game paused, a countdown in scaled time would never move and the box would stay
        // open.
        PauseManager::SetPause(true);
        WarningPanel* box = WarningPanel::Show("wait", true, false)->HideMessage(c.delay);
        h.StepSeconds(c.openAt);
        EXPECT_FALSE(box->disposed);
        h.StepSeconds(c.closedBy - c.openAt);
        EXPECT_TRUE(box->disposed);
        PauseManager::SetPause(false);
        // Longer than the half second a closed box needs to end, so the next case starts without
        // this one.
        h.StepSeconds(0.6f);
    }
    // HideMessage(0): the first frame counts from 0 down, the second closes.
    WarningPanel* box = WarningPanel::Show("now", true, false)->HideMessage(0);
    h.Step();
    EXPECT_FALSE(box->disposed);
    h.Step();
    EXPECT_TRUE(box->disposed);
}

TEST_F(MessageBoxTest, ANewerOrderedBoxCoversTheOlderWhichComesBackAsTheCurrentOne) {
    WarningPanel* older = WarningPanel::Show("older", false, true);
    // Gives the older box time to get past its opening before it is covered, so that its return
    // can be told from its first showing.
    h.Step(20);
    WarningPanel* newer = WarningPanel::Show("newer", false, true);
    EXPECT_EQ(WarningPanel::Current(), newer);
    // Being covered only switches the object off. The box is not disposed and keeps its place in
    // the stack, which is what lets it come back.
    EXPECT_FALSE(older->gameObject().ActiveSelf());
    EXPECT_TRUE(newer->gameObject().ActiveSelf());
    EXPECT_FALSE(older->disposed);

    // The try-later preset leaves the current box as it is.
    EXPECT_EQ(WarningPanel::ShowWarningTryLater(false, true), newer);
    EXPECT_EQ(newer->warning_text->text, "newer");

    newer->HideMessage();
    // A closing box stops being the current one at once, but the older box returns only when the
    // newer one has ended. For about half a second there is no current box.
    EXPECT_EQ(WarningPanel::Current(), nullptr);
    h.StepSeconds(0.55f);
    EXPECT_EQ(WarningPanel::Current(), older);
    EXPECT_TRUE(older->gameObject().ActiveSelf());
    h.Step();
    EXPECT_EQ(State(older), "Show");  // played again
}

TEST_F(MessageBoxTest, ToggleStartsSilentlyAndReportsUserChanges) {
    std::vector<bool> told;
    // The last argument of SetToggle is the starting value. It is applied without telling the
    // listener, so the list stays empty until the user taps.
    WarningPanel* box =
        WarningPanel::Show(true, false)
            ->SetToggle("Don't ask again", eng::Delegate<bool>([&](bool on) { told.push_back(on); }), true);
    // Starts as the opposite of the expected value, so the check below fails if TryGetToggleValue
    // doesn't write to it.
    bool value = false;
    EXPECT_TRUE(box->TryGetToggleValue(value));
    EXPECT_TRUE(value);
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(box->toggle_text->text, "Don't ask again");
    // The toggle started on, so one tap turns it off and reports a single false.
    TapUi(box->toggle.Get());
    EXPECT_EQ(told, std::vector<bool>{false});

    // Setting it again drops the earlier listener; an empty label hides the toggle.
    box->SetToggle("Again", {}, false);
    // This is a real change, from off to on, and would reach the first listener if it were still
    // attached; the count stays at 1.
    box->toggle->SetIsOn(true);
    EXPECT_EQ(told.size(), 1u);
    box->SetToggle("", {}, false);
    EXPECT_FALSE(box->toggle->gameObject().ActiveSelf());
    // With the toggle hidden there is no answer to read, and the return value says so.
    EXPECT_FALSE(box->TryGetToggleValue(value));
}

TEST_F(MessageBoxTest, TheNoConnectionPictureBlinksAndItsClickRunsTheAcceptListeners) {
    WarningPanel* box = WarningPanel::ShowNoConnection(false, true);
    eng::Image* picture = box->image.Get();
    EXPECT_TRUE(picture->gameObject().ActiveSelf());
    EXPECT_EQ(picture->sprite, "Nointernet");
    EXPECT_FALSE(box->warning_text->gameObject().ActiveSelf());
    EXPECT_FALSE(box->accept_button->gameObject().ActiveSelf());

    // Down toward 0.25 over one unscaled second, then back up.
    PauseManager::SetPause(true);
    // Alpha falls from 1 to 0.25 in one second, so at 0.5 s it is 1 - 0.75 x 0.5 = 0.625, at 1 s
    // it is 0.25, and at 1.5 s it is back at 0.625. One frame moves it by 0.0125, so the tolerance
    // of 0.03 allows for about two frames.
    h.StepSeconds(0.5f);
    EXPECT_NEAR(picture->color.a, 0.625f, 0.03f);
    h.StepSeconds(0.5f);
    EXPECT_NEAR(picture->color.a, 0.25f, 0.03f);
    h.StepSeconds(0.5f);
    EXPECT_NEAR(picture->color.a, 0.625f, 0.03f);

    TapUi(picture);  // no accept listener yet: nothing happens
    EXPECT_FALSE(box->disposed);
    box->OnAccept(Record("retry"), true);
    box->accept_button->gameObject().SetActive(false);  // the picture acts even with the button hidden
    // The tap on the picture runs the listener and the close given to OnAccept, just as the button
    // would.
    TapUi(picture);
    EXPECT_EQ(calls, std::vector<std::string>{"retry"});
    EXPECT_TRUE(box->disposed);
}

TEST_F(MessageBoxTest, EndlessProgressRunsUntilAProgressValueReplacesIt) {
    WarningPanel* box = WarningPanel::ShowPleaseWait(false, true);
    EXPECT_EQ(box->warning_text->text, "Please wait");
    eng::Image* indicator = box->process_indicator.Get();
    EXPECT_TRUE(box->endless_process_enabled);
    EXPECT_TRUE(indicator->gameObject().ActiveSelf());
    // The readings at 0.5 s and 0.75 s fall on the same upward sweep, so the later one must be
    // larger.
    h.StepSeconds(0.5f);
    const float rising = indicator->fillAmount;
    h.StepSeconds(0.25f);
    EXPECT_GT(indicator->fillAmount, rising);

    EXPECT_NE(indicator->transform().LocalEulerAngles().z, 0.0f);  // the preset spins it too

    // A fixed value ends the endless mode and also removes the spinning component, so nothing else
    // drives the indicator afterwards.
    box->SetProgress(0.3f);
    EXPECT_FALSE(box->endless_process_enabled);
    EXPECT_EQ(indicator->GetComponent<EndlessRotation>(), nullptr);
    // Ten more frames show that no leftover animation still writes to fillAmount.
    h.Step(10);
    EXPECT_FLOAT_EQ(indicator->fillAmount, 0.3f);
    box->HideProgressIndicator();
    EXPECT_FALSE(indicator->gameObject().ActiveSelf());

    // The preset's background click closes it.
    eng::testing::Tap(h, {5, 5});
    EXPECT_TRUE(box->disposed);
}

TEST_F(MessageBoxTest, ACoveredEndlessIndicatorStartsAgainWhenUncovered) {
    WarningPanel* waiting = WarningPanel::ShowPleaseWait(false, true);
    // Covering the waiting box switches its object off, which stops the fill where it is; the two
    // equal readings below show that no progress is made meanwhile.
    WarningPanel* top = WarningPanel::Show("top", false, true);
    h.StepSeconds(0.3f);
    const float frozen = waiting->process_indicator->fillAmount;
    h.StepSeconds(0.3f);
    EXPECT_EQ(waiting->process_indicator->fillAmount, frozen);
    top->HideMessage();
    // The top box takes about half a second to end, which leaves the uncovered indicator some 0.2
    // s to move away from its frozen value.
    h.StepSeconds(0.7f);
    EXPECT_NE(waiting->process_indicator->fillAmount, frozen);
}

TEST_F(MessageBoxTest, TheUpdateBoxClosesOnAcceptAwayFromAndroid) {
    WarningPanel* box = WarningPanel::ShowUpdateApplication();
    EXPECT_EQ(box->warning_text->text, "Please update!");
    EXPECT_EQ(box->tigle_text->text, "Update is available!");
    // The update box is placed as the canvas's last child, above its other content.
    EXPECT_EQ(box->gameObject().SiblingIndex(), ServiceContainer::canvas_container()->ChildCount() - 1);
    TapUi(box->accept_button.Get());
    EXPECT_TRUE(box->disposed);
}

namespace {
// Runs the same fixture as if on Android. The platform has to be in the options, because it must
// be known when the harness is built.
class AndroidMessageBoxTest : public MessageBoxTest {
protected:
    // Static because it supplies the base class's constructor argument, at a time when no part of
    // this object has been built.
    static eng::testing::HarnessOptions Android() {
        eng::testing::HarnessOptions o;
        o.facts.platform = eng::RuntimePlatform::Android;
        return o;
    }
    AndroidMessageBoxTest() : MessageBoxTest(Android()) {}
    void TearDown() override {
        // The hook is static and outlives the test, so it is cleared here to keep the store
        // address away from later tests.
        WarningPanel::applicationMarketUrl = nullptr;
        MessageBoxTest::TearDown();
    }
};
}  // namespace

TEST_F(AndroidMessageBoxTest, TheUpdateBoxOpensTheStoreAndStaysOpen) {
    WarningPanel::applicationMarketUrl = [] {
        return std::string("https://store.example/app?id=com.quillo.kidsgame");
    };
    WarningPanel* box = WarningPanel::ShowUpdateApplication();
    TapUi(box->accept_button.Get());
    // On Android accepting opens the store page instead of closing, so the player still faces the
    // box on coming back.
    EXPECT_FALSE(box->disposed);
    EXPECT_EQ(h.engine().App().openedUrls,
              std::vector<std::string>{"https://store.example/app?id=com.quillo.kidsgame"});
}

namespace {
// Same fixture with a Russian system language, set in the options so that it is in place before
// the first scene starts.
class RussianMessageBoxTest : public MessageBoxTest {
protected:
    static eng::testing::HarnessOptions Russian() {
        eng::testing::HarnessOptions o;
        o.facts.systemLanguage = "Russian";
        return o;
    }
    RussianMessageBoxTest() : MessageBoxTest(Russian()) {}
};
}  // namespace

TEST_F(RussianMessageBoxTest, PresetsSpeakTheCurrentLanguage) {
    WarningPanel* update = WarningPanel::ShowUpdateApplication();
    EXPECT_EQ(update->warning_text->text, "Пожалуйста, обновите игру!");
    EXPECT_EQ(update->tigle_text->text, "Вышло важное обновление!");
    // The try-later preset hands back an open current box unchanged, so the update box must be
    // closed first or its own text would be returned.
    update->HideMessage();
    EXPECT_EQ(WarningPanel::ShowWarningTryLater(false, true)->warning_text->text,
              "Ой, что-то сломалось. Пожалуйста, повторите попытку позже.");
    // The try-later box is still open here, yet this preset shows its own text: unlike try-later,
    // it does not settle for the current box.
    EXPECT_EQ(WarningPanel::ShowPleaseWait(false, true)->warning_text->text, "Пожалуйста, подождите");
}

TEST_F(MessageBoxTest, StatusLineHidesAfterItsGameTimeAndASecondShowCancelsThatHide) {
    ServiceMessage* line = ServiceMessage::Show("Loading 10%", 1.0f);
    ASSERT_FALSE(line->is_empty_prefab);
    EXPECT_EQ(line->gameObject().SiblingIndex(), ServiceContainer::canvas_container()->ChildCount() - 1);
    EXPECT_EQ(line->message->text, "Loading 10%");
    h.StepSeconds(0.5f);
    // The same line is reused, and the hide due at 1 s is dropped. Two more seconds pass below,
    // which would have been enough for the old hide to fire.
    EXPECT_EQ(ServiceMessage::Show("Loading 20%", 0), line);
    h.StepSeconds(2.0f);
    EXPECT_TRUE(line->gameObject().ActiveSelf());  // duration 0 stays

    // Game time: paused, the hide waits.
    ServiceMessage::Hide(0.5f);
    PauseManager::SetPause(true);
    h.StepSeconds(1.0f);
    EXPECT_TRUE(line->gameObject().ActiveSelf());
    PauseManager::SetPause(false);
    // The pause did not use up any of the 0.5 s delay, so 0.6 s of game time is enough to reach
    // the hide.
    h.StepSeconds(0.6f);
    EXPECT_FALSE(line->gameObject().ActiveSelf());

    ServiceMessage::Show("again", 0);
    // A delay of 0 hides the line within the call, with no frame needed.
    ServiceMessage::Hide(0);
    EXPECT_FALSE(line->gameObject().ActiveSelf());
}

TEST_F(MessageBoxTest, StatusLinePositionsAtTheNinePointsOfItsParent) {
    ServiceMessage* line = ServiceMessage::Show("x", 0);
    const eng::RectTransform* rect = line->message->Rect();
    // Pairs an anchor with its point in the parent, where x runs from 0 at the left to 1 at the
    // right and y from 0 at the bottom to 1 at the top.
    struct Case {
        eng::TextAnchor anchor;
        eng::Vector2 point;
    };
    for (const Case& c :
         {Case{eng::TextAnchor::UpperLeft, {0, 1}}, Case{eng::TextAnchor::UpperCenter, {0.5f, 1}},
          Case{eng::TextAnchor::MiddleRight, {1, 0.5f}}, Case{eng::TextAnchor::LowerCenter, {0.5f, 0}},
          Case{eng::TextAnchor::LowerRight, {1, 0}}}) {
        // Pivot and both anchors take the same point, so the line's own corner lands on the
        // parent's matching corner: for UpperLeft, (0, 1) on (0, 1). The text alignment is set
        // separately.
        line->SetPosition(c.anchor)->SetAlligment(c.anchor);
        EXPECT_EQ(rect->pivot, c.point);
        EXPECT_EQ(rect->anchorMin, c.point);
        EXPECT_EQ(rect->anchorMax, c.point);
        EXPECT_EQ(line->message->alignment, c.anchor);
    }
}

namespace {
// Points the assets folder at an empty directory, so neither template can be found and both views
// must fall back to their empty form.
class NoTemplatesTest : public MessageBoxTest {
protected:
    static eng::testing::HarnessOptions Empty() {
        eng::testing::HarnessOptions o;
        o.assetsDir = EmptyAssetsDir();
        return o;
    }
    NoTemplatesTest() : MessageBoxTest(Empty()) {}
};
}  // namespace

TEST_F(NoTemplatesTest, AnEmptyBoxAndAnEmptyStatusLineTakeEveryCallAndShowNothing) {
    // Each setter must return the box even though it has no parts to change, otherwise the chain
    // would break at the first call.
    WarningPanel* box = WarningPanel::Show("lost", false, true)
                            ->SetTitle("t")
                            ->SetToggle("x", {}, true)
                            ->SetImage("Nointernet", true)
                            ->OnAccept(Record("accept"), true)
                            ->OnCancel({}, true)
                            ->SetEndlessProgress(true)
                            ->OnFadeClick(Record("fade"), true);
    EXPECT_TRUE(h.log().ContainsExact("Quillo.WarningPanel: Prefab not found to path WarningPanel"));
    EXPECT_TRUE(box->is_empty_prefab);
    // An empty box has no object of its own: the component sits on the shared container and,
    // although asked to be ordered, does not join the stack.
    EXPECT_EQ(&box->gameObject(), ServiceContainer::container());
    EXPECT_EQ(OrderedViewsManager::Count(), 0);
    box->SetProgress(0.5f);
    bool value = true;
    EXPECT_FALSE(box->TryGetToggleValue(value));

    eng::Ref<WarningPanel> ref(box);
    box->HideMessage(0);
    // Two frames, as with a template box: HideMessage(0) counts on the first and closes on the
    // second.
    h.Step(2);
    EXPECT_FALSE(ref);  // the component only, at once
    // Destroying the whole object instead of the component would take the shared container with
    // it.
    EXPECT_TRUE(ServiceContainer::HasContainer());

    ServiceMessage* line =
        ServiceMessage::Show("status", 1)->SetMessage("m")->SetPosition(eng::TextAnchor::LowerLeft);
    EXPECT_TRUE(line->is_empty_prefab);
    EXPECT_TRUE(h.log().ContainsExact("Quillo.ServiceMessage: Prefab not found to path ServiceMessage"));
    EXPECT_EQ(ServiceMessage::Show("again", 0), line);  // one instance for the run
    // The second Show finds the existing instance and does not look for the template again, so the
    // error is logged once.
    EXPECT_EQ(h.log().Count("Quillo.ServiceMessage: Prefab not found"), 1u);
    ServiceMessage::Hide(0);
    // Runs past the 1 s duration given to Show, so neither that hide nor Hide(0) may switch off
    // the shared container.
    h.StepSeconds(1.5f);
    EXPECT_TRUE(ServiceContainer::container()->ActiveSelf());
}
