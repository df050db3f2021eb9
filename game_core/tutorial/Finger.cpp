/*
 * Controls the finger's skeleton speed, its visibility and its free or taken flag for the
 * gestures. Animations asked for by enum are turned into names and handed to FingerUtils.
 */
#include "game_core/tutorial/Finger.h"

#include "engine/scene/GameObject.h"
#include "game_core/tutorial/FingerUtils.h"

namespace Quillo_Tutorials {

void Finger::Pause() {
    // The skeleton is held as a handle that may be empty; then there is nothing to freeze.
    if (eng::SkeletonAnimation* s = skeleton.Get()) s->timeScale = 0;
}

void Finger::Resume() {
    if (eng::SkeletonAnimation* s = skeleton.Get()) s->timeScale = 1;
}

void Finger::Hide() {
    gameObject().SetActive(false);
}

void Finger::Show() {
    gameObject().SetActive(true);
}

void Finger::Release() {
    avaliable = true;
    gameObject().SetActive(false);
}

void Finger::SetAnimation(FingerAnimations first, FingerAnimations second, bool loop) {
    // None becomes an empty name here, because its table entry is the text "None", which would be
    // passed on as an animation to play.
    SetAnimation(MemberName(first),
                 second == FingerAnimations::None ? std::string_view() : MemberName(second), loop);
}

void Finger::SetAnimation(std::string_view first, std::string_view second, bool loop) {
    FingerUtils::SetSkeletonAnimation(skeleton.Get(), first, second, loop);
}

}  // namespace Quillo_Tutorials
