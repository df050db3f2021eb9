#include "game_core/tutorial/FingerTutorial.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "game_core/tutorial/FingerManager.h"
#include "game_core/tutorial/FingerUtils.h"

namespace Quillo_Tutorials {

// A step of this tutorial on one of its gestures' lists: the next gesture of a chain, or a member.
struct FingerTutorial::GuardedStep {
    FingerTutorial* tutorial;
    std::weak_ptr<int> alive;
    void (FingerTutorial::*step)();
    Primitive next;
    void operator()() const {
        if (!alive.lock()) return;
        if (next)
            tutorial->Guarded(next);
        else
            (tutorial->*step)();
    }
};

void FingerTutorial::Wire(std::vector<Callback>& list, GuardedStep step) {
    for (Callback& c : list)
        if (const GuardedStep* old = c.target<GuardedStep>(); old && old->alive.expired()) {
            c = std::move(step);
            return;
        }
    list.push_back(std::move(step));
}

FingerTutorial::FingerTutorial() = default;

FingerTutorial::FingerTutorial(Primitive primitive)
    : FingerTutorial(std::vector<Primitive>{std::move(primitive)}) {}

FingerTutorial::FingerTutorial(std::vector<Primitive> primitives) {
    std::erase(primitives, nullptr);
    if (primitives.empty()) {
        eng::Log::Error("FingerTutorial: a tutorial needs at least one gesture");
        return;
    }
    primitiveList = std::move(primitives);
    firstPrimitive = primitiveList.front();
    finger = FingerManager::GetAvaliableFinger();
    holdsFinger_ = finger.IsAlive();
    for (const Primitive& p : primitiveList) p->SetFinger(finger.Get());
    if (primitiveList.size() >= 2) {
        for (std::size_t i = 0; i + 1 < primitiveList.size(); ++i)
            Wire(primitiveList[i]->onCompleteCallbacks, {this, alive_, nullptr, primitiveList[i + 1]});
        lastPrimitive = primitiveList.back();
        Wire(lastPrimitive->onCompleteCallbacks, {this, alive_, &FingerTutorial::AddLoop, nullptr});
    } else {
        Wire(firstPrimitive->onCompleteCallbacks, {this, alive_, &FingerTutorial::Stop, nullptr});
    }
}

FingerTutorial::~FingerTutorial() {
    // Nothing of this tutorial may run once it is gone: its callbacks on the gestures go quiet first.
    alive_.reset();
    KillTicker();
    for (const Primitive& p : primitiveList) p->Discard();
    if (Finger* f = finger.Get(); f && holdsFinger_) f->Release();
}

void FingerTutorial::Guarded(const Primitive& next) {
    activePrimitive = next;
    PlayPrimitive(next);
}

void FingerTutorial::PlayPrimitive(const Primitive& primitive) {
    ReserveFinger();
    primitive->Play();
}

void FingerTutorial::ReserveFinger() {
    if (holdsFinger_ && finger.IsAlive()) return;
    // The finger was given back (or died with its scene): a free one is taken, so two hints never
    // drive one finger.
    finger = FingerManager::GetAvaliableFinger();
    holdsFinger_ = finger.IsAlive();
    for (const Primitive& p : primitiveList) p->SetFinger(finger.Get());
}

void FingerTutorial::KillTicker() {
    FingerUtils::KillAndClear(hideFingerTween);
}

void FingerTutorial::AddLoop() {
    loops -= 1;
    if (loops <= 0) {
        if (activePrimitive) activePrimitive->Kill();
        KillTicker();
        if (Finger* f = finger.Get()) f->Release();
        holdsFinger_ = false;
        isPlaying = false;
        ++stops_;
        // Last: a completion callback may destroy this tutorial.
        std::vector<Callback> callbacks = OnCompleteCallbacks;
        for (const Callback& c : callbacks)
            if (c) c();
        return;
    }
    activePrimitive = firstPrimitive;
    PlayPrimitive(firstPrimitive);
}

void FingerTutorial::Play() {
    if (!firstPrimitive) return;
    KillTicker();
    if (activePrimitive) activePrimitive->Kill();
    activePrimitive = firstPrimitive;
    isPlaying = true;
    PlayPrimitive(firstPrimitive);
    if (Finger* f = finger.Get()) f->Resume();
}

void FingerTutorial::Hide() {
    if (Finger* f = finger.Get()) f->Hide();
    const unsigned stopsBefore = stops_;
    // In a chain, quietly: a finite drag-and-drop completes when killed, which would start the next
    // gesture behind the hidden finger, and Show would then replay that one instead of the hidden one.
    if (activePrimitive) {
        if (primitiveList.size() >= 2)
            activePrimitive->Discard();
        else
            activePrimitive->Kill();
    }
    isPlaying = false;
    // A finite drag-and-drop completes when killed and may have ended the tutorial: no ticker then.
    if (stops_ != stopsBefore) return;
    KillTicker();
    std::weak_ptr<int> alive = alive_;
    hideFingerTween =
        eng::tween::Timer(FingerUtils::INFINITY_SECONDS).SetEase(eng::Ease::Linear).SetLoops(-1);
    hideFingerTween.OnUpdate([this, alive] {
        if (alive.lock() && onUpdateCallback) onUpdateCallback();
    });
}

void FingerTutorial::Show() {
    KillTicker();
    if (!activePrimitive) return;
    if (Finger* f = finger.Get()) f->Show();
    isPlaying = true;
    PlayPrimitive(activePrimitive);
}

void FingerTutorial::Pause() {
    KillTicker();
    if (activePrimitive) activePrimitive->Pause();
    if (Finger* f = finger.Get()) f->Pause();
    isPlaying = false;
}

void FingerTutorial::NextStep() {
    KillTicker();
    if (activePrimitive) activePrimitive->Complete();
}

void FingerTutorial::Stop() {
    KillTicker();
    ++stops_;
    isPlaying = false;
    // Quietly: a finite drag-and-drop completed by its kill would start the next gesture of a chain
    // on a stopped tutorial.
    for (const Primitive& p : primitiveList) p->Discard();
    if (Finger* f = finger.Get(); f && holdsFinger_) f->Release();
    holdsFinger_ = false;
}

FingerTutorial& FingerTutorial::OnComplete(Callback callback) {
    OnCompleteCallbacks.push_back(std::move(callback));
    return *this;
}

FingerTutorial& FingerTutorial::OnUpdate(Callback callback) {
    for (const Primitive& p : primitiveList) p->onUpdateCallbacks.push_back(callback);
    onUpdateCallback = std::move(callback);
    return *this;
}

FingerTutorial& FingerTutorial::OnStepComplete(Callback) {
    return *this;
}

FingerTutorial& FingerTutorial::SetLoops(int count) {
    loops = count;
    return *this;
}

FingerTutorial& FingerHints::Show(FingerTutorial::Primitive gesture) {
    if (current_) current_->Stop();
    if (!current_ || current_->FirstPrimitive() != gesture) {
        // The old one goes last: it may be the one whose callback shows this.
        std::unique_ptr<FingerTutorial> old = std::move(current_);
        current_ = std::make_unique<FingerTutorial>(std::move(gesture));
    }
    current_->Play();
    return *current_;
}

void FingerHints::reset() {
    if (current_) current_->Stop();
    current_.reset();
}

}  // namespace Quillo_Tutorials
