#pragma once
// A particle system stand-in: no particles are simulated, only the state that game code reads and
// steers (playing, emitting, looping, duration, particle lifetime), in scaled time.
#include "engine/render/Renderer.h"

namespace eng {

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Component {
public:
    // Scene data fields.
    float duration = 5;        // seconds of one emission cycle
    bool looping = true;       // may be switched while playing
    bool playOnAwake = true;   // plays whenever its object becomes active
    float startLifetime = 1;   // seconds a particle lives (the longest)
    float startSize = 0.2f;    // world units, the drawn square of the stand-in
    Color startColor = Color::White();
    bool emissionEnabled = true;  // emission module on/off: off emits nothing while playing
    float rateOverTime = 10;      // particles per second, for the particle count

    // Plays this system and, with `withChildren`, every system under its object (active ones).
    // Playing again from a stop starts a new cycle; playing while playing does nothing.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    // Zero-argument forms for calls by name (animation events, data-bound listeners).
    void PlayAll() { Play(true); }
    void StopAll() { Stop(true); }
    // Removes the live particles (emission goes on if playing).
    void Clear(bool withChildren = true);

    // Playing: started and not finished (a non-looping system stops after its duration plus the
    // particle lifetime; a stopped one after the lifetime of its last particles).
    bool IsPlaying() const { return state_ == State::Playing; }
    bool IsEmitting() const;
    bool IsPaused() const { return state_ == State::Paused; }
    bool IsStopped() const { return state_ == State::Stopped; }
    bool HasParticles() const;  // playing, or particles still live
    // Seconds into the current cycle.
    float Time() const { return cycleTime_; }
    // An estimate: particles emitted over the last lifetime.
    int ParticleCount() const;
    bool Looping() const { return looping; }
    void SetLooping(bool loop) { looping = loop; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    enum class State { Stopped, Playing, Paused };
    void PlaySelf();
    void StopSelf(ParticleStopBehavior behavior);

    State state_ = State::Stopped;
    float cycleTime_ = 0;      // seconds into the cycle
    bool emitting_ = false;    // the cycle still emits (not past a non-looping end, not stopped)
    float sinceEmitEnd_ = 0;   // seconds since emission ended
    float emittedFor_ = 0;     // seconds of emission, for the count
    bool hasParticles_ = false;
};

// Draws a particle system; carries its sorting layer and order. Added with the system when missing.
class ParticleSystemRenderer : public Renderer {
public:
    Bounds GetBounds() const override;
    void Collect(DrawList& list) const override;
};

}  // namespace eng
