#include "game_core/tutorial/TutorialPrimitiveBase.h"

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

}  // namespace Quillo_Tutorials
