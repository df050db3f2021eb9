#pragma once
// The rating dialog's rate button: clickable once a star was pressed (or always, with ignoreStars,
// where a click rates positively).
#include "engine/scene/Component.h"
#include "framework/core/SafeEvent.h"

namespace RateMePlugin {

class RateButtonScript : public eng::Component {
public:
    static inline Quillo::SafeEvent<> OnRateClicked;

    bool ignoreStars = false;

    void Click();
    bool Clickable() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnStarPressed(bool positive, float x);
    void SetClickable(bool clickable);
};

}  // namespace RateMePlugin
