#pragma once
// The level selection: a slowly turning wheel with a cabin per location, each with a star per game.
// Lit stars start their games when tapped, a bouncing one by itself after a while; a beach ball jumps
// and a jukebox leads to the jukebox scene. Every visit opens the chain's first game.
#include <map>
#include <memory>
#include <stack>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "framework/scenes/SceneLoader.h"
#include "game_core/hub/Location.h"
#include "game_core/progress/DataController.h"
#include "game_core/scenes/BaseSceneController.h"

class LevelSelectionController : public BaseSceneController {
public:
    static constexpr float kWheelSpeed = 10;  // degrees per second of game time

    // Scene data.
    bool _isOnDebug = false;  // opens and finishes every game; never set in shipped scenes
    eng::Ref<eng::Transform> _circusLevel;
    eng::Ref<eng::Transform> _fairLevel;
    eng::Ref<eng::Transform> _forestLevel;
    eng::Ref<eng::Transform> _cafeLevel;
    eng::Ref<eng::Transform> _beachLevel;
    eng::Ref<eng::Transform> _wheel;
    // Sprite names, lit and dim, per location and game type.
    std::string _cafeFeedingActive, _cafeFeedingUnactive, _cafeFinderActive, _cafeFinderUnactive,
        _cafeSorterActive, _cafeSorterUnactive;
    std::string _forestFeedingActive, _forestFeedingUnactive, _forestFinderActive, _forestFinderUnactive,
        _forestSorterActive, _forestSorterUnactive;
    std::string _fairFeedingActive, _fairFeedingUnactive, _fairFinderActive, _fairFinderUnactive,
        _fairSorterActive, _fairSorterUnactive;
    std::string _beachFeedingActive, _beachFeedingUnactive, _beachFinderActive, _beachFinderUnactive,
        _beachSorterActive, _beachSorterUnactive;
    std::string _circusFeedingActive, _circusFeedingUnactive, _circusFinderActive, _circusFinderUnactive,
        _circusSorterActive, _circusSorterUnactive;
    // Enabled at the first frame under the developer unlock, so that every game can be tapped.
    std::vector<eng::Ref<eng::Collider2D>> gameColl;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static Quillo::Scenes GetSceneByLocationAndGame(LocationType location, GameType gameType);
    // Leaves both outputs as they were for a scene that is no game of the wheel.
    static void GetLocationAndGameByScene(Quillo::Scenes scene, LocationType& location, GameType& gameType);
    // The game the chain opens after the given one; after the last, the first again.
    static Quillo::Scenes GetNextScene(LocationType location, GameType gameType);
    // Throws std::invalid_argument for a value outside the enumerations.
    const std::string& GetSpriteByGame(bool active, GameType gameType, LocationType location) const;

    Location* GetLocationByType(LocationType location) const;
    Star* GetStarByCollider2D(const eng::Collider2D* collider) const;

    // Pushed by the bouncing stars (their entries); killed, not completed, when the scene ends.
    std::stack<eng::Tween, std::vector<eng::Tween>>& destroyableTweens() { return destroyableTweens_; }
    bool IsInTransition() const { return _isInTransition; }
    // The three ambient loops end (a star is entered, by a tap or by itself).
    void StopAmbience();
    // A bouncing star's own entry: the switch and the end of the ambience, unless a switch runs.
    void EnterByItself(Star& star);

    static bool SaidIntro() { return _saidIntro; }
    static void ResetForNewRun() { _saidIntro = false; }

protected:
    void SUpdate() override;

private:
    std::unique_ptr<Location> GetLevelInfo(LocationType location, eng::Transform* cabin);
    void LoadNames();
    void LoadLevels();
    // Turns the wheel so that the cabin of the first bouncing star starts at its lowest point.
    void FaceNextGame();
    void Subscribe(bool on);
    void OnLocationOpenedHandler(LocationType location);
    void OnGameTypeOpenedHandler(LocationType location, GameType gameType);
    void OnGameTypeFinishedHandler(LocationType location, GameType gameType);
    void OnGameTypeClosedHandler(LocationType location, GameType gameType);
    void SayIntroSecondLine();

    eng::Ref<eng::Transform> _cabinsParent;
    std::vector<std::unique_ptr<Location>> _locations;
    std::string _starsName = "Stars";
    std::string _feedingStarName = "FeedingStar";
    std::string _finderStarName = "FinderStar";
    std::string _sorterStarName = "SorterStar";
    std::map<GameType, std::string> _nameByGameType;
    static inline bool _saidIntro = false;
    std::stack<eng::Tween, std::vector<eng::Tween>> destroyableTweens_;
    eng::Tween _briefingSpeechTween;
    eng::Tween _jukeboxTween;
    bool _isInTransition = false;
    bool subscribed_ = false;
};
