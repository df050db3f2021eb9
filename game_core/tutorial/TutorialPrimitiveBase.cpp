#include "game_core/tutorial/TutorialPrimitiveBase.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Quillo_Tutorials {

void TutorialPrimitiveBase::Play() {
    if (Finger* f = FingerOrNull()) f->Show();
    DefineAnimation();
    CreateTweens();
}

void TutorialPrimitiveBase::StartCallbacks(const std::vector<Callback>& list) {
    // A callback may drop the last holder of this gesture; it stays alive until the run is over.
    const std::shared_ptr<TutorialPrimitiveBase> keep = weak_from_this().lock();
    // By index: a callback may append to the list it runs from.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]) list[i]();
}

void TutorialPrimitiveBase::LinkToFinger(const eng::TweenHandle& t) const {
    if (Finger* f = FingerOrNull()) eng::Tween(t.Id()).SetLink(&f->gameObject());
}

eng::Transform* TutorialPrimitiveBase::FingerTransformOrNull() const {
    Finger* f = FingerOrNull();
    return f ? &f->transform() : nullptr;
}

bool TutorialPrimitiveBase::AttachFinger(eng::Transform* target, const char* gesture) const {
    eng::Transform* t = FingerTransformOrNull();
    if (!t || !target) {
        eng::Log::Error(std::string(gesture) +
                        "::SetParent: the gesture has no finger yet (give it to a tutorial first)");
        return false;
    }
    t->SetParent(target, true);
    return true;
}

}  // namespace Quillo_Tutorials
