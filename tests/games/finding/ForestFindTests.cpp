// The forest's finding game on its shipped scene: set-up, the voiced opening, the endless drift over
// recycled parts, bushes and their dropped flowers, taps, refusals and flights, the owl, the end and
// its stars, and scripted players that find everything (bushes shaken), a few, or nothing.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "audio/player/AudioPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Touch.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/DesktopWindow.h"
#include "framework/widgets/GetScreen.h"
#include "game_core/GameCoreTest.h"
#include "game_core/economy/CoinsController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/popup/PopUpController.h"
#include "games/finding/Finding.h"
#include "games/finding/forest/Bush.h"
#include "games/finding/forest/ForestFindItem.h"
#include "games/finding/forest/NewForestFindController.h"
#include "games/finding/forest/NewForestPart.h"
#include "support/ScreenPixels.h"

namespace {

using Forest = NewForestFindController;
// StepUntil budgets and the frame loops below count frames, so a wait is written as seconds times
// this: 20 * kSecond is 1200 frames.
constexpr int kSecond = 60;

// Rests on the order of the ItemsToFind enumerators: everything declared at or before
// FOREST_REDROSE counts as a bush type, so inserting or moving an enumerator changes the answer.
// Callers pass only types taken from foodToFind().
bool IsBushType(ItemsToFind type) {
    return static_cast<int>(type) <= static_cast<int>(ItemsToFind::FOREST_REDROSE);
}

// Tests open the scene through Open or OpenSearch, then look for something to tap with Flower,
// BushOf or UnwantedFlower. Those three read the live slots and bushes each time they are called,
// so a result holds only until the forest moves on or a part is refilled.
class ForestFindTest : public GameCoreTest {
protected:
    ForestFindTest() { Quillo::SetupFinding(h.engine()); }

    // May be called several times in one test, each time with a scene loaded afresh and `forest`
    // fetched again. A failed ASSERT in here leaves only this helper, and the calling test runs
    // on.
    void Open(std::uint64_t seed = 0x5eed) {
        h.DefineScene("LevelSelection", {{"objects", nlohmann::json::array({{{"name", "Wheel"}}})}});
        // Seeded before the scene loads, so whatever is drawn while loading and in the first step
        // is the same on every run with the same seed.
        eng::Rng().Seed(seed);
        // No active scene means the engine has not been started in this test yet; later calls
        // replace the running scene instead of starting twice.
        if (h.ActiveSceneName().empty())
            h.Start("ForestFind");
        else
            h.LoadScene("ForestFind");
        h.Step();
        forest = h.Find("SceneController")->GetComponent<Forest>();
        ASSERT_NE(forest, nullptr);
    }
    // Sits through the whole voiced opening, because presses do nothing before isReadyToFind()
    // turns true. The 20 s budget is a ceiling, not a wait: stepping stops at the first ready
    // frame.
    void OpenSearch(std::uint64_t seed = 0x5eed) {
        Open(seed);
        ASSERT_TRUE(h.StepUntil([&] { return forest->isReadyToFind(); }, 20 * kSecond));
    }
    // A running total of the plays the headless backend recorded. A test that cares about one
    // moment takes the total first and compares it with total + 1 afterwards.
    std::size_t Plays(std::string_view clip) {
        return eng::AudioSystem::Find()->Headless().Count(eng::AudioCallKind::Play, clip);
    }
    // Adds up the plays of several numbered clips, for cases where one of a group is spoken and
    // which one does not matter.
    std::size_t Voices(std::initializer_list<int> numbers) {
        std::size_t n = 0;
        for (int v : numbers) n += Plays("qv-" + std::to_string(v));
        return n;
    }
    // Inside the view by `margin` pixels.
    static bool OnScreen(const eng::GameObject& o, float margin = 40) {
        // Judges only the object's own position, not its sprite's extent. With a 1280 pixel wide
        // screen and the default margin, x must lie strictly between 40 and 1240. The margin keeps
        // a tap away from the edge.
        const eng::Camera* camera = eng::Camera::Main();
        const eng::Vector3 p = camera->WorldToScreenPoint(o.transform().Position());
        const auto& facts = eng::Engine::Current().App().facts;
        return p.x > margin && p.x < static_cast<float>(facts.screenWidth) - margin && p.y > margin &&
               p.y < static_cast<float>(facts.screenHeight) - margin;
    }
    // The slots of the placed parts (and the dropped flowers) showing `type`, tappable now.
    ForestFindItem* Flower(ItemsToFind type, bool onScreen = true) {
        for (const auto& ref : forest->_allFindContainers) {
            ForestFindItem* slot = ref.Get();
            // The name has to agree as well as the type, since a cleared slot is named "empty" and
            // must not be offered for a tap.
            if (slot->TypeOfItem() != type || slot->gameObject().Name() != ItemsToFindName(type)) continue;
            // Flowers still hidden in a bush have their collider off, so this line leaves them out
            // until a shake has dropped them.
            if (!slot->gameObject().ActiveInHierarchy() || !slot->collider()->Enabled()) continue;
            if (onScreen && !OnScreen(slot->gameObject())) continue;
            return slot;
        }
        return nullptr;
    }
    // A bush of a placed part that still hides a flower of `type`.
    Bush* BushOf(ItemsToFind type, bool onScreen = true) {
        // Walks the placed parts only, so bushes of the parts waiting in the pool are never
        // returned. A bush whose flowers have all dropped is passed over too, as shaking it would
        // bring nothing.
        for (const auto& part : forest->strip().currentActiveParts())
            for (const auto& b : part->GetComponent<NewForestPart>()->_bushes)
                if (b->filledType() == type && !b->activeBarries().empty() &&
                    (!onScreen || OnScreen(b->gameObject())))
                    return b.Get();
        return nullptr;
    }
    // A filled slot carries its type's enumerator name, which is why the object's name can be
    // looked up directly among the wanted types. Bush flowers are skipped, so the result can be
    // tapped without any shaking.
    ForestFindItem* UnwantedFlower() {
        for (const auto& ref : forest->_allFindContainers) {
            ForestFindItem* slot = ref.Get();
            if (slot->TypeOfFlower() != ForestFindItem::FlowerType::STEAM_FLOWER) continue;
            if (slot->gameObject().Name() == "empty" || !slot->gameObject().ActiveInHierarchy()) continue;
            if (!BaseFinderController::GetFindTypeByEnum(slot->gameObject().Name(), forest->foodToFind()) &&
                OnScreen(slot->gameObject()))
                return slot;
        }
        return nullptr;
    }
    // Taps a wanted type's flower once one can be tapped: a stem flower in view, or a bush in view
    // shaken until the flower drops. False when none came within the budget.
    bool Find(ItemsToFind type, int budget = 70 * kSecond) {
        for (int frame = 0; frame < budget; ++frame) {
            if (ForestFindItem* flower = Flower(type))
                return eng::testing::TapObject(h, &flower->gameObject());
            if (Bush* bush = BushOf(type)) {
                eng::testing::TapObject(h, &bush->gameObject());
                h.StepSeconds(bush->moveDuration() + 0.1f);
                continue;
            }
            h.Step();
        }
        return false;
    }
    bool PopUpShown() { return PopUpController::IsShowing(); }

    // Points into the loaded scene, so it is null before the first Open and is fetched anew by
    // each later one.
    Forest* forest = nullptr;
};

// The aspect is rounded to tenths before the view is chosen: 4/3 becomes 1.3 and 16/9 becomes 1.8,
// and both share one view. The switch lies between 1.2 and 1.3, so rounding 1.25 up instead of to
// even would pick the wrong row.
TEST_F(ForestFindTest, TheFocusFollowsTheAspectToOneDecimalAndStarsTheShareFound) {
    const struct {
        float aspect;
        float size;
        eng::Vector3 point;
    } cases[] = {{1.0f, 3.8f, {-8.4f, -1.7f, -10}},
                 {1.25f, 3.8f, {-8.4f, -1.7f, -10}},  // 12.5 tenths, to even: 12
                 {4.0f / 3, 4.0f, {-7, -1.4f, -10}},
                 {16.0f / 9, 4.0f, {-7, -1.4f, -10}}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(Forest::GetFindingFocusSize(c.aspect), c.size) << c.aspect;
        EXPECT_EQ(Forest::GetFindingCameraPosition(c.aspect), c.point) << c.aspect;
    }
    // Indexed by the number found. Up to 3 of 7 (0.43) earns one star, 4 and 5 (0.57 and 0.71)
    // earn two, and 6 (0.86) already earns all three. Finding nothing still gives one.
    const int stars[] = {1, 1, 1, 1, 2, 2, 3, 3};
    for (int found = 0; found <= 7; ++found)
        EXPECT_EQ(Forest::SetStarsCount(found, 7), stars[found]) << found;
}

TEST_F(ForestFindTest, SevenDistinctForestTypesAreWantedAndTheirLogosShown) {
    // Collects the types over all six seeds. One draw has seven, so passing the final check needs
    // draws that really differ, with at least 11 types seen between them.
    std::set<int> everDrawn;
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        Open(seed);
        // A set, so a type drawn twice collapses into one entry and the size falls below 7.
        std::set<ItemsToFind> wanted;
        for (const auto& type : forest->foodToFind()) {
            EXPECT_NE(type->itemTypeName.find("FOREST"), std::string::npos);
            EXPECT_EQ(type->targetFindingCount, 1);
            ASSERT_NE(type->itemLogoTarget.Get(), nullptr);
            EXPECT_EQ(type->itemLogoTarget->Name(), type->lowerTypeName + "logo");
            EXPECT_TRUE(type->itemLogoTarget->ActiveSelf());
            wanted.insert(type->typeOfItem);
            everDrawn.insert(static_cast<int>(type->typeOfItem));
        }
        EXPECT_EQ(wanted.size(), 7u);
        // Counts the active logos on the panel itself instead of following the wanted types, so a
        // logo left on for a type that is not wanted makes the sum exceed 7.
        int shown = 0;
        eng::GameObject* panel = h.Find("FindCanvas/AllFoodToFind");
        for (int i = 0; i < panel->ChildCount(); ++i) shown += panel->Child(i)->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(shown, 7);
    }
    EXPECT_GT(everDrawn.size(), 10u) << "the draw reaches most of the fifteen types";
}

// Each placed part holds every stem type once and every bush type in exactly one bush.
void ExpectFilled(eng::GameObject& part, const Forest& forest) {
    SCOPED_TRACE(part.Name());
    // Multisets keep repeats, so a type planted twice or left out makes the comparison at the end
    // fail. Plain sets would hide a double.
    std::multiset<ItemsToFind> stems, bushes;
    auto* p = part.GetComponent<NewForestPart>();
    for (const auto& slot : p->_steamFlowers)
        if (slot->gameObject().Name() != "empty") {
            stems.insert(slot->TypeOfItem());
            EXPECT_EQ(slot->gameObject().Name(), ItemsToFindName(slot->TypeOfItem()));
            EXPECT_TRUE(slot->collider()->Enabled());
            EXPECT_EQ(slot->SteamSprite()->GetSprite(), forest.GetSteamSprite(slot->TypeOfItem()));
        }
    for (const auto& bush : p->_bushes) {
        bushes.insert(bush->filledType());
        EXPECT_FALSE(bush->activeBarries().empty());
        for (const auto& hidden : bush->activeBarries()) {
            EXPECT_EQ(hidden->TypeOfItem(), bush->filledType());
            // A hidden flower must not take the tap meant for its bush; its collider comes on only
            // when it drops.
            EXPECT_FALSE(hidden->collider()->Enabled());
        }
    }
    const auto& stemTypes = forest.GetSteamFlowersTypes();
    const auto& bushTypes = forest.GetBushFlowersTypes();
    EXPECT_EQ(stems, std::multiset<ItemsToFind>(stemTypes.begin(), stemTypes.end()));
    EXPECT_EQ(bushes, std::multiset<ItemsToFind>(bushTypes.begin(), bushTypes.end()));
}

TEST_F(ForestFindTest, TwoFilledPartsStandEdgeToEdgeRightOfTheStartPart) {
    Open();
    const auto& placed = forest->strip().currentActiveParts();
    ASSERT_EQ(placed.size(), 2u);
    eng::GameObject* start = h.Find("Forest/start_part");
    // A part's position is its middle, so half its width is taken off to get its left edge: a 24
    // unit wide part at x = 12 begins at 0. That edge has to meet the right edge of the part
    // before it.
    EXPECT_NEAR(placed[0]->transform().Position().x - ForestStrip::Width(*placed[0]) / 2,
                ForestStrip::RightEdge(*start), 1e-3);
    EXPECT_NEAR(placed[1]->transform().Position().x - ForestStrip::Width(*placed[1]) / 2,
                ForestStrip::RightEdge(*placed[0]), 1e-3);
    for (const auto& part : placed) {
        EXPECT_TRUE(part->ActiveSelf());
        ExpectFilled(*part, *forest);
    }
    // Two parts stand in the forest and two wait switched off, which leaves a replacement ready
    // whenever one drifts out.
    ASSERT_EQ(forest->strip().pool().size(), 2u);
    for (const auto& part : forest->strip().pool()) EXPECT_FALSE(part->ActiveSelf());
    // A filled slot's size in the world is its type's, under the part's scale; its tilt is small.
    for (const auto& ref : forest->_allFindContainers) {
        ForestFindItem* slot = ref.Get();
        if (slot->gameObject().Name().find("FOREST") == std::string::npos) continue;
        const float scale = forest->GetItemScale(slot->TypeOfItem()).x;
        EXPECT_NEAR(slot->transform().LossyScale().x, scale, 1e-4)
            << slot->gameObject().Name() << " under " << slot->transform().Parent()->gameObject().Name();
        // Euler angles are read here as 0 to 360, so a slight tilt the other way comes back as a
        // large number: 350 is folded to -10 before the range is checked.
        float tilt = slot->transform().LocalEulerAngles().z;
        if (tilt > 180) tilt -= 360;
        EXPECT_GE(tilt, -30.01f);
        EXPECT_LE(tilt, 29.01f);
    }
}

TEST_F(ForestFindTest, TheOpeningSpeaksPansAndZoomsWhileTheBirdsAlreadyCall) {
    Open();
    // The first call comes in the scene's second frame.
    EXPECT_EQ(Plays("Ptizu") + Plays("datel"), 0u);
    h.Step();
    EXPECT_EQ(Plays("Ptizu") + Plays("datel"), 1u);
    // Presses during the opening do nothing.
    ForestFindItem* any = nullptr;
    // An enabled collider picks a stem flower, since those in bushes are still off. The loop has
    // no break and ends with the last such slot.
    for (const auto& ref : forest->_allFindContainers)
        if (ref->gameObject().Name() != "empty" && ref->collider()->Enabled()) any = ref.Get();
    ASSERT_NE(any, nullptr);
    eng::testing::TapObject(h, &any->gameObject());
    EXPECT_EQ(Plays("barry_tap"), 0u);
    // The first line is spoken within two seconds while the search is still closed; the second has
    // been spoken exactly once by the time it opens.
    ASSERT_TRUE(h.StepUntil([&] { return Plays("cv_qv-52") > 0; }, 2 * kSecond));
    EXPECT_FALSE(forest->isReadyToFind());
    ASSERT_TRUE(h.StepUntil([&] { return forest->isReadyToFind(); }, 20 * kSecond));
    EXPECT_EQ(Plays("cv_qv-53"), 1u);
    eng::Camera* camera = eng::Camera::Main();
    EXPECT_NEAR(camera->orthographicSize, Forest::GetFindingFocusSize(camera->Aspect()), 1e-3);
    const eng::Vector3 point = Forest::GetFindingCameraPosition(camera->Aspect());
    // The tolerance is wider for x than for y because the drift may already have begun: at 0.4
    // units a second a frame moves the camera by about 0.0067, so 0.02 allows for three frames.
    EXPECT_NEAR(camera->transform().Position().x, point.x, 0.02f);
    EXPECT_NEAR(camera->transform().Position().y, point.y, 1e-3);
    EXPECT_GT(TimeController::Instance()->LeftTime(), 69.5f);
    h.StepSeconds(1);
    const eng::Vector2 panel =
        h.Find("FindCanvas/AllFoodToFind")->GetComponent<eng::RectTransform>()->anchoredPosition;
    EXPECT_NEAR(panel.x, 0, 1e-3);
    EXPECT_NEAR(panel.y, 0, 1e-3);
    // The calls come every 8 or 9 s; the camera drifts at 0.4 units a second.
    const std::size_t calls = Plays("Ptizu") + Plays("datel");
    const float x = camera->transform().Position().x;
    // 7.9 s is just under the shortest pause between calls, so at most one call can fall into it.
    // With the 10 s that follow, the camera should have drifted 17.9 * 0.4 = 7.16 units.
    h.StepSeconds(7.9f);
    EXPECT_LE(Plays("Ptizu") + Plays("datel"), calls + 1);
    h.StepSeconds(10);
    EXPECT_GE(Plays("Ptizu") + Plays("datel"), calls + 2);
    EXPECT_NEAR(camera->transform().Position().x - x, 17.9f * 0.4f, 0.05f);
}

// Ten minutes of drift: always two parts, edge to edge, covering the view; a part is recycled only
// once it is more than 3 units out of view on the left, and never comes back at once.
TEST_F(ForestFindTest, TheForestRecyclesItsPartsWithoutASeamForTenMinutes) {
    OpenSearch();
    // Without this the time would run out long before ten minutes and the end of the game would
    // stop the drift.
    TimeController::Instance()->StopCount();
    const ForestStrip& strip = forest->strip();
    int recycledBefore = strip.recycledCount();
    // Remembers the pair seen at the last change. When a part is recycled, the one of this pair
    // that is no longer placed is the one that went to the pool.
    std::vector<eng::GameObject*> last(strip.currentActiveParts().size());
    for (std::size_t i = 0; i < last.size(); ++i) last[i] = strip.currentActiveParts()[i].Get();
    int checks = 0;
    for (int frame = 0; frame < 600 * kSecond; ++frame) {
        h.Step();
        const auto& placed = strip.currentActiveParts();
        ASSERT_EQ(placed.size(), 2u) << frame;
        eng::GameObject* left = placed[0].Get();
        eng::GameObject* right = placed[1].Get();
        // The list's order is not taken to be left to right: the two are sorted by position before
        // their edges are compared.
        if (left->transform().Position().x > right->transform().Position().x) std::swap(left, right);
        ASSERT_NEAR(right->transform().Position().x - ForestStrip::Width(*right) / 2,
                    ForestStrip::RightEdge(*left), 1e-3);
        if (strip.recycledCount() != recycledBefore) {
            ++checks;
            recycledBefore = strip.recycledCount();
            // The recycled part went to the pool hidden and cleared; its replacement is another part.
            eng::GameObject* gone = last[0] == left || last[0] == right ? last[1] : last[0];
            EXPECT_FALSE(gone->ActiveSelf());
            EXPECT_NE(right, gone);
            // Measured in the very frame of the recycling, where the part still has the position
            // it left from. The view's left edge minus the margin is the limit it must have
            // passed; 0.01 allows for rounding.
            EXPECT_LT(ForestStrip::RightEdge(*gone),
                      Quillo::GetScreen::left() - Forest::kRecycleMargin + 0.01f);
            for (const auto& slot : gone->GetComponent<NewForestPart>()->_steamFlowers)
                EXPECT_EQ(slot->gameObject().Name(), "empty");
            ExpectFilled(*right, *forest);
            last = {left, right};
        }
        // Nothing of the view is left without ground.
        EXPECT_LE(Quillo::GetScreen::right(), ForestStrip::RightEdge(*right));
        // Until the first recycling the left of the view may still be covered by the start part,
        // which is not in the list of placed parts, so the left edge can be checked only
        // afterwards.
        if (strip.recycledCount() > 0) {
            EXPECT_GE(Quillo::GetScreen::left(), ForestStrip::RightEdge(*left) - ForestStrip::Width(*left));
        }
    }
    // 600 s at 0.4 units a second is 240 units, and a part is 24 wide. The bound of 8 leaves room
    // for the stretch before the first part is far enough out of view.
    EXPECT_GE(checks, 8) << "240 units of drift recycle a 24-unit part about ten times";
}

TEST_F(ForestFindTest, ABushDropsItsHiddenFlowersInTurnAndGoesQuiet) {
    OpenSearch();
    Bush* bush = forest->strip().currentActiveParts()[0]->GetComponent<NewForestPart>()->_bushes[0].Get();
    // Three slots, to see the order: the third borrowed from a neighbour bush of the pool.
    bush->_flowers.push_back(
        forest->strip().pool()[0]->GetComponent<NewForestPart>()->_bushes[0]->_flowers[0]);
    // How many flowers a bush may hide for its number of slots: one or two slots hide exactly one,
    // three hide one or two.
    const struct {
        std::size_t slots;
        int least, most;
    } cases[] = {{1, 1, 1}, {2, 1, 1}, {3, 1, 2}};
    // A copy of the full slot list, taken first because each round below cuts the bush's own list
    // down to the case's size.
    const std::vector<eng::Ref<ForestFindItem>> all = bush->_flowers;
    std::set<std::size_t> counts;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slots);
        for (int round = 0; round < 12; ++round) {
            // Clears what the round before had hidden while the bush still lists those slots; only
            // then is the list replaced and filled again.
            bush->ResetBarries();
            bush->_flowers.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(c.slots));
            bush->ResetBush(ItemsToFind::FOREST_PINKLILIA);
            const std::size_t n = bush->activeBarries().size();
            EXPECT_GE(n, static_cast<std::size_t>(c.least));
            EXPECT_LE(n, static_cast<std::size_t>(c.most));
            // Only three slots leave a choice, so only there are the results gathered. Twelve
            // rounds must show both outcomes.
            if (c.slots == 3) counts.insert(n);
        }
    }
    EXPECT_EQ(counts.size(), 2u) << "one or two of three slots hide a flower";
    // The order of dropping can be seen only with two hidden flowers, so the bush is refilled
    // until it has drawn two.
    while (bush->activeBarries().size() < 2) {
        bush->ResetBarries();
        bush->ResetBush(ItemsToFind::FOREST_PINKLILIA);
    }
    // The flowers drop top first; each lands within 0.15 of the bush's height, straight below where
    // it hung, sounds as it meets the landing trigger, and can be tapped.
    std::vector<ForestFindItem*> expected{bush->activeBarries()[1].Get(), bush->activeBarries()[0].Get()};
    // The expected order is the reverse of activeBarries(), copied before the first touch because
    // that list holds only what the bush still hides.
    for (ForestFindItem* flower : expected) {
        const float x = flower->transform().Position().x;
        const std::size_t falls = Plays("berry_falling");
        bush->TouchBush();
        // Loosed from the bush at once, so the shaking of the bush does not carry the flower
        // sideways and its x can stay the same all the way down.
        EXPECT_EQ(flower->transform().Parent(), nullptr);
        EXPECT_TRUE(flower->collider()->Enabled());
        h.StepSeconds(bush->moveDuration() + 0.2f);
        EXPECT_NEAR(flower->transform().Position().x, x, 1e-4);
        EXPECT_NEAR(flower->transform().Position().y, bush->fallingPosition(), 1e-3);
        EXPECT_LE(std::fabs(bush->fallingPosition() - bush->transform().Position().y),
                  Bush::kLandingSpread + 1e-4f);
        EXPECT_EQ(Plays("berry_falling"), falls + 1);
    }
    EXPECT_GE(Plays("shaking_bush"), 2u);
    EXPECT_FALSE(bush->GetComponent<eng::Collider2D>()->Enabled()) << "an empty bush can no longer be tapped";
    // Many quick shakes leave the bush where it stood.
    const eng::Vector3 home = bush->transform().LocalPosition();
    // Touches come 7 frames apart, about 0.12 s. If a shake took the bush's momentary offset as
    // the place to return to, the bush would creep a little further with each touch. TouchBush is
    // called directly because the empty bush's collider is off.
    for (int i = 0; i < 6; ++i) {
        bush->TouchBush();
        h.Step(7);
    }
    h.StepSeconds(1.2f);
    EXPECT_NEAR((bush->transform().LocalPosition() - home).Length(), 0, 1e-4);
    // Fallen flowers stay where they lie until the part is cleared; then they hang in the bush, empty.
    bush->ResetBarries();
    for (ForestFindItem* flower : expected) {
        EXPECT_EQ(flower->gameObject().Name(), "empty");
        EXPECT_FALSE(flower->collider()->Enabled());
        EXPECT_EQ(flower->transform().Parent(), flower->startParent());
    }
}

TEST_F(ForestFindTest, AStemFlowerNeverSoundsAFall) {
    OpenSearch();
    ForestFindItem* stem = nullptr;
    for (const auto& ref : forest->_allFindContainers)
        if (ref->TypeOfFlower() == ForestFindItem::FlowerType::STEAM_FLOWER && ref->collider()->Enabled())
            stem = ref.Get();
    ASSERT_NE(stem, nullptr);
    // Puts the landing trigger right on the flower, the same meeting that makes a dropped bush
    // flower sound. A stem flower must stay silent in spite of it, and three steps give the
    // overlap time to be noticed.
    forest->SetColliderPosition(stem->transform().Position());
    h.Step(3);
    EXPECT_EQ(Plays("berry_falling"), 0u);
}

TEST_F(ForestFindTest, AWantedFlowerFliesIntoItsLogoAndRefusalsPunchAndSpeak) {
    OpenSearch();
    ForestFindItem* stemFlower = nullptr;
    BaseFinderController::FindItemObject* type = nullptr;
    // Waits for the drift to bring a wanted stem flower into view. Bush types are passed over, as
    // theirs would have to be shaken down first.
    for (int frame = 0; frame < 40 * kSecond && !stemFlower; ++frame) {
        for (const auto& t : forest->foodToFind())
            if (!IsBushType(t->typeOfItem))
                if (ForestFindItem* f = Flower(t->typeOfItem)) {
                    stemFlower = f;
                    type = t.get();
                    break;
                }
        if (!stemFlower) h.Step();
    }
    ASSERT_NE(stemFlower, nullptr) << "a wanted stem flower comes into view";
    eng::GameObject& flower = stemFlower->gameObject();
    // Parent and local position are kept because the flight hangs the flower under its logo. After
    // the landing both must be restored, since the slot belongs to its part and is filled again
    // with it.
    eng::Transform* stem = flower.transform().Parent();
    const eng::Vector3 home = flower.transform().LocalPosition();
    ASSERT_TRUE(eng::testing::TapObject(h, &flower));
    EXPECT_EQ(Plays("barry_tap"), 1u);
    h.Step();
    EXPECT_EQ(type->currentFindingCount, 1);
    EXPECT_EQ(flower.transform().Parent(), &type->itemLogoTarget->transform());
    EXPECT_EQ(flower.GetComponent<eng::SpriteRenderer>()->SortingLayerName(), "Canvas");
    ASSERT_TRUE(h.StepUntil([&] { return !flower.ActiveSelf(); }, 4 * kSecond));
    EXPECT_EQ(forest->foundObjectsCount(), 1);
    EXPECT_TRUE(type->ItemIsFound);
    EXPECT_EQ(Plays("galochka"), 1u);
    EXPECT_GE(Plays("Zvyk zaleta"), 1u);
    // The found logo is made transparent, not switched off: its second child has to be visible,
    // and a child of an inactive object would not be.
    EXPECT_EQ(type->itemLogoTarget->GetComponent<eng::Image>()->color.a, 0);
    EXPECT_TRUE(type->itemLogoTarget->Child(1)->ActiveSelf());
    EXPECT_EQ(flower.transform().Parent(), stem);
    EXPECT_LT((flower.transform().LocalPosition() - home).Length(), 1e-4f);
    EXPECT_EQ(flower.GetComponent<eng::SpriteRenderer>()->SortingLayerName(), "Default");

    // A flower of a type not wanted is punched with its collider off, and a voice says no.
    ForestFindItem* other = nullptr;
    ASSERT_TRUE(h.StepUntil([&] { return (other = UnwantedFlower()) != nullptr; }, 55 * kSecond));
    // Waits for any running speech to end, so the refusal is tried with no other voice in its way.
    // Any of the three clips may answer, hence the sum over them.
    ASSERT_TRUE(h.StepUntil([&] { return !AudioPlayer::Instance()->IsSpeechPlaying(); }, 10 * kSecond));
    const std::size_t refusals = Voices({47, 48, 49});
    ASSERT_TRUE(eng::testing::TapObject(h, &other->gameObject()));
    EXPECT_FALSE(other->collider()->Enabled());
    EXPECT_EQ(Voices({47, 48, 49}), refusals + 1);
    h.StepSeconds(0.6f);
    EXPECT_TRUE(other->collider()->Enabled());
    EXPECT_EQ(forest->foundObjectsCount(), 1);
}

TEST_F(ForestFindTest, ASecondTapOnAFlyingTypeIsRefusedAndNothingMoreFlies) {
    OpenSearch();
    ForestFindItem* first = nullptr;
    BaseFinderController::FindItemObject* type = nullptr;
    ASSERT_TRUE(h.StepUntil(
        [&] {
            // The assignment inside the condition keeps the flower that ended the wait, and `type`
            // keeps its entry, for use after the lambda returns.
            for (const auto& t : forest->foodToFind())
                if (!IsBushType(t->typeOfItem) && (first = Flower(t->typeOfItem))) {
                    type = t.get();
                    return true;
                }
            return false;
        },
        40 * kSecond));
    // The same type's flower in the next part stands in for a second one of the type.
    ASSERT_TRUE(eng::testing::TapObject(h, &first->gameObject()));
    h.Step();
    EXPECT_EQ(type->currentFindingCount, 1);
    eng::GameObject* second = nullptr;
    // Any other slot of the type with its collider on will do, in view or not. The flower already
    // flying is excluded by its address.
    for (const auto& ref : forest->_allFindContainers)
        if (ref.Get() != first && ref->TypeOfItem() == type->typeOfItem && ref->collider()->Enabled())
            second = &ref->gameObject();
    ASSERT_NE(second, nullptr);
    // TouchController wants a list it may change, while foodToFind() hands out a const one. It is
    // called directly because the second flower may lie outside the view, where no tap reaches it.
    auto& types = const_cast<BaseFinderController::FindTypes&>(forest->foodToFind());
    EXPECT_TRUE(forest->TouchController(second->GetComponent<eng::Collider2D>(), types, false).IsNone());
    EXPECT_FALSE(second->GetComponent<eng::Collider2D>()->Enabled()) << "punched";
    h.StepSeconds(0.6f);
    EXPECT_TRUE(second->GetComponent<eng::Collider2D>()->Enabled());
    EXPECT_EQ(type->currentFindingCount, 1);
    EXPECT_NE(second->transform().Parent(), &type->itemLogoTarget->transform());
}

TEST_F(ForestFindTest, TheOwlTurnsAwayFromTapsWhileItsClipPlays) {
    OpenSearch();
    eng::GameObject* owl = h.Find("owl");
    ASSERT_TRUE(OnScreen(*owl));
    ASSERT_TRUE(eng::testing::TapObject(h, owl));
    EXPECT_EQ(Plays("owl"), 1u);
    EXPECT_FALSE(owl->GetComponent<eng::Collider2D>()->Enabled());
    EXPECT_EQ(owl->GetComponent<eng::Animator>()->GetCurrentAnimatorStateInfo().name, "touched_owl");
    // The two waits bracket the length of the turn: after 0.9 s the owl still refuses taps, after
    // 1.1 s it takes them again and is back in its idle state.
    h.StepSeconds(0.9f);
    EXPECT_FALSE(owl->GetComponent<eng::Collider2D>()->Enabled());
    h.StepSeconds(0.2f);
    EXPECT_TRUE(owl->GetComponent<eng::Collider2D>()->Enabled());
    EXPECT_EQ(owl->GetComponent<eng::Animator>()->GetCurrentAnimatorStateInfo().name, "owl_idle");
    ASSERT_TRUE(eng::testing::TapObject(h, owl));
    EXPECT_EQ(Plays("owl"), 2u);
}

// A part with fewer free stem slots than stem types leaves the rest unplanted, with an error, instead
// of drawing for a free slot for ever.
TEST_F(ForestFindTest, APartShortOfStemSlotsLogsAndPlantsWhatFits) {
    // Takes the shipped scene and leaves three stem slots in each part, fewer than there are stem
    // types. Defining it under the same name makes Open load this version.
    std::ifstream file(std::string(GAME_ASSETS_DIR) + "/scenes/ForestFind.json");
    nlohmann::json doc = nlohmann::json::parse(file);
    for (auto& o : doc["objects"])
        if (o.value("name", "") == "Forest")
            for (auto& part : o["children"])
                for (auto& c : part["components"])
                    if (c["type"] == "NewForestPart") {
                        auto& stems = c["fields"]["_steamFlowers"];
                        stems = nlohmann::json::array({stems[0], stems[1], stems[2]});
                    }
    h.DefineScene("ForestFind", doc);
    // Announced before Open because the parts are filled, and the error logged, while the scene is
    // being opened.
    h.ExpectError("has no free stem slot for");
    Open();
    for (const auto& part : forest->strip().currentActiveParts()) {
        int planted = 0;
        for (const auto& slot : part->GetComponent<NewForestPart>()->_steamFlowers)
            planted += slot->gameObject().Name() != "empty" ? 1 : 0;
        EXPECT_EQ(planted, 3);
    }
}

// Finding everything, then time over: one end, one pop-up, one payment.
TEST_F(ForestFindTest, TheEndRunsOnceAndStopsEverything) {
    OpenSearch();
    // Half a second before a bird would call.
    ASSERT_TRUE(h.StepUntil([&] { return forest->nextRandomSoundTime() - h.engine().Time().Time() < 0.5; },
                            10 * kSecond));
    const int shownBefore = PopUpController::timesShown();
    // Calls the end directly with nothing found, which is why the log line below reads 0 of 7 and
    // one star. The two events after it stand for the other ways to end and must change nothing.
    forest->AllElementsFoundHandler();
    EXPECT_EQ(Plays("cv_qv-57"), 1u);
    forest->AllElementsFoundEvent.Raise();
    TimeController::Instance()->TimeIsOverEvent.Raise();
    EXPECT_EQ(Plays("cv_qv-57"), 1u);
    const float x = eng::Camera::Main()->transform().Position().x;
    // A call was due within half a second, so the 2 s that follow would catch one that had not
    // been stopped. The camera may still zoom out and centre its height, but its x must hold.
    const std::size_t calls = Plays("Ptizu") + Plays("datel");
    h.StepSeconds(2);
    EXPECT_EQ(PopUpController::timesShown(), shownBefore + 1);
    EXPECT_EQ(h.log().Count("ForestFind: 0 of 7 found, 1 stars"), 1u);
    eng::Camera* camera = eng::Camera::Main();
    EXPECT_NEAR(camera->orthographicSize, 5, 1e-3);
    EXPECT_NEAR(camera->transform().Position().y, 0, 1e-3);
    // Every circle collider off; no drift and no calls for as long as the scene stays.
    std::vector<eng::Collider2D*> colliders;
    eng::Physics2D::SceneColliders(colliders);
    for (eng::Collider2D* c : colliders)
        if (c->Kind() == eng::ColliderKind::Circle) {
            EXPECT_FALSE(c->Enabled()) << c->gameObject().Name();
        }
    int frames = 0;
    for (; frames < 20 * kSecond && h.ActiveSceneName() == "ForestFind"; ++frames) {
        ASSERT_FLOAT_EQ(eng::Camera::Main()->transform().Position().x, x);
        ASSERT_EQ(Plays("Ptizu") + Plays("datel"), calls);
        h.Step();
    }
    // The loop also stops when the scene is left. This makes sure it checked more than a second of
    // frames and did not pass by leaving at once.
    EXPECT_GT(frames, kSecond);
}

class ForestFindEndTest : public ForestFindTest {
public:
    // Finds the wanted types in the order they come into view, leaving `leave` of them.
    int FindAllBut(int leave) {
        // Counts flowers tapped, not landed: the last may still be flying on return, so callers
        // that need it landed step on. Fewer than asked come back when the budget runs out, which
        // the callers check.
        int found = 0;
        // A tapped type is struck off at once, as it is not marked found until its flower lands
        // and would otherwise be chosen again.
        std::set<ItemsToFind> done;
        const auto& types = forest->foodToFind();
        for (int frame = 0; frame < 68 * kSecond && found < 7 - leave; ++frame) {
            bool acted = false;
            for (const auto& t : types) {
                if (done.count(t->typeOfItem)) continue;
                if (ForestFindItem* f = Flower(t->typeOfItem)) {
                    eng::testing::TapObject(h, &f->gameObject());
                    done.insert(t->typeOfItem);
                    ++found;
                    acted = true;
                    // After one action the search starts over from the first type, because a shake
                    // has moved time and with it what is in view. A frame is stepped only when
                    // there was nothing to do.
                    break;
                }
                if (Bush* b = BushOf(t->typeOfItem)) {
                    eng::testing::TapObject(h, &b->gameObject());
                    h.StepSeconds(b->moveDuration() + 0.1f);
                    acted = true;
                    break;
                }
            }
            if (!acted) h.Step();
        }
        return found;
    }
    // Passes over a type whose flower is still in the air as well as those found. If none is left
    // it returns a type that does not grow in the forest, so the search that follows finds nothing
    // and the test fails.
    ItemsToFind LastLeft() {
        for (const auto& t : forest->foodToFind())
            if (!t->ItemIsFound && t->currentFindingCount == 0) return t->typeOfItem;
        return ItemsToFind::BEACH_BALL;
    }
};

// The last flower still flying when the time runs out: the game ends by time, once; the landing
// after it ends nothing more.
TEST_F(ForestFindEndTest, TheLastFlowerLandingAfterTimeOverEndsNothingMore) {
    OpenSearch();
    const int shownBefore = PopUpController::timesShown();
    ASSERT_EQ(FindAllBut(1), 6);
    // Gives the six flights time to land, so LastLeft sees settled counts.
    h.StepSeconds(3);
    const ItemsToFind last = LastLeft();
    // The last one is tapped just before the end: it is still flying when the time is over.
    TimeController::Instance()->StopCount();
    ForestFindItem* flower = nullptr;
    for (int frame = 0; frame < 60 * kSecond && !flower; ++frame) {
        flower = Flower(last);
        // A bush is looked for only when no loose flower is there, and the clock is stepped only
        // when there is neither. Once a flower is found nothing moves before it is tapped.
        if (Bush* b = flower ? nullptr : BushOf(last)) {
            eng::testing::TapObject(h, &b->gameObject());
            h.StepSeconds(b->moveDuration() + 0.1f);
        } else if (!flower) {
            h.Step();
        }
    }
    ASSERT_NE(flower, nullptr);
    ASSERT_TRUE(eng::testing::TapObject(h, &flower->gameObject()));
    h.Step();
    // Raised by hand one frame after the tap, since the real count was stopped. The seventh
    // landing then comes after the end and must bring no second pop-up, log line or closing voice.
    TimeController::Instance()->TimeIsOverEvent.Raise();
    ASSERT_TRUE(h.StepUntil([&] { return forest->foundObjectsCount() == 7; }, 4 * kSecond));
    h.StepSeconds(3);
    EXPECT_EQ(PopUpController::timesShown(), shownBefore + 1);
    EXPECT_EQ(h.log().Count(" of 7 found, "), 1u);
    EXPECT_EQ(Plays("cv_qv-57"), 1u);
}

// The found-all test waits for both the landing and its signal: a flight slowed behind its signal
// still ends the game.
TEST_F(ForestFindEndTest, FindingEverythingEndsTheGameEvenWhenTheLandingComesAfterItsSignal) {
    OpenSearch();
    ASSERT_EQ(FindAllBut(1), 6);
    h.StepSeconds(3);
    const ItemsToFind last = LastLeft();
    ForestFindItem* flower = nullptr;
    ASSERT_TRUE(h.StepUntil(
        [&] {
            if ((flower = Flower(last))) return true;
            if (Bush* b = BushOf(last)) {
                eng::testing::TapObject(h, &b->gameObject());
                h.StepSeconds(b->moveDuration() + 0.1f);
            }
            return false;
        },
        30 * kSecond));
    ASSERT_TRUE(eng::testing::TapObject(h, &flower->gameObject()));
    h.Step();
    // Freezes the flight, which runs on scaled time, while its signal runs on unscaled time. That
    // turns the usual order round: the signal arrives first and the game must not be won until the
    // flower lands.
    h.engine().Time().SetTimeScale(0);
    h.StepSeconds(3);  // the unscaled signal comes; the flight has not moved
    EXPECT_FALSE(forest->winThisGame());
    h.engine().Time().SetTimeScale(1);
    h.StepSeconds(3);
    EXPECT_TRUE(forest->winThisGame());
    EXPECT_EQ(h.log().Count("ForestFind: 7 of 7 found, 3 stars"), 1u);
}

// The busiest moment drawn through the window's software renderer: the search open, the forest
// drifting, a bush shaken with its flower falling and leaves flying, a flower on its way to its logo.
TEST_F(ForestFindEndTest, TheBusiestMomentIsDrawnWithItsForestFlowersAndPanel) {
    eng::DesktopWindow window;
    eng::DesktopWindowDef def;
    def.width = 1280;
    def.height = 720;
    def.offscreen = true;
    ASSERT_TRUE(window.Open(h.engine(), def)) << h.log().Dump();
    OpenSearch();
    ASSERT_EQ(FindAllBut(6), 1);
    Bush* bush = nullptr;
    ASSERT_TRUE(h.StepUntil(
        [&] {
            // The margin of 200 pixels keeps the whole bush and its falling flower well inside the
            // picture.
            for (const auto& part : forest->strip().currentActiveParts())
                for (const auto& b : part->GetComponent<NewForestPart>()->_bushes)
                    if (!b->activeBarries().empty() && OnScreen(b->gameObject(), 200)) bush = b.Get();
            return bush != nullptr;
        },
        20 * kSecond));
    ASSERT_TRUE(eng::testing::TapObject(h, &bush->gameObject()));
    // Eight frames, about 0.13 s, catch the bush in the middle of its shake.
    h.Step(8);
    window.PumpEvents();
    window.Present();
    const auto file = std::filesystem::temp_directory_path() / "quillo-forest-find.png";
    // Removes a picture left by an earlier run, so what is read back can only be this one.
    std::filesystem::remove(file);
    ASSERT_TRUE(window.SaveScreenshot(file));
    SDL_Surface* image = IMG_Load(file.string().c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, 1280);
    EXPECT_EQ(image->h, 720);
    // Not blank: the meadow's green along the bottom, and the many colours of flowers and bushes.
    const SDL_Color grass = PixelAt(image, 640, 712);
    EXPECT_GT(grass.g, grass.r + 30) << "the meadow is green";
    EXPECT_GT(grass.g, grass.b + 30);
    std::set<Uint32> colours;
    for (int y = 0; y < image->h; y += 4)
        for (int x = 0; x < image->w; x += 4) {
            const SDL_Color c = PixelAt(image, x, y);
            // Keeps the top four bits of each channel, so slight shading does not count as a new
            // colour: (200, 100, 50) becomes 12, 6, 3 and is stored as 0xC63. Every fourth pixel
            // each way is enough to tell a full scene from a blank one.
            colours.insert((c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4));
        }
    EXPECT_GT(colours.size(), 60u);
    SDL_FreeSurface(image);
    if (!std::getenv("QUILLO_KEEP_SCREENSHOTS")) std::filesystem::remove(file);
}

// Scripted players: everything found (bushes shaken), a few, and nothing at all.
struct PlayerCase {
    // Becomes the ending of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    int finds;
    int stars;
};

class ForestFindPlayer : public ForestFindEndTest, public ::testing::WithParamInterface<PlayerCase> {};

TEST_P(ForestFindPlayer, PlaysToThePopUpAndBackWithStarsCoinsAndProgress) {
    const PlayerCase& c = GetParam();
    OpenSearch();
    const double opened = h.engine().Time().Time();
    // The argument is how many to leave: four finds means leaving three. With no finds the loop
    // inside never runs and the clock alone ends the game.
    EXPECT_EQ(FindAllBut(7 - c.finds), c.finds);
    ASSERT_TRUE(h.StepUntil([&] { return PopUpShown(); }, 75 * kSecond));
    const double ended = h.engine().Time().Time() - opened;
    // Finding all seven must end the game before the count is over. In the other cases only the
    // time can end it, so the pop-up has to come later than the full count.
    if (c.finds == 7)
        EXPECT_LT(ended, Forest::kCountSeconds);
    else
        EXPECT_GT(ended, Forest::kCountSeconds);
    EXPECT_EQ(forest->foundObjectsCount(), c.finds);
    EXPECT_GE(Plays("cv_qv-57"), 1u);
    // The stars appear over time, so their number is read only once the pop-up says that all have
    // been shown.
    ASSERT_TRUE(h.StepUntil([&] { return PopUpController::Instance()->AllStarsShowed(); }, 20 * kSecond));
    EXPECT_EQ(PopUpController::Instance()->CurrentShowingStars(), c.stars);
    // Nothing is tapped here: the game returns to the level selection by itself. `forest` belonged
    // to the scene now left and is not used below.
    ASSERT_TRUE(h.StepUntil([&] { return h.ActiveSceneName() == "LevelSelection"; }, 30 * kSecond));
    // One coin for each flower found, so the player who finds nothing goes home with none but
    // still has the game counted as finished.
    EXPECT_EQ(CoinsController::GetCoins(), c.finds);
    EXPECT_EQ(h.engine().Settings().GetString("lastFinishedLocation", ""), "ForestFind");
    EXPECT_EQ(h.engine().Settings().GetString("LOCATION_FOREST_gametypes_finished", ""), "1");
}

INSTANTIATE_TEST_SUITE_P(Players, ForestFindPlayer,
                         ::testing::Values(PlayerCase{"FindsAll", 7, 3}, PlayerCase{"FindsFour", 4, 2},
                                           PlayerCase{"FindsNone", 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
