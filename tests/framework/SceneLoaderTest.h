#pragma once
// Fixture of the scene loader's tests: scenes "A", "B" and the project's own, a journal of what a
// transition tells the outside (fade notices, the covered moment, progress, offers), and test offers.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "framework/scenes/SceneLoader.h"
#include "framework/scenes/SceneLoaderBase.h"
#include "framework/scenes/TransitionHandler.h"
#include "framework/screen/ServiceFade.h"
#include "framework/core/AdsInterop.h"
#include "tests/framework/FrameworkTest.h"

namespace loader_test {

using Quillo::SceneManagement::ISceneOffer;
using Quillo::SceneManagement::OfferReply;
using Quillo::SceneManagement::SceneLoaderBase;
using Quillo::SceneManagement::SceneOfferBase;

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// An offer that answers as it is told and notes each question.
class ScriptedOffer : public ISceneOffer {
public:
    ScriptedOffer(std::string name_, int priority_, OfferReply reply_)
        : name(std::move(name_)), prio(priority_), reply(reply_) {}
    bool IsEmpty() override { return empty; }
    bool IsValid() override { return valid; }
    int priority() const override { return prio; }
    OfferReply TryShow(const std::string& current, const std::string& target) override {
        Journal().push_back("offer " + name + " " + current + "->" + target);
        if (onShow) onShow();
        return reply;
    }
    std::set<std::string> ScenesList() override { return {}; }
    std::string OfferScene() override { return scene; }

    std::string name;
    int prio;
    OfferReply reply;
    bool empty = false, valid = true;
    std::string scene;
    std::function<void()> onShow;
};

// A redirecting offer in the manner of the rating prompt: listed scenes, its own scene.
class RedirectOffer : public SceneOfferBase {
public:
    int priority() const override { return prio; }
    std::string OfferScene() override { return scene; }
    std::set<std::string> ScenesList() override { return scenes; }
    OfferReply OnShow(const std::string& current) override {
        Journal().push_back("redirect from " + current);
        return SceneOfferBase::OnShow(current);
    }

    int prio = 50;
    std::string scene = "Offer";
    std::set<std::string> scenes = {"A"};
};

class LoaderTest : public FrameworkTest {
protected:
    explicit LoaderTest(eng::testing::HarnessOptions o = {}) : FrameworkTest(std::move(o)) {}

    bool standInFirstScene = true;  // off where the test needs the first scene missing

    void SetUp() override {
        Journal().clear();
        for (const char* name : {"A", "B", "Offer"})
            h.DefineScene(name,
                          {{"objects", nlohmann::json::array({{{"name", std::string("Obj") + name}}})}});
        if (standInFirstScene) DefineStandInFirstScene(h);
        h.Start("A");
        h.Step();
        SceneLoaderBase::OnLoadProgressChange += eng::Delegate<float>(
            [](float p) { Journal().push_back("progress " + std::to_string(p).substr(0, 4)); });
        SceneLoaderBase::OnScreenObscured() += eng::Delegate<>([] { Journal().push_back("obscured"); });
    }

    // Steps until the loader is idle again (within a budget).
    bool StepUntilIdle(int frames = 600) {
        return h.StepUntil([] { return !SceneLoaderBase::IsLoadingLevel(); }, frames);
    }
    // Journal entries that start with `prefix`.
    static std::vector<std::string> Entries(const std::string& prefix) {
        std::vector<std::string> out;
        for (const auto& e : Journal())
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }
    using V = std::vector<std::string>;
};

}  // namespace loader_test
