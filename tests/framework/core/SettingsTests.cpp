// The project settings record: defaults, the packed record, and records that cannot be read.
#include "framework/core/AwakeStatic.h"
#include "framework/core/QuilloSettings.h"
#include "framework/devmenu/AccessCodeHash.h"
#include "tests/framework/FrameworkTest.h"

using namespace Quillo;
using L = Languages::Language;

namespace {

// Checks how the ProjectSettings record becomes the settings data, and what is kept when the
// record is absent, partly wrong or unreadable. The fixture points at an empty assets directory,
// so a test has no record until it overrides one, which it does before asking for the settings.
// Loops over several records call ResetForNewRun so that the next settings() call reads the new
// text. The log is checked beside the values, because a refused field and an absent one end with
// the same default. The version table and the shipped record use harnesses of their own.
class NoRecordTest : public FrameworkTest {
protected:
    NoRecordTest() : FrameworkTest({.assetsDir = EmptyAssetsDir()}) {}
};

// Shared by the tests for an absent, a malformed and a non-object record, so all three must end in
// the same state. A default changed in the settings data has to be changed here as well.
void ExpectDefaults(const QuilloSettingsData& s) {
    EXPECT_EQ(s.first_scene_name, "MainMenu");
    EXPECT_FLOAT_EQ(s.transition_duration, 0.5f);
    EXPECT_TRUE(s.static_awake_initialization);
    EXPECT_EQ(s.click_btn_sound, "Button - Click");
    EXPECT_EQ(s.audio_groups, (std::vector<AudioGroupSettings>{
                                  {false, false, 0.8f}, {false, false, 1.0f}, {true, true, 0.3f}}));
    EXPECT_EQ(s.available_languages, (std::vector<L>{L::English, L::Russian}));
    EXPECT_EQ(s.audio_standard_lang, L::Russian);
    EXPECT_EQ(s.transition_method, TransitionMethod::Tween);
    EXPECT_EQ(s.locale_text_format, TextFormat::none);
    EXPECT_EQ(s.localized_text_path, (PathInfo{"LanguageText/Text", ""}));
    // This value selects no version folder: the name is empty and the version counts as 1, as the
    // folder table below shows.
    EXPECT_EQ(s.custom_global_assets_version, 0xFFFFFFFFu);
    EXPECT_EQ(s.resized_capture_hotkey, 293);
    // The code is held as a salted hash, so it is checked through Matches and not by comparing
    // texts.
    EXPECT_TRUE(AccessCodeHash::Matches("7392", s.hidden_menu_access_code));
    EXPECT_EQ(s.video_player_scene_name, "VideoPlayer");
}

}  // namespace

TEST_F(NoRecordTest, WithoutTheRecordTheDefaultsApplySilently) {
    ExpectDefaults(QuilloSettings::settings());
    // An absent record is a normal case and leaves not even a warning.
    EXPECT_EQ(h.log().Messages().size(), 0u);
    EXPECT_TRUE(AwakeStatic::enabled);
    EXPECT_EQ(QuilloSettings::settings().global_assets_version_folder(), "");
}

TEST_F(NoRecordTest, ARecordSetsItsFieldsEnumsByNameOrNumber) {
    h.engine().Assets().Override("ProjectSettings", R"({
        "first_scene_name": "LevelSelection", "transition_duration": 1.25, "scene_loader_debug": true,
        "available_languages": ["English", 50, "Filipino"], "locale_text_format": "XmlSingleRoot",
        "transition_method": 2, "audio_groups": [{"isMusicLike": true, "volume_multiplier": 0.5}],
        "localized_text_path": {"prefix": "Texts/T", "postfix": ".xml"}, "custom_global_assets_version": 5,
        "static_awake_initialization": false, "unknown_field": 1})");
    // The unknown field is passed over: no error is announced for it, and the fields around it
    // still apply.
    const QuilloSettingsData& s = QuilloSettings::settings();
    EXPECT_EQ(s.first_scene_name, "LevelSelection");
    EXPECT_FLOAT_EQ(s.transition_duration, 1.25f);
    EXPECT_TRUE(s.scene_loader_debug);
    // Names and numbers may be mixed in one list: 50 is read as Hindi between two named languages.
    EXPECT_EQ(s.available_languages, (std::vector<L>{L::English, L::Hindi, L::Filipino}));
    EXPECT_EQ(s.locale_text_format, TextFormat::XmlSingleRoot);
    EXPECT_EQ(s.transition_method, TransitionMethod::None);
    // A list in the record replaces the default list whole: one group remains, not three, and its
    // omitted flag is false.
    EXPECT_EQ(s.audio_groups, (std::vector<AudioGroupSettings>{{true, false, 0.5f}}));
    EXPECT_EQ(s.localized_text_path, (PathInfo{"Texts/T", ".xml"}));
    EXPECT_EQ(s.global_assets_version_folder(), "5");
    // Reading the settings also sets the start gate from static_awake_initialization.
    EXPECT_FALSE(AwakeStatic::enabled);
    EXPECT_EQ(s.click_btn_sound, "Button - Click");  // not in the record
}

TEST_F(NoRecordTest, BadFieldsAreNamedAndKeepTheirDefaults) {
    h.ExpectError("ProjectSettings.json: field");
    h.engine().Assets().Override("ProjectSettings", R"({
        "first_scene_name": 7, "transition_duration": "slow", "available_languages": ["Klingon"],
        "custom_global_assets_version": -1, "audio_groups": [{"isMusicLike": "yes"}], "click_btn_sound": "Tap"})");
    const QuilloSettingsData& s = QuilloSettings::settings();
    EXPECT_EQ(s.first_scene_name, "MainMenu");
    EXPECT_FLOAT_EQ(s.transition_duration, 0.5f);
    // One unknown name rejects the whole list; neither an empty nor a shortened list is taken.
    EXPECT_EQ(s.available_languages, (std::vector<L>{L::English, L::Russian}));
    // -1 wrapped to 32 bits would equal this default, so the value alone cannot show the refusal.
    // The count of messages below does.
    EXPECT_EQ(s.custom_global_assets_version, 0xFFFFFFFFu);
    EXPECT_EQ(s.audio_groups.size(), 3u);
    // A good field still applies beside bad ones.
    EXPECT_EQ(s.click_btn_sound, "Tap");
    EXPECT_TRUE(h.log().ContainsExact(
        "ProjectSettings.json: field 'first_scene_name' must be a text; the default is used"));
    EXPECT_TRUE(h.log().Contains("field 'available_languages' [0] names no member: \"Klingon\""));
    // One message for each of the five bad fields, and none for click_btn_sound.
    EXPECT_EQ(h.log().Count("ProjectSettings.json: field"), 5u);
}

// The launch scene hands over to the first scene; naming the launch scene itself once kept the game
// in it without a word.
TEST_F(NoRecordTest, AFirstSceneThatIsTheLaunchSceneOrNoSceneIsNamedAndFallsBack) {
    h.ExpectError("field 'first_scene_name' must name the scene the launch scene InitScene hands over to");
    for (const char* name : {"InitScene", "None", ""}) {
        SCOPED_TRACE(name);
        // Without this, the settings read for the previous name would be returned again.
        QuilloSettings::ResetForNewRun();
        // Cleared on each round so that the message found below belongs to this name.
        h.log().Clear();
        h.engine().Assets().Override("ProjectSettings",
                                     std::string(R"({"first_scene_name": ")") + name + R"("})");
        EXPECT_EQ(QuilloSettings::settings().first_scene_name, "MainMenu");
        EXPECT_TRUE(h.log().ContainsExact(std::string("ProjectSettings.json: field 'first_scene_name' must name the "
                                                      "scene the launch scene InitScene hands over to, not \"") +
                                          name + "\"; the default is used"))
            << h.log().Dump();
    }
}

TEST_F(NoRecordTest, AMalformedRecordGivesTheDefaultsWithAnError) {
    h.ExpectError("ProjectSettings");
    // The text breaks off after the comma. The scene name before the break is readable, yet it
    // must not be taken: a record is used whole or not at all.
    h.engine().Assets().Override("ProjectSettings", R"({"first_scene_name": "Jukebox",)");
    ExpectDefaults(QuilloSettings::settings());
    EXPECT_TRUE(
        h.log().Contains("ProjectSettings: the settings record cannot be read; the defaults are used"));
}

TEST_F(NoRecordTest, ARecordThatIsNoObjectGivesTheDefaults) {
    h.ExpectError("ProjectSettings.json: the settings record must be a JSON object");
    // This is valid JSON, so it gets past the parser and is refused for its shape, with a message
    // of its own.
    h.engine().Assets().Override("ProjectSettings", R"([1, 2])");
    ExpectDefaults(QuilloSettings::settings());
}

TEST(AssetsVersion, FolderTable) {
    struct Case {
        std::uint32_t custom;
        std::string appVersion;
        std::string folder;
        std::uint32_t version;
    };
    // A custom value of 0 derives the version from the application version by joining its digits:
    // 2.1.7 gives 217. With no digits the result is 1, and so it is for 99999.99999, whose
    // 9999999999 exceeds the 32-bit maximum of 4294967295. Other values, such as 5, are used as
    // they are, whatever the application version.
    const Case cases[] = {
        {0xFFFFFFFFu, "2.1.7", "", 1}, {0, "2.1.7", "217", 217}, {0, "", "1", 1}, {0, "v.x", "1", 1},
        {0, "99999.99999", "1", 1},    {5, "2.1.7", "5", 5},
    };
    for (const Case& c : cases) {
        eng::testing::HarnessOptions o{.assetsDir = EmptyAssetsDir()};
        o.facts.version = c.appVersion;
        // The application version is a fact of the running engine, so each row needs its own
        // harness, made before the data is asked.
        eng::testing::Harness h(FrameworkOptions(o));
        QuilloSettingsData d;
        d.custom_global_assets_version = c.custom;
        EXPECT_EQ(d.global_assets_version_folder(), c.folder) << c.custom << " " << c.appVersion;
        EXPECT_EQ(d.global_assets_version(), c.version) << c.custom << " " << c.appVersion;
    }
}

TEST(ShippedRecord, ThePackedSettingsReadWithoutErrors) {
    eng::testing::Harness h(FrameworkOptions());
    const QuilloSettingsData& s = QuilloSettings::settings();
    // Checked after settings() has been called, since the read is what would log an error.
    EXPECT_EQ(h.UnexpectedErrorsText(), "");
    EXPECT_EQ(s.first_scene_name, "MainMenu");
    EXPECT_TRUE(s.static_awake_initialization);
    EXPECT_EQ(s.audio_groups.size(), 3u);
    // The name must also be a scene that the engine can load, or the launch scene could not hand
    // over.
    EXPECT_TRUE(h.engine().Scenes().CanLoad(s.first_scene_name));
}

TEST_F(NoRecordTest, NumbersOutOfTheirRangeAreNamedAndKeepTheirDefaults) {
    h.ExpectError("is out of range");
    const struct {
        const char* record;
        const char* field;  // empty: the record is accepted
    } cases[] = {
        {R"({"transition_duration": 1e30})", "transition_duration"},
        {R"({"transition_duration": 1e300})", "transition_duration"},
        {R"({"transition_duration": -0.5})", "transition_duration"},
        {R"({"transition_duration": 10.5})", "transition_duration"},
        {R"({"audio_groups": [{"volume_multiplier": 1.5}]})", "audio_groups"},
        {R"({"audio_groups": [{"volume_multiplier": -0.1}]})", "audio_groups"},
        {R"({"resized_capture_hotkey": 512})", "resized_capture_hotkey"},
        {R"({"resized_capture_hotkey": -1})", "resized_capture_hotkey"},
        {R"({"resized_capture_hotkey": 4294967296})", "resized_capture_hotkey"},
        {R"({"transition_duration": 10, "resized_capture_hotkey": 511,
             "audio_groups": [{"volume_multiplier": 0}, {"volume_multiplier": 1}]})",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        h.log().Clear();
        QuilloSettings::ResetForNewRun();
        h.engine().Assets().Override("ProjectSettings", c.record);
        const QuilloSettingsData& s = QuilloSettings::settings();
        if (*c.field) {
            EXPECT_TRUE(h.log().Contains(std::string("ProjectSettings.json: field '") + c.field + "'"))
                << h.log().Dump();
            EXPECT_TRUE(h.log().Contains("is out of range")) << h.log().Dump();
            // All three are checked for each refused record: the bad field falls back, and the
            // other two were never set.
            EXPECT_FLOAT_EQ(s.transition_duration, 0.5f);
            EXPECT_EQ(s.resized_capture_hotkey, 293);
            EXPECT_EQ(s.audio_groups.size(), 3u);
        } else {
            // A value exactly on its limit is accepted without a message.
            EXPECT_EQ(h.log().Messages().size(), 0u) << h.log().Dump();
            EXPECT_FLOAT_EQ(s.transition_duration, 10.0f);
            EXPECT_EQ(s.resized_capture_hotkey, 511);
            EXPECT_EQ(s.audio_groups,
                      (std::vector<AudioGroupSettings>{{false, false, 0.0f}, {false, false, 1.0f}}));
        }
    }
}
