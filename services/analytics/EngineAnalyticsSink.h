#pragma once
// Forwards the hub's events to the engine's own analytics service.
#include <string>

#include "services/analytics/AnalyticsManager.h"

namespace Quillo {

class EngineAnalyticsSink {
public:
    static constexpr const char* kLogTag = "EngineAnalyticsSink ► ";

    // Start-up hook, before the first scene loads: the start gate, then subscribed once.
    static void Subscrbe();
    // Catches its own failures; a failed event is logged and not sent.
    static void Log(const std::string& name, const AnalyticsManager::OptionalFields& fields);
};

}  // namespace Quillo
