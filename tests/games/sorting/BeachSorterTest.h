#pragma once
// Fixture of the beach ice-cream bar's tests: the shipped scene on the harness, and a scripted player
// that reads each order from the bar and taps the stations like a child would.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Touch.h"
#include "framework/localization/LocalizationManager.h"
#include "framework/localization/LocalizationStorage.h"
#include "game_core/GameCoreTest.h"
#include "game_core/economy/CoinsController.h"
#include "game_core/popup/PopUpController.h"
#include "games/sorting/Sorting.h"
#include "games/sorting/beach/BeachSorterController.h"
#include "games/sorting/beach/SorterBar.h"
#include "games/sorting/beach/SorterCustomer.h"

class BeachSorterTest : public GameCoreTest {
protected:
    static constexpr int kFps = 60;
    using Bar = BeachSorterBarState;
    using Visit = CustomerBeachState;

    BeachSorterTest() {
        Quillo::SetupSorting(h.engine());
        logId_ = eng::Log::Subscribe([this](const eng::LogMessage& m) {
            logs.push_back(m.text);
            if (getenv("BEACH_LOG"))
                fprintf(stderr, "%.2f %s\n", h.engine().Time().UnscaledTime(), m.text.c_str());
        });
    }
    ~BeachSorterTest() override { eng::Log::Unsubscribe(logId_); }

    void Open() {
        // The clips are read as the launch scene would.
        Quillo::LocalizationManager::Initialize(
            std::make_unique<Quillo::Localization::LocalizationResources>(),
            Quillo::Languages::Language::None);
        h.Start("BeachSorter");
        h.Step();
        controller = h.Find("SceneController")->GetComponent<BeachSorterController>();
        ASSERT_NE(controller, nullptr);
    }

    bool WaitFor(const std::function<bool()>& done, float seconds) {
        return h.StepUntil(done, static_cast<int>(seconds * kFps) + 1);
    }

    // The next bar order once it waits for its wafer; none when the game ended first.
    SorterBar* NextOrder(float seconds = 40) {
        SorterBar* before = controller->CurrentSorterBar();
        WaitFor(
            [&] {
                SorterBar* b = controller->CurrentSorterBar();
                return controller->IsPopUpShown() || (b && b != before && b->IsWaitingForChoice());
            },
            seconds);
        SorterBar* b = controller->IsPopUpShown() ? nullptr : controller->CurrentSorterBar();
        return b != before ? b : nullptr;
    }

    void TapItem(eng::GameObject* item) {
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(eng::testing::TapObject(h, item));
    }

    // A variant of the station's kind that the order does not hold.
    static eng::GameObject* WrongVariant(SorterBar& bar, Bar state, const std::string& right) {
        eng::GameObject* station = bar.StationOf(state);
        for (int i = 0; station && i < station->ChildCount(); ++i) {
            eng::GameObject* c = station->Child(i);
            if (c->Name() != right && c->Name().find(SorterBar::KindWord(state)) != std::string::npos)
                return c;
        }
        return nullptr;
    }

    // Builds the cone of the order from the choice it is at: for each choice, optionally a wrong variant
    // first, then the right one. True when the cone was handed over.
    bool Serve(SorterBar& bar, bool wrongFirst = false) {
        const std::vector<std::string> order = bar.Customer().GetOrder();
        if (order.size() != 4) return false;
        for (;;) {
            if (!WaitFor([&] { return bar.IsWaitingForChoice() || bar.State() >= Bar::STATE_GIVE_ORDER; },
                         20)) {
                ADD_FAILURE() << "the order stopped at state " << static_cast<int>(bar.State());
                return false;
            }
            const Bar state = bar.State();
            if (state >= Bar::STATE_GIVE_ORDER) break;
            const std::string& right = order[static_cast<std::size_t>(state) - 1];
            if (wrongFirst) TapItem(WrongVariant(bar, state, right));
            TapItem(bar.StationOf(state)->FindChild(right));
            if (!WaitFor([&] { return !bar.IsWaitingForChoice() || bar.State() != state; }, 1)) {
                ADD_FAILURE() << "the right tap was not taken at state " << static_cast<int>(state);
                return false;
            }
        }
        return WaitFor([&] { return bar.State() == Bar::STATE_RESET_BAR; }, 20);
    }

    // Serves every customer until the pop-up; `wrong(n)` says whether the n-th order starts each
    // choice with a wrong tap. Returns the cones served.
    int PlayToPopUp(const std::function<bool(int)>& wrong = {}) {
        int served = 0;
        while (!controller->IsPopUpShown()) {
            SorterBar* bar = NextOrder();
            if (!bar) break;
            if (Serve(*bar, wrong && wrong(served))) ++served;
        }
        return served;
    }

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

    BeachSorterController* controller = nullptr;
    std::vector<std::string> logs;

private:
    eng::Log::SubscriptionId logId_{};
};
