#include "game_core/tutorial/FingerTutorial.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "game_core/tutorial/FingerManager.h"
#include "game_core/tutorial/FingerUtils.h"

namespace Quillo_Tutorials {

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
        for (std::size_t i = 0; i + 1 < primitiveList.size(); ++i) {
            Primitive next = primitiveList[i + 1];
            std::weak_ptr<int> alive = alive_;
            primitiveList[i]->onCompleteCallbacks.push_back([this, alive, next] {
                if (alive.lock()) Guarded(next);
            });
        }
        lastPrimitive = primitiveList.back();
        lastPrimitive->onCompleteCallbacks.push_back(Guarded(&FingerTutorial::AddLoop));
    } else {
        firstPrimitive->onCompleteCallbacks.push_back(Guarded(&FingerTutorial::Stop));
    }
}

FingerTutorial::~FingerTutorial() {
    // Nothing of this tutorial may run once it is gone: its callbacks on the gestures go quiet first.
    alive_.reset();
    KillTicker();
    for (const Primitive& p : primitiveList) p->Discard();
    if (Finger* f = finger.Get(); f && holdsFinger_) f->Release();
}

FingerTutorial::Callback FingerTutorial::Guarded(void (FingerTutorial::*step)()) {
    std::weak_ptr<int> alive = alive_;
    return [this, alive, step] {
        if (alive.lock()) (this->*step)();
    };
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

}  // namespace Quillo_Tutorials
