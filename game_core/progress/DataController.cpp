/*
 * Keeps, for each location, whether it is open and which game types are opened and finished, and
 * mirrors every change into the settings. The records are made together at first use, each loading
 * its own three values. Changes go through the methods of a record, which update the lists, raise
 * the static events and write the settings at once. Lists are stored as numbers in text, which
 * ParseGameTypes reads back, dropping what it cannot use.
 */
#include "game_core/progress/DataController.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "audio/core/Logger.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "game_core/common/MemberName.h"

// levelsInformation makes one record for each entry here, so a location left out has no record and
// GetLocationInfo returns null for it.
const std::vector<std::pair<LocationType, std::string_view>>& eng::EnumNames<LocationType>::Get() {
    static const std::vector<std::pair<LocationType, std::string_view>> names{
        {LocationType::LOCATION_CAFE, "LOCATION_CAFE"},
        {LocationType::LOCATION_FOREST, "LOCATION_FOREST"},
        {LocationType::LOCATION_FAIR, "LOCATION_FAIR"},
        {LocationType::LOCATION_BEACH, "LOCATION_BEACH"},
        {LocationType::LOCATION_CIRCUS, "LOCATION_CIRCUS"}};
    return names;
}

const std::vector<std::pair<GameType, std::string_view>>& eng::EnumNames<GameType>::Get() {
    static const std::vector<std::pair<GameType, std::string_view>> names{
        {GameType::GAME_FEEDER, "GAME_FEEDER"},
        {GameType::GAME_FINDER, "GAME_FINDER"},
        {GameType::GAME_SORTER, "GAME_SORTER"}};
    return names;
}

namespace {

eng::Prefs& Stored() {
    return eng::Engine::Current().Settings();
}

bool Contains(const std::vector<GameType>& list, GameType g) {
    return std::find(list.begin(), list.end(), g) != list.end();
}

// Decimal numbers joined by single blanks, in the order given.
template <class It>
std::string Join(It first, It last) {
    std::string text;
    for (It it = first; it != last; ++it) {
        // Text is empty only before the first number, so no separator leads or trails: the values
        // 2 and 0 give "2 0".
        if (!text.empty()) text.push_back(DataController::_INFO_SEPERATOR);
        text += std::to_string(static_cast<int>(*it));
    }
    return text;
}

// Owns the records for the run (the store is static; the map is made at first use).
std::unique_ptr<std::map<LocationType, DataController::LocationInfo>> records;

}  // namespace

// The location must be set before the loads, because each builds its settings key from it.
DataController::LocationInfo::LocationInfo(LocationType loc) : location(loc) {
    LoadIsOpened();
    LoadOpenedGameTypes();
    LoadFinishedGameTypes();
}

// The key starts with the member's name, so renaming a location loses sight of the progress stored
// for it.
std::string DataController::LocationInfo::Key(std::string_view suffix) const {
    std::string key(Extensions::MemberName(location));
    key += suffix;
    return key;
}

// State and setting change before the event, so handlers see the location open. An already open
// location raises it again.
void DataController::LocationInfo::Open() {
    _isOpened = true;
    SetLocationState(true);
    OnLocationOpened.Raise(location);
}

void DataController::LocationInfo::Close() {
    _isOpened = false;
    SetLocationState(false);
    OnLocationClosed.Raise(location);
}

bool DataController::LocationInfo::IsGameTypeOpen(GameType g) const {
    return Contains(_gameTypesOpened, g);
}

bool DataController::LocationInfo::IsGameTypeFinished(GameType g) const {
    return Contains(_gameTypesFinished, g);
}

// Opening a game type opens its location as well. The event comes before the list changes, so a
// handler asking IsGameTypeOpen gets the old answer; it is also raised for a type already open.
void DataController::LocationInfo::OpenGameType(GameType g) {
    if (!_isOpened) Open();
    OnGameTypeOpened.Raise(location, g);
    if (!Contains(_gameTypesOpened, g)) _gameTypesOpened.push_back(g);
    SetOpenedGameTypes();
}

// Unforced, the active scene's name is stored as the last finished one; forced, that entry stays
// as it was. The game type is recorded either way.
void DataController::LocationInfo::FinishGameType(GameType g, bool force) {
    if (!force)
        Stored().SetString(LAST_FINISHED_LOCATION, eng::Engine::Current().Scenes().ActiveSceneInfo().name);
    OnGameTypeFinished.Raise(location, g);
    if (!Contains(_gameTypesFinished, g)) _gameTypesFinished.push_back(g);
    SetFinishedGameTypes();
}

// Closes the whole location too if it is open; its other game types stay on the list.
void DataController::LocationInfo::CloseGameType(GameType g) {
    if (_isOpened) Close();
    OnGameTypeClosed.Raise(location, g);
    // One erase is enough: OpenGameType and ParseGameTypes both keep repeats out.
    if (const auto it = std::find(_gameTypesOpened.begin(), _gameTypesOpened.end(), g);
        it != _gameTypesOpened.end())
        _gameTypesOpened.erase(it);
    SetOpenedGameTypes();
}

void DataController::LocationInfo::SetLocationState(bool opened) {
    Stored().SetInt(Key(_PREFIX_LOCATION_OPENED), opened ? 1 : 0);
}

void DataController::LocationInfo::LoadIsOpened() {
    const std::string key = Key(_PREFIX_LOCATION_OPENED);
    // A key never written reads as 0, so a location starts closed.
    const int value = Stored().GetInt(key, 0);
    // Only 1 opens; the store writes 1 or 0, so anything else is a damaged value and reads as closed.
    if (value != 0 && value != 1)
        eng::Log::Error("DataController: stored " + key + " is " + std::to_string(value) +
                        ", not 0 or 1; read as closed");
    _isOpened = value == 1;
}

void DataController::LocationInfo::LoadOpenedGameTypes() {
    const std::string key = Key(_PREFIX_GAMETYPES_OPENED);
    _gameTypesOpened = ParseGameTypes(Stored().GetString(key), key);
}

void DataController::LocationInfo::LoadFinishedGameTypes() {
    // Pushed in text order: the text's last number ends on top.
    const std::string key = Key(_PREFIX_GAMETYPES_FINISHED);
    _gameTypesFinished = ParseGameTypes(Stored().GetString(key), key);
}

void DataController::LocationInfo::SetOpenedGameTypes() {
    Stored().SetString(Key(_PREFIX_GAMETYPES_OPENED), Join(_gameTypesOpened.begin(), _gameTypesOpened.end()));
}

// After loading "0 1", finishing type 2 writes "2 1 0".
void DataController::LocationInfo::SetFinishedGameTypes() {
    // From the top of the stack down, so each load and write reverses the text; readers ask
    // membership only.
    Stored().SetString(Key(_PREFIX_GAMETYPES_FINISHED),
                       Join(_gameTypesFinished.rbegin(), _gameTypesFinished.rend()));
}

// Keeps the order of the text and never fails as a whole: unusable pieces are collected and logged
// in one message. If 0 and 1 are game types, "1 x 0 1" gives 1 and 0 and reports "x" and the
// second "1".
std::vector<GameType> DataController::ParseGameTypes(std::string_view text, std::string_view key) {
    std::vector<GameType> out;
    std::string skipped;
    while (!text.empty()) {
        const std::size_t cut = text.find(_INFO_SEPERATOR);
        const std::string_view piece = text.substr(0, cut);
        // The last piece needs its own case: npos + 1 wraps to 0, and the loop would read the same
        // text for ever.
        text = cut == std::string_view::npos ? std::string_view{} : text.substr(cut + 1);
        if (piece.empty()) continue;  // two blanks in a row
        int value = -1;
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // The end must be reached, or "1a" would pass as 1; the lower bound matters because
        // from_chars accepts a minus sign.
        const bool isGameType = error == std::errc() && end == piece.data() + piece.size() && value >= 0 &&
                                value <= static_cast<int>(GameType::GAME_SORTER);
        // The cast is reached only for a number already found in range.
        if (!isGameType || Contains(out, static_cast<GameType>(value))) {
            if (!skipped.empty()) skipped += ", ";
            skipped += '"';
            skipped += piece;
            skipped += '"';
            continue;
        }
        out.push_back(static_cast<GameType>(value));
    }
    if (!skipped.empty())
        eng::Log::Error("DataController: stored " + std::string(key) + " holds " + skipped +
                        ", which is no game type or a repeat; skipped");
    return out;
}

std::map<LocationType, DataController::LocationInfo>& DataController::levelsInformation() {
    if (!records) {
        records = std::make_unique<std::map<LocationType, LocationInfo>>();
        for (const auto& [location, name] : eng::EnumNames<LocationType>::Get())
            records->emplace(location, location);
    }
    return *records;
}

// Uses find, so asking for an unknown location adds no record. The pointer stays good until
// ResetForNewRun, as map entries do not move.
DataController::LocationInfo* DataController::GetLocationInfo(LocationType location) {
    auto& levels = levelsInformation();
    const auto it = levels.find(location);
    if (it == levels.end()) {
        Logger::Error("No info found.");
        return nullptr;
    }
    return &it->second;
}

// Destroys the records, so pointers from GetLocationInfo must not be kept across it. The settings
// are untouched, and the next use loads from them again.
void DataController::ResetForNewRun() {
    records.reset();
    OnLocationOpened.Clear();
    OnLocationClosed.Clear();
    OnGameTypeOpened.Clear();
    OnGameTypeFinished.Clear();
    OnGameTypeClosed.Clear();
}
