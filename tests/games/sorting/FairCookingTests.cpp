// The cake kitchen on its shipped scene: the cake built layer by layer by taps and by drags, the
// cream and the picture rubbed on real pixels, the wrong choices, the way back to the stall with the
// same order, the countdown that goes on (or is found over), and the earlier controller's contract.
#include <gmock/gmock.h>

#include <fstream>
#include <set>

#include "audio/player/AudioPlayer.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "games/sorting/fair/FairSorterCookingController.h"
#include "tests/games/sorting/FairSorterTest.h"

namespace {
using I = FairSorterIngredient;

// Adds to the shared kitchen fixture a filtered view of the audio log, so that a test can compare
// the order of the spoken steps without the other sounds in between.
class FairCookingTest : public FairSorterTest {
protected:
    // Clips played in order, those of the kitchen's speech steps only.
    std::vector<std::string> Speeches() {
        // The answers to wrong choices, "qv-106" and "qv-108", are watched too, so an exact list
        // without them also shows that no choice was refused.
        static const std::set<std::string, std::less<>> watched{
            "qv-105", "qv-106", "qv-107", "qv-108", "qv-109", "qv-112", "qv-123", "qv-124", "qv-45"};
        std::vector<std::string> out;
        for (const eng::AudioCall& c : eng::AudioSystem::Find()->Headless().Calls())
            if (c.kind == eng::AudioCallKind::Play && watched.count(c.clip)) out.emplace_back(c.clip);
        return out;
    }
};

// Plays the whole round trip: the order goes in through the buffer, the cake is built, and the
// stall reads the same order back.
TEST_F(FairCookingTest, TapsBuildTheOrderedCakeAndTheSameOrderGoesBackToTheStall) {
    auto order = SomeOrder();
    OpenKitchen(Age::AGE_TWO_PLUS, order, "char_cat_mom", 1);
    EXPECT_EQ(kitchen->Order(), order);
    ASSERT_TRUE(BuildCake(false));
    // Sixteen clips: four for each of the three cream layers, then four for the print layer, which
    // has "qv-112", "qv-124" and "qv-45" after its sponge.
    EXPECT_THAT(Speeches(), ::testing::ElementsAre("qv-105", "qv-107", "qv-123", "qv-109", "qv-105", "qv-107",
                                                   "qv-123", "qv-109", "qv-105", "qv-107", "qv-123", "qv-109",
                                                   "qv-105", "qv-112", "qv-124", "qv-45"));
    // The sponges stand on each other in the order's colours, each cream in its colour.
    ASSERT_EQ(kitchen->TakenCorns().size(), 4u);
    // Sponges 0 to 2 take their colour from the cream layers and sponge 3 from the print layer.
    // The first hangs from the table and each later one from the sponge below it, so the cake is
    // one chain of transforms.
    for (int i = 0; i < 4; ++i) {
        eng::GameObject* corn = kitchen->TakenCorns()[static_cast<std::size_t>(i)].Get();
        const FairSorterCorn want =
            i < 3 ? order->creamLayers[static_cast<std::size_t>(i)].corn : order->printLayer.corn;
        EXPECT_TRUE(FairCake::ContainsLower(corn->Name(), FairCake::CornName(want))) << corn->Name();
        EXPECT_EQ(corn->transform().Parent(),
                  i == 0 ? &h.Find("cake_table")->transform() : &kitchen->TakenCorns()[i - 1]->transform());
    }
    // The entries written back are the very objects read.
    EXPECT_EQ(
        BufferController::GetTemporaryDataByKey<FairSorterOrder>(BufferKey::KEY_FAIR_SORTER_CUSTOMER_ORDER),
        order);
    EXPECT_EQ(*BufferController::GetTemporaryDataByKey<std::string>(BufferKey::KEY_FAIR_SORTER_CUSTOMER),
              "char_cat_mom");
    EXPECT_EQ(*BufferController::GetTemporaryDataByKey<int>(BufferKey::KEY_CUSTOMERS_SERVED), 1);
    // 3 s later, even with the game paused, the stall, where the same customer waits for this cake.
    h.engine().Time().SetTimeScale(0);
    // Stops 0.2 s short of the 3 s delay, to show that the kitchen is still there, before the wait
    // below lets the change happen.
    h.Step(static_cast<int>(2.8f * kSecond));
    EXPECT_EQ(h.ActiveSceneName(), "FairCooking");
    ASSERT_TRUE(WaitFor([&] { return h.ActiveSceneName() == "FairSorter"; }, 3));
    // Normal time is restored before the stall is stepped and read.
    h.engine().Time().SetTimeScale(1);
    h.Step();
    Bind();
    ASSERT_NE(controller->CurrentCustomer(), nullptr);
    EXPECT_EQ(controller->CurrentCustomer()->GetCustomerName(), "char_cat_mom");
    EXPECT_EQ(controller->Order(), order);
    // Baking the cake does not count as serving it, so the count is still the 1 that was passed
    // in.
    EXPECT_EQ(controller->customersServed(), 1);
}

// Repeats the build with drags at the older age; the result in detail is checked by the tapping
// test, here it is enough that each step is accepted.
TEST_F(FairCookingTest, DragsBuildTheCakeToo) {
    OpenKitchen(Age::AGE_FIVE_PLUS, SomeOrder());
    ASSERT_TRUE(BuildCake(true));
}

TEST_F(FairCookingTest, RubbingPaintsRealPixelsAndFinishesAtItsShare) {
    OpenKitchen(Age::AGE_TWO_PLUS, SomeOrder());
    ASSERT_TRUE(Tap(kitchen->NeededCorn()));
    // Gives the sponge time to settle on the table before the jar is tapped.
    h.Step(35);
    ASSERT_TRUE(Tap(kitchen->NeededJar()));
    ASSERT_EQ(kitchen->State(), Step::STATE_DRAWING_CREAM);
    h.Step();
    PaintingAlpha* surface = kitchen->CurrentSurface();
    ASSERT_NE(surface, nullptr);
    ASSERT_NE(surface->PaintedTexture(), nullptr);
    // The painted texture exists as soon as the cream is begun, but nothing counts as painted
    // until the finger touches it.
    EXPECT_EQ(surface->PaintedPixels(), 0);
    // A press without moving paints a disc and finishes nothing; "mayonez" sounds while the finger is down.
    ASSERT_TRUE(eng::testing::PressObject(h, &surface->gameObject()));
    h.Step(3);
    EXPECT_GT(surface->PaintedPixels(), 0);
    EXPECT_EQ(kitchen->State(), Step::STATE_DRAWING_CREAM);
    EXPECT_TRUE(AudioPlayer::Instance()->IsSoundPlaying("mayonez"));
    eng::Vector2 at;
    // The finger is lifted at the surface's own screen point, so that the release adds no stroke
    // of its own.
    ASSERT_TRUE(eng::testing::ScreenPointOf(&surface->gameObject(), at));
    eng::testing::Release(h, at);
    h.Step();
    EXPECT_FALSE(AudioPlayer::Instance()->IsSoundPlaying("mayonez"));
    ASSERT_TRUE(Rub());
    EXPECT_EQ(kitchen->State(), Step::STATE_TAKING_INGREDIENTS);
    // More than a fifth of the pixels must have been painted when the step ends, so the single
    // disc from the press cannot pass for a finished rub.
    EXPECT_GT(surface->PaintedPixels(), surface->PixelCount() / 5);
    // Filled: every pixel opaque, the surface off.
    const auto& texture = surface->PaintedTexture();
    // Samples every fifth row and every seventh column, enough to meet places the finger missed,
    // which must have been filled in as well.
    for (int y = 0; y < texture->Height(); y += 5)
        for (int x = 0; x < texture->Width(); x += 7)
            ASSERT_EQ(texture->GetPixel32(x, y).a, 255) << x << "," << y;
    EXPECT_FALSE(surface->GetComponent<eng::Collider2D>()->Enabled());
}

// Tries a wrong sponge, a wrong cream and a wrong fruit in turn, with the right choice in between
// to reach the next step. After each wrong one the state must be unchanged.
TEST_F(FairCookingTest, WrongChoicesAreAnsweredAndLeaveTheStepAsItIs) {
    OpenKitchen(Age::AGE_TWO_PLUS, SomeOrder());
    // The order's first sponge is white: the black one is answered with "qv-106".
    ASSERT_TRUE(Tap(h.Find("black_corns/corn_black_1")));
    EXPECT_EQ(Plays("qv-106"), 1);
    EXPECT_EQ(kitchen->State(), Step::STATE_TAKING_CORN);
    ASSERT_TRUE(Tap(kitchen->NeededCorn()));
    h.Step(35);
    ASSERT_TRUE(Tap(h.Find("Creams/CREAM_WHITE")));
    EXPECT_EQ(Plays("qv-108"), 1);
    EXPECT_EQ(kitchen->State(), Step::STATE_CHOOSING_CREAM_COLOR);
    ASSERT_TRUE(Tap(kitchen->NeededJar()));
    ASSERT_TRUE(Rub());
    // A wrong fruit: a phrase from the bag, and no copy left behind.
    const int before = FailPhrases();
    eng::GameObject* wrongBox = h.Find("fruit_boxes/INGREDIENT_RASPBERRY");
    ASSERT_TRUE(Tap(wrongBox));
    EXPECT_EQ(FailPhrases(), before + 1);
    // The copy of the fruit needs some frames to go away; after them the box is back to the one
    // child it has of its own.
    h.Step(40);
    EXPECT_EQ(wrongBox->ChildCount(), 1);
    EXPECT_EQ(kitchen->State(), Step::STATE_TAKING_INGREDIENTS);
}

TEST_F(FairCookingTest, FailPhrasesNeverRepeatTwiceInARow) {
    OpenKitchen(Age::AGE_TWO_PLUS, SomeOrder());
    ASSERT_TRUE(BuildLayer(false));
    ASSERT_TRUE(BuildLayer(false));
    ASSERT_TRUE(BuildLayer(false));
    ASSERT_TRUE(Tap(kitchen->NeededCorn()));
    // The prints' parent moves into view after the sponge is placed. Its local y falling below
    // zero is the sign that the menu can be tapped.
    ASSERT_TRUE(
        WaitFor([&] { return kitchen->NeededPrint()->transform().Parent()->LocalPosition().y < 0; }, 2));
    h.Step();
    for (int i = 0; i < 8; ++i) {
        // Eight wrong taps with four possible clips must repeat some of them, so the check below
        // compares neighbours only.
        ASSERT_TRUE(Tap(h.Find("prints_layer/prints_menu/Print_1")));  // the order wants Print_4
        h.Step();
    }
    EXPECT_EQ(kitchen->State(), Step::STATE_CHOOSING_PRINT);
    std::vector<std::string> said;
    for (const eng::AudioCall& c : eng::AudioSystem::Find()->Headless().Calls())
        if (c.kind == eng::AudioCallKind::Play &&
            (c.clip == "qv-72" || c.clip == "qv-47" || c.clip == "qv-48" || c.clip == "qv-49"))
            said.emplace_back(c.clip);
    // One phrase per tap; with fewer, the comparison could pass without having tested every
    // choice.
    ASSERT_EQ(said.size(), 8u);
    for (std::size_t i = 1; i < said.size(); ++i) EXPECT_NE(said[i], said[i - 1]);
}

TEST_F(FairCookingTest, OnlyTheTopSpongeOfAStackCanBePicked) {
    OpenKitchen(Age::AGE_TWO_PLUS, SomeOrder());
    eng::GameObject* second = h.Find("white_corns/corn_white_2");
    // The lower sponge's collider is off, so a touch there finds nothing to pick. Tap still
    // returns true, since it reports that the touch was made, not that it was taken.
    EXPECT_FALSE(second->GetComponent<eng::Collider2D>()->Enabled());
    ASSERT_TRUE(Tap(second));
    EXPECT_EQ(kitchen->State(), Step::STATE_TAKING_CORN);
    EXPECT_TRUE(kitchen->TakenCorns().empty());
    ASSERT_TRUE(Tap(h.Find("white_corns/corn_white_1")));
    ASSERT_EQ(kitchen->TakenCorns().size(), 1u);
    // Taking the top sponge frees the next one, which keeps exactly the exposed sponge of the
    // stack open to touch.
    EXPECT_TRUE(second->GetComponent<eng::Collider2D>()->Enabled());
}

// Follows drops that must not count: on nothing, in the wrong colour, beside the cake and with the
// wrong fruit. They differ in whether anything is said, so the clip counts matter as much as the
// positions.
TEST_F(FairCookingTest, DroppedSpongesAndFruitGoBack) {
    OpenKitchen(Age::AGE_FIVE_PLUS, SomeOrder());
    eng::GameObject* white = kitchen->NeededCorn();
    const eng::Vector3 home = white->transform().Position();
    // Dropped on nothing: back in 0.5 s, silently, and can be dragged again.
    eng::Vector2 nowhere;
    ASSERT_TRUE(eng::testing::WorldToScreen({0.4f, 1.2f, 0}, nowhere));
    ASSERT_TRUE(eng::testing::DragObject(h, white, nowhere, 10));
    // The collider is off during the flight home, so the sponge cannot be caught halfway; 32
    // frames later, just over half a second at 60 a second, it is on again.
    EXPECT_FALSE(white->GetComponent<eng::Collider2D>()->Enabled());
    h.Step(32);
    EXPECT_NEAR((white->transform().Position() - home).Length(), 0, 1e-3);
    EXPECT_TRUE(white->GetComponent<eng::Collider2D>()->Enabled());
    // The wrong colour on the table: "qv-106", and back.
    ASSERT_TRUE(DragOnto(h.Find("black_corns/corn_black_1"), h.Find("cake_table")));
    EXPECT_EQ(Plays("qv-106"), 1);
    EXPECT_TRUE(kitchen->TakenCorns().empty());
    h.Step(32);
    ASSERT_TRUE(BuildLayer(true));
    // The next sponge dropped on the table (not on the cake) flies back silently.
    eng::GameObject* black = kitchen->NeededCorn();
    ASSERT_TRUE(DragOnto(black, h.Find("cake_table/table_img")));
    EXPECT_EQ(kitchen->TakenCorns().size(), 1u);
    // Still the one "qv-106" from the black sponge above: a right sponge in the wrong place is not
    // answered as a wrong colour.
    EXPECT_EQ(Plays("qv-106"), 1);
    h.Step(32);
    // A wrong fruit dropped on the cake comes back and is gone 0.5 s later, without a word.
    ASSERT_TRUE(DragOnto(kitchen->NeededCorn(), kitchen->TakenCorns().back().Get()));
    h.Step(35);
    ASSERT_TRUE(Tap(kitchen->NeededJar()));
    ASSERT_TRUE(Rub());
    eng::GameObject* wrongBox = h.Find("fruit_boxes/INGREDIENT_KIWI");  // layer 1 wants cherry
    const int phrases = FailPhrases();
    ASSERT_TRUE(DragOnto(wrongBox, kitchen->TakenCorns().back().Get()));
    EXPECT_EQ(FailPhrases(), phrases);
    // Two children while the copy flies back, the box's own and the copy; one is left when it has
    // gone.
    EXPECT_EQ(wrongBox->ChildCount(), 2);
    h.Step(32);
    EXPECT_EQ(wrongBox->ChildCount(), 1);
    EXPECT_EQ(kitchen->State(), Step::STATE_TAKING_INGREDIENTS);
}

TEST_F(FairCookingTest, ALongFrameDoesNotCarryTheFruitPastTheFinger) {
    OpenKitchen(Age::AGE_FIVE_PLUS, SomeOrder());
    ASSERT_TRUE(DragOnto(kitchen->NeededCorn(), h.Find("cake_table")));
    h.Step(35);
    ASSERT_TRUE(Tap(kitchen->NeededJar()));
    ASSERT_TRUE(Rub());
    eng::GameObject* box = kitchen->NeededFruitBox();
    ASSERT_TRUE(eng::testing::PressObject(h, box));
    // Pressing the box makes a copy to drag, and that copy is what Dragged returns; the box itself
    // stays where it is.
    ASSERT_NE(kitchen->Dragged(), nullptr);
    eng::GameObject* copy = kitchen->Dragged();
    const eng::Vector3 start = copy->transform().Position();
    eng::Vector2 finger;
    ASSERT_TRUE(eng::testing::WorldToScreen({0.4f, -1.0f, 0}, finger));
    eng::Input::InjectPointerMove(finger);
    // A follow step scaled by frame time could overshoot on so long a frame, which is what the
    // bounds below rule out.
    h.Step(1, 0.25f);  // a quarter of a second in one frame
    const eng::Vector3 p = copy->transform().Position();
    const eng::Vector2 w = SceneTouch::ScreenToWorld(finger);
    // On the segment from where it was to the finger, never beyond it.
    EXPECT_LE(std::abs(p.x - start.x), std::abs(w.x - start.x) + 1e-3);
    EXPECT_LE(std::abs(p.y - start.y), std::abs(w.y - start.y) + 1e-3);
    // Sideways the copy must have reached the finger in this one frame; for height only the bound
    // above is required.
    EXPECT_NEAR(p.x, w.x, 1e-3);
    eng::testing::Release(h, finger);
    h.Step();
}

// The last two arguments are the customers served, 2, and the seconds left, 0, so the countdown is
// over before the first frame.
TEST_F(FairCookingTest, AKitchenOpenedWithTheTimeOverHidesTheTimerAndStillSendsTheCakeBack) {
    OpenKitchen(Age::AGE_TWO_PLUS, SomeOrder(), "char_rabbit", 2, 0);
    EXPECT_TRUE(kitchen->TimeIsOver());
    h.Step();
    EXPECT_FALSE(AudioPlayer::Instance()->IsSoundPlaying("Timer")) << "no tick through the whole cooking";
    ASSERT_TRUE(BuildCake(false));
    ASSERT_TRUE(WaitFor([&] { return h.ActiveSceneName() == "FairSorter"; }, 4));
}

TEST_F(FairCookingTest, TheTimeRunningOutInTheKitchenDoesNotStopTheCake) {
    OpenKitchen(Age::AGE_TWO_PLUS, SomeOrder(), "char_rabbit", 0, 2);
    ASSERT_TRUE(BuildLayer(false));
    // The 2 s run out between two layers, so the remaining sponges, creams and the print are all
    // placed after the time is over.
    ASSERT_TRUE(WaitFor([&] { return kitchen->TimeIsOver(); }, 3));
    ASSERT_TRUE(BuildLayer(false));
    ASSERT_TRUE(BuildLayer(false));
    ASSERT_TRUE(BuildLayer(false));
    ASSERT_TRUE(WaitFor([&] { return h.ActiveSceneName() == "FairSorter"; }, 4));
}

TEST_F(FairCookingTest, AnEmptyBufferBuildsTheFixedOrder) {
    // A null order and an empty name stand for a kitchen opened without a customer.
    OpenKitchen(Age::AGE_TWO_PLUS, nullptr, "", 0, 90);
    const auto& order = *kitchen->Order();
    ASSERT_EQ(order.creamLayers.size(), 3u);
    EXPECT_EQ(order.creamLayers[0],
              (CakeLayer<FairSorterCream>{FairSorterCorn::CORN_BLACK, I::INGREDIENT_RASPBERRY, 6,
                                          FairSorterCream::CREAM_BLACK}));
    EXPECT_EQ(order.creamLayers[2].creamChosen, FairSorterCream::CREAM_PURPLE);
    // In the print layer, creamChosen holds a print rather than a cream, as the layer type is a
    // template over that choice.
    EXPECT_EQ(order.printLayer.creamChosen, FairSorterPrint::Print_1);
    // The countdown is already running when it is read, hence the half second of tolerance.
    EXPECT_NEAR(TimeController::Instance()->LeftTime(), 90, 0.5f);
}

TEST_F(FairCookingTest, AChildWhoStopsAfterTheTimeReachesThePopUp) {
    OpenKitchen(Age::AGE_TWO_PLUS, SomeOrder(), "char_dog_dad", 2, 1);
    ASSERT_TRUE(Tap(kitchen->NeededCorn()));
    // Steps the full kGiveUpAfter from the last tap and must still see no pop-up; it has to appear
    // within the two seconds after that.
    h.Step(static_cast<int>(FairSorterCookingRemadeController::kGiveUpAfter * kSecond));
    EXPECT_FALSE(PopUpShown());
    ASSERT_TRUE(WaitFor([] { return PopUpShown(); }, 2));
    ASSERT_TRUE(WaitFor([] { return PopUpController::Instance()->AllStarsShowed(); }, 10));
    // The stars match the customers served, the 2 passed to OpenKitchen; the unfinished cake adds
    // none.
    EXPECT_EQ(PopUpController::Instance()->CurrentShowingStars(), 2);
    ASSERT_TRUE(WaitFor([&] { return h.ActiveSceneName() == "LevelSelection"; }, 10));
}

TEST_F(FairCookingTest, APrintWithoutAPictureIsStillRubbedOn) {
    std::ifstream in(std::string(GAME_ASSETS_DIR) + "/scenes/FairCooking.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    // The shipped scene is changed in memory only: its list of prints is cut to print_1, while the
    // order wants Print_4, so the lookup has to fail.
    for (auto& o : doc["objects"])
        if (o.value("name", "") == "SceneController")
            o["components"][0]["fields"]["_prints"] = nlohmann::json::array({"FairCooking/print_1"});
    h.DefineScene("FairCooking", doc);
    // The error is announced before the kitchen opens, so that it is expected when the missing
    // picture is reported.
    h.ExpectError("no picture for print_4");
    OpenKitchen(Age::AGE_TWO_PLUS, SomeOrder());
    ASSERT_TRUE(BuildCake(false));
    // The last sponge's cream keeps the plain cream sprite in place of the print, so the child
    // still has something to rub and the cake can be finished.
    EXPECT_EQ(kitchen->TakenCorns()
                  .back()
                  ->FindChild("Cream")
                  ->GetComponent<eng::SpriteRenderer>()
                  ->GetSprite()
                  ->Name(),
              "FairCooking/cream");
}

TEST_F(FairCookingTest, TheEarlierControllerTakesOnlyAListOfTexts) {
    h.DefineScene(
        "EarlierKitchen",
        {{"objects",
          {{{"name", "SceneController"}, {"components", {{{"type", "FairSorterCookingController"}}}}}}}});
    // An empty scene gets the harness running first, so that the buffer can be filled before the
    // kitchen loads and reads it.
    h.DefineScene("Blank", {{"objects", nlohmann::json::array({{{"name", "Nothing"}}})}});
    h.Start("Blank");
    h.Step();
    const std::vector<std::string> list{"BLACK_CORN", "RED_CREAM", "KIWI_INGREDIENT"};
    BufferController::AddTemporaryData(BufferKey::KEY_FAIR_SORTER_CUSTOMER_ORDER, list);
    BufferController::AddTemporaryData(BufferKey::KEY_FAIR_SORTER_CUSTOMER, std::string("char_rabbit"));
    h.LoadScene("EarlierKitchen");
    h.Step();
    auto* earlier = h.Find("SceneController")->GetComponent<FairSorterCookingController>();
    ASSERT_NE(earlier, nullptr);
    EXPECT_EQ(earlier->Order(), list);
    // Written back when it starts: the name and a copy of the list, no count.
    EXPECT_EQ(*BufferController::GetTemporaryDataByKey<std::vector<std::string>>(
                  BufferKey::KEY_FAIR_SORTER_CUSTOMER_ORDER),
              list);
    EXPECT_EQ(*BufferController::GetTemporaryDataByKey<std::string>(BufferKey::KEY_FAIR_SORTER_CUSTOMER),
              "char_rabbit");

    // An order record under the key is no list: the fixed order is used.
    BufferController::RemoveTemporaryData(BufferKey::KEY_FAIR_SORTER_CUSTOMER_ORDER);
    // The controller wrote its list back under this key, so the old entry is removed before one of
    // another type is put there.
    BufferController::AddTemporaryData(BufferKey::KEY_FAIR_SORTER_CUSTOMER_ORDER, SomeOrder());
    h.ExpectError("KEY_FAIR_SORTER_CUSTOMER_ORDER");
    h.LoadScene("EarlierKitchen");
    h.Step();
    // Loading the scene again makes a new controller, so the earlier pointer must not be used and
    // is looked up once more.
    earlier = h.Find("SceneController")->GetComponent<FairSorterCookingController>();
    EXPECT_EQ(earlier->Order(), FairSorterCookingController::FixedOrder());
    EXPECT_EQ(earlier->Order().front(), "WHITE_CORN");
    EXPECT_EQ(earlier->Order().back(), "ROSE");
}

}  // namespace
