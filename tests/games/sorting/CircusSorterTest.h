#pragma once
// Fixture of the circus food stand's tests: the shipped stand scene on the harness, the age chosen,
// and helpers that read what the stand shows and touch it like a child.
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Touch.h"
#include "framework/localization/LocalizationManager.h"
#include "framework/localization/LocalizationStorage.h"
#include "game_core/GameCoreTest.h"
#include "game_core/economy/CoinsController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/popup/PopUpController.h"
#include "game_core/progress/AgeController.h"
#include "game_core/scenes/BufferController.h"
#include "games/sorting/Sorting.h"
#include "games/sorting/circus/CircusCustomer.h"
#include "games/sorting/circus/CircusSorterController.h"

class CircusSorterTest : public GameCoreTest {
protected:
    static constexpr int kFps = 60;

    CircusSorterTest() { Quillo::SetupSorting(h.engine()); }

    void Open(Age age, const std::string& scene = "CircusSorter") {
        Quillo::LocalizationManager::Initialize(
            std::make_unique<Quillo::Localization::LocalizationResources>(), Quillo::Languages::Language::None);
        AgeController::SetAge(age);
        h.Start(scene);
        h.Step();
    }
    CircusSorterController* Stand() const {
        eng::GameObject* o = h.Find("SceneController");
        return o ? o->GetComponent<CircusSorterController>() : nullptr;
    }
    bool WaitFor(const std::function<bool()>& done, float seconds) {
        return h.StepUntil(done, static_cast<int>(seconds * kFps) + 1);
    }
    bool WaitForScene(const std::string& name, float seconds = 30) {
        return WaitFor([&] { return h.ActiveSceneName() == name; }, seconds);
    }
    int Plays(std::string_view clip) const {
        int n = 0;
        for (const eng::AudioCall& c : eng::AudioSystem::Find()->Headless().Calls())
            if (c.kind == eng::AudioCallKind::Play && c.clip == clip) ++n;
        return n;
    }
    // The food on the counter, packed and handed over the way a child of the age does it.
    bool PackAndHandOver(bool fivePlus) {
        CircusSorterController* stand = Stand();
        eng::GameObject* food = h.Find("Food");
        if (!stand || !food || !food->ActiveInHierarchy()) return false;
        if (!eng::testing::TapObject(h, food)) return false;
        if (!WaitFor([&] { return stand->isFoodIn(); }, 3)) return false;
        if (fivePlus) {
            eng::Vector2 to;
            const auto& customer = stand->currentCustomer();
            if (!customer || !customer->transform()) return false;
            if (!eng::testing::ScreenPointOf(&customer->transform()->gameObject(), to)) return false;
            if (!eng::testing::DragObject(h, food, to, 20)) return false;
        } else if (!eng::testing::TapObject(h, food)) {
            return false;
        }
        return stand->isCustomerServed();
    }
};
