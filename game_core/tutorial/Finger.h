#pragma once
// The finger object's component: its skeletal animation, and whether a tutorial holds it.
#include <string_view>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "game_core/tutorial/FingerAnimations.h"

namespace Quillo_Tutorials {

class Finger : public eng::Component {
public:
    // Scene data field, set in the finger template.
    eng::Ref<eng::SkeletonAnimation> skeleton;

    bool isAvaliable() const { return avaliable; }

    void Pause();   // animation frozen (time scale 0)
    void Resume();  // time scale 1
    void Hide();
    void Show();
    // Free, then hidden.
    void Release();
    void Ocupy() { avaliable = false; }

    // `second` None: no second animation.
    void SetAnimation(FingerAnimations first, FingerAnimations second, bool loop);
    void SetAnimation(std::string_view first, std::string_view second, bool loop);

private:
    bool avaliable = true;
};

}  // namespace Quillo_Tutorials
