#pragma once
// The fair feeding game's states and the sweets a visitor can wish for. An item's name in the scene
// is its member name without the prefix, in lower case ("red" for CANDIES_RED): the shelves, the
// cups, the tray's images and the wish clouds are all named after it.
#include <array>
#include <string_view>

enum class FairFeedingState { NONE = 0, STATE_CHOISE_ORDER = 1, STATE_MOVE_TRAY_TO_CLIENT = 2 };

enum class FairFeedingCandies { CANDIES_RED = 0, CANDIES_BLUE = 1, CANDIES_GREEN = 2, CANDIES_YELLOW = 3 };

enum class FairFeedingLollipop {
    LOLLIPOP_ROUND = 0,
    LOLLIPOP_CONVEX = 1,
    LOLLIPOP_SPHERICAL = 2,
    LOLLIPOP_ELONGATED = 3,
    LOLLIPOP_YELLOWHAD = 4,
};

namespace FairFeeding {

inline constexpr std::array<FairFeedingCandies, 4> kAllCandies{
    FairFeedingCandies::CANDIES_RED, FairFeedingCandies::CANDIES_BLUE, FairFeedingCandies::CANDIES_GREEN,
    FairFeedingCandies::CANDIES_YELLOW};
inline constexpr std::array<FairFeedingLollipop, 5> kAllLollipops{
    FairFeedingLollipop::LOLLIPOP_ROUND, FairFeedingLollipop::LOLLIPOP_CONVEX,
    FairFeedingLollipop::LOLLIPOP_SPHERICAL, FairFeedingLollipop::LOLLIPOP_ELONGATED,
    FairFeedingLollipop::LOLLIPOP_YELLOWHAD};

constexpr std::string_view ItemName(FairFeedingCandies candies) {
    constexpr std::array<std::string_view, 4> names{"red", "blue", "green", "yellow"};
    return names[static_cast<std::size_t>(candies)];
}

constexpr std::string_view ItemName(FairFeedingLollipop lollipop) {
    constexpr std::array<std::string_view, 5> names{"round", "convex", "spherical", "elongated", "yellowhad"};
    return names[static_cast<std::size_t>(lollipop)];
}

// The `index`-th part of `name` split at "_" (from the end when negative: -1 is the last part); empty
// when the name has too few parts.
constexpr std::string_view NamePart(std::string_view name, int index) {
    int count = 1;
    for (char c : name) count += c == '_';
    if (index < 0) index += count;
    if (index < 0 || index >= count) return {};
    std::size_t begin = 0;
    for (int i = 0; i < index; ++i) begin = name.find('_', begin) + 1;
    const std::size_t end = name.find('_', begin);
    return name.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
}

}  // namespace FairFeeding
