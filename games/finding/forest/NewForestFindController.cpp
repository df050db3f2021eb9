/*
 * Runs a finding round in which flowers grow on stems or in bushes along an endless, drifting
 * forest. Awake loads the per-type pictures, scales and radii from one table; the forest parts
 * then fill themselves from the type lists built there. After the delayed opening, Update drifts
 * the camera, recycles parts and sorts each press by the name of the pressed object: flower, bush
 * or owl. A flower press goes through a state change to RunFindChain, and TouchController settles
 * whether a touched flower is taken or refused. The per-type arrays all share the index given by
 * Slot.
 */
#include "games/finding/forest/NewForestFindController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/widgets/GetScreen.h"
#include "game_core/common/Extensions.h"
#include "game_core/common/MathExtensions.h"
#include "game_core/common/RandomList.h"
#include "game_core/economy/MoneyController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/popup/PopUpController.h"
#include "games/finding/forest/Bush.h"
#include "games/finding/forest/ForestFindItem.h"
#include "games/finding/forest/NewForestPart.h"

namespace {

constexpr const char* kTag = "ForestFind";
constexpr eng::Vector3 kTimerHidden{553, 220, 0};
constexpr eng::Vector3 kTimerShown{553, -12, 0};
constexpr eng::Vector2 kPanelShown{0, 0};
constexpr float kFocusDelay = 1;
constexpr float kPanDelay = 0.2f;
constexpr float kAmbientVolume = 0.3f;
constexpr float kTapVolume = 0.5f;
// The share of found types that is worth one star; SetStarsCount divides by it.
constexpr float kStarShare = 0.3f;
constexpr std::string_view kSpritesFolder = "Game/ForestFindSprites/";
constexpr std::string_view kSheet = "Game/ForestFindSprites/ff_objects 1";

// The forest's flower types: where each grows, its bush picture (bush types) or sheet sprite (stem
// types), its size in the world and its tap radius. Bush types first, then stem types, each in the
// order the game lists them.
struct FlowerRow {
    ItemsToFind type;
    bool inBush;
    // Null for stem types, which take their picture from the sheet instead.
    const char* bushPicture;
    // An index into the sheet's sprites; -1 for bush types, where it is not read.
    int sheetSprite;
    float scale;
    float radius;
};
// Row order becomes the order of _bushFlowers and _steamFlowers. A picture does not identify a
// type: two bush pictures and the sheet sprites 22 and 25 each serve more than one row.
constexpr FlowerRow kFlowers[] = {
    {ItemsToFind::FOREST_BLUECAMPANULA, true, "blueberries_bush", -1, 0.33f, 0.8f},
    {ItemsToFind::FOREST_PINKCAMPANULA, true, "rubus_crataegus_bush", -1, 0.3f, 0.8f},
    {ItemsToFind::FOREST_PINKLILIA, true, "ribes_bush", -1, 0.3f, 0.8f},
    {ItemsToFind::FOREST_REDCAMPANULA, true, "chamaemorus_tovikphae_bush", -1, 0.3f, 1},
    {ItemsToFind::FOREST_REDROSE, true, "blackberry_bush", -1, 0.33f, 1},
    {ItemsToFind::FOREST_WHITEROSE, true, "cranberry_raspberry_bush", -1, 0.3f, 0.9f},
    {ItemsToFind::FOREST_YELLOWROSE, true, "chamaemorus_tovikphae_bush", -1, 0.3f, 0.8f},
    {ItemsToFind::FOREST_WHITESTAR, true, "rubus_crataegus_bush", -1, 0.35f, 0.8f},
    {ItemsToFind::FOREST_BLUESTAR, false, nullptr, 25, 0.35f, 1},
    {ItemsToFind::FOREST_PINKSTAR, false, nullptr, 21, 0.35f, 1.08f},
    {ItemsToFind::FOREST_REDASTER, false, nullptr, 22, 0.25f, 1.05f},
    {ItemsToFind::FOREST_REDSTAR, false, nullptr, 25, 0.35f, 1.13f},
    {ItemsToFind::FOREST_WHITETRITAQUE, false, nullptr, 26, 0.3f, 0.98f},
    {ItemsToFind::FOREST_YELLOWASTER, false, nullptr, 25, 0.25f, 0.91f},
    {ItemsToFind::FOREST_YELLOWTRITAQUE, false, nullptr, 22, 0.3f, 0.83f},
};

double Now() {
    return eng::Time().Time();
}

// Strip callback that does the same as NewForestPart::ActivateObjects. A part without a
// NewForestPart is left unfilled.
void FillPartOf(eng::GameObject& part) {
    if (auto* p = part.GetComponent<NewForestPart>()) {
        p->SetBushFlowers();
        p->SetSteamFlowers();
    }
}

void ClearPartOf(eng::GameObject& part) {
    if (auto* p = part.GetComponent<NewForestPart>()) p->ClearPart();
}

}  // namespace

// Maps a forest type to its place in the per-type arrays, counting from FOREST_BLUECAMPANULA, or
// to -1 for a type outside the range. This needs the fifteen forest values to stand together in
// the enum with that one first; their order after it does not matter here.
int NewForestFindController::Slot(ItemsToFind type) {
    const int slot = static_cast<int>(type) - static_cast<int>(ItemsToFind::FOREST_BLUECAMPANULA);
    return slot >= 0 && slot < kForestTypes ? slot : -1;
}

void NewForestFindController::Awake() {
    // The pictures and type lists come first because placing the starting parts below already
    // fills them. With empty lists the stems would get nothing and the bushes would only log an
    // error.
    LoadSprites();
    for (const auto& slot : _allFindContainers)
        if (ForestFindItem* item = slot.Get()) item->InitItemObject();
    TimeController::Instance()->ActivateTimer(kTimerHidden, false);
    MoneyController::Instance()->ActivateMoneyController();
    PopUpController::Instance()->ActivatePopUpMenu(nullptr, {-1.4f, 2, 0}, {8.5f, 8.5f, 8.5f}, true);
    AllElementsFoundEvent.Add(eng::Bind(this, &NewForestFindController::AllElementsFoundHandler));
    OnStateChangedEvent.Add(eng::Bind(this, &NewForestFindController::OnStateChangedHandler));
    // The strip works on ForestParts itself, so from here on the list holds only the parts not
    // placed.
    strip_.Init(ForestParts, _startForestPart.Get(), &FillPartOf, &ClearPartOf);
    // The start part stays put, so two parts leave the pool at once. ForestParts needs at least
    // three, because a recycled part may not be drawn again straight away.
    strip_.CreateStartingForestParts(false);
    GetFindingTypes(false);
}

void NewForestFindController::LoadSprites() {
    _resourcesBerrySprites = eng::Sprites().FindSheet(kSheet);
    if (_resourcesBerrySprites.empty())
        eng::Log::Error("ForestFind: no sprite sheet " + std::string(kSheet), kTag);
    // A missing picture is logged and leaves a null sprite in its slot; loading goes on with the
    // next one.
    const auto find = [](const std::string& path) {
        std::shared_ptr<eng::Sprite> sprite = eng::Sprites().Find(path);
        if (!sprite) eng::Log::Error("ForestFind: no picture " + path, kTag);
        return sprite;
    };
    // The loop below appends, so without clearing, a second load would list each type twice.
    _bushFlowers.clear();
    _steamFlowers.clear();
    for (const FlowerRow& row : kFlowers) {
        // Used as an array index without a check, so each table row must hold a type that Slot
        // accepts. A new type also means raising kForestTypes.
        const int slot = Slot(row.type);
        const std::string_view member = ItemsToFindName(row.type);
        // The part of the name after the first underscore, in lower case, completes the path:
        // FOREST_REDROSE leads to forest_redrose. A name with no underscore would be used whole,
        // since npos + 1 wraps to 0.
        _itemSprite[slot] =
            find(std::string(kSpritesFolder) + "forest_" + LowerName(member.substr(member.find('_') + 1)));
        _itemsScale[slot] = row.scale;
        _itemColliderRadius[slot] = row.radius;
        if (row.inBush) {
            _bushFlowers.push_back(row.type);
            _bushSprites[slot] = find(std::string(kSpritesFolder) + row.bushPicture);
        } else {
            _steamFlowers.push_back(row.type);
            const auto index = static_cast<std::size_t>(row.sheetSprite);
            // A sheet of 26 sprites ends at index 25, so FOREST_WHITETRITAQUE with 26 would be
            // logged and left without a stem picture. An empty sheet stays quiet here because it
            // was already reported once above.
            if (index < _resourcesBerrySprites.size())
                _steamSprites[slot] = _resourcesBerrySprites[index];
            else if (!_resourcesBerrySprites.empty())
                eng::Log::Error("ForestFind: the sprite sheet has no sprite " + std::to_string(index), kTag);
        }
    }
}

const std::shared_ptr<eng::Sprite>& NewForestFindController::GetItemSprite(ItemsToFind type) const {
    // The result is a reference, so the fallback must outlive the call; a static null pointer
    // does.
    static const std::shared_ptr<eng::Sprite> none;
    const int slot = Slot(type);
    return slot < 0 ? none : _itemSprite[slot];
}

// Null for stem types too, since LoadSprites gives each type either a bush picture or a stem
// picture.
const std::shared_ptr<eng::Sprite>& NewForestFindController::GetBushSprite(ItemsToFind type) const {
    static const std::shared_ptr<eng::Sprite> none;
    const int slot = Slot(type);
    return slot < 0 ? none : _bushSprites[slot];
}

const std::shared_ptr<eng::Sprite>& NewForestFindController::GetSteamSprite(ItemsToFind type) const {
    static const std::shared_ptr<eng::Sprite> none;
    const int slot = Slot(type);
    return slot < 0 ? none : _steamSprites[slot];
}

// One factor for all three axes; a type outside the forest range keeps its natural size of 1.
eng::Vector3 NewForestFindController::GetItemScale(ItemsToFind type) const {
    const int slot = Slot(type);
    const float s = slot < 0 ? 1 : _itemsScale[slot];
    return {s, s, s};
}

float NewForestFindController::GetItemColliderRadius(ItemsToFind type) const {
    const int slot = Slot(type);
    return slot < 0 ? 0.5f : _itemColliderRadius[slot];
}

// Moves the shared trigger to the point, z included; without a trigger in the scene data nothing
// happens.
void NewForestFindController::SetColliderPosition(eng::Vector3 point) {
    if (eng::GameObject* trigger = _fallingCollider.Get()) trigger->transform().SetPosition(point);
}

void NewForestFindController::Start() {
    // _randomSoundDelta is still 0, so the first ambient call comes at the first Update whose time
    // is later than this, not after a full pause.
    _lastRandomSoundTime = Now();
    eng::tween::DelayedCall(kFocusDelay, eng::Bind(this, &NewForestFindController::FocusOnFindingPlace),
                            eng::TimeMode::Unscaled)
        .SetLink(&gameObject());
}

float NewForestFindController::GetFindingFocusSize(float aspect) {
    // Tenths to the nearest, ties to even (the default rounding mode).
    return std::nearbyint(aspect * 10) <= 12 ? 3.8f : 4.0f;
}

// Uses the same cut at 12 tenths as GetFindingFocusSize, so size and position switch together: 5:4
// takes the first pair, 4:3 the second. Change both if the cut moves.
eng::Vector3 NewForestFindController::GetFindingCameraPosition(float aspect) {
    return std::nearbyint(aspect * 10) <= 12 ? eng::Vector3{-8.4f, -1.7f, -10} : eng::Vector3{-7, -1.4f, -10};
}

void NewForestFindController::FocusOnFindingPlace() {
    const eng::Camera* camera = eng::Camera::Main();
    const float aspect = camera ? camera->Aspect() : 16.0f / 9;
    Focus(GetFindingFocusSize(aspect), GetFindingCameraPosition(aspect),
          {.panLine = "cv_qv-52",
           .zoomLine = "cv_qv-53",
           .voices = {.asSpeech = true},
           .panExtra = kPanDelay,
           .panelLead = 0,
           .panelShown = kPanelShown,
           .timerShown = kTimerShown,
           .countSeconds = kCountSeconds});
}

void NewForestFindController::Update() {
    if (_winThisGame) return;
    // Stands before the readiness check so that birds are also heard during the opening; only the
    // end of the game silences them.
    PlayRandomSound();
    if (!_isReadyToFind) return;
    MoveCamera();
    strip_.PartsMover(Quillo::GetScreen::left(), kRecycleMargin);
    eng::Collider2D* pressed = TakePress();
    if (!pressed) return;
    eng::GameObject& object = pressed->gameObject();
    const std::string& name = object.Name();
    // Dispatch rests on case-sensitive pieces of the object's name, and the first match wins.
    // Renaming scene objects can therefore turn their taps off, and a name with none of the three
    // pieces is ignored.
    if (name.find("FOREST") != std::string::npos) {
        State(FinderStates::STATE_TOUCH_ON_FIND_OBJECT);
    } else if (name.find("bush") != std::string::npos) {
        if (Bush* bush = object.GetComponent<Bush>()) bush->TouchBush();
    } else if (name.find("owl") != std::string::npos) {
        TouchOwl(object);
    }
}

void NewForestFindController::PlayRandomSound() {
    const double now = Now();
    if (now <= _lastRandomSoundTime + _randomSoundDelta) return;
    _lastRandomSoundTime = now;
    // The pause is drawn anew after each call as a whole 8 or 9 seconds: a call at 20 s with a
    // draw of 8 lets the next one come just after 28 s.
    _randomSoundDelta = static_cast<float>(eng::Rng().RangeInclusive(8, 9));
    AudioPlayer::Instance()->Play(eng::Rng().RangeInclusive(0, 1) == 0 ? "Ptizu" : "datel", 0, kAmbientVolume,
                                  false);
}

void NewForestFindController::MoveCamera() {
    if (eng::Camera* camera = eng::Camera::Main()) {
        eng::Transform& t = camera->transform();
        eng::Vector3 p = t.Position();
        // Scaling by the frame time keeps the speed independent of the frame rate: ten seconds of
        // game time move the view 4 units.
        p.x += eng::Time().DeltaTime() * kDriftSpeed;
        t.SetPosition(p);
    }
}

void NewForestFindController::TouchOwl(eng::GameObject& owl) {
    auto* animator = owl.GetComponent<eng::Animator>();
    const float length = Extensions::Extensions::GetCurrentClipLength(animator, "touched_owl");
    if (animator) animator->Play("touched_owl");
    AudioPlayer::Instance()->Play("owl", 0, 1, false);
    auto* collider = owl.GetComponent<eng::Collider2D>();
    // The owl cannot be poked again while its clip runs; the delayed call below switches the
    // collider back on after the clip's length.
    if (collider) collider->SetEnabled(false);
    eng::tween::DelayedCall(length,
                            eng::Delegate<>::Keyed(
                                this,
                                [ref = eng::Ref<eng::GameObject>(&owl)] {
                                    // The owl may be gone by the time the call fires, so it is
                                    // reached through a handle and its components are looked up
                                    // again.
                                    eng::GameObject* o = ref.Get();
                                    if (!o) return;
                                    if (auto* c = o->GetComponent<eng::Collider2D>()) c->SetEnabled(true);
                                    if (auto* a = o->GetComponent<eng::Animator>()) a->Play("owl_idle");
                                },
                                &owl),
                            eng::TimeMode::Unscaled)
        .SetLink(&gameObject());
}

void NewForestFindController::OnStateChangedHandler(FinderStates state) {
    // Other states pass through here unused; only a touch starts the chain.
    if (state != FinderStates::STATE_TOUCH_ON_FIND_OBJECT) return;
    RunFindChain(_dragCollider.Get(), _foodToFind, kFoundMovingSpeed);
}

eng::Tween NewForestFindController::TouchController(eng::Collider2D* touched, FindTypes& types,
                                                    bool /*unused*/) {
    if (!touched) return {};
    eng::GameObject& object = touched->gameObject();
    const std::string& name = object.Name();
    if (!HasScenePrefix(name)) return {};
    // Sounds for each touched object with the scene prefix, before it is known whether the flower
    // is wanted.
    AudioPlayer::Instance()->Play("barry_tap", 0, kTapVolume, false);
    // Serves only as a yes or no: does the name contain one of the wanted types? The entry to be
    // counted is looked up separately below.
    FindItemObject* wanted = nullptr;
    for (const auto& type : types)
        if (LowerContains(name, type->lowerTypeName)) {
            wanted = type.get();
            break;
        }
    if (wanted) {
        FindItemObject* type = GetFindTypeByEnum(name, types);
        // A flower of a wanted type is refused once the type is complete, for example at 1 of 1.
        // Refuse then gets true as its second argument, and false for a flower that is not wanted
        // at all.
        if (type && type->targetFindingCount > 0 && type->currentFindingCount < type->targetFindingCount)
            return Take(*type, object);
    }
    Refuse(object, wanted != nullptr, true, {.asSpeech = true});
    return {};
}

eng::Tween NewForestFindController::FindingItemObject(float speed) {
    return FlyToLogo(speed, {.asSpeech = true}, true);
}

void NewForestFindController::OnObjectTaken(FindItemObject* type, eng::GameObject* flower,
                                            eng::Transform* startParent, eng::Vector3 startLocalPosition) {
    Arrive(type, flower, startParent, startLocalPosition, true, false);
}

int NewForestFindController::SetStarsCount(int found, int types) {
    if (types <= 0) return 1;
    // Of seven types, 3 found give 1.43 and one star, 4 give 1.9 and two, 6 give 2.86 and already
    // three. Finding none gives 0, which is raised to 1, the same floor as for an empty list of
    // types.
    const float share = static_cast<float>(found) / static_cast<float>(types) / kStarShare;
    return MathExtensions::Normalize(static_cast<int>(std::nearbyint(share)), 1, 3);
}

void NewForestFindController::AllElementsFoundHandler() {
    // Once the game is won, a repeated event must not speak the closing line or run the ending
    // again.
    if (_winThisGame) return;
    AudioPlayer::Instance()->PlaySpeech("cv_qv-57");
    // The timer goes back to the place where it waited before the opening. SetStarsCount is passed
    // along so that the shared ending rates by this game's own scale.
    EndGame(kTimerHidden, true, &SetStarsCount);
}

void NewForestFindController::OnDestroy() {
    // Counterpart of ActivateMoneyController in Awake, skipped when no wallet exists. The base
    // class's own teardown comes last.
    if (MoneyController* wallet = MoneyController::InstanceIfMade()) wallet->DeactivateMoneyController();
    LeaveScene();
    BaseFinderController::OnDestroy();
}
