#pragma once
// Fixture of the fair cake game's tests: the shipped scenes on the harness, opened at an age, stepped by
// whole frames and played with injected touches; a return from the kitchen is made by handing the
// three buffer entries over as the kitchen does.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Touch.h"
#include "game_core/GameCoreTest.h"
#include "game_core/economy/CoinsController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/popup/PopUpController.h"
#include "game_core/progress/AgeController.h"
#include "game_core/scenes/BufferController.h"
#include "games/sorting/Sorting.h"
#include "games/sorting/fair/FairSorterController.h"
#include "games/sorting/fair/FairSorterCookingRemadeController.h"
#include "games/sorting/fair/FairSorterCustomer.h"
#include "games/sorting/paint/PaintingAlpha.h"

class FairSorterTest : public GameCoreTest {
protected:
    static constexpr int kSecond = 60;  // frames
    using Visit = CustomerBeachState;

    FairSorterTest() {
        Quillo::SetupSorting(h.engine());
        FairSorterCustomer::ResetForNewRun();
        logId_ = eng::Log::Subscribe([this](const eng::LogMessage& m) { logs.push_back(m.text); });
    }
    ~FairSorterTest() override { eng::Log::Unsubscribe(logId_); }

    // A blank launch scene at a stored age, the random source seeded; with `leftSeconds`, a countdown
    // of the game running with that much left (as the other scene of the pair leaves it).
    void Launch(int storedAge, unsigned seed, std::optional<float> leftSeconds = std::nullopt) {
        eng::Rng().Seed(seed);
        h.engine().Settings().SetInt(AgeController::AGE_PREFERENCES, storedAge);
        h.DefineScene("LevelSelection", {{"objects", nlohmann::json::array({{{"name", "Wheel"}}})}});
        h.DefineScene("Blank", {{"objects", nlohmann::json::array({{{"name", "Nothing"}}})}});
        h.Start("Blank");
        h.Step();
        if (!leftSeconds) return;
        TimeController* timer = TimeController::Instance();
        timer->StartCount(FairSorterController::kGameSeconds);
        h.Step();
        timer->LeftTime(*leftSeconds);
    }

    // The order scene as the level selection opens it: after a blank launch scene, at an age.
    void Open(Age age = Age::AGE_TWO_PLUS, unsigned seed = 7, int storedAge = -1) {
        Launch(storedAge >= 0 ? storedAge : static_cast<int>(age), seed);
        h.LoadScene("FairSorter");
        h.Step();
        Bind();
    }
    void Bind() {
        eng::GameObject* holder = h.Find("SceneController");
        ASSERT_NE(holder, nullptr);
        controller = holder->GetComponent<FairSorterController>();
        ASSERT_NE(controller, nullptr);
    }

    // The first customer's order once it is drawn, and the kitchen once the game goes there.
    std::shared_ptr<FairSorterOrder> WaitForOrder(float seconds = 10) {
        std::shared_ptr<FairSorterOrder> order;
        WaitFor(
            [&] {
                for (const auto& c : controller->Customers())
                    if (c->Order() && c.get() != controller->CurrentCustomer()) order = c->Order();
                return order != nullptr;
            },
            seconds);
        return order;
    }
    bool WaitForKitchen(float seconds = 10) {
        return WaitFor([&] { return h.ActiveSceneName() == "FairCooking"; }, seconds);
    }

    // What the kitchen hands back when the cake is done, then the way back to the stall.
    void ReturnFromKitchen(const std::string& name, std::shared_ptr<FairSorterOrder> order, int served) {
        BufferController::AddTemporaryData(BufferKey::KEY_FAIR_SORTER_CUSTOMER, name);
        BufferController::AddTemporaryData(BufferKey::KEY_FAIR_SORTER_CUSTOMER_ORDER, std::move(order));
        BufferController::AddTemporaryData(BufferKey::KEY_CUSTOMERS_SERVED, served);
        h.LoadScene("FairSorter");
        h.Step();
        Bind();
    }
    // A return straight from a blank scene with the countdown left at `leftSeconds`.
    void OpenReturn(Age age, const std::string& name, std::shared_ptr<FairSorterOrder> order, int served,
                    float leftSeconds, unsigned seed = 7) {
        Launch(static_cast<int>(age), seed, leftSeconds);
        ReturnFromKitchen(name, std::move(order), served);
    }

    static std::shared_ptr<FairSorterOrder> SomeOrder() {
        using I = FairSorterIngredient;
        using C = FairSorterCorn;
        return std::make_shared<FairSorterOrder>(
            std::vector<CakeLayer<FairSorterCream>>{
                {C::CORN_WHITE, I::INGREDIENT_KIWI, 6, FairSorterCream::CREAM_RED},
                {C::CORN_BLACK, I::INGREDIENT_CHERRY, 6, FairSorterCream::CREAM_PURPLE},
                {C::CORN_WHITE, I::INGREDIENT_BLUEBERRY, 6, FairSorterCream::CREAM_BLACK}},
            CakeLayer<FairSorterPrint>(C::CORN_BLACK, I::INGREDIENT_PINEAPPLE, 6, FairSorterPrint::Print_4));
    }

    bool WaitFor(const std::function<bool()>& done, float seconds) {
        return h.StepUntil(done, static_cast<int>(seconds * kSecond) + 1);
    }
    eng::GameObject* Obj(const std::string& path) {
        eng::GameObject* found = h.Find(path);
        EXPECT_NE(found, nullptr) << path;
        return found;
    }
    // The plate starts hidden, so it is found below the stall (a child path sees inactive children).
    eng::GameObject* Cake() {
        eng::GameObject* stall = h.Find("stall");
        return stall ? stall->FindChild("plate/finished_cake") : nullptr;
    }
    static bool PopUpShown() { return PopUpController::IsShowing(); }

    bool Logged(const std::string& part) const {
        for (const std::string& l : logs)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    // ---- the kitchen ----

    // The kitchen opened with the three entries the stall hands over (none: an empty buffer).
    void OpenKitchen(Age age, std::shared_ptr<FairSorterOrder> order,
                     const std::string& name = "char_cat_mom", int served = 1, float leftSeconds = 120,
                     unsigned seed = 7) {
        Launch(static_cast<int>(age), seed, leftSeconds);
        if (order) {
            BufferController::AddTemporaryData(BufferKey::KEY_FAIR_SORTER_CUSTOMER, name);
            BufferController::AddTemporaryData(BufferKey::KEY_FAIR_SORTER_CUSTOMER_ORDER, std::move(order));
            BufferController::AddTemporaryData(BufferKey::KEY_CUSTOMERS_SERVED, served);
        }
        h.LoadScene("FairCooking");
        h.Step();
        BindKitchen();
    }
    void BindKitchen() {
        eng::GameObject* holder = h.Find("SceneController");
        ASSERT_NE(holder, nullptr);
        kitchen = holder->GetComponent<FairSorterCookingRemadeController>();
        ASSERT_NE(kitchen, nullptr);
    }
    using Step = FairCookingState;
    bool WaitForStep(Step step, float seconds = 3) {
        return WaitFor([&] { return kitchen->State() == step; }, seconds);
    }
    bool Tap(eng::GameObject* object) {
        EXPECT_NE(object, nullptr);
        return object && eng::testing::TapObject(h, object);
    }
    bool DragOnto(eng::GameObject* object, eng::GameObject* onto, int frames = 20) {
        eng::Vector2 to;
        if (!object || !onto || !eng::testing::ScreenPointOf(onto, to)) return false;
        return eng::testing::DragObject(h, object, to, frames);
    }
    // Strokes across the current surface, left to right and back, until it is finished.
    bool Rub(int maxStrokes = 8) {
        PaintingAlpha* surface = kitchen->CurrentSurface();
        if (!surface) return false;
        const Step at = kitchen->State();
        h.Step();  // the surface sets itself up
        eng::Vector2 from, to;
        const eng::Rect b = surface->WorldBounds();
        const float y = b.y + b.height / 2;
        if (!eng::testing::WorldToScreen({b.x + b.width * 0.1f, y, 0}, from) ||
            !eng::testing::WorldToScreen({b.x + b.width * 0.9f, y, 0}, to))
            return false;
        for (int i = 0; i < maxStrokes && kitchen->State() == at; ++i) {
            eng::testing::Drag(h, i % 2 ? to : from, i % 2 ? from : to, 12);
            h.Step();
        }
        return kitchen->State() != at;
    }
    // The child's right steps for one layer (`drag`: a five-plus child's drags).
    bool BuildLayer(bool drag) {
        const int layer = kitchen->CurrentLayer();
        eng::GameObject* target = layer == 0 ? h.Find("cake_table") : kitchen->TakenCorns().back().Get();
        if (!WaitForStep(Step::STATE_TAKING_CORN)) return false;
        if (drag ? !DragOnto(kitchen->NeededCorn(), target) : !Tap(kitchen->NeededCorn())) return false;
        h.Step(35);
        if (kitchen->State() == Step::STATE_CHOOSING_PRINT) {
            if (!WaitFor([&] { return kitchen->NeededPrint()->transform().Parent()->LocalPosition().y < 0; },
                         2))
                return false;
            h.Step();
            if (!Tap(kitchen->NeededPrint())) return false;
            if (!WaitForStep(Step::STATE_DRAWING_PRINT, 1) || !Rub()) return false;
            return WaitForStep(Step::STATE_ALL_DONE, 1);
        }
        if (!WaitForStep(Step::STATE_CHOOSING_CREAM_COLOR, 1) || !Tap(kitchen->NeededJar())) return false;
        if (!WaitForStep(Step::STATE_DRAWING_CREAM, 1) || !Rub()) return false;
        if (!WaitForStep(Step::STATE_TAKING_INGREDIENTS, 1)) return false;
        eng::GameObject* box = kitchen->NeededFruitBox();
        if (drag ? !DragOnto(box, kitchen->TakenCorns().back().Get()) : !Tap(box)) return false;
        return WaitFor([&] { return kitchen->CurrentLayer() == layer + 1; }, 1);
    }
    bool BuildCake(bool drag) {
        for (int i = 0; i < 4; ++i)
            if (!BuildLayer(drag)) {
                ADD_FAILURE() << "the cake stopped at layer " << kitchen->CurrentLayer() << ", step "
                              << static_cast<int>(kitchen->State());
                return false;
            }
        return true;
    }
    int FailPhrases() { return Plays("qv-72") + Plays("qv-47") + Plays("qv-48") + Plays("qv-49"); }

    FairSorterCookingRemadeController* kitchen = nullptr;
    FairSorterController* controller = nullptr;
    std::vector<std::string> logs;

private:
    eng::Log::SubscriptionId logId_{};
};
