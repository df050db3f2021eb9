#pragma once
// The progress store: for each of the five locations, whether it is open and which of its three games
// are open and finished. The only record of a child's progress. Built from the stored settings at
// first use; every change is written into them at once (they reach the disk with the next save any
// part asks for, and always at quit) and raises an event.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/reflect/Registry.h"

// Member names are the prefixes of the stored keys.
enum class LocationType : int {
    LOCATION_CAFE = 0,
    LOCATION_FOREST = 1,
    LOCATION_FAIR = 2,
    LOCATION_BEACH = 3,
    LOCATION_CIRCUS = 4,
};

// A cooking scene counts as its location's GAME_SORTER.
enum class GameType : int {
    GAME_FEEDER = 0,
    GAME_FINDER = 1,
    GAME_SORTER = 2,
};

template <>
struct eng::EnumNames<LocationType> {
    static const std::vector<std::pair<LocationType, std::string_view>>& Get();
};
template <>
struct eng::EnumNames<GameType> {
    static const std::vector<std::pair<GameType, std::string_view>>& Get();
};

class DataController {
public:
    using OnLocation = eng::Delegate<LocationType>;
    using OnLocationGameType = eng::Delegate<LocationType, GameType>;

    // Plain multicast events: handlers run in the order added, and a handler that throws ends the
    // operation that raised it.
    static inline eng::Event<LocationType> OnLocationOpened;
    static inline eng::Event<LocationType> OnLocationClosed;
    static inline eng::Event<LocationType, GameType> OnGameTypeOpened;
    static inline eng::Event<LocationType, GameType> OnGameTypeFinished;
    static inline eng::Event<LocationType, GameType> OnGameTypeClosed;

    static constexpr char _INFO_SEPERATOR = ' ';
    static constexpr std::string_view _PREFIX_LOCATION_OPENED = "_is_location_opened";
    static constexpr std::string_view _PREFIX_GAMETYPES_OPENED = "_gametypes_opened";
    static constexpr std::string_view _PREFIX_GAMETYPES_FINISHED = "_gametypes_finished";
    // The active scene's name at the last finish that was not forced.
    static constexpr std::string_view LAST_FINISHED_LOCATION = "lastFinishedLocation";

    // One location's record, owned by the store for the run.
    class LocationInfo {
    public:
        // Loads the record from the stored settings.
        explicit LocationInfo(LocationType location);

        LocationType location;

        bool IsOpened() const { return _isOpened; }
        void Open();
        void Close();
        bool IsGameTypeOpen(GameType gameType) const;
        bool IsGameTypeFinished(GameType gameType) const;
        // Opens the location too; raises on every call, before the list changes.
        void OpenGameType(GameType gameType);
        // Neither opens the game nor the location; `force` leaves "lastFinishedLocation" as it was.
        void FinishGameType(GameType gameType, bool force);
        // Closes the whole location, whatever other games stay open; the finished ones stay finished.
        void CloseGameType(GameType gameType);

    private:
        void SetLocationState(bool opened);
        void LoadIsOpened();
        void LoadOpenedGameTypes();
        void LoadFinishedGameTypes();
        void SetOpenedGameTypes();
        void SetFinishedGameTypes();
        std::string Key(std::string_view suffix) const;

        bool _isOpened = false;
        std::vector<GameType> _gameTypesOpened;    // in the order first opened, each once
        std::vector<GameType> _gameTypesFinished;  // a stack: the back is its top; each once
    };

    // The five records, built at first use.
    static std::map<LocationType, LocationInfo>& levelsInformation();
    // None (and "No info found." to the log front) for a location without a record.
    static LocationInfo* GetLocationInfo(LocationType location);

    // Drops the records and the subscriptions: the next use reads the stored settings again.
    static void ResetForNewRun();

    // The game types of a stored list text, in text order. Pieces that are not a game type's number,
    // and repeats, are skipped and logged with `key`: the store never writes them.
    static std::vector<GameType> ParseGameTypes(std::string_view text, std::string_view key);
};
