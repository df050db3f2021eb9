#pragma once
// Fixture of the cafe pizza game's tests: the shipped delivery scene and kitchen on the harness, and
// a scripted child who plays the kitchen and hands the box over by tap (two-plus) or by drag.
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Touch.h"
#include "framework/scenes/SceneLoaderBase.h"
#include "game_core/GameCoreTest.h"
#include "game_core/common/CafeSettings.h"
#include "game_core/economy/MoneyController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/popup/PopUpController.h"
#include "game_core/progress/AgeController.h"
#include "games/sorting/Sorting.h"
#include "games/sorting/cafe/CafeSorterController.h"
#include "games/sorting/cafe/CafeSorterSpawner.h"
#include "games/sorting/cafe/CookingPizzaController.h"
#include "games/sorting/cafe/MaskCamera.h"

class CafePizzaTest : public GameCoreTest {
protected:
    static constexpr int kFps = 60;
    using Settings = Pastelle::Settings::CafeSettings;
    using Sorter = Pastelle::Controllers::CafeSorterController;
    using Kitchen = Pastelle::Controllers::CookingPizzaController;
    using Mask = Pastelle::Controllers::MaskCamera;
    using State = Pastelle::Controllers::CafeCookingState;

    CafePizzaTest() { Quillo::SetupSorting(h.engine()); }

    // Opens a scene of the pair as the level selection would (a blank scene first, since the scenes
    // play sounds as they are created).
    void Open(const std::string& scene, Age age = Age::AGE_TWO_PLUS, unsigned seed = 7) {
        eng::Rng().Seed(seed);
        h.engine().Settings().SetInt(AgeController::AGE_PREFERENCES, static_cast<int>(age));
        h.DefineScene("LevelSelection", {{"objects", nlohmann::json::array({{{"name", "Wheel"}}})}});
        h.DefineScene("Blank", {{"objects", nlohmann::json::array({{{"name", "Nothing"}}})}});
        h.Start("Blank");
        h.Step();
        h.LoadScene(scene);
        h.Step();
    }

    bool WaitFor(const std::function<bool()>& done, float seconds) {
        return h.StepUntil(done, static_cast<int>(seconds * kFps) + 1);
    }
    static bool Loading() { return Quillo::SceneManagement::SceneLoaderBase::IsLoadingLevel(); }
    bool In(const std::string& scene) const { return h.ActiveSceneName() == scene && !Loading(); }
    bool WaitScene(const std::string& scene, float seconds = 30) {
        return WaitFor([&] { return In(scene); }, seconds);
    }

    static Sorter* sorter() { return Sorter::Instance.Get(); }
    static Kitchen* kitchen() { return Kitchen::Instance.Get(); }
    static Mask* mask() { return Mask::Instance.Get(); }
    // Under the scene's root, hidden objects included.
    eng::GameObject* K(const std::string& path) const { return Under("\u0441ooking_pizza", path); }
    eng::GameObject* S(const std::string& path) const { return Under("cafe_sorter", path); }
    eng::GameObject* Under(const char* root, const std::string& path) const {
        eng::GameObject* r = h.Find(root);
        eng::GameObject* found = r ? r->FindChild(path) : nullptr;
        EXPECT_NE(found, nullptr) << path;
        return found;
    }

    static eng::Vector2 Screen(eng::Vector3 world) {
        eng::Vector2 out{};
        eng::testing::WorldToScreen(world, out);
        return out;
    }
    static eng::Vector2 Screen(const eng::GameObject* object) {
        return Screen(object->transform().Position());
    }

    // --- the kitchen ---

    // The dough to the board: a tap, or a drag onto the board.
    bool PutDough(bool tap, const std::string& piece = "dough_1") {
        if (!WaitFor([] { return kitchen() && kitchen()->state() == State::MOVE_INGREDIENT_STATE; }, 5))
            return false;
        eng::GameObject* dough = K("containers/dough/" + piece);
        if (tap)
            eng::testing::TapObject(h, dough);
        else
            eng::testing::DragObject(h, dough, Screen(K("table_surface")), 20);
        return WaitFor([] { return kitchen()->state() == State::ROLL_DOUGH_STATE; }, 5);
    }
    // Long strokes up and down over the screen, each begun on the dough, until it is rolled out.
    bool Roll() {
        for (int stroke = 0; stroke < 30 && !kitchen()->isDoughRolled; ++stroke) {
            const eng::Vector2 from = Screen(kitchen()->rollDoughObject());
            eng::testing::Drag(h, from,
                               {from.x + (stroke % 2 ? -300.0f : 300.0f), stroke % 2 ? 700.0f : 20.0f}, 30);
        }
        return kitchen()->isDoughRolled;
    }
    // Rows across the sauce cover until the mask camera fades it, then the card's arrival.
    bool Wipe() {
        if (!WaitFor([] { return kitchen()->startCleaning; }, 10)) return false;
        const eng::Rect r = mask()->screenRect();
        for (float y = r.y + 0.3f; y < r.yMax() && !mask()->imageShowing(); y += 0.5f)
            eng::testing::Drag(h, Screen({r.x + 0.1f, y, 0}), Screen({r.xMax() - 0.1f, y, 0}), 20);
        return mask()->imageShowing() &&
               WaitFor([] { return kitchen()->state() == State::MOVE_INGREDIENT_STATE; }, 10);
    }
    // Each card unit in card order: a tap on its container, or a drag of its copy onto the pizza.
    bool PlaceIngredients(bool tap) {
        eng::GameObject* card = kitchen()->menuCard();
        eng::GameObject* groups = card ? card->FindChild("ingredients") : nullptr;
        if (!groups) return false;
        for (int g = 0; g < groups->ChildCount(); ++g)
            for (int u = 0; u < groups->Child(g)->ChildCount(); ++u) {
                if (!WaitFor([] { return kitchen()->state() == State::MOVE_INGREDIENT_STATE; }, 5))
                    return false;
                const std::size_t used = kitchen()->alreadyUsed().size();
                if (!Offer(groups->Child(g)->Name(), tap)) return false;
                if (!WaitFor([&] { return kitchen()->alreadyUsed().size() == used + 1; }, 3)) return false;
            }
        return true;
    }
    bool Offer(const std::string& ingredient, bool tap) {
        eng::GameObject* container = kitchen()->ingredientsContainers()->FindChild(ingredient);
        if (tap) return eng::testing::TapObject(h, container);
        return eng::testing::DragObject(h, container, Screen(kitchen()->pizzaObject()), 20);
    }
    // The whole kitchen, back to the delivery scene.
    bool Cook(bool tap) {
        return WaitScene("CafeCooking") && PutDough(tap) && Roll() && Wipe() && PlaceIngredients(tap) &&
               WaitScene("CafeSorter");
    }

    // --- the delivery ---

    eng::GameObject* WaitingClient() const { return sorter()->spawner()->lastSpawnClient(); }
    // The ready box to the waiting client, by a tap or a drag.
    bool Deliver(bool tap) {
        if (!WaitFor([] { return sorter() && sorter()->isMovePizzaToClient(); }, 30)) return false;
        eng::GameObject* box = S("pissa_pack");
        if (tap)
            eng::testing::TapObject(h, box);
        else
            eng::testing::DragObject(h, box, Screen(WaitingClient()), 20);
        return WaitFor([] { return sorter()->packageTargetReached(); }, 2);
    }
};
