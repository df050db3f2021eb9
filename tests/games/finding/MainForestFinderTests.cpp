// The earlier forest controller, which no shipped scene uses, on a small forest of its own: pooled
// objects shown at random in each part, the start part placed and recycled too, a drift of a fixed
// step a frame, taps and refusals, the counters, and stars that can be none.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "audio/player/AudioPlayer.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Touch.h"
#include "engine/ui/Graphic.h"
#include "game_core/GameCoreTest.h"
#include "game_core/economy/TimeController.h"
#include "game_core/popup/PopUpController.h"
#include "games/finding/Finding.h"
#include "games/finding/forest/ForestPart.h"
#include "games/finding/forest/MainForestFinder.h"

namespace {

using Main = MainForestFinder;
using nlohmann::json;
// The wait limits are given as multiples of this, so 20 * kSecond allows 1200 steps.
constexpr int kSecond = 60;
constexpr float kPartWidth = 16;

// Part numbers its pools by a name's place in this table, and its loop relies on there being 15
// entries. No name here begins another, so the prefix match in Shown can't take one type for
// another.
const char* const kStems[] = {"bluecampanula", "pinklilia",     "redcampanula",  "whitestar",
                              "yellowrose",    "pinkcampanula", "whiterose",     "redrose",
                              "pinkstar",      "bluestar",      "redaster",      "whitetritaque",
                              "yellowaster",   "redstar",       "yellowtritaque"};

// The children and active keys are written only when they say something: an empty list or an
// active object leaves its key out of the JSON.
json Obj(std::string name, json components = json::array(), json children = json::array(), bool active = true,
         std::vector<float> pos = {0, 0, 0}) {
    json o = {{"name", std::move(name)}, {"position", pos}, {"components", std::move(components)}};
    if (!children.empty()) o["children"] = std::move(children);
    if (!active) o["active"] = false;
    return o;
}

// A circle of radius 0.2 is 0.4 across, so objects placed one unit apart don't overlap and a tap
// on one can't land on its neighbour.
json Circle() {
    return {{"type", "CircleCollider2D"}, {"fields", {{"radius", 0.2}}}};
}

// A part 16 units wide: one pool parent per forest type with two objects of the type, and one pool
// of two bushes with an object on each.
json Part(const std::string& name, bool active) {
    // The references are paths that start with the part's own name, so four parts with equally
    // named pools still point each at its own objects.
    json pools = json::array(), refs = json::array();
    for (int i = 0; i < 15; ++i) {
        const std::string stem = std::string("forest_") + kStems[i];
        // One column per type, one unit apart: index 0 stands at -7.5 and index 14 at 6.5.
        const float x = -7.5f + static_cast<float>(i);
        // Both objects start inactive, so one that a test later finds active was shown by the
        // controller's filling and not by the scene.
        pools.push_back(Obj("pool_" + std::to_string(i), json::array(),
                            {Obj(stem + "_1", {Circle()}, json::array(), false, {x, -2, 0}),
                             Obj(stem + "_2", {Circle()}, json::array(), false, {x, -3, 0})}));
        refs.push_back({{"path", name + "/pool_" + std::to_string(i)}});
    }
    // The bushes go into _barries and not _mushrooms. The counting loops and Shown walk _mushrooms
    // only, so the redrose objects on the bushes never enter their results.
    pools.push_back(
        Obj("berries", json::array(),
            {Obj("bush_a", {Circle()}, {Obj("forest_redrose_b", {Circle()}, {}, false, {-6, -0.5f, 0})},
                 false, {-6, -1, 0}),
             Obj("bush_b", {Circle()}, {Obj("forest_redrose_c", {Circle()}, {}, false, {6, -0.5f, 0})}, false,
                 {6, -1, 0})}));
    return Obj(name,
               {{{"type", "SpriteRenderer"},
                 {"fields", {{"sprite", "ForestFindGround"}, {"size", {kPartWidth, 8}}}}},
                {{"type", "ForestPart"},
                 {"fields", {{"_mushrooms", refs}, {"_barries", {{{"path", name + "/berries"}}}}}}}},
               pools, active);
}

json Scene() {
    // Child order matters: the counter is child 0 and the check mark child 1, which the tap test
    // reads by index. Logos and check marks start inactive, so seeing them active proves the
    // controller turned them on.
    json logos = json::array();
    for (const char* stem : kStems)
        logos.push_back(Obj(std::string("forest_") + stem + "logo",
                            {{{"type", "RectTransform"}}, {{"type", "Image"}}},
                            {Obj("count", {{{"type", "RectTransform"}}, {{"type", "Text"}}}),
                             Obj("Check", {{{"type", "RectTransform"}}, {{"type", "Image"}}}, {}, false)},
                            false));
    // The start part is both the _startForestPart and an entry of ForestParts, and it alone is
    // active at load. That makes four parts in the strip's care, two placed and two waiting in its
    // pool.
    return {
        {"objects",
         {{{"name", "Main Camera"},
           {"tag", "MainCamera"},
           {"position", {-3, -1.1, -10}},
           {"components", {{{"type", "Camera"}, {"fields", {{"orthographicSize", 5}}}}}}},
          Obj("SceneController",
              {{{"type", "MainForestFinder"},
                {"fields",
                 {{"ForestParts",
                   {{{"path", "start"}}, {{"path", "part_1"}}, {{"path", "part_2"}}, {{"path", "part_3"}}}},
                  {"_allFoodToFind", {{"path", "Canvas/Panel"}}},
                  {"_startForestPart", {{"path", "start"}}}}}}}),
          Part("start", true),
          Part("part_1", false),
          Part("part_2", false),
          Part("part_3", false),
          Obj("Canvas",
              {{{"type", "RectTransform"}},
               {{"type", "Canvas"},
                {"fields",
                 {{"renderMode", "ScreenSpaceCamera"},
                  {"worldCamera", {{"path", "Main Camera"}}},
                  {"planeDistance", 10}}}}},
              {Obj("Panel", {{{"type", "RectTransform"}, {"fields", {{"anchoredPosition", {-56, 115}}}}}},
                   logos)})}}};
}

class MainForestFinderTest : public GameCoreTest {
protected:
    MainForestFinderTest() { Quillo::SetupFinding(h.engine()); }
    void Open() {
        h.DefineScene("ForestFind", Scene());
        h.DefineScene("LevelSelection", {{"objects", json::array({{{"name", "Wheel"}}})}});
        h.Start("ForestFind");
        h.Step();
        main = h.Find("SceneController")->GetComponent<Main>();
        ASSERT_NE(main, nullptr);
    }
    // Waits until the controller accepts taps, so a test that begins here can press objects at
    // once.
    void OpenSearch() {
        Open();
        ASSERT_TRUE(h.StepUntil([&] { return main->isReadyToFind(); }, 20 * kSecond));
    }
    // Counts the plays so far, not those since the last call; to show that an action added none,
    // take the count before it and compare.
    std::size_t Plays(std::string_view clip) {
        return eng::AudioSystem::Find()->Headless().Count(eng::AudioCallKind::Play, clip);
    }
    // A shown object of `stem` in view.
    eng::GameObject* Shown(const std::string& stem) {
        // Looks only through the parts now placed and returns the first match, or null if there is
        // none. The screen limits on x leave out objects at or beyond the side edges, where the
        // drift could carry them off before a tap; height isn't checked.
        for (const auto& part : main->strip().currentActiveParts())
            for (const auto& pool : part->GetComponent<ForestPart>()->_mushrooms)
                for (int i = 0; i < pool->ChildCount(); ++i) {
                    eng::GameObject* o = pool->Child(i);
                    const eng::Vector3 s = eng::Camera::Main()->WorldToScreenPoint(o->transform().Position());
                    if (o->ActiveInHierarchy() && o->Name().find(stem) == 0 && s.x > 20 && s.x < 1900)
                        return o;
                }
        return nullptr;
    }
    // Null until Open has loaded the scene and found the controller.
    Main* main = nullptr;
};

TEST_F(MainForestFinderTest, TheFocusFollowsTheAspectAndStarsTheWholePercentFound) {
    // These are static functions of their arguments, so this test opens no scene.
    EXPECT_FLOAT_EQ(Main::GetFindingFocusSize(1.25f), 3.4f);
    EXPECT_FLOAT_EQ(Main::GetFindingFocusSize(16.0f / 9), 3.6f);
    EXPECT_EQ(Main::GetFindingCameraPosition(1.2f), (eng::Vector3{-8.4f, -1.3f, -10}));
    EXPECT_EQ(Main::GetFindingCameraPosition(4.0f / 3), (eng::Vector3{-7, -1.1f, -10}));
    // Indexed by the number found out of 7. Six found is 85 whole percent and still gives two
    // stars; the third needs all seven.
    const int stars[] = {0, 1, 1, 2, 2, 2, 2, 3};
    for (int found = 0; found <= 7; ++found) EXPECT_EQ(Main::SetStarsCount(found, 7), stars[found]) << found;
}

TEST_F(MainForestFinderTest, TheStartPartIsPlacedFilledAndRecycledWithTheOthers) {
    Open();
    const auto& placed = main->strip().currentActiveParts();
    // Two placed and two pooled account for the four parts, so the start part is counted once and
    // not added to the others.
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0]->Name(), "start");
    EXPECT_EQ(main->strip().pool().size(), 2u);
    // Each pool parent shows at most one child a filling, with room around it.
    for (const auto& part : placed) {
        int shown = 0;
        for (const auto& pool : part->GetComponent<ForestPart>()->_mushrooms) {
            int inPool = 0;
            for (int i = 0; i < pool->ChildCount(); ++i) inPool += pool->Child(i)->ActiveSelf() ? 1 : 0;
            EXPECT_LE(inPool, 1);
            shown += inPool;
        }
        EXPECT_GT(shown, 3) << part->Name();
    }
    // Each wanted type has its logo shown with its counter at 1.
    std::set<std::string> wanted;
    for (const auto& type : main->GetListFoodToFind()) {
        wanted.insert(type->itemTypeName);
        ASSERT_NE(type->TextCount.Get(), nullptr);
        EXPECT_EQ(type->TextCount->text, "1");
        EXPECT_TRUE(type->itemLogoTarget->ActiveSelf());
    }
    // The set drops repeats, so a size of 7 means seven different type names.
    EXPECT_EQ(wanted.size(), 7u);

    // The drift is a fixed step a frame, whatever the frame's length.
    ASSERT_TRUE(h.StepUntil([&] { return main->isReadyToFind(); }, 20 * kSecond));
    // With the clock stopped, running out of time can't end the search during the long wait for
    // the start part to drift away.
    TimeController::Instance()->StopCount();
    eng::Camera* camera = eng::Camera::Main();
    const float x = camera->transform().Position().x;
    h.Step(10);
    EXPECT_NEAR(camera->transform().Position().x - x, 10 * Main::kDriftPerFrame, 1e-4);
    // Taken from the list before the wait, so the later checks look at this same part whatever the
    // list then holds.
    eng::GameObject* start = placed[0].Get();
    ASSERT_TRUE(h.StepUntil([&] { return !start->ActiveSelf(); }, 60 * kSecond));
    // ActiveSelf is asked because the part itself is now inactive: ActiveInHierarchy would be
    // false for its children even if recycling had left them switched on.
    for (const auto& pool : start->GetComponent<ForestPart>()->_mushrooms)
        for (int i = 0; i < pool->ChildCount(); ++i) EXPECT_FALSE(pool->Child(i)->ActiveSelf());
    // Still two, so another part has taken the place of the one that left.
    EXPECT_EQ(main->strip().currentActiveParts().size(), 2u);
}

TEST_F(MainForestFinderTest, APressOnAWantedObjectFliesItAndOthersArePunchedWithTheirCollidersOn) {
    OpenSearch();
    BaseFinderController::FindItemObject* type = nullptr;
    eng::GameObject* object = nullptr;
    // Once an object is found the first condition stops further lookups, so type and object stay a
    // matching pair.
    for (const auto& t : main->GetListFoodToFind())
        if (!object && (object = Shown(t->lowerTypeName))) type = t.get();
    ASSERT_NE(object, nullptr);
    const std::size_t whooshes = Plays("Zvyk zaleta");
    ASSERT_TRUE(eng::testing::TapObject(h, object));
    EXPECT_EQ(Plays("barry_tap"), 0u) << "no tap sound";
    // The object is hidden at the end of its flight, and the counter, check mark and sounds are
    // looked at only after that.
    ASSERT_TRUE(h.StepUntil([&] { return !object->ActiveSelf(); }, 5 * kSecond));
    EXPECT_TRUE(type->ItemIsFound);
    EXPECT_EQ(type->TextCount->text, "0");
    EXPECT_FALSE(type->TextCount->gameObject().ActiveSelf()) << "a complete type's counter is hidden";
    EXPECT_TRUE(type->itemLogoTarget->Child(1)->ActiveSelf());
    EXPECT_EQ(Plays("galochka"), 0u);
    EXPECT_EQ(Plays("Zvyk zaleta"), whooshes);
    EXPECT_EQ(main->foundObjectsCount(), 1);

    // A type not wanted: punched, its collider left on. Its "no" voice is an effect that waits for no
    // effect at all, and the clock's ticking is one, so it stays silent while the clock runs.
    std::string other;
    for (const char* stem : kStems) {
        const std::string s = std::string("forest_") + stem;
        bool isWanted = false;
        for (const auto& t : main->GetListFoodToFind()) isWanted |= t->lowerTypeName == s;
        // A type qualifies only if it is unwanted and also has an object in view now. No frame
        // runs before Shown is called again below, so that call finds the object too.
        if (!isWanted && Shown(s)) other = s;
    }
    ASSERT_FALSE(other.empty());
    eng::GameObject* unwanted = Shown(other);
    // Makes the zero voice count below meaningful: an effect is playing at the moment of the tap.
    ASSERT_TRUE(AudioPlayer::Instance()->IsSoundPlaying());
    const eng::Vector3 scale = unwanted->transform().LocalScale();
    ASSERT_TRUE(eng::testing::TapObject(h, unwanted));
    // Ten frames on, the punch is still under way, so the scale can be caught above its starting
    // value.
    h.Step(10);
    EXPECT_TRUE(unwanted->GetComponent<eng::Collider2D>()->Enabled());
    EXPECT_GT(unwanted->transform().LocalScale().x, scale.x) << "punched";
    EXPECT_EQ(Plays("qv-47") + Plays("qv-48") + Plays("qv-49"), 0u);
    // By now a flight would have had time to start, yet the object is still shown and the found
    // count is unchanged.
    h.StepSeconds(1);
    EXPECT_TRUE(unwanted->ActiveSelf());
    EXPECT_EQ(main->foundObjectsCount(), 1);
}

TEST_F(MainForestFinderTest, NothingFoundEndsWithNoStarOnce) {
    OpenSearch();
    // The counter is static and may already hold earlier showings, so the test compares against
    // its value at the start.
    const int shownBefore = PopUpController::timesShown();
    ASSERT_TRUE(h.StepUntil([&] { return PopUpController::IsShowing(); }, 65 * kSecond));
    // Calls the end handler a second time, after the clock has already ended the round. The pop-up
    // count and the single log line show that the repeat does nothing.
    main->AllElementsFoundHandler();
    h.StepSeconds(2);
    EXPECT_EQ(PopUpController::timesShown(), shownBefore + 1);
    EXPECT_EQ(h.log().Count("ForestFind: 0 of 7 found, 0 stars"), 1u);
    EXPECT_EQ(Plays("cv_qv-57"), 0u) << "no speech at the end";
}

}  // namespace
