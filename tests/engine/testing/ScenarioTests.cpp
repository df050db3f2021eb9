/*
 * Checks scenario scripts from text to outcome. The parse tests turn text into a Scenario and
 * inspect its steps and errors with no engine running. The run tests pass a script and a harness
 * to RunScenario, which steps the game as the script needs and returns whether it passed, the
 * message, the failed line and the frames stepped. Small components in the scenes log lines, play
 * sounds or note input, so that a step's effect on the game can be compared with what the script
 * reported. Scripts run on one harness share its state: game frames, settings and the active scene
 * carry over from one run to the next.
 */
#include <gmock/gmock.h>

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Scenario.h"
#include "support/EngineTest.h"
#include "../prefs/TempDir.h"

namespace {

using eng::testing::RunScenario;
using eng::testing::Scenario;
using Kind = eng::testing::ScenarioStep::Kind;
using ::testing::HasSubstr;

// Parses each line as a script of its own and compares the fields of the single step it gives.
// Steps that take screen points or two targets are looked at in the next test.
TEST(ScenarioParse, ReadsEveryStepForm) {
    struct Case {
        const char* line;
        Kind kind;
        std::string subject;
        // The defaults are checked too: a step that uses no frame count or number has to leave
        // these at zero.
        int frames = 0;
        float number = 0;
    };
    // A wait-until with no "within" gets the default budget. Unquoted log text is kept as written,
    // double space included, while quoted text loses its quotes and has its backslash escapes
    // undone. A tap's target and a key's name are not put in the subject, so those rows expect it
    // empty; in "Shelf/#2 name Apple" only the path is the subject.
    const Case cases[] = {
        {"wait 30 frames", Kind::WaitFrames, "", 30},
        {"wait 1 frame", Kind::WaitFrames, "", 1},
        {"wait 0.5 seconds", Kind::WaitSeconds, "", 0, 0.5f},
        {"wait until scene MainMenu active", Kind::WaitUntilScene, "MainMenu", Scenario::kDefaultBudget},
        {"wait until scene MainMenu within 90 frames", Kind::WaitUntilScene, "MainMenu", 90},
        {"wait until object Canvas/Play exists within 5 frames", Kind::WaitUntilObjectExists, "Canvas/Play",
         5},
        {"wait until object Main Camera active", Kind::WaitUntilObjectActive, "Main Camera",
         Scenario::kDefaultBudget},
        {"wait until log SceneLoader ► loaded  x appears within 2 frames", Kind::WaitUntilLog,
         "SceneLoader ► loaded  x", 2},
        {"wait until log \"a \\\"quoted\\\" line\" appears", Kind::WaitUntilLog, "a \"quoted\" line",
         Scenario::kDefaultBudget},
        {"tap Canvas/Play", Kind::Tap, ""},
        {"time scale 0.5", Kind::TimeScale, "", 0, 0.5f},
        {"seed 42", Kind::Seed, "", 0, 42},
        {"expect scene InitScene", Kind::ExpectScene, "InitScene"},
        {"expect object \"Main Camera\" active", Kind::ExpectObjectActive, "Main Camera"},
        {"expect object Shelf/#0 inactive", Kind::ExpectObjectInactive, "Shelf/#0"},
        {"expect object Shelf/#2 name Apple", Kind::ExpectObjectName, "Shelf/#2"},
        {"expect log Audio ► play", Kind::ExpectLog, "Audio ► play"},
        {"expect pref Coins = 3", Kind::ExpectPref, "Coins"},
        {"expect sound \"Zvyk morya\" heard", Kind::ExpectSoundHeard, "Zvyk morya"},
        {"wait until sound cv_qv-3 heard within 20 frames", Kind::WaitUntilSoundHeard, "cv_qv-3", 20},
        {"back", Kind::Back, ""},
        {"type 7392", Kind::Type, "7392"},
        {"type \"ab 1\"", Kind::Type, "ab 1"},
        {"key return", Kind::Key, ""},
        {"expect no errors", Kind::ExpectNoErrors, ""},
        {"screenshot shots/after the tap.png", Kind::Screenshot, "shots/after the tap.png"},
        {"screenshot \"out.png\"", Kind::Screenshot, "out.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Scenario s = Scenario::Parse(c.line);
        ASSERT_TRUE(s.Valid()) << s.ErrorText();
        // Has to be an ASSERT, since steps[0] is read next and a line that gave no step would be
        // read out of bounds.
        ASSERT_EQ(s.steps.size(), 1u);
        const auto& step = s.steps[0];
        EXPECT_EQ(step.kind, c.kind);
        EXPECT_EQ(step.subject, c.subject);
        EXPECT_EQ(step.frames, c.frames);
        EXPECT_FLOAT_EQ(step.number, c.number);
        // The step keeps its source line, which failure messages later quote.
        EXPECT_EQ(step.text, c.line);
    }
}

// Covers how a target is told apart as a point or a path, how a setting's type follows from the
// way its value is written, and how comments and blank lines are skipped.
TEST(ScenarioParse, PointerTargetsValuesAndComments) {
    const Scenario s = Scenario::Parse(
        "# a comment line\n"
        "\n"
        "   tap 960 540   # trailing comment\n"
        "press at \"12\"\n"
        "release\n"
        "drag Tray/Cup to Table/Plate over 20 frames\n"
        "drag 10 20 to \"Main Camera\"\n"
        "expect pref Volume = 0.25\n"
        "expect pref Name = \"Ann Lee\"\n"
        "expect pref Lang = German\n"
        "expect object Shelf/#1 name Apple pie\n");
    ASSERT_TRUE(s.Valid()) << s.ErrorText();
    // Eleven lines less the comment and the blank one leave nine steps.
    ASSERT_EQ(s.steps.size(), 9u);
    EXPECT_EQ(s.steps[0].line, 3);
    // The kept text has lost its indent and its trailing comment.
    EXPECT_EQ(s.steps[0].text, "tap 960 540");
    EXPECT_TRUE(s.steps[0].at.objectPath.empty());
    EXPECT_FLOAT_EQ(s.steps[0].at.screen.x, 960);
    EXPECT_FLOAT_EQ(s.steps[0].at.screen.y, 540);
    EXPECT_EQ(s.steps[1].at.objectPath, "12");  // quoted: a name, not a number
    // A release may name no point; hasPoint tells that apart from a release at given coordinates.
    EXPECT_FALSE(s.steps[2].hasPoint);
    EXPECT_EQ(s.steps[3].at.objectPath, "Tray/Cup");
    EXPECT_EQ(s.steps[3].to.objectPath, "Table/Plate");
    EXPECT_EQ(s.steps[3].frames, 20);
    EXPECT_FLOAT_EQ(s.steps[4].at.screen.y, 20);
    EXPECT_EQ(s.steps[4].to.objectPath, "Main Camera");
    // With no "over" part the drag takes the default number of frames.
    EXPECT_EQ(s.steps[4].frames, Scenario::kDefaultDragFrames);
    // A bare number with a decimal point becomes a float. Quoted text and a bare word both become
    // strings, so quotes are needed for text that would otherwise read as a number.
    EXPECT_EQ(s.steps[5].pref, eng::PrefValue(0.25f));
    EXPECT_EQ(s.steps[6].pref, eng::PrefValue(std::string("Ann Lee")));
    EXPECT_EQ(s.steps[7].pref, eng::PrefValue(std::string("German")));
    // The # here belongs to the path, as it follows a slash; the one after spaces in the tap line
    // began a comment.
    EXPECT_EQ(s.steps[8].subject, "Shelf/#1");
    EXPECT_EQ(s.steps[8].name, "Apple pie");
}

// A bad line does not stop the parse: the one good line still gives its step, and the twelve
// others each add an error in script order.
TEST(ScenarioParse, ReportsEveryBadLineWithItsNumber) {
    const Scenario s = Scenario::Parse(
        "wait 3 frames\n"
        "jump 3\n"
        "wait -2 frames\n"
        "wait until scene Menu within x frames\n"
        "expect object Door open\n"
        "expect pref Coins 3\n"
        "tap\n"
        "time scale -1\n"
        "expect log \"not closed\n"
        "drag A B\n"
        "type PIN\n"
        "key enter\n"
        "seed 1.5\n",
        "bad.txt");
    EXPECT_EQ(s.steps.size(), 1u);
    ASSERT_EQ(s.errors.size(), 12u);
    const int lines[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    for (std::size_t i = 0; i < s.errors.size(); ++i) EXPECT_EQ(s.errors[i].line, lines[i]);
    const std::string text = s.ErrorText();
    EXPECT_THAT(text, HasSubstr("bad.txt:2: cannot read step \"jump 3\": unknown step 'jump'"));
    EXPECT_THAT(
        text,
        HasSubstr("bad.txt:6: cannot read step \"expect pref Coins 3\": write: expect pref KEY = VALUE"));
    // The line is quoted in the message as it stands, without escaping, so its unclosed quote
    // shows up inside the message's own quotes.
    EXPECT_THAT(
        text,
        HasSubstr("bad.txt:9: cannot read step \"expect log \"not closed\": a quoted text is not closed"));
    EXPECT_THAT(
        text, HasSubstr("bad.txt:11: cannot read step \"type PIN\": type takes digits, lower-case letters"));
}

// Opens its "Door" child after `openAt` frames and logs "tick" every frame.
class DoorKeeper : public eng::Component {
public:
    // Registered as a scene field, so a scene can set it; a scene that leaves it out gets 5.
    int openAt = 5;
    int frame = 0;
    // The tick is logged before the door opens, so in the opening frame "door open" is the last
    // line. The log test below relies on this order.
    void Update() override {
        ++frame;
        eng::Log::Info("tick " + std::to_string(frame));
        // Equality rather than "at least" makes the door open, and its line appear, just once.
        if (frame == openAt)
            if (eng::GameObject* door = gameObject().FindChild("Door")) {
                door->SetActive(true);
                eng::Log::Info("door open");
            }
    }
};

// Starts a scene whose House has the children Door (inactive), Window and a look-alike of Window,
// at #0, #1 and #2 in that order. No frame is stepped here, so DoorKeeper's first tick falls in
// the first frame a test steps.
class ScenarioRunTest : public EngineTest {
protected:
    ScenarioRunTest()
        : EngineTest({.setup = [](eng::Engine& e) {
              // The scene names the component and its field as text, so both have to be registered
              // before the scene is loaded.
              e.Types().Add<DoorKeeper>("DoorKeeper").Field("openAt", &DoorKeeper::openAt);
          }}) {
        h.DefineScene("Hall", {{"objects",
                                {{{"name", "House"},
                                  {"components", {{{"type", "DoorKeeper"}, {"fields", {{"openAt", 5}}}}}},
                                  {"children",
                                   {{{"name", "Door"}, {"active", false}},
                                    {{"name", "Window"}},
                                    {{"name", "Wіndow"}}}}}}}});  // the second has a Cyrillic i
        h.Start("Hall");
    }
};

// Checks that a wait takes no frame more than it needs, counted by framesStepped.
TEST_F(ScenarioRunTest, WaitsStepExactlyTheFramesTheyNeed) {
    struct Case {
        const char* script;
        int frames;
    };
    // Half a second is 30 frames, so the harness steps 60 frames a second. The door opens in the
    // fifth update, and both waits for it end at 5, well inside their budgets. A budget of 0
    // passes if the condition already holds, as it is checked before any frame is stepped.
    const Case cases[] = {
        {"wait 3 frames\nwait 0 frames", 3},
        {"wait 0.5 seconds", 30},
        {"wait until object House/Door active within 10 frames", 5},
        {"wait until log door open appears", 5},
        {"wait until object House/Door exists within 0 frames", 0},  // inactive objects exist
        {"wait until scene Hall active within 0 frames", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Each case needs a game of its own: DoorKeeper's frame count would run on from the case
        // before, and the door would already be open.
        eng::testing::Harness fresh({.setup = [](eng::Engine& e) {
            e.Types().Add<DoorKeeper>("DoorKeeper").Field("openAt", &DoorKeeper::openAt);
        }});
        // No openAt is given here, so the component's default of 5 decides when the door opens.
        fresh.DefineScene("Hall", {{"objects",
                                    {{{"name", "House"},
                                      {"components", {{{"type", "DoorKeeper"}}}},
                                      {"children", {{{"name", "Door"}, {"active", false}}}}}}}});
        fresh.Start("Hall");
        const auto result = RunScenario(fresh, c.script);
        EXPECT_TRUE(result.passed) << result.message;
        EXPECT_EQ(result.framesStepped, c.frames);
    }
}

// Each match moves the search past the matched line, so a line cannot satisfy two log steps.
TEST_F(ScenarioRunTest, LogStepsMatchLinesAfterTheLastMatchedOne) {
    // "tick 1" is matched once; the second wait for it runs out, as no later line has it.
    const auto result = RunScenario(h,
                                    "wait until log tick 1 appears within 3 frames\n"
                                    "wait 1 frame\n"
                                    "expect log tick 2\n"
                                    "wait 1 frame\n"
                                    "expect log tick 3\n"
                                    "wait until log tick 1 appears within 2 frames\n",
                                    "log.txt");
    EXPECT_FALSE(result.passed);
    EXPECT_EQ(result.failedLine, 6);
    EXPECT_EQ(result.message,
              "log.txt:6: step \"wait until log tick 1 appears within 2 frames\" failed: expected a log line "
              "containing "
              "\"tick 1\" within 2 frames; found no line containing it (the last line is \"door open\") "
              "after 2 frames");
}

// Pins the full wording of failures: file, line, step, what was expected and what was found
// instead.
TEST_F(ScenarioRunTest, FailedExpectationsSayWhereWhatAndWhatWasFound) {
    h.engine().Settings().SetInt("Coins", 4);
    h.engine().Settings().SetFloat("Volume", 0.5f);
    struct Case {
        const char* step;
        std::string expectedAndFound;
    };
    // The cases share one game, and their order matters. No frame passes until the last two, which
    // step 2 and 1, so the door, due in frame 5, stays shut and no log line appears for the log
    // case. A setting has to match in type as well as value: an int 4 is not the float 4.0, nor a
    // float 0.5 the text "0.5". The #2 case finds a name that looks the same as the wanted one but
    // has a Cyrillic letter.
    const Case cases[] = {
        {"expect scene Menu", "expected scene \"Menu\" active; found scene \"Hall\""},
        {"expect object House/Door active", "expected object \"House/Door\" active; found it inactive"},
        {"expect object House/Window inactive", "expected object \"House/Window\" inactive; found it active"},
        {"expect object House/Roof active",
         "expected object \"House/Roof\" active; found no object at that path"},
        {"expect object House/#2 name Window",
         "expected object \"House/#2\" named \"Window\"; found it named \"Wіndow\""},
        {"expect object House/#3 name Window",
         "expected object \"House/#3\" named \"Window\"; found no object at that path"},
        {"expect log door open", "expected a log line containing \"door open\"; found no new log line"},
        {"expect pref Coins = 5", "expected stored setting \"Coins\" = 5 (int); found 4 (int)"},
        {"expect pref Coins = 4.0", "expected stored setting \"Coins\" = 4 (float); found 4 (int)"},
        {"expect pref Volume = \"0.5\"",
         "expected stored setting \"Volume\" = \"0.5\" (text); found 0.5 (float)"},
        {"expect pref Age = 3", "expected stored setting \"Age\" = 3 (int); found no such setting"},
        {"wait until object House/Door active within 2 frames",
         "expected object \"House/Door\" active within 2 frames; found it inactive after 2 frames"},
        {"wait until scene Menu within 1 frames",
         "expected scene \"Menu\" active within 1 frames; found scene \"Hall\" after 1 frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        const auto result = RunScenario(h, std::string("expect scene Hall\n") + c.step, "house.txt");
        EXPECT_FALSE(result.passed);
        EXPECT_EQ(result.failedLine, 2);
        EXPECT_EQ(result.message,
                  "house.txt:2: step \"" + std::string(c.step) + "\" failed: " + c.expectedAndFound);
    }
}

TEST_F(ScenarioRunTest, PassingExpectationsAndTimeScale) {
    h.engine().Settings().SetInt("Coins", 4);
    h.engine().Settings().SetFloat("Volume", 0.3f);
    h.engine().Settings().SetString("Language", "German");
    // A path may begin with a slash. The settings are compared by type, so 4 matches the stored
    // int, 0.3 the float and the bare word the string.
    const auto result = RunScenario(h,
                                    "expect scene Hall\n"
                                    "expect object House/Door inactive\n"
                                    "expect object /House/Window active\n"
                                    "expect object House/#1 name Window\n"
                                    "expect object House/Wіndow active\n"
                                    "expect pref Coins = 4\n"
                                    "expect pref Volume = 0.3\n"
                                    "expect pref Language = German\n"
                                    "time scale 0\n"
                                    "wait 1 frame\n");
    EXPECT_TRUE(result.passed) << result.message;
    // A wait in frames still ends at a time scale of 0, as it counts frames and not game time; the
    // frame's delta is then zero.
    EXPECT_FLOAT_EQ(h.engine().Time().TimeScale(), 0);
    EXPECT_FLOAT_EQ(h.engine().Time().DeltaTime(), 0);
}

// A file the game writes without end (or someone planted) must not take the run's memory: the
// step reads as much as the script reader does, and no more.
TEST_F(ScenarioRunTest, AnExpectFileStepReadsNoMoreThanAScript) {
    // Relative file names in a step are looked up in the data directory, which is pointed at a
    // temporary folder for this test.
    eng::testing::TempDir dir;
    h.engine().App().facts.dataDirectory = dir.Path();
    // The second line has no newline at its end and still has to be found. The step looks for text
    // contained in a line, not for a whole line.
    eng::testing::WriteFileBytes(dir / "analytics.jsonl", "{\"name\": \"start\"}\n{\"name\": \"level_end\"}");
    auto result = RunScenario(h, "expect file analytics.jsonl line level_end\n", "data.txt");
    EXPECT_TRUE(result.passed) << result.message;
    result = RunScenario(h, "expect file analytics.jsonl line level_begin\n", "data.txt");
    EXPECT_FALSE(result.passed);

    // The wanted line does exist, but after kMaxFileBytes of filler. The step has to fail on the
    // size and say so, not report the line as absent.
    eng::testing::WriteFileBytes(dir / "huge.jsonl", std::string(Scenario::kMaxFileBytes, 'x') + "\nlevel_end\n");
    result = RunScenario(h, "expect file huge.jsonl line level_end\n", "data.txt");
    EXPECT_FALSE(result.passed);
    EXPECT_THAT(result.message, HasSubstr("larger than " + std::to_string(Scenario::kMaxFileBytes) + " bytes"));

    result = RunScenario(h, "expect file missing.jsonl line level_end\n", "data.txt");
    EXPECT_THAT(result.message, HasSubstr("no such file"));
}

// The same seed has to give the same first draw, in whichever script the step runs.
TEST_F(ScenarioRunTest, ASeedStepMakesTheNextDrawsKnown) {
    ASSERT_TRUE(RunScenario(h, "seed 9\n").passed);
    const int first = h.engine().Rng().RangeExclusive(0, 1000000);
    // Moves the generator on, so the match below can only be put down to the second seed step
    // starting the sequence again.
    h.engine().Rng().RangeExclusive(0, 1000000);
    ASSERT_TRUE(RunScenario(h, "seed 9\n").passed);
    EXPECT_EQ(h.engine().Rng().RangeExclusive(0, 1000000), first);
}

// Runs the open step three ways: with no opener set, with the game's opener in place, and with a
// scene that does not exist.
TEST_F(ScenarioRunTest, SetUpStepsWriteSettingsAndOpenScenesThroughTheGamesOpener) {
    h.DefineScene("Garden", {{"objects", {{{"name", "Gate"}}}}});
    std::vector<std::string> opened;
    // With no opener set, the step itself brings Garden up within the 3 frames allowed. The quoted
    // "5" has to be stored as text, where a bare 7 is stored as an int.
    const auto direct = RunScenario(h,
                                    "set pref Coins = 7\n"
                                    "set pref Volume = 0.5\n"
                                    "set pref Age = \"5\"\n"
                                    "open scene Garden\n"
                                    "wait until scene Garden active within 3 frames\n"
                                    "expect object Gate active\n");
    EXPECT_TRUE(direct.passed) << direct.message;
    EXPECT_EQ(h.engine().Settings().GetInt("Coins", 0), 7);
    EXPECT_FLOAT_EQ(h.engine().Settings().GetFloat("Volume", 0), 0.5f);
    EXPECT_EQ(h.engine().Settings().GetString("Age", ""), "5");

    // This opener only records the name and loads nothing, so Garden is still active when the
    // hooked script checks for it. That shows the step handed the work over instead of loading
    // Hall as well.
    h.engine().sceneOpener = [&](const std::string& name) { opened.push_back(name); };
    const auto hooked = RunScenario(h, "open scene Hall\nexpect scene Garden");
    EXPECT_TRUE(hooked.passed) << hooked.message;
    EXPECT_EQ(opened, std::vector<std::string>{"Hall"});

    const auto missing = RunScenario(h, "open scene Cellar", "cellar.txt");
    EXPECT_FALSE(missing.passed);
    EXPECT_THAT(missing.message, HasSubstr("a scene \"Cellar\" in the build list"));
    // The unknown scene was turned down before the opener was called, so the list still holds just
    // "Hall".
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(ScenarioRunTest, ExpectNoErrorsSeesErrorsLoggedSinceItsLogBegan) {
    eng::Log::Error("before the script");
    h.ExpectError("before the script");
    // The error above was logged before this run's log began, so it does not count against the
    // script.
    EXPECT_TRUE(RunScenario(h, "wait 2 frames\nexpect no errors").passed);
    h.ExpectError("lid stuck");
    // The runner is driven by hand here, so that errors can be logged between two of its frames.
    // Its log begins when it is made.
    eng::testing::ScenarioRunner runner(h.engine(),
                                        Scenario::Parse("wait 1 frame\nexpect no errors", "err.txt"));
    EXPECT_EQ(runner.BeforeFrame(), eng::testing::ScenarioStatus::Running);
    eng::Log::Error("lid stuck");
    // An exception counts as an error too, which makes the two in the message below.
    eng::Log::Exception("boom");
    h.ExpectError("boom");
    h.Step();
    // This one call ends the one-frame wait and goes on to judge the next step, so the failure
    // comes without a further frame.
    EXPECT_EQ(runner.BeforeFrame(), eng::testing::ScenarioStatus::Failed);
    EXPECT_THAT(runner.FailureText(),
                HasSubstr("err.txt:2: step \"expect no errors\" failed: expected no error "
                          "logged; found 2 errors, the first "));
    EXPECT_THAT(runner.FailureText(), HasSubstr("\"lid stuck\""));

    // A log handed over sees what was logged before the runner was made (the app's start-up).
    auto early = std::make_unique<eng::LogCapture>();
    eng::Log::Error("settings unreadable");
    h.ExpectError("settings unreadable");
    // The runner takes ownership of the capture. With no wait in the script, the first BeforeFrame
    // already fails.
    eng::testing::ScenarioRunner late(h.engine(), Scenario::Parse("expect no errors", "start.txt"),
                                      std::move(early));
    EXPECT_EQ(late.BeforeFrame(), eng::testing::ScenarioStatus::Failed);
    EXPECT_THAT(late.FailureText(), HasSubstr("found 1 error, Error \"settings unreadable\""));
}

// Counts the collider notices its object hears, and back-key presses.
class TouchCounter : public eng::Component {
public:
    int downs = 0, drags = 0, ups = 0, buttons = 0, backs = 0;
    void OnMouseDown() override { ++downs; }
    void OnMouseDrag() override { ++drags; }
    void OnMouseUp() override { ++ups; }
    void OnMouseUpAsButton() override { ++buttons; }
    // Polled once an update, so a press is seen only if a frame is stepped while the key counts as
    // newly down.
    void Update() override { backs += eng::Input::BackKeyDown() ? 1 : 0; }
};

// Follows a touch from a step's object path, through the camera to a screen point, and back to the
// collider under it.
TEST_F(ScenarioRunTest, PointerStepsReachCollidersThroughTheMainCamera) {
    h.DefineScene("Yard", nlohmann::json::parse(R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
        {"name": "Ball", "position": [2, 1], "components": [{"type": "CircleCollider2D"}]}]})"));
    // The fixture has already started the game in Hall, so Yard is loaded in its place.
    h.LoadScene("Yard");
    // Added from code because this fixture registers only DoorKeeper for scenes to name.
    auto* ball = h.Find("Ball")->AddComponent<TouchCounter>();
    const auto result = RunScenario(h,
                                    "tap Ball\n"
                                    "drag Ball to 10 10 over 3 frames\n"
                                    "press Ball\n"
                                    "release\n"
                                    "back\n"
                                    "wait 1 frame\n");
    EXPECT_TRUE(result.passed) << result.message;
    // The tap, the drag and the press each go down on the ball once, and each later goes up, which
    // gives 3 downs and 3 ups. The plain release names no point and still counts as a click on the
    // ball.
    EXPECT_EQ(ball->downs, 3);
    EXPECT_EQ(ball->drags, 3);  // the drag's moves; the tap is down one frame, up the next
    EXPECT_EQ(ball->ups, 3);
    EXPECT_EQ(ball->buttons, 2);  // the drag ended off the ball
    EXPECT_EQ(ball->backs, 1);

    const auto missing = RunScenario(h, "tap Yard/Nowhere", "miss.txt");
    EXPECT_FALSE(missing.passed);
    EXPECT_EQ(missing.message,
              "miss.txt:1: step \"tap Yard/Nowhere\" failed: expected to tap at object \"Yard/Nowhere\"; "
              "found no object at that path");
}

// The scene creates the Listener, so a test cannot hand it a list; it writes to the one set here
// by the fixture. While this is null, notices are dropped.
std::vector<std::string>* g_heard = nullptr;

// Writes the pointer notices its object hears, "back" when the back key went down, and the digit and
// Return keys that went down.
class Listener : public eng::Component {
public:
    void Note(std::string what) {
        if (g_heard) g_heard->push_back(std::move(what));
    }
    void OnMouseDown() override { Note("down"); }
    void OnMouseDrag() override { Note("drag"); }
    void OnMouseUp() override { Note("up"); }
    void OnMouseUpAsButton() override { Note("click"); }
    void Update() override {
        if (eng::Input::BackKeyDown()) Note("back");
        if (eng::Input::GetKeyDown(eng::KeyCode::Return)) Note("return");
        // The cast relies on the digit key codes having the values of their characters. Two digits
        // down in one frame would be noted in rising order, not in the order typed.
        for (char d = '0'; d <= '9'; ++d)
            if (eng::Input::GetKeyDown(static_cast<eng::KeyCode>(d))) Note(std::string(1, d));
    }
};

// A main camera (orthographic size 5 on a 1920 x 1080 screen: 108 pixels a unit, the origin at the
// screen's centre) and a 1 x 1 button at (2, 1), that is at the screen point (1176, 648).
class ScenarioInputTest : public EngineTest {
protected:
    ScenarioInputTest() : EngineTest({.setup = [](eng::Engine& e) { e.Types().Add<Listener>("Listener"); }}) {
        // Set before the scene starts, so the list is in place by the time any Listener exists.
        g_heard = &heard;
        const nlohmann::json box = {{"type", "BoxCollider2D"}, {"fields", {{"size", {1, 1}}}}};
        h.DefineScene(
            "Yard",
            {{"objects",
              {{{"name", "Main Camera"},
                {"tag", "MainCamera"},
                {"position", {0, 0, -10}},
                {"components", {{{"type", "Camera"}}}}},
               {{"name", "Button"}, {"position", {2, 1}}, {"components", {box, {{"type", "Listener"}}}}},
               {{"name", "Hidden"}, {"active", false}, {"components", {box}}}}}});
        h.Start("Yard");
        h.Step();
    }
    // The list is a member of this class and is destroyed before the base class and its harness.
    // Clearing the pointer first keeps a Listener still alive from writing to a dead list.
    ~ScenarioInputTest() override { g_heard = nullptr; }
    std::vector<std::string> heard;
};

// Checks both which notices arrive and how many frames each step takes, since a press, a move and
// a release are spread over frames.
TEST_F(ScenarioInputTest, PointerAndKeyStepsReachTheGameOverTheirFrames) {
    using V = std::vector<std::string>;
    struct Case {
        const char* script;
        V heard;
        int frames;
    };
    // A tap is one frame down and one up. A drag takes a press, its moves and a release: 1 + 3 + 1
    // = 5 for three moves, and 12 for the default of 10. Each waited frame with the pointer held
    // gives a "drag". A release away from the button still gives its "up" but no "click", and a
    // drag begun elsewhere gives the button nothing. Typing uses one frame a key.
    const Case cases[] = {
        {"tap Button", {"down", "up", "click"}, 2},
        {"tap 1176 648", {"down", "up", "click"}, 2},
        {"tap at 100 100", {}, 2},
        {"press Button\nwait 2 frames\nrelease", {"down", "drag", "drag", "up", "click"}, 4},
        {"press Button\nrelease 10 10", {"down", "up"}, 2},
        {"drag Button to 10 10 over 3 frames", {"down", "drag", "drag", "drag", "up"}, 5},
        {"drag 10 10 to Button", {}, 12},
        {"back", {"back"}, 1},
        {"type 72", {"7", "2"}, 2},
        {"key return", {"return"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        heard.clear();
        const auto result = RunScenario(h, c.script);
        EXPECT_TRUE(result.passed) << result.message;
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(result.framesStepped, c.frames);
        // Two idle frames keep one case's input apart from the next. Whatever is heard in them is
        // dropped by the clear at the top of the loop.
        h.Step(2);
    }
}

// A target that cannot be placed has to fail the step before any input is sent, so no frame is
// stepped and no notice heard.
TEST_F(ScenarioInputTest, AStepThatCannotPlaceItsTouchFailsWithoutTouching) {
    struct Case {
        const char* step;
        std::string found;
    };
    // The third case fails on the drag's end point although its start is good. Both ends are
    // therefore settled before the press; otherwise the button would have heard a "down".
    const Case cases[] = {
        {"tap Hidden", "expected to tap at object \"Hidden\"; found it inactive"},
        {"press Nowhere", "expected to press at object \"Nowhere\"; found no object at that path"},
        {"drag Button to Hidden", "expected to drag at object \"Hidden\"; found it inactive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        const auto result = RunScenario(h, c.step, "touch.txt");
        EXPECT_EQ(result.message, "touch.txt:1: step \"" + std::string(c.step) + "\" failed: " + c.found);
        EXPECT_EQ(result.framesStepped, 0);
    }
    // An object's screen point comes from the main camera, so with that switched off even the
    // visible button cannot be tapped.
    h.Find("Main Camera")->SetActive(false);
    EXPECT_THAT(RunScenario(h, "tap Button").message, HasSubstr("found no main camera to place the touch"));
    // Covers all the attempts above, as the list is not cleared between them.
    EXPECT_THAT(heard, ::testing::IsEmpty());
}

// Plays "sea" when it wakes and, a frame later, "bell" stopped again in the frame it started.
struct Speaker : eng::Component {
    int frame = 0;
    // Adds a new source for each clip, so "bell" does not take the place of "sea" on a shared one.
    eng::AudioSource* Source(const char* clip) {
        eng::AudioClipDef def;
        def.name = clip;
        // Five seconds outlast the few frames this test steps, so no sound ends by itself.
        def.length = 5;
        auto* source = gameObject().AddComponent<eng::AudioSource>();
        source->SetClip(eng::AudioSystem::Find()->Clips().Create(std::move(def)));
        return source;
    }
    void Awake() override { Source("sea")->Play(); }
    void Update() override {
        // Acts in the second update alone. Play and Stop then fall within one update, so no frame
        // ends with the bell playing.
        if (++frame != 2) return;
        eng::AudioSource* bell = Source("bell");
        bell->Play();
        bell->Stop();
    }
};

TEST(ScenarioSound, HeardMeansStartedAndNotStoppedInTheSameFrame) {
    eng::testing::Harness h({.setup = [](eng::Engine& e) { e.Types().Add<Speaker>("Speaker"); }});
    h.DefineScene("Beach", {{"objects", {{{"name", "Radio"}, {"components", {{{"type", "Speaker"}}}}}}}});
    h.Start("Beach");
    // Both steps pass on the same start of "sea" with no frame between them: a sound once matched
    // is not used up, unlike a log line.
    const auto heard = RunScenario(h, "wait until sound sea heard within 0 frames\nexpect sound sea heard\n");
    EXPECT_TRUE(heard.passed) << heard.message;

    // Three frames take the game past the second update, so the bell has been started and stopped
    // by the time the step looks for it.
    const auto cut = RunScenario(h, "wait 3 frames\nexpect sound bell heard\n", "bell.txt");
    EXPECT_FALSE(cut.passed);
    EXPECT_EQ(cut.message,
              "bell.txt:2: step \"expect sound bell heard\" failed: expected the sound \"bell\" heard; "
              "found it not started, or stopped in the frame it started");
    // A script looks only at what played since it began.
    const auto later = RunScenario(h, "wait until sound sea heard within 2 frames\n", "later.txt");
    // "sea" is still playing, but it started before this script, so the wait uses up its 2 frames
    // and fails.
    EXPECT_FALSE(later.passed);
    EXPECT_THAT(later.message, HasSubstr("found it not heard after 2 frames"));
}

// A quit is reported as a step that did not finish, with wording of its own, and not as a failed
// expectation.
TEST_F(ScenarioRunTest, AQuitEndsTheRunAtTheStepInHand) {
    h.Step();
    h.engine().App().RequestQuit();
    const auto result = RunScenario(h, "wait 5 frames\nexpect scene Hall", "quit.txt");
    EXPECT_FALSE(result.passed);
    EXPECT_EQ(result.message, "quit.txt:1: step \"wait 5 frames\" did not finish: the game quit");
}

}  // namespace
