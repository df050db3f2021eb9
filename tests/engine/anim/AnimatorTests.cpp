/*
 * Runs animators on the engine harness from controllers written as JSON, and checks which state
 * they are in and in which frame their clip events fire. A test hands a controller to the engine
 * as an overridden asset, starts a scene and steps it in frames of 0.25 s. Events call methods of
 * a receiver on the same object, which append to the fixture's list through the file-wide pointer
 * g_calls. The expectations read that list as a trace of frame numbers and notes.
 */
#include <stdexcept>

#include <gmock/gmock.h>

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "support/EngineTest.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using nlohmann::json;

// The engine builds components from scene data, so a test cannot hand them its list; they find it
// here. The pointer is null outside a fixture's life, hence the checks before writing.
std::vector<std::string>* g_calls = nullptr;

// Receives animation events and writes "<frame>:<what>".
class Receiver : public eng::Component {
public:
    void Note(const std::string& what) {
        if (g_calls) g_calls->push_back(std::to_string(eng::Time().FrameCount()) + ":" + what);
    }
    void Hit() { Note("Hit"); }
    void Other() { Note("Other"); }
    // An event without an argument calls this with 0, which the trace shows as "Count0".
    void Count(int n) { Note("Count" + std::to_string(n)); }
    void ChompCyrillic() { Note("cyrillic"); }
    void ChompLatin() { Note("latin"); }
    void Boom() {
        Note("Boom");
        eng::Destroy(&gameObject());
    }
    void GoB() {
        Note("GoB");
        GetComponent<eng::Animator>()->Play("B");
    }
    void Throw() {
        Note("Throw");
        throw std::runtime_error("event failed");
    }
};

// Sets a trigger in Update and notes the state it sees there.
class TriggerSetter : public eng::Component {
public:
    std::string trigger;
    // The state is noted before the trigger is set, so an entry tells what the previous frame left
    // behind. Clearing the name makes each assignment from a test set the trigger once.
    void Update() override {
        auto* a = GetComponent<eng::Animator>();
        if (g_calls) g_calls->push_back(std::string(a->GetCurrentAnimatorStateInfo().name));
        if (!trigger.empty()) a->SetTrigger(trigger);
        trigger.clear();
    }
};

// Coarse frames expose ordering: events and transitions must not depend on a fine step.
eng::testing::HarnessOptions Coarse(std::function<void(eng::Engine&)> setup = {}) {
    // 0.25 has an exact binary form, so sums of frames carry no rounding: four frames make exactly
    // 1.0, and an event at 1.0 falls in frame 4, not 5.
    eng::testing::HarnessOptions o;
    o.delta = 0.25f;
    o.setup = std::move(setup);
    return o;
}

class AnimatorTest : public EngineTest {
protected:
    AnimatorTest()
        : EngineTest(Coarse([](eng::Engine& e) {
                          // Events look methods up by the strings registered here, not by their
                          // C++ names, so a method left out of this list cannot be called from a
                          // clip.
                          e.Types()
                              .Add<Receiver>("Receiver")
                              .Method("Hit", &Receiver::Hit)
                              .Method("Other", &Receiver::Other)
                              .Method("Count", &Receiver::Count)
                              .Method("Start\u0421hompingSound", &Receiver::ChompCyrillic)
                              .Method("StartChompingSound", &Receiver::ChompLatin)
                              .Method("Boom", &Receiver::Boom)
                              .Method("GoB", &Receiver::GoB)
                              .Method("Throw", &Receiver::Throw);
                          e.Types().Add<TriggerSetter>("TriggerSetter");
                      })) {
        g_calls = &calls;
    }
    // `calls` is destroyed before the base class that provides the harness, so anything noted
    // during teardown must find null and not a dangling pointer.
    ~AnimatorTest() override { g_calls = nullptr; }

    // One object "obj" with an animator playing `controller` and a receiver; the scene is started.
    eng::Animator& Make(const json& controller, const std::string& mode = "Normal", bool setter = false) {
        h.engine().Assets().Override("animations/Test", controller.dump());
        json components = json::array({{{"type", "Animator"},
                                         {"fields", {{"controller", "animations/Test"}, {"updateMode", mode}}}},
                                        {{"type", "Receiver"}}});
        // Left out by default, since the setter adds a state name in each Update and would mix
        // with the event entries.
        if (setter) components.push_back({{"type", "TriggerSetter"}});
        h.DefineScene("S", {{"objects", {{{"name", "obj"}, {"components", components}}}}});
        h.Start("S");
        return *h.Find("obj")->GetComponent<eng::Animator>();
    }
    std::vector<std::string> calls;
};

json Clip(const std::string& name, float length, bool loop, json events = json::array()) {
    return {{"name", name}, {"length", length}, {"loop", loop}, {"events", events}};
}
// Times are seconds of the clip, not fractions of it: in a 4 s clip, time 1.0 is a quarter of the
// way.
json Ev(float time, const std::string& method) { return {{"time", time}, {"method", method}}; }

TEST_F(AnimatorTest, EventsFireInTheFrameThatReachesTheirTimeOncePerLoop) {
    // 1 s loop, events at the start, the middle and near the end; frames of 0.25 s.
    Make({{"clips", {Clip("loop", 1.0f, true, {Ev(0, "Hit"), Ev(0.5f, "Other"), Ev(0.9f, "Hit")})}},
          {"states", {"loop"}}});
    // Nine frames reach 2.25 s, one frame beyond the second loop end, so an event repeated after
    // the wrap would show as an extra entry.
    h.Step(9);
    // Frame 4 reaches 1.0: the 0.9 event and the next loop's start event, in time order.
    EXPECT_THAT(calls, ElementsAre("1:Hit", "2:Other", "4:Hit", "4:Hit", "6:Other", "8:Hit", "8:Hit"));
}

TEST_F(AnimatorTest, AFrameThatJumpsOverEventsFiresEachInOrder) {
    Make({{"clips", {Clip("once", 1.0f, false, {Ev(0.05f, "Hit"), Ev(0.1f, "Other"), Ev(1.0f, "Count")})}},
          {"states", {"once"}}});
    h.Step(1);
    EXPECT_THAT(calls, ElementsAre("1:Hit", "1:Other"));
    // The event at the very end of a non-looping clip fires once; time then runs on past 1.
    h.Step(8);
    EXPECT_THAT(calls, ElementsAre("1:Hit", "1:Other", "4:Count0"));
    // Nine frames of 0.25 s over a length of 1 s give 2.25: the normalised time is not clamped at
    // the clip's end.
    EXPECT_FLOAT_EQ(h.Find("obj")->GetComponent<eng::Animator>()->GetCurrentAnimatorStateInfo().normalizedTime, 2.25f);
}

TEST_F(AnimatorTest, EventArgumentsReachMethodsThatTakeOne) {
    Make({{"clips", {Clip("a", 1.0f, false, {{{"time", 0.2}, {"method", "Count"}, {"argument", 7}}})}},
          {"states", {"a"}}});
    h.Step(1);
    EXPECT_THAT(calls, ElementsAre("1:Count7"));
}

TEST_F(AnimatorTest, AnEventThatDestroysItsObjectEndsTheFramesEvents) {
    // Both events lie within the first frame, so Hit would follow Boom in the same pass if the
    // destroyed object still received events.
    Make({{"clips", {Clip("a", 1.0f, true, {Ev(0.1f, "Boom"), Ev(0.2f, "Hit")})}}, {"states", {"a"}}});
    h.Step(3);
    EXPECT_THAT(calls, ElementsAre("1:Boom"));
    EXPECT_EQ(h.Find("obj"), nullptr);
}

TEST_F(AnimatorTest, AThrowingEventIsLoggedAndTheNextEventStillFires) {
    h.ExpectError("event failed");
    Make({{"clips", {Clip("a", 1.0f, false, {Ev(0.1f, "Throw"), Ev(0.2f, "Hit")})}}, {"states", {"a"}}});
    h.Step(1);
    EXPECT_THAT(calls, ElementsAre("1:Throw", "1:Hit"));
    EXPECT_TRUE(h.log().Contains("Animation event Throw"));
}

TEST_F(AnimatorTest, PlayFromAnEventTakesEffectAtTheNextUpdate) {
    auto& a = Make({{"clips", {Clip("A", 1.0f, true, {Ev(0.5f, "GoB")}), Clip("B", 1.0f, false, {Ev(0, "Hit")})}},
                    {"states", {"A", "B"}}});
    // Frame 2 reaches 0.5 s, where GoB asks for B in the middle of the event pass; the request
    // waits, and A is still the state afterwards.
    h.Step(2);
    EXPECT_THAT(calls, ElementsAre("2:GoB"));
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("A"));
    h.Step(1);
    // B starts from its beginning, so its start event fires in its first update.
    EXPECT_THAT(calls, ElementsAre("2:GoB", "3:Hit"));
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("B"));
    // The update that enters B also spends its 0.25 s on it.
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.25f);
}

TEST_F(AnimatorTest, AMethodNoComponentHasIsLoggedOnceNotEveryLoop) {
    h.ExpectError("has the method 'Missing'");
    Make({{"clips", {Clip("a", 0.5f, true, {Ev(0.1f, "Missing"), Ev(0.3f, "Missing")})}}, {"states", {"a"}}});
    // Twelve frames are 3 s, or six loops with two events each: twelve failed calls for a single
    // log line.
    h.Step(12);
    EXPECT_EQ(h.log().Count("no component on the object has the method 'Missing' called by an event of clip 'a'"), 1u);
}

TEST_F(AnimatorTest, MethodNamesMatchByteForByteWithCyrillicLetters) {
    // "StartСhompingSound" with a Cyrillic С and the Latin look-alike are different methods.
    Make({{"clips", {Clip("eat", 1.0f, false, {Ev(0.1f, "Start\u0421hompingSound"), Ev(0.2f, "StartChompingSound")})}},
          {"states", {"eat"}}});
    h.Step(1);
    EXPECT_THAT(calls, ElementsAre("1:cyrillic", "1:latin"));
}

// The animator starts in idle, the first state listed. The trigger jump leads to the state jump,
// and the exit time of 1.0 leads back after one pass of the clip. The transition to other has no
// "from", so it applies in any state; canTransitionToSelf keeps it from entering other anew while
// away stays true. A condition without a value waits for true or for a set trigger.
json TriggerController() {
    return {{"clips", {Clip("idle", 1.0f, true), Clip("jump", 1.0f, false), Clip("other", 1.0f, true)}},
            {"parameters",
             {{{"name", "jump"}, {"type", "trigger"}},
              {{"name", "unused"}, {"type", "trigger"}},
              {{"name", "away"}, {"type", "bool"}}}},
            {"states", {"idle", "jump", "other"}},
            {"transitions",
             {{{"from", "idle"}, {"to", "jump"}, {"conditions", {{{"parameter", "jump"}}}}},
              {{"from", "jump"}, {"to", "idle"}, {"exitTime", 1.0}},
              {{"to", "other"}, {"canTransitionToSelf", false}, {"conditions", {{{"parameter", "away"}}}}},
              {{"from", "other"}, {"to", "idle"}, {"conditions", {{{"parameter", "away"}, {"value", false}}}}}}}};
}

TEST_F(AnimatorTest, TriggerSetBeforeTheAnimationPhaseActsInThatFrame) {
    // The setter comes after the animator in the component list, so the result rests on animation
    // running after Update and not on component order.
    auto& a = Make(TriggerController(), "Normal", true);
    h.Step(1);
    h.Find("obj")->GetComponent<TriggerSetter>()->trigger = "jump";
    h.Step(1);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("jump"));
    h.Step(1);
    // The Update that set the trigger still saw idle; the next one sees jump.
    EXPECT_THAT(calls, ElementsAre("idle", "idle", "jump"));
}

TEST_F(AnimatorTest, ATriggerIsConsumedOnceAndWaitsForItsTransition) {
    auto& a = Make(TriggerController());
    a.SetTrigger("jump");
    // A trigger is a flag and not a counter: setting it again while it is set adds nothing.
    a.SetTrigger("jump");
    h.Step(1);
    ASSERT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("jump"));
    // The exit time brings it back to idle after one clip; the doubled trigger does not jump again.
    h.Step(5);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("idle"));

    // Set while no transition can take it, it stays set until one can.
    a.SetBool("away", true);
    h.Step(1);
    ASSERT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("other"));
    a.SetTrigger("jump");
    h.Step(3);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("other")) << "a bool from any state must not re-enter";
    a.SetBool("away", false);
    // This step ends in idle although jump is already set: one update takes one transition here,
    // and the next step follows the trigger.
    h.Step(1);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("idle"));
    h.Step(1);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("jump"));

    // A declared trigger without a transition is accepted silently; an undeclared one is a warning.
    a.SetTrigger("unused");
    EXPECT_EQ(h.log().CountOfType(eng::LogType::Warning), 0u);
    a.SetTrigger("nope");
    EXPECT_TRUE(h.log().Contains("parameter 'nope' does not exist"));
}

TEST_F(AnimatorTest, ScaledAnimatorsFreezeAtTimeScaleZeroAndUnscaledOnesRunOn) {
    h.engine().Assets().Override(
        "animations/Test", json({{"clips", {Clip("a", 1.0f, false, {Ev(0, "Hit"), Ev(0.5f, "Other")})}},
                                 {"states", {"a"}}})
                               .dump());
    auto object = [](const char* name, const char* mode) {
        return json{{"name", name},
                    {"components",
                     {{{"type", "Animator"}, {"fields", {{"controller", "animations/Test"}, {"updateMode", mode}}}},
                      {{"type", "Receiver"}}}}};
    };
    h.DefineScene("S", {{"objects", {object("scaled", "Normal"), object("unscaled", "UnscaledTime")}}});
    h.Start("S");
    // Set before the first step, so the scaled animator gets no time at all; even an event at 0
    // waits until time moves.
    h.engine().Time().SetTimeScale(0);
    h.Step(4);
    auto* scaled = h.Find("scaled")->GetComponent<eng::Animator>();
    auto* unscaled = h.Find("unscaled")->GetComponent<eng::Animator>();
    EXPECT_FLOAT_EQ(scaled->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
    EXPECT_FLOAT_EQ(unscaled->GetCurrentAnimatorStateInfo().normalizedTime, 1.0f);
    // Only the unscaled animator's events ran; the frozen one keeps its start event for later.
    EXPECT_THAT(calls, ElementsAre("1:Hit", "2:Other"));
    h.engine().Time().SetTimeScale(1);
    h.Step(1);
    // Entries do not name the object, but frame 5 can only be the scaled animator: the other one
    // is past the end of its clip.
    EXPECT_THAT(calls, ElementsAre("1:Hit", "2:Other", "5:Hit"));
}

TEST_F(AnimatorTest, PlayJumpsToANormalisedTimeAndUnknownStatesAreIgnored) {
    auto& a = Make({{"clips", {Clip("idle", 2.0f, true), Clip("walk", 4.0f, true, {Ev(1.0f, "Hit")})}},
                    {"states", {"idle", {{"name", "walk"}, {"speed", 2.0}}}}});
    a.Play("walk", 0, 0.25f);
    // Nothing changes before the animator's update.
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("idle"));
    h.Step(1);
    // 0.25 of 4 s enters walk at 1 s; one frame adds 0.25 * 2 = 0.5 s, and 1.5 / 4 is 0.375. The
    // length stays that of the clip, not divided by the speed.
    const auto info = a.GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("walk"));
    // Entered at 1 s (its event fires on entry), then 0.25 s at speed 2.
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.375f);
    EXPECT_FLOAT_EQ(info.length, 4.0f);
    EXPECT_THAT(calls, ElementsAre("1:Hit"));

    // State and clip names are case-sensitive. A failed Play keeps the current state, and an
    // unknown clip has length 0.
    a.Play("Walk");
    h.Step(1);
    EXPECT_TRUE(h.log().Contains("state 'Walk' could not be found"));
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("walk"));
    EXPECT_FLOAT_EQ(a.ClipLength("walk"), 4.0f);
    EXPECT_FLOAT_EQ(a.ClipLength("Walk"), 0.0f);
    EXPECT_EQ(a.Clips().size(), 2u);
}

TEST_F(AnimatorTest, RebindReturnsToTheDefaultStateWithDefaultParameters) {
    auto& a = Make(TriggerController());
    a.SetBool("away", true);
    a.SetTrigger("jump");
    h.Step(2);
    ASSERT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("other"));
    a.Rebind();
    // Checked without a step: Rebind acts at once, unlike Play, which waits for the next update.
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("idle"));
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
    EXPECT_FALSE(a.GetBool("away"));
    h.Step(2);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("idle")) << "the trigger was reset as well";
}

TEST_F(AnimatorTest, ADisabledAnimatorStandsStill) {
    auto& a = Make({{"clips", {Clip("a", 1.0f, true, {Ev(0.5f, "Hit")})}}, {"states", {"a"}}});
    // Frame 1 plays to 0.25 s, frames 2 to 5 pass while disabled, and frame 6 goes on from there
    // to the event at 0.5 s.
    h.Step(1);
    a.SetEnabled(false);
    h.Step(4);
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.25f);
    a.SetEnabled(true);
    h.Step(1);
    EXPECT_THAT(calls, ElementsAre("6:Hit"));
}

TEST_F(AnimatorTest, BadControllerDataIsLoggedAndTheAnimatorStaysHarmless) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"{\"states\": [", "not valid JSON"},
        {"[1, 2]", "expected an object"},
        {R"({"states": ["a"], "transitions": [{"from": "a", "to": "b", "exitTime": 1}]})", "names an unknown state"},
        {R"({"states": ["a"], "transitions": [{"to": "a", "conditions": [{"parameter": "x"}]}]})",
         "unknown parameter 'x'"},
    };
    // Each case runs in its own engine; the log capture of this test sees their lines as well.
    h.ExpectError("animations/Bad");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        eng::testing::Harness local(Coarse());
        local.ExpectError("animations/Bad");
        local.engine().Assets().Override("animations/Bad", c.text);
        local.DefineScene("S", {{"objects",
                                 {{{"name", "obj"},
                                   {"components", {{{"type", "Animator"}, {"fields", {{"controller", "animations/Bad"}}}}}}}}}});
        local.Start("S");
        auto* a = local.Find("obj")->GetComponent<eng::Animator>();
        // These calls reach an animator whose controller was rejected; they must not log any error
        // beyond the announced ones, which the last check confirms.
        a->SetTrigger("x");
        a->Play("a");
        local.Step(3);
        EXPECT_TRUE(local.log().Contains(c.error)) << local.log().Dump();
        EXPECT_EQ(local.UnexpectedErrorsText(), "");
    }
}

}  // namespace

namespace {

TEST_F(AnimatorTest, AnAnimatorAddedByCodeLoadsTheControllerNamedAfterItWoke) {
    h.engine().Assets().Override(
        "animations/Code", json({{"clips", {Clip("spin", 1.0f, true, {Ev(0.5f, "Hit")})}}, {"states", {"spin"}}}).dump());
    h.DefineScene("S", {{"objects", json::array()}});
    h.Start("S");
    auto* o = eng::GameObject::Create("made");
    o->AddComponent<Receiver>();
    auto* a = o->AddComponent<eng::Animator>();
    // The path is given only after AddComponent has returned, so the controller cannot have been
    // loaded when the component woke.
    a->controller.path = "animations/Code";
    a->Play("spin");
    h.Step(2);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("spin"));
    EXPECT_THAT(calls, ElementsAre("2:Hit"));
}

}  // namespace
