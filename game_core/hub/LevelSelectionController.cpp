/*
 * Builds five locations with up to three game stars each from the wheel's scene nodes, turns the
 * wheel every frame and turns taps into scene switches. Awake sets up names and progress first,
 * then subscribes to progress events, builds the stars and turns the wheel to the first bouncing
 * one. After that the handlers keep the stars in step with progress, while SUpdate serves the
 * taps. `_isInTransition` is the shared gate: once a star or the jukebox has been chosen, further
 * choices are ignored. OnDestroy undoes the subscriptions and ends the tweens.
 */
#include "game_core/hub/LevelSelectionController.h"

#include <cmath>
#include <stdexcept>

#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "framework/core/QuilloSettings.h"
#include "game_core/common/Extensions.h"
#include "game_core/common/MemberName.h"

using Quillo::Scenes;
using L = LocationType;
using G = GameType;

namespace {
constexpr const char* kTag = "LevelSelection";
constexpr const char* kClick = "knopka";
constexpr const char* kAmbience[] = {"Zvyk morya", "Tolpa v menu", "Ptizu"};
// Paired by index with `kAmbience`; Start walks both arrays together, so a clip added to one needs
// a volume in the other and a higher loop limit there.
constexpr float kAmbienceVolume[] = {1, 0.05f, 0.05f};
constexpr float kAmbienceFade = 1;
constexpr float kJukeboxPunch = 0.15f;
constexpr float kJukeboxPunchTime = 1;
constexpr float kIntroPause = 1;  // seconds, unscaled, after the first intro line
constexpr float kPi = 3.14159265358979f;
// The order the wheel builds and searches its locations in.
constexpr L kLocationOrder[] = {L::LOCATION_BEACH, L::LOCATION_CAFE, L::LOCATION_CIRCUS, L::LOCATION_FAIR,
                                L::LOCATION_FOREST};
constexpr L kDebugOrder[] = {L::LOCATION_CAFE, L::LOCATION_CIRCUS, L::LOCATION_BEACH, L::LOCATION_FAIR,
                             L::LOCATION_FOREST};
constexpr G kGameTypes[] = {G::GAME_FEEDER, G::GAME_FINDER, G::GAME_SORTER};
}  // namespace

// Each location owns three consecutive scene numbers, in the numeric order of the game types. For
// the fair the base is 18, so game type 1 gives scene 19. Renumbering either enum breaks this sum,
// and values outside the known ranges give None.
Scenes LevelSelectionController::GetSceneByLocationAndGame(L location, G gameType) {
    int base = 0;
    switch (location) {
        case L::LOCATION_CAFE:
            base = 11;
            break;
        case L::LOCATION_FOREST:
            base = 22;
            break;
        case L::LOCATION_FAIR:
            base = 18;
            break;
        case L::LOCATION_BEACH:
            base = 7;
            break;
        case L::LOCATION_CIRCUS:
            base = 15;
            break;
        default:
            return Scenes::None;
    }
    const int g = static_cast<int>(gameType);
    if (g < 0 || g > 2) return Scenes::None;
    return static_cast<Scenes>(base + g);
}

// The inverse of GetSceneByLocationAndGame, found by trying every pair, so the two cannot drift
// apart. For a scene that belongs to no pair both outputs keep their old values, so the caller
// should set them beforehand. The loop relies on LOCATION_CIRCUS having the highest location
// number.
void LevelSelectionController::GetLocationAndGameByScene(Scenes scene, L& location, G& gameType) {
    for (int l = 0; l <= static_cast<int>(L::LOCATION_CIRCUS); ++l)
        for (G g : kGameTypes)
            if (GetSceneByLocationAndGame(static_cast<L>(l), g) == scene) {
                location = static_cast<L>(l);
                gameType = g;
                return;
            }
}

Scenes LevelSelectionController::GetNextScene(L location, G gameType) {
    // The chain: cafe feeding, beach sorting, fair finding, circus sorting, forest feeding, cafe sorting,
    // beach feeding, fair sorting, circus feeding, forest finding, cafe finding, beach finding, fair
    // feeding, circus finding, forest sorting, and round again.
    static constexpr Scenes kChain[] = {Scenes::CafeFeeding,  Scenes::BeachSorter,   Scenes::FairFind,
                                        Scenes::CircusSorter, Scenes::ForestFeeding, Scenes::CafeSorter,
                                        Scenes::BeachFeeding, Scenes::FairSorter,    Scenes::CircusFeeding,
                                        Scenes::ForestFind,   Scenes::CafeFind,      Scenes::BeachFind,
                                        Scenes::FairFeeding,  Scenes::CircusFind,    Scenes::ForestSorter};
    // The pair is turned into a scene first, and the chain is searched for that. An unknown pair
    // becomes None, which is not in the chain, so the result is None too. The last entry, index
    // 14, leads to (14 + 1) % 15 = 0, the start of the chain.
    const Scenes current = GetSceneByLocationAndGame(location, gameType);
    constexpr int n = static_cast<int>(std::size(kChain));
    for (int i = 0; i < n; ++i)
        if (kChain[i] == current) return kChain[(i + 1) % n];
    return Scenes::None;
}

// Returns a reference to one of the controller's own fields, so it is valid only as long as the
// controller lives. Unlike the scene lookup, it throws on an unknown location or game type.
const std::string& LevelSelectionController::GetSpriteByGame(bool active, G gameType, L location) const {
    // Per location: feeding lit, dim, finder lit, dim, sorter lit, dim.
    const std::string* table[5][6] = {{&_cafeFeedingActive, &_cafeFeedingUnactive, &_cafeFinderActive,
                                       &_cafeFinderUnactive, &_cafeSorterActive, &_cafeSorterUnactive},
                                      {&_forestFeedingActive, &_forestFeedingUnactive, &_forestFinderActive,
                                       &_forestFinderUnactive, &_forestSorterActive, &_forestSorterUnactive},
                                      {&_fairFeedingActive, &_fairFeedingUnactive, &_fairFinderActive,
                                       &_fairFinderUnactive, &_fairSorterActive, &_fairSorterUnactive},
                                      {&_beachFeedingActive, &_beachFeedingUnactive, &_beachFinderActive,
                                       &_beachFinderUnactive, &_beachSorterActive, &_beachSorterUnactive},
                                      {&_circusFeedingActive, &_circusFeedingUnactive, &_circusFinderActive,
                                       &_circusFinderUnactive, &_circusSorterActive, &_circusSorterUnactive}};
    const int l = static_cast<int>(location);
    if (l < 0 || l > 4) throw std::invalid_argument("Location type isn't recognized.");
    const int g = static_cast<int>(gameType);
    if (g < 0 || g > 2) throw std::invalid_argument("Game type isn't recognized.");
    // Each game takes two columns, lit before dim. The dim sprite of game type 1 is at 1 * 2 + 1 =
    // 3, the finder's second column. Rows follow the numeric order of LocationType, not the order
    // of `kLocationOrder`.
    return *table[l][g * 2 + (active ? 0 : 1)];
}

// A location whose cabin or stars node was missing is still found here, just with no stars in it;
// null means that it is not in the list at all.
Location* LevelSelectionController::GetLocationByType(L location) const {
    for (const auto& l : _locations)
        if (l->location == location) return l.get();
    return nullptr;
}

// Null means the collider belongs to no star, and SUpdate then goes on to the other objects that
// can be tapped.
Star* LevelSelectionController::GetStarByCollider2D(const eng::Collider2D* collider) const {
    for (const auto& l : _locations)
        if (Star* star = l->GetStarByCollider2D(collider)) return star;
    return nullptr;
}

void LevelSelectionController::LoadNames() {
    _nameByGameType = {{G::GAME_FEEDER, _feedingStarName},
                       {G::GAME_FINDER, _finderStarName},
                       {G::GAME_SORTER, _sorterStarName}};
}

void LevelSelectionController::Awake() {
    destroyableTweens_ = {};
    // The names must be ready before LoadLevels, because GetLevelInfo finds the star nodes by
    // them.
    LoadNames();
    // Done on each Awake, so the cafe's feeding game is open even when no progress exists yet.
    if (auto* cafe = DataController::GetLocationInfo(L::LOCATION_CAFE)) cafe->OpenGameType(G::GAME_FEEDER);
    if (_isOnDebug)
        for (L l : kDebugOrder)
            if (auto* info = DataController::GetLocationInfo(l))
                for (G g : kGameTypes) {
                    info->OpenGameType(g);
                    info->FinishGameType(g, true);
                }
    // Subscribing after the openings above keeps those calls from reaching the handlers while
    // `_locations` is still empty.
    Subscribe(true);
    if (_wheel) {
        _cabinsParent = eng::Ref<eng::Transform>(_wheel->Find("Cabins"));
        if (!_cabinsParent) eng::Log::Error("the wheel has no \"Cabins\"", kTag);
    } else {
        eng::Log::Error("no wheel is set", kTag);
    }
    LoadLevels();
    // Comes last, since it needs both the "Cabins" node and the loaded stars to tell which one
    // bounces.
    FaceNextGame();
}

void LevelSelectionController::LoadLevels() {
    _locations.clear();
    // Listed in the same order as `kLocationOrder`, since the loop below pairs them by index.
    // Changing one order alone would hang a location's stars on another location's cabin.
    const eng::Ref<eng::Transform>* cabins[] = {&_beachLevel, &_cafeLevel, &_circusLevel, &_fairLevel,
                                                &_forestLevel};
    for (int i = 0; i < 5; ++i) _locations.push_back(GetLevelInfo(kLocationOrder[i], cabins[i]->Get()));
    // A second pass, so that every location is already in the list when the first Load runs.
    for (const auto& l : _locations) l->Load();
}

// Missing nodes are logged and not fatal: without a stars node the location comes back with no
// stars, and a missing star node leaves out that star alone. Code that uses `gameTypeStars`
// therefore can't count on three entries.
std::unique_ptr<Location> LevelSelectionController::GetLevelInfo(L location, eng::Transform* cabin) {
    auto info = std::make_unique<Location>();
    info->levelsController = this;
    info->location = location;
    eng::Transform* stars = cabin ? cabin->Find(_starsName) : nullptr;
    if (!stars) {
        eng::Log::Error(std::string("the cabin of ") + std::string(Extensions::MemberName(location)) +
                            " has no \"" + _starsName + "\"",
                        kTag);
        return info;
    }
    for (G g : kGameTypes) {
        eng::Transform* node = stars->Find(_nameByGameType[g]);
        if (!node) {
            eng::Log::Error(
                "no star " + _nameByGameType[g] + " under " + std::string(Extensions::MemberName(location)),
                kTag);
            continue;
        }
        auto star = std::make_unique<Star>();
        star->scene = GetSceneByLocationAndGame(location, g);
        // This plain pointer stays valid when `info` is moved into `_locations`, because moving a
        // unique_ptr leaves the Location itself where it is.
        star->locationController = info.get();
        star->transform = eng::Ref<eng::Transform>(node);
        star->spriteRenderer =
            eng::Ref<eng::SpriteRenderer>(node->gameObject().GetComponent<eng::SpriteRenderer>());
        star->collider2d = eng::Ref<eng::Collider2D>(node->gameObject().GetComponent<eng::Collider2D>());
        star->activeSprite = GetSpriteByGame(true, g, location);
        star->inActiveSprite = GetSpriteByGame(false, g, location);
        star->gameType = g;
        star->isActive = true;
        info->gameTypeStars[g] = std::move(star);
    }
    return info;
}

// Turns the wheel so that the cabin of the first bouncing star, in the order of `_locations`,
// hangs at the bottom. With no bouncing star the wheel keeps its angle.
void LevelSelectionController::FaceNextGame() {
    if (!_wheel || !_cabinsParent) return;
    for (const auto& l : _locations)
        for (const auto& [g, star] : l->gameTypeStars) {
            if (!star->IsBouncing() || !star->transform) continue;
            // The cabin is a child of "Cabins"; its angle about the wheel's centre, in the wheel's space.
            eng::Transform* cabin = star->transform.Get();
            while (cabin && cabin->Parent() != _cabinsParent.Get()) cabin = cabin->Parent();
            if (!cabin) return;
            const eng::Vector3 p = cabin->LocalPosition();
            // A cabin exactly at the centre has no direction to turn to.
            if (p.x == 0 && p.y == 0) return;
            const float angle = std::atan2(p.y, p.x) * 180 / kPi;
            // Straight down is -90 degrees, so the turn is that minus the cabin's own angle. A
            // cabin at (2, 0) has angle 0 and needs -90; one at (0, 2) has angle 90 and needs
            // -180; one already at (0, -2) needs 0.
            _wheel->SetLocalEulerAngles({0, 0, -90 - angle});
            return;
        }
}

void LevelSelectionController::Subscribe(bool on) {
    // Makes repeated calls harmless: no handler is added twice, and OnDestroy can call this even
    // if Awake never subscribed.
    if (on == subscribed_) return;
    subscribed_ = on;
    // The delegates are built anew on each call, so removal works by matching object and method,
    // not by keeping the delegate that was added.
    const auto opened = eng::Bind(this, &LevelSelectionController::OnLocationOpenedHandler);
    const auto gameOpened = eng::Bind(this, &LevelSelectionController::OnGameTypeOpenedHandler);
    const auto finished = eng::Bind(this, &LevelSelectionController::OnGameTypeFinishedHandler);
    const auto closed = eng::Bind(this, &LevelSelectionController::OnGameTypeClosedHandler);
    if (on) {
        DataController::OnLocationOpened.Add(opened);
        DataController::OnGameTypeOpened.Add(gameOpened);
        DataController::OnGameTypeFinished.Add(finished);
        DataController::OnGameTypeClosed.Add(closed);
    } else {
        DataController::OnLocationOpened.Remove(opened);
        DataController::OnGameTypeOpened.Remove(gameOpened);
        DataController::OnGameTypeFinished.Remove(finished);
        DataController::OnGameTypeClosed.Remove(closed);
    }
}

void LevelSelectionController::Start() {
    AudioPlayer* audio = AudioPlayer::Instance();
    if (!_saidIntro) {
        _saidIntro = true;
        const float length = audio->PlaySpeech("cv_qv-1", 0, false);
        // The second line waits for the length of the first plus the pause: a 4 s clip puts it at
        // 5 s. Unscaled time keeps the delay in step with the speech when the game's time scale
        // changes.
        _briefingSpeechTween = eng::tween::DelayedCall(length + kIntroPause,
                                                       eng::Delegate<>::Keyed(
                                                           this, [this] { SayIntroSecondLine(); }, this),
                                                       eng::TimeMode::Unscaled)
                                   .SetLink(&gameObject());
        // Kept on the stack so that OnDestroy can cancel the line if the scene is left before it
        // is spoken.
        destroyableTweens_.push(_briefingSpeechTween);
    }
    for (int i = 0; i < 3; ++i) audio->Play(kAmbience[i], kAmbienceFade, kAmbienceVolume[i], true);
    if (Quillo::QuilloSettings::isUnlockedProgress)
        for (const auto& collider : gameColl)
            if (collider) collider->SetEnabled(true);
}

void LevelSelectionController::SayIntroSecondLine() {
    AudioPlayer::Instance()->PlaySpeech("cv_qv-2", 0, false);
}

void LevelSelectionController::StopAmbience() {
    AudioPlayer* audio = AudioPlayer::Instance();
    for (const char* clip : kAmbience) audio->Stop(clip, 0);
}

void LevelSelectionController::EnterByItself(Star& star) {
    // A tap or another star's entry came first: the loader would refuse this switch anyway.
    if (_isInTransition) return;
    // Set before OnClicked, so that a tap handled later in the same frame can't start a second
    // switch.
    _isInTransition = true;
    StopAmbience();
    star.OnClicked();
}

void LevelSelectionController::SUpdate() {
    // Uses scaled frame time, so the wheel stands still while the game is paused.
    if (_wheel) _wheel->RotateZ(kWheelSpeed * eng::Time().DeltaTime());
    // Resets the cabins' world rotation after the wheel has turned, which keeps them upright. Done
    // before the turn, it would leave them tilted by one frame's rotation.
    if (_cabinsParent)
        for (int i = 0; i < _cabinsParent->ChildCount(); ++i)
            _cabinsParent->GetChild(i)->SetRotation(eng::Quaternion::Identity());
    // Placed after the turning code, so the wheel keeps moving during a transition and just the
    // taps are dropped.
    if (!mouseDown() || _isInTransition) return;
    eng::Collider2D* touched = TouchedColliderWorld();
    if (!touched) return;
    // Stars are tried before the named objects, so a star's own object name never matters here.
    if (Star* star = GetStarByCollider2D(touched)) {
        _isInTransition = true;
        AudioPlayer::Instance()->Play(kClick, 0, 1, false);
        star->OnClicked();
        StopAmbience();
        return;
    }
    eng::GameObject& object = touched->gameObject();
    // Matched by the scene object's name, so renaming it there silently disables the tap. The ball
    // leaves `_isInTransition` alone and can be tapped again and again, its animation starting
    // from the beginning each time.
    if (object.Name() == "Ball") {
        AudioPlayer::Instance()->Play(kClick, 0, 1, false);
        if (auto* animator = object.GetComponent<eng::Animator>()) animator->Play("Beach_Ball_Jump", 0, 0);
    } else if (object.Name() == "Jukebox") {
        _isInTransition = true;
        AudioPlayer::Instance()->Play(kClick, 0, 1, false);
        // The tween is kept in a field because the scene may be unloaded before its one second is
        // over; OnDestroy then ends it.
        _jukeboxTween =
            eng::tween::PunchScale(object.transform(), {kJukeboxPunch, kJukeboxPunch, kJukeboxPunch},
                                   kJukeboxPunchTime, {.vibrato = 10, .elasticity = 1});
        Quillo::SceneLoader::SwitchToScene(Scenes::Jukebox, -1);
    }
}

// Progress changes while the wheel is shown.
void LevelSelectionController::OnLocationOpenedHandler(L) {}

// An opened game is lit and bounces, which marks it as one to play. Both lookups may find nothing,
// for instance when the star's node was missing, and the event is then ignored.
void LevelSelectionController::OnGameTypeOpenedHandler(L location, G gameType) {
    if (Location* l = GetLocationByType(location))
        if (Star* star = l->GetStar(gameType)) {
            star->SetActive(true);
            star->StartBounce();
        }
}

// A finished game stays lit and can still be tapped; only its bounce ends.
void LevelSelectionController::OnGameTypeFinishedHandler(L location, G gameType) {
    if (Location* l = GetLocationByType(location))
        if (Star* star = l->GetStar(gameType)) {
            star->SetActive(true);
            star->StopBounce();
        }
}

void LevelSelectionController::OnGameTypeClosedHandler(L location, G gameType) {
    if (Location* l = GetLocationByType(location)) l->SetActiveStar(gameType, false);
}

void LevelSelectionController::OnDestroy() {
    // The events are static and outlive this controller, so the handlers have to go before the
    // stars they touch are torn down.
    Subscribe(false);
    while (!destroyableTweens_.empty()) {
        Extensions::Extensions::KillIfPlaying(destroyableTweens_.top(), false);
        destroyableTweens_.pop();
    }
    // The bounces belong to this scene too.
    for (const auto& l : _locations)
        for (const auto& [g, star] : l->gameTypeStars) star->KillTweens();
    _jukeboxTween.Kill(true);
    // The base class comes last, once this class's own handlers and tweens are gone.
    BaseSceneController::OnDestroy();
}
