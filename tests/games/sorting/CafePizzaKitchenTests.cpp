// The pizza kitchen's parts on the shipped scene: the sauce wipe's mask, the rolling, the refusals of
// a wrong ingredient, a pizza group with too few pieces, a kitchen entered with the time over, and
// one opened without an order, its dough or its brush picture.
#include <gmock/gmock.h>

#include <fstream>

#include "audio/player/AudioPlayer.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/games/sorting/CafePizzaTest.h"

namespace {

class CafeKitchenTest : public CafePizzaTest {
protected:
    // The kitchen as the delivery scene leaves it: `pizza` ordered, the countdown running.
    void Enter(Age age, const std::string& pizza = "pizza_0", float left = 100) {
        Settings::pizzaName = pizza;
        Settings::spawnClientName = "char_dog_mom";
        TimeController::Instance()->LeftTime(left);
        Open("CafeCooking", age);
    }
    void ToSauce(bool tap = true) {
        ASSERT_TRUE(PutDough(tap));
        ASSERT_TRUE(Roll());
        ASSERT_TRUE(WaitFor([] { return kitchen()->startCleaning; }, 10));
    }
    void ToIngredients(bool tap = true) {
        ToSauce(tap);
        ASSERT_TRUE(Wipe());
    }
    // A press held over `frames` frames at a world point.
    void Rub(eng::Vector2 world, int frames = 1) {
        eng::testing::Tap(h, Screen(eng::Vector3{world.x, world.y, 0}), frames);
    }
};

TEST_F(CafeKitchenTest, TheWipeCountsPaintedMaskPixelsOnlyOnItsAreaAndEndsOnceAtThirtyPercent) {
    Enter(Age::AGE_TWO_PLUS);
    ToSauce();
    Mask* m = mask();
    const eng::Rect r = m->screenRect();
    // The cover's rectangle is the sauced pizza's, on the board.
    EXPECT_NEAR(r.Center().x, kitchen()->pizzaObject()->transform().Position().x, 0.01);
    EXPECT_NEAR(r.width, 3.5, 0.01);
    int stops = 0;
    m->OnStopCleaning.Add(eng::Delegate<>::Keyed(&stops, [&stops] { ++stops; }));

    // Outside the area, and on another collider over it: nothing is painted.
    Rub({r.xMax() + 0.5f, r.y + 1}, 3);
    EXPECT_EQ(m->CleaningPercent(), 0);
    eng::GameObject* blocker = eng::GameObject::Create("blocker");
    blocker->transform().SetPosition({r.Center().x, r.Center().y, -1});
    blocker->AddComponent<eng::BoxCollider2D>()->size = {0.5f, 0.5f};
    h.Step();
    Rub(r.Center(), 3);
    EXPECT_EQ(m->CleaningPercent(), 0);
    eng::Destroy(blocker);
    h.Step();

    // A spot rubbed twice counts once.
    const eng::Vector2 first{r.x + 0.5f, r.y + 0.5f};
    Rub(first);
    const float once = m->CleaningPercent();
    EXPECT_GT(once, 0);
    Rub(first, 3);
    EXPECT_FLOAT_EQ(m->CleaningPercent(), once);

    // Spot by spot: no fade below 30 %, the fade from the frame the share reaches it.
    float share = once;
    for (float y = r.y + 0.5f; y < r.yMax() && share < 0.3f; y += 0.9f)
        for (float x = r.x + 0.5f; x < r.xMax() && share < 0.3f; x += 0.7f) {
            Rub({x, y});
            share = m->CleaningPercent();
            EXPECT_EQ(m->imageShowing(), share >= 0.3f) << share;
        }
    ASSERT_GE(share, 0.3f);
    ASSERT_TRUE(m->imageShowing());
    EXPECT_TRUE(kitchen()->startCleaning);
    // "_Alpha" falls from 0.5 to 0 over 1 s; the step ends in the frame the kitchen's flag is cleared.
    auto& cover = *K("sauce_cover")->GetComponent<eng::SpriteRenderer>();
    h.StepSeconds(0.5f);
    EXPECT_NEAR(cover.GetMaterial().GetFloat("_Alpha"), 0.25f, 0.03f);
    EXPECT_EQ(stops, 0);
    ASSERT_TRUE(WaitFor([] { return !kitchen()->startCleaning; }, 1));
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(m->imageShown());
    EXPECT_FALSE(K("wipe_area")->GetComponent<eng::Collider2D>()->Enabled());
    // More rubbing paints nothing and tells nobody again; the card comes.
    const float done = m->CleaningPercent();
    Rub(r.Center(), 5);
    h.StepSeconds(2);
    EXPECT_EQ(stops, 1);
    EXPECT_FLOAT_EQ(m->CleaningPercent(), done);
    EXPECT_TRUE(kitchen()->menuCard()->ActiveSelf());
}

TEST_F(CafeKitchenTest, RollingGrowsTheDoughByTheFingersPathAndShowsThePinOnlyForVerticalStrokes) {
    Enter(Age::AGE_TWO_PLUS);
    ASSERT_TRUE(PutDough(true));
    eng::GameObject* dough = kitchen()->rollDoughObject();
    auto& pin = *K("rolling_pin")->GetComponent<eng::SpriteRenderer>();
    EXPECT_NEAR(dough->transform().LocalScale().x, 0.22f, 1e-4);
    // A finger held still, then moved only sideways: no growth while still, no pin.
    const eng::Vector2 at = Screen(dough);
    eng::testing::Press(h, at);
    h.Step(20);
    EXPECT_NEAR(dough->transform().LocalScale().x, 0.22f, 1e-4);
    eng::testing::Release(h, at);
    eng::testing::Drag(h, at, {at.x + 144, at.y}, 10);  // 2 world units across
    // 0.005 a world unit of the movement the hooks see (a touch's first steps are not seen).
    EXPECT_GT(dough->transform().LocalScale().x, 0.22f + 0.005f * 0.5f);
    EXPECT_LE(dough->transform().LocalScale().x, 0.22f + 0.005f * 2 + 1e-4f);
    h.StepSeconds(1);
    EXPECT_EQ(pin.color.a, 0);
    EXPECT_FALSE(AudioPlayer::Instance()->IsSoundPlaying("testo"));
    // A vertical stroke fades the pin in and plays the dough sound.
    eng::testing::Press(h, at);
    for (int i = 1; i <= 30; ++i) {
        eng::Input::InjectPointerMove({at.x, at.y + 5.0f * static_cast<float>(i)});
        h.Step();
    }
    EXPECT_GT(pin.color.a, 0.3f);
    EXPECT_TRUE(AudioPlayer::Instance()->IsSoundPlaying("testo"));
    eng::testing::Release(h, {at.x, at.y + 150});
    EXPECT_FALSE(AudioPlayer::Instance()->IsSoundPlaying("testo"));
    // 72 world units of movement from 0.22 roll it out.
    EXPECT_FALSE(kitchen()->isDoughRolled);
    ASSERT_TRUE(Roll());
    EXPECT_FALSE(dough->ActiveSelf());
    EXPECT_TRUE(kitchen()->pizzaObject()->ActiveSelf());
}

class CafeRefusalTest : public CafeKitchenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CafeRefusalTest, AWrongIngredientIsRefusedWithTheRightVoiceAndLeavesNoCopy) {
    struct {
        Age age;
        bool tap;
    } c{GetParam() ? Age::AGE_TWO_PLUS : Age::AGE_FIVE_PLUS, GetParam()};
    {
        Enter(c.age, "pizza_0");  // tomato, then cheese
        ToIngredients(c.tap);
        eng::GameObject* cheese = K("ingredients/cheese");
        // Cheese before the tomato: never used yet, so "qv-72".
        ASSERT_TRUE(Offer("cheese", c.tap));
        ASSERT_TRUE(WaitFor([] { return kitchen()->state() == State::MOVE_INGREDIENT_STATE; }, 2));
        EXPECT_EQ(Plays("qv-72"), 1);
        EXPECT_EQ(Plays("qv-73"), 0);
        EXPECT_FALSE(cheese->ActiveSelf());
        EXPECT_TRUE(kitchen()->alreadyUsed().empty());
        // Offered again while its voice plays: not restarted.
        ASSERT_TRUE(Offer("cheese", c.tap));
        ASSERT_TRUE(WaitFor([] { return kitchen()->state() == State::MOVE_INGREDIENT_STATE; }, 2));
        EXPECT_EQ(Plays("qv-72"), 1);
        // Both tomatoes placed, the tomato again is used up: "qv-73".
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(Offer("tomato", c.tap));
            ASSERT_TRUE(WaitFor(
                [&] { return kitchen()->alreadyUsed().size() == static_cast<std::size_t>(i + 1); }, 3));
        }
        EXPECT_THAT(kitchen()->alreadyUsed(), ::testing::ElementsAre("tomato_1", "tomato_2"));
        ASSERT_TRUE(WaitFor([] { return kitchen()->state() == State::MOVE_INGREDIENT_STATE; }, 2));
        ASSERT_TRUE(Offer("tomato", c.tap));
        ASSERT_TRUE(WaitFor([] { return kitchen()->state() == State::MOVE_INGREDIENT_STATE; }, 2));
        EXPECT_EQ(Plays("qv-73"), 1);
        EXPECT_FALSE(K("ingredients/tomato")->ActiveSelf());
        // Every piece of the finished group shows.
        eng::GameObject* tomatoes = kitchen()->pizzaObject()->FindChild("ingridients/tomato");
        for (int i = 0; i < tomatoes->ChildCount(); ++i) EXPECT_TRUE(tomatoes->Child(i)->ActiveSelf()) << i;
        EXPECT_EQ(kitchen()->currentProduct(), 1);
    }
}
INSTANTIATE_TEST_SUITE_P(TapAndDrag, CafeRefusalTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Tap" : "Drag"; });

// A pizza group with no hidden piece left (fewer pieces than the card has units) would draw from an
// empty range: the unit still counts, nothing more is shown, and the content error is logged.
TEST_F(CafeKitchenTest, AGroupWithNoPieceLeftIsLoggedAndTheRecipeGoesOn) {
    h.ExpectError("no hidden piece of \"tomato\" left");
    Enter(Age::AGE_TWO_PLUS, "pizza_0");
    ToIngredients();
    eng::GameObject* tomatoes = kitchen()->pizzaObject()->FindChild("ingridients/tomato");
    for (int i = 0; i < tomatoes->ChildCount(); ++i) tomatoes->Child(i)->SetActive(true);
    ASSERT_TRUE(Offer("tomato", true));
    ASSERT_TRUE(WaitFor([] { return kitchen()->alreadyUsed().size() == 1; }, 3));
    EXPECT_TRUE(h.log().Contains("no hidden piece of \"tomato\" left"));
    ASSERT_TRUE(WaitFor([] { return kitchen()->state() == State::MOVE_INGREDIENT_STATE; }, 2));
    ASSERT_TRUE(Offer("tomato", true));
    ASSERT_TRUE(WaitFor([] { return kitchen()->currentProduct() == 1; }, 3));
}

TEST_F(CafeKitchenTest, EnteredWithTheTimeOverTheTimerLeavesAndTheCookingGoesOn) {
    Enter(Age::AGE_TWO_PLUS, "pizza_3", 0);
    h.Step();
    EXPECT_TRUE(Settings::endOfGame);
    EXPECT_FALSE(AudioPlayer::Instance()->IsSoundPlaying("Timer"));
    ASSERT_TRUE(Cook(true));
    // Back in the delivery scene the pizza is baked and delivered, and the game ends with it.
    EXPECT_EQ(Settings::coutServicedClients, 1);
    ASSERT_TRUE(Deliver(true));
    ASSERT_TRUE(WaitFor([] { return PopUpController::IsShowing(); }, 10));
    EXPECT_EQ(sorter()->spawner()->activeClient(), nullptr);
}

// Opened without an order (not through the delivery scene), the kitchen says so and makes the first
// pizza; with no dough piece at all, its hint is skipped with a content error instead of a draw from
// an empty range.
TEST_F(CafeKitchenTest, WithoutAnOrderOrDoughTheKitchenLogsAndGoesOn) {
    h.ExpectError("no pizza \"NONE\" to make; making pizza_0");
    h.ExpectError("no dough piece to show");
    Settings::pizzaName = "NONE";
    TimeController::Instance()->LeftTime(100);
    Open("CafeCooking", Age::AGE_TWO_PLUS);
    EXPECT_EQ(kitchen()->pizza(), "pizza_0");
    EXPECT_TRUE(K("containers/product_containers/pizza_0")->ActiveSelf());
    eng::GameObject* dough = K("containers/dough");
    while (dough->ChildCount() > 0) dough->Child(0)->SetParent(nullptr);
    h.StepSeconds(1.5f);
    EXPECT_TRUE(h.log().Contains("no dough piece to show"));
    EXPECT_EQ(kitchen()->state(), State::MOVE_INGREDIENT_STATE);
}

// A brush named in the scene without pixels: the wipe says so and still works with a square brush.
TEST_F(CafeKitchenTest, AWipeWithoutItsBrushPictureStillRevealsTheSauce) {
    h.ExpectError("the brush \"NoSuchBrush\" has no pixels");
    std::ifstream file(eng::testing::ProjectAssetsDir() / "scenes" / "CafeCooking.json");
    nlohmann::json doc = nlohmann::json::parse(file);
    for (auto& object : doc["objects"])
        if (object.value("name", "") == "MaskCam")
            for (auto& c : object["components"])
                if (c["type"] == "MaskCamera") c["fields"]["_eraserMaterial"] = "NoSuchBrush";
    h.DefineScene("CafeCooking", doc);
    Enter(Age::AGE_TWO_PLUS, "pizza_2");
    ToIngredients();
    EXPECT_TRUE(h.log().Contains("the brush \"NoSuchBrush\" has no pixels"));
    EXPECT_TRUE(mask()->imageShown());
}

}  // namespace
