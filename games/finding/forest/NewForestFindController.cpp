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
constexpr float kTimerSlide = 1;  // seconds
constexpr eng::Vector2 kPanelShown{0, 0};
constexpr eng::Vector2 kPanelHidden{-56, 115};
constexpr float kPanelSlide = 1.5f;
constexpr float kFocusDelay = 1;
constexpr float kPanDelay = 0.2f;
constexpr float kPanBack = 3;  // world units left of the search point where the pan ends
constexpr float kEndDuration = 1;
constexpr float kEndCameraSize = 5;
constexpr float kEndCameraHeight = 0;
constexpr float kAmbientVolume = 0.3f;
constexpr float kTapVolume = 0.5f;
constexpr float kPunchShare = 1.2f;
constexpr int kFlightSortingRaise = 15;
constexpr float kWhooshDelay = 0.5f;
constexpr float kWhooshVolume = 0.7f;
constexpr int kCheckMarkChild = 1;
constexpr float kStarShare = 0.3f;
constexpr const char* kWhoosh = "Zvyk zaleta";
constexpr std::string_view kSpritesFolder = "Game/ForestFindSprites/";
constexpr std::string_view kSheet = "Game/ForestFindSprites/ff_objects 1";

// The forest's flower types: where each grows, its bush picture (bush types) or sheet sprite (stem
// types), its size in the world and its tap radius. Bush types first, then stem types, each in the
// order the game lists them.
struct FlowerRow {
    ItemsToFind type;
    bool inBush;
    const char* bushPicture;
    int sheetSprite;
    float scale;
    float radius;
};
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

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool IsForest(ItemsToFind type) {
    return ItemsToFindName(type).find("FOREST") != std::string_view::npos;
}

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

int NewForestFindController::Slot(ItemsToFind type) {
    const int slot = static_cast<int>(type) - static_cast<int>(ItemsToFind::FOREST_BLUECAMPANULA);
    return slot >= 0 && slot < kForestTypes ? slot : -1;
}

void NewForestFindController::Awake() {
    LoadSprites();
    for (const auto& slot : _allFindContainers)
        if (ForestFindItem* item = slot.Get()) item->InitItemObject();
    TimeController::Instance()->ActivateTimer(kTimerHidden, false);
    MoneyController::Instance()->ActivateMoneyController();
    PopUpController::Instance()->ActivatePopUpMenu(nullptr, {-1.4f, 2, 0}, {8.5f, 8.5f, 8.5f}, true);
    AllElementsFoundEvent.Add(eng::Bind(this, &NewForestFindController::AllElementsFoundHandler));
    OnStateChangedEvent.Add(eng::Bind(this, &NewForestFindController::OnStateChangedHandler));
    strip_.Init(ForestParts, _startForestPart.Get(), &FillPartOf, &ClearPartOf);
    strip_.CreateStartingForestParts(false);
    GetFindingTypes();
}

void NewForestFindController::LoadSprites() {
    _resourcesBerrySprites = eng::Sprites().FindSheet(kSheet);
    if (_resourcesBerrySprites.empty())
        eng::Log::Error("ForestFind: no sprite sheet " + std::string(kSheet), kTag);
    const auto find = [](const std::string& path) {
        std::shared_ptr<eng::Sprite> sprite = eng::Sprites().Find(path);
        if (!sprite) eng::Log::Error("ForestFind: no picture " + path, kTag);
        return sprite;
    };
    _bushFlowers.clear();
    _steamFlowers.clear();
    for (const FlowerRow& row : kFlowers) {
        const int slot = Slot(row.type);
        const std::string_view member = ItemsToFindName(row.type);
        _itemSprite[slot] =
            find(std::string(kSpritesFolder) + "forest_" + Lower(member.substr(member.find('_') + 1)));
        _itemsScale[slot] = row.scale;
        _itemColliderRadius[slot] = row.radius;
        if (row.inBush) {
            _bushFlowers.push_back(row.type);
            _bushSprites[slot] = find(std::string(kSpritesFolder) + row.bushPicture);
        } else {
            _steamFlowers.push_back(row.type);
            const auto index = static_cast<std::size_t>(row.sheetSprite);
            if (index < _resourcesBerrySprites.size())
                _steamSprites[slot] = _resourcesBerrySprites[index];
            else if (!_resourcesBerrySprites.empty())
                eng::Log::Error("ForestFind: the sprite sheet has no sprite " + std::to_string(index), kTag);
        }
    }
}

const std::shared_ptr<eng::Sprite>& NewForestFindController::GetItemSprite(ItemsToFind type) const {
    static const std::shared_ptr<eng::Sprite> none;
    const int slot = Slot(type);
    return slot < 0 ? none : _itemSprite[slot];
}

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

eng::Vector3 NewForestFindController::GetItemScale(ItemsToFind type) const {
    const int slot = Slot(type);
    const float s = slot < 0 ? 1 : _itemsScale[slot];
    return {s, s, s};
}

float NewForestFindController::GetItemColliderRadius(ItemsToFind type) const {
    const int slot = Slot(type);
    return slot < 0 ? 0.5f : _itemColliderRadius[slot];
}

void NewForestFindController::SetColliderPosition(eng::Vector3 point) {
    if (eng::GameObject* trigger = _fallingCollider.Get()) trigger->transform().SetPosition(point);
}

void NewForestFindController::GetFindingTypes() {
    // Seven distinct forest types, uniform among the fifteen, in the order drawn: each draw is
    // uniform among the types not drawn yet, which needs no retries.
    std::vector<ItemsToFind> left;
    for (const FlowerRow& row : kFlowers) left.push_back(row.type);
    std::sort(left.begin(), left.end());
    eng::RectTransform* panel = _allFoodToFind.Get();
    while (static_cast<int>(_foodToFind.size()) < kTypesToFind && !left.empty()) {
        const auto pick =
            static_cast<std::size_t>(eng::Rng().RangeExclusive(0, static_cast<int>(left.size())));
        const ItemsToFind type = left[pick];
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(pick));
        if (!IsForest(type)) continue;
        const std::string logoName = Lower(ItemsToFindName(type)) + "logo";
        eng::GameObject* logo = nullptr;
        if (panel)
            for (int i = 0; i < panel->gameObject().ChildCount() && !logo; ++i)
                if (panel->gameObject().Child(i)->Name() == logoName) logo = panel->gameObject().Child(i);
        if (logo)
            logo->SetActive(true);
        else
            eng::Log::Error("ForestFind: no logo " + logoName + " on the search panel", kTag);
        InitFindItemType(_foodToFind, nullptr, 1, 0, type, logo, nullptr);
    }
}

void NewForestFindController::Start() {
    _lastRandomSoundTime = Now();
    eng::tween::DelayedCall(kFocusDelay, eng::Bind(this, &NewForestFindController::FocusOnFindingPlace),
                            eng::TimeMode::Unscaled)
        .SetLink(&gameObject());
}

float NewForestFindController::GetFindingFocusSize(float aspect) {
    // Tenths to the nearest, ties to even (the default rounding mode).
    return std::nearbyint(aspect * 10) <= 12 ? 3.8f : 4.0f;
}

eng::Vector3 NewForestFindController::GetFindingCameraPosition(float aspect) {
    return std::nearbyint(aspect * 10) <= 12 ? eng::Vector3{-8.4f, -1.7f, -10} : eng::Vector3{-7, -1.4f, -10};
}

void NewForestFindController::FocusOnFindingPlace() {
    eng::Camera* camera = eng::Camera::Main();
    if (!camera) {
        eng::Log::Error("ForestFind: no main camera to move; the search opens at once", kTag);
        OnFocused();
        return;
    }
    const float aspect = camera->Aspect();
    focusSize_ = GetFindingFocusSize(aspect);
    const eng::Vector3 point = GetFindingCameraPosition(aspect);
    MoveToStartPos(point).OnComplete(eng::Delegate<>::Keyed(
        this,
        [this, point] {
            eng::Camera* cam = eng::Camera::Main();
            const float length = AudioPlayer::Instance()->PlaySpeech("cv_qv-53");
            if (!cam) {
                OnFocused();
                return;
            }
            eng::Sequence zoom = eng::tween::NewSequence();
            zoom.Append(eng::tween::CameraSize(*cam, focusSize_, length / 2).SetEase(eng::Ease::Linear))
                .Join(eng::tween::Move(cam->transform(), point, length / 2).SetEase(eng::Ease::Linear))
                .SetLink(&gameObject())
                .OnComplete(eng::Bind(this, &NewForestFindController::OnFocused));
        },
        this));
}

eng::Tween NewForestFindController::MoveToStartPos(eng::Vector3 point) {
    eng::Camera* camera = eng::Camera::Main();
    const float length = AudioPlayer::Instance()->PlaySpeech("cv_qv-52");
    const float pan = length + kPanDelay;
    eng::tween::DelayedCall(
        pan,
        eng::Delegate<>::Keyed(
            this,
            [this] {
                if (eng::RectTransform* panel = _allFoodToFind.Get())
                    eng::tween::AnchorPosition(*panel, kPanelShown, kPanelSlide).SetLink(&gameObject());
            },
            this),
        eng::TimeMode::Unscaled)
        .SetLink(&gameObject());
    return eng::tween::MoveX(camera->transform(), point.x - kPanBack, pan)
        .SetEase(eng::Ease::Linear)
        .SetLink(&gameObject());
}

void NewForestFindController::OnFocused() {
    eng::Log::Info("ForestFind: the search opens", kTag);
    _isReadyToFind = true;
    TimeController* timer = TimeController::Instance();
    timer->ShowTimer(kTimerShown, kTimerSlide);
    timer->TimeIsOverEvent.Add(eng::Bind(this, &NewForestFindController::AllElementsFoundHandler));
    subscribedToTime_ = true;
    timer->StartCount(kCountSeconds);
}

void NewForestFindController::Update() {
    if (_winThisGame) return;
    PlayRandomSound();
    if (!_isReadyToFind) return;
    MoveCamera();
    strip_.PartsMover(Quillo::GetScreen::left(), kRecycleMargin);
    bool released = false;
    eng::Collider2D* pressed = PressedCollider(released);
    if (!pressed) return;
    _dragCollider = pressed;
    eng::GameObject& object = pressed->gameObject();
    const std::string& name = object.Name();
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
    _randomSoundDelta = static_cast<float>(eng::Rng().RangeInclusive(8, 9));
    AudioPlayer::Instance()->Play(eng::Rng().RangeInclusive(0, 1) == 0 ? "Ptizu" : "datel", 0, kAmbientVolume,
                                  false);
}

void NewForestFindController::MoveCamera() {
    if (eng::Camera* camera = eng::Camera::Main()) {
        eng::Transform& t = camera->transform();
        eng::Vector3 p = t.Position();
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
    if (collider) collider->SetEnabled(false);
    eng::tween::DelayedCall(length,
                            eng::Delegate<>::Keyed(
                                this,
                                [ref = eng::Ref<eng::GameObject>(&owl)] {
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
    if (state != FinderStates::STATE_TOUCH_ON_FIND_OBJECT) return;
    RunFindChain(_dragCollider.Get(), _foodToFind, kFoundMovingSpeed);
}

eng::Tween NewForestFindController::TouchController(eng::Collider2D* touched, FindTypes& types,
                                                    bool /*unused*/) {
    if (!touched) return {};
    eng::GameObject& object = touched->gameObject();
    const std::string& name = object.Name();
    if (!HasScenePrefix(name)) return {};
    AudioPlayer::Instance()->Play("barry_tap", 0, kTapVolume, false);
    FindItemObject* wanted = nullptr;
    for (const auto& type : types)
        if (LowerContains(name, type->lowerTypeName)) {
            wanted = type.get();
            break;
        }
    if (wanted) {
        FindItemObject* type = GetFindTypeByEnum(name, types);
        if (type && type->targetFindingCount > 0 && type->currentFindingCount < type->targetFindingCount) {
            _currentTypeFindingObject = type;
            _currentFindingObject = &object;
            return eng::tween::DelayedCall(0, {}, eng::TimeMode::Unscaled).SetLink(&gameObject());
        }
    }
    Refuse(object, wanted != nullptr);
    return {};
}

void NewForestFindController::Refuse(eng::GameObject& flower, bool wantedType) {
    auto* collider = flower.GetComponent<eng::CircleCollider2D>();
    if (collider) collider->SetEnabled(false);
    eng::Transform& t = flower.transform();
    const eng::Vector3 s = t.LocalScale();
    eng::tween::PunchScale(t, {kPunchShare * s.x, kPunchShare * s.y, 1}, kPunchDuration,
                           {.vibrato = 0, .elasticity = 0})
        .SetEase(eng::Ease::Linear)
        .SetLink(&flower)
        .OnComplete(eng::Delegate<>::Keyed(
            this,
            [ref = eng::Ref<eng::CircleCollider2D>(collider)] {
                if (eng::CircleCollider2D* c = ref.Get()) c->SetEnabled(true);
            },
            &flower));
    AudioPlayer* audio = AudioPlayer::Instance();
    if (audio->IsSpeechPlaying()) return;
    int voice = 0;
    if (wantedType) {
        Extensions::RandomList<int> voices{47, 117};
        voice = voices.Get();
    } else {
        Extensions::RandomList<int> voices{47, 48, 49};
        voice = voices.Get();
    }
    audio->PlaySpeech("qv-" + std::to_string(voice));
}

eng::Tween NewForestFindController::FindingItemObject(float speed) {
    const std::optional<TakeOff> takeOff = TakeOffCurrent(speed);
    if (!takeOff) return {};
    auto [type, flower, target, flightTime] = *takeOff;
    eng::Transform& t = flower->transform();
    const eng::Vector3 startLocalPosition = t.LocalPosition();
    auto* sprite = flower->GetComponent<eng::SpriteRenderer>();
    if (sprite) sprite->SetSortingOrder(sprite->SortingOrder() + kFlightSortingRaise);
    eng::Transform* startParent = t.Parent();
    // Under its logo the flower flies with the panel, which follows the drifting camera.
    eng::GameObject* logo = type->itemLogoTarget.Get();
    if (logo) t.SetParent(&logo->transform(), true);
    const eng::Vector3 scale = t.LocalScale();
    if (sprite) sprite->SetSortingLayerName("Canvas");

    AudioPlayer* audio = AudioPlayer::Instance();
    if (!audio->IsSpeechPlaying()) {
        Extensions::RandomList<int> praise{44, 45, 46, 52};
        audio->PlaySpeech("qv-" + std::to_string(praise.Get()));
    }
    eng::tween::DelayedCall(
        kWhooshDelay,
        eng::Delegate<>::Keyed(
            this, [] { AudioPlayer::Instance()->Play(kWhoosh, 0, kWhooshVolume, false); }, this),
        eng::TimeMode::Unscaled)
        .SetLink(&gameObject());
    eng::Sequence flight = eng::tween::NewSequence();
    flight
        .Append(eng::tween::PunchScale(t, {kPunchShare * scale.x, kPunchShare * scale.y, 1}, kPunchDuration,
                                       {.vibrato = 0, .elasticity = 0}))
        .Append(logo ? eng::tween::LocalMove(t, {0, 0, 0}, flightTime)
                     : eng::tween::Move(t, target, flightTime))
        .SetEase(eng::Ease::Linear)
        .SetLink(&gameObject())
        .OnComplete(eng::Delegate<>::Keyed(
            this,
            [this, type, ref = eng::Ref<eng::GameObject>(flower),
             parent = eng::Ref<eng::Transform>(startParent),
             startLocalPosition] { OnObjectTaken(type, ref.Get(), parent.Get(), startLocalPosition); },
            this));
    flightTween_ = flight;
    return eng::tween::DelayedCall(flightTime + kPunchDuration, {}, eng::TimeMode::Unscaled)
        .SetLink(&gameObject());
}

void NewForestFindController::OnObjectTaken(FindItemObject* type, eng::GameObject* flower,
                                            eng::Transform* startParent, eng::Vector3 startLocalPosition) {
    if (!type) return;
    ++_foundObjectsCount;
    type->decrementTargetCount();
    type->decrementCurrentCount();
    type->UpdateObjectsCount();
    if (flower) {
        flower->SetActive(false);
        eng::Transform& t = flower->transform();
        // Back onto its stem, or where it lay on the ground; hidden until its part is cleared.
        t.SetParent(startParent, true);
        t.SetLocalPosition(startLocalPosition);
        if (auto* sprite = flower->GetComponent<eng::SpriteRenderer>()) {
            sprite->SetSortingOrder(sprite->SortingOrder() - kFlightSortingRaise);
            sprite->SetSortingLayerName("Default");
        }
    }
    if (type->targetFindingCount > 0) return;
    AudioPlayer::Instance()->Play("galochka", 0, 1, false);
    type->ItemIsFound = true;
    eng::GameObject* logo = type->itemLogoTarget.Get();
    if (!logo) return;
    if (auto* image = logo->GetComponent<eng::Image>()) image->SetAlpha(0);
    if (eng::GameObject* check = logo->Child(kCheckMarkChild)) check->SetActive(true);
}

int NewForestFindController::SetStarsCount(int found, int types) {
    if (types <= 0) return 1;
    const float share = static_cast<float>(found) / static_cast<float>(types) / kStarShare;
    return MathExtensions::Normalize(static_cast<int>(std::nearbyint(share)), 1, 3);
}

void NewForestFindController::AllElementsFoundHandler() {
    // The last flower's landing and time over can both come: the game ends, is recorded and pays once.
    if (_winThisGame) return;
    AudioPlayer::Instance()->PlaySpeech("cv_qv-57");
    _winThisGame = true;
    std::vector<eng::Collider2D*> colliders;
    eng::Physics2D::SceneColliders(colliders);
    for (eng::Collider2D* collider : colliders)
        if (collider->Kind() == eng::ColliderKind::Circle) collider->SetEnabled(false);
    TimeController* timer = TimeController::Instance();
    timer->StopCount();
    timer->HideTimer(kTimerHidden, kEndDuration);
    eng::Camera* camera = eng::Camera::Main();
    eng::Sequence end = eng::tween::NewSequence();
    if (eng::RectTransform* panel = _allFoodToFind.Get())
        end.Append(eng::tween::AnchorPosition(*panel, kPanelHidden, kEndDuration));
    else
        end.AppendInterval(kEndDuration);
    if (camera)
        end.Join(eng::tween::CameraSize(*camera, kEndCameraSize, kEndDuration).SetEase(eng::Ease::Linear))
            .Join(eng::tween::MoveY(camera->transform(), kEndCameraHeight, kEndDuration)
                      .SetEase(eng::Ease::Linear));
    end.SetLink(&gameObject())
        .OnComplete(eng::Delegate<>::Keyed(
            this,
            [this] {
                const int stars = SetStarsCount(_foundObjectsCount, kTypesToFind);
                eng::Log::Info("ForestFind: " + std::to_string(_foundObjectsCount) + " of " +
                                   std::to_string(kTypesToFind) + " found, " + std::to_string(stars) +
                                   " stars",
                               kTag);
                MoneyController::Instance()->ShowMoneyWindow();
                PopUpController::Instance()->ShowPopUpMenu(stars, _foundObjectsCount, kEndCameraHeight);
            },
            this));
}

void NewForestFindController::OnDestroy() {
    if (MoneyController* wallet = MoneyController::InstanceIfMade()) wallet->DeactivateMoneyController();
    if (PopUpController* popUp = PopUpController::InstanceIfMade()) popUp->DeactivatePopUpMenu();
    if (TimeController* timer = TimeController::InstanceIfMade()) {
        if (subscribedToTime_)
            timer->TimeIsOverEvent.Remove(eng::Bind(this, &NewForestFindController::AllElementsFoundHandler));
        timer->DeactivateTimer();
    }
    BaseFinderController::OnDestroy();
}
