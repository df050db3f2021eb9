// Sprite-library entries that name an SVG picture: what is read, and what is refused.
#include <gmock/gmock.h>

#include <filesystem>
#include <string>

#include "../prefs/TempDir.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using eng::Vector2;

// The one well-formed picture here. The fixture stores it under several names, so a refusal of
// Notes.txt, Link.svg or Big.svg comes from the name, the kind of file or the length and not from
// the markup.
constexpr const char* kStar =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><path d="M5 0 L10 10 L0 10 Z" fill="#FF0000"/></svg>)";

// An overlay of pictures next to the project's own sprites.
class SpritePictureTest : public EngineTest {
protected:
    // Must finish before a test's first lookup, because that lookup is when the library reads its
    // files.
    void SetUp() override {
        // Makes the whole chain of folders, so the writes below have sprites/pics to go into, and
        // leaves a folder whose own name ends in .svg for the "Folder" case.
        fs::create_directories(dir / "sprites/pics/Dir.svg");
        eng::testing::WriteFileBytes(dir / "sprites/pics/Star.svg", kStar);
        eng::testing::WriteFileBytes(dir / "sprites/pics/Notes.txt", kStar);
        eng::testing::WriteFileBytes(dir / "sprites/pics/Text.svg", "just some words");
        // Cut off inside an attribute: it starts like an SVG, so it is refused as not well-formed,
        // while the plain words in Text.svg are refused as not readable.
        eng::testing::WriteFileBytes(dir / "sprites/pics/Torn.svg",
                                     "<svg width=\"10\" height=\"10\"><circle r=");
        // XML itself allows an entity declared in a DOCTYPE, yet the picture check refuses this
        // file with the same message as a torn one.
        eng::testing::WriteFileBytes(dir / "sprites/pics/Entity.svg",
                                     "<!DOCTYPE svg [<!ENTITY e \"x\">]><svg>&e;</svg>");
        // The padding alone is as long as the limit, so the star's own length puts the file over
        // it. XML allows spaces after the root element, which leaves size as the only fault.
        eng::testing::WriteFileBytes(dir / "sprites/pics/Big.svg",
                                     std::string(kStar) + std::string(eng::kMaxPictureBytes, ' '));
        // The link leads to a good picture in the same folder and must still be reported as no
        // such file.
        fs::create_symlink(dir / "sprites/pics/Star.svg", dir / "sprites/pics/Link.svg");
        h.engine().Assets().AddOverlay(dir.Path());
    }
    // A member, since pictures are read from this folder while the test body runs, long after
    // SetUp has returned.
    eng::testing::TempDir dir;
};

TEST_F(SpritePictureTest, APictureIsReadAndTheSpriteKeepsItsSizePivotAndOutline) {
    h.engine().Assets().Override("sprites/Props", R"({"sprites": {
        "Star": {"size": [1.2, 0.6], "color": "#00FF00", "pivot": [0.5, 0], "picture": "pics/Star.svg",
                 "outline": [[-0.5, 0], [0.5, 0], [0, 0.6]]}}})");
    auto star = eng::Sprites().Find("Star");
    ASSERT_TRUE(star);
    ASSERT_TRUE(star->Picture());
    EXPECT_EQ(star->Picture()->svg, kStar);
    // The entry gives its path relative to the sprites folder; the picture carries it with that
    // prefix.
    EXPECT_EQ(star->Picture()->path, "sprites/pics/Star.svg");
    // Everything but the window sees the plain placeholder.
    EXPECT_TRUE(star->IsPlaceholder());
    EXPECT_EQ(star->Size(), Vector2(1.2f, 0.6f));
    // The pivot times the size is (0.5 * 1.2, 0 * 0.6), so the rectangle starts at (-0.6, 0).
    EXPECT_EQ(star->LocalRect(), (eng::Rect{-0.6f, 0, 1.2f, 0.6f}));
    EXPECT_EQ(star->PlaceholderColor(), eng::Color(0, 1, 0, 1));
    EXPECT_THAT(star->Outline(),
                ::testing::ElementsAre(Vector2(-0.5f, 0), Vector2(0.5f, 0), Vector2(0, 0.6f)));

    // A renderer that resizes the sprite keeps its picture, and tints it with its own colour.
    eng::GameObject* go = eng::GameObject::Create("star");
    auto* r = go->AddComponent<eng::SpriteRenderer>();
    r->sprite = "Star";
    r->size = {2, 2};
    r->color = eng::Color(1, 0.5f, 1, 1);
    EXPECT_EQ(r->GetSprite()->Picture(), star->Picture());
    eng::DrawList list;
    r->Collect(list);
    ASSERT_EQ(list.items.size(), 1u);
    // The tint is the renderer's colour alone. The item's colour is the product with the
    // placeholder's green: (1 * 0, 0.5 * 1, 1 * 0, 1 * 1).
    EXPECT_EQ(list.items[0].tint, eng::Color(1, 0.5f, 1, 1));
    EXPECT_EQ(list.items[0].color, eng::Color(0, 0.5f, 0, 1));  // the placeholder's, as before
}

TEST_F(SpritePictureTest, ARefusedPictureIsLoggedWithItsPathAndTheSpriteStaysAPlaceholder) {
    struct Case {
        const char* sprite;
        // Pasted into the document as it stands, so strings bring their own quotes and "Number"
        // can be a bare 42.
        const char* picture;  // JSON
        const char* logged;
    };
    // "Round" would resolve to the existing Star.svg but is refused for its "..". In "Back" the
    // JSON escape yields one backslash, as does the C++ literal in the expected message.
    const Case cases[] = {
        {"Up", R"("../x.svg")", "picture '../x.svg' is not a relative path"},
        {"Abs", R"("/etc/passwd")", "picture '/etc/passwd' is not a relative path"},
        {"Round", R"("pics/../pics/Star.svg")", "picture 'pics/../pics/Star.svg' is not a relative path"},
        {"Back", R"("pics\\Star.svg")", "picture 'pics\\Star.svg' is not a relative path"},
        {"Missing", R"("pics/Missing.svg")",
         "picture 'pics/Missing.svg': no such file sprites/pics/Missing.svg"},
        {"Folder", R"("pics/Dir.svg")", "picture 'pics/Dir.svg': no such file sprites/pics/Dir.svg"},
        {"Link", R"("pics/Link.svg")", "picture 'pics/Link.svg': no such file sprites/pics/Link.svg"},
        {"Txt", R"("pics/Notes.txt")", "picture 'pics/Notes.txt' is not an .svg file"},
        {"Big", R"("pics/Big.svg")", "picture 'pics/Big.svg': sprites/pics/Big.svg is larger than 256 KiB"},
        {"Words", R"("pics/Text.svg")",
         "picture 'pics/Text.svg': sprites/pics/Text.svg is not a readable SVG file"},
        {"Torn", R"("pics/Torn.svg")",
         "picture 'pics/Torn.svg': sprites/pics/Torn.svg is not a well-formed SVG file"},
        {"Entity", R"("pics/Entity.svg")",
         "picture 'pics/Entity.svg': sprites/pics/Entity.svg is not a well-formed SVG file"},
        {"Number", "42", "a picture is a path"},
    };
    std::string doc = R"({"sprites": {)";
    for (const Case& c : cases) {
        // Only the first entry follows an opening brace; each later one follows the closing brace
        // of the entry before and needs a comma.
        doc += std::string(doc.back() == '{' ? "" : ",") + "\"" + c.sprite +
               R"(": {"size": [2, 1], "color": "#0000FF", "outline": [[0, 0], [1, 0], [0, 1]], "picture": )" +
               c.picture + "}";
        h.ExpectError(std::string("sprite '") + c.sprite + "'");
    }
    h.engine().Assets().Override("sprites/Props", doc + "}}");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        auto s = eng::Sprites().Find(c.sprite);
        ASSERT_TRUE(s);
        // Asked for before the log is checked, because a file's content is only read, and its
        // refusal logged, by this call.
        EXPECT_FALSE(s->Picture());
        EXPECT_EQ(s->Size(), Vector2(2, 1));
        EXPECT_EQ(s->Outline().size(), 3u);
        EXPECT_EQ(s->PlaceholderColor(), eng::Color(0, 0, 1, 1));
        EXPECT_TRUE(h.log().Contains(std::string("sprite '") + c.sprite + "': " + c.logged))
            << h.log().Dump();
    }
}

// Start-up reads no picture: a file's text is read (and checked) when its picture is first asked
// for, so a file spoilt or removed after the library loaded is refused then, with the same message.
TEST_F(SpritePictureTest, APictureFileIsReadWhenFirstAskedForNotWhenTheLibraryLoads) {
    eng::testing::WriteFileBytes(dir / "sprites/pics/Later.svg", kStar);
    eng::testing::WriteFileBytes(dir / "sprites/pics/Gone.svg", kStar);
    h.engine().Assets().Override("sprites/Props", R"({"sprites": {
        "Torn": {"picture": "pics/Torn.svg"}, "Later": {"picture": "pics/Later.svg"},
        "Gone": {"picture": "pics/Gone.svg"}}})");
    h.ExpectError("sprite 'Torn'");
    h.ExpectError("sprite 'Gone'");
    // This lookup loads the library and parses Props while Later.svg and Gone.svg are still
    // intact.
    auto torn = eng::Sprites().Find("Torn");
    ASSERT_TRUE(torn);
    EXPECT_FALSE(h.log().Contains("Torn.svg")) << "read at start-up";
    EXPECT_FALSE(torn->Picture());
    EXPECT_TRUE(h.log().Contains(
        "Props.json: sprite 'Torn': picture 'pics/Torn.svg': sprites/pics/Torn.svg is not a well-formed SVG "
        "file, drawn as its colour"))
        << h.log().Dump();

    const std::string other = R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="1" height="1"/></svg>)";
    // The change has to fall between the parse above and the first Picture() call below; otherwise
    // the test could not tell a late read from an early one.
    eng::testing::WriteFileBytes(dir / "sprites/pics/Later.svg", other);
    fs::remove(dir / "sprites/pics/Gone.svg");
    ASSERT_TRUE(eng::Sprites().Find("Later")->Picture());
    EXPECT_EQ(eng::Sprites().Find("Later")->Picture()->svg, other);
    EXPECT_FALSE(eng::Sprites().Find("Gone")->Picture());
    // Gone.svg existed when Props was parsed, so the message says "is no longer" and not the "no
    // such file" that a path missing from the start gets.
    EXPECT_TRUE(h.log().Contains("sprite 'Gone': picture 'pics/Gone.svg': sprites/pics/Gone.svg is no longer"))
        << h.log().Dump();
}

}  // namespace
