/*
 * Forwards the engine's pause, focus and quit callbacks to static events, which do not depend on
 * the life of one component. Subscribing through a proxy first creates the agent and then the
 * event, so a component exists to receive the callbacks. Each callback checks that it runs on the
 * agent, which keeps a second component from raising the same event again.
 */
#include "framework/core/ApplicationEventAgent.h"

namespace Quillo {

namespace {
template <class E, class H>
void AddTo(std::unique_ptr<E>& event, H h) {
    ApplicationEventAgent::CheckAgent();
    if (!event) event = std::make_unique<E>();
    *event += std::move(h);
}
template <class E, class H>
void RemoveFrom(std::unique_ptr<E>& event, const H& h) {
    if (event) *event -= h;
}
}  // namespace

// The lambdas capture nothing, so they convert to the plain function pointers the proxy holds;
// they reach the events as static members.
const AgentEventProxy<bool> ApplicationEventAgent::OnPause{
    [](eng::Delegate<bool> h) { AddTo(applicationPause, std::move(h)); },
    [](const eng::Delegate<bool>& h) { RemoveFrom(applicationPause, h); }};
const AgentEventProxy<bool> ApplicationEventAgent::OnFocus{
    [](eng::Delegate<bool> h) { AddTo(applicationFocus, std::move(h)); },
    [](const eng::Delegate<bool>& h) { RemoveFrom(applicationFocus, h); }};
const AgentEventProxy<> ApplicationEventAgent::OnQuit{
    [](eng::Delegate<> h) { AddTo(applicationQuit, std::move(h)); },
    [](const eng::Delegate<>& h) { RemoveFrom(applicationQuit, h); }};

void ApplicationEventAgent::OnApplicationPause(bool paused) {
    if (IsAgent() && applicationPause) applicationPause->Invoke(paused);
}

void ApplicationEventAgent::OnApplicationFocus(bool focused) {
    if (IsAgent() && applicationFocus) applicationFocus->Invoke(focused);
}

void ApplicationEventAgent::OnApplicationQuit() {
    if (!IsAgent()) return;
    if (applicationQuit) applicationQuit->Invoke();
    eng::Engine::Current().Settings().Save();
}

void ApplicationEventAgent::ResetForNewRun() {
    applicationPause.reset();
    applicationFocus.reset();
    applicationQuit.reset();
}

}  // namespace Quillo
