/*
 * Passes the hub's events to the engine's analytics service, as a bare name or as a name with a
 * map of typed values. The start-up hook registers the log method as a sink, and from then on the
 * hub drives it. Nothing is kept between events: the service is looked up for each one, and an
 * exception ends in the log instead of reaching the hub.
 */
#include "services/analytics/EngineAnalyticsSink.h"

#include <map>
#include <stdexcept>
#include <type_traits>

#include "engine/Engine.h"
#include "engine/platform/PlatformServices.h"
#include "framework/core/AwakeStatic.h"
#include "framework/core/Utils.h"

namespace Quillo {

void EngineAnalyticsSink::Subscrbe() {
    AwakeStatic::Done(typeid(EngineAnalyticsSink));
    if (eng::Engine::Current().App().facts.platform == eng::RuntimePlatform::IPhonePlayer) {
        eng::Platform().EngineAnalytics().SetLimitUserTracking(true);
        eng::Platform().EngineAnalytics().SetDeviceStatsEnabled(false);
    }
    const AnalyticsManager::EventHandler handler(&EngineAnalyticsSink::Log);
    // Removed before it is added, so running the hook again doesn't leave two registrations and
    // send events twice.
    AnalyticsManager::RemoveLogEventHandler(handler);
    AnalyticsManager::AddLogEventHandler(handler);
}

void EngineAnalyticsSink::Log(const std::string& name, const AnalyticsManager::OptionalFields& fields) {
    try {
        eng::EngineAnalytics& service = eng::Platform().EngineAnalytics();
        if (!fields || fields->empty()) {
            service.CustomEvent(name);
            return;
        }
        std::map<std::string, eng::AnalyticsValue, std::less<>> map;
        // A screen view is cut down to one value: {"message": "Menu", "level": 3} goes out as
        // {"screen": "Menu"}.
        if (name == "LogScreen") {
            const AnalyticsManager::Value* message = AnalyticsManager::Find(*fields, "message");
            if (!message) throw std::invalid_argument("LogScreen without \"message\"");
            map["screen"] = AnalyticsManager::ValueText(*message);
            service.CustomEvent(name, map);
            return;
        }
        // Texts, floats and ints as they are; any other value as its text.
        for (const auto& [key, value] : *fields) {
            // The map sorts by key, so the given order is lost, and a repeated key keeps its later
            // value.
            map[key] = std::visit(
                [&](const auto& v) -> eng::AnalyticsValue {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, std::string>)
                        return v;
                    else if constexpr (std::is_same_v<T, float>)
                        return static_cast<double>(v);
                    else if constexpr (std::is_same_v<T, int>)
                        return static_cast<std::int64_t>(v);
                    else
                        return AnalyticsManager::ValueText(value);
                },
                value);
        }
        service.CustomEvent(name, map);
    } catch (...) {
        Utils::LogCurrentException(kLogTag);
    }
}

}  // namespace Quillo
