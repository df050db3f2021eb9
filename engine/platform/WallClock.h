#pragma once
// The calendar clock: the current moment and the device's local time. Dates and scheduling only (stamps,
// notifications), never frame logic, which runs on the frame clock. Tests set the moment and the local
// zone's offset so that "tomorrow at midnight" does not depend on the machine running them.
#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>

namespace eng {

class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint Now();
    // Milliseconds since 1970-01-01 00:00 UTC, whole milliseconds (rounded down).
    static std::int64_t UtcMillis(TimePoint moment);

    // The local calendar time of a moment, and the moment of a local calendar time (its fields may be out
    // of range: 25:90 is the next day at 02:30).
    static std::tm ToLocal(TimePoint moment);
    static TimePoint FromLocal(std::tm local);
    // 00:00 local time of the day after the moment's local date, plus `minutes` of local clock time.
    static TimePoint NextLocalMidnight(TimePoint moment, std::int64_t minutes = 0);

    // Tests: a fixed source of the moment, and a fixed offset of local time from UTC; none restores the
    // system's.
    static void SetNow(std::function<TimePoint()> source);
    static void SetUtcOffset(std::optional<std::chrono::minutes> offset);
    static void Reset();

private:
    static inline std::function<TimePoint()> source_;
    static inline std::optional<std::chrono::minutes> offset_;
};

}  // namespace eng
