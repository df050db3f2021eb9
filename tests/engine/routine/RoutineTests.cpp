/*
 * Checks when coroutines started on a component run, wait, nest, fail and stop. The fixture brings
 * up an empty scene and a host object; a test starts routines on that host, moves the engine on
 * with h.Step and then reads what the routines left in logs, flags and counters. Code up to the
 * first co_yield runs inside StartRoutine, so counts are already one ahead before the first step.
 * Routines write through references, so the variables they refer to have to outlive them.
 */
#include <gmock/gmock.h>

#include "engine/core/BlockPool.h"
#include "support/EngineTest.h"
#include "support/HeapCount.h"
#include "support/Probe.h"

namespace {

using ::testing::ElementsAre;
using probe::Probe;

class RoutineTest : public EngineTest {
protected:
    RoutineTest() : EngineTest({.setup = probe::Register}) {
        h.DefineScene("Empty", {{"objects", nlohmann::json::array()}});
        h.Start("Empty");
        h.Step();
        // The host is made after the first step, so it belongs to a scene that is already running.
        host = eng::GameObject::Create("host")->AddComponent<Probe>();
    }
    Probe* host = nullptr;
    std::vector<std::string> log;
};

// The coroutine frame keeps only a reference to the log, which is why the tests pass the fixture's
// member.
eng::Co Script(std::vector<std::string>& log) {
    log.push_back("start");
    co_yield eng::Wait::NextFrame();
    log.push_back("next frame");
    co_yield eng::Wait::Seconds(0.5f);
    log.push_back("half a second");
}

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCallAndLaterStepsResumeInTheRoutinePhase) {
    const auto handle = host->StartRoutine(Script(log));
    EXPECT_THAT(log, ElementsAre("start"));
    EXPECT_TRUE(handle);
    h.Step();
    EXPECT_THAT(log, ElementsAre("start", "next frame"));
    // The half second begins in the step that logged "next frame". After 29 more steps it is still
    // open and the 30th ends it, so one step is 1/60 s.
    h.Step(29);
    EXPECT_EQ(log.size(), 2u);
    h.Step(1);
    EXPECT_THAT(log, ElementsAre("start", "next frame", "half a second"));
    EXPECT_FALSE(h.engine().Routines().IsRunning(handle));

    // A routine that ends in its first step gives an empty handle.
    auto done = host->StartRoutine(std::make_shared<eng::StepRoutine>([] { return eng::Wait::Finished(); }));
    EXPECT_FALSE(done);
}

TEST_F(RoutineTest, AtTimeScaleZeroScaledWaitsHoldAndUnscaledWaitsGoOn) {
    bool scaled = false, realtime = false, zero = false;
    // The flag comes in as a parameter, not a capture. A coroutine lambda's captures live in the
    // closure, here a temporary that is gone before the first resume, while parameters are kept in
    // the coroutine frame.
    host->StartRoutine([](bool& flag) -> eng::Co {
        co_yield eng::Wait::Seconds(0.1f);
        flag = true;
    }(scaled));
    host->StartRoutine([](bool& flag) -> eng::Co {
        co_yield eng::Wait::Realtime(0.1f);
        flag = true;
    }(realtime));
    host->StartRoutine([](bool& flag) -> eng::Co {
        co_yield eng::Wait::Seconds(0);
        flag = true;
    }(zero));
    h.engine().Time().SetTimeScale(0);
    // At 1/60 s a step, 0.1 s takes about 6 steps, so 12 are ample for the realtime wait while the
    // scaled one has counted nothing.
    h.Step(12);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(realtime);
    EXPECT_TRUE(zero) << "a 0 s wait completes at the next resume, also at time scale 0";
    h.engine().Time().SetTimeScale(1);
    // 7 steps are about 0.117 s, one step more than the wait needs, which leaves room for
    // rounding.
    h.Step(7);
    EXPECT_TRUE(scaled);
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheHostStopsItsRoutinesWithoutCallbacks) {
    int steps = 0;
    // Capturing works here because the closure is a named local that outlives every coroutine made
    // from it.
    auto counting = [&steps]() -> eng::Co {
        for (;;) {
            ++steps;
            co_yield eng::Wait::NextFrame();
        }
    };
    host->StartRoutine(counting());
    h.Step(2);
    // One count comes from the start call and two from the steps.
    EXPECT_EQ(steps, 3);
    host->gameObject().SetActive(false);
    h.Step(3);
    EXPECT_EQ(steps, 3);
    host->gameObject().SetActive(true);
    h.Step(1);
    EXPECT_EQ(steps, 3) << "a stopped routine does not come back with its host";

    // Disabling the component keeps it running; destroying it stops it.
    host->StartRoutine(counting());
    host->SetEnabled(false);
    h.Step(1);
    // The second start raises the count to 4 and the step to 5, although the component is
    // disabled.
    EXPECT_EQ(steps, 5);
    eng::Destroy(host);
    h.Step(2);
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(h.engine().Routines().RunningCount(), 0u);

    // The expected message is announced before the call that logs it. Starting on an inactive
    // object is refused with an empty handle.
    h.ExpectError("inactive or destroyed");
    Probe* sleeper = eng::GameObject::Create("sleeper")->AddComponent<Probe>();
    sleeper->gameObject().SetActive(false);
    EXPECT_FALSE(sleeper->StartRoutine(counting()));
}

eng::Co Inner(std::vector<std::string>& log) {
    log.push_back("inner 1");
    co_yield eng::Wait::NextFrame();
    log.push_back("inner 2");
}

eng::Co Outer(std::vector<std::string>& log, std::uint64_t& resumedFrame) {
    log.push_back("outer before");
    // Yielding another coroutine makes it a child, and the parent stays suspended here until the
    // child ends.
    co_yield Inner(log);
    resumedFrame = eng::Time().FrameCount();
    log.push_back("outer after");
}

TEST_F(RoutineTest, ANestedRoutineStartsAtOnceAndItsParentResumesInTheSamePass) {
    std::uint64_t resumed = 0;
    host->StartRoutine(Outer(log, resumed));
    EXPECT_THAT(log, ElementsAre("outer before", "inner 1"));
    h.Step();
    EXPECT_THAT(log, ElementsAre("outer before", "inner 1", "inner 2", "outer after"));
    // Equal frame numbers show that the end of the child costs the parent no extra frame.
    EXPECT_EQ(resumed, h.engine().Time().FrameCount());
}

TEST_F(RoutineTest, AThrowingStepEndsOnlyThatRoutineAndANestedFailureLetsTheParentGoOn) {
    h.ExpectError("nested failure");
    h.ExpectError("top failure");
    host->StartRoutine([](std::vector<std::string>& log) -> eng::Co {
        // The exception does not come out of this co_yield: the parent resumes as if the child had
        // ended normally.
        co_yield [](std::vector<std::string>&) -> eng::Co {
            co_yield eng::Wait::NextFrame();
            throw std::runtime_error("nested failure");
        }(log);
        log.push_back("parent goes on");
    }(log));
    host->StartRoutine([]() -> eng::Co {
        co_yield eng::Wait::NextFrame();
        throw std::logic_error("top failure");
    }());
    h.Step(2);
    EXPECT_THAT(log, ElementsAre("parent goes on"));
    // The nested routine is reported under the object and component that started the outermost
    // one.
    EXPECT_TRUE(h.log().Contains("Routine: RuntimeError - nested failure (object 'host', component 'Probe')"));
    EXPECT_EQ(h.engine().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, EndOfFrameFixedStepPredicateAndOperationWaits) {
    std::vector<std::string> order;
    host->onLateUpdate = [&](Probe&) { order.push_back("late"); };
    host->StartRoutine([](std::vector<std::string>& o) -> eng::Co {
        co_yield eng::Wait::EndOfFrame();
        o.push_back("end of frame");
    }(order));
    h.Step();
    EXPECT_THAT(order, ElementsAre("late", "end of frame"));

    bool fixed = false;
    host->StartRoutine([](bool& f) -> eng::Co {
        co_yield eng::Wait::FixedStep();
        f = true;
    }(fixed));
    // The routine already waits for a fixed step when time is stopped, so only the later steps at
    // scale 1 can release it.
    h.engine().Time().SetTimeScale(0);
    h.Step(3);
    EXPECT_FALSE(fixed) << "no physics steps at time scale 0";
    h.engine().Time().SetTimeScale(1);
    h.Step(2);
    EXPECT_TRUE(fixed);

    bool flag = false, passed = false;
    host->StartRoutine([](bool& f, bool& p) -> eng::Co {
        co_yield eng::Wait::Until([&f] { return f; });
        p = true;
    }(flag, passed));
    h.Step(3);
    EXPECT_FALSE(passed);
    flag = true;
    h.Step();
    EXPECT_TRUE(passed);

    h.DefineScene("Other", {{"objects", nlohmann::json::array()}});
    auto op = h.engine().Scenes().LoadSceneAsync("Other", eng::LoadSceneMode::Additive);
    // Holding the activation back keeps the operation unfinished for as long as the test needs.
    op->SetAllowSceneActivation(false);
    bool loaded = false;
    host->gameObject().MarkPersistent();
    // The operation is passed by value, so the coroutine frame shares its ownership while it
    // waits.
    host->StartRoutine([](std::shared_ptr<eng::SceneOperation> o, bool& l) -> eng::Co {
        co_yield eng::Wait::For(std::static_pointer_cast<const eng::IAsyncOperation>(o));
        l = true;
    }(op, loaded));
    h.Step(3);
    EXPECT_FALSE(loaded);
    op->SetAllowSceneActivation(true);
    h.Step();
    EXPECT_TRUE(loaded);
}

// What a game's routine does all the time: a timed wait, a predicate of a few pointers, a nested
// coroutine, a frame wait.
eng::Co Blink(int& steps) {
    ++steps;
    co_yield eng::Wait::NextFrame();
    ++steps;
}

// Adds 3 to steps in all, one here and two in Blink. Both references are read again after waits,
// so go has to be a variable that outlives the routine.
eng::Co Pulse(int& steps, const bool& go) {
    ++steps;
    co_yield eng::Wait::Seconds(0.05f);
    co_yield eng::Wait::Until([&go, &steps] { return go && steps > 0; });
    co_yield Blink(steps);
    co_yield eng::Wait::NextFrame();
}

// A host that keeps no journal of its hooks (a probe's journal grows as frames go by, so the probe
// sleeps here).
class Quiet : public eng::Component {};

TEST_F(RoutineTest, StartingRoutinesThatRanBeforeAllocatesNothing) {
    host->gameObject().SetActive(false);
    Quiet* quiet = eng::GameObject::Create("quiet")->AddComponent<Quiet>();
    int steps = 0;
    const bool go = true;
    // Two routines run at once, so the first round makes room for two of everything. The 10 steps
    // let both finish before the round returns.
    const auto round = [&] {
        quiet->StartRoutine(Pulse(steps, go));
        quiet->StartRoutine(Pulse(steps, go));
        h.Step(10);
    };
    round();  // coroutine frames, scheduler entries and their stacks get their room
    // Frames come from the block pool, which keeps none under AddressSanitizer.
    if (eng::kBlockPoolKeepsBlocks) EXPECT_EQ(heapcount::During(round), 0u);
    else round();
    EXPECT_EQ(steps, 2 * 2 * 3);
    EXPECT_EQ(h.engine().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, ACoroutineIsStoppedByItsHandleNotByAnEmptyRoutinePointer) {
    int steps = 0;
    const auto handle = host->StartRoutine([](int& n) -> eng::Co {
        for (;;) {
            ++n;
            co_yield eng::Wait::NextFrame();
        }
    }(steps));
    // A coroutine is not started from an IRoutine pointer, so an empty one must not match its
    // entry and stop it by mistake.
    host->StopRoutine(std::shared_ptr<eng::IRoutine>{});
    h.Step();
    EXPECT_TRUE(h.engine().Routines().IsRunning(handle));
    host->StopRoutine(handle);
    h.Step();
    // One count is from the start and one from the step after the empty stop; the step after the
    // real stop adds none.
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(h.engine().Routines().IsRunning(handle));
}

}  // namespace
