/*
 * Keeps handles of the animators, skeleton animations and look-at constraints that joined, and
 * steps them once a frame through one shared walk. Animators go before skeletons in the Animation
 * phase, while constraints are applied after LateUpdate, once both have advanced. Handles are
 * resolved again on each walk, so a destroyed component needs no call to leave. The two loaders
 * fill caches by path, which let components naming the same path share one parsed, read-only
 * object.
 */
#include "engine/anim/AnimationModule.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/LookAtConstraint.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"

namespace eng {

void RegisterAnimationTypes(Registry& registry) {
    registry.Add<Animator>("Animator")
        .Field("controller", &Animator::controller)
        .Field("updateMode", &Animator::updateMode)
        .Field("speed", &Animator::speed);
    registry.Add<SkeletonAnimation>("SkeletonAnimation")
        .Field("skeletonData", &SkeletonAnimation::skeletonData)
        .Field("animationName", &SkeletonAnimation::animationName)
        .Field("loop", &SkeletonAnimation::loop)
        .Field("timeScale", &SkeletonAnimation::timeScale)
        .Field("unscaledTime", &SkeletonAnimation::unscaledTime);
    registry.Add<LookAtConstraint>("LookAtConstraint")
        .Field("target", &LookAtConstraint::target)
        .Field("angleOffset", &LookAtConstraint::angleOffset)
        .Field("aimAxis", &LookAtConstraint::aimAxis);
}

AnimationModule* AnimationModule::Current() {
    return Engine::HasCurrent() ? Engine::Current().FindModule<AnimationModule>() : nullptr;
}

// Walks the members that had joined when the walk began; members that joined during it wait for the
// next frame, destroyed ones are skipped and swept afterwards.
template <class T, class F>
void AnimationModule::Walk(std::vector<Handle>& list, F&& step) {
    // A step can run game code that adds members, and push_back may then move the vector's
    // storage. Walking by index up to a count taken beforehand stays valid where iterators would
    // not.
    const std::size_t count = list.size();
    bool dead = false;
    for (std::size_t i = 0; i < count; ++i) {
        auto* member = static_cast<T*>(ObjectTable::Instance().Resolve(list[i]));
        if (!member) {
            dead = true;
            continue;
        }
        if (member->IsActiveAndEnabled()) step(*member);
    }
    // Erasing waits until the walk is over, because removing an entry inside the loop would shift
    // the later ones and make it skip a member.
    if (dead) std::erase_if(list, [](Handle h) { return ObjectTable::Instance().Resolve(h) == nullptr; });
}

void AnimationModule::AnimationPhase() {
    const Clock& clock = Engine::Current().Time();
    Walk<Animator>(animators_, [&](Animator& a) {
        a.Advance(a.updateMode == AnimatorUpdateMode::UnscaledTime ? clock.UnscaledDeltaTime() : clock.DeltaTime());
    });
    Walk<SkeletonAnimation>(skeletons_, [&](SkeletonAnimation& s) {
        s.Advance(s.unscaledTime ? clock.UnscaledDeltaTime() : clock.DeltaTime());
    });
}

void AnimationModule::AfterLateUpdate() {
    Walk<LookAtConstraint>(lookAts_, [](LookAtConstraint& l) { l.Apply(); });
}

void AnimationModule::Shutdown() {
    animators_.clear();
    skeletons_.clear();
    lookAts_.clear();
}

std::shared_ptr<const AnimatorController> AnimationModule::LoadController(std::string_view path) {
    if (auto it = controllers_.find(path); it != controllers_.end()) return it->second;
    // The owned copy is made after the lookup, so a path already in the cache builds no string
    // here.
    const std::string key(path);
    std::shared_ptr<const AnimatorController> c;
    if (const nlohmann::json* doc = Engine::Current().Assets().LoadJson(key))
        c = AnimatorController::Parse(*doc, key + ".json");
    else
        Log::Error("Animator controller " + key + ".json is missing or not valid JSON");
    // A null result is stored too. The next request for the same path finds it and returns at
    // once, without another read or log line.
    controllers_.emplace(key, c);
    return c;
}

std::shared_ptr<const SkeletonData> AnimationModule::LoadSkeleton(std::string_view path) {
    if (auto it = skeletonData_.find(path); it != skeletonData_.end()) return it->second;
    const std::string key(path);
    std::shared_ptr<const SkeletonData> d;
    if (const nlohmann::json* doc = Engine::Current().Assets().LoadJson(key))
        d = SkeletonData::Parse(*doc, key + ".json");
    else
        Log::Error("Skeleton data " + key + ".json is missing or not valid JSON");
    skeletonData_.emplace(key, d);
    return d;
}

}  // namespace eng
