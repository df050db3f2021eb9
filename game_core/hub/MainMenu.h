#pragma once
// A second difficulty switch a menu control may be bound to; nothing reads what it stores.
#include <string_view>

#include "engine/scene/Component.h"

class MainMenu : public eng::Component {
public:
    static constexpr std::string_view kAgeCategory = "age_category";

    // Stores 5 (hard) or 2 under "age_category", without asking for a save.
    void SetHardDifficulty(bool hard);
};
