#pragma once
// Desktop stand-ins of the engine's analytics service and of the mobile analytics SDK. Both append
// every call as one JSON line to "analytics.jsonl" in the data folder (no file without a data folder)
// and keep it in memory, where tests read it. The lines of a frame go to the file together at its end
// (PlatformServices), without waiting for the disk: a record is worth no flush of its own.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

struct ApplicationFacts;

// A parameter value: text, floating point or 64-bit integer.
using AnalyticsValue = std::variant<std::string, double, std::int64_t>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;  // in the order given

struct AnalyticsRecord {
    std::string service;  // "engine" or "mobile"
    std::string kind;     // "event" or "setting"
    std::string name;     // the event's or the setting's name
    AnalyticsParams params;
    // The parameter of that name, when there is one.
    const AnalyticsValue* Param(std::string_view key) const;
};

class AnalyticsRecorder {
public:
    explicit AnalyticsRecorder(const ApplicationFacts& facts) : facts_(facts) {}
    ~AnalyticsRecorder() { Flush(); }
    AnalyticsRecorder(const AnalyticsRecorder&) = delete;
    AnalyticsRecorder& operator=(const AnalyticsRecorder&) = delete;
    // Kept in memory at once; its line waits for the next Flush.
    void Record(AnalyticsRecord record);
    // Appends the lines recorded since the last flush to the file, in one write.
    void Flush();
    const std::vector<AnalyticsRecord>& Records() const { return records_; }
    std::vector<AnalyticsRecord> RecordsOf(std::string_view service) const;
    void Clear() { records_.clear(); }
    // "analytics.jsonl" in the data folder, made again only when the folder changed; empty without one.
    const std::filesystem::path& File() const;

private:
    const ApplicationFacts& facts_;  // held, not owned
    std::vector<AnalyticsRecord> records_;
    mutable std::filesystem::path folder_, file_;  // the data folder File() was made for, and its file
    std::string pending_;                          // lines not yet in the file, each ending in a newline
    std::filesystem::path pendingFile_;            // the file they go to
};

// The engine's own analytics service.
class EngineAnalytics {
public:
    explicit EngineAnalytics(AnalyticsRecorder& recorder) : recorder_(recorder) {}
    void CustomEvent(std::string_view name);
    // The fields in key order, as the service sends a map.
    void CustomEvent(std::string_view name, const std::map<std::string, AnalyticsValue, std::less<>>& fields);
    void SetLimitUserTracking(bool on);
    void SetDeviceStatsEnabled(bool on);
    bool LimitUserTracking() const { return limitUserTracking_; }
    bool DeviceStatsEnabled() const { return deviceStats_; }

private:
    AnalyticsRecorder& recorder_;  // a sibling owned by the same services
    bool limitUserTracking_ = false;
    bool deviceStats_ = true;
};

// The mobile analytics SDK. A screen view is its event "screen_view" with the parameters
// "screen_class" and "screen_name" first.
class MobileAnalytics {
public:
    explicit MobileAnalytics(AnalyticsRecorder& recorder) : recorder_(recorder) {}
    void LogEvent(std::string_view name);
    void LogEvent(std::string_view name, const AnalyticsParams& params);
    void LogScreenView(std::string_view screenClass, std::string_view screenName, const AnalyticsParams& extra = {});
    void SetLimitUserTracking(bool on);
    bool LimitUserTracking() const { return limitUserTracking_; }

private:
    AnalyticsRecorder& recorder_;
    bool limitUserTracking_ = false;
};

}  // namespace eng
