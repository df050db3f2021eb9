#pragma once
// The child's age group: a two-plus child taps where a five-plus child drags. Chosen in the main menu
// and stored; the menus and a few game scenes always read AGE_NO_RATING, so they play one way.
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/reflect/Registry.h"
#include "framework/scenes/SceneLoader.h"

enum class Age : int {
    AGE_TWO_PLUS = 0,
    AGE_FIVE_PLUS = 1,
    AGE_NO_RATING = 2,
};

template <>
struct eng::EnumNames<Age> {
    static const std::vector<std::pair<Age, std::string_view>>& Get();
};

class AgeController {
public:
    using OnAgeChanged = eng::Delegate<Age>;

    static constexpr std::string_view AGE_PREFERENCES = "age_rating";

    // A plain multicast event, raised by SetAge.
    static inline eng::Event<Age> OnAgeChangedEvent;

    // The current scene's fixed age when it has one, else the chosen age.
    static Age GetAge();
    static bool IsAge(Age age) { return age == GetAge(); }
    // Stores a member of Age; any other value changes nothing (an error to the log front).
    static void SetAge(Age age);
    // The active scene's name as a member of Scenes.
    static Quillo::Scenes GetCurrentScene();

    // The int under "age_rating" (missing: the default age); writing stores it without a save.
    static int AgeStored();
    static void AgeStored(int value);

    static bool IsMember(int value);
    // Forgets the loaded age: the next use reads the stored settings again.
    static void ResetForNewRun();

private:
    static void EnsureLoaded();

    static inline bool loaded_ = false;
    static inline Age _age = Age::AGE_TWO_PLUS;
    static constexpr Age _defaultAge = Age::AGE_TWO_PLUS;
    // The scenes that always play as AGE_NO_RATING: a fixed list, so the first age read in a game
    // (perhaps at its minute two) builds nothing.
    static constexpr std::array ageOverrideScenes{
        Quillo::Scenes::MainMenu,      Quillo::Scenes::LevelCompleted, Quillo::Scenes::Jukebox,
        Quillo::Scenes::InitScene,     Quillo::Scenes::NewAdsDemo,     Quillo::Scenes::RateMeScene,
        Quillo::Scenes::Push,          Quillo::Scenes::Quillo_Splash,  Quillo::Scenes::LevelSelection,
        Quillo::Scenes::BeachFind,     Quillo::Scenes::FairFind,       Quillo::Scenes::ForestFind,
        Quillo::Scenes::CafeFeeding,   Quillo::Scenes::BeachSorter};
    static bool IsOverridden(Quillo::Scenes scene);
};
