#pragma once
// A graphics-quality stepper: two step buttons, a fill bar and the level's name. Every step is stored
// at once under "QualitySettingsLevel"; the level itself is applied (with the expensive changes) when
// the menu is disabled. A new menu applies the stored level cheaply when it is created.
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "framework/widgets/PointerClickHandler.h"

namespace Quillo {

class QualitySettingsMenu : public eng::Component {
public:
    static constexpr const char* settingLevelPref = "QualitySettingsLevel";

    // Held as handles.
    eng::Ref<eng::Text> levelName;
    eng::Ref<eng::RectTransform> fillProgress;
    eng::Ref<PointerClickHandler> increaseLevel;
    eng::Ref<PointerClickHandler> decreaseLevel;

    int targetLevel() const { return targetLevel_; }
    int levelCount = 0;  // the highest level index

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetLevel(int level);
    void IncreaseLevel(eng::PointerEventData& eventData);
    void DecreseLevel(eng::PointerEventData& eventData);
    // The platform's name of the level.
    virtual std::string GetLevelName(int level);

private:
    int targetLevel_ = 0;
};

}  // namespace Quillo
