/*
 * Runs the end of a game: records progress, grows a panel, shows the stars, drops the coins of a
 * paying scene and switches to the level selection. Timers chain the steps: ShowPopUpMenu starts
 * OnPanelGrown, that starts OnPanelSettled, and that starts the stars and the coins. Finished
 * stars and wallet arrivals both lead, through events, to EndThisScene, which switches once
 * nothing is left to wait for. ActivatePopUpMenu must come first, because it subscribes the
 * handlers, and DeactivatePopUpMenu last, because it clears the flags the next game starts from.
 */
#include "game_core/popup/PopUpController.h"

#include <algorithm>
#include <exception>
#include <string>

#include "audio/core/Logger.h"
#include "audio/player/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/data/SceneData.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "framework/core/Utils.h"
#include "game_core/economy/CoinsController.h"
#include "game_core/economy/MoneyController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/hub/LevelSelectionController.h"
#include "game_core/scenes/BackButtonController.h"

using Quillo::Scenes;

namespace {

// At normal time scale the panel is grown at 0.4 s and settled at 0.6 s; three stars appear at
// 1.1, 1.4 and 1.7 s, and the last punch ends at 2.7 s. An unpaid scene then leaves at 5.7 s.
constexpr float kGrowTime = 0.4f;    // seconds, scaled
constexpr float kSettleTime = 0.2f;  // seconds, scaled
// The panel overshoots to this scale, then shrinks to kShownScale while settling.
constexpr float kGrownScale = 74;
constexpr float kShownScale = 67;
constexpr float kCameraSize = 5;
constexpr float kCameraZ = -10;
constexpr float kBackgroundAlpha = 0.5f;
constexpr float kFirstStarDelay = 0.5f;  // seconds, scaled, after the routine begins
constexpr float kStarInterval = 0.3f;
constexpr float kStarFade = 0.1f;
constexpr float kStarPunch = 1;
// Taken of the star's own scale: a star at scale 1 is punched by 0.2.
constexpr float kStarPunchShare = 0.2f;
constexpr float kUnpaidReturnDelay = 3;  // seconds, unscaled
constexpr float kShineStep = -0.3f;      // degrees a frame
constexpr float kBackgroundFadeOut = 1;
constexpr float kCoinDeviation = 1.3f;
constexpr int kCoinSortingOrder = 15000;
constexpr int kCanvasSortingOrder = 9999;
constexpr const char* kForeground = "Foreground";

// A cooking scene is its location's sorting game; every other scene is itself.
Scenes GameSceneOf(Scenes scene) {
    // PictureOf and ChainStepOf both go through this mapping, so picture and progress agree:
    // FairCooking counts as FairSorter in both. A further cooking scene needs its own case, or it
    // stands for itself.
    switch (scene) {
        case Scenes::CafeCooking:
            return Scenes::CafeSorter;
        case Scenes::CircusCooking:
            return Scenes::CircusSorter;
        case Scenes::FairCooking:
            return Scenes::FairSorter;
        default:
            return scene;
    }
}

}  // namespace

PopUpController* PopUpController::Instance() {
    // The handle reads empty once its object is gone, so a pop-up that ended with its scene is
    // replaced here.
    if (PopUpController* live = _instance.Get()) return live;
    eng::GameObject* clone = eng::InstantiateTemplate(_prefabPath);
    PopUpController* popUp = clone ? clone->GetComponent<PopUpController>() : nullptr;
    if (!popUp) {
        eng::Log::Error(std::string("PopUpController: no pop-up template at ") + _prefabPath +
                        "; games end without a pop-up on screen");
        if (clone) eng::Destroy(clone);
        clone = eng::GameObject::Create("PopUpController");
        popUp = clone->AddComponent<PopUpController>();
    }
    clone->SetName("PopUpController");
    _instance = popUp;
    return popUp;
}

// Resets the static state alone. A pop-up that still lives is forgotten, not destroyed, and the
// next Instance() makes another.
void PopUpController::ResetForNewRun() {
    _instance.Reset();
    _isShowing = false;
    _rateMeShownOnLastCounter = false;
    _timesShown = 0;
}

std::string PopUpController::PictureOf(Scenes scene) {
    // The cooking scenes show their sorting game's picture.
    scene = GameSceneOf(scene);
    const int v = static_cast<int>(scene);
    // Relies on the game scenes lying between these two members in the enum; a game scene added
    // outside that range gets no picture, here and in Awake.
    if (v < static_cast<int>(Scenes::BeachFeeding) || v > static_cast<int>(Scenes::ForestSorter)) return {};
    return std::string(_scenesImagesPath) + std::string(Quillo::SceneName(scene));
}

void PopUpController::Awake() {
    _overridePopUpSprites.clear();
    for (int v = static_cast<int>(Scenes::BeachFeeding); v <= static_cast<int>(Scenes::ForestSorter); ++v) {
        const auto scene = static_cast<Scenes>(v);
        const std::string picture = PictureOf(scene);
        if (!eng::Sprites().Find(picture))
            eng::Log::Warning("PopUpController: no picture \"" + picture + "\"; the pop-up shows none for " +
                              std::string(Quillo::SceneName(scene)));
        // Stored even when the sprite was not found: the warning is the only difference.
        _overridePopUpSprites[scene] = picture;
    }
    // Three stars push at most 15 tweens a game: five for the panel, its timers and the
    // background, three for each star and one for the delayed return. The list thus does not grow
    // mid-game.
    tweens_.reserve(16);
    playCoinsOnTable_.reserve(64);
}

// The timers and event handlers hold a bare pointer to this object, so both must be gone before it
// is.
void PopUpController::OnDestroy() {
    Unsubscribe();
    KillOwnTweens();
}

void PopUpController::Update() {
    // The step is per frame, not per second: at 60 frames a second the shine turns 18 degrees a
    // second.
    if (!_canShinenigRotate) return;
    if (eng::Transform* shine = _shineOutline.Get()) shine->RotateZ(kShineStep);
}

Scenes PopUpController::GetCurrentScene() {
    return Quillo::SceneLoader::GetCurrentScene();
}

void PopUpController::Subscribe() {
    // Remove first: a scene that forgot to deactivate must not double the handlers.
    Unsubscribe();
    MoneyController::Instance()->OnCoinsReceived.Add(eng::Bind(this, &PopUpController::IsAllCoinsRecieve));
    OnStarsShownEvent.Add(eng::Bind(this, &PopUpController::IsAllStarsShown));
    OnEndSceneEvent.Add(eng::Bind(this, &PopUpController::EndThisScene));
    subscribed_ = true;
}

void PopUpController::Unsubscribe() {
    if (!subscribed_) return;
    // InstanceIfMade rather than Instance, so that tearing down does not make a wallet just to
    // leave it.
    if (MoneyController* wallet = MoneyController::InstanceIfMade())
        wallet->OnCoinsReceived.Remove(eng::Bind(this, &PopUpController::IsAllCoinsRecieve));
    OnStarsShownEvent.Remove(eng::Bind(this, &PopUpController::IsAllStarsShown));
    OnEndSceneEvent.Remove(eng::Bind(this, &PopUpController::EndThisScene));
    subscribed_ = false;
}

// Readies the pop-up while the game is still being played: handlers, canvas, picture and payment
// mode. It does not clear shownThisGame_, so without a DeactivatePopUpMenu between two games the
// second one's ShowPopUpMenu is ignored.
void PopUpController::ActivatePopUpMenu(eng::GameObject*, eng::Vector3, eng::Vector3, bool payForScene) {
    gameObject().MarkPersistent();
    Subscribe();
    gameObject().SetActive(true);
    if (auto* canvas = gameObject().GetComponent<eng::Canvas>()) {
        canvas->renderMode = eng::CanvasRenderMode::ScreenSpaceCamera;
        // The object outlives scene loads but the camera may not, so the main camera is looked up
        // anew for each game.
        eng::Camera* camera = eng::Camera::Main();
        canvas->worldCamera = camera ? &camera->gameObject() : nullptr;
        canvas->sortingLayerName = kForeground;
        canvas->sortingOrder = kCanvasSortingOrder;
    }
    if (eng::Image* image = _levelImage.Get()) {
        const auto found = _overridePopUpSprites.find(GetCurrentScene());
        image->sprite = found != _overridePopUpSprites.end() ? found->second : std::string();
    }
    // Scale zero hides the panel until ShowPopUpMenu grows it; DeactivatePopUpMenu leaves the
    // scale as it was, so this also resets the previous game's.
    if (eng::Transform* panel = _popUpMenu.Get()) panel->SetLocalScale({0, 0, 0});
    _payForScene = payForScene;
}

// An unknown scene costs only the progress: the caller goes on and the pop-up still ends the game.
void PopUpController::RecordProgress(Scenes scene) {
    const std::optional<ChainStep> step = ChainStepOf(scene);
    if (!step) {
        Logger::Error("Scene type unrecognized.");
        eng::Log::Warning("PopUpController: scene \"" + Quillo::SceneLoader::GetCurrentSceneName() +
                          "\" is no game of the chain; no progress recorded");
        return;
    }
    // The finish comes first and is unforced, so "lastFinishedLocation" names this scene.
    if (auto* finished = DataController::GetLocationInfo(step->finished.first))
        finished->FinishGameType(step->finished.second, false);
    // Empty after the last game of the chain, where there is nothing further to open.
    if (step->opened)
        if (auto* opened = DataController::GetLocationInfo(step->opened->first))
            opened->OpenGameType(step->opened->second);
}

std::optional<PopUpController::ChainStep> PopUpController::ChainStepOf(Scenes scene) {
    // The wheel owns the chain's order; a cooking scene stands for its location's sorting game.
    scene = GameSceneOf(scene);
    auto location = LocationType::LOCATION_CAFE;
    auto gameType = GameType::GAME_FEEDER;
    LevelSelectionController::GetLocationAndGameByScene(scene, location, gameType);
    // The round trip is the test for a chain game: whatever pair the lookup leaves for an unknown
    // scene, turning it back into a scene must give the same scene, or there is no step.
    if (LevelSelectionController::GetSceneByLocationAndGame(location, gameType) != scene) return std::nullopt;
    ChainStep step{{location, gameType}, std::nullopt};
    const Scenes next = LevelSelectionController::GetNextScene(location, gameType);
    // After the last game the chain starts again at the game every visit opens: nothing new to open.
    if (next == Scenes::CafeFeeding) return step;
    // Reuses both variables; the finished pair was already copied into the step above.
    LevelSelectionController::GetLocationAndGameByScene(next, location, gameType);
    step.opened = std::make_pair(location, gameType);
    return step;
}

void PopUpController::PushTween(eng::Tween tween) {
    tweens_.push_back(tween);
}

// Cancels the pending timers as well as the animations, since DelayedCall tweens are on the same
// list. Tweens started without PushTween are not reached.
void PopUpController::KillOwnTweens() {
    for (const eng::Tween& t : tweens_)
        if (t.IsActive()) t.Kill(false);
    tweens_.clear();
}

void PopUpController::ShowPopUpMenu(int starsCount, int moneycount, float cameraPositionY) {
    // One end per game: a second call would pay twice and run two star routines.
    if (shownThisGame_) {
        eng::Log::Warning("PopUpController: the pop-up is already shown for this game; the call is ignored");
        return;
    }
    // Set before anything else happens, so a call made from within one of the steps below is
    // turned away too.
    shownThisGame_ = true;
    _isShowing = true;
    // Through the setter, which also clears the flag that the rating prompt was shown for the last
    // count.
    timesShown(_timesShown + 1);
    if (BackButtonController* back = BackButtonController::Instance()) back->Hide();
    // Done before the animation starts, so a scene left halfway through the pop-up has already
    // recorded its progress.
    RecordProgress(GetCurrentScene());
    // A callable that may be unset, hence the test.
    if (Quillo::SceneLoader::ads.hideSmallBanner) Quillo::SceneLoader::ads.hideSmallBanner();
    AudioPlayer::Instance()->Play("pobeda", 1, 1, false);
    TimeController::Instance()->LeftTime(0);

    _rewardForSceneCount = std::max(0, moneycount);
    if (moneycount < 0) eng::Log::Error("PopUpController: a negative reward is paid as none");
    // With three star images, 5 becomes 3 and -1 becomes 0. OnStarPunched is then reached as often
    // as IsAllStarsShown expects.
    _targetShowingStars = std::clamp(starsCount, 0, static_cast<int>(Stars.size()));
    if (starsCount < 0 || starsCount > static_cast<int>(Stars.size()))
        eng::Log::Warning("PopUpController: " + std::to_string(starsCount) + " stars shown as " +
                          std::to_string(_targetShowingStars));

    eng::Transform* panel = _popUpMenu.Get();
    // The timeline runs on a timer of its own, so a pop-up without a panel still ends the game.
    PushTween(eng::tween::DelayedCall(kGrowTime, eng::Bind(this, &PopUpController::OnPanelGrown),
                                      eng::TimeMode::Scaled));
    if (panel) PushTween(eng::tween::Scale(*panel, kGrownScale, kGrowTime).SetEase(eng::Ease::Linear));
    if (eng::Camera* camera = eng::Camera::Main()) {
        eng::Transform& ct = camera->gameObject().transform();
        // The two camera tweens are not pushed, so DeactivatePopUpMenu does not cut them short.
        eng::tween::CameraSize(*camera, kCameraSize, kGrowTime);
        eng::tween::Move(ct, {ct.Position().x, cameraPositionY, kCameraZ}, kGrowTime);
    }
    if (eng::Image* background = _fadeBackground.Get())
        PushTween(eng::tween::GraphicFade(*background, kBackgroundAlpha, kGrowTime));
}

void PopUpController::OnPanelGrown() {
    _canShinenigRotate = true;
    if (eng::GameObject* confetti = _confetti.Get()) confetti->SetActive(true);
    // A timer of its own again, so settling does not depend on the panel being there.
    PushTween(eng::tween::DelayedCall(kSettleTime, eng::Bind(this, &PopUpController::OnPanelSettled),
                                      eng::TimeMode::Scaled));
    if (eng::Transform* panel = _popUpMenu.Get())
        PushTween(eng::tween::Scale(*panel, kShownScale, kSettleTime));
}

// Starts both strands the end of the scene waits for. With no stars to show, the star strand
// reports done inside the first call; a paying scene with a reward then still waits for its coins.
void PopUpController::OnPanelSettled() {
    StartStarsEffect(_targetShowingStars);
    if (!_payForScene) return;
    _isCollectingCoins = true;
    _beforeRecieveCount = CoinsController::GetCoins();
    arrivalsWhileCollecting_ = 0;
    MoneyController* wallet = MoneyController::Instance();
    // Play coins still on their way would otherwise count as the reward's.
    playCoinsInFlight_ = wallet->CoinsOnTheirWay();
    playCoinsOnTable_ = wallet->CoinsOnTable();
    // Nothing is put down, so no arrival can be waited for; EndThisScene lets a zero reward pass
    // for the same reason.
    if (_rewardForSceneCount == 0) return;
    const eng::Camera* camera = eng::Camera::Main();
    const eng::Vector3 cam = camera ? camera->gameObject().transform().Position() : eng::Vector3{};
    wallet->PutCoinOnTable({cam.x, 2, 0}, {cam.x, cam.y - 1, 0}, _rewardForSceneCount, nullptr,
                           kCoinDeviation, kForeground, kCoinSortingOrder, true);
}

void PopUpController::StartStarsEffect(int starsCount) {
    // Needed for zero stars: no star will ever raise the event then, and this call alone ends the
    // star strand. With stars to come the count 0 is below the target and the handler returns.
    RaiseStarsShown();
    for (int i = 0; i < starsCount; ++i) {
        // Keyed by object and index, so the timers of different stars have distinct delegates. The
        // third star, index 2, waits 0.5 + 0.3 * 2 = 1.1 s.
        PushTween(eng::tween::DelayedCall(
            kFirstStarDelay + kStarInterval * static_cast<float>(i),
            eng::Delegate<>::Keyed(
                this, [this, i] { ShowStar(i); }, this, static_cast<std::uintptr_t>(i)),
            eng::TimeMode::Scaled));
    }
}

void PopUpController::ShowStar(int index) {
    AudioPlayer::Instance()->Play("zvezdochki", 0, 1, false);
    // The handle may be empty even for an index in range.
    eng::Image* star = index < static_cast<int>(Stars.size()) ? Stars[index].Get() : nullptr;
    if (!star) {
        // A star the template lost still counts, so the pop-up ends.
        OnStarPunched();
        return;
    }
    star->SetEnabled(true);
    PushTween(eng::tween::GraphicFade(*star, 1, kStarFade).SetEase(eng::Ease::Linear));
    eng::Transform& t = star->gameObject().transform();
    // Counting hangs on the end of the punch, not on the star's appearance, so the scene cannot
    // end while the last star still moves.
    PushTween(eng::tween::PunchScale(t, t.LocalScale() * kStarPunchShare, kStarPunch,
                                     {.vibrato = 0, .elasticity = 0})
                  .OnComplete(eng::Bind(this, &PopUpController::OnStarPunched)));
}

void PopUpController::OnStarPunched() {
    ++_currentShowingStars;
    RaiseStarsShown();
}

// An exception from a handler is logged here instead of passing into the tween callback that led
// to the call.
void PopUpController::RaiseStarsShown() {
    try {
        OnStarsShownEvent.Raise();
    } catch (const std::exception& e) {
        Quillo::Utils::LogException(e, "OnStarsShownEvent() error callback.");
    }
}

void PopUpController::RaiseEndScene() {
    try {
        OnEndSceneEvent.Raise();
    } catch (const std::exception& e) {
        Quillo::Utils::LogException(e, "OnEndSceneEvent() error callback.");
    }
}

// Runs after each raise and passes once the count reaches the target, zero included.
void PopUpController::IsAllStarsShown() {
    if (_currentShowingStars < _targetShowingStars) return;
    _allStarsShowed = true;
    RaiseEndScene();
}

// The argument is ignored: each call counts as one coin arrived. Arrivals before OnPanelSettled
// has started collecting are left out.
void PopUpController::IsAllCoinsRecieve(int) {
    if (!_payForScene || !_isCollectingCoins) return;
    ++arrivalsWhileCollecting_;
    // A play coin from the table raises the target only once its handle is empty, so coins left
    // lying do not hold up the end.
    int playTableCoinsIn = 0;
    for (const eng::Ref<eng::GameObject>& coin : playCoinsOnTable_)
        if (!coin.Get()) ++playTableCoinsIn;
    // With 2 coins in flight, 3 on the table of which 1 is gone, and a reward of 5, the wait ends
    // at the 8th arrival: 2 + 1 + 5.
    if (arrivalsWhileCollecting_ < playCoinsInFlight_ + playTableCoinsIn + _rewardForSceneCount) return;
    _allCoinsRecieved = true;
    RaiseEndScene();
}

// Reached when the stars are done and again when the coins are, in either order; the call that
// finds both done makes the switch. Later arrivals may raise the event again, which
// switchRequested_ absorbs.
void PopUpController::EndThisScene() {
    _isShowing = false;
    if (!_allStarsShowed || switchRequested_) return;
    if (_payForScene) {
        // A paying scene leaves as soon as its last coin is in, without the delay of an unpaid
        // one.
        if (!_allCoinsRecieved && _rewardForSceneCount != 0) return;
        switchRequested_ = true;
        SwitchToLevelSelection();
        return;
    }
    switchRequested_ = true;
    // Unscaled, so a slowed or stopped game clock does not hold the return back. The timer is on
    // the tween list, so DeactivatePopUpMenu cancels it.
    PushTween(eng::tween::DelayedCall(kUnpaidReturnDelay,
                                      eng::Bind(this, &PopUpController::SwitchToLevelSelection),
                                      eng::TimeMode::Unscaled));
}

void PopUpController::SwitchToLevelSelection() {
    Quillo::SceneLoader::SwitchToScene(Scenes::LevelSelection, -1);
}

// Puts the kept object back to its state before a game. The payment mode and star target stay,
// because ActivatePopUpMenu and ShowPopUpMenu set them anew.
void PopUpController::DeactivatePopUpMenu() {
    gameObject().SetActive(false);
    Unsubscribe();
    // Before the resets below, so that no running star tween changes the alpha or scale again.
    KillOwnTweens();
    if (eng::GameObject* confetti = _confetti.Get()) confetti->SetActive(false);
    _canShinenigRotate = false;
    _allStarsShowed = false;
    _allCoinsRecieved = false;
    _isCollectingCoins = false;
    _currentShowingStars = 0;
    _rewardForSceneCount = 0;
    shownThisGame_ = false;
    switchRequested_ = false;
    arrivalsWhileCollecting_ = 0;
    playCoinsInFlight_ = 0;
    playCoinsOnTable_.clear();
    // Started after the kill and not pushed, so the fade-out runs on although the pop-up is done.
    if (eng::Image* background = _fadeBackground.Get())
        eng::tween::GraphicFade(*background, 0, kBackgroundFadeOut);
    for (const eng::Ref<eng::Image>& ref : Stars) {
        eng::Image* star = ref.Get();
        if (!star) continue;
        star->SetAlpha(0);
        eng::Transform& t = star->gameObject().transform();
        // A punch cut short leaves an odd scale, and ShowStar measures the next punch by it.
        t.SetLocalScale({1, 1, 1});
    }
}
