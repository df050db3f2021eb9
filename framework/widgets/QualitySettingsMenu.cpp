/*
 * Lets the player step through the quality levels while keeping the costly switch for the end.
 * Awake restores the stored level and subscribes to the buttons, OnEnable loads the engine's level
 * into the menu, and each step goes through SetLevel, which updates the display and the stored
 * setting. The engine itself gets the chosen level in OnDisable.
 */
#include "framework/widgets/QualitySettingsMenu.h"

#include "engine/Engine.h"
#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/render/QualitySettings.h"

namespace Quillo {

void QualitySettingsMenu::Awake() {
    eng::QualitySettings& quality = eng::Quality();
    // With nothing stored, the current level is the default, so nothing is applied below.
    int stored = eng::Engine::Current().Settings().GetInt(settingLevelPref, quality.Level());
    // A stored level the platform does not offer (an older build, a hand-edited file) is not applied.
    if (stored < 0 || stored >= quality.Count()) {
        eng::Log::Warning("QualitySettingsMenu: stored level " + std::to_string(stored) +
                          " is not offered, keeping " + std::to_string(quality.Level()));
        stored = quality.Level();
    }
    if (stored != quality.Level()) quality.SetLevel(stored, false);
    // Holds the highest index, not the count: three levels give 2. It must be set before OnEnable
    // calls SetLevel, which divides by it.
    levelCount = quality.Count() - 1;
    // Subscribed here and not in OnEnable, so that reopening the menu does not add a second
    // handler and move two levels per tap.
    if (PointerClickHandler* up = increaseLevel.Get())
        up->OnClick(eng::Bind(this, &QualitySettingsMenu::IncreaseLevel));
    if (PointerClickHandler* down = decreaseLevel.Get())
        down->OnClick(eng::Bind(this, &QualitySettingsMenu::DecreseLevel));
}

void QualitySettingsMenu::OnEnable() {
    SetLevel(eng::Quality().Level());
}

void QualitySettingsMenu::OnDisable() {
    eng::Quality().SetLevel(targetLevel_, true);
}

void QualitySettingsMenu::SetLevel(int level) {
    // Takes the level as given; the two step handlers are what keep it between 0 and `levelCount`.
    targetLevel_ = level;
    if (eng::RectTransform* fill = fillProgress.Get()) {
        // With a single level there is nothing to step through: the bar shows full.
        const float share =
            levelCount > 0 ? static_cast<float>(level) / static_cast<float>(levelCount) : 1.0f;
        // Only the right anchor moves: level 1 with a highest index of 2 puts it at 0.5.
        fill->SetAnchors(fill->anchorMin, {share, 1});
    }
    if (eng::Text* name = levelName.Get()) name->text = GetLevelName(level);
    eng::Engine::Current().Settings().SetInt(settingLevelPref, level);
}

void QualitySettingsMenu::IncreaseLevel(eng::PointerEventData& /*eventData*/) {
    if (targetLevel_ < levelCount) SetLevel(targetLevel_ + 1);
}

void QualitySettingsMenu::DecreseLevel(eng::PointerEventData& /*eventData*/) {
    if (targetLevel_ > 0) SetLevel(targetLevel_ - 1);
}

// An index outside the name list gives an empty string instead of reading past the end.
std::string QualitySettingsMenu::GetLevelName(int level) {
    const auto& names = eng::Quality().Names();
    return level >= 0 && level < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(level)]
                                                                : std::string();
}

}  // namespace Quillo
