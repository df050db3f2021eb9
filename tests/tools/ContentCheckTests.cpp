/*
 * Writes small assets folders and checks which problems and notes the content check reports for
 * them. A test puts scenes, templates or sprite files under its root with Write, then Check runs
 * tools::CheckContent on that root, with RegisterBox making the Box component known to it. The
 * files have to be written before Check, and a test keeps the returned report when it looks at
 * more than one part of it. Messages are matched by fragments, and where the number of problems is
 * compared as well, a false alarm on the good entries fails the test too.
 */
#include <fstream>

#include <gmock/gmock.h>
#include <unistd.h>

#include "ContentCheck.h"
#include "engine/Engine.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/SceneEvent.h"

namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// The one component type the tests add. Its members give the JSON something to get right or wrong:
// a number, a debug switch that must be off in content, a reference to an object, and an event
// whose listeners can call a method without an argument (Hit) or with one (HitBy).
class Box : public eng::Component {
public:
    float size = 1;
    bool _isOnDebug = false;
    eng::Ref<eng::GameObject> target;
    eng::SceneEvent<> onHit;
    void Hit() {}
    void HitBy(int) {}
};

// The names given here are the ones the JSON must use. A field or method left out would be
// reported as unknown, even though the class has it.
void RegisterBox(eng::Engine& engine) {
    engine.Types()
        .Add<Box>("Box")
        .Field("size", &Box::size)
        .Field("_isOnDebug", &Box::_isOnDebug)
        .Field("target", &Box::target)
        .Field("onHit", &Box::onHit)
        .Method("Hit", &Box::Hit)
        .Method("HitBy", &Box::HitBy);
}

// A throw-away assets folder written by the test.
class ContentCheckTest : public ::testing::Test {
protected:
    ContentCheckTest() {
        // The process id and the test's name keep tests that run at the same time in separate
        // folders. The name can be read here because gtest builds the fixture while its test is
        // the current one.
        root = fs::temp_directory_path() / ("quillo-content-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left, since a stray scene or
        // template would add problems of its own.
        fs::remove_all(root);
    }
    ~ContentCheckTest() override { fs::remove_all(root); }
    void Write(const std::string& path, const std::string& text) {
        // The path may name folders that do not exist yet, and an ofstream does not create them.
        fs::create_directories((root / path).parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and is complete when Check reads it.
        std::ofstream(root / path) << text;
    }
    // Reads the folder as it stands at the time of the call, so a test may change files or root
    // and check again.
    tools::ContentReport Check() { return tools::CheckContent({.assetsDir = root, .setup = RegisterBox}); }
    fs::path root;
};

TEST_F(ContentCheckTest, CleanContentPasses) {
    Write("scenes/BuildList.json", R"({"scenes": ["Room"]})");
    // The target of A points to an object declared after it, and C takes its content from a
    // template. Both must resolve without a problem.
    Write("scenes/Room.json", R"({"objects": [
        {"name": "A", "components": [{"type": "Box", "fields": {"size": 2, "_isOnDebug": false,
                                                                 "target": {"path": "B/C"}}}]},
        {"name": "B", "children": [{"name": "C", "template": "props/Cup"}]}]})");
    Write("templates/props/Cup.json", R"({"objects": [{"name": "Cup", "components": [{"type": "Box"}]}]})");
    const auto report = Check();
    EXPECT_THAT(report.problems, IsEmpty());
    EXPECT_THAT(report.notes, IsEmpty());
    EXPECT_EQ(report.scenes, 1);
    EXPECT_EQ(report.templates, 1);
}

TEST_F(ContentCheckTest, EveryKindOfProblemIsReportedWithItsFile) {
    Write("scenes/BuildList.json", R"({"scenes": ["Broken", "Gone"]})");
    // One scene carries several faults: an unknown type, an unknown field, a reference to nowhere,
    // a text where size wants a number, a debug switch left on and a missing template. They are
    // all expected in one report, so the check may not stop at the first.
    Write("scenes/Broken.json", R"({"objects": [
        {"name": "A", "components": [{"type": "Sprocket"},
                                     {"type": "Box", "fields": {"colour": 1, "target": {"path": "Nowhere"},
                                                                "size": "big"}}]},
        {"name": "B", "children": [{"name": "Dbg", "components": [{"type": "Box", "fields": {"_isOnDebug": true}}]},
                                   {"name": "T", "template": "props/Missing"}]}]})");
    Write("scenes/Unlisted.json", R"({"objects": []})");
    // The JSON breaks off in the middle, so the file cannot be parsed. Its problem must still name
    // the file.
    Write("scenes/Bad.json", R"({"objects": [ )");
    Write("templates/props/Cup.json",
          R"({"objects": [{"name": "Cup", "components": [{"type": "Box", "fields": {"lid": 1}}]}]})");
    // The debug switch is turned on by an override here, not in a component's own fields, and must
    // be found there as well.
    Write("templates/props/Plate.json", R"({"objects": [{"name": "Plate",
        "overrides": {"Box": {"_isOnDebug": true}}}]})");
    // Differs from Cup.json by case alone. The test needs a file system that tells the two apart:
    // on one that does not, this write would replace the Cup.json written above, and its unknown
    // field with it.
    Write("templates/props/cup.json", R"({"objects": [{"name": "cup"}]})");
    const auto report = Check();
    const auto& p = report.problems;
    EXPECT_THAT(p, Contains(HasSubstr("scenes/BuildList.json: 'Gone' has no file scenes/Gone.json")));
    EXPECT_THAT(p, Contains(AllOf(HasSubstr("scenes/Broken.json: object 'A'"),
                                  HasSubstr("unknown component type 'Sprocket'"))));
    EXPECT_THAT(p, Contains(AllOf(HasSubstr("scenes/Broken.json: object 'A'"),
                                  HasSubstr("Box has no field 'colour'"))));
    EXPECT_THAT(p, Contains(AllOf(HasSubstr("scenes/Broken.json"),
                                  HasSubstr("unresolved reference to path 'Nowhere'"))));
    EXPECT_THAT(p, Contains(AllOf(HasSubstr("scenes/Broken.json"), HasSubstr("Box.size"))));
    EXPECT_THAT(
        p, Contains(AllOf(HasSubstr("scenes/Broken.json"), HasSubstr("unknown template 'props/Missing'"))));
    EXPECT_THAT(p, Contains(HasSubstr("scenes/Broken.json: object 'B/Dbg': Box._isOnDebug is on")));
    EXPECT_THAT(p, Contains(HasSubstr("templates/props/Plate.json: object 'Plate': Box._isOnDebug is on")));
    EXPECT_THAT(p, Contains(HasSubstr("scenes/Bad.json")));
    EXPECT_THAT(p,
                Contains(AllOf(HasSubstr("templates/props/Cup.json"), HasSubstr("Box has no field 'lid'"))));
    EXPECT_THAT(
        p,
        Contains(HasSubstr("resource paths differ only in case: templates/props/Cup, templates/props/cup")));
    // A scene outside the build list is a note and not a problem, so it alone would not make a
    // report fail.
    EXPECT_THAT(report.notes, Contains(HasSubstr("scenes/Unlisted.json: not in the build list")));
    EXPECT_FALSE(report.Ok());
}

TEST_F(ContentCheckTest, ListenersNameKnownTypesMethodsTheyHaveAndTargetsCarryingThem) {
    Write("scenes/BuildList.json", R"({"scenes": ["Room"]})");
    // Builds the JSON of one listener. The target and argument are pasted in as raw JSON, so they
    // bring their own braces or quotes, while component and method are quoted here. A null
    // argument leaves the key out, which is how a call without an argument is written.
    const auto call = [](const char* target, const char* component, const char* method,
                         const char* argument) {
        return std::string(R"({"target": )") + target + R"(, "component": ")" + component +
               R"(", "method": ")" + method + "\"" +
               (argument ? std::string(R"(, "argument": )") + argument : "") + "}";
    };
    // Six listeners: the first two are right, one finding its target by path and the other by id.
    // The next four have an unknown type, an unknown method, a method that needs an argument but
    // gets none, and a target without a Box.
    Write("scenes/Room.json", std::string(R"({"objects": [
        {"name": "A", "id": "a", "components": [{"type": "Box", "fields": {"onHit": [)") +
                                  call(R"({"path": "A"})", "Box", "Hit", nullptr) + "," +
                                  call(R"({"id": "a"})", "Box", "HitBy", "3") + "," +
                                  call(R"({"path": "A"})", "Crate", "Hit", nullptr) + "," +
                                  call(R"({"path": "A"})", "Box", "Smash", nullptr) + "," +
                                  call(R"({"path": "A"})", "Box", "HitBy", nullptr) + "," +
                                  call(R"({"path": "B/C"})", "Box", "Hit", nullptr) + R"(]}}]},
        {"name": "B", "children": [{"name": "C"}]}]})");
    const auto report = Check();
    const auto& p = report.problems;
    // Four faults from six listeners, so the two right ones must add nothing.
    EXPECT_EQ(p.size(), 4u) << ::testing::PrintToString(p);
    EXPECT_THAT(p, Contains(AllOf(HasSubstr("scenes/Room.json: object 'A': Box.onHit"),
                                  HasSubstr("the unknown component type 'Crate'"))));
    EXPECT_THAT(p, Contains(HasSubstr("calls 'Smash', which Box has not without an argument")));
    EXPECT_THAT(p, Contains(HasSubstr("calls 'HitBy', which Box has not without an argument")));
    EXPECT_THAT(p, Contains(HasSubstr("targets 'B/C', which has no Box")));
}

TEST_F(ContentCheckTest, ANameOfTheWrongKindOrTooDeepATreeIsAProblemAndTheCheckGoesOn) {
    Write("scenes/BuildList.json", R"({"scenes": ["Named", "Deep", "Room"]})");
    // The first object has a number both as its name and as a component's type. The second is
    // sound.
    Write("scenes/Named.json", R"({"objects": [{"name": 7, "components": [{"type": 3, "fields": {}}]},
        {"name": "A", "components": [{"type": "Box", "fields": {"onHit": [{"target": {"path": "A"},
         "component": "Box", "method": "Hit"}]}}]}]})");
    std::string deep = R"({"objects": [)";
    // Each round opens an object and its children array, and the next loop closes both with "]}".
    // The last "]}" after the loops closes the outer objects array and the file, so the JSON is
    // well formed and only its depth is wrong.
    for (int i = 0; i < 30000; ++i) deep += R"({"name": "n", "children": [)";
    for (int i = 0; i < 30000; ++i) deep += "]}";
    Write("scenes/Deep.json", deep + "]}");
    Write("scenes/Room.json", R"({"objects": [{"name": "R", "components": [{"type": "Sprocket"}]}]})");
    const auto report = Check();
    const auto& p = report.problems;
    // The name 7 cannot be used in the message, so the object appears as 'GameObject'.
    EXPECT_THAT(p, Contains(HasSubstr("scenes/Named.json: object 'GameObject': 'name' must be a text")));
    EXPECT_THAT(p, Contains(HasSubstr("scenes/Deep.json: object 'n/n/")));
    EXPECT_THAT(p, Contains(HasSubstr("objects are nested more than 100 levels deep")));
    EXPECT_THAT(p, Contains(HasSubstr("scenes/Room.json: object 'R': unknown component type 'Sprocket'")))
        << "the files after them are checked";
    // Scenes with problems count as well, so all three listed ones are in the total.
    EXPECT_EQ(report.scenes, 3);
}

TEST_F(ContentCheckTest, APackedSpriteWithoutAPictureIsAProblem) {
    Write("scenes/BuildList.json", R"({"scenes": []})");
    Write("sprites/svg/Cup.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"/>)");
    // Cup has a picture that exists, Plate names none, and Spoon names a file that was not
    // written. That makes two problems.
    Write("sprites/Props.json", R"({"sprites": {
        "Cup": {"size": [1, 1], "color": "#FFFFFF", "picture": "svg/Cup.svg"},
        "Plate": {"size": [1, 1], "color": "#FFFFFF"},
        "Spoon": {"size": [1, 1], "color": "#FFFFFF", "picture": "svg/Spoon.svg"}}})");
    const auto report = Check();
    EXPECT_THAT(report.problems, Contains(HasSubstr("sprites/Props.json: sprite 'Plate' has no picture")));
    EXPECT_THAT(report.problems, Contains(AllOf(HasSubstr("sprite 'Spoon'"), HasSubstr("svg/Spoon.svg"))))
        << "a picture that cannot be read is reported too";
    EXPECT_THAT(report.problems, Not(Contains(HasSubstr("'Cup'"))));
    EXPECT_EQ(report.problems.size(), 2u);
}

TEST_F(ContentCheckTest, SpriteNamesInScenesAndSpriteFileKeysAreChecked) {
    Write("scenes/BuildList.json", R"({"scenes": ["Room"]})");
    Write("sprites/svg/Cup.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"/>)");
    // The key readable is accepted and shiny is not. The sheet lists Jug, which is not among the
    // sprites.
    Write("sprites/Props.json", R"({"sprites": {
        "Cup": {"size": [1, 1], "picture": "svg/Cup.svg", "readable": true},
        "Mug": {"size": [1, 1], "picture": "svg/Cup.svg", "shiny": true}},
        "sheets": {"Game/Cups": ["Cup", "Mug", "Jug"]}})");
    // Known and Sized use a packed sprite and must pass. Cupp and Bowl are not packed, one on a
    // nested SpriteRenderer and one on an Image under a Canvas. RegisterBox adds only Box, so the
    // other component types must be known to the check without it.
    Write("scenes/Room.json", R"({"objects": [
        {"name": "Known", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Cup"}}]},
        {"name": "Sized", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Cup", "size": [2, 2]}}]},
        {"name": "Shelf", "children": [
          {"name": "Typo", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Cupp", "size": [1, 1]}}]}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"sprite": "Bowl"}}]}]}]})");
    const auto report = Check();
    EXPECT_THAT(report.problems,
                Contains(HasSubstr("scenes/Room.json: object 'Shelf/Typo': SpriteRenderer.sprite 'Cupp' is no packed sprite")));
    EXPECT_THAT(report.problems, Contains(HasSubstr("object 'Canvas/Icon': Image.sprite 'Bowl' is no packed sprite")));
    EXPECT_THAT(report.problems, Contains(HasSubstr("sprite 'Mug': unknown key 'shiny'")));
    // The elements are counted from 0: Cup is 0, Mug 1 and Jug 2.
    EXPECT_THAT(report.problems, Contains(HasSubstr("sheet 'Game/Cups' element 2: no sprite named 'Jug'")));
    EXPECT_EQ(report.problems.size(), 4u) << ::testing::PrintToString(report.problems);
}

TEST_F(ContentCheckTest, AMissingBuildListOrFolderFails) {
    Write("scenes/Room.json", R"({"objects": []})");
    EXPECT_THAT(Check().problems, Contains(HasSubstr("scenes/BuildList.json: missing")));
    // The folder does not exist, and a check that finds nothing to read must not pass as having no
    // problems.
    root /= "nope";
    EXPECT_FALSE(Check().Ok());
}

}  // namespace
