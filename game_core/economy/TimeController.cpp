/*
 * Counts down by taking each frame's time off `_leftTime` and shows the remaining share of
 * `_overallTime` on the dial and arrow. StartCount and Continue both go through StartRoutineOf,
 * which re-arms the one Count routine and starts it. That routine calls back into CountStep every
 * frame until CountStep reports the end and raises the event. A scene activates the timer before
 * StartCount, since an inactive object runs no routine; Continue activates it by itself.
 */
#include "game_core/economy/TimeController.h"

#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/SceneData.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {

constexpr const char* kTimerClip = "Timer";
constexpr const char* kSlideClip = "Zvyk zaleta";

// A count or a continuation, stepped once when started and then once a frame on the timer.
// One object a timer, armed again for each count, so that starting a count allocates nothing. A
// stopped count's routine is never stepped again, so re-arming it cannot wake the old one.
class Count : public eng::IRoutine {
public:
    explicit Count(TimeController& timer) : timer_(&timer) {}
    void Arm(bool continuation, int seconds) {
        continuation_ = continuation;
        seconds_ = seconds;
        first_ = true;
    }
    eng::Wait Step() override {
        TimeController* timer = timer_.Get();
        // The flag is read and cleared before CountStep runs, because a listener of the end event
        // may start a new count, which arms this same object again. Clearing it afterwards would
        // wipe that new first step.
        const bool first = first_;
        first_ = false;
        if (!timer || !timer->CountStep(continuation_, first, seconds_)) return eng::Wait::Finished();
        return eng::Wait::NextFrame();
    }

private:
    eng::Ref<TimeController> timer_;
    bool continuation_ = false;
    int seconds_ = 0;
    bool first_ = true;
};

}  // namespace

TimeController* TimeController::Instance() {
    if (TimeController* live = _instance.Get()) return live;
    eng::GameObject* clone = eng::InstantiateTemplate(_prefabPath);
    TimeController* timer = clone ? clone->GetComponent<TimeController>() : nullptr;
    if (!timer) {
        // A template without the component is dropped and replaced by a bare object, so callers
        // need no null check.
        eng::Log::Error(std::string("TimeController: no timer template at ") + _prefabPath +
                        "; the count runs without a dial");
        if (clone) eng::Destroy(clone);
        clone = eng::GameObject::Create("TimeController");
        timer = clone->AddComponent<TimeController>();
    }
    clone->SetName("TimeController");
    _instance = timer;
    return timer;
}

void TimeController::Awake() {
    gameObject().MarkPersistent();
    _count = std::make_shared<Count>(*this);
}

// Zeroing `_leftTime` raises nothing here; the next CountStep finds no time left and ends the
// count in the usual way.
void TimeController::Update() {
    // The key that ends the count is a developer's shortcut; on a child's device it does nothing.
    if (eng::Engine::Current().App().facts.isDevelopment && eng::Input::GetKeyDown(eng::KeyCode::E))
        _leftTime = 0;
}

float TimeController::TimeToArrowAngle() const {
    const eng::Image* image = dial.Get();
    return 1.0f - (image ? image->fillAmount : _fill);
}

// With a quarter of the time left, v is 0.25: the fill becomes 0.75 and the arrow stands at 90
// degrees.
void TimeController::TimeToArrowAngle(float v) {
    _fill = eng::math::Clamp01(1.0f - v);
    if (eng::Image* image = dial.Get()) image->SetFillAmount(1.0f - v);
    if (eng::RectTransform* a = arrow.Get()) a->transform().SetLocalEulerAngles({0, 0, v * 360.0f});
}

void TimeController::ActivateTimer(eng::Vector3 startTimerPosition, bool continueTimer) {
    // A continuation that already ran out has no overall time: its dial shows the time over.
    if (!continueTimer)
        TimeToArrowAngle(1);
    else
        TimeToArrowAngle(_overallTime > 0 ? _leftTime / _overallTime : 0);
    gameObject().SetActive(true);
    if (eng::RectTransform* panel = _mainObject.Get())
        panel->SetAnchoredPosition({startTimerPosition.x, startTimerPosition.y});
}

void TimeController::ShowTimer(eng::Vector3 endTimerPosition, float activatingTime) {
    if (eng::RectTransform* panel = _mainObject.Get())
        eng::tween::AnchorPosition(*panel, {endTimerPosition.x, endTimerPosition.y}, activatingTime);
    AudioPlayer::Instance()->Play(kSlideClip, 0, 1, false);
}

void TimeController::HideTimer(eng::Vector3 startTimerPosition, float activatingTime) {
    AudioPlayer::Instance()->Stop(kTimerClip, 0);
    AudioPlayer::Instance()->Play(kSlideClip, 0, 1, false);
    if (eng::RectTransform* panel = _mainObject.Get())
        eng::tween::AnchorPosition(*panel, {startTimerPosition.x, startTimerPosition.y}, activatingTime);
}

void TimeController::StartRoutineOf(bool continuation, int seconds) {
    // The old routine must stop first, as both counts would share one Count object.
    if (!_coroutine.IsNone()) StopRoutine(_coroutine);
    _coroutine = {};
    AudioPlayer::Instance()->Play(kTimerClip, 0, 0.5f, true);
    if (continuation) gameObject().SetActive(true);
    // An inactive host runs no routine: the callers activate the timer first.
    if (!gameObject().ActiveInHierarchy()) return;
    if (!_count) _count = std::make_shared<Count>(*this);
    // Arming comes before the start because the first step runs inside StartRoutine.
    static_cast<Count&>(*_count).Arm(continuation, seconds);
    _coroutine = StartRoutine(_count);
}

void TimeController::StartCount(int seconds) {
    StartRoutineOf(false, seconds);
}

void TimeController::Continue() {
    StartRoutineOf(true, 0);
}

bool TimeController::CountStep(bool continuation, bool first, int seconds) {
    if (first && !continuation) {
        _startTime = static_cast<float>(eng::Time().Time());
        _endTime = _startTime + static_cast<float>(seconds);
        _leftTime = _overallTime = static_cast<float>(seconds);
    }
    // The test precedes the subtraction, so the end comes one step after the time is used up: 0.01
    // s left and a 0.016 s frame give -0.006, and the next step raises the event. A count of 0
    // seconds ends on its first step.
    if (_leftTime > 0) {
        _leftTime -= eng::Time().DeltaTime();
        TimeToArrowAngle(_overallTime > 0 ? _leftTime / _overallTime : 0);
        return true;
    }
    if (continuation) _leftTime = _overallTime = _startTime = _endTime = 0;
    // The handle is cleared before the event, so that a listener starting a new count does not try
    // to stop this finished one.
    _coroutine = {};
    TimeIsOverEvent.Raise();
    return false;
}

void TimeController::StopCount() {
    AudioPlayer::Instance()->Stop(kTimerClip, 0);
    if (!_coroutine.IsNone()) StopRoutine(_coroutine);
    _coroutine = {};
}

void TimeController::DeactivateTimer() {
    gameObject().SetActive(false);
    // Deactivation has already ended the routine, so just the handle is dropped; `_leftTime` stays
    // for a later Continue.
    _coroutine = {};
    _fill = 0;
    if (eng::Image* image = dial.Get()) image->SetFillAmount(0);
    if (eng::RectTransform* a = arrow.Get()) a->transform().SetLocalEulerAngles({0, 0, 0});
}
