/*
 * Runs a particle effect as a small state machine with clocks, and draws it as a single square.
 * Play starts or resumes emission, Update advances the cycle and then, once emission has ended,
 * waits out the particle lifetime before the state becomes Stopped. A plain stop takes that same
 * waiting path, while a clearing stop, also used on disable, skips it. The renderer reads the
 * system on its own object and adds an item only while the estimated count is above zero.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"

namespace eng {

namespace {
// The systems of `o`'s active tree, the object first, then its children depth first (as
// GetComponentsInChildren lists them), walked without collecting them.
template <class F>
void ForSystemsIn(GameObject& o, F& f) {
    // An inactive object ends the walk for its whole subtree, so nothing below it is visited.
    if (!o.ActiveInHierarchy()) return;
    for (const auto& c : o.Components())
        if (c->IsAlive())
            if (auto* p = ComponentCast<ParticleSystem>(c.get())) f(*p);
    for (int i = 0; i < o.ChildCount(); ++i)
        if (GameObject* child = o.Child(i); child->IsAlive()) ForSystemsIn(*child, f);
}

// Calls `f` once for `self` in every case: directly when the walk is not asked for or would skip
// it, otherwise through the walk.
template <class F>
void ForSystems(ParticleSystem& self, bool withChildren, F&& f) {
    // The system itself always, first when the walk would not reach it.
    if (!withChildren || !self.IsAlive() || !self.gameObject().ActiveInHierarchy()) f(self);
    if (withChildren) ForSystemsIn(self.gameObject(), f);
}
}  // namespace

bool ParticleSystem::IsEmitting() const { return state_ == State::Playing && emitting_ && emissionEnabled; }

bool ParticleSystem::HasParticles() const { return state_ != State::Stopped || hasParticles_; }

int ParticleSystem::ParticleCount() const {
    // Switching the emission module off reports zero at once, even while the state still counts as
    // playing.
    if (!hasParticles_ || !emissionEnabled) return 0;
    const float window = std::min(emittedFor_, std::max(startLifetime, 0.0f));
    // Rate 10 and lifetime 1 give 3 after 0.25 s (2.5 rounded) and stay at 10 from 1 s on. The
    // floor of 1 keeps a system that has just started visible to the renderer.
    return std::max(1, static_cast<int>(std::lround(rateOverTime * window)));
}

void ParticleSystem::PlaySelf() {
    // Only an emitting system ignores the call; one that is waiting for its last particles starts
    // a new cycle.
    if (state_ == State::Playing && emitting_) return;
    // Leaving Paused keeps the clocks, so the cycle goes on from where it was held.
    if (state_ != State::Paused) {
        cycleTime_ = 0;
        emittedFor_ = 0;
        sinceEmitEnd_ = 0;
    }
    state_ = State::Playing;
    emitting_ = true;
    hasParticles_ = true;
}

void ParticleSystem::StopSelf(ParticleStopBehavior behavior) {
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) {
        state_ = State::Stopped;
        emitting_ = false;
        hasParticles_ = false;
        cycleTime_ = 0;
        return;
    }
    if (state_ == State::Stopped) return;
    // Without this check, a repeated stop would reset the wait and keep the system playing longer.
    if (emitting_) {
        emitting_ = false;
        sinceEmitEnd_ = 0;
    }
    // This also takes a paused system out of Paused, since Update advances the wait only while
    // Playing.
    state_ = State::Playing;  // plays on while the last particles live
}

void ParticleSystem::Play(bool withChildren) {
    ForSystems(*this, withChildren, [](ParticleSystem& p) { p.PlaySelf(); });
}
void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForSystems(*this, withChildren, [behavior](ParticleSystem& p) { p.StopSelf(behavior); });
}
void ParticleSystem::Pause(bool withChildren) {
    ForSystems(*this, withChildren, [](ParticleSystem& p) {
        if (p.state_ == State::Playing) p.state_ = State::Paused;
    });
}
void ParticleSystem::Clear(bool withChildren) {
    ForSystems(*this, withChildren, [](ParticleSystem& p) {
        p.emittedFor_ = 0;
        // Particles count as present again straight away only if the system is emitting right now.
        p.hasParticles_ = p.IsEmitting();
    });
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() { StopSelf(ParticleStopBehavior::StopEmittingAndClear); }

void ParticleSystem::Update() {
    if (state_ != State::Playing) return;
    const float dt = Engine::Current().Time().DeltaTime();
    if (emitting_) {
        cycleTime_ += dt;
        emittedFor_ += dt;
        if (cycleTime_ >= duration) {
            if (looping && duration > 0) {
                // The remainder carries over, so the cycle does not drift: 5.2 s into a 5 s cycle
                // becomes 0.2. The duration check above keeps zero out of the division.
                cycleTime_ = std::fmod(cycleTime_, duration);
            } else {
                // The cycle is over: the particles still live for their lifetime.
                sinceEmitEnd_ = cycleTime_ - duration;
                cycleTime_ = duration;
                emitting_ = false;
            }
        }
    } else {
        sinceEmitEnd_ += dt;
    }
    // Tested in the same frame emission ends, so a lifetime of zero stops the system without
    // another update.
    if (!emitting_ && sinceEmitEnd_ >= startLifetime) {
        state_ = State::Stopped;
        hasParticles_ = false;
    }
}

Bounds ParticleSystemRenderer::GetBounds() const {
    const ParticleSystem* ps = GetComponent<ParticleSystem>();
    const float s = ps ? ps->startSize : 0;
    return {gameObject().transform().Position(), {s, s, 0}};
}

void ParticleSystemRenderer::Collect(DrawList& list) const {
    const ParticleSystem* ps = GetComponent<ParticleSystem>();
    if (!ps || !ps->IsActiveAndEnabled() || ps->ParticleCount() == 0) return;
    DrawItem& item = AddItem(list, DrawKind::Particles);
    const Vector2 c = gameObject().transform().Position().XY();
    const float h = ps->startSize * 0.5f;
    // Counter-clockwise from the bottom-left, as DrawItem expects; size 0.2 reaches 0.1 to each
    // side of the object.
    item.corners = {Vector2{c.x - h, c.y - h}, Vector2{c.x + h, c.y - h}, Vector2{c.x + h, c.y + h}, Vector2{c.x - h, c.y + h}};
    item.color = ps->startColor;
}

}  // namespace eng
