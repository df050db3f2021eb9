// The sprite library reads its files at the first lookup but parses each only when one of its sprites
// or sheets is first asked for: what a lookup finds must be what a parse of every file at once gave.
#include <gmock/gmock.h>

#include "engine/render/RenderModule.h"
#include "support/EngineTest.h"

namespace {

using eng::Vector2;

class SpriteLibraryTest : public EngineTest {
protected:
    void File(const std::string& name, const std::string& json) {
        h.engine().Assets().Override("sprites/" + name, json);
    }
};

TEST_F(SpriteLibraryTest, AFileIsParsedWhenOneOfItsSpritesIsFirstAskedFor) {
    File("A", R"({"sprites": {"Apple": {"size": [2, 1]}, "Odd": {"size": [1, 1], "shiny": 1}}})");
    File("B", R"({"sprites": {"Pear": {"size": [3, 1]}, "Bad": {"size": "big"}}})");
    h.ExpectError("sprite 'Odd': unknown key 'shiny'");
    h.ExpectError("sprite 'Bad'");
    ASSERT_TRUE(eng::Sprites().Find("Apple"));
    EXPECT_EQ(eng::Sprites().Find("Apple")->Size(), Vector2(2, 1));
    EXPECT_TRUE(h.log().Contains("A.json: sprite 'Odd': unknown key 'shiny'")) << h.log().Dump();
    EXPECT_FALSE(h.log().Contains("sprite 'Bad'")) << "B was parsed before any of its sprites was asked for";
    EXPECT_FALSE(eng::Sprites().Find("Nope"));
    ASSERT_TRUE(eng::Sprites().Find("Pear"));
    EXPECT_EQ(eng::Sprites().Find("Pear")->Size(), Vector2(3, 1));
    EXPECT_TRUE(h.log().Contains("B.json: sprite 'Bad'")) << h.log().Dump();
    EXPECT_TRUE(eng::Sprites().Find("Bad"));  // with the defaults, as before
}

// A name two files define is the later file's, whichever file is parsed first; one added at run time
// wins over both.
TEST_F(SpriteLibraryTest, TheLaterFileAndThenARunTimeSpriteWinWhateverTheOrderOfParsing) {
    File("A", R"({"sprites": {"Twin": {"size": [1, 1]}, "OnlyA": {}, "Added": {"size": [5, 5]}}})");
    File("B", R"({"sprites": {"Twin": {"size": [2, 2]}, "OnlyB": {}}})");
    File("C", R"({"sprites": {"Twin": {"size": [4, 4]}}, "extra": 1})");  // parsed at once: not indexed
    File("D", R"({"sprites": {"Twin": {"size": [3, 3]}}})");
    h.ExpectError("C.json: unknown key 'extra'");
    eng::Sprites().Add(eng::Sprite::CreatePlaceholder({.name = "Added", .size = {7, 7}}));
    EXPECT_TRUE(h.log().Contains("C.json: unknown key 'extra'")) << "logged when the library loads";
    ASSERT_TRUE(eng::Sprites().Find("OnlyA"));  // parses A
    ASSERT_TRUE(eng::Sprites().Find("Twin"));
    EXPECT_EQ(eng::Sprites().Find("Twin")->Size(), Vector2(3, 3));
    ASSERT_TRUE(eng::Sprites().Find("OnlyB"));  // parses B
    EXPECT_EQ(eng::Sprites().Find("Twin")->Size(), Vector2(3, 3));
    EXPECT_EQ(eng::Sprites().Find("Added")->Size(), Vector2(7, 7));
    EXPECT_GE(eng::Sprites().Count(), 4u);  // parses every file
    EXPECT_EQ(eng::Sprites().Find("Twin")->Size(), Vector2(3, 3));
}

TEST_F(SpriteLibraryTest, ASheetParsesItsFileAndFindsItsSpritesInOtherFiles) {
    File("Also", R"({"sheets": {"Game/Berries": ["Blue"]}})");
    File("Sprites", R"({"sprites": {"Red": {"color": "#FF0000"}, "Blue": {"color": "#0000FF"}}})");
    h.ExpectError("Z.json: sheet 'Game/Berries' is declared twice; the last one holds");
    File("Z", R"({"sheets": {"Game/Berries": ["Red", 7, "Blue", "Nope"]}})");
    h.ExpectError("Z.json: sheet 'Game/Berries' element 1: not a sprite name");
    h.ExpectError("Z.json: sheet 'Game/Berries' element 3: no sprite named 'Nope'");
    const auto& sheet = eng::Sprites().FindSheet("Game/Berries");
    std::vector<std::string> names;
    for (const auto& s : sheet) names.push_back(s->Name());
    EXPECT_THAT(names, ::testing::ElementsAre("Red", "", "Blue", "Nope"));
    EXPECT_EQ(sheet[0], eng::Sprites().Find("Red"));
    EXPECT_EQ(sheet[2], eng::Sprites().Find("Blue"));
    EXPECT_TRUE(eng::Sprites().FindSheet("no/such/sheet").empty());
    EXPECT_EQ(&eng::Sprites().FindSheet("Game/Berries"), &sheet) << "resolved once";
}

// The quick pass leaves what it does not follow to the full parse, so a broken file is reported as
// before and its well-formed neighbours still load.
TEST_F(SpriteLibraryTest, ABrokenFileIsReportedAndTheOthersStillLoad) {
    File("Bad1", R"({"sprites": {"X": {"size": [1, 1]}})");            // cut short
    File("Bad2", R"({"sprites": {"Y": {"size": [1, tru]}}})");         // a broken value
    File("Bad3", R"({"sprites": ["Z"]})");                             // the wrong shape
    File("Esc", R"({"sprites": {"Caf\u00e9": {"size": [2, 2]}}})");    // an escaped name
    File("Good", R"({"sprites": {"Fine": {"size": [1, 2]}}})");
    h.ExpectError("Bad1 is not valid JSON");
    h.ExpectError("Bad3.json: a sprite file is");
    ASSERT_TRUE(eng::Sprites().Find("Fine"));
    EXPECT_TRUE(h.log().Contains("Bad1 is not valid JSON")) << h.log().Dump();
    EXPECT_TRUE(h.log().Contains("Bad3.json: a sprite file is")) << h.log().Dump();
    EXPECT_FALSE(eng::Sprites().Find("X"));
    ASSERT_TRUE(eng::Sprites().Find("Café"));
    EXPECT_EQ(eng::Sprites().Find("Café")->Size(), Vector2(2, 2));
    h.ExpectError("Bad2 is not valid JSON");
    EXPECT_FALSE(eng::Sprites().Find("Y"));  // indexed, then refused by the parse
    EXPECT_TRUE(h.log().Contains("Bad2 is not valid JSON")) << h.log().Dump();
}

}  // namespace
