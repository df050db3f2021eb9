#pragma once
// A finger pointing in a direction at a point, one loop per length of "Point_Up".
#include "game_core/tutorial/TimedGesture.h"

class Point : public TimedGesture<Point> {
public:
    eng::Vector3 pointPosition;
    Quillo_Tutorials::Directions direction = Quillo_Tutorials::Directions::Up;

    Point(eng::Vector3 pointPosition, Quillo_Tutorials::Directions pointDirection);
    Point(const eng::Transform* pointTransform, Quillo_Tutorials::Directions direction);

    // "Point_" and the direction's member name.
    void DefineAnimation() override;

protected:
    float LoopLength() const override { return Quillo_Tutorials::FingerUtils::POINT_ANIM_LENGTH; }
    eng::Vector3 Position() const override { return pointPosition; }
};
