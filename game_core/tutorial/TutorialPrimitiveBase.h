#pragma once
// A gesture of the finger hints: its settings, its callback lists, and the five operations a gesture
// fills in. A gesture is built by a game, handed to one tutorial (which sets its finger) and played
// by it. Gestures are held by shared pointers so that a callback that drops the last holder of its
// tutorial does not pull the gesture from under the running callback list.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game_core/tutorial/Finger.h"

namespace Quillo_Tutorials {

class TutorialPrimitiveBase : public std::enable_shared_from_this<TutorialPrimitiveBase> {
public:
    using Callback = std::function<void()>;

    // Room for the game's own completion steps and the tutorial's, so that handing the gesture to a
    // tutorial mid-game grows nothing.
    TutorialPrimitiveBase() { onCompleteCallbacks.reserve(kCompleteRoom); }
    virtual ~TutorialPrimitiveBase() = default;
    static constexpr std::size_t kCompleteRoom = 4;

    std::vector<Callback> onStartCallbacks;
    std::vector<Callback> onCompleteCallbacks;
    std::vector<Callback> onStepCompleteCallbacks;
    std::vector<Callback> onPauseCallbacks;
    std::vector<Callback> onUpdateCallbacks;
    std::vector<Callback> onWaypointChangeCallbacks;
    int loops = 1;  // -1: endless
    eng::LoopType loopType = eng::LoopType::Restart;
    float duration = 1;  // seconds; only the gestures that take a duration
    float delay = 0;     // seconds before the tween starts
    eng::Ease ease = eng::Ease::Linear;
    bool speedBased = false;
    bool unscaledTime = false;
    eng::Ref<Finger> finger;  // set by the tutorial that owns the gesture; held as a handle

    // Ends the gesture's tween (without its completion callbacks, unless the gesture says otherwise).
    virtual void Kill() = 0;
    virtual void Pause() = 0;
    // Ends the gesture now and runs its completion callbacks.
    virtual void Complete() = 0;
    virtual void DefineAnimation() {}
    virtual void CreateTweens() {}
    // Ends the tween with no callback at all: the owner is going away.
    virtual void Discard() { Kill(); }

    void SetFinger(Finger* f) { finger = f; }
    // Shows the finger, sets its animation, builds the tween.
    void Play();
    // Runs the callbacks in order; one that throws ends the run and the error reaches the caller.
    void StartCallbacks(const std::vector<Callback>& list);

    // Fluent setters, returning the gesture as a T (none when it is no T).
    template <class T = TutorialPrimitiveBase>
    T* OnStart(Callback c) {
        return Append(onStartCallbacks, std::move(c)).template As<T>();
    }
    template <class T = TutorialPrimitiveBase>
    T* OnComplete(Callback c) {
        return Append(onCompleteCallbacks, std::move(c)).template As<T>();
    }
    template <class T = TutorialPrimitiveBase>
    T* OnPause(Callback c) {
        return Append(onPauseCallbacks, std::move(c)).template As<T>();
    }
    template <class T = TutorialPrimitiveBase>
    T* OnStepComplete(Callback c) {
        return Append(onStepCompleteCallbacks, std::move(c)).template As<T>();
    }
    template <class T = TutorialPrimitiveBase>
    T* OnUpdate(Callback c) {
        return Append(onUpdateCallbacks, std::move(c)).template As<T>();
    }
    template <class T = TutorialPrimitiveBase>
    T* OnWayPointChange(Callback c) {
        return Append(onWaypointChangeCallbacks, std::move(c)).template As<T>();
    }
    template <class T = TutorialPrimitiveBase>
    T* SetDelay(float seconds) {
        delay = seconds;
        return As<T>();
    }
    template <class T = TutorialPrimitiveBase>
    T* SetLoops(int count, eng::LoopType type) {
        loops = count;
        loopType = type;
        return As<T>();
    }
    template <class T = TutorialPrimitiveBase>
    T* SetSpeedBase() {
        speedBased = true;
        return As<T>();
    }
    template <class T = TutorialPrimitiveBase>
    T* SetEase(eng::Ease e) {
        ease = e;
        return As<T>();
    }
    template <class T = TutorialPrimitiveBase>
    T* SetUpdate(bool unscaled) {
        unscaledTime = unscaled;
        return As<T>();
    }

protected:
    // The tween parameters: callbacks, loops, ease, time mode, delay, speed-based. The pause
    // callbacks are not given to the tween. Only a path passes way-points: `path` says whether the
    // tween is one (another would never call its way-point callback).
    template <class Self>
    void ApplyParams(eng::BasicTween<Self>& t, bool path = false) {
        t.SetEase(ease)
            .SetLoops(loops, loopType)
            .SetUnscaled(unscaledTime)
            .SetDelay(delay)
            .SetSpeedBased(speedBased);
        t.OnStart(Runner(&TutorialPrimitiveBase::onStartCallbacks))
            .OnUpdate(Runner(&TutorialPrimitiveBase::onUpdateCallbacks))
            .OnStepComplete(Runner(&TutorialPrimitiveBase::onStepCompleteCallbacks))
            .OnComplete(Runner(&TutorialPrimitiveBase::onCompleteCallbacks));
        if (path) t.OnWaypointChange([this](int) { StartCallbacks(onWaypointChangeCallbacks); });
        LinkToFinger(t);
    }
    // The gesture's tweens die quietly with the finger object (a scene change).
    void LinkToFinger(const eng::TweenHandle& t) const;
    // A tween callback that runs one of this gesture's lists.
    eng::Delegate<> Runner(std::vector<Callback> TutorialPrimitiveBase::*list) {
        return [this, list] { StartCallbacks(this->*list); };
    }
    // The finger, or null when it is gone or not set yet.
    Finger* FingerOrNull() const { return finger.Get(); }
    eng::Transform* FingerTransformOrNull() const;
    // Makes the finger a child of the object at once, keeping its world position. Needs the finger;
    // without it (or the object) the gesture's SetParent is logged and nothing changes.
    bool AttachFinger(eng::Transform* target, const char* gesture) const;

private:
    struct Appended {
        TutorialPrimitiveBase* self;
        template <class T>
        T* As() const {
            return dynamic_cast<T*>(self);
        }
    };
    Appended Append(std::vector<Callback>& list, Callback c) {
        list.push_back(std::move(c));
        return {this};
    }
    template <class T>
    T* As() {
        return dynamic_cast<T*>(this);
    }
};

// The gestures' own wrappers, typed as the gesture.
template <class Derived>
class Gesture : public TutorialPrimitiveBase {
public:
    Derived& OnStart(Callback c) { return Self(TutorialPrimitiveBase::OnStart(std::move(c))); }
    Derived& OnComplete(Callback c) { return Self(TutorialPrimitiveBase::OnComplete(std::move(c))); }
    Derived& OnPause(Callback c) { return Self(TutorialPrimitiveBase::OnPause(std::move(c))); }
    Derived& OnStepComplete(Callback c) { return Self(TutorialPrimitiveBase::OnStepComplete(std::move(c))); }
    Derived& OnUpdate(Callback c) { return Self(TutorialPrimitiveBase::OnUpdate(std::move(c))); }
    Derived& SetDelay(float seconds) { return Self(TutorialPrimitiveBase::SetDelay(seconds)); }

private:
    Derived& Self(TutorialPrimitiveBase*) { return static_cast<Derived&>(*this); }
};

}  // namespace Quillo_Tutorials
