#pragma once
// A circus decoration that reacts to a touch: a balloon blows away, a garland shakes (again and again),
// a fan plays its animation once.
#include <string_view>
#include <utility>
#include <vector>

#include "engine/reflect/Registry.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

class CircusBaloonFanElement : public eng::Component {
public:
    enum class Action { ACTION_BLOW = 0, ACTION_SHAKE = 1, ACTION_ANIMATION = 2 };

    // Scene data fields. Seconds.
    Action action = Action::ACTION_BLOW;
    float blowingTime = 2;
    float flyingOutTime = 10;
    float shakingTime = 10;

    bool flyingAway() const { return _flyingAway; }

    void OnMouseDown() override;
    void Update() override;

private:
    void SetColliderEnabled(bool enabled);
    void FlyOut();
    void DestroySelf();

    bool _flyingAway = false;
    eng::Tween _shakerTween;
};

template <>
struct eng::EnumNames<CircusBaloonFanElement::Action> {
    static const std::vector<std::pair<CircusBaloonFanElement::Action, std::string_view>>& Get();
};
