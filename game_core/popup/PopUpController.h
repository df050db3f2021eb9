#pragma once
// The end-of-game pop-up: records the child's step along the chain of fifteen games, zooms onto a
// panel with up to three stars, pays the scene's reward into the wallet where the scene asks for it,
// then goes back to the level selection. One instance, made on first use from its template and kept
// across scene loads once a game has activated it.
//
// A game calls `ActivatePopUpMenu` while it sets up, `ShowPopUpMenu` once at its end and
// `DeactivatePopUpMenu` when its scene ends.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "framework/scenes/SceneLoader.h"
#include "game_core/progress/DataController.h"

namespace eng {
class GameObject;
class Image;
class Transform;
}  // namespace eng

class PopUpController : public eng::Component {
public:
    using OnStarsShown = eng::Delegate<>;
    using EndScene = eng::Delegate<>;

    static constexpr const char* _prefabPath = "Game/Prefabs/Canvas_Pop_Up";
    // Where the scene pictures live in the sprite library: a folder-qualified sprite name.
    static constexpr const char* _scenesImagesPath = "Game/ScenesImages/";

    // Template fields, held as handles.
    eng::Ref<eng::GameObject> _confetti;
    eng::Ref<eng::Image> _fadeBackground;
    eng::Ref<eng::Transform> _popUpMenu;
    eng::Ref<eng::Transform> _shineOutline;
    std::vector<eng::Ref<eng::Image>> Stars;  // in display order
    eng::Ref<eng::Image> _levelImage;

    eng::Event<> OnStarsShownEvent;
    eng::Event<> OnEndSceneEvent;

    // The one pop-up; made from the template (or, without it, as a bare object that records progress
    // and ends the game but shows nothing) when no live one exists. Never null.
    static PopUpController* Instance();
    static PopUpController* InstanceIfMade() { return _instance.Get(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Only `payForScene` is read: true makes the pop-up pay the reward of ShowPopUpMenu and wait for
    // its coins.
    void ActivatePopUpMenu(eng::GameObject* sceneLogo, eng::Vector3 sceneLogoPosition,
                           eng::Vector3 sceneLogoLocalScale, bool payForScene);
    // `starsCount` from 0 to the number of star images (more is shown as all of them), `moneycount`
    // coins, `cameraPositionY` world units. A second call before DeactivatePopUpMenu is ignored.
    void ShowPopUpMenu(int starsCount, int moneycount, float cameraPositionY);
    void DeactivatePopUpMenu();

    static bool IsShowing() { return _isShowing; }
    static int timesShown() { return _timesShown; }
    static void timesShown(int value) {
        _timesShown = value;
        _rateMeShownOnLastCounter = false;
    }
    static bool rateMeShownOnLastCounter() { return _rateMeShownOnLastCounter; }
    static void rateMeShownOnLastCounter(bool value) { _rateMeShownOnLastCounter = value; }

    // The game type a scene finishes and the one it opens next (none for the last game); none for a
    // scene that is no game of the chain.
    struct ChainStep {
        std::pair<LocationType, GameType> finished;
        std::optional<std::pair<LocationType, GameType>> opened;
    };
    static std::optional<ChainStep> ChainStepOf(Quillo::Scenes scene);
    // The sprite name of a game scene's picture; empty for other scenes.
    static std::string PictureOf(Quillo::Scenes scene);

    // State, for the scenes and tests that follow the pop-up.
    bool PayForScene() const { return _payForScene; }
    bool AllStarsShowed() const { return _allStarsShowed; }
    bool AllCoinsRecieved() const { return _allCoinsRecieved; }
    int CurrentShowingStars() const { return _currentShowingStars; }
    bool ShineTurns() const { return _canShinenigRotate; }

    static void ResetForNewRun();

private:
    static Quillo::Scenes GetCurrentScene();
    static void RecordProgress(Quillo::Scenes scene);
    void StartStarsEffect(int starsCount);
    void IsAllStarsShown();
    void IsAllCoinsRecieve(int count);
    void EndThisScene();
    void Subscribe();
    void Unsubscribe();
    void RaiseStarsShown();
    void RaiseEndScene();
    void OnPanelGrown();
    void OnPanelSettled();
    void OnStarPunched();
    void ShowStar(int index);
    void SwitchToLevelSelection();
    void KillOwnTweens();
    void PushTween(eng::Tween tween);

    static inline eng::Ref<PopUpController> _instance;
    static inline bool _isShowing = false;
    static inline bool _rateMeShownOnLastCounter = false;
    static inline int _timesShown = 0;

    bool _canShinenigRotate = false;
    bool _payForScene = false;
    bool _isCollectingCoins = false;
    bool _allCoinsRecieved = false;
    bool _allStarsShowed = false;
    int _rewardForSceneCount = 0;
    int _beforeRecieveCount = 0;
    int _targetShowingStars = 0;
    int _currentShowingStars = 0;
    std::map<Quillo::Scenes, std::string> _overridePopUpSprites;

    // Set by ShowPopUpMenu, cleared by DeactivatePopUpMenu: one game, one end.
    bool shownThisGame_ = false;
    bool subscribed_ = false;
    bool switchRequested_ = false;
    // The reward's own coins: arrivals counted while collecting, less the play coins that were already
    // on their way or lying on the table when the reward began.
    int arrivalsWhileCollecting_ = 0;
    int playCoinsInFlight_ = 0;
    std::vector<eng::Ref<eng::GameObject>> playCoinsOnTable_;
    std::vector<eng::Tween> tweens_;
};
