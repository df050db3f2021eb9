/*
 * Keeps the current quality level within the list of names, whichever of the two changes.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

namespace eng {

QualitySettings::QualitySettings()
    : names_{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"}, level_(3) {}

void QualitySettings::SetNames(std::vector<std::string> names) {
    names_ = std::move(names);
    // Two names clamp level 3 to 1; an empty list needs its own case, as the upper bound would be
    // -1.
    level_ = names_.empty() ? 0 : std::clamp(level_, 0, Count() - 1);
}

void QualitySettings::SetLevel(int level, bool applyExpensiveChanges) {
    level_ = names_.empty() ? 0 : std::clamp(level, 0, Count() - 1);
    lastExpensive_ = applyExpensiveChanges;
}

QualitySettings& Quality() { return *Engine::Current().FindModule<QualitySettings>(); }

}  // namespace eng
