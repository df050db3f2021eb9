#pragma once
// Forwards the hub's events to the mobile analytics SDK, with typed parameters.
#include <string>
#include <utility>

#include "engine/platform/AnalyticsStandIns.h"
#include "services/analytics/AnalyticsManager.h"

namespace Quillo {

class MobileAnalyticsSink {
public:
    static constexpr const char* kScreenClass = "game.scene";
    static constexpr std::size_t kMaxTextLength = 100;

    // Start-up hook, after the first scene loaded (no start gate): subscribed once.
    static void Subscribe();
    // Catches its own failures; a failed event is logged and not sent.
    static void Log(const std::string& name, const AnalyticsManager::OptionalFields& fields);
    // The SDK parameter of one field.
    static std::pair<std::string, eng::AnalyticsValue> GetParameter(const std::string& key,
                                                                    const AnalyticsManager::Value& value);
};

}  // namespace Quillo
