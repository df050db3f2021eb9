/*
 * Plays a looping zoom in or out on the tutorial finger.
 */
#include "game_core/tutorial/Zoom.h"

using Quillo_Tutorials::FingerAnimations;

Zoom::Zoom(eng::Vector3 position, ZoomType zoomType) : tapPosition(position), type(zoomType) {}

Zoom::Zoom(const eng::Transform* t, ZoomType zoomType) : Zoom(PositionOf(t, "Zoom"), zoomType) {}

Zoom& Zoom::SetParent(eng::Transform* p) {
    // The parent is dereferenced only after AttachFinger has returned true.
    if (AttachFinger(p, "Zoom")) parent = &p->gameObject();
    return *this;
}

void Zoom::DefineAnimation() {
    if (Quillo_Tutorials::Finger* f = FingerOrNull())
        f->SetAnimation(type == ZoomType::In ? FingerAnimations::Zoom_In : FingerAnimations::Zoom_Out,
                        FingerAnimations::None, true);
}

void Zoom::CreateTweens() {
    onStepCompleteCallbacks.push_back([] { eng::Log::Info("Step Complete"); });
    // The callback is already in the list when the base builds the tweens.
    TimedGesture::CreateTweens();
}

void Zoom::Complete() {
    TimedGesture::Complete();
    // The handle is cleared last, after the base has completed the gesture.
    tween = {};
}
