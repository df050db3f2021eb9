/*
 * Turns analytics calls into records kept in memory and into JSON text that waits until Flush
 * appends it to a file. EngineAnalytics and MobileAnalytics only build an AnalyticsRecord and hand
 * it to the recorder they were given, so calls made through one recorder keep their common order.
 * Record asks File() for the path on every call, so a changed data folder takes effect with the
 * next record.
 */
#include "engine/platform/AnalyticsStandIns.h"

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/CacheFolder.h"

namespace eng {
namespace {

// Parameters become an array of objects, not one object keyed by name, so their order and repeated
// names survive. The pair {"value", 1} becomes {"name":"value","type":"int","value":1}.
nlohmann::json ToJson(const AnalyticsRecord& r) {
    nlohmann::json params = nlohmann::json::array();
    for (const auto& [key, value] : r.params) {
        nlohmann::json p = {{"name", key}};
        if (const auto* s = std::get_if<std::string>(&value)) {
            p["type"] = "text";
            p["value"] = *s;
        } else if (const auto* d = std::get_if<double>(&value)) {
            p["type"] = "float";
            p["value"] = *d;
        } else {
            p["type"] = "int";
            p["value"] = std::get<std::int64_t>(value);
        }
        params.push_back(std::move(p));
    }
    return {{"service", r.service}, {"kind", r.kind}, {"name", r.name}, {"params", std::move(params)}};
}

// The variant has no bool, so a switch travels as the integer 1 or 0 and ToJson tags it "int".
AnalyticsValue Flag(bool on) { return std::int64_t{on ? 1 : 0}; }

}  // namespace

// With repeated names the first one wins. The pointer leads into params, so changing that vector
// can invalidate it.
const AnalyticsValue* AnalyticsRecord::Param(std::string_view key) const {
    for (const auto& [k, v] : params)
        if (k == key) return &v;
    return nullptr;
}

// Returns a reference to the cached member, so a later call after a folder change alters what an
// earlier caller holds. Before any folder is set both paths are empty and compare equal, which
// yields the empty path.
const std::filesystem::path& AnalyticsRecorder::File() const {
    if (facts_.dataDirectory.native() != folder_.native()) {
        folder_ = facts_.dataDirectory;
        file_ = folder_.empty() ? std::filesystem::path() : folder_ / "analytics.jsonl";
    }
    return file_;
}

// The waiting text belongs to pendingFile_, which may lag behind File(). On the first record the
// paths differ, but Flush returns at once because nothing waits. Invalid UTF-8 is replaced during
// the dump instead of throwing.
void AnalyticsRecorder::Record(AnalyticsRecord record) {
    if (const std::filesystem::path& file = File(); !file.empty()) {
        if (file.native() != pendingFile_.native()) {
            Flush();  // the data folder moved: what was recorded before goes where it was meant to
            pendingFile_ = file;
        }
        // The JSON library writes the line: names and texts may hold quotes and any letters.
        pending_ += ToJson(record).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        pending_ += '\n';
    }
    // Moved last, because ToJson above still reads the record.
    records_.push_back(std::move(record));
}

// A failed append is logged and its lines are dropped, not retried, so the waiting text cannot
// pile up.
void AnalyticsRecorder::Flush() {
    if (pending_.empty()) return;
    if (const std::string problem = AppendToFile(pendingFile_, pending_); !problem.empty())
        Log::Error("Analytics stand-in: " + problem);
    pending_.clear();  // keeps its room for the next frame's lines
}

std::vector<AnalyticsRecord> AnalyticsRecorder::RecordsOf(std::string_view service) const {
    std::vector<AnalyticsRecord> out;
    for (const AnalyticsRecord& r : records_)
        if (r.service == service) out.push_back(r);
    return out;
}

void EngineAnalytics::CustomEvent(std::string_view name) { recorder_.Record({"engine", "event", std::string(name), {}}); }

void EngineAnalytics::CustomEvent(std::string_view name, const std::map<std::string, AnalyticsValue, std::less<>>& fields) {
    recorder_.Record({"engine", "event", std::string(name), AnalyticsParams(fields.begin(), fields.end())});
}

void EngineAnalytics::SetLimitUserTracking(bool on) {
    limitUserTracking_ = on;
    recorder_.Record({"engine", "setting", "limitUserTracking", {{"value", Flag(on)}}});
}

void EngineAnalytics::SetDeviceStatsEnabled(bool on) {
    deviceStats_ = on;
    recorder_.Record({"engine", "setting", "deviceStats", {{"value", Flag(on)}}});
}

void MobileAnalytics::LogEvent(std::string_view name) { recorder_.Record({"mobile", "event", std::string(name), {}}); }

void MobileAnalytics::LogEvent(std::string_view name, const AnalyticsParams& params) {
    recorder_.Record({"mobile", "event", std::string(name), params});
}

// An extra parameter that is also named "screen_name" is added, not merged; Param then finds the
// one placed first here.
void MobileAnalytics::LogScreenView(std::string_view screenClass, std::string_view screenName,
                                    const AnalyticsParams& extra) {
    AnalyticsParams params{{"screen_class", std::string(screenClass)}, {"screen_name", std::string(screenName)}};
    params.insert(params.end(), extra.begin(), extra.end());
    recorder_.Record({"mobile", "event", "screen_view", std::move(params)});
}

void MobileAnalytics::SetLimitUserTracking(bool on) {
    limitUserTracking_ = on;
    recorder_.Record({"mobile", "setting", "limitUserTracking", {{"value", Flag(on)}}});
}

}  // namespace eng
