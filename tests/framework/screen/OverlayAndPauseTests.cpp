// The ordered overlay stack, the pause manager with its tween pause, and the key watcher.
#include <stdexcept>

#include "engine/audio/AudioListener.h"
#include "engine/input/Input.h"
#include "engine/testing/Touch.h"
#include "engine/tween/Tweens.h"
#include "framework/screen/KeyListener.h"
#include "framework/screen/OrderedViewsManager.h"
#include "framework/screen/PauseManager.h"
#include "framework/core/AdsInterop.h"
#include "tests/framework/FrameworkTest.h"

using namespace Quillo;

namespace {

// A view that records what it is told, as "<name>:1" (visible) or "<name>:0".
class View : public eng::Component, public IOrderedView {
public:
    // Static, so every View writes into one list and the order of notices across different views
    // can be compared. While it is null, notices go unrecorded.
    static inline std::vector<std::string>* journal = nullptr;
    bool throwNext = false;
    // The notice is recorded before the throw, so a test can still see that the failing view was
    // told.
    void OnVisibilityChanged(bool visible) override {
        if (journal) journal->push_back(gameObject().Name() + (visible ? ":1" : ":0"));
        if (throwNext) throw std::runtime_error("view broke");
    }
};

class OverlayTest : public FrameworkTest {
protected:
    void SetUp() override {
        StartInSceneA();
        View::journal = &told;
    }
    // The journal points into this fixture, so it is cleared before the fixture goes. Left set, it
    // would dangle, and a later notice would write to a dead list.
    void TearDown() override {
        View::journal = nullptr;
        FrameworkTest::TearDown();
    }
    View* Make(const char* name) { return eng::GameObject::Create(name)->AddComponent<View>(); }
    // Swapping returns the notices and empties the list in one go, so each expectation covers only
    // what was told since the previous call. A bare Told() discards what the setup produced.
    std::vector<std::string> Told() {
        std::vector<std::string> out;
        out.swap(told);
        return out;
    }
    using V = std::vector<std::string>;
    std::vector<std::string> told;
};

}  // namespace

TEST_F(OverlayTest, OnlyTheTopOrderShowsAndRemovingUncoversTheNext) {
    View* v1 = Make("v1");
    View* v2 = Make("v2");
    // Order 0 asks for a place above the current top: the first view gets 1 in an empty stack, the
    // next one gets 2.
    OrderedViewsManager::AddView(v1, 0);
    EXPECT_EQ(OrderedViewsManager::topNode()->order, 1);
    EXPECT_EQ(Told(), V{"v1:1"});
    OrderedViewsManager::AddView(v2, 0);
    EXPECT_EQ(OrderedViewsManager::topNode()->order, 2);
    // The newcomer is told it is visible before the covered view is told it is hidden. Other tests
    // here rely on this order too.
    EXPECT_EQ(Told(), (V{"v2:1", "v1:0"}));
    OrderedViewsManager::RemoveView(v2);
    EXPECT_EQ(Told(), V{"v1:1"});  // the removed view is told nothing

    // Re-adding with its own order, or with 0 while at the top, changes nothing.
    OrderedViewsManager::AddView(v1, 1);
    OrderedViewsManager::AddView(v1, 0);
    EXPECT_EQ(Told(), V{});
    EXPECT_EQ(OrderedViewsManager::Count(), 1);
}

TEST_F(OverlayTest, ALowOrderViewIsHiddenUntilTheHigherOnesGo) {
    View* a = Make("a");
    View* b = Make("b");
    View* low = Make("low");
    OrderedViewsManager::AddView(a, 7);
    OrderedViewsManager::AddView(b, 7);  // equal top orders: both shown
    EXPECT_EQ(Told(), (V{"a:1", "b:1"}));
    // Re-adding either with order 0 leaves it in place: both keep the top order and stay shown.
    OrderedViewsManager::AddView(a, 0);
    OrderedViewsManager::AddView(b, 0);
    EXPECT_EQ(Told(), V{});
    EXPECT_EQ(OrderedViewsManager::topNode()->order, 7);
    EXPECT_EQ(OrderedViewsManager::lowestNode()->order, 7);
    // Order 5 goes below the two views at 7. The view has never been visible, yet it is told so
    // explicitly, because a new view cannot know that it starts covered.
    OrderedViewsManager::AddView(low, 5);
    EXPECT_EQ(Told(), V{"low:0"});  // told hidden with force
    EXPECT_TRUE(h.log().Contains(
        "Ordered Views: You added new View with low order and call hide.\nYour order: 5 < top order: 7 of "));
    // With `a` gone, `b` still holds order 7, so the top order does not change and nobody is told.
    // Only when `b` goes as well does 5 become the top.
    OrderedViewsManager::RemoveView(a);
    EXPECT_EQ(Told(), V{});
    OrderedViewsManager::RemoveView(b);
    EXPECT_EQ(Told(), V{"low:1"});

    // Moving a view to another order re-registers it.
    OrderedViewsManager::AddView(a, 9);
    EXPECT_EQ(Told(), (V{"a:1", "low:0"}));
    // Moving `a` from 9 to 2 leaves `low`, with its 5, on top. The uncovered view is told first,
    // then the moved one is told it is hidden.
    OrderedViewsManager::AddView(a, 2);
    EXPECT_EQ(Told(), (V{"low:1", "a:0"}));
    EXPECT_EQ(OrderedViewsManager::topNode()->order, 5);
    EXPECT_EQ(OrderedViewsManager::lowestNode()->order, 2);
}

TEST_F(OverlayTest, AFullscreenAdHidesEveryViewUntilItCloses) {
    View* a = Make("a");
    View* b = Make("b");
    OrderedViewsManager::AddView(a, 3);
    OrderedViewsManager::AddView(b, 1);
    Told();
    ADS::Core::AdsInterop::isFullscreenAdVisible(true);
    // Only `a` hears of the ad. `b`, with order 1 under 3, was already hidden, and a view is told
    // about changes only.
    EXPECT_EQ(Told(), V{"a:0"});
    ADS::Core::AdsInterop::isFullscreenAdVisible(true);  // no change, nothing told
    EXPECT_EQ(Told(), V{});
    ADS::Core::AdsInterop::isFullscreenAdVisible(false);
    EXPECT_EQ(Told(), V{"a:1"});
}

TEST_F(OverlayTest, LostAndThrowingViewsAreUnregistered) {
    h.ExpectError("Ordered View RuntimeError - view broke");
    View* a = Make("a");
    View* b = Make("b");
    OrderedViewsManager::AddView(b, 1);
    OrderedViewsManager::AddView(a, 2);
    Told();
    // The view dies while its node is still registered. Refresh finds the lost view, logs the
    // order it had, drops the node and uncovers `b`.
    eng::Destroy(a->gameObject().Root());  // without RemoveView
    OrderedViewsManager::Refresh();
    EXPECT_TRUE(
        h.log().Contains("Ordered Views: The view with order 2 was removed from memory before "
                         "`this.RemoveView()` was called."));
    EXPECT_EQ(Told(), V{"b:1"});
    EXPECT_EQ(OrderedViewsManager::Count(), 1);

    View* c = Make("c");
    c->throwNext = true;
    // Order 0 places `c` at 2, above `b` with 1. Newcomers are told first, so the throw comes
    // before `b` would have been told to hide, and `b` keeps its visible state without a notice.
    OrderedViewsManager::AddView(c, 0);  // told visible, throws: dropped; b was never hidden
    EXPECT_EQ(Told(), V{"c:1"});
    EXPECT_TRUE(OrderedViewsManager::topNode()->visible);
    EXPECT_EQ(OrderedViewsManager::Count(), 1);
    EXPECT_EQ(OrderedViewsManager::topNode()->order, 1);
}

TEST_F(OverlayTest, AViewThatRemovesItselfWhenHidden) {
    // A panel that closes when covered: it unregisters from inside its notice.
    class Closing : public View {
    public:
        // RemoveView runs here while the manager is still giving out notices, so the stack changes
        // under the walk that is telling it. The manager has to cope with a node vanishing at that
        // point.
        void OnVisibilityChanged(bool visible) override {
            View::OnVisibilityChanged(visible);
            if (!visible) OrderedViewsManager::RemoveView(this);
        }
    };
    auto* closing = eng::GameObject::Create("closing")->AddComponent<Closing>();
    OrderedViewsManager::AddView(closing, 0);
    OrderedViewsManager::AddView(Make("top"), 0);
    // Trace: `closing` is shown with order 1, `top` is shown with order 2, then `closing` is told
    // it is hidden and unregisters itself. That leaves one view.
    EXPECT_EQ(Told(), (V{"closing:1", "top:1", "closing:0"}));
    EXPECT_EQ(OrderedViewsManager::Count(), 1);
}

TEST_F(OverlayTest, NullViewsAreRefused) {
    // This prefix is common to both messages below, the one for adding and the one for removing,
    // so one expectation covers the two errors.
    h.ExpectError("Ordered Views: You trying");
    OrderedViewsManager::AddView(nullptr, 0);
    OrderedViewsManager::RemoveView(nullptr);
    EXPECT_TRUE(h.log().ContainsExact("Ordered Views: You trying add is NULL"));
    EXPECT_TRUE(h.log().ContainsExact("Ordered Views: You trying remove is NULL view"));
}

namespace {
class PauseTest : public FrameworkTest {
protected:
    void SetUp() override { StartInSceneA(); }
};
}  // namespace

TEST_F(PauseTest, BackgroundAndForegroundPauseAndResumeOnce) {
    std::vector<bool> told;
    PauseManager::OnPause() += eng::Delegate<bool>([&](bool p) { told.push_back(p); });
    // The pause is only posted here; the Step after it delivers it. Checking the state between the
    // two would see the old one.
    h.engine().App().PostPause(true);
    h.Step();
    EXPECT_TRUE(PauseManager::IsPaused());
    EXPECT_TRUE(eng::AudioListener::Paused());
    // IsPaused covers both kinds of pause, while game_paused tells whether the user asked for it.
    // A pause from the background leaves it false, which is why the return to the foreground may
    // lift it.
    EXPECT_FALSE(PauseManager::game_paused());
    EXPECT_EQ(h.engine().Time().TimeScale(), 0.0f);
    h.engine().App().PostPause(false);
    h.Step();
    EXPECT_FALSE(PauseManager::IsPaused());
    EXPECT_EQ(h.engine().Time().TimeScale(), 1.0f);
    EXPECT_FALSE(eng::AudioListener::Paused());
    EXPECT_EQ(told, (std::vector<bool>{true, false}));

    PauseManager::SetPause(true);
    PauseManager::SetPause(true);  // no change
    // Two notices came from the background round trip and one from the first SetPause(true). The
    // repeated call adds none.
    EXPECT_EQ(told.size(), 3u);
}

TEST_F(PauseTest, AUserPauseOutlastsTheBackgroundAndAnAdBlocksTheAppPause) {
    // The user pause is set before the app goes to the background. Coming back must not clear it,
    // so after both posted events the game is still paused.
    PauseManager::SetPause(true);
    h.engine().App().PostPause(true);
    h.Step();
    h.engine().App().PostPause(false);
    h.Step();
    EXPECT_TRUE(PauseManager::IsPaused());
    EXPECT_TRUE(PauseManager::game_paused());
    PauseManager::TogglePause();
    EXPECT_FALSE(PauseManager::IsPaused());
    EXPECT_EQ(h.engine().Time().TimeScale(), 1.0f);

    // While a fullscreen ad is marked visible, the app's pause event leaves the pause state alone.
    ADS::Core::AdsInterop::isFullscreenAdVisible(true);
    h.engine().App().PostPause(true);
    h.Step();
    EXPECT_FALSE(PauseManager::IsPaused());
}

TEST_F(PauseTest, WhilePausedTheTimeScaleReturnsToZeroAndResumeSetsOne) {
    // A value other than 1 tells the two possible resumes apart: restoring the earlier scale would
    // give 0.5, setting a fixed one gives 1.
    h.engine().Time().SetTimeScale(0.5f);
    h.Step();
    PauseManager::SetPause(true);
    h.Step();
    h.engine().Time().SetTimeScale(1.0f);  // some other code
    h.Step(2);                             // the next physics step sets it back
    EXPECT_EQ(h.engine().Time().TimeScale(), 0.0f);
    PauseManager::SetPause(false);
    EXPECT_EQ(h.engine().Time().TimeScale(), 1.0f);  // not the 0.5 from before
    // These steps show that the correction towards zero stops with the pause. If it went on, the
    // scale would drop back to 0 here.
    h.Step(3);
    EXPECT_EQ(h.engine().Time().TimeScale(), 1.0f);
}

TEST_F(PauseTest, ResumeReplaysOnlyTheTweensThePausePaused) {
    eng::GameObject* a = eng::GameObject::Create("a");
    eng::GameObject* b = eng::GameObject::Create("b");
    eng::Tween running = eng::tween::MoveX(a->transform(), 10, 1.0f);
    eng::Tween heldByGame = eng::tween::MoveX(b->transform(), 10, 1.0f);
    h.Step();
    // Paused by hand before SetPause, so it is not among the tweens the pause stops itself.
    // Resuming everything would wrongly start this one.
    heldByGame.Pause();
    PauseManager::SetPause(true);
    EXPECT_FALSE(running.IsPlaying());
    h.StepSeconds(0.5f);
    PauseManager::SetPause(false);
    EXPECT_TRUE(running.IsPlaying());
    EXPECT_FALSE(heldByGame.IsPlaying());
}

TEST(PauseButtonTest, TheButtonsSetAndFlipTheUserPause) {
    // Two 100x100 buttons on an overlay canvas, left and right of the screen's centre.
    auto button = [](const char* name, float x, nlohmann::json extra) {
        nlohmann::json components =
            nlohmann::json::array({{{"type", "RectTransform"},
                                    {"fields", {{"anchoredPosition", {x, 0}}, {"sizeDelta", {100, 100}}}}},
                                   {{"type", "Image"}},
                                   {{"type", "Button"}}});
        components.push_back(std::move(extra));
        return nlohmann::json{{"name", name}, {"components", components}};
    };
    eng::testing::Harness h(FrameworkOptions());
    h.DefineScene("S", {{"objects",
                         {{{"name", "Canvas"},
                           {"components", {{{"type", "Canvas"}}}},
                           {"children",
                            {button("Pause", -300, {{"type", "PauseButton"}, {"fields", {{"pause", true}}}}),
                             button("Toggle", 300, {{"type", "PauseToggleButton"}})}}}}}});
    h.Start("S");
    h.Step();
    // The screen centre is at (960, 540), so an offset of -300 puts the button's middle at x =
    // 660, and +300 puts the other at 1260.
    auto tapPause = [&] { eng::testing::Tap(h, {660, 540}); };
    auto tapToggle = [&] { eng::testing::Tap(h, {1260, 540}); };

    tapPause();
    EXPECT_TRUE(PauseManager::IsPaused());
    EXPECT_TRUE(PauseManager::game_paused());  // a user pause
    tapPause();                                // sets, does not flip
    EXPECT_TRUE(PauseManager::IsPaused());
    tapToggle();  // the buttons work in a pause (their events do not need game time)
    EXPECT_FALSE(PauseManager::IsPaused());
    EXPECT_EQ(h.engine().Time().TimeScale(), 1.0f);
    // Flipping from the running state counts as a user pause, just as the plain pause button does.
    tapToggle();
    EXPECT_TRUE(PauseManager::IsPaused());
    EXPECT_TRUE(PauseManager::game_paused());
    EXPECT_EQ(h.UnexpectedErrorsText(), "");
}

namespace {
class KeyTest : public FrameworkTest {
protected:
    void SetUp() override {
        StartInSceneA();
        KeyListener::isLoadingLevel = [] { return loading; };
    }
    void TearDown() override {
        // The hook and the flag are both static, so they would carry over into the next test if
        // they were not reset here.
        KeyListener::isLoadingLevel = nullptr;
        loading = false;
        FrameworkTest::TearDown();
    }
    void Press(int key) {
        // The injected key is seen only when a frame runs, hence the step right after it.
        eng::Input::InjectKeyPress(static_cast<eng::KeyCode>(key));
        h.Step();
    }
    static inline bool loading = false;
};
}  // namespace

TEST_F(KeyTest, TheBackKeyReachesEveryHandlerOnceButNotDuringATransition) {
    int a = 0, b = 0;
    // The comparison adds 1 for Escape and 0 for other keys, so `a` and `b` count how often each
    // handler got the back key.
    KeyListener::OnKeyPressed += eng::Delegate<int>([&](int k) { a += k == KeyListener::Escape; });
    KeyListener::OnKeyPressed += eng::Delegate<int>([&](int k) { b += k == KeyListener::Escape; });
    ASSERT_TRUE(KeyListener::HasAgent());
    EXPECT_TRUE(KeyListener::Agent()->Enabled());
    loading = true;
    Press(KeyListener::Escape);
    EXPECT_EQ(a + b, 0);
    loading = false;
    Press(KeyListener::Escape);
    // The press made during loading is dropped, not kept for later. Otherwise the count would be 2
    // here.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    Press(65);  // not watched
    EXPECT_EQ(a, 1);
}

TEST_F(KeyTest, WatchedKeysHaveNoDuplicatesAndTheWatcherSleepsWithoutWork) {
    int f12 = 0;
    // Kept in a variable because the same delegate has to be passed to -= further down to
    // unsubscribe it.
    const eng::Delegate<int> handler([&](int k) { f12 += k == 293; });
    KeyListener::AddKey(293, handler);
    KeyListener::AddKey(293);
    // Escape is in the list without having been added by the test, and adding 293 twice leaves one
    // entry. A duplicate would call the handlers twice for one press.
    EXPECT_EQ(KeyListener::keys_to_check(), (std::list<int>{KeyListener::Escape, 293}));
    Press(293);
    EXPECT_EQ(f12, 1);
    KeyListener::OnKeyPressed -= handler;
    // With its last handler gone there is nobody to tell, so the agent disables itself and the
    // next press does nothing.
    EXPECT_FALSE(KeyListener::Agent()->Enabled());
    Press(293);
    EXPECT_EQ(f12, 1);
}
