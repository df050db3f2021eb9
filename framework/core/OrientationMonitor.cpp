/*
 * Compares the screen's orientation with the last known one at each Update and raises an event
 * when it passes between landscape and portrait. Subscriptions reach Add and Remove through the
 * static proxy, and these also switch the agent on and off.
 */
#include "framework/core/OrientationMonitor.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"

namespace Quillo {

const AgentEventProxy<> OrientationMonitor::OnOrientationChanged{&OrientationMonitor::Add,
                                                                 &OrientationMonitor::Remove};

bool OrientationMonitor::MayTurnBothWays() {
    const eng::ApplicationFacts& f = eng::Engine::Current().App().facts;
    // One direction of each kind is enough; left and right landscape without a portrait direction
    // give false.
    const bool landscape = f.autorotateToLandscapeLeft || f.autorotateToLandscapeRight;
    const bool portrait = f.autorotateToPortrait || f.autorotateToPortraitUpsideDown;
    return landscape && portrait;
}

void OrientationMonitor::Add(eng::Delegate<> h) {
    if (!MayTurnBothWays()) return;
    OrientationMonitor* agent = CheckAgent();
    if (!changed_) changed_ = std::make_unique<SafeEvent<>>();
    *changed_ += std::move(h);
    if (agent) agent->SetEnabled(true);
}

void OrientationMonitor::Remove(const eng::Delegate<>& h) {
    if (!changed_) return;
    *changed_ -= h;
    if (changed_->Count() == 0)
        if (OrientationMonitor* agent = Agent()) agent->SetEnabled(false);
}

bool OrientationMonitor::IsLandscape() {
    OrientationMonitor* agent = CheckAgent();
    // Without an agent there is no stored state, so the screen is read directly.
    return agent ? agent->landscape_ : CheckLandscapeOrientation();
}

bool OrientationMonitor::CheckLandscapeOrientation() {
    const eng::ScreenOrientation o = eng::Engine::Current().App().facts.orientation;
    return o == eng::ScreenOrientation::LandscapeLeft || o == eng::ScreenOrientation::LandscapeRight;
}

void OrientationMonitor::AgentAwake() {
    // Without this start value a launch in landscape would count as a turn.
    landscape_ = CheckLandscapeOrientation();
}

void OrientationMonitor::Update() {
    if (!IsAgent() || !changed_ || !*changed_) return;
    const bool now = CheckLandscapeOrientation();
    if (now == landscape_) return;
    // Stored before the handlers run, so IsLandscape already gives them the new value.
    landscape_ = now;
    eng::Log::Error("Changed");
    changed_->Invoke();
}

void OrientationMonitor::ResetForNewRun() {
    changed_.reset();
}

}  // namespace Quillo
