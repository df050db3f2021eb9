/*
 * Drives one feeding round for tests by stepping frames and sending touches, reading progress from
 * the scene's controller. Open() has to come first, since it sets the controller pointer that the
 * waiting and tray helpers use. A usual round then waits for an order, fills the tray and hands it
 * over. The age stored by Open() later decides whether those last two steps tap, or hold and drag.
 */
#pragma once
// The circus feeding game on its shipped scene: opened at an age, stepped by whole frames, played with
// injected touches at the stand's objects.
#include <string>
#include <string_view>

#include "engine/audio/AudioSystem.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Touch.h"
#include "game_core/GameCoreTest.h"
#include "game_core/economy/MoneyController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/popup/PopUpController.h"
#include "game_core/progress/AgeController.h"
#include "games/feeding/Feeding.h"
#include "games/feeding/circus/CircusFeedingController.h"

class CircusFeedingTest : public GameCoreTest {
protected:
    static constexpr int kSecond = 60;  // frames

    CircusFeedingTest() { Quillo::SetupFeeding(h.engine()); }

    // The seed and the age are set before any scene loads, so code that runs during scene creation
    // already sees them. A failed ASSERT leaves only this helper, not the calling test.
    void Open(Age age = Age::AGE_TWO_PLUS, unsigned seed = 7) {
        eng::Rng().Seed(seed);
        h.engine().Settings().SetInt(AgeController::AGE_PREFERENCES, static_cast<int>(age));
        h.DefineScene("LevelSelection", {{"objects", nlohmann::json::array({{{"name", "Wheel"}}})}});
        // The game plays its first sounds as it is created, which a launch scene precedes in the game.
        h.DefineScene("Blank", {{"objects", nlohmann::json::array({{{"name", "Nothing"}}})}});
        h.Start("Blank");
        h.Step();
        h.LoadScene("CircusFeeding");
        h.Step();
        controller = h.Find("SceneController")->GetComponent<CircusFeedingController>();
        ASSERT_NE(controller, nullptr);
    }
    // A missing object is recorded as a failure with its path, yet the null still goes back to the
    // caller.
    eng::GameObject* Obj(const std::string& path) {
        eng::GameObject* found = h.Find(path);
        EXPECT_NE(found, nullptr) << path;
        return found;
    }
    bool Tap(const std::string& path) { return eng::testing::TapObject(h, Obj(path)); }
    static std::string Word(CircusFeedingPopCorn c) { return std::string(CircusFeeding::ColorWord(c)); }
    static std::string Word(CircusFeedingSugar c) { return std::string(CircusFeeding::ColorWord(c)); }
    // The word appears twice, capitalised in the parent's name: "red" would give
    // "Stand/SugarRed/SugarPackage_red". The arithmetic needs a lowercase ASCII first letter.
    static std::string SugarPath(CircusFeedingSugar c) {
        std::string w = Word(c);
        std::string cap = w;
        cap[0] = static_cast<char>(cap[0] - 'a' + 'A');
        return "Stand/Sugar" + cap + "/SugarPackage_" + w;
    }
    static std::string PopcornPlace(CircusFeedingPopCorn c) { return "Stand/PopcornPlaces/PopcornPlace_" + Word(c); }
    // Steps to the next value and wraps, 0 to 1, 1 to 2, 2 to 0, so the result always differs from
    // a valid input. The 3 must match the number of enum values.
    static CircusFeedingPopCorn OtherCorn(CircusFeedingPopCorn c) {
        return static_cast<CircusFeedingPopCorn>((static_cast<int>(c) + 1) % 3);
    }
    static CircusFeedingSugar OtherSugar(CircusFeedingSugar c) {
        return static_cast<CircusFeedingSugar>((static_cast<int>(c) + 1) % 3);
    }

    bool WaitOrdering(int seconds = 30) {
        return h.StepUntil([&] { return controller->IsCloudsActive(); }, seconds * kSecond);
    }
    // Only a customer without clouds is checked, so this means "approaching" only before the order
    // has been shown.
    bool WaitApproaching(int seconds = 30) {
        return h.StepUntil([&] { return controller->barCustomer() && !controller->IsCloudsActive(); },
                           seconds * kSecond);
    }
    // False while no tray is on the table, so it can be polled at any moment.
    bool TrayReady() const {
        CircusFeedingTray* t = controller->trayOnTable();
        return t && t->containsCandy && t->containsPopcorn;
    }
    // Fills the tray for the ordering customer, each item right or not; two-plus children spin the
    // candy with one tap, five-plus ones hold the finger on the maker.
    void FillTray(bool cornRight, bool sugarRight) {
        // Both choices are fixed before the first tap, so later changes to the order cannot alter
        // them.
        const CircusFeedingPopCorn corn = cornRight ? controller->orderedPopcorn() : OtherCorn(controller->orderedPopcorn());
        const CircusFeedingSugar sugar = sugarRight ? controller->orderedSugar() : OtherSugar(controller->orderedSugar());
        ASSERT_TRUE(Tap(SugarPath(sugar)));
        ASSERT_TRUE(Tap(PopcornPlace(corn)));
        // The maker is touched only once the sugar is ready, with up to 120 frames allowed.
        ASSERT_TRUE(h.StepUntil([&] { return controller->sugarReady(); }, 2 * kSecond));
        if (AgeController::IsAge(Age::AGE_FIVE_PLUS)) {
            ASSERT_TRUE(eng::testing::PressObject(h, Obj("Stand/CottonCandyMaker")));
            // The finger stays down across these frames and lifts only after the candy is on the
            // tray.
            ASSERT_TRUE(h.StepUntil([&] { return controller->trayOnTable()->containsCandy; }, 3 * kSecond));
            ASSERT_TRUE(eng::testing::ReleaseObject(h, Obj("Stand/CottonCandyMaker")));
        } else {
            ASSERT_TRUE(Tap("Stand/CottonCandyMaker"));
        }
        ASSERT_TRUE(h.StepUntil([&] { return TrayReady(); }, 4 * kSecond));
        h.StepSeconds(1);  // the items land
    }
    void GiveTray() {
        if (AgeController::IsAge(Age::AGE_FIVE_PLUS)) {
            eng::Vector2 to;
            ASSERT_TRUE(eng::testing::ScreenPointOf(Obj("Stand/BarPlace"), to));
            ASSERT_TRUE(eng::testing::DragObject(h, Obj("Stand/TrayPlace"), to, 20));
        } else {
            ASSERT_TRUE(Tap("Stand/TrayPlace"));
        }
    }
    // Counts over the whole recorded call list, delayed plays included. To test one moment,
    // subtract an earlier count: 3 after and 2 before means one new play.
    int Plays(std::string_view clip) const {
        int n = 0;
        for (const eng::AudioCall& c : eng::AudioSystem::Find()->Headless().Calls())
            if ((c.kind == eng::AudioCallKind::Play || c.kind == eng::AudioCallKind::PlayDelayed) && c.clip == clip) ++n;
        return n;
    }
    bool PopUpShown(int seconds) {
        return h.StepUntil([] { return PopUpController::IsShowing(); }, seconds * kSecond);
    }
    // Leaves less than one frame of time (1/60 is about 0.017 s), so the clock still has to run
    // out through stepping.
    void EndTimeNow() { TimeController::Instance()->LeftTime(0.01f); }

    CircusFeedingController* controller = nullptr;
};
