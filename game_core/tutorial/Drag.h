#pragma once
// A pressed finger sliding along a path of world points over `duration` seconds.
#include <vector>

#include "engine/tween/Tweens.h"
#include "game_core/tutorial/TutorialPrimitiveBase.h"

class Drag : public Quillo_Tutorials::Gesture<Drag> {
public:
    eng::Tween tween;
    std::vector<eng::Vector3> dragPositions;
    eng::PathType type = eng::PathType::Linear;
    eng::PathMode mode = eng::PathMode::Full3D;

    Drag(std::vector<eng::Vector3> positions, float duration, eng::PathType type, eng::PathMode mode);
    Drag(const eng::Transform* startTransform, const eng::Transform* endTransform, float duration,
         eng::PathType type, eng::PathMode mode);
    Drag(const std::vector<const eng::Transform*>& positions, float duration, eng::PathType type,
         eng::PathMode mode);
    Drag(eng::Vector3 startPosition, eng::Vector3 endPosition, float duration, eng::PathType type,
         eng::PathMode mode);
    ~Drag() override { tween.Kill(false); }

    Drag& SetLoops(int cycles, eng::LoopType loopType);
    // Makes the finger a child of the object at once (world position kept); needs the finger.
    Drag& SetParent(eng::Transform* parent);

    void Kill() override;
    void Pause() override;
    void Complete() override;
    void DefineAnimation() override;
    void CreateTweens() override;
};

// World positions of scene objects, read once; missing objects are logged and left out.
std::vector<eng::Vector3> PositionsOf(const std::vector<const eng::Transform*>& transforms,
                                      const char* gesture);
