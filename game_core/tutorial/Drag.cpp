/*
 * Slides the finger along a list of world points with a single tween. The constructors all end in
 * the one that takes a vector of points, and those given scene objects first turn them into
 * positions through PositionsOf. CreateTweens later builds the path from the stored points,
 * duration and path settings, and ApplyParams applies the gesture's shared settings to it.
 */
#include "game_core/tutorial/Drag.h"

#include <span>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game_core/tutorial/FingerUtils.h"

using Quillo_Tutorials::FingerAnimations;

std::vector<eng::Vector3> PositionsOf(const std::vector<const eng::Transform*>& transforms,
                                      const char* gesture) {
    std::vector<eng::Vector3> points;
    // The order is kept and gaps close up: with a start object missing, a start and end pair gives
    // a path of the end point alone.
    for (const eng::Transform* t : transforms) {
        if (t)
            points.push_back(t->Position());
        else
            eng::Log::Error(std::string(gesture) + ": a path object is missing; its point is left out");
    }
    return points;
}

Drag::Drag(std::vector<eng::Vector3> positions, float seconds, eng::PathType pathType, eng::PathMode pathMode)
    : dragPositions(std::move(positions)), type(pathType), mode(pathMode) {
    duration = seconds;
    // The gesture is still constructed; CreateTweens checks for the empty path again and builds
    // nothing.
    if (dragPositions.empty())
        eng::Log::Error("Drag: a path needs at least one point; the hint will not move");
}

Drag::Drag(const eng::Transform* start, const eng::Transform* end, float seconds, eng::PathType t,
           eng::PathMode m)
    : Drag(PositionsOf({start, end}, "Drag"), seconds, t, m) {}

Drag::Drag(const std::vector<const eng::Transform*>& positions, float seconds, eng::PathType t,
           eng::PathMode m)
    : Drag(PositionsOf(positions, "Drag"), seconds, t, m) {}

Drag::Drag(eng::Vector3 start, eng::Vector3 end, float seconds, eng::PathType t, eng::PathMode m)
    : Drag(std::vector<eng::Vector3>{start, end}, seconds, t, m) {}

// Only stores the values: a tween that is already running is not touched.
Drag& Drag::SetLoops(int cycles, eng::LoopType loopType_) {
    loops = cycles;
    loopType = loopType_;
    return *this;
}

Drag& Drag::SetParent(eng::Transform* parent) {
    AttachFinger(parent, "Drag");
    return *this;
}

void Drag::Kill() {
    Quillo_Tutorials::FingerUtils::KillAndClear(tween);
}

void Drag::Pause() {
    if (Quillo_Tutorials::Finger* f = FingerOrNull()) f->Pause();
}

void Drag::Complete() {
    Kill();
    StartCallbacks(onCompleteCallbacks);
    tween = {};
}

// The pressed pose loops throughout, as this gesture has no press or lift step of its own.
void Drag::DefineAnimation() {
    if (Quillo_Tutorials::Finger* f = FingerOrNull())
        f->SetAnimation(FingerAnimations::Tap_Down_Idle, FingerAnimations::None, true);
}

void Drag::CreateTweens() {
    eng::Transform* t = FingerTransformOrNull();
    // Without a finger there is nothing to move, and front() below needs at least one point.
    if (!t || dragPositions.empty()) return;
    t->SetPosition(dragPositions.front());
    // The old tween is ended before its handle is overwritten; otherwise two tweens could drive
    // the finger's position at once.
    Kill();
    tween = eng::tween::Path(*t, std::span<const eng::Vector3>(dragPositions), duration,
                             {.type = type, .mode = mode, .resolution = 10});
    ApplyParams(tween, true);
}
