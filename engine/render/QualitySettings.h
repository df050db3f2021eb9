#pragma once
// Renderer quality levels: their names, the current level and the last change. The levels have no
// visual effect here; a setting only records whether the expensive changes were asked for.
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace eng {

class QualitySettings : public FrameModule {
public:
    QualitySettings();

    // Level names in order, lowest first (a test may replace them; the current level is then clamped).
    const std::vector<std::string>& Names() const { return names_; }
    void SetNames(std::vector<std::string> names);
    int Count() const { return static_cast<int>(names_.size()); }

    int Level() const { return level_; }
    // Out-of-range levels are clamped. `applyExpensiveChanges`: whether costly state (such as
    // anti-aliasing) would be rebuilt now.
    void SetLevel(int level, bool applyExpensiveChanges = true);
    // Whether the last SetLevel asked for the expensive changes.
    bool LastChangeWasExpensive() const { return lastExpensive_; }

private:
    std::vector<std::string> names_;
    int level_ = 0;
    bool lastExpensive_ = false;
};

// The current engine's quality levels.
QualitySettings& Quality();

}  // namespace eng
