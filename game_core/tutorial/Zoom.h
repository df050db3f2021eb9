#pragma once
// A pinch zoom in or out at a point, one loop per length of "Zoom_In".
#include "game_core/tutorial/TimedGesture.h"

enum class ZoomType { In = 0, Out = 1 };

class Zoom : public TimedGesture<Zoom> {
public:
    eng::Vector3 tapPosition;
    ZoomType type = ZoomType::In;

    Zoom(eng::Vector3 tapPosition, ZoomType zoomType);
    Zoom(const eng::Transform* tapTransform, ZoomType zoomType);

    // Makes the finger a child of the object at once; the gesture must belong to a tutorial.
    Zoom& SetParent(eng::Transform* parent);
    void DefineAnimation() override;
    // Each build adds one more step callback that logs "Step Complete".
    void CreateTweens() override;
    void Complete() override;

protected:
    float LoopLength() const override { return Quillo_Tutorials::FingerUtils::ZOOM_ANIM_LENGTH; }
    eng::Vector3 Position() const override { return tapPosition; }
};
