#pragma once
// Fixture of the services' tests: the framework and the services set up as the app does, scenes named
// after the game's own (so that the banner and offer rules apply), the ad SDK stand-in in debug mode so
// that the ad layer's information lines are written.
#include <string>

#include "audio/Audio.h"
#include "engine/platform/PlatformServices.h"
#include "framework/Framework.h"
#include "framework/scenes/SceneLoaderBase.h"
#include "framework/screen/ServiceFade.h"
#include "framework/core/AdsInterop.h"
#include "services/Services.h"
#include "services/ads/AdsManager.h"
#include "support/EngineTest.h"

inline eng::testing::HarnessOptions ServicesOptions(eng::testing::HarnessOptions o = {}) {
    o.setup = [](eng::Engine& e) {
        Quillo::SetupFramework(e);
        Quillo::SetupAudio(e);
        Quillo::SetupServices(e);
    };
    return o;
}

class ServicesTest : public EngineTest {
protected:
    explicit ServicesTest(eng::testing::HarnessOptions o = {}) : EngineTest(ServicesOptions(std::move(o))) {
        for (const char* name : {"ForestFeeding", "CafeFeeding", "CafeFind", "LevelSelection", "RateMeScene"})
            h.DefineScene(name,
                          {{"objects", nlohmann::json::array({{{"name", std::string("Obj") + name}}})}});
        sdk().Settings().debugMode = true;
        // The rating offer would redirect the first change away from ForestFeeding to its dialog; the
        // fixtures of the other services see the app of a child who already rated. Its own tests undo it.
        h.engine().Settings().SetInt("RateMeModule:positive", 1);
    }

    eng::AdSdkStandIn& sdk() { return eng::Platform().AdsStandIn(); }

    // Starts in `scene` and steps past the ad set-up (5 s after launch).
    void StartAndSetUp(const std::string& scene = "ForestFeeding") {
        h.Start(scene);
        h.StepSeconds(5.2f);
    }
    // Requests the scene and steps until the loader is idle and the screen has cleared; false when that
    // did not happen within the budget.
    bool SwitchTo(const std::string& scene, int frames = 600) {
        Quillo::SceneManagement::SceneLoaderBase::SwitchToScene(scene, -1);
        h.Step();
        return StepUntilClear(frames);
    }
    bool StepUntilClear(int frames = 600) {
        return h.StepUntil(
            [] {
                return !Quillo::SceneManagement::SceneLoaderBase::IsLoadingLevel() &&
                       !Quillo::ServiceFade::IsFading();
            },
            frames);
    }
    // The one banner view of the app, when the set-up made it.
    const eng::StandInBannerView* Banner() {
        auto managers = sdk().Managers();
        return managers.empty() ? nullptr : managers.front()->Banner();
    }
    bool BannerShown() {
        const eng::StandInBannerView* b = Banner();
        return b && b->IsActive();
    }
};
