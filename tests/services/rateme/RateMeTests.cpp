// The rating prompt: the offer's redirect after the listed games and the return to the requested scene,
// the counters that stop it, the star timing and the prompt's texts.
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "framework/scenes/SceneLoaderBase.h"
#include "services/Services.h"
#include "services/ServicesTest.h"
#include "services/rateme/CloseButton.h"
#include "services/rateme/RataMeBaseOffer.h"
#include "services/rateme/RateButtonScript.h"
#include "services/rateme/RateMeModule.h"
#include "services/rateme/StarScript.h"

using Quillo::SceneManagement::SceneLoaderBase;
using RateMePlugin::RateMeModule;

namespace {

// Drives the rating prompt through its static events instead of its drawn buttons. A test starts a
// listed game, asks for another scene, lands in RateMeScene and then raises the close or star
// event. The outcome is read from the active scene, from the integer settings under the
// RateMeModule keys and from the web addresses the app opened. Timed cases step the engine clock
// by fixed amounts, and the counter test writes the module's static counters directly.
class RateMeTest : public ServicesTest {
protected:
    RateMeTest() {
        // One positive rating is enough to end the prompt, so a stored one has to go before a test
        // starts the game.
        h.engine().Settings().DeleteKey("RateMeModule:positive");
        Quillo::MarkRateMeOffer();
    }
    // Gives an empty name when no scene is active, so a comparison fails cleanly instead of
    // reading through null.
    std::string Active() {
        auto* s = h.engine().Scenes().ActiveScene();
        return s ? s->Name() : std::string();
    }
    int Stored(const char* key) { return h.engine().Settings().GetInt(key, 0); }
};

TEST_F(RateMeTest, LeavingAListedGameShowsTheDialogAndClosingGoesOnToTheRequestedScene) {
    StartAndSetUp("ForestFeeding");
    ASSERT_TRUE(SwitchTo("LevelSelection"));
    EXPECT_EQ(Active(), "RateMeScene");
    EXPECT_EQ(RateMeModule::is_shown, RateMeModule::DialogState::ShowOnScene);
    RateMePlugin::CloseButton::OnClose.Invoke();
    ASSERT_TRUE(StepUntilClear());
    EXPECT_EQ(Active(), "LevelSelection");
    EXPECT_EQ(Stored("RateMeModule:closed"), 1);
    // Within 65 s of game time the next change goes straight through.
    ASSERT_TRUE(SwitchTo("ForestFeeding"));
    // ForestFeeding is a listed game and one closing is below the limit of three, so it is the
    // interval that holds the prompt back here.
    ASSERT_TRUE(SwitchTo("CafeFeeding"));
    EXPECT_EQ(Active(), "CafeFeeding");
}

TEST_F(RateMeTest, APositiveStarConfirmsAfterASecondAndOpensTheStorePage) {
    StartAndSetUp("ForestFeeding");
    ASSERT_TRUE(SwitchTo("LevelSelection"));
    ASSERT_EQ(Active(), "RateMeScene");
    RateMePlugin::StarScript::OnStarClicked.Invoke(true, 3.0f);
    h.StepSeconds(0.5f);
    EXPECT_EQ(Stored("RateMeModule:positive"), 0);
    // 0.5 s and 0.6 s fall on either side of the one-second wait: nothing is stored at 0.5 s, the
    // rating is at 1.1 s.
    h.StepSeconds(0.6f);
    EXPECT_EQ(Stored("RateMeModule:positive"), 1);
    ASSERT_FALSE(h.engine().App().openedUrls.empty());
    ASSERT_TRUE(StepUntilClear());
    EXPECT_EQ(Active(), "LevelSelection");
    EXPECT_FALSE(RateMeModule::IsValidEvaluation());
}

TEST_F(RateMeTest, APositiveThenANegativeStarRatesNegativelyWithoutTheStore) {
    StartAndSetUp("ForestFeeding");
    ASSERT_TRUE(SwitchTo("LevelSelection"));
    RateMePlugin::StarScript::OnStarClicked.Invoke(true, 3.0f);
    h.StepSeconds(0.3f);
    RateMePlugin::StarScript::OnStarClicked.Invoke(false, 1.0f);
    // By now 1.1 s have passed since the positive star, so its rating would have been stored had
    // the negative star not cancelled the wait.
    h.StepSeconds(0.8f);
    EXPECT_EQ(Stored("RateMeModule:negative"), 1);
    EXPECT_EQ(Stored("RateMeModule:positive"), 0);
    EXPECT_TRUE(h.engine().App().openedUrls.empty());
}

TEST_F(RateMeTest, TheCountersStopThePromptForGood) {
    struct Case {
        int positive, negative, closed;
        bool valid;
    };
    StartAndSetUp("ForestFeeding");
    ASSERT_TRUE(RateMeModule::IsValidEvaluation());
    // Each counter has its own limit: one positive, two negative or three closed. The first row
    // sits just under the last two and still passes, although its counts add up to three.
    for (Case c : {Case{0, 1, 2, true}, Case{0, 2, 0, false}, Case{0, 0, 3, false}, Case{1, 0, 0, false}}) {
        RateMeModule::positive_val = c.positive;
        RateMeModule::negative_val = c.negative;
        RateMeModule::closed_val = c.closed;
        EXPECT_EQ(RateMeModule::IsValidEvaluation(), c.valid) << c.positive << c.negative << c.closed;
    }
}

TEST_F(RateMeTest, TheDeveloperMenuLineSaysAfterWhichGamesThePromptComesOrThatItIsMissing) {
    StartAndSetUp("ForestFeeding");
    std::string text = "Build 7\n";
    RateMePlugin::RataMeBaseOffer::AddRateMeInfoToHiddenMenu(text);
    EXPECT_EQ(text, "Build 7\nRate Me after: <b>BeachSorter ForestFeeding </b>scenes. With interval: <b>65</b> sec\n");
    // A build whose offers do not hold the class.
    SceneLoaderBase::ResetForNewRun();
    text.clear();
    RateMePlugin::RataMeBaseOffer::AddRateMeInfoToHiddenMenu(text);
    EXPECT_EQ(text, "Rate Me is <b>not defined!</b>\n");
}

TEST_F(RateMeTest, TextLinesKeepFurtherColonsAndSkipBadLanguages) {
    StartAndSetUp("ForestFeeding");
    RateMeModule::localised_data.clear();
    // Only the first colon separates language from text, so "Rate: us" stays whole and loses its
    // line ending. The pieces without a colon or without a known language before it add no entry,
    // which leaves two.
    RateMeModule::ReadTextLines("English:Rate: us\r\nno colon\r:x\nKlingon:x\nRussian:Оцени");
    ASSERT_EQ(RateMeModule::localised_data.size(), 2u);
    EXPECT_EQ(RateMeModule::localised_data[RateMeModule::Language::English].txt, "Rate: us");
    EXPECT_EQ(RateMeModule::localised_data[RateMeModule::Language::Russian].txt, "Оцени");
}

}  // namespace
