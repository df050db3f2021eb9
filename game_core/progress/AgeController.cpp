/*
 * Keeps the chosen age in memory, read from the settings at first use, and lays a fixed value over
 * it in certain scenes. GetAge and SetAge both load first; SetAge then checks, stores and
 * announces the new age. The override affects reading alone, so the choice survives a visit to
 * such a scene.
 */
#include "game_core/progress/AgeController.h"

#include <algorithm>
#include <string>

#include "audio/core/Logger.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"

const std::vector<std::pair<Age, std::string_view>>& eng::EnumNames<Age>::Get() {
    static const std::vector<std::pair<Age, std::string_view>> names{{Age::AGE_TWO_PLUS, "AGE_TWO_PLUS"},
                                                                     {Age::AGE_FIVE_PLUS, "AGE_FIVE_PLUS"},
                                                                     {Age::AGE_NO_RATING, "AGE_NO_RATING"}};
    return names;
}

void AgeController::EnsureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    // The stored value steers how every game is played: one that is no age reads as the default.
    const int stored = AgeStored();
    if (IsMember(stored)) {
        _age = static_cast<Age>(stored);
    } else {
        eng::Log::Error("AgeController: stored " + std::string(AGE_PREFERENCES) + " is " +
                        std::to_string(stored) + ", which is no age; using AGE_TWO_PLUS");
        // The bad number stays in the settings until SetAge writes a new one.
        _age = _defaultAge;
    }
}

Age AgeController::GetAge() {
    EnsureLoaded();
    // With AGE_FIVE_PLUS chosen, BeachSorter reads AGE_NO_RATING and a scene off the list reads
    // AGE_FIVE_PLUS.
    return IsOverridden(GetCurrentScene()) ? Age::AGE_NO_RATING : _age;
}

void AgeController::SetAge(Age age) {
    EnsureLoaded();
    // Only a warning: the age is still stored and takes effect in the other scenes.
    if (IsOverridden(GetCurrentScene()))
        Logger::Warning("Age for this scene was changed by it's still overrided in list.");
    const int value = static_cast<int>(age);
    if (!IsMember(value)) {
        Logger::Error("Chosen age [value equals = " + std::to_string(value) +
                      "] is not defined in enum list.");
        return;
    }
    _age = age;
    AgeStored(value);
    // Raised last, so handlers find the new age stored. They get the chosen age even where GetAge
    // returns AGE_NO_RATING.
    OnAgeChangedEvent.Raise(age);
}

Quillo::Scenes AgeController::GetCurrentScene() {
    return Quillo::SceneLoader::GetCurrentScene();
}

int AgeController::AgeStored() {
    return eng::Engine::Current().Settings().GetInt(AGE_PREFERENCES, static_cast<int>(_defaultAge));
}

void AgeController::AgeStored(int value) {
    eng::Engine::Current().Settings().SetInt(AGE_PREFERENCES, value);
}

bool AgeController::IsOverridden(Quillo::Scenes scene) {
    return std::ranges::find(ageOverrideScenes, scene) != ageOverrideScenes.end();
}

bool AgeController::IsMember(int value) {
    // Not through the enum's name list: that list is built at its first use, which may be mid-game.
    switch (static_cast<Age>(value)) {
        // A new member of Age must be added here and in the name list, or SetAge refuses it.
        case Age::AGE_TWO_PLUS:
        case Age::AGE_FIVE_PLUS:
        case Age::AGE_NO_RATING:
            return true;
    }
    return false;
}

void AgeController::ResetForNewRun() {
    loaded_ = false;
    _age = _defaultAge;
    // Subscribers are dropped too and must add themselves again.
    OnAgeChangedEvent.Clear();
}
