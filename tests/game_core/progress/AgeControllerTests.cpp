// The age setting: menus and a few game scenes read AGE_NO_RATING, and a stored value that is no age
// reads as the default instead of steering play.
#include <optional>
#include <string>
#include <vector>

#include "game_core/progress/AgeController.h"
#include "tests/game_core/GameCoreTest.h"

namespace {

// The scenes are empty because only the name of the active scene matters to the age that is read.
class AgeSetting : public GameCoreTest {
protected:
    void SetUp() override {
        for (const char* scene : {"MainMenu", "LevelSelection", "BeachFeeding", "BeachFind", "CafeFeeding",
                                  "ForestSorter", "BeachSorter"})
            h.DefineScene(scene, {{"objects", nlohmann::json::array()}});
        StartInSceneA();
    }
};

TEST_F(AgeSetting, SceneAndStoredValueGiveTheAge) {
    using A = Age;
    struct Case {
        const char* scene;
        std::optional<int> stored;
        Age expected;
    };
    // Stored 0 and 1 are the two ages; 7 and -1 fall back to AGE_TWO_PLUS, as does a missing
    // value. In scenes with an override the stored value makes no difference to the result.
    const Case cases[] = {
        {"BeachFeeding", std::nullopt, A::AGE_TWO_PLUS},
        {"BeachFeeding", 0, A::AGE_TWO_PLUS},
        {"BeachFeeding", 1, A::AGE_FIVE_PLUS},
        {"BeachFeeding", 7, A::AGE_TWO_PLUS},
        {"BeachFeeding", -1, A::AGE_TWO_PLUS},
        {"ForestSorter", 1, A::AGE_FIVE_PLUS},
        {"A", 1, A::AGE_FIVE_PLUS},  // a scene that is no member of Scenes has no override
        {"BeachFind", 1, A::AGE_NO_RATING},
        {"BeachSorter", 0, A::AGE_NO_RATING},
        {"CafeFeeding", 1, A::AGE_NO_RATING},
        {"MainMenu", 7, A::AGE_NO_RATING},
        {"LevelSelection", std::nullopt, A::AGE_NO_RATING},
    };
    h.ExpectError("which is no age");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " stored " + (c.stored ? std::to_string(*c.stored) : "none"));
        // The key is removed first so that a case without a stored value does not inherit the one
        // before. The reset then makes the controller forget what it has read.
        h.engine().Settings().DeleteKey(AgeController::AGE_PREFERENCES);
        if (c.stored) h.engine().Settings().SetInt(AgeController::AGE_PREFERENCES, *c.stored);
        AgeController::ResetForNewRun();
        // Clearing comes after the reset, so a message found below belongs to this case and shows
        // that the stored value is read later than the reset.
        h.log().Clear();
        h.LoadScene(c.scene);
        EXPECT_EQ(AgeController::GetAge(), c.expected);
        EXPECT_EQ(AgeController::IsAge(Age::AGE_TWO_PLUS), c.expected == Age::AGE_TWO_PLUS);
        EXPECT_EQ(AgeController::IsAge(Age::AGE_FIVE_PLUS), c.expected == Age::AGE_FIVE_PLUS);
        // The message depends on the stored value alone: MainMenu with 7 logs it too, although the
        // scene's own rule decides the age there.
        const bool unknown = c.stored && (*c.stored < 0 || *c.stored > 2);
        EXPECT_EQ(h.log().Contains("AgeController: stored age_rating is"), unknown);
    }
}

TEST_F(AgeSetting, ChoosingInTheMenuStoresAndHoldsInTheGames) {
    std::vector<Age> changes;
    AgeController::OnAgeChangedEvent.Add([&changes](Age a) { changes.push_back(a); });
    h.LoadScene("MainMenu");
    AgeController::SetAge(Age::AGE_FIVE_PLUS);
    // The default of -1 cannot be mistaken for a stored age.
    EXPECT_EQ(h.engine().Settings().GetInt("age_rating", -1), 1);
    EXPECT_EQ(changes, (std::vector<Age>{Age::AGE_FIVE_PLUS}));
    EXPECT_EQ(AgeController::GetAge(), Age::AGE_NO_RATING) << "the menu itself reads no rating";

    h.LoadScene("BeachFeeding");
    EXPECT_TRUE(AgeController::IsAge(Age::AGE_FIVE_PLUS));
    h.LoadScene("BeachFind");
    // The scene's rule only hides the choice; it is read again in the next scene without one.
    EXPECT_FALSE(AgeController::IsAge(Age::AGE_FIVE_PLUS));

    AgeController::ResetForNewRun();  // the next run reads the stored choice
    h.LoadScene("BeachFeeding");
    EXPECT_EQ(AgeController::GetAge(), Age::AGE_FIVE_PLUS);
}

TEST_F(AgeSetting, AValueThatIsNoAgeChangesNothing) {
    int raised = 0;
    AgeController::OnAgeChangedEvent.Add([&raised](Age) { ++raised; });
    h.LoadScene("BeachFeeding");
    // The value is refused before anything happens: no key is written, no event is raised and the
    // age stays at its default.
    AgeController::SetAge(static_cast<Age>(5));
    EXPECT_FALSE(h.engine().Settings().HasKey("age_rating"));
    EXPECT_EQ(AgeController::GetAge(), Age::AGE_TWO_PLUS);
    EXPECT_EQ(raised, 0);
}

}  // namespace
