/*
 * Polls the watched keys at each Update and passes those that went down to one shared event.
 * Handlers and keys are static, so they do not depend on the agent object, which just supplies the
 * updates. Losing the last handler or the last key turns the agent off; a new handler, or a first
 * key with a handler at hand, turns it on.
 */
#include "framework/screen/KeyListener.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace Quillo {

const AgentEventProxy<int> KeyListener::OnKeyPressed{&KeyListener::Add, &KeyListener::Remove};

void KeyListener::Add(eng::Delegate<int> h) {
    KeyListener* agent = CheckAgent();
    if (!on_key_pressed_) on_key_pressed_ = std::make_unique<SafeEvent<int>>();
    *on_key_pressed_ += std::move(h);
    // If CheckAgent wakes a new agent, AgentAwake may find no handler yet and switch it off; this
    // switches it on again.
    if (agent) agent->SetEnabled(true);
}

void KeyListener::Remove(const eng::Delegate<int>& h) {
    if (!on_key_pressed_) return;
    *on_key_pressed_ -= h;
    if (on_key_pressed_->Count() == 0)
        if (KeyListener* agent = Agent()) agent->SetEnabled(false);
}

void KeyListener::AddKey(int key, eng::Delegate<int> on_pressed) {
    // RemoveKey switched the agent off with the last key, so the first new key has to wake it.
    if (keys_.empty())
        if (KeyListener* agent = Agent(); agent && (on_pressed || (on_key_pressed_ && *on_key_pressed_)))
            agent->SetEnabled(true);
    if (std::find(keys_.begin(), keys_.end(), key) == keys_.end()) keys_.push_back(key);
    if (on_pressed) Add(std::move(on_pressed));
}

void KeyListener::RemoveKey(int key) {
    keys_.remove(key);
    if (keys_.empty())
        if (KeyListener* agent = Agent()) agent->SetEnabled(false);
}

void KeyListener::AgentAwake() {
    if (!on_key_pressed_ || !*on_key_pressed_) SetEnabled(false);
}

void KeyListener::Update() {
    if (!IsAgent() || !on_key_pressed_) return;
    if (isLoadingLevel && isLoadingLevel()) return;
    // A copy of the watched keys (on the stack), since a handler may add or remove keys.
    int keys[32];
    int n = 0;
    for (int key : keys_)
        if (n < 32) keys[n++] = key;
    for (int i = 0; i < n; ++i)
        if (keys[i] > 0 && keys[i] < eng::kKeyCodeLimit &&
            eng::Input::GetKeyDown(static_cast<eng::KeyCode>(keys[i])))
            on_key_pressed_->Invoke(keys[i]);
}

void KeyListener::ResetForNewRun() {
    on_key_pressed_.reset();
    keys_ = {Escape};
}

}  // namespace Quillo
