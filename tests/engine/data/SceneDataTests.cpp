/*
 * Registers a test component with fields of many kinds, builds scenes and templates from JSON, and
 * checks what the loaded objects hold and what lands in the log. The enum and record
 * specialisations come before the fixture, because registering the fields needs them to turn JSON
 * into values. A typical test defines its scene, starts it, steps once and only then looks objects
 * up. Broken input is part of the subject: a test announces the errors it expects before the load
 * that raises them, then checks that the remaining data still arrived.
 */
#include <gmock/gmock.h>

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/TypeName.h"
#include "support/EngineTest.h"

namespace {

enum class Mood { Calm = 0, Happy = 5, Cross = 7 };

struct Settings {
    int count = 0;
    std::string title;
};

}  // namespace

template <>
struct eng::EnumNames<Mood> {
    static const std::vector<std::pair<Mood, std::string_view>>& Get() {
        // Built once on the first call; the reference handed out stays valid because the vector is
        // static. The views point at string literals, which live as long as the program.
        static const std::vector<std::pair<Mood, std::string_view>> names{
            {Mood::Calm, "Calm"}, {Mood::Happy, "Happy"}, {Mood::Cross, "Cross"}};
        return names;
    }
};

template <>
struct eng::detail::RecordFields<Settings> {
    // Fills s in place and returns an empty string on success or the error text. A key that is
    // absent leaves its member as it was, so {"count": 3} changes count and keeps title.
    static std::string Read(Settings& s, const nlohmann::json& j, FieldContext& ctx) {
        if (auto it = j.find("count"); it != j.end()) {
            if (auto e = ReadValue(s.count, *it, ctx); !e.empty()) return "count: " + e;
        }
        if (auto it = j.find("title"); it != j.end()) return ReadValue(s.title, *it, ctx);
        return {};
    }
};

namespace {

class Holder : public eng::Component {
public:
    int number = 1;
    float speed = 2.5f;
    bool flag = false;
    std::string text = "default";
    Mood mood = Mood::Calm;
    eng::Vector3 offset{};
    eng::Color tint{};
    eng::Ref<eng::GameObject> target;
    eng::Ref<Holder> other;
    eng::AssetPath clip;
    std::vector<int> list;
    std::vector<eng::Ref<eng::GameObject>> targets;
    Settings settings;
    int pokes = 0;
    void Poke() { ++pokes; }
};

class DataTest : public EngineTest {
protected:
    // Registration runs in the engine's setup callback, so the type is known before a scene is
    // loaded. The strings given here are the keys the JSON must use; a new member of Holder stays
    // unreadable from data until it gets a Field line.
    DataTest()
        : EngineTest({.setup = [](eng::Engine& e) {
              e.Types()
                  .Add<Holder>("Holder", {.fullName = "Test.Holder"})
                  .Field("number", &Holder::number)
                  .Field("speed", &Holder::speed)
                  .Field("flag", &Holder::flag)
                  .Field("text", &Holder::text)
                  .Field("mood", &Holder::mood)
                  .Field("offset", &Holder::offset)
                  .Field("tint", &Holder::tint)
                  .Field("target", &Holder::target)
                  .Field("other", &Holder::other)
                  .Field("clip", &Holder::clip)
                  .Field("list", &Holder::list)
                  .Field("targets", &Holder::targets)
                  .Field("settings", &Holder::settings)
                  .Method("Poke", &Holder::Poke);
          }}) {}
};

TEST_F(DataTest, FieldsOfEveryKindAreReadAndReferencesResolveAcrossTheFile) {
    // The first object points to "second/leaf" and to id "sec", both defined after it, so
    // resolving has to wait until those later objects exist.
    h.DefineScene("S", nlohmann::json::parse(R"({"objects": [
      {"name": "first", "components": [{"type": "Holder", "fields": {
         "number": 7, "speed": 0.5, "flag": true, "text": "\u0441ooking", "mood": "Cross",
         "offset": [1, 2, 3], "tint": "#FF000080", "target": {"path": "second/leaf"},
         "other": {"id": "sec"}, "clip": "Sounds/NonLanguage/knopka", "list": [1, 2, 3],
         "targets": [{"path": "first"}, {"id": "sec"}], "settings": {"count": 3, "title": "x"}}}]},
      {"name": "second", "id": "sec", "position": [4, 5], "rotation": 90, "scale": 2,
       "components": [{"type": "Holder", "enabled": false}],
       "children": [{"name": "leaf", "active": false}]}
    ]})"));
    h.Start("S");
    h.Step();
    auto* first = h.Find("first")->GetComponent<Holder>();
    eng::GameObject* second = h.Find("second");
    EXPECT_EQ(first->number, 7);
    EXPECT_FLOAT_EQ(first->speed, 0.5f);
    EXPECT_TRUE(first->flag);
    EXPECT_EQ(first->text, "\xd1\x81ooking");
    EXPECT_EQ(first->mood, Mood::Cross);
    EXPECT_EQ(first->offset, eng::Vector3(1, 2, 3));
    // The last two hex digits of #FF000080 are alpha: 0x80 is 128, giving 128 / 255, about 0.502.
    EXPECT_NEAR(first->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(first->target.Get(), second->FindChild("leaf")) << "references see inactive objects";
    // Id "sec" names an object, while the field is typed as a Holder reference, so the result is
    // the Holder found on that object, though it is disabled.
    EXPECT_EQ(first->other.Get(), second->GetComponent<Holder>());
    EXPECT_EQ(first->clip.path, "Sounds/NonLanguage/knopka");
    EXPECT_THAT(first->list, ::testing::ElementsAre(1, 2, 3));
    ASSERT_EQ(first->targets.size(), 2u);
    EXPECT_EQ(first->targets[1].Get(), second);
    EXPECT_EQ(first->settings.count, 3);
    EXPECT_EQ(second->transform().LocalPosition(), eng::Vector3(4, 5, 0));
    EXPECT_NEAR(second->transform().LocalEulerAngles().z, 90, 1e-3);
    EXPECT_FALSE(second->GetComponent<Holder>()->Enabled());
    // Fields the data leaves out keep the code defaults.
    EXPECT_EQ(second->GetComponent<Holder>()->text, "default");
}

TEST_F(DataTest, ProblemsAreReportedWithFileAndObjectAndTheRestStillLoads) {
    h.ExpectError("unknown component type 'Nope'");
    h.ExpectError("Holder.number: expected integer");
    h.ExpectError("unknown enum member 'Sleepy'");
    h.ExpectError("unresolved reference to path 'ghost'");
    // Object a carries four faulty fields and one good one, plus an unknown component ahead of its
    // Holder, so a failure that stopped the loading would show up as a missing Holder or as text
    // still at its default.
    h.DefineScene("Broken", nlohmann::json::parse(R"({"objects": [
      {"name": "a", "components": [{"type": "Nope"}, {"type": "Holder", "fields": {
         "number": "seven", "mood": "Sleepy", "target": {"path": "ghost"}, "colour": 1, "text": "kept"}}]},
      {"name": "b"}
    ]})"));
    h.Start("Broken");
    h.Step();
    ASSERT_NE(h.Find("b"), nullptr);
    auto* holder = h.Find("a")->GetComponent<Holder>();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->text, "kept");
    EXPECT_EQ(holder->number, 1);
    EXPECT_TRUE(h.log().Contains("scenes/Broken.json: object 'a': unknown component type 'Nope'"));
    EXPECT_TRUE(h.log().Contains("scenes/Broken.json: object 'a': Holder has no field 'colour'"));
}

TEST_F(DataTest, ANameThatIsNoTextIsReportedAndTheObjectLoadsUnderTheDefaultName) {
    h.ExpectError("'name' must be a text");
    h.DefineScene("Names", nlohmann::json::parse(R"({"objects": [
      {"name": 7, "children": [{"name": "kid"}]},
      {"name": ["a"], "template": "Leaf"},
      {"name": {"x": 1}}, {"name": null}, {"name": true},
      {"name": "after", "components": [{"type": "Holder", "fields": {"number": 3}}]}
    ]})"));
    h.engine().Templates().Define("Leaf", {{"objects", {{{"name", "Leaf"}}}}});
    h.Start("Names");
    h.Step();
    // The five bad names are a number, a list, an object, null and true. Each message calls its
    // object 'GameObject', the name in force without a usable one, even for the object that later
    // goes by Leaf.
    EXPECT_EQ(h.log().Count("scenes/Names.json: object 'GameObject': 'name' must be a text"), 5u)
        << h.log().Dump();
    EXPECT_NE(h.Find("GameObject/kid"), nullptr);
    EXPECT_NE(h.Find("Leaf"), nullptr) << "a template keeps its own name";
    ASSERT_NE(h.Find("after"), nullptr);
    EXPECT_EQ(h.Find("after")->GetComponent<Holder>()->number, 3);
}

// A chain of `levels` objects, each the only child of the one before ("n" all the way down).
std::string NestedObjects(int levels) {
    // The text is joined in loops, not by recursion, so 30000 levels cost no stack here. For
    // levels = 2 the result is {"objects": [{"name": "n", "children": [{"name": "n"}]}]}: the
    // innermost object closes itself, which is why the second loop runs levels - 1 times.
    std::string text = R"({"objects": [)";
    for (int i = 0; i < levels; ++i)
        text += i + 1 < levels ? R"({"name": "n", "children": [)" : R"({"name": "n"})";
    for (int i = 0; i + 1 < levels; ++i) text += "]}";
    return text + "]}";
}

// Counts o itself, so a childless object gives 1; o must not be null. It follows only the first
// child, which is enough for the single-file chains built here, and walks in a loop.
int DepthBelow(const eng::GameObject* o) {
    int depth = 1;
    for (; o->ChildCount() > 0; o = o->Child(0)) ++depth;
    return depth;
}

TEST_F(DataTest, ObjectsNestedTooDeeplyAreCutWithAClearErrorInsteadOfRunningTheStackOut) {
    h.ExpectError("objects are nested more than 100 levels deep");
    const struct {
        const char* name;
        int levels, loaded, errors;
    } cases[] = {{"at the limit", eng::kMaxObjectDepth, eng::kMaxObjectDepth, 0},
                 {"one more", eng::kMaxObjectDepth + 1, eng::kMaxObjectDepth, 1},
                 {"thirty thousand", 30000, eng::kMaxObjectDepth, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        h.log().Clear();
        h.engine().DefineScene("Deep", {{"objects", nlohmann::json::array()}});  // into the build list
        h.engine().Assets().Override("scenes/Deep", NestedObjects(c.levels));
        h.engine().Scenes().LoadScene("Deep");
        h.Step();
        ASSERT_NE(h.Find("n"), nullptr);
        EXPECT_EQ(DepthBelow(h.Find("n")), c.loaded);
        // A cut is reported once for the chain, not once per lost object: 30000 levels still give
        // one message, whose path begins with n/n/.
        EXPECT_EQ(h.log().Count("scenes/Deep.json: object 'n/n/"), static_cast<std::size_t>(c.errors))
            << h.log().Dump();
    }
}

TEST_F(DataTest, ATemplateThatHoldsItselfStopsAtTheDepthLimit) {
    h.ExpectError("objects are nested more than 100 levels deep");
    h.engine().Templates().Define(
        "Loop", nlohmann::json::parse(R"({"objects": [{"name": "L", "children": [{"template": "Loop"}]}]})"));
    // The template's child uses the same template, so expansion has no end of its own and only the
    // depth limit stops it.
    h.DefineScene("S", {{"objects", {{{"name", "top"}, {"template", "Loop"}}}}});
    h.Start("S");
    h.Step();
    ASSERT_NE(h.Find("top"), nullptr);
    EXPECT_LE(DepthBelow(h.Find("top")), eng::kMaxObjectDepth);
}

TEST_F(DataTest, AMalformedSceneFileLoadsEmptyWithAClearError) {
    h.ExpectError("not valid JSON");
    h.ExpectError("could not be built");
    h.engine().Assets().Override("scenes/Bad", "{\"objects\": [");
    h.engine().DefineScene("Good", {{"objects", {{{"name", "x"}}}}});
    // Bad does not go through DefineScene, which puts a scene in the build list, so its name is
    // appended by hand.
    auto list = h.engine().Scenes().BuildList();
    list.push_back("Bad");
    h.engine().Scenes().SetBuildList(list);
    h.engine().Assets().Override("scenes/Bad", "{\"objects\": [");
    h.Start("Bad");
    h.Step();
    EXPECT_EQ(h.ActiveSceneName(), "Bad");
    h.engine().Scenes().LoadScene("Good");
    h.Step();
    EXPECT_NE(h.Find("x"), nullptr);
}

// What a scene names (the templates it lists, the skeletons and controllers of its components and of
// the templates it holds) is read while it loads, so a game never reads a file mid-play: a spoilt file
// is reported at the load, with the loader's own message, once.
TEST_F(DataTest, WhatASceneNamesIsReadAtItsLoadAndASpoiltFileIsReportedThereOnce) {
    eng::Resources& assets = h.engine().Assets();
    assets.Override("templates/Spoilt", "{\"objects\": [");
    assets.Override("animations/Spoilt", "{\"animations\": [");
    assets.Override("animations/Hand", R"({"animations": [{"name": "Tap", "length": 1}]})");
    assets.Override("animations/Walk", R"({"clips": [{"name": "walk", "length": 1}], "states": ["walk"]})");
    h.engine().Templates().Define("Hand", nlohmann::json::parse(R"({"objects": [{"name": "Hand", "components": [
        {"type": "SkeletonAnimation", "fields": {"skeletonData": "animations/Hand"}}]}]})"));
    h.ExpectError("templates/Spoilt is not valid JSON");
    h.ExpectError("animations/Spoilt is not valid JSON");
    h.ExpectError("Skeleton data animations/Spoilt.json is missing or not valid JSON");
    h.ExpectError("preload: unknown template \"Spoilt\"");
    h.DefineScene("S", nlohmann::json::parse(R"({
        "preload": {"templates": ["Hand", "Spoilt"]},
        "objects": [
            {"name": "walker", "active": false, "components": [{"type": "Animator", "fields": {"controller": "animations/Walk"}}]},
            {"name": "broken", "active": false, "components": [{"type": "SkeletonAnimation", "fields": {"skeletonData": "animations/Spoilt"}}]}]})"));
    h.Start("S");
    h.Step();
    // Looks through the scene's roots directly, inactive ones included, and returns null when no
    // name matches. The callers below dereference the result at once, so the names must exist.
    auto root = [&](std::string_view name) -> eng::GameObject* {
        for (const auto& r : h.engine().Scenes().ActiveScene()->Roots())
            if (r->Name() == name) return r.get();
        return nullptr;
    };
    // Nothing woke the inactive objects, and the game has asked for no template: the load read them.
    EXPECT_TRUE(assets.HoldsJson("animations/Walk"));
    // Hand is reached only through the preload list: no object uses the template, so its skeleton
    // data must have been read by following the template's components.
    EXPECT_TRUE(assets.HoldsJson("animations/Hand"));
    EXPECT_EQ(h.log().Count("templates/Spoilt is not valid JSON"), 1u) << h.log().Dump();
    EXPECT_EQ(h.log().Count("Skeleton data animations/Spoilt.json"), 1u);
    // Mid-game the game finds them without reading again, and the spoilt ones are not reported again.
    EXPECT_NE(h.engine().Templates().Get("Hand"), nullptr);
    EXPECT_EQ(h.engine().Templates().Get("Spoilt"), nullptr);
    // Switched on only now, after the log has been counted, so a second report caused by waking
    // would raise the counts checked at the end.
    root("broken")->SetActive(true);
    root("walker")->SetActive(true);
    EXPECT_TRUE(root("walker")->GetComponent<eng::Animator>()->HasController());
    EXPECT_EQ(root("broken")->GetComponent<eng::SkeletonAnimation>()->Data(), nullptr);
    h.Step(10);
    EXPECT_EQ(h.log().Count("templates/Spoilt is not valid JSON"), 1u);
    EXPECT_EQ(h.log().Count("Skeleton data animations/Spoilt.json"), 1u);
}

TEST_F(DataTest, APreloadListThatIsNotAListOfTemplatesIsReportedAndTheSceneStillLoads) {
    h.ExpectError("T.json: \"preload\" is {\"templates\"");
    h.ExpectError("S.json: preload: unknown template \"Nowhere\"");
    h.DefineScene("S", nlohmann::json::parse(R"({"preload": {"templates": ["Nowhere"]}, "objects": [{"name": "x"}]})"));
    h.DefineScene("T", nlohmann::json::parse(R"({"preload": ["Nowhere"], "objects": [{"name": "y"}]})"));
    h.Start("S");
    h.Step();
    EXPECT_NE(h.Find("x"), nullptr);
    h.LoadScene("T");
    h.Step();
    EXPECT_NE(h.Find("y"), nullptr);
}

TEST_F(DataTest, CopiesRemapInternalReferencesAndKeepOutsideOnes) {
    h.DefineScene("S", {{"objects", {{{"name", "outside"}}}}});
    h.Start("S");
    h.Step();
    h.engine().Templates().Define("Thing", nlohmann::json::parse(R"({"objects": [
      {"name": "Thing", "components": [{"type": "Holder", "fields": {"target": {"path": "Thing/part"}}}],
       "children": [{"name": "part"}]}]})"));
    eng::GameObject* a = eng::InstantiateTemplate("Thing");
    eng::GameObject* b = eng::InstantiateTemplate("Thing");
    // The path "Thing/part" has to land on the copy's own child: with two copies alive, a lookup
    // by path over the scene could give b the part of a.
    EXPECT_EQ(a->GetComponent<Holder>()->target.Get(), a->FindChild("part"));
    EXPECT_EQ(b->GetComponent<Holder>()->target.Get(), b->FindChild("part"));
    a->GetComponent<Holder>()->target = h.Find("outside");
    eng::GameObject* c = eng::Instantiate(a);
    // The outside object is beyond the copied tree, so there is no counterpart to switch to and c
    // shares a's target.
    EXPECT_EQ(c->GetComponent<Holder>()->target.Get(), h.Find("outside"));
    EXPECT_EQ(eng::InstantiateTemplate("Missing"), nullptr);
}

TEST_F(DataTest, MethodsAreCalledByExactNameAndNamedTimersFollowGameTime) {
    h.DefineScene("S", {{"objects", {{{"name", "a"}, {"components", {{{"type", "Holder"}}}}}}}});
    h.Start("S");
    h.Step();
    auto* holder = h.Find("a")->GetComponent<Holder>();
    EXPECT_TRUE(h.engine().Types().CallMethod(*holder, "Poke"));
    EXPECT_FALSE(h.engine().Types().CallMethod(*holder, "poke"));
    EXPECT_EQ(holder->pokes, 1);
    holder->Invoke("Poke", 0.5f);
    holder->Invoke("Poke", 0.5f);
    EXPECT_TRUE(holder->IsInvoking("Poke"));
    h.StepSeconds(0.45f);
    // 0.45 s is short of the 0.5 s delay, so only the direct call counts. At about 0.55 s both
    // timers have fired, 1 + 2 = 3: a second Invoke of the same name adds a timer rather than
    // replacing the first.
    EXPECT_EQ(holder->pokes, 1);
    h.StepSeconds(0.1f);
    EXPECT_EQ(holder->pokes, 3);
    holder->Invoke("Poke", 0.1f);
    // Without a name it drops the pending timers, so the 0.1 s one does not fire in the next 0.2
    // s.
    holder->CancelInvoke();
    h.StepSeconds(0.2f);
    EXPECT_EQ(holder->pokes, 3);
    EXPECT_EQ(eng::FullTypeNameOf(typeid(*holder)), "Test.Holder");
}

}  // namespace
