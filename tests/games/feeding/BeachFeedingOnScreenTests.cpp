// The beach feeding game drawn in the desktop window (SDL's offscreen driver, so no display is needed)
// at its busiest: three visitors seated with their wish clouds, one eating, coins on the table, an
// icebox door open, a food on the tray and the tray held under the finger.
#include <filesystem>
#include <set>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/input/Input.h"
#include "engine/testing/Touch.h"
#include "engine/window/DesktopWindow.h"
#include "framework/localization/LocalizationManager.h"
#include "framework/localization/LocalizationStorage.h"
#include "game_core/GameCoreTest.h"
#include "game_core/economy/MoneyController.h"
#include "game_core/progress/AgeController.h"
#include "games/feeding/Feeding.h"
#include "games/feeding/beach/BeachController.h"
#include "games/feeding/beach/BeachIcebox.h"
#include "support/ScreenPixels.h"

namespace {

using Feeding::CustomerState;
using BeachCustomer = Feeding::Customer<BeachFood>;

// Plays the beach scene up to a crowded moment, then opens an offscreen window of the given size
// and checks the picture it saves. The first visitor is served through real taps and a drag; after
// that the game is stepped until others are seated and coins lie on the table. The window is
// opened at that point, the tray is dragged halfway towards a visitor while frames are presented,
// and the screenshot is read back and sampled for its colours.
struct ScreenSize {
    int width, height;
};

class BeachFeedingOnScreenTest : public GameCoreTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    BeachFeedingOnScreenTest() { Quillo::SetupFeeding(h.engine()); }

    BeachCustomer* FirstWaiting() const {
        for (BeachCustomer* c : controller->ActiveCustomers())
            if (c->state == CustomerState::STATE_WAITING_ORDER) return c;
        return nullptr;
    }
    // Adds the comparison's result, 0 or 1, for each customer, whether or not the controller lists
    // it as active.
    int Seated() const {
        int n = 0;
        for (const auto& c : controller->Customers()) n += c->state == CustomerState::STATE_WAITING_ORDER;
        return n;
    }
    eng::GameObject* Door(int i) const { return h.Find(i == 0 ? "Icebox/door_left" : "Icebox/door_right"); }
    void Take(BeachFood f) {
        BeachIcebox* icebox = h.Find("Icebox")->GetComponent<BeachIcebox>();
        // Kinds 0 to 4 lie behind the left door and the rest behind the right one, so kind 4 gives
        // door 0 and kind 5 gives door 1.
        const int wanted = static_cast<int>(f) < 5 ? 0 : 1;
        if (!icebox->doors()[static_cast<std::size_t>(wanted)].isOpen()) {
            // One door is open at a time, so the other is closed first; the 0.4 s waits let each
            // move finish, as taps during a move are ignored.
            if (icebox->doors()[static_cast<std::size_t>(1 - wanted)].isOpen()) {
                eng::testing::TapObject(h, Door(1 - wanted));
                h.StepSeconds(0.4f);
            }
            eng::testing::TapObject(h, Door(wanted));
            h.StepSeconds(0.4f);
        }
        eng::testing::TapObject(h, h.Find("Icebox/" + std::string(Extensions::MemberName(f))));
    }
    void Serve(BeachCustomer& c) {
        for (const auto& [kind, icon] : c.orderedFood()) Take(kind);
        eng::Vector2 from, to;
        // The tray's screen point is read after the foods were taken, just before the drag that
        // starts there.
        ASSERT_TRUE(eng::testing::ScreenPointOf(controller->currentTray()->trayTransform(), from));
        ASSERT_TRUE(eng::testing::ScreenPointOf(c.customer(), to));
        eng::testing::Drag(h, from, to, 20);
    }

    // A member of the derived class, so it is destroyed before the inherited h whose engine it
    // draws.
    eng::DesktopWindow window;
    BeachController* controller = nullptr;
};

TEST_P(BeachFeedingOnScreenTest, TheBusiestMomentIsDrawnWithoutAFault) {
    h.engine().Settings().SetInt(AgeController::AGE_PREFERENCES, 1);
    Quillo::LocalizationManager::Initialize(std::make_unique<Quillo::Localization::LocalizationResources>(),
                                            Quillo::Languages::Language::None);
    h.Start("BeachFeeding");
    h.Step();
    controller = h.Find("SceneController")->GetComponent<BeachController>();
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(h.StepUntil([&] { return FirstWaiting() != nullptr; }, 600));
    Serve(*FirstWaiting());
    // The next visitors sit down while the first one eats and pays.
    ASSERT_TRUE(h.StepUntil([&] { return Seated() >= 2 && !MoneyController::Instance()->CoinsOnTable().empty(); },
                            900));
    BeachCustomer* next = FirstWaiting();
    ASSERT_NE(next, nullptr);
    // One food is enough for the tray to be picked up, and its door stays open for the picture.
    Take(next->orderedFood()[0].first);
    // Drawn from here on (the frames before need no pictures).
    eng::DesktopWindowDef def;
    def.width = GetParam().width;
    def.height = GetParam().height;
    def.offscreen = true;
    ASSERT_TRUE(window.Open(h.engine(), def)) << h.log().Dump();
    eng::Vector2 tray, target;
    ASSERT_TRUE(eng::testing::ScreenPointOf(controller->currentTray()->trayTransform(), tray));
    ASSERT_TRUE(eng::testing::ScreenPointOf(next->customer(), target));
    eng::testing::Press(h, tray);
    for (int i = 1; i <= 6; ++i) {
        // Dividing by 12 but stopping at 6 leaves the tray halfway to the visitor, still held when
        // the screenshot is taken.
        eng::Input::InjectPointerMove(tray + (target - tray) * (static_cast<float>(i) / 12));
        window.PumpEvents();
        h.Step();
        window.Present();
    }
    ASSERT_NE(controller->DraggedTray(), nullptr);
    const auto file = std::filesystem::temp_directory_path() /
                      ("quillo-beach-feeding-" + std::to_string(def.width) + ".png");
    // A picture left by an earlier run is removed so that it cannot be loaded in place of this
    // one.
    std::filesystem::remove(file);
    ASSERT_TRUE(window.SaveScreenshot(file));
    SDL_Surface* image = IMG_Load(file.string().c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, def.width);
    EXPECT_EQ(image->h, def.height);
    // Not blank: the sky, the sea, the sand, the figures and the icebox give many colours.
    std::set<std::uint32_t> colours;
    // Samples a coarse grid instead of each pixel: at 1280 x 720 the steps are 40 and 30, giving
    // 32 x 24 = 768 points.
    for (int y = 0; y < image->h; y += image->h / 24)
        for (int x = 0; x < image->w; x += image->w / 32) {
            const SDL_Color c = PixelAt(image, x, y);
            // Each channel is cut to 5 bits and packed into one number, so slight shading does not
            // count as a new colour: (200, 100, 50) becomes 25, 12 and 6.
            colours.insert((c.r / 8u) << 10 | (c.g / 8u) << 5 | (c.b / 8u));
        }
    EXPECT_GE(colours.size(), 12u);
    SDL_FreeSurface(image);
    // Ends the press begun above, so the finger is not left down when the test finishes.
    eng::testing::Release(h, target);
}

// The desktop screen and a tall phone screen.
INSTANTIATE_TEST_SUITE_P(Screens, BeachFeedingOnScreenTest,
                         ::testing::Values(ScreenSize{1280, 720}, ScreenSize{2340, 1080}));

}  // namespace
