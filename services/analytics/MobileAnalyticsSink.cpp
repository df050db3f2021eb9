/*
 * Translates the hub's events into calls on the mobile analytics SDK. Subscribing registers the
 * log method with the hub; each event then gets its name shortened and its fields converted one by
 * one into typed parameters. Screen changes take a separate SDK call, with the message as the
 * screen name. Exceptions are caught and logged here, so they don't reach the hub.
 */
#include "services/analytics/MobileAnalyticsSink.h"

#include <stdexcept>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"
#include "framework/core/Utils.h"

namespace Quillo {

namespace {
// Inner blanks stay: "  a b " has first 2 and last 4, so substr(2, 3) gives "a b". A text of
// blanks alone returns early, before the arithmetic could use npos.
std::string Trim(const std::string& text) {
    const char* blanks = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}
}  // namespace

void MobileAnalyticsSink::Subscribe() {
    eng::Log::Info("MobileAnalyticsSink ► subscribed to the analytics events");
    const AnalyticsManager::EventHandler handler(&MobileAnalyticsSink::Log);
    AnalyticsManager::RemoveLogEventHandler(handler);
    AnalyticsManager::AddLogEventHandler(handler);
}

// A field without a value still yields a parameter, with 0. Booleans take the text branch, so true
// is sent as "True". Texts are trimmed before they are cut, so leading blanks don't use up the 100
// characters.
std::pair<std::string, eng::AnalyticsValue> MobileAnalyticsSink::GetParameter(
    const std::string& key, const AnalyticsManager::Value& value) {
    return {key, std::visit(
                     [&](const auto& v) -> eng::AnalyticsValue {
                         using T = std::decay_t<decltype(v)>;
                         if constexpr (std::is_same_v<T, std::monostate>) return std::int64_t{0};
                         // 64-bit values pass whole: the SDK takes 64-bit integers.
                         else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, std::int64_t>)
                             return static_cast<std::int64_t>(v);
                         else if constexpr (std::is_floating_point_v<T>)
                             return static_cast<double>(v);
                         else
                             return AnalyticsManager::FirstCharacters(
                                 Trim(AnalyticsManager::ValueText(value)), kMaxTextLength);
                     },
                     value)};
}

void MobileAnalyticsSink::Log(const std::string& name, const AnalyticsManager::OptionalFields& fields) {
    try {
        eng::MobileAnalytics& sdk = eng::Platform().MobileAnalytics();
        // Cut by code points, not bytes, so a multi-byte character at the limit isn't split.
        const std::string event = AnalyticsManager::FirstCharacters(name, AnalyticsManager::kMaxNameLength);
        if (!fields || fields->empty()) {
            sdk.LogEvent(event);
            return;
        }
        eng::AnalyticsParams params;
        if (event == "LogScreen") {
            const AnalyticsManager::Value* message = AnalyticsManager::Find(*fields, "message");
            if (!message) throw std::invalid_argument("LogScreen without \"message\"");
            // The message is already the screen name, so it is left out of the parameters; the
            // others keep their order.
            for (const auto& [key, value] : *fields)
                if (key != "message") params.push_back(GetParameter(key, value));
            sdk.LogScreenView(kScreenClass, AnalyticsManager::ValueText(*message), params);
            return;
        }
        for (const auto& [key, value] : *fields) params.push_back(GetParameter(key, value));
        sdk.LogEvent(event, params);
    } catch (const std::exception& e) {
        eng::Log::Exception(std::string("MobileAnalyticsSink ► ") + e.what());
    } catch (...) {
        eng::Log::Exception("MobileAnalyticsSink ► unknown error");
    }
}

}  // namespace Quillo
