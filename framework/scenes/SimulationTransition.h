#pragma once
// Simulated transitions: to the player a change of scene (the screen fades to dark and back, the loader
// is busy, OnScreenObscured is raised), but the current scene stays. They give a caller a covered moment
// for work of its own: an action, a full-screen ad, or the scene offers, whose own scene is then shown
// on top of the current one.
#include <memory>
#include <string>

#include "engine/core/Delegate.h"
#include "framework/scenes/TransitionHandler.h"

namespace Quillo::SceneManagement {

class SimulationTransitionHandler : public TransitionHandler {
public:
    // A negative duration stands for the setting `transition_duration`.
    SimulationTransitionHandler(eng::Delegate<> screen_changed, eng::Delegate<> show_ads,
                                float override_duration);

    eng::Delegate<> show_ads;        // run at the dark moment; the transition then waits for the ad to close
    eng::Delegate<> screen_changed;  // run after the transition completed, while the screen is still dark

protected:
    void PrepareTransition() override;
    eng::Co LoadAction() override;

private:
    void ScreenGotObscured();
    static eng::Co LoadRoutine(std::shared_ptr<SimulationTransitionHandler> self);
};

class SimulationTransitionOffersHandler : public TransitionHandler {
public:
    // The offers see `transition_name` as the scene being left.
    SimulationTransitionOffersHandler(std::string transition_name, eng::Delegate<> screen_changed,
                                      float override_duration);

    void CompleteOffer(ISceneOffer* offer) override;

    eng::Delegate<> screen_changed;
    std::string transition_name;

protected:
    void PrepareTransition() override;
    eng::Co LoadAction() override;

private:
    void ScreenGotObscured();
    static eng::Co OfferSceneRoutine(std::shared_ptr<SimulationTransitionOffersHandler> self,
                                     std::shared_ptr<eng::SceneOperation> load);
    static eng::Co LoadRoutine(std::shared_ptr<SimulationTransitionOffersHandler> self);
};

// The ending shared by both: the resource phase, the minimum time, the activation hold, then Complete()
// and the screen-changed action.
eng::Co FinishSimulation(std::shared_ptr<TransitionHandler> self, eng::Delegate<> screen_changed,
                         std::string log_screen);

}  // namespace Quillo::SceneManagement
