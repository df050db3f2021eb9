// The screen fade: notices, unscaled timing, interruption, the in-between alphas and the missing template.
#include <climits>
#include <stdexcept>

#include "framework/core/ServiceContainer.h"
#include "framework/screen/OrderedViewsManager.h"
#include "framework/screen/ServiceFade.h"
#include "support/HeapCount.h"
#include "tests/framework/FrameworkTest.h"

using namespace Quillo;

namespace {

// Keeps the notices in the order they arrive, so the tests can check which ones came, how often
// and in what sequence. With throwOnDark set it fails after recording, which shows how one broken
// receiver affects the others.
class Receiver : public eng::Component, public IFadeCallbackReceiver {
public:
    std::vector<std::string> heard;
    bool throwOnDark = false;
    void OnScreenBeganToGetDark() override {
        heard.push_back("dark");
        if (throwOnDark) throw std::runtime_error("receiver broke");
    }
    void OnScreenBecameFullyVisible() override { heard.push_back("visible"); }
};

// As the banner: shown in the overlay stack when the screen has cleared, out of it when it darkens.
class BannerLike : public eng::Component, public IFadeCallbackReceiver, public IOrderedView {
public:
    int shown = 0;
    void OnScreenBeganToGetDark() override { OrderedViewsManager::RemoveView(this); }
    // INT_MIN is the lowest possible order, so a view registered with any higher one covers this
    // view. Several views at INT_MIN share the top order and are shown together.
    void OnScreenBecameFullyVisible() override { OrderedViewsManager::AddView(this, INT_MIN); }
    // Adds 1 when shown and 0 when hidden, so the field counts showings rather than holding the
    // current state.
    void OnVisibilityChanged(bool visible) override { shown += visible; }
};

class FadeTest : public FrameworkTest {
protected:
    void SetUp() override {
        StartInSceneA();
        receiver = eng::GameObject::Create("R")->AddComponent<Receiver>();
        ServiceFade::AddReceiver(receiver);
        ServiceFade::AddReceiver(receiver);  // told once
    }
    // Null as long as the fade has no agent, so a test can assert on the overlay before it reads
    // from it.
    eng::GameObject* Overlay() {
        return ServiceFade::HasAgent() ? &ServiceFade::Agent()->gameObject() : nullptr;
    }
    using V = std::vector<std::string>;
    Receiver* receiver = nullptr;
    int calls = 0;
    eng::Delegate<> Count() {
        return eng::Delegate<>([this] { ++calls; });
    }
};

}  // namespace

TEST_F(FadeTest, DarkenThenClearInUnscaledTimeEvenAtTimeScaleZero) {
    // At scale 0 no game time passes. A fade driven by game time would stay at its first alpha and
    // never call back.
    h.engine().Time().SetTimeScale(0);
    h.Step();
    // True means that a fade is now running and will call back later. A fade that ends inside the
    // call returns false.
    EXPECT_TRUE(ServiceFade::FadeScreen(1, 0.5f, Count()));
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(Overlay()->Parent(), ServiceContainer::canvas_container());
    EXPECT_EQ(Overlay()->SiblingIndex(), 0);
    EXPECT_EQ(receiver->heard, V{"dark"});
    EXPECT_TRUE(Overlay()->ActiveSelf());
    // 0.45 s is short of the 0.5 s duration, and the 0.1 s that follows takes the total to 0.55 s,
    // past the end.
    h.StepSeconds(0.45f);
    EXPECT_LT(ServiceFade::CurrentAlpha(), 1.0f);
    EXPECT_EQ(calls, 0);
    h.StepSeconds(0.1f);
    EXPECT_EQ(ServiceFade::CurrentAlpha(), 1.0f);
    EXPECT_EQ(calls, 1);

    ServiceFade::FadeScreen(0, 0.5f, Count());
    h.StepSeconds(0.6f);
    EXPECT_EQ(ServiceFade::CurrentAlpha(), 0.0f);
    // A fully clear screen also deactivates the overlay object.
    EXPECT_FALSE(Overlay()->ActiveSelf());
    EXPECT_EQ(receiver->heard, (V{"dark", "visible"}));
    EXPECT_EQ(calls, 2);
}

TEST_F(FadeTest, ANewFadeInterruptsTheRunningOneWhichCallsBackAtOnce) {
    ServiceFade::FadeScreen(1, 0, Count());
    EXPECT_EQ(calls, 1);
    ServiceFade::FadeScreen(0, 1.0f, Count());
    h.StepSeconds(0.5f);
    ServiceFade::FadeScreen(1, 1.0f, Count());
    EXPECT_TRUE(h.log().ContainsExact(
        "ServieFade ► The current dimming operation is interrupted to start a new one."));
    // One call came from the instant darkening and one from the clearing fade that was cut off.
    // The third fade is still running.
    EXPECT_EQ(calls, 2);
    // The new fade takes its whole duration from where the alpha stood.
    h.StepSeconds(0.9f);
    // The alpha stood near 0.5. At the speed of a full fade the rest would take only about 0.5 s,
    // so still being below 1 after 0.9 s shows that the whole second is used.
    EXPECT_LT(ServiceFade::CurrentAlpha(), 1.0f);
    h.StepSeconds(0.2f);
    EXPECT_EQ(ServiceFade::CurrentAlpha(), 1.0f);
    EXPECT_EQ(calls, 3);
}

TEST_F(FadeTest, InBetweenAlphasAnnounceNothingAndZeroDurationIsImmediate) {
    // 0.5 is neither fully dark nor fully clear, so no receiver is told anything, but the callback
    // still runs at the end.
    ServiceFade::FadeScreen(0.5f, 1.0f, Count());
    EXPECT_FALSE(Overlay()->ActiveSelf());
    h.StepSeconds(1.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(receiver->heard.empty());
    EXPECT_FLOAT_EQ(ServiceFade::CurrentAlpha(), 0.5f);

    EXPECT_FALSE(ServiceFade::FadeScreen(0, 0, Count()));
    EXPECT_EQ(ServiceFade::CurrentAlpha(), 0.0f);
    EXPECT_EQ(receiver->heard, V{"visible"});
    EXPECT_EQ(calls, 2);
}

TEST_F(FadeTest, AFadeToTheAlphaTheScreenHasEndsInsideTheCall) {
    // Clear to clear: over at once, with its notice, no handle and nothing left running.
    EXPECT_FALSE(ServiceFade::FadeScreen(0, 0.5f, Count()));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(receiver->heard, V{"visible"});
    EXPECT_FALSE(ServiceFade::IsFading());
    EXPECT_FALSE(Overlay()->ActiveSelf());

    // Dark to dark the same, and the next fade is no interruption.
    ServiceFade::FadeScreen(1, 0, Count());
    EXPECT_FALSE(ServiceFade::FadeScreen(1, 0.5f, Count()));
    // One call each from clear to clear, the jump to dark, and dark to dark.
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(ServiceFade::IsFading());
    EXPECT_TRUE(Overlay()->ActiveSelf());
    // One more frame shows that no callback was left over to run a second time.
    h.Step();
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(h.log().Contains("interrupted"));
}

TEST_F(FadeTest, AThrowingReceiverOrCallbackIsLoggedAndTheRestGoesOn) {
    h.ExpectError("receiver broke");
    h.ExpectError("Service Fade Callback RuntimeError - next step failed");
    receiver->throwOnDark = true;
    // Registered after the receiver that throws, so its "dark" notice proves that the round of
    // notices continues past the exception.
    auto* second = eng::GameObject::Create("R2")->AddComponent<Receiver>();
    ServiceFade::AddReceiver(second);
    ServiceFade::FadeScreen(1, 0.2f, eng::Delegate<>([] { throw std::runtime_error("next step failed"); }));
    EXPECT_TRUE(h.log().ContainsExact("ServiceFade RuntimeError - receiver broke"));
    EXPECT_EQ(second->heard, V{"dark"});
    h.StepSeconds(0.3f);
    EXPECT_FALSE(ServiceFade::IsFading());
    EXPECT_TRUE(h.log().ContainsExact("Service Fade Callback RuntimeError - next step failed"));
}

TEST_F(FadeTest, LoadingUIAndADestroyedReceiver) {
    ServiceFade::FadeScreen(1, 0, {});
    eng::GameObject* loading = Overlay()->FindChild("Loading");
    ASSERT_NE(loading, nullptr);
    ServiceFade::ShowLoadingUI();
    EXPECT_TRUE(loading->ActiveSelf());
    ServiceFade::HideLoadingUI();
    EXPECT_FALSE(loading->ActiveSelf());
    // Destroyed without RemoveReceiver, so the fade has to notice for itself that the receiver is
    // gone before it gives the next notice.
    eng::Destroy(receiver);
    ServiceFade::FadeScreen(0, 0, {});  // not told, not a crash
    EXPECT_EQ(ServiceFade::FindReceiver<Receiver>(), nullptr);
}

TEST(FadeWithoutTemplate, NoticesByThresholdAndTheCallbackAtOnce) {
    // The empty assets directory means the FadeScreen prefab cannot be loaded, so no overlay can
    // be made and every fade has to finish inside its call.
    eng::testing::Harness h(FrameworkOptions({.assetsDir = EmptyAssetsDir()}));
    h.DefineScene("A", {{"objects", nlohmann::json::array()}});
    h.Start("A");
    std::vector<std::string> heard;
    struct Plain : IFadeCallbackReceiver {
        std::vector<std::string>* out;
        void OnScreenBeganToGetDark() override { out->push_back("dark"); }
        void OnScreenBecameFullyVisible() override { out->push_back("visible"); }
    } plain;
    plain.out = &heard;
    ServiceFade::AddReceiver(&plain);
    int calls = 0;
    EXPECT_FALSE(ServiceFade::FadeScreen(1, 0.5f, eng::Delegate<>([&] { ++calls; })));
    ServiceFade::FadeScreen(0.5f, 0.5f, eng::Delegate<>([&] { ++calls; }));
    ServiceFade::FadeScreen(0, 0.5f, eng::Delegate<>([&] { ++calls; }));
    EXPECT_EQ(heard, (std::vector<std::string>{"dark", "visible"}));
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(h.log().ContainsExact("Quillo.ServiceFade: Prefab not found to path FadeScreen"));
    // `plain` is a local that is destroyed before the harness, so it is unregistered while it
    // still exists.
    ServiceFade::RemoveReceiver(&plain);
}

TEST_F(FadeTest, TellingTheReceiversAndShowingTheirViewsAllocatesNothingOnceWarm) {
    if (!heapcount::kPoolsReuse) GTEST_SKIP() << "the address-sanitizer build reuses no pool blocks";
    // A few receivers, as a game has: one of them shows and hides a view with every scene switch.
    auto* banner = eng::GameObject::Create("Banner")->AddComponent<BannerLike>();
    ServiceFade::AddReceiver(banner);
    for (int i = 0; i < 3; ++i) ServiceFade::AddReceiver(eng::GameObject::Create("Other")->AddComponent<BannerLike>());
    // Room for more than the 42 notices recorded below, so that the vector does not grow inside
    // the counted section and spoil the count of zero.
    receiver->heard.reserve(64);
    const auto switchScene = [] {
        ServiceFade::CallEventBeganToGetDark();
        ServiceFade::CallEventBecameFullyVisible();
    };
    // The first switch may allocate while pools and lists fill up. Only the 20 switches after it
    // are counted.
    switchScene();
    EXPECT_EQ(heapcount::During([&] {
                  for (int i = 0; i < 20; ++i) switchScene();
              }),
              0u);
    // One warm-up switch plus 20 counted ones, each showing the banner once. With two notices per
    // switch the receiver has heard 42.
    EXPECT_EQ(banner->shown, 21);
    EXPECT_EQ(receiver->heard.size(), 42u);
}
