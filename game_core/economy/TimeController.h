#pragma once
// The countdown dial in a screen corner and the count behind it: a radial fill that grows as the time
// runs out and an arrow that turns back to its start. One instance, made on first use from its
// template and kept across scene loads, so that a count begun in a sorting scene goes on in its
// cooking scene. The count follows the time scale: a paused game freezes it.
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace eng {
class Image;
class RectTransform;
}  // namespace eng

class TimeController : public eng::Component {
public:
    static constexpr const char* _prefabPath = "Game/Prefabs/Canvas_Timer";

    // Template fields, held as handles. `dial` is the field "transform" (the dial image with a
    // radial fill), `arrow` turns about the screen axis, `_mainObject` is the panel that slides.
    eng::Ref<eng::Image> dial;
    eng::Ref<eng::RectTransform> arrow;
    eng::Ref<eng::RectTransform> _mainObject;

    // Raised when a count ends; a plain multicast event.
    eng::Event<> TimeIsOverEvent;

    // The one timer; made from the template (or, without it, as a bare object that counts but shows
    // nothing) when no live one exists. Never null.
    static TimeController* Instance();
    static TimeController* InstanceIfMade() { return _instance.Get(); }

    void Awake() override;
    void Update() override;

    // Sets the dial (full time, or what is left of a count being continued), activates the timer and
    // puts the panel at `startTimerPosition` (x, y), from where it then slides in.
    void ActivateTimer(eng::Vector3 startTimerPosition, bool continueTimer);
    // Slides the panel to (x, y) over `activatingTime` seconds of game time.
    void ShowTimer(eng::Vector3 endTimerPosition, float activatingTime);
    // Stops the ticking and slides the panel back; the count itself goes on.
    void HideTimer(eng::Vector3 startTimerPosition, float activatingTime);
    // A new count of `seconds`; the timer must be active (else only the ticking starts).
    void StartCount(int seconds);
    // Counts on from the present LeftTime against the present OverallTime (a scene that follows
    // its pair's scene does this instead of StartCount). No time left: the event is raised inside.
    void Continue();
    // Stops the ticking and the count, without the event; LeftTime keeps its value.
    void StopCount();
    // Hides the timer, which ends a count without the event, and empties the dial.
    void DeactivateTimer();

    // Seconds.
    float LeftTime() const { return _leftTime; }
    void LeftTime(float seconds) { _leftTime = seconds; }
    float StartTime() const { return _startTime; }
    float EndTime() const { return _endTime; }
    float OverallTime() const { return _overallTime; }
    // The part of the time left, 0..1: writing sets the fill to 1 - v and the arrow to v * 360 degrees.
    float TimeToArrowAngle() const;
    void TimeToArrowAngle(float v);

    // One step of a count; true while it goes on.
    bool CountStep(bool continuation, bool first, int seconds);

    static void ResetForNewRun() { _instance.Reset(); }

private:
    void StartRoutineOf(bool continuation, int seconds);

    static inline eng::Ref<TimeController> _instance;

    eng::RoutineHandle _coroutine;
    std::shared_ptr<eng::IRoutine> _count;  // the count's routine, made at Awake and re-armed
    float _leftTime = 0;
    float _startTime = 0;
    float _endTime = 0;
    float _overallTime = 0;
    float _fill = 0;  // the fill shown when the template has no dial
};
