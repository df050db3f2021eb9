#pragma once
// Press at the first way point, move along the path, lift: one loop of a sequence of three steps.
#include <vector>

#include "engine/tween/Tweens.h"
#include "game_core/tutorial/TutorialPrimitiveBase.h"

class DragNDrop : public Quillo_Tutorials::Gesture<DragNDrop> {
public:
    std::vector<eng::Vector3> wayPoints;
    eng::PathType type = eng::PathType::CatmullRom;
    eng::PathMode mode = eng::PathMode::Full3D;
    eng::Sequence drag;

    // A two-point Catmull-Rom path in full 3D: what the games use.
    DragNDrop(eng::Vector3 startPpoint, eng::Vector3 endPoint, float duration);
    DragNDrop(std::vector<eng::Vector3> points, float duration, eng::PathType type, eng::PathMode mode);
    DragNDrop(const eng::Transform* startPoint, const eng::Transform* endPoint, float duration,
              eng::PathType type, eng::PathMode mode);
    DragNDrop(const std::vector<const eng::Transform*>& transforms, float duration, eng::PathType type,
              eng::PathMode mode);
    ~DragNDrop() override { drag.Kill(false); }

    DragNDrop& SetLoops(int cycles, eng::LoopType loopType);
    // The two-point path again, for a gesture kept and shown once more (its points' room is reused).
    DragNDrop& SetPoints(eng::Vector3 startPoint, eng::Vector3 endPoint);
    DragNDrop& SetPathType(eng::PathType pathType);
    DragNDrop& SetPathMode(eng::PathMode pathMode);
    DragNDrop& OnWayPointChange(Callback callback);

    // With completion: a finite sequence jumps to its end and runs its completion callbacks.
    void Kill() override;
    void Pause() override;
    // Ends the sequence and runs the completion callbacks once.
    void Complete() override;
    void Discard() override { drag.Kill(false); }
    void DefineAnimation() override;
    void CreateTweens() override;

private:
    void Press();
};
