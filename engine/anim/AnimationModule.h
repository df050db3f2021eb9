#pragma once
// The animation frame module: advances animators and skeletal animations in the Animation phase and
// applies look-at constraints after LateUpdate. Also the shared cache of controller and skeleton data.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/StringMap.h"
#include "engine/core/Object.h"

namespace eng {

class AnimatorController;
struct SkeletonData;
class Registry;

// Registers "Animator", "SkeletonAnimation" and "LookAtConstraint" with their fields.
void RegisterAnimationTypes(Registry& registry);

class AnimationModule : public FrameModule {
public:
    // The current engine's module, or null when it has none.
    static AnimationModule* Current();

    void AnimationPhase() override;
    void AfterLateUpdate() override;
    void Shutdown() override;

    // Components join once (from their Awake) and leave when destroyed; updated in joining order.
    void AddAnimator(Handle h) { animators_.push_back(h); }
    void AddSkeleton(Handle h) { skeletons_.push_back(h); }
    void AddLookAt(Handle h) { lookAts_.push_back(h); }

    // "<path>.json" read once and shared; null (logged once per path) when missing or malformed. Scene
    // and template data prepare the ones their components name when they are built, so that a game
    // asking later finds them without reading or allocating.
    std::shared_ptr<const AnimatorController> LoadController(std::string_view path);
    std::shared_ptr<const SkeletonData> LoadSkeleton(std::string_view path);

private:
    template <class T, class F>
    static void Walk(std::vector<Handle>& list, F&& step);

    // Room for kRoom members of each kind from the start, so that one joining in play finds it.
    static constexpr std::size_t kRoom = 256;
    std::vector<Handle> animators_ = Reserved(), skeletons_ = Reserved(), lookAts_ = Reserved();
    static std::vector<Handle> Reserved() {
        std::vector<Handle> list;
        list.reserve(kRoom);
        return list;
    }
    StringMap<std::shared_ptr<const AnimatorController>> controllers_;
    StringMap<std::shared_ptr<const SkeletonData>> skeletonData_;
};

}  // namespace eng
