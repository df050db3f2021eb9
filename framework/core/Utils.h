#pragma once
// The framework's small static operations: exception logging, time stamps in the stored settings,
// text clean-up, enumeration parsing, shuffles and array helpers.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Math.h"
#include "engine/platform/WallClock.h"
#include "engine/reflect/Registry.h"

namespace Quillo {

class Utils {
public:
    // Logs, at exception level, a CatchedException made from the tag and `e`.
    static void LogException(const std::exception& e, std::string_view tag);
    // The same for the exception being handled (call from a catch block); non-standard exceptions are
    // logged as "Exception - unknown error".
    static void LogCurrentException(std::string_view tag);

    // Never true here: there is no development editor around the game.
    static bool isEditor();
    static eng::RuntimePlatform GetTargetPlatform();

    // Removes every "&#...;" character reference (not decoded). An "&#" with no ";" after it ends the
    // removal and the rest stays as it is.
    static std::string UnencodeHtml(std::string text);

    // Adds the member's name to the set.
    template <class E>
    static void Add(std::set<std::string>& set, E value) {
        for (const auto& [v, name] : eng::EnumNames<E>::Get())
            if (v == value) {
                set.emplace(name);
                return;
            }
    }

    // Time stamps: the current local time under `prefKey` (then a save at the next frame), and whether
    // the current time is strictly later than the stored stamp plus `span`.
    static void SetCurrentTimeToPref(std::string_view prefKey);
    static bool HasTimePassed(std::string_view prefKey, int days, bool defVal);
    static bool HasTimePassed(std::string_view prefKey, std::chrono::system_clock::duration span,
                              bool defVal);
    // The stored text form of a moment: bit 63 set (a local time), bit 62 clear, the low 62 bits the
    // moment as UTC in 100-ns ticks since 0001-01-01, written as a signed decimal.
    static std::string TimeStampText(std::chrono::system_clock::time_point moment);
    static std::optional<std::chrono::system_clock::time_point> ParseTimeStamp(std::string_view text);
    // The calendar time source of the stamps (the engine's wall clock unless a test replaces it). Dates
    // only, never frame logic.
    static inline std::function<std::chrono::system_clock::time_point()> now = [] {
        return eng::WallClock::Now();
    };

    // "Length = n\n" then "i:\t<element>\n" per element.
    template <class T>
    static std::string ConvertToString(const std::vector<T>& list) {
        std::ostringstream out;
        out << "Length = " << list.size() << "\n";
        for (std::size_t i = 0; i < list.size(); ++i) out << i << ":\t" << list[i] << "\n";
        return out.str();
    }

    // In place: for i from n-1 down to 0, swap i with a uniform j in 0..i (the engine's random source).
    template <class T>
    static void ShuffleThis(std::vector<T>& list) {
        const int n = static_cast<int>(list.size());
        if (n <= 1) return;
        for (int i = n - 1; i >= 0; --i) {
            const int j = eng::Rng().RangeInclusive(0, i);
            using std::swap;
            swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
        }
    }
    // create_copy false: the list itself, shuffled; true: a shuffled copy, the list unchanged.
    template <class T>
    static std::vector<T> Shuffle(std::vector<T>& list, bool create_copy) {
        if (!create_copy) {
            ShuffleThis(list);
            return list;
        }
        std::vector<T> copy = list;
        ShuffleThis(copy);
        return copy;
    }
    template <class T>
    static std::vector<T> CopyAndAddToEnd(const std::vector<T>& array, T element) {
        std::vector<T> out;
        out.reserve(array.size() + 1);
        out.insert(out.end(), array.begin(), array.end());
        out.push_back(std::move(element));
        return out;
    }
    // A new in-memory record with its code defaults (the path and the flag serve only an editor).
    template <class T>
    static T CreateScriptableAsset(std::string_view /*path*/ = {}, bool /*askCreateAsset*/ = false) {
        return T{};
    }

    // The member named by the text, ignoring letter case; member names only (a number gives the
    // default, so a stray stored number cannot become a value that is no member).
    template <class E>
    static E ToEnum(std::string_view value, E defaultValue) {
        for (const auto& [v, name] : eng::EnumNames<E>::Get())
            if (EqualsIgnoreCase(name, value)) return v;
        return defaultValue;
    }
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b);

    // |target - current| / duration; 0 when the duration is 0.
    static float CalcMultiplier(float current, float target, float duration) {
        return duration == 0 ? 0.0f : std::fabs(target - current) / duration;
    }
    static float CalcMultiplier(eng::Vector2 current, eng::Vector2 target, float duration) {
        if (duration == 0) return 0.0f;
        const float dx = target.x - current.x, dy = target.y - current.y;
        return std::sqrt(dx * dx + dy * dy) / duration;
    }
};

// Editor-only preference reader: on a device every answer is the default.
class GetEditorPrefs {
public:
    static bool Bool(std::string_view /*key*/, bool defValue) { return defValue; }
};

}  // namespace Quillo
