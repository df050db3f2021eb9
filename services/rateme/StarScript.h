#pragma once
// One star of the rating dialog: a press tells every star where it was pressed, and the stars from the
// left up to it light up.
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"
#include "framework/core/SafeEvent.h"

namespace eng {
class Image;
}

namespace RateMePlugin {

class StarScript : public eng::Component, public eng::IPointerDownHandler {
public:
    static constexpr float kDimAlpha = 100.0f / 255.0f;
    // (the star's kind, its world x)
    static inline Quillo::SafeEvent<bool, float> OnStarClicked;

    bool positive = false;

    void OnPointerDown(eng::PointerEventData& data) override;
    virtual void SetActive(bool lit);
    bool IsLit() const { return lit_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void CheckIfActive(bool star_positive, float x);
    bool lit_ = false;
};

}  // namespace RateMePlugin
