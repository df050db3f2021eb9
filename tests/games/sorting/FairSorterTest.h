#pragma once
// Fixture of the fair cake game's tests: the shipped scenes on the harness, opened at an age, stepped by
// whole frames and played with injected touches; a return from the kitchen is made by handing the
// three buffer entries over as the kitchen does.
#include <functional>
#include <memory>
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
#include "games/sorting/fair/FairSorterCustomer.h"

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

    // The order scene as the level selection opens it: after a blank launch scene, at an age.
    void Open(Age age = Age::AGE_TWO_PLUS, unsigned seed = 7, int storedAge = -1) {
        eng::Rng().Seed(seed);
        h.engine().Settings().SetInt(AgeController::AGE_PREFERENCES, storedAge >= 0 ? storedAge : static_cast<int>(age));
        h.DefineScene("LevelSelection", {{"objects", nlohmann::json::array({{{"name", "Wheel"}}})}});
        h.DefineScene("Blank", {{"objects", nlohmann::json::array({{{"name", "Nothing"}}})}});
        h.Start("Blank");
        h.Step();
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
        eng::Rng().Seed(seed);
        h.engine().Settings().SetInt(AgeController::AGE_PREFERENCES, static_cast<int>(age));
        h.DefineScene("LevelSelection", {{"objects", nlohmann::json::array({{{"name", "Wheel"}}})}});
        h.DefineScene("Blank", {{"objects", nlohmann::json::array({{{"name", "Nothing"}}})}});
        h.Start("Blank");
        h.Step();
        TimeController* timer = TimeController::Instance();
        timer->StartCount(FairSorterController::kGameSeconds);
        h.Step();
        timer->LeftTime(leftSeconds);
        ReturnFromKitchen(name, std::move(order), served);
    }

    static std::shared_ptr<FairSorterOrder> SomeOrder() {
        using I = FairSorterIngredient;
        using C = FairSorterCorn;
        return std::make_shared<FairSorterOrder>(
            std::vector<CakeLayer<FairSorterCream>>{{C::CORN_WHITE, I::INGREDIENT_KIWI, 6, FairSorterCream::CREAM_RED},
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

    int Plays(std::string_view clip) {
        int n = 0;
        for (const eng::AudioCall& c : eng::AudioSystem::Find()->Headless().Calls())
            if (c.kind == eng::AudioCallKind::Play && c.clip == clip) ++n;
        return n;
    }
    bool Logged(const std::string& part) const {
        for (const std::string& l : logs)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    FairSorterController* controller = nullptr;
    std::vector<std::string> logs;

private:
    eng::Log::SubscriptionId logId_{};
};
