/*
 * Converts between moments and local calendar time, using either the system's clock and zone or
 * the replacements set for tests. The source and the offset are static and shared by the whole
 * process, so a test that sets them affects later callers until Reset.
 */
#include "engine/platform/WallClock.h"

#include <utility>

namespace eng {

namespace {

using namespace std::chrono;

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian, no time zone involved).
std::int64_t DaysOfDate(std::int64_t y, unsigned m, unsigned d) {
    const sys_days days = year_month_day(year(static_cast<int>(y)), month(m), day(d));
    return days.time_since_epoch().count();
}

}  // namespace

WallClock::TimePoint WallClock::Now() {
    return source_ ? source_() : system_clock::now();
}

std::int64_t WallClock::UtcMillis(TimePoint moment) {
    // Flooring also rounds down before 1970: half a millisecond before the epoch gives -1, where a
    // plain cast would give 0.
    return floor<milliseconds>(moment.time_since_epoch()).count();
}

std::tm WallClock::ToLocal(TimePoint moment) {
    std::tm out{};
    if (offset_) {
        // The offset is added before the day is split off, so the date can change: 22:30 UTC with
        // an offset of 180 minutes is 01:30 on the next day.
        const auto local = floor<seconds>(moment) + *offset_;
        const sys_days day = floor<days>(local);
        const year_month_day ymd(day);
        const hh_mm_ss<seconds> time(local - day);
        out.tm_year = static_cast<int>(ymd.year()) - 1900;
        out.tm_mon = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
        out.tm_mday = static_cast<int>(static_cast<unsigned>(ymd.day()));
        out.tm_hour = static_cast<int>(time.hours().count());
        out.tm_min = static_cast<int>(time.minutes().count());
        out.tm_sec = static_cast<int>(time.seconds().count());
        out.tm_wday = static_cast<int>(weekday(day).c_encoding());
        return out;
    }
    const std::time_t t = system_clock::to_time_t(moment);
    localtime_r(&t, &out);
    return out;
}

WallClock::TimePoint WallClock::FromLocal(std::tm local) {
    if (offset_) {
        // Normalise through the day count so that out-of-range fields carry over.
        const std::int64_t y = 1900 + local.tm_year + local.tm_mon / 12;
        const int m = local.tm_mon % 12;
        const std::int64_t yy = m < 0 ? y - 1 : y;
        const unsigned mm = static_cast<unsigned>(m < 0 ? m + 12 : m) + 1;
        // Counting from the first of the month lets any day number work: January 32 is 31 days
        // after January 1, which is February 1.
        const std::int64_t day = DaysOfDate(yy, mm, 1) + local.tm_mday - 1;
        const seconds s =
            hours(24 * day) + hours(local.tm_hour) + minutes(local.tm_min) + seconds(local.tm_sec);
        return TimePoint(duration_cast<system_clock::duration>(s - *offset_));
    }
    local.tm_isdst = -1;  // the zone's rule decides
    return system_clock::from_time_t(std::mktime(&local));
}

WallClock::TimePoint WallClock::NextLocalMidnight(TimePoint moment, std::int64_t minutes) {
    std::tm local = ToLocal(moment);
    // May pass the end of the month, which FromLocal carries over. From 31 December at 18:00 with
    // 90 minutes, day 32 at 00:90 becomes 1 January at 01:30.
    local.tm_mday += 1;
    local.tm_hour = 0;
    local.tm_sec = 0;
    local.tm_min = static_cast<int>(minutes);
    return FromLocal(local);
}

void WallClock::SetNow(std::function<TimePoint()> source) {
    source_ = std::move(source);
}

void WallClock::SetUtcOffset(std::optional<std::chrono::minutes> offset) {
    offset_ = offset;
}

void WallClock::Reset() {
    source_ = nullptr;
    offset_.reset();
}

}  // namespace eng
