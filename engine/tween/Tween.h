#pragma once
// Handles to tweens. A handle is a slot and a generation in the global tween manager: it never owns
// the tween and reads as inactive once the tween completed or was killed, so game code may keep it
// across frames. Every call on a dead handle is a harmless no-op (false, 0).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Delegate.h"
#include "engine/tween/Ease.h"

namespace eng {

class GameObject;
class Object;
class Scene;

enum class LoopType : std::uint8_t {
    Restart,      // each loop starts again from the start value
    Yoyo,         // every second loop runs backwards
    Incremental,  // each loop continues from where the last one ended
};

// Which delta a tween advances by: the scaled one (follows the time scale) or the unscaled one.
// Unscaled means independent of the time scale; a pause of all tweens still stops it.
enum class TimeMode : std::uint8_t { Scaled, Unscaled };

namespace detail {
class TweenCore;
}

struct TweenId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0 = none
    constexpr bool IsNone() const { return generation == 0; }
    constexpr bool operator==(const TweenId&) const = default;
};

// The queries and controls every tween shares; setters are in BasicTween below.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(TweenId id) : id_(id) {}

    TweenId Id() const { return id_; }
    bool IsNone() const { return id_.IsNone(); }
    // Exists, not killed, not completed.
    bool IsActive() const;
    // Active, not paused (also true while it waits out its delay). A tween inside a sequence plays
    // while its sequence plays.
    bool IsPlaying() const;
    bool IsPaused() const;
    // Ran to its end (kept until the manager reuses the handle's slot, long after).
    bool IsComplete() const;
    bool IsStarted() const;
    bool IsInSequence() const;
    // Seconds: one loop, or all loops (-1 for endless); the delay is not included.
    float Duration(bool includeLoops = true) const;
    // Seconds played since its start (after the delay): within the current loop, or over all loops.
    float Elapsed(bool includeLoops = true) const;
    int Loops() const;
    int CompletedLoops() const;

    // Stops it at once. complete: a finite tween first jumps to the end of all its loops and runs its
    // completion callbacks; an endless one runs none, and punches and shakes come to rest.
    void Kill(bool complete = false) const;
    void Complete() const { Kill(true); }
    void Pause() const;
    void Play() const;
    // Back to its start values and the start of its delay, playing.
    void Restart() const;

    bool operator==(const TweenHandle& o) const { return id_ == o.id_; }

protected:
    detail::TweenCore* Core() const;       // live, not killed; null otherwise
    detail::TweenCore* Settable() const;   // as Core, and not locked by a started sequence
    TweenId id_;
};

// Fluent set-up: tween.SetEase(Ease::OutBack).SetDelay(0.2f).SetLoops(2).OnComplete(...).
// Options are read when the tween starts (after its delay), so set them in the creating call.
template <class Self>
class BasicTween : public TweenHandle {
public:
    using TweenHandle::TweenHandle;

    Self& SetEase(Ease ease);
    Self& SetEase(Ease ease, float overshootOrAmplitude);
    Self& SetEase(Ease ease, float amplitude, float period);
    Self& SetDelay(float seconds);
    // count -1: endless.
    Self& SetLoops(int count, LoopType type = LoopType::Restart);
    Self& SetUpdate(TimeMode mode);
    Self& SetUnscaled(bool unscaled = true) { return SetUpdate(unscaled ? TimeMode::Unscaled : TimeMode::Scaled); }
    // The duration given at creation is read as units (or degrees) per second.
    Self& SetSpeedBased(bool speedBased = true);
    // The end value is an offset from the start value (computed when the tween starts).
    Self& SetRelative(bool relative = true);
    // Swaps the ends: the tween runs from the given value to the value found at its start.
    Self& From(bool relative = false);
    Self& SetId(int id);
    Self& SetId(std::string_view id);
    // Held as a handle, not owned: used by safe mode and by the kills by target or object.
    Self& SetTarget(const Object* target);
    // The tween dies (quietly, by safe mode) with this object or with this scene.
    Self& SetLink(const GameObject* owner);
    Self& SetLink(const Scene& owner);

    Self& OnStart(Delegate<> callback);
    Self& OnPlay(Delegate<> callback);
    Self& OnUpdate(Delegate<> callback);
    Self& OnStepComplete(Delegate<> callback);
    Self& OnComplete(Delegate<> callback);
    Self& OnKill(Delegate<> callback);
    Self& OnPause(Delegate<> callback);
    // Paths: 0 at the start, then the index of each way point reached.
    Self& OnWaypointChange(Delegate<int> callback);

private:
    Self& self() { return static_cast<Self&>(*this); }
};

class Tween : public BasicTween<Tween> {
public:
    using BasicTween<Tween>::BasicTween;
};

// Children are played by the sequence on its own clock and cannot be controlled one by one. A
// sequence is locked at its first update: later changes are refused with an error.
class Sequence : public BasicTween<Sequence> {
public:
    using BasicTween<Sequence>::BasicTween;
    operator Tween() const { return Tween(id_); }

    // After the current end.
    Sequence& Append(const TweenHandle& tween);
    // Alongside the tween appended (or inserted) last.
    Sequence& Join(const TweenHandle& tween);
    // At a time in seconds from the sequence's start.
    Sequence& Insert(float atSeconds, const TweenHandle& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(Delegate<> callback);
    Sequence& InsertCallback(float atSeconds, Delegate<> callback);
};

namespace detail {
// Option setters shared by every handle type (definitions in Tween.cpp).
void SetEase(TweenCore* core, Ease ease, const EaseParams& params);
void SetDelay(TweenCore* core, float seconds);
void SetLoops(TweenCore* core, int count, LoopType type);
void SetUpdate(TweenCore* core, TimeMode mode);
void SetSpeedBased(TweenCore* core, bool on);
void SetRelative(TweenCore* core, bool on);
void SetFrom(TweenCore* core, bool relative);
void SetId(TweenCore* core, int id);
void SetId(TweenCore* core, std::string_view id);
void SetTarget(TweenCore* core, const Object* target);
void SetLink(TweenCore* core, const GameObject* owner);
void SetLink(TweenCore* core, const Scene& owner);
enum class CallbackKind : std::uint8_t { Start, Play, Update, StepComplete, Complete, Kill, Pause };
void AddCallback(TweenCore* core, CallbackKind kind, Delegate<> callback);
void AddWaypointCallback(TweenCore* core, Delegate<int> callback);
}  // namespace detail

template <class Self>
Self& BasicTween<Self>::SetEase(Ease ease) {
    detail::SetEase(Settable(), ease, {});
    return self();
}
template <class Self>
Self& BasicTween<Self>::SetEase(Ease ease, float overshootOrAmplitude) {
    detail::SetEase(Settable(), ease, {.overshoot = overshootOrAmplitude, .amplitude = overshootOrAmplitude});
    return self();
}
template <class Self>
Self& BasicTween<Self>::SetEase(Ease ease, float amplitude, float period) {
    detail::SetEase(Settable(), ease, {.amplitude = amplitude, .period = period});
    return self();
}
template <class Self>
Self& BasicTween<Self>::SetDelay(float seconds) {
    detail::SetDelay(Settable(), seconds);
    return self();
}
template <class Self>
Self& BasicTween<Self>::SetLoops(int count, LoopType type) {
    detail::SetLoops(Settable(), count, type);
    return self();
}
template <class Self>
Self& BasicTween<Self>::SetUpdate(TimeMode mode) {
    detail::SetUpdate(Settable(), mode);
    return self();
}
template <class Self>
Self& BasicTween<Self>::SetSpeedBased(bool speedBased) {
    detail::SetSpeedBased(Settable(), speedBased);
    return self();
}
template <class Self>
Self& BasicTween<Self>::SetRelative(bool relative) {
    detail::SetRelative(Settable(), relative);
    return self();
}
template <class Self>
Self& BasicTween<Self>::From(bool relative) {
    detail::SetFrom(Settable(), relative);
    return self();
}
template <class Self>
Self& BasicTween<Self>::SetId(int id) {
    detail::SetId(Core(), id);
    return self();
}
template <class Self>
Self& BasicTween<Self>::SetId(std::string_view id) {
    detail::SetId(Core(), id);
    return self();
}
template <class Self>
Self& BasicTween<Self>::SetTarget(const Object* target) {
    detail::SetTarget(Core(), target);
    return self();
}
template <class Self>
Self& BasicTween<Self>::SetLink(const GameObject* owner) {
    detail::SetLink(Core(), owner);
    return self();
}
template <class Self>
Self& BasicTween<Self>::SetLink(const Scene& owner) {
    detail::SetLink(Core(), owner);
    return self();
}
template <class Self>
Self& BasicTween<Self>::OnStart(Delegate<> callback) {
    detail::AddCallback(Core(), detail::CallbackKind::Start, std::move(callback));
    return self();
}
template <class Self>
Self& BasicTween<Self>::OnPlay(Delegate<> callback) {
    detail::AddCallback(Core(), detail::CallbackKind::Play, std::move(callback));
    return self();
}
template <class Self>
Self& BasicTween<Self>::OnUpdate(Delegate<> callback) {
    detail::AddCallback(Core(), detail::CallbackKind::Update, std::move(callback));
    return self();
}
template <class Self>
Self& BasicTween<Self>::OnStepComplete(Delegate<> callback) {
    detail::AddCallback(Core(), detail::CallbackKind::StepComplete, std::move(callback));
    return self();
}
template <class Self>
Self& BasicTween<Self>::OnComplete(Delegate<> callback) {
    detail::AddCallback(Core(), detail::CallbackKind::Complete, std::move(callback));
    return self();
}
template <class Self>
Self& BasicTween<Self>::OnKill(Delegate<> callback) {
    detail::AddCallback(Core(), detail::CallbackKind::Kill, std::move(callback));
    return self();
}
template <class Self>
Self& BasicTween<Self>::OnPause(Delegate<> callback) {
    detail::AddCallback(Core(), detail::CallbackKind::Pause, std::move(callback));
    return self();
}
template <class Self>
Self& BasicTween<Self>::OnWaypointChange(Delegate<int> callback) {
    detail::AddWaypointCallback(Core(), std::move(callback));
    return self();
}

}  // namespace eng
