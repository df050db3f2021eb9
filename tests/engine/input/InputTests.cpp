/*
 * Feeds made-up pointer, touch and key events into the engine and checks what game code sees of
 * them. Injected events wait until the next step, which folds them into one snapshot that polling
 * reads for the whole frame. The later tests place colliders under a camera and check the mouse
 * callbacks that grow out of the same input: components append object, event and frame number to a
 * log owned by the fixture, so order and timing are compared together. The gesture helpers advance
 * frames themselves, so expected frame numbers run on from one gesture to the next.
 */
#include <gmock/gmock.h>

#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/testing/Touch.h"
#include "support/EngineTest.h"

namespace {

using eng::Input;
using eng::KeyCode;
using eng::Vector2;
using nlohmann::json;
using ::testing::ElementsAre;

class InputTest : public EngineTest {};

TEST_F(InputTest, EventsOfOneFrameFoldIntoOneSnapshot) {
    enum Ev { Down, Move, Up };
    struct Step {
        Ev ev;
        Vector2 at;
    };
    struct Case {
        const char* what;
        bool heldBefore;
        std::vector<Step> steps;
        bool down, held, up;
        Vector2 position;
    };
    // A press that also ends within the frame keeps the press point (10, 20), ignoring the move
    // and release that follow, so a quick tap is judged where it began. A release followed by a
    // new press sets all three flags and reports the new press at (30, 40).
    const Case cases[] = {
        {"a press", false, {{Down, {10, 20}}}, true, true, false, {10, 20}},
        {"press and release in one frame", false, {{Down, {10, 20}}, {Move, {50, 50}}, {Up, {60, 60}}}, true, false, true, {10, 20}},
        {"release of an earlier press", true, {{Up, {70, 80}}}, false, false, true, {70, 80}},
        {"release then a new press", true, {{Up, {1, 1}}, {Down, {30, 40}}}, true, true, true, {30, 40}},
        {"press then move", false, {{Down, {10, 20}}, {Move, {15, 25}}}, true, true, false, {15, 25}},
        {"held and moved", true, {{Move, {5, 6}}}, false, true, false, {5, 6}},
        {"a second down while held changes nothing", true, {{Down, {9, 9}}}, false, true, false, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The earlier press gets a step of its own, so that down has passed and only held remains
        // when the case's events come in.
        if (c.heldBefore) Input::InjectPointerDown({0, 0});
        h.Step();
        for (const Step& s : c.steps) {
            if (s.ev == Down) Input::InjectPointerDown(s.at);
            if (s.ev == Move) Input::InjectPointerMove(s.at);
            if (s.ev == Up) Input::InjectPointerUp(s.at);
        }
        h.Step();
        const auto& p = Input::Pointer();
        EXPECT_EQ(p.down, c.down);
        EXPECT_EQ(p.held, c.held);
        EXPECT_EQ(p.up, c.up);
        EXPECT_EQ(p.position, c.position);
        EXPECT_EQ(Input::GetMouseButtonDown(0), c.down);
        EXPECT_EQ(Input::GetMouseButton(0), c.held);
        // Leave the pointer up for the next case.
        Input::InjectPointerUp({0, 0});
        // The first step shows the release, the second clears its one-frame flag; without the
        // second, up would leak into the next case.
        h.Step(2);
        EXPECT_FALSE(Input::GetMouseButtonUp(0));
    }
}

// Reads the pointer in Update, and injects a press there: the snapshot must not change mid-frame.
class MidFrameInjector : public eng::Component {
public:
    std::vector<bool> downSeen;
    void Update() override {
        downSeen.push_back(Input::GetMouseButtonDown(0));
        if (downSeen.size() == 1) Input::InjectPointerDown({1, 1});
    }
    void LateUpdate() override { downSeen.push_back(Input::GetMouseButtonDown(0)); }
};

TEST_F(InputTest, SnapshotStaysFixedForTheFrameKeysAndTouchesToo) {
    auto* probe = eng::GameObject::Create("probe")->AddComponent<MidFrameInjector>();
    h.Step(2);
    // Two entries per frame, Update then LateUpdate. The press injected in the first Update is
    // still unseen in that frame's LateUpdate and shows in both calls of the second frame.
    EXPECT_THAT(probe->downSeen, ElementsAre(false, false, true, true));

    EXPECT_EQ(static_cast<int>(KeyCode::Escape), 27);
    EXPECT_EQ(static_cast<int>(KeyCode::F12), 293);
    EXPECT_EQ(static_cast<int>(KeyCode::A), 'a');
    EXPECT_EQ(static_cast<int>(KeyCode::Alpha5), '5');
    Input::InjectKeyPress(KeyCode::Escape);
    Input::InjectKeyDown(KeyCode::E);
    h.Step();
    EXPECT_TRUE(Input::BackKeyDown());
    // A key press holds both edges in one frame: down and up are reported while GetKey is already
    // false, unlike E, which stays held.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::E));
    EXPECT_TRUE(Input::AnyKeyDown());
    h.Step();
    EXPECT_FALSE(Input::BackKeyDown());
    EXPECT_TRUE(Input::GetKey(KeyCode::E));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::E));

    // Two fingers: the count includes a finger lifted this frame.
    Input::InjectPointerUp({1, 1});
    Input::InjectPointerDown({300, 300}, 1);
    h.Step();
    EXPECT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, eng::TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).phase, eng::TouchPhase::Began);
    h.Step();
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_FALSE(Input::GetMouseButton(0));  // finger 1 is not the primary pointer
}

// Points at the running fixture's log and is null between tests; Note dereferences it unchecked,
// so MouseNotes may only work within a ColliderNoticeTest.
std::vector<std::string>* g_log = nullptr;

class MouseNotes : public eng::Component {
public:
    void Note(const char* what) {
        g_log->push_back(gameObject().Name() + "." + what + "@" + std::to_string(eng::Time().FrameCount()));
    }
    void OnMouseDown() override { Note("down"); }
    void OnMouseDrag() override { Note("drag"); }
    void OnMouseUp() override { Note("up"); }
    void OnMouseUpAsButton() override { Note("button"); }
    void Update() override {
        if (logUpdates) Note("update");
    }
    bool logUpdates = false;
};

class ColliderNoticeTest : public EngineTest {
protected:
    ColliderNoticeTest() { g_log = &log; }
    // Cleared before log itself is destroyed, since a destructor's body runs ahead of the members'
    // destruction.
    ~ColliderNoticeTest() override { g_log = nullptr; }
    void SetUp() override {
        // 1920 x 1080 screen, size 5: 108 pixels a unit, the world origin at the screen centre.
        h.DefineScene("S", json::parse(R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
            {"name": "ball", "position": [0, 0, 0], "components": [{"type": "CircleCollider2D", "fields": {"radius": 1}}]},
            {"name": "lid", "position": [4, 0, -1], "components": [{"type": "BoxCollider2D", "fields": {"size": [2, 2]}}]},
            {"name": "pot", "position": [4, 0, 0], "components": [{"type": "BoxCollider2D", "fields": {"size": [2, 2]}}]}]})"));
        h.LoadScene("S");
        h.Step();
        for (const char* name : {"ball", "lid", "pot"}) h.Find(name)->AddComponent<MouseNotes>();
        // Taken after the setup step, so At("x", 1) names the first frame a test steps, whatever
        // the setup used up.
        frame0 = eng::Time().FrameCount();
    }
    std::string At(const std::string& what, int frame) const { return what + "@" + std::to_string(frame0 + frame); }
    std::vector<std::string> log;
    std::uint64_t frame0 = 0;
    const Vector2 ball{960, 540};
    // Four units right of the centre: 960 + 432 = 1392. Lid and pot overlap there, with the lid
    // nearer at z -1.
    const Vector2 lid{960 + 4 * 108, 540};
};

TEST_F(ColliderNoticeTest, PressAndReleaseInOneFrameGiveDownAndUpButNoDrag) {
    eng::testing::Tap(h, ball, 0);
    h.Step(2);
    EXPECT_THAT(log, ElementsAre(At("ball.down", 1), At("ball.up", 1), At("ball.button", 1)));
}

TEST_F(ColliderNoticeTest, DragStartsNextFrameAndReleaseOffTheObjectStillGoesToIt) {
    eng::testing::Drag(h, ball, {100, 100}, 2);
    // The press frame gives no drag and the release frame gives up instead: two held frames make
    // two drags. The release at (100, 100) is far outside the ball's 108-pixel radius, so no
    // button notice follows.
    EXPECT_THAT(log, ElementsAre(At("ball.down", 1), At("ball.drag", 2), At("ball.drag", 3), At("ball.up", 4)));
    log.clear();
    // Released over the same collider: up-as-button too.
    eng::testing::Tap(h, ball, 2);
    EXPECT_THAT(log, ElementsAre(At("ball.down", 5), At("ball.drag", 6), At("ball.up", 7), At("ball.button", 7)));
}

TEST_F(ColliderNoticeTest, ReleaseAndNewPressInOneFrameAreJudgedEachAtItsOwnPoint) {
    eng::testing::Press(h, ball);
    Input::InjectPointerMove({10, 10});
    Input::InjectPointerUp({10, 10});  // off the ball: no up-as-button for it
    Input::InjectPointerDown(ball);    // and a new press on it
    h.Step();
    // The release is told before the new press of the same frame. It is judged at (10, 10), where
    // the pointer was lifted, although the frame's final position is back on the ball.
    EXPECT_THAT(log, ElementsAre(At("ball.down", 1), At("ball.up", 2), At("ball.down", 2)));
}

TEST_F(ColliderNoticeTest, PressGoesToThePointQueryWinnerBeforeUpdate) {
    h.Find("lid")->GetComponent<MouseNotes>()->logUpdates = true;
    eng::testing::Press(h, lid);
    EXPECT_THAT(log, ElementsAre(At("lid.down", 1), At("lid.update", 1)));
    log.clear();
    // The lid switched off while pressed: the release still reaches it, a new press reaches the pot.
    h.Find("lid")->GetComponent<MouseNotes>()->logUpdates = false;
    h.Find("lid")->GetComponent<eng::BoxCollider2D>()->SetEnabled(false);
    eng::testing::Release(h, lid);
    eng::testing::Tap(h, lid, 0);
    EXPECT_THAT(log, ElementsAre(At("lid.up", 2), At("pot.down", 3), At("pot.up", 3), At("pot.button", 3)));
}

TEST_F(ColliderNoticeTest, NoNoticesForDisabledReceiversEmptySpotsOrWithoutACamera) {
    h.Find("ball")->GetComponent<MouseNotes>()->SetEnabled(false);
    eng::testing::Tap(h, ball);
    eng::testing::Tap(h, {10, 10});
    h.Find("Main Camera")->SetActive(false);
    eng::testing::Tap(h, lid);
    EXPECT_TRUE(log.empty());
    // The harness helper reports that it cannot place a touch on an object without a camera.
    h.ExpectError("no main camera");
    EXPECT_FALSE(eng::testing::TapObject(h, h.Find("lid")));
}

TEST_F(ColliderNoticeTest, AUiClaimOrAClosedGateKeepsThePressFromColliders) {
    auto& input = Input::Current();
    std::vector<bool> uiSawDown;
    // The pass returns true to claim the pointer. With the border at x = 1000 the ball at 960 is
    // covered by the pretend UI, while the lid at 1392 is free.
    input.SetUiPointerPass([&](const eng::PointerState& p) {
        uiSawDown.push_back(p.down);
        return p.position.x < 1000;  // a UI element over the left half
    });
    eng::testing::Tap(h, ball, 0);
    EXPECT_TRUE(log.empty());
    EXPECT_THAT(uiSawDown, ElementsAre(true));
    eng::testing::Tap(h, lid, 0);
    EXPECT_THAT(log, ElementsAre(At("lid.down", 2), At("lid.up", 2), At("lid.button", 2)));
    // Idle frames are not routed after the first one.
    uiSawDown.clear();
    h.Step(5);
    EXPECT_EQ(uiSawDown.size(), 1u);
    log.clear();
    bool open = false;
    input.SetColliderNoticeGate([&] { return open; });
    eng::testing::Tap(h, lid, 0);
    EXPECT_TRUE(log.empty());
    // Polling is never blocked.
    Input::InjectPointerDown(lid);
    h.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(ColliderNoticeTest, HarnessTouchesFindObjectsThroughTheMainCamera) {
    // Camera moved and zoomed; the pot turned and scaled: its collider's centre is still tapped.
    auto* cam = eng::Camera::Main();
    cam->gameObject().transform().SetPosition({3, 1, -10});
    // Half the 1080-pixel height is 540, and size 2 makes that 270 pixels a unit. The pot at (4,
    // 0) is (1, -1) from the camera at (3, 1), hence 960 + 270 and 540 - 270: screen y grows
    // upward.
    cam->orthographicSize = 2;
    eng::GameObject* pot = h.Find("pot");
    // The lid lies over the same spot nearer to the camera and would take the tap.
    h.Find("lid")->SetActive(false);
    pot->transform().SetEulerAngles({0, 0, 30});
    pot->transform().SetLocalScale({0.5f, 3, 1});
    Vector2 screen;
    ASSERT_TRUE(eng::testing::ScreenPointOf(pot, screen));
    EXPECT_NEAR(screen.x, 960 + 1 * 270, 1e-2);  // 270 pixels a unit at size 2
    EXPECT_NEAR(screen.y, 540 - 1 * 270, 1e-2);
    ASSERT_TRUE(eng::testing::TapObject(h, pot, 0));
    EXPECT_THAT(log, ElementsAre(At("pot.down", 1), At("pot.up", 1), At("pot.button", 1)));
    log.clear();
    ASSERT_TRUE(eng::testing::DragObject(h, pot, {0, 0}, 3));
    // Three held frames give three drags; the release at the screen corner misses the pot, so
    // there is no button notice.
    EXPECT_THAT(log, ElementsAre(At("pot.down", 2), At("pot.drag", 3), At("pot.drag", 4), At("pot.drag", 5), At("pot.up", 6)));
}

}  // namespace
