#include "framework/core/Utils.h"

#include <charconv>

#include "engine/core/Log.h"
#include "framework/core/CatchedException.h"
#include "framework/core/NextFrameCall.h"

namespace Quillo {

namespace {
// 100-ns ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;
constexpr std::uint64_t kLocalKind = 0x8000000000000000ULL;
constexpr std::uint64_t kKindMask = 0xC000000000000000ULL;
constexpr std::uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFULL;
}  // namespace

void Utils::LogException(const std::exception& e, std::string_view tag) {
    const CatchedException wrapped(tag, e);
    eng::Log::Exception(wrapped.Message(), wrapped.StackTrace());
}

void Utils::LogCurrentException(std::string_view tag) {
    try {
        throw;
    } catch (const std::exception& e) {
        LogException(e, tag);
    } catch (...) {
        eng::Log::Exception(std::string(tag) + " Exception - unknown error", "\n^^^");
    }
}

bool Utils::isEditor() {
    return eng::Engine::HasCurrent() && eng::Engine::Current().App().facts.isEditor;
}

eng::RuntimePlatform Utils::GetTargetPlatform() {
    return eng::Engine::Current().App().facts.platform;
}

std::string Utils::UnencodeHtml(std::string text) {
    std::size_t pos = 0;
    while ((pos = text.find("&#", pos)) != std::string::npos) {
        const std::size_t end = text.find(';', pos + 2);
        if (end == std::string::npos) break;
        text.erase(pos, end - pos + 1);
    }
    return text;
}

bool Utils::EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string Utils::TimeStampText(std::chrono::system_clock::time_point moment) {
    using namespace std::chrono;
    const std::int64_t ticks =
        duration_cast<duration<std::int64_t, std::ratio<1, 10000000>>>(moment.time_since_epoch()).count() +
        kUnixEpochTicks;
    const std::uint64_t bits = kLocalKind | (static_cast<std::uint64_t>(ticks) & kTicksMask);
    return std::to_string(static_cast<std::int64_t>(bits));
}

std::optional<std::chrono::system_clock::time_point> Utils::ParseTimeStamp(std::string_view text) {
    std::int64_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last || text.empty()) return std::nullopt;
    const auto bits = static_cast<std::uint64_t>(value);
    const std::uint64_t kind = bits & kKindMask;
    // Kinds: 0 unspecified, bit 62 UTC, bit 63 local; a local stamp holds UTC ticks as well.
    if (kind == kKindMask) return std::nullopt;
    const auto ticks = static_cast<std::int64_t>(bits & kTicksMask) - kUnixEpochTicks;
    using namespace std::chrono;
    using Ticks = duration<std::int64_t, std::ratio<1, 10000000>>;
    // The clock counts finer than a tick and ends in 2262: a later (hand-written) stamp has no value
    // on it, and converting it would overflow into some other time.
    if (ticks > duration_cast<Ticks>(system_clock::duration::max()).count() ||
        ticks < duration_cast<Ticks>(system_clock::duration::min()).count())
        return std::nullopt;
    return system_clock::time_point(duration_cast<system_clock::duration>(Ticks(ticks)));
}

void Utils::SetCurrentTimeToPref(std::string_view prefKey) {
    eng::Engine::Current().Settings().SetString(prefKey, TimeStampText(now()));
    NextFrameCall::SavePrefs();
}

bool Utils::HasTimePassed(std::string_view prefKey, int days, bool defVal) {
    return HasTimePassed(prefKey, std::chrono::hours(24) * days, defVal);
}

bool Utils::HasTimePassed(std::string_view prefKey, std::chrono::system_clock::duration span, bool defVal) {
    eng::Prefs& prefs = eng::Engine::Current().Settings();
    if (!prefs.HasKey(prefKey)) return defVal;
    const std::string text = prefs.GetString(prefKey);
    if (text.empty()) return defVal;
    const auto stamp = ParseTimeStamp(text);
    if (!stamp) return defVal;
    // Both sides are read in local time with the same current offset, so the comparison is the UTC one.
    // Taken from now rather than added to the stamp, which may lie near the end of the clock's range.
    return now() - span > *stamp;
}

}  // namespace Quillo
