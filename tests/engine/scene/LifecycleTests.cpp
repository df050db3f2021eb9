/*
 * Pins down the order in which objects and scenes come to life and go away: hooks, deferred
 * destruction, scene loading, lookup by name and reparenting. Probe components write each hook
 * they get into one shared journal, and a test compares that journal, or a filtered part of it,
 * with the exact expected order. Scenes are defined as JSON before they are loaded, and h.Step
 * plays whole frames. The journal is cleared between phases so that a comparison covers only the
 * hooks since then.
 */
#include <gmock/gmock.h>

#include "engine/scene/SceneRuntime.h"
#include "support/EngineTest.h"
#include "support/Probe.h"

namespace {

using ::testing::ElementsAre;
using probe::Journal;
using probe::Probe;

// Builds the scene description of one object with a single Probe. nlohmann::json reads a braced
// list of string-keyed pairs as an object, so the inner two brace levels give {"type": "Probe"}
// and the outer one the array around it.
nlohmann::json ProbeObject(const std::string& name, nlohmann::json children = nlohmann::json::array(),
                           bool active = true) {
    return {{"name", name}, {"active", active}, {"components", {{{"type", "Probe"}}}}, {"children", children}};
}

class SceneTest : public EngineTest {
protected:
    // The journal outlives a single test, so entries left by the previous one are dropped here.
    // Registering Probe in the setup lets scene files name it as a type.
    SceneTest() : EngineTest({.setup = probe::Register}) { Journal().clear(); }
    // nextAwake is static too: an action that was never used would otherwise reach the next test's
    // first Probe, with references to locals that are gone.
    ~SceneTest() override { Probe::nextAwake = nullptr; }

    // An active object with a Probe whose actions are set before its Awake runs.
    Probe* Make(const std::string& name, std::function<void(Probe&)> configure = {},
                eng::GameObject* parent = nullptr) {
        eng::GameObject* o = eng::GameObject::Create(name, parent);
        // Awake runs inside AddComponent on an active object, so the action has to be in place
        // before that call. An empty configure also replaces whatever was set earlier.
        Probe::nextAwake = std::move(configure);
        return o->AddComponent<Probe>();
    }
    void StartEmpty() {
        h.DefineScene("Empty", {{"objects", nlohmann::json::array()}});
        h.Start("Empty");
        h.Step();
        Journal().clear();
    }
};

TEST_F(SceneTest, SceneLoadOrderTearsTheOldSceneDownBeforeTheNewOneAwakes) {
    h.DefineScene("A", {{"objects", {ProbeObject("a1"), ProbeObject("a2")}}});
    h.DefineScene("B", {{"objects", {ProbeObject("b1", {ProbeObject("b1child")})}}});
    auto& scenes = h.engine().Scenes();
    // The listeners are added before Start, so the very first load is journalled as well, with an
    // empty name for the scene before it.
    scenes.activeSceneChanged.Add([](const eng::SceneInfo& from, const eng::SceneInfo& to) {
        Journal().push_back("active " + from.name + "->" + to.name);
    });
    scenes.sceneLoaded.Add(
        [](const eng::SceneInfo& s, eng::LoadSceneMode) { Journal().push_back("loaded " + s.name); });
    h.Start("A");
    h.Step();
    // Awake and OnEnable come in pairs, object by object, while Start, Update and LateUpdate each
    // go over all objects before the next phase begins. The scene events fall between the two
    // groups.
    EXPECT_THAT(Journal(), ElementsAre("a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable", "active ->A",
                                       "loaded A", "a1.Start", "a2.Start", "a1.Update", "a2.Update",
                                       "a1.LateUpdate", "a2.LateUpdate"));
    Journal().clear();
    scenes.LoadScene("B");
    // A single step holds the whole change: the old scene's teardown, the new scene's awakening
    // and its first full frame.
    h.Step();
    EXPECT_THAT(Journal(),
                ElementsAre("a1.OnDisable", "a1.OnDestroy", "a2.OnDisable", "a2.OnDestroy", "b1.Awake",
                            "b1.OnEnable", "b1child.Awake", "b1child.OnEnable", "active A->B", "loaded B",
                            "b1.Start", "b1child.Start", "b1.Update", "b1child.Update", "b1.LateUpdate",
                            "b1child.LateUpdate"));
    EXPECT_EQ(h.ActiveSceneName(), "B");
}

// A scene's parsed file is let go once the scene is built, so the scenes a run visits do not stay
// parsed; the next visit reads it again.
TEST_F(SceneTest, ASceneFileIsNotHeldParsedOnceItsSceneIsBuiltAndLoadsAgain) {
    h.DefineScene("A", {{"objects", {ProbeObject("a")}}});
    h.DefineScene("B", {{"objects", {ProbeObject("b")}}});
    h.Start("A");
    h.Step();
    EXPECT_FALSE(h.engine().Assets().HoldsJson("scenes/A"));
    h.engine().Scenes().LoadScene("B");
    h.Step();
    // Going back to A matters because its parsed file was already let go, so this visit cannot
    // lean on it.
    h.engine().Scenes().LoadScene("A");
    h.Step();
    EXPECT_EQ(h.ActiveSceneName(), "A");
    EXPECT_NE(h.Find("a"), nullptr);
    EXPECT_FALSE(h.engine().Assets().HoldsJson("scenes/A"));
    EXPECT_FALSE(h.engine().Assets().HoldsJson("scenes/B"));
}

TEST_F(SceneTest, InstantiateRunsAwakeAndEnableBeforeReturningAndStartsNextFrame) {
    StartEmpty();
    h.engine().Templates().Define("T", {{"objects", {ProbeObject("root", {ProbeObject("child")})}}});
    eng::GameObject* copy = eng::InstantiateTemplate("T");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "root");  // copies keep the template's name
    // These entries are there before any step, parent before child, and Start is still missing.
    EXPECT_THAT(Journal(), ElementsAre("root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"));
    Journal().clear();
    h.Step();
    EXPECT_THAT(probe::Only(".Start"), ElementsAre("root.Start", "child.Start"));
    // The prototype itself never runs hooks and is not found.
    EXPECT_EQ(h.Find("root"), copy);
    // An object already in the scene can serve as the source too, and its children are copied with
    // it.
    eng::GameObject* second = eng::Instantiate(copy);
    EXPECT_NE(second, copy);
    EXPECT_NE(second->FindChild("child"), nullptr);
}

TEST_F(SceneTest, DestroyIsDeferredIdempotentAndRunsChildrenFirst) {
    StartEmpty();
    // The action of a captures b by reference while b is still empty. It is filled below, before
    // the first step runs that action.
    eng::Ref<Probe> b;
    Probe* parent = Make("parent");
    Probe* child = Make("child", {}, &parent->gameObject());
    Make("a", [&](Probe& p) {
        p.onUpdate = [&](Probe&) {
            // The raw pointer is taken before the first Destroy, because b reads as none right
            // after it. The second call can still use it since the object is only removed later.
            eng::GameObject* target = &b->gameObject();
            eng::Destroy(target);
            eng::Destroy(target);  // twice: nothing more
            EXPECT_FALSE(b) << "a destroyed object reads as none at once";
        };
    });
    b = Make("b");
    // A child destroys its parent from its own hook.
    child->onLateUpdate = [](Probe& self) { eng::Destroy(self.gameObject().Parent()); };
    // After the step the raw parent pointer may no longer be used, so a Ref is kept to ask whether
    // the object is gone.
    eng::Ref<eng::GameObject> parentRef(&parent->gameObject());
    h.Step();
    // b was destroyed before its turn in Update: it gets no Update, but OnDisable/OnDestroy once.
    EXPECT_THAT(probe::Only(".Update"), ElementsAre("parent.Update", "child.Update", "a.Update"));
    // b goes first because it was destroyed in Update, the parent only in LateUpdate. Within the
    // parent's subtree the child precedes it, although the child asked for the destruction.
    EXPECT_THAT(probe::Only(".OnDestroy"), ElementsAre("b.OnDestroy", "child.OnDestroy", "parent.OnDestroy"));
    EXPECT_FALSE(parentRef);
    EXPECT_EQ(h.Find("child"), nullptr);
}

TEST_F(SceneTest, ComponentsAddedDuringTheUpdateWalkStartAndUpdateNextFrame) {
    StartEmpty();
    Make("spawner", [](Probe& p) {
        p.onUpdate = [](Probe& self) {
            // Without this check the spawner would add another child in each frame.
            if (self.gameObject().FindChild("spawned")) return;
            eng::GameObject* o = eng::GameObject::Create("spawned", &self.gameObject());
            o->AddComponent<Probe>();
        };
    });
    h.Step();
    // The new component wakes inside the spawner's Update but gets no Start, Update or LateUpdate
    // in that frame.
    EXPECT_THAT(Journal(), ElementsAre("spawner.Awake", "spawner.OnEnable", "spawner.Start", "spawner.Update",
                                       "spawned.Awake", "spawned.OnEnable", "spawner.LateUpdate"));
    Journal().clear();
    h.Step();
    // In the next frame the pending Start runs ahead of all updates, so it even precedes the
    // spawner's own Update.
    EXPECT_THAT(Journal(), ElementsAre("spawned.Start", "spawner.Update", "spawned.Update", "spawner.LateUpdate",
                                       "spawned.LateUpdate"));
}

TEST_F(SceneTest, AComponentThatDestroysItsObjectInAwakeNeverEnablesOrStarts) {
    StartEmpty();
    Make("duplicate", [](Probe& p) { eng::Destroy(&p.gameObject()); });
    h.Step();
    // There is no OnDisable, since the component was never enabled, but OnDestroy still follows
    // the Awake that ran.
    EXPECT_THAT(Journal(), ElementsAre("duplicate.Awake", "duplicate.OnDestroy"));
}

TEST_F(SceneTest, DeactivatingInsideOnEnableLeavesOneConsistentNetState) {
    StartEmpty();
    eng::GameObject* o = eng::GameObject::Create("view");
    // While the object is inactive, adding components runs no hooks, so labels and actions can be
    // set before the first Awake.
    o->SetActive(false);
    Probe* first = o->AddComponent<Probe>();
    // Both probes sit on the same object, so labels are needed to tell their entries apart.
    first->label = "first";
    Probe* second = o->AddComponent<Probe>();
    second->label = "second";
    // The object is switched off from within the very call that switches it on, while second is
    // still waiting for its turn.
    first->onEnable = [](Probe& self) { self.gameObject().SetActive(false); };
    o->SetActive(true);
    EXPECT_FALSE(o->ActiveInHierarchy());
    // second never got OnEnable, since its object was inactive again by its turn.
    EXPECT_THAT(Journal(), ElementsAre("first.Awake", "first.OnEnable", "first.OnDisable"));
    EXPECT_FALSE(second->IsActiveAndEnabled());
    h.Step();
    // first was enabled for a moment, but it is inactive when the step comes, so even its Start
    // does not run.
    EXPECT_TRUE(probe::Only(".Start").empty());
}

TEST_F(SceneTest, AThrowingHookIsLoggedWithItsObjectAndTheOthersGoOn) {
    StartEmpty();
    h.ExpectError("boom");
    Make("bad", [](Probe& p) { p.onUpdate = [](Probe&) { throw std::runtime_error("boom"); }; });
    Make("good");
    h.Step();
    // The log line names the hook, the kind of exception, its message and the object and component
    // it came from.
    EXPECT_TRUE(h.log().Contains("Update: RuntimeError - boom (object 'bad', component 'Probe')"));
    EXPECT_THAT(probe::Only(".Update"), ElementsAre("bad.Update", "good.Update"));
}

TEST_F(SceneTest, DelayedDestroyWaitsForScaledTime) {
    StartEmpty();
    Probe* p = Make("later");
    eng::Destroy(&p->gameObject(), 0.5f);
    h.engine().Time().SetTimeScale(0);
    // 60 steps would be a full second, twice the delay, if stopped time counted.
    h.Step(60);
    EXPECT_NE(h.Find("later"), nullptr) << "no scaled time passed";
    h.engine().Time().SetTimeScale(1);
    // The delay lasts 30 steps of 1/60 s. After 29 the object must still be there, and 2 more pass
    // the end with one step to spare for rounding.
    h.Step(29);
    EXPECT_NE(h.Find("later"), nullptr);
    h.Step(2);
    EXPECT_EQ(h.Find("later"), nullptr);
}

TEST_F(SceneTest, AsyncLoadHeldBackReportsProgressAndActivatesWhenAllowed) {
    h.DefineScene("A", {{"objects", {ProbeObject("a")}}});
    h.DefineScene("B", {{"objects", {ProbeObject("b")}}});
    h.Start("A");
    h.Step();
    auto op = h.engine().Scenes().LoadSceneAsync("b");  // case-insensitive match lands on "B"
    ASSERT_NE(op, nullptr);
    op->SetAllowSceneActivation(false);
    h.Step(5);
    EXPECT_FALSE(op->IsDone());
    // Progress stops at 0.9 while activation is held back, so waiting for 1 before allowing it
    // would never end.
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_EQ(h.ActiveSceneName(), "A");
    bool completed = false;
    op->OnComplete([&](eng::SceneOperation&) { completed = true; });
    op->SetAllowSceneActivation(true);
    h.Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(completed);
    EXPECT_EQ(h.ActiveSceneName(), "B");
    bool late = false;
    op->OnComplete([&](eng::SceneOperation&) { late = true; });
    EXPECT_TRUE(late) << "a callback added after completion runs at once";

    h.ExpectError("not in the build list");
    // An unknown name gives no operation at all, so callers have to check for null before using
    // the result.
    EXPECT_EQ(h.engine().Scenes().LoadSceneAsync("Nowhere"), nullptr);
}

TEST_F(SceneTest, ACancelledHeldLoadNeverAppearsAndNoLongerHoldsLaterLoads) {
    h.DefineScene("A", {{"objects", {ProbeObject("a")}}});
    h.DefineScene("B", {{"objects", {ProbeObject("b")}}});
    h.DefineScene("C", {{"objects", {ProbeObject("c")}}});
    h.Start("A");
    h.Step();
    auto held = h.engine().Scenes().LoadSceneAsync("B");
    held->SetAllowSceneActivation(false);
    // Loads are carried out in the order they were asked for, so the held one blocks this one
    // although nothing holds this one itself.
    auto later = h.engine().Scenes().LoadSceneAsync("C");
    h.Step(3);
    EXPECT_FALSE(later->IsDone()) << "queued behind the held load";
    EXPECT_TRUE(h.engine().Scenes().CancelLoad(*held));
    // A second cancel finds nothing left to cancel and reports false, as it does below for a load
    // that is already done.
    EXPECT_FALSE(h.engine().Scenes().CancelLoad(*held));
    h.Step();
    EXPECT_TRUE(later->IsDone());
    EXPECT_EQ(h.ActiveSceneName(), "C");
    EXPECT_FALSE(h.engine().Scenes().CancelLoad(*later)) << "done";
    // Allowing a cancelled load afterwards must not revive it: B would otherwise replace C in the
    // next steps.
    held->SetAllowSceneActivation(true);
    h.Step(2);
    EXPECT_EQ(h.ActiveSceneName(), "C");
}

TEST_F(SceneTest, PersistentObjectsSurviveLoadsAndUnloadingTheActiveScenePicksTheNewest) {
    h.DefineScene("A", {{"objects", {ProbeObject("a")}}});
    h.DefineScene("B", {{"objects", {ProbeObject("b")}}});
    h.Start("A");
    h.Step();
    Probe* keep = Make("keeper");
    // Taken out of scene A, the keeper is not torn down when B replaces it, so a's is the only
    // OnDestroy in the journal.
    keep->gameObject().MarkPersistent();
    auto& scenes = h.engine().Scenes();
    scenes.LoadScene("B");
    h.Step();
    EXPECT_NE(h.Find("keeper"), nullptr);
    EXPECT_TRUE(probe::Only(".OnDestroy") == std::vector<std::string>{"a.OnDestroy"});
    // Scene-wide enumerations of the active scene leave persistent objects out.
    std::vector<Probe*> inScene;
    scenes.FindComponents(inScene, eng::FindScope::ActiveScene);
    ASSERT_EQ(inScene.size(), 1u);
    EXPECT_EQ(inScene[0]->Name(), "b");

    auto add = scenes.LoadSceneAsync("A", eng::LoadSceneMode::Additive);
    h.Step();
    ASSERT_TRUE(add->IsDone());
    // An additive load leaves the active scene as it was, so unloading B below is what hands the
    // role to A.
    EXPECT_EQ(h.ActiveSceneName(), "B");
    std::vector<std::string> changes;
    // Added only now, the listener sees just the change caused by the unload.
    scenes.activeSceneChanged.Add(
        [&](const eng::SceneInfo& f, const eng::SceneInfo& t) { changes.push_back(f.name + "->" + t.name); });
    scenes.UnloadSceneAsync("B");
    h.Step();
    EXPECT_EQ(h.ActiveSceneName(), "A");
    EXPECT_THAT(changes, ElementsAre("B->A"));
    h.ExpectError("only loaded scene");
    // Unloading the last loaded scene is refused with an error and no operation, so there is still
    // an active scene.
    EXPECT_EQ(scenes.UnloadSceneAsync("A"), nullptr);
}

TEST_F(SceneTest, FindsSeeActiveObjectsGloballyAndInactiveChildrenByPath) {
    StartEmpty();
    eng::GameObject* root = eng::GameObject::Create("pissa_pack");
    eng::GameObject* child = eng::GameObject::Create("pissa anim", root);
    // The two bytes are the UTF-8 form of a letter that looks like a Latin c. The hex escape ends
    // by itself because the following o is not a hex digit.
    eng::GameObject* cyr = eng::GameObject::Create("staff_\xd1\x81ontainer", child);  // Cyrillic es
    child->SetActive(false);
    EXPECT_EQ(h.Find("pissa anim"), nullptr);
    // The global search above skips the inactive child, but a path from a known object goes
    // through it.
    EXPECT_EQ(root->FindChild("pissa anim/staff_\xd1\x81ontainer"), cyr);
    EXPECT_EQ(root->FindChild("pissa anim/staff_container"), nullptr) << "byte-for-byte names";
    child->SetActive(true);
    EXPECT_EQ(h.Find("pissa_pack/pissa anim"), child);
    EXPECT_EQ(h.Find("/pissa_pack/pissa anim"), child);
    // The object exists and is active but has a parent, so the anchored path misses it.
    EXPECT_EQ(h.Find("/pissa anim"), nullptr) << "a leading slash anchors at a root";
    child->SetName("renamed");
    // The new name is found at once, without a step in between.
    EXPECT_EQ(h.Find("renamed"), child);
}

TEST_F(SceneTest, TransformsKeepWorldOrLocalPoseWhenReparented) {
    StartEmpty();
    eng::GameObject* parent = eng::GameObject::Create("parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetLocalScale({2, 2, 1});
    parent->transform().SetLocalEulerAngles({0, 0, 90});
    eng::GameObject* o = eng::GameObject::Create("o");
    o->transform().SetPosition({10, 4, 0});
    o->SetParent(parent, true);
    EXPECT_EQ(o->transform().Position(), eng::Vector3(10, 4, 0));
    // The world offset from the parent is (0, 4, 0). Turning it back by 90 degrees gives (4, 0,
    // 0), and dividing by the scale of 2 gives (2, 0, 0).
    EXPECT_EQ(o->transform().LocalPosition(), eng::Vector3(2, 0, 0));
    o->SetParent(nullptr, false);
    // With false the local numbers stay and the world pose changes: without a parent, local (2, 0,
    // 0) is also the world position.
    EXPECT_EQ(o->transform().Position(), eng::Vector3(2, 0, 0));
    o->SetParent(parent, false);
    o->transform().SetAsFirstSibling();
    EXPECT_EQ(parent->Child(0), o);
    // o is a child of parent by now, so this move would close a loop. It is refused with an error
    // and parent remains a root.
    h.ExpectError("own subtree");
    parent->SetParent(o);
    EXPECT_EQ(parent->Parent(), nullptr);
}

}  // namespace
