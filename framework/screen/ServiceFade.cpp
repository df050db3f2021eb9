/*
 * Fades an overlay by stepping a canvas group's alpha in a routine, and reports progress to
 * receivers and a callback. FadeScreen starts a FadeJob, whose Step moves the alpha each frame
 * until Finish clears fadeJob_, hides a cleared overlay and runs the callback. One job is tracked
 * at a time: a new fade or SetAlpha first interrupts the running one, whose callback still runs.
 */
#include "framework/screen/ServiceFade.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "engine/core/Log.h"
#include "framework/core/CoroutineHandler.h"
#include "framework/core/Utils.h"

namespace Quillo {

// Without a handle there is no way to check the target, so the raw pointer is returned as it is.
IFadeCallbackReceiver* ServiceFade::Receiver::Get() const {
    if (handle.IsNone()) return ptr;
    return eng::ObjectTable::Instance().Resolve(handle) ? ptr : nullptr;
}

void ServiceFade::AddReceiver(IFadeCallbackReceiver* receiver) {
    if (!receiver) return;
    // An entry whose object is gone does not count as a duplicate, as a new receiver may sit at
    // the same address.
    for (const Receiver& r : receivers_)
        if (r.ptr == receiver && r.Get()) return;
    Receiver r{receiver, {}};
    if (const auto* o = dynamic_cast<const eng::Object*>(receiver)) r.handle = o->GetHandle();
    receivers_.push_back(r);
}

void ServiceFade::RemoveReceiver(IFadeCallbackReceiver* receiver) {
    receivers_.remove_if([&](const Receiver& r) { return r.ptr == receiver; });
}

namespace {
// The list type is deduced because ServiceFade::Receiver is private and cannot be named here.
// Handles are resolved just before each call, so an engine object destroyed by an earlier notice
// is skipped, and an exception does not keep the rest from being told.
template <class F>
void TellReceivers(std::list<F>& list, void (IFadeCallbackReceiver::*notice)()) {
    // A copy, since a receiver may add or remove receivers while it is told: on the stack for the few
    // receivers a game has, so that a fade's end allocates nothing.
    constexpr std::size_t kInline = 16;
    std::array<F, kInline> inlineCopy;
    std::vector<F> heapCopy;
    std::span<const F> copy;
    if (list.size() <= kInline) {
        std::copy(list.begin(), list.end(), inlineCopy.begin());
        copy = std::span<const F>(inlineCopy.data(), list.size());
    } else {
        heapCopy.assign(list.begin(), list.end());
        copy = heapCopy;
    }
    for (const F& r : copy) {
        IFadeCallbackReceiver* target = r.Get();
        if (!target) continue;
        try {
            (target->*notice)();
        } catch (...) {
            Utils::LogCurrentException("ServiceFade");
        }
    }
    list.remove_if([](const F& r) { return r.Get() == nullptr; });
}
}  // namespace

void ServiceFade::CallEventBeganToGetDark() {
    TellReceivers(receivers_, &IFadeCallbackReceiver::OnScreenBeganToGetDark);
}

void ServiceFade::CallEventBecameFullyVisible() {
    TellReceivers(receivers_, &IFadeCallbackReceiver::OnScreenBecameFullyVisible);
}

void ServiceFade::AgentAwake() {
    eng::GameObject& self = gameObject();
    for (int i = 0; i < self.ChildCount(); ++i) children_.emplace_back(self.Child(i));
    fade_group_ = self.GetComponent<eng::CanvasGroup>();
    if (!fade_group_) fade_group_ = self.AddComponent<eng::CanvasGroup>();
    background_ = self.GetComponent<eng::Graphic>();
    // Kept now, since FadeScreen overwrites the graphic's colour and later has to restore it.
    if (eng::Graphic* g = background_.Get()) default_color_ = g->color;
    self.SetActive(false);
}

float ServiceFade::CurrentAlpha() {
    ServiceFade* agent = Agent();
    eng::CanvasGroup* g = agent ? agent->fade_group_.Get() : nullptr;
    return g ? g->alpha : 0.0f;
}

// The caller's delegate is emptied before the call, so it runs at most once even if it starts
// another fade.
void ServiceFade::CallBack(eng::Delegate<>& callback) {
    eng::Delegate<> cb = std::move(callback);
    callback = {};
    if (!cb) return;
    try {
        cb.Invoke();
    } catch (...) {
        // The callback is the next step of a transition: a failure must not leave it hanging unseen.
        Utils::LogCurrentException("Service Fade Callback");
    }
}

// fadeJob_ is cleared before the callback, which may itself start a fade and must not find this
// one still running. The callback runs so that whatever waits for the fade goes on; the receivers
// are not told.
void ServiceFade::InterruptRunningFade() {
    if (!fadeJob_) return;
    eng::Log::Warning("ServieFade ► The current dimming operation is interrupted to start a new one.");
    std::shared_ptr<FadeJob> job = std::move(fadeJob_);
    fadeJob_.reset();
    job->multiplier = 0;
    CoroutineHandler::Stop(job->job);
    CallBack(job->callback);
}

// Releases the job slot first, so a receiver or the callback can start a new fade without
// interrupting this one. The overlay is off before the receivers hear that the screen is clear.
void ServiceFade::Finish(FadeJob& job) {
    if (fadeJob_.get() == &job) fadeJob_.reset();
    job.job = {};
    if (job.alpha < 0.01f) {
        if (ServiceFade* agent = Agent()) agent->gameObject().SetActive(false);
        CallEventBecameFullyVisible();
    }
    CallBack(job.callback);
}

eng::Wait ServiceFade::FadeJob::Step() {
    // The first step runs inside the call that starts the fade: it only waits, so the fade lasts its
    // whole duration; a fade with nothing to do ends here, inside that call.
    eng::CanvasGroup* group = target.Get();
    const bool moving = group && multiplier > 0 && group->alpha != alpha;
    if (!started) {
        started = true;
        if (moving) return eng::Wait::NextFrame();
    } else if (moving) {
        const float step = eng::Time().UnscaledDeltaTime() * multiplier;
        // Going from 0 to 1 in 0.5 s gives a multiplier of 2, so a 0.1 s frame moves 0.2. A last
        // step that would overshoot lands exactly on the target, which lets the equality test end
        // the fade.
        const float d = alpha - group->alpha;
        group->alpha = std::fabs(d) <= step ? alpha : group->alpha + (d > 0 ? step : -step);
        if (group->alpha != alpha) return eng::Wait::NextFrame();
    }
    Finish(*this);  // the scheduler still holds this job while it finishes
    return eng::Wait::Finished();
}

eng::RoutineHandle ServiceFade::FadeScreen(float target_alpha, float duration, eng::Delegate<> callback) {
    return FadeScreen(target_alpha, duration, std::move(callback), eng::Color(0, 0, 0, 0));
}

eng::RoutineHandle ServiceFade::FadeScreen(float target_alpha, float duration, eng::Delegate<> callback,
                                           eng::Color background_color) {
    CheckUIAgent(kTemplatePath, true);
    ServiceFade* agent = Agent();
    // Without an overlay the transition still has to proceed, so notices and callback run right
    // away.
    if (!agent) {
        if (target_alpha > 0.99f)
            CallEventBeganToGetDark();
        else if (target_alpha < 0.1f)
            CallEventBecameFullyVisible();
        CallBack(callback);
        return {};
    }
    InterruptRunningFade();
    const bool useDefault = background_color.r == 0 && background_color.g == 0 && background_color.b == 0 &&
                            background_color.a == 0;
    if (eng::Graphic* bg = agent->background_.Get())
        bg->color = useDefault ? agent->default_color_ : background_color;
    if (target_alpha > 0.9f) {
        CallEventBeganToGetDark();
        // Fetched again because a receiver may have destroyed the agent.
        if ((agent = Agent())) agent->gameObject().SetActive(true);
    }
    if (!agent) return {};
    eng::CanvasGroup* group = agent->fade_group_.Get();
    if (duration > 0 && group) {
        auto job = std::make_shared<FadeJob>();
        job->alpha = std::clamp(target_alpha, 0.0f, 1.0f);
        // The speed comes from the distance left: from 0.25 to 1 in 0.5 s it is 1.5 per second. At
        // the target already it is 0, and the job ends in its first step.
        job->multiplier = std::fabs(job->alpha - group->alpha) / duration;
        job->target = group;
        job->callback = std::move(callback);
        // Set before Start, whose first step may finish the job and clear the slot; the comparison
        // below relies on that.
        fadeJob_ = job;
        eng::RoutineHandle handle = CoroutineHandler::Start(job, false);
        if (fadeJob_ != job) return {};  // ended within its first step
        job->job = handle;
        return handle;
    }
    if (group) group->alpha = std::clamp(target_alpha, 0.0f, 1.0f);
    if (target_alpha < 0.01f) {
        agent->gameObject().SetActive(false);
        CallEventBecameFullyVisible();
    }
    CallBack(callback);
    return {};
}

void ServiceFade::SetAlpha(float target_alpha) {
    CheckUIAgent(kTemplatePath, true);
    ServiceFade* agent = Agent();
    if (!agent) return;
    InterruptRunningFade();
    if (eng::CanvasGroup* group = agent->fade_group_.Get())
        group->alpha = std::clamp(target_alpha, 0.0f, 1.0f);
}

// Acts on the children recorded at wake-up; without an agent nothing happens.
void ServiceFade::ShowLoadingUI() {
    if (ServiceFade* agent = Agent())
        for (auto& c : agent->children_)
            if (eng::GameObject* o = c.Get()) o->SetActive(true);
}

void ServiceFade::HideLoadingUI() {
    if (ServiceFade* agent = Agent())
        for (auto& c : agent->children_)
            if (eng::GameObject* o = c.Get()) o->SetActive(false);
}

// Lets go of the job without stopping its routine or running its callback here.
void ServiceFade::ResetForNewRun() {
    receivers_.clear();
    fadeJob_.reset();
}

}  // namespace Quillo
