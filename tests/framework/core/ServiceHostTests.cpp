// The persistent service root, single-instance services, the start gate, the notice relay and the
// exception wrapper.
#include <stdexcept>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/AgentObject.h"
#include "framework/core/ApplicationEventAgent.h"
#include "framework/core/AwakeStatic.h"
#include "framework/core/CatchedException.h"
#include "framework/core/QuilloSettings.h"
#include "framework/core/ServiceContainer.h"
#include "tests/framework/FrameworkTest.h"

using namespace Quillo;

namespace {

// Drives the service framework through an engine harness and checks what is left in the scenes,
// the log and the stored preferences. The fixture tests start scene A first, since that start-up
// makes the service root and the agents they look up. They then act through agents, event
// operators or posted notices, and step the engine where an effect arrives with a later frame.
// TestService is the sample agent, whose awake counter tells an accepted instance from a rejected
// copy. The gate and wrapper tests stay outside the fixture: the gate needs its own engine set-up,
// and the wrapper needs no harness.
class TestService : public AgentObject<TestService> {
public:
    // Stays 0 on a rejected duplicate, because the awake hook is not run for one.
    int awakeCalls = 0;

protected:
    void AgentAwake() override { ++awakeCalls; }
};

class ServiceHostTest : public FrameworkTest {
protected:
    // The engine saves at shutdown too; without that, only the framework's own quit save is left.
    void SetUp() override { h.engine().saveOnShutdown = false; }
};

}  // namespace

TEST_F(ServiceHostTest, RootIsMadeOnceWithItsEventSystemAndSurvivesSceneLoads) {
    StartInSceneA();
    // The framework's start-up already made it (the queue's agent lives there).
    EXPECT_TRUE(ServiceContainer::HasContainer());
    eng::GameObject* root = ServiceContainer::container();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "ServiceContainer");
    ASSERT_NE(root->FindChild("EventSystem"), nullptr);
    EXPECT_EQ(ServiceContainer::container(), root);
    // Counted before canvas_container() is called: that call hangs the canvas under the root, and
    // the count would then be 2.
    EXPECT_EQ(root->ChildCount(), 1);
    EXPECT_EQ(h.engine().Scenes().PersistentScene().RootCount(), 1);

    eng::GameObject* canvas = ServiceContainer::canvas_container();
    EXPECT_EQ(canvas->Name(), "ServiceCanvas");
    EXPECT_EQ(canvas->Parent(), root);
    ASSERT_NE(canvas->GetComponent<eng::Canvas>(), nullptr);
    EXPECT_EQ(canvas->GetComponent<eng::Canvas>()->sortingOrder, 32766);
    EXPECT_TRUE(canvas->GetComponent<eng::Canvas>()->IsOverlay());
    EXPECT_NE(root->FindChild("EventSystem")->GetComponent<eng::EventSystem>(), nullptr);

    h.LoadScene("B");
    EXPECT_EQ(h.ActiveSceneName(), "B");
    EXPECT_NE(h.Find("ServiceContainer"), nullptr);
    EXPECT_NE(h.Find("ServiceContainer/EventSystem"), nullptr);
    EXPECT_NE(h.Find("ServiceContainer/ServiceCanvas"), nullptr);
    // The same pointer as before the load shows that the root was carried over and not made again
    // under the same name.
    EXPECT_EQ(ServiceContainer::container(), root);
}

TEST_F(ServiceHostTest, SecondInstanceDestroysOnlyItselfAndADestroyedAgentIsReplaced) {
    StartInSceneA();
    TestService* first = TestService::CheckAgent();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->awakeCalls, 1);
    EXPECT_EQ(TestService::CheckAgent(), first);  // no second one

    // A copy placed on some other object destroys itself; its object stays.
    eng::GameObject* other = eng::GameObject::Create("Other");
    // AddComponent still returns the rejected copy, so its state can be read here, before the next
    // step.
    TestService* dup = other->AddComponent<TestService>();
    ASSERT_NE(dup, nullptr);
    EXPECT_FALSE(dup->IsAlive());
    EXPECT_EQ(dup->awakeCalls, 0);
    EXPECT_EQ(TestService::Agent(), first);
    h.Step();
    // Looked up after a step, so that a destruction of the host object would have taken effect by
    // now.
    EXPECT_NE(h.Find("Other"), nullptr);

    // Taken while the agent is alive. Handles are compared later because a new agent may be given
    // the address of the old one, which would make a pointer comparison meaningless.
    const eng::Handle firstHandle = first->GetHandle();
    eng::Destroy(first);
    // A destroyed agent stops being reported at once, before the frame ends.
    EXPECT_EQ(TestService::Agent(), nullptr);
    h.Step();
    TestService* next = TestService::CheckAgent();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->GetHandle(), firstHandle);
    EXPECT_EQ(&next->gameObject(), ServiceContainer::container());
}

TEST_F(ServiceHostTest, TemplateAgentsAndTheMissingTemplateWarning) {
    // The short name lets the template below refer to the component; the full name is the one that
    // the missing-template message prints.
    h.engine().Types().Add<TestService>("TestService", {.fullName = "Quillo.Tests.TestService"});
    StartInSceneA();
    EXPECT_FALSE(TestService::CheckAgent("Nowhere/Service"));
    EXPECT_TRUE(h.log().ContainsExact("Quillo.Tests.TestService: Prefab not found to path Nowhere/Service"));
    // A missing template leaves no agent at all; no bare one is made on the root in its place.
    EXPECT_FALSE(TestService::HasAgent());

    // UI agents go into the service canvas; `first` puts the copy beneath the earlier children.
    eng::GameObject::Create("Earlier", ServiceContainer::canvas_container());
    h.engine().Templates().Define(
        "UI/Service",
        {{"objects",
          nlohmann::json::array(
              {{{"name", "ServiceUI"},
                {"components", nlohmann::json::array({{{"type", "RectTransform"},
                                                       {"fields", {{"anchoredPosition", {12, -30}}}}},
                                                      {{"type", "TestService"}}})}}})}});
    EXPECT_TRUE(TestService::CheckUIAgent("UI/Service", true));
    ASSERT_TRUE(TestService::HasAgent());
    eng::GameObject* canvas = ServiceContainer::canvas_container();
    // "Earlier" was child 0 until now. The copy takes index 0 and pushes it to 1, which is what
    // `true` asks for.
    ASSERT_EQ(canvas->ChildCount(), 2);
    EXPECT_EQ(canvas->Child(0)->Name(), "ServiceUI");
    EXPECT_EQ(&TestService::Agent()->gameObject(), canvas->Child(0));
    // The placement from the template survives being put under the canvas.
    EXPECT_EQ(canvas->Child(0)->GetComponent<eng::RectTransform>()->anchoredPosition,
              (eng::Vector2{12, -30}));
    EXPECT_TRUE(TestService::CheckUIAgent("UI/Service", true));  // already there: no second copy
    EXPECT_EQ(canvas->ChildCount(), 2);
}

TEST_F(ServiceHostTest, TheRootRefusesDestructionOtherObjectsGoAfterTheirDelay) {
    StartInSceneA();
    h.ExpectError("It is impossible to destroy a service container!");
    TestService::Destroy(ServiceContainer::container());
    // Several frames pass, so that a destruction merely put off would show up too.
    h.Step(3);
    EXPECT_TRUE(h.log().ContainsExact("It is impossible to destroy a service container!"));
    EXPECT_NE(h.Find("ServiceContainer"), nullptr);

    eng::GameObject::Create("Doomed");
    TestService::Destroy(h.Find("Doomed"), 2.0f);
    // 1.9 s is just short of the 2 s delay; the further 0.2 s makes 2.1 s and passes it.
    h.StepSeconds(1.9f);
    EXPECT_NE(h.Find("Doomed"), nullptr);
    h.StepSeconds(0.2f);
    EXPECT_EQ(h.Find("Doomed"), nullptr);
}

TEST_F(ServiceHostTest, PauseAndFocusNoticesReachTheHandlersOnce) {
    StartInSceneA();
    std::vector<std::string> seen;
    // Kept in a variable because the removal below must name the same delegate that was added.
    auto onPause = eng::Delegate<bool>([&](bool p) { seen.push_back(p ? "pause" : "resume"); });
    ApplicationEventAgent::OnPause += onPause;
    ApplicationEventAgent::OnPause += onPause;  // held once
    ApplicationEventAgent::OnFocus +=
        eng::Delegate<bool>([&](bool f) { seen.push_back(f ? "focus" : "blur"); });
    h.engine().App().PostPause(true);
    h.engine().App().PostFocus(false);
    h.Step();
    h.engine().App().PostPause(false);
    h.Step();
    // Pause and blur were posted before one step and arrive in posting order. Had the pause
    // handler been held twice, "pause" and "resume" would each appear twice.
    EXPECT_EQ(seen, (std::vector<std::string>{"pause", "blur", "resume"}));

    ApplicationEventAgent::OnPause -= onPause;
    h.engine().App().PostPause(true);
    h.Step();
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(ServiceHostTest, QuittingSavesWithoutHandlersAndAfterAThrowingHandler) {
    StartInSceneA();
    const int before = h.storedPrefs().saves;
    h.engine().Settings().SetInt("k", 1);
    h.engine().Shutdown();
    // Exactly one more save: the fixture has switched the engine's own off, so this one comes from
    // the framework, with no quit handler added by the test.
    EXPECT_EQ(h.storedPrefs().saves, before + 1);
    EXPECT_EQ(std::get<int>(h.storedPrefs().stored.at("k")), 1);
}

TEST_F(ServiceHostTest, AThrowingQuitHandlerIsLoggedAndTheSaveStillHappens) {
    StartInSceneA();
    h.ExpectError("SafeEvent");
    bool secondRan = false;
    // Added first, so that the second handler runs only if the throw is caught per handler and not
    // around the whole list.
    ApplicationEventAgent::OnQuit += eng::Delegate<>([] { throw std::runtime_error("quit failed"); });
    ApplicationEventAgent::OnQuit += eng::Delegate<>([&] {
        secondRan = true;
        eng::Engine::Current().Settings().SetInt("late", 2);  // written by a handler, saved after it
    });
    h.engine().Shutdown();
    EXPECT_TRUE(secondRan);
    EXPECT_TRUE(h.log().ContainsExact("SafeEvent RuntimeError - quit failed"));
    EXPECT_EQ(std::get<int>(h.storedPrefs().stored.at("late")), 2);
}

TEST_F(ServiceHostTest, RemovingAHandlerNeverMakesTheAgent) {
    StartInSceneA();
    // Removing a handler that was never added is harmless.
    ApplicationEventAgent::OnFocus -= eng::Delegate<bool>([](bool) {});
    // The framework's own start-up made one; destroy it and check that a removal does not bring it back.
    eng::Destroy(ApplicationEventAgent::Agent());
    h.Step();
    ApplicationEventAgent::OnPause -= eng::Delegate<bool>([](bool) {});
    EXPECT_FALSE(ApplicationEventAgent::HasAgent());
    // Adding is what brings the agent back, since a handler needs something to deliver its
    // notices.
    ApplicationEventAgent::OnPause += eng::Delegate<bool>([](bool) {});
    EXPECT_TRUE(ApplicationEventAgent::HasAgent());
}

namespace {
// Serves both as the type named to the gate and as a counter. Being static, the counter outlives a
// test and is set to 0 before the harness is made.
struct GateProbe {
    static inline int work = 0;
};
}  // namespace

TEST(StartGate, AShutGateEndsEveryAskingHookWithItsMessage) {
    eng::testing::HarnessOptions o;
    o.assetsDir = EmptyAssetsDir();
    o.setup = [](eng::Engine& e) {
        SetupFramework(e);
        // Placed during set-up, so the record is there before the start-up hooks ask the gate.
        e.Assets().Override("ProjectSettings", R"({"static_awake_initialization": false})");
        e.AddStartupHook(eng::StartupMoment::AfterFirstScene, "GateProbe", [] {
            // With the gate shut this call does not return to the hook, so the count below it
            // stays 0.
            AwakeStatic::Done(typeid(GateProbe));
            ++GateProbe::work;
        });
    };
    GateProbe::work = 0;
    eng::testing::Harness h(o);
    h.ExpectError("by Quillo Settings.");
    h.DefineScene("A", {{"objects", nlohmann::json::array()}});
    h.Start("A");
    EXPECT_EQ(GateProbe::work, 0);
    EXPECT_FALSE(AwakeStatic::enabled);
    EXPECT_TRUE(h.log().Contains("by Quillo Settings."));
    // The gate's message was announced above; anything else logged as an error, such as a hook
    // failure reported a second time, would show here.
    EXPECT_EQ(h.UnexpectedErrorsText(), "");
}

TEST(StartGate, OpenByDefault) {
    eng::testing::Harness h(FrameworkOptions({.assetsDir = EmptyAssetsDir()}));
    EXPECT_NO_THROW(AwakeStatic::Done(typeid(int)));
    EXPECT_TRUE(AwakeStatic::enabled);
}

namespace {
// An exception with a stack and a source of its own, both fixed by the test, to compare with plain
// standard exceptions that carry neither.
class StackedError : public TracedException {
public:
    StackedError(std::string stack) : stack_(std::move(stack)) {}
    const char* what() const noexcept override { return "boom"; }
    const std::string& StackTrace() const override { return stack_; }
    const std::string& Source() const override { return source_; }

private:
    std::string stack_;
    std::string source_ = "Game";
};
}  // namespace

TEST(CatchedExceptionTest, MessageAndTrimmedStack) {
    eng::RegisterTypeName(typeid(StackedError), "Quillo.Tests.StackedError");
    const StackedError caught(
        "at A.B () (at <00000000000000000000000000000000>:0)\nat C.D () (at "
        "<00000000000000000000000000000000>:0)");
    const CatchedException wrapped("SafeEvent", caught);
    EXPECT_EQ(wrapped.Message(), "SafeEvent StackedError - boom");
    // The " (at <...>:0)" tail is cut from both frames, and a closing line of carets marks where
    // the caught stack ends.
    EXPECT_EQ(wrapped.StackTrace(), "at A.B ()\nat C.D ()\n^^^");
    EXPECT_EQ(wrapped.Source(), "Game");

    const CatchedException plain("NextFramecall", std::invalid_argument("bad"));
    EXPECT_EQ(plain.Message(), "NextFramecall ArgumentError - bad");
    // A standard exception has no stack, so the newline and the carets are all that is left. Its
    // type is shown under the framework's name, ArgumentError.
    EXPECT_EQ(plain.StackTrace(), "\n^^^");
}
