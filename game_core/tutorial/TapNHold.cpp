/*
 * Holds a press by using the duration as the length of a timing loop; every finished loop presses
 * the finger down again.
 */
#include "game_core/tutorial/TapNHold.h"

#include <string>

#include <fmt/format.h>

using Quillo_Tutorials::FingerAnimations;

TapNHold::TapNHold(eng::Vector3 position, float holdSeconds) : tapPosition(position) {
    duration = holdSeconds;
    // Added at construction, so it runs before step callbacks the game appends later.
    onStepCompleteCallbacks.push_back([this] { Press(); });
}

TapNHold::TapNHold(const eng::Transform* t, float holdSeconds)
    : TapNHold(PositionOf(t, "TapNHold"), holdSeconds) {}

TapNHold& TapNHold::SetLoops(int count, eng::LoopType type) {
    loops = count;
    loopType = type;
    return *this;
}

void TapNHold::Press() {
    if (Quillo_Tutorials::Finger* f = FingerOrNull())
        f->SetAnimation(FingerAnimations::Tap_Down, FingerAnimations::Tap_Down_Idle, true);
}

void TapNHold::DefineAnimation() {
    Press();
    eng::GameObject* p = parent.Get();
    if (eng::Transform* t = FingerTransformOrNull(); t && p) t->SetParent(&p->transform(), true);
}

void TapNHold::CreateTweens() {
    // Must come before the base call, which reads the duration through LoopLength.
    if (duration < 0) duration = Quillo_Tutorials::FingerUtils::INFINITY_SECONDS;
    eng::Log::Info(fmt::format("{}", duration));
    TimedGesture::CreateTweens();
}
