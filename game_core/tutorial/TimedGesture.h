#pragma once
// The gestures whose tween only counts time: the finger stands on (or follows) a point and its own
// animation loops, while a timing tween of one animation's length ends each loop and, after the last,
// completes the gesture.
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game_core/tutorial/FingerUtils.h"
#include "game_core/tutorial/TutorialPrimitiveBase.h"

template <class Derived>
class TimedGesture : public Quillo_Tutorials::Gesture<Derived> {
public:
    using Base = Quillo_Tutorials::Gesture<Derived>;

    eng::Tween tween;
    eng::Ref<eng::GameObject> parent;  // the object the finger follows, when set

    void Kill() override { Quillo_Tutorials::FingerUtils::KillAndClear(tween); }
    // The finger freezes; the tween goes on.
    void Pause() override {
        if (Quillo_Tutorials::Finger* f = this->FingerOrNull()) f->Pause();
    }
    void Complete() override {
        Kill();
        this->StartCallbacks(this->onCompleteCallbacks);
    }
    void CreateTweens() override {
        Kill();
        if (eng::Transform* t = this->FingerTransformOrNull()) t->SetPosition(Position());
        tween = eng::tween::Timer(LoopLength());
        this->ApplyParams(tween);
    }
    ~TimedGesture() override { tween.Kill(false); }

    // restart loops; -1 endless.
    Derived& SetLoops(int cycles) {
        this->loops = cycles;
        this->loopType = eng::LoopType::Restart;
        return static_cast<Derived&>(*this);
    }

    // The finger follows the object on every update of the tween.
    Derived& SetParent(eng::Transform* target) {
        parent = target ? &target->gameObject() : nullptr;
        Follow(target);
        return static_cast<Derived&>(*this);
    }

protected:
    // Seconds of one loop.
    virtual float LoopLength() const = 0;
    // Where the finger is put when the tween is built.
    virtual eng::Vector3 Position() const = 0;

    // The finger is put at the object's world position on every update of the tween.
    void Follow(eng::Transform* target) {
        eng::Ref<eng::GameObject> object(target ? &target->gameObject() : nullptr);
        this->onUpdateCallbacks.push_back([this, object] {
            eng::GameObject* o = object.Get();
            eng::Transform* t = this->FingerTransformOrNull();
            if (o && t) t->SetPosition(o->transform().Position());
        });
    }
};

// The world position of a scene object, read once; a missing one is logged and reads as the origin.
inline eng::Vector3 PositionOf(const eng::Transform* t, const char* gesture) {
    if (!t) {
        eng::Log::Error(std::string(gesture) + ": no scene object given; the hint stands at the origin");
        return {};
    }
    return t->Position();
}
