/*
 * Runs a round of the forest search, from drawing the wanted types to the closing pop-up. Focus
 * pans and zooms the camera through chained tween callbacks that end in OpenSearch, which marks
 * the search ready and starts the countdown. Take must store the current type and flower before
 * FlyToLogo asks TakeOffCurrent for them; the landing goes through the virtual OnObjectTaken, and
 * Arrive does the counting and puts the flower back. EndGame is guarded by _winThisGame, and
 * LeaveScene undoes the subscription that OpenSearch made.
 */
#include "games/finding/forest/ForestFinderBase.h"

#include <algorithm>
#include <string>

#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game_core/common/RandomList.h"
#include "game_core/economy/MoneyController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/popup/PopUpController.h"

namespace {

constexpr const char* kTag = "ForestFind";
// Multiplies the object's own x and y scale, so the punch keeps its proportion at any size: a
// flower at scale 0.5 is punched by 0.6.
constexpr float kPunchShare = 1.2f;
constexpr int kFlightSortingRaise = 15;
constexpr float kWhooshDelay = 0.5f;
constexpr float kWhooshVolume = 0.7f;
// Index among the logo's children, so their order in the scene matters: Arrive shows whichever
// child stands at index 1.
constexpr int kCheckMarkChild = 1;
constexpr eng::Vector2 kPanelHidden{-56, 115};
constexpr float kEndDuration = 1;
constexpr float kEndCameraSize = 5;
constexpr float kEndCameraHeight = 0;
// The forest types must stay consecutive in the enum: the draw casts this value plus 0 to 14
// straight to ItemsToFind.
constexpr ItemsToFind kFirstForest = ItemsToFind::FOREST_BLUECAMPANULA;
constexpr int kForestTypes = 15;
constexpr float kPanelSlide = 1.5f;  // seconds
constexpr float kPanBack = 3;        // world units left of the search point where the pan ends
constexpr float kTimerSlide = 1;     // seconds

}  // namespace

void ForestFinderBase::GetFindingTypes(bool withCounter) {
    // Each draw is uniform among the forest types not drawn yet: the same odds as drawing any item
    // again until a new forest one comes up, without the retries.
    std::vector<ItemsToFind> left;
    for (int i = 0; i < kForestTypes; ++i)
        left.push_back(static_cast<ItemsToFind>(static_cast<int>(kFirstForest) + i));
    eng::GameObject* panel = _allFoodToFind ? &_allFoodToFind->gameObject() : nullptr;
    // Entries already in _foodToFind count towards the seven, so a call on a full list adds
    // nothing. Fifteen candidates cover seven draws; the empty check matters only if those
    // constants change.
    while (static_cast<int>(_foodToFind.size()) < kTypesToFind && !left.empty()) {
        const auto pick =
            static_cast<std::size_t>(eng::Rng().RangeExclusive(0, static_cast<int>(left.size())));
        const ItemsToFind type = left[pick];
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(pick));
        const std::string logoName = LowerName(ItemsToFindName(type)) + "logo";
        eng::GameObject* logo = nullptr;
        // The match is by exact name among the panel's direct children, so a logo nested deeper or
        // named with a capital letter is not found.
        for (int i = 0; panel && i < panel->ChildCount() && !logo; ++i)
            if (panel->Child(i)->Name() == logoName) logo = panel->Child(i);
        eng::Text* count = nullptr;
        if (logo) {
            logo->SetActive(true);
            if (withCounter)
                if (eng::Transform* c = logo->transform().Find("count"))
                    count = c->gameObject().GetComponent<eng::Text>();
        } else {
            // The type stays wanted without a logo: its flower flies to a world position instead,
            // and Arrive stops before the check mark.
            eng::Log::Error("ForestFind: no logo " + logoName + " on the search panel", kTag);
        }
        InitFindItemType(_foodToFind, nullptr, 1, 0, type, logo, count).UpdateObjectsCount();
    }
}

// Starts no flight itself. The zero-length tween gives the caller something to chain on, and
// unscaled time lets it complete even while the game's time scale is zero.
eng::Tween ForestFinderBase::Take(FindItemObject& type, eng::GameObject& object) {
    _currentTypeFindingObject = &type;
    _currentFindingObject = &object;
    return eng::tween::DelayedCall(0, {}, eng::TimeMode::Unscaled).SetLink(&gameObject());
}

// A line is dropped, not queued, when something is already playing on the channel asked about.
// Otherwise one number is drawn and becomes the clip name: 47 gives "qv-47".
void ForestFinderBase::SayOneOf(std::initializer_list<int> numbers, Voices voices) {
    AudioPlayer* audio = AudioPlayer::Instance();
    if (voices.asSpeech ? audio->IsSpeechPlaying() : audio->IsSoundPlaying()) return;
    Extensions::RandomList<int> bag(numbers);
    const std::string clip = "qv-" + std::to_string(bag.Get());
    if (voices.asSpeech)
        audio->PlaySpeech(clip);
    else
        audio->Play(clip, 0, 1, false);
}

void ForestFinderBase::Refuse(eng::GameObject& flower, bool wantedType, bool colliderOff, Voices voices) {
    // Stays null when the caller wants the collider left alone or the flower has no circle
    // collider; then nothing is switched off and no completion callback is added.
    auto* collider = colliderOff ? flower.GetComponent<eng::CircleCollider2D>() : nullptr;
    if (collider) collider->SetEnabled(false);
    eng::Transform& t = flower.transform();
    const eng::Vector3 s = t.LocalScale();
    eng::Tween punch = eng::tween::PunchScale(t, {kPunchShare * s.x, kPunchShare * s.y, 1}, kPunchDuration,
                                              {.vibrato = 0, .elasticity = 0})
                           .SetEase(eng::Ease::Linear)
                           .SetLink(&flower);
    if (collider)
        punch.OnComplete(eng::Delegate<>::Keyed(
            this,
            [ref = eng::Ref<eng::CircleCollider2D>(collider)] {
                // The punch lasts half a second, so the collider is reached through its Ref and
                // checked again before it is switched on.
                if (eng::CircleCollider2D* c = ref.Get()) c->SetEnabled(true);
            },
            &flower));
    if (wantedType)
        SayOneOf({47, 117}, voices);
    else
        SayOneOf({47, 48, 49}, voices);
}

// Gives back an empty tween, with nothing moved or played, when TakeOffCurrent has no take-off to
// offer. Otherwise the flower is punched in place, then moved, and OnObjectTaken is called on
// landing.
eng::Tween ForestFinderBase::FlyToLogo(float speed, Voices voices, bool whoosh) {
    const std::optional<TakeOff> takeOff = TakeOffCurrent(speed);
    if (!takeOff) return {};
    auto [type, flower, target, flightTime] = *takeOff;
    eng::Transform& t = flower->transform();
    // Read before the flower changes parent, because it is relative to the old one; Arrive
    // restores it together with that parent.
    const eng::Vector3 startLocalPosition = t.LocalPosition();
    auto* sprite = flower->GetComponent<eng::SpriteRenderer>();
    // The raise is relative and Arrive subtracts the same constant, so an order of 3 becomes 18 in
    // flight and 3 again afterwards. Both places must use the same value.
    if (sprite) sprite->SetSortingOrder(sprite->SortingOrder() + kFlightSortingRaise);
    eng::Transform* startParent = t.Parent();
    // Under its logo the flower flies with the panel, which follows the drifting camera.
    eng::GameObject* logo = type->itemLogoTarget.Get();
    if (logo) t.SetParent(&logo->transform(), true);
    // Read after the change of parent, since the same world size can need another local scale
    // under the logo, and the punch works on the local one.
    const eng::Vector3 scale = t.LocalScale();
    if (sprite) sprite->SetSortingLayerName("Canvas");
    SayOneOf({44, 45, 46, 52}, voices);
    // The delay equals the punch's half second, so at normal time scale the whoosh starts as the
    // flower leaves its place.
    if (whoosh)
        eng::tween::DelayedCall(
            kWhooshDelay,
            eng::Delegate<>::Keyed(
                this, [] { AudioPlayer::Instance()->Play("Zvyk zaleta", 0, kWhooshVolume, false); }, this),
            eng::TimeMode::Unscaled)
            .SetLink(&gameObject());
    eng::Sequence flight = eng::tween::NewSequence();
    // With a logo the goal is the local origin, which stays right while the panel moves; without
    // one the flower heads for the fixed world position in target.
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
    // A separate timer rather than the flight itself: with a flightTime of 1 second it lasts 1.5
    // seconds, the punch included. Work chained on it does not replace the landing callback.
    return eng::tween::DelayedCall(flightTime + kPunchDuration, {}, eng::TimeMode::Unscaled)
        .SetLink(&gameObject());
}

void ForestFinderBase::Arrive(FindItemObject* type, eng::GameObject* flower, eng::Transform* startParent,
                              eng::Vector3 startLocalPosition, bool tick, bool hideCounter) {
    // Without a type nothing is counted and the flower is not put back either.
    if (!type) return;
    ++_foundObjectsCount;
    type->decrementTargetCount();
    type->decrementCurrentCount();
    type->UpdateObjectsCount();
    // The flower can be gone by the time its flight lands; the find still counts, and only the
    // putting back is skipped.
    if (flower) {
        flower->SetActive(false);
        eng::Transform& t = flower->transform();
        // Back onto its stem, or where it lay on the ground; hidden until its part is cleared.
        t.SetParent(startParent, true);
        // Must follow SetParent: set earlier, the position would be taken relative to the logo,
        // and the change of parent would then recompute it.
        t.SetLocalPosition(startLocalPosition);
        if (auto* sprite = flower->GetComponent<eng::SpriteRenderer>()) {
            sprite->SetSortingOrder(sprite->SortingOrder() - kFlightSortingRaise);
            sprite->SetSortingLayerName("Default");
        }
    }
    // More of this type are still wanted, so its logo and counter stay as they are.
    if (type->targetFindingCount > 0) return;
    if (tick) AudioPlayer::Instance()->Play("galochka", 0, 1, false);
    type->ItemIsFound = true;
    if (hideCounter)
        if (eng::Text* count = type->TextCount.Get()) count->gameObject().SetActive(false);
    eng::GameObject* logo = type->itemLogoTarget.Get();
    if (!logo) return;
    // Made transparent instead of inactive, because the check mark is the logo's child and would
    // be hidden along with it.
    if (auto* image = logo->GetComponent<eng::Image>()) image->SetAlpha(0);
    if (eng::GameObject* check = logo->Child(kCheckMarkChild)) check->SetActive(true);
}

// Returns true only for the call that really ends the game, so a caller can tie one-time work to
// the result.
bool ForestFinderBase::EndGame(eng::Vector3 timerHidden, bool walletWindow, int (*rate)(int, int)) {
    // The last flower's landing and time over can both come: the game ends, is recorded and pays once.
    if (_winThisGame) return false;
    _winThisGame = true;
    std::vector<eng::Collider2D*> colliders;
    eng::Physics2D::SceneColliders(colliders);
    // Flower slots carry circle colliders, so these are the ones switched off; colliders of other
    // shapes stay as they were.
    for (eng::Collider2D* collider : colliders)
        if (collider->Kind() == eng::ColliderKind::Circle) collider->SetEnabled(false);
    TimeController* timer = TimeController::Instance();
    timer->StopCount();
    timer->HideTimer(timerHidden, kEndDuration);
    eng::Camera* camera = eng::Camera::Main();
    eng::Sequence end = eng::tween::NewSequence();
    // Without a panel an equally long interval takes its place, so the camera tweens still have a
    // step to join and the pop-up comes after the same second.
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
            [this, walletWindow, rate] {
                // Rated when the closing move is over, not when the game ended: if the sixth
                // flower had landed at time over and a seventh lands during that second, rate gets
                // 7 of 7.
                const int stars = rate(_foundObjectsCount, kTypesToFind);
                eng::Log::Info("ForestFind: " + std::to_string(_foundObjectsCount) + " of " +
                                   std::to_string(kTypesToFind) + " found, " + std::to_string(stars) +
                                   " stars",
                               kTag);
                if (walletWindow) MoneyController::Instance()->ShowMoneyWindow();
                PopUpController::Instance()->ShowPopUpMenu(stars, _foundObjectsCount, kEndCameraHeight);
            },
            this));
    return true;
}

// Changes only A to Z and leaves every other byte alone, so the result does not depend on the
// locale.
std::string ForestFinderBase::LowerName(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The returned length drives the camera in Focus, so replacing a clip with a longer one also slows
// the pan or zoom it accompanies.
float ForestFinderBase::Say(const char* clip, Voices voices) {
    AudioPlayer* audio = AudioPlayer::Instance();
    return voices.asSpeech ? audio->PlaySpeech(clip) : audio->Play(clip, 0, 1, false);
}

void ForestFinderBase::Focus(float size, eng::Vector3 point, const Opening& opening) {
    // Copied into the member because the callbacks below run seconds later, when the caller's
    // object may no longer exist.
    opening_ = opening;
    eng::Camera* camera = eng::Camera::Main();
    // On this path no line is spoken and the panel does not slide in.
    if (!camera) {
        eng::Log::Error("ForestFind: no main camera to move; the search opens at once", kTag);
        OpenSearch();
        return;
    }
    const float pan = Say(opening.panLine, opening.voices) + opening.panExtra;
    // With a 4 second line, panExtra 1 and panelLead 1.5, the pan takes 5 seconds and the panel
    // starts at 3.5, arriving together with the camera. A lead longer than the pan is cut to a
    // start at 0.
    eng::tween::DelayedCall(std::max(0.0f, pan - opening.panelLead),
                            eng::Delegate<>::Keyed(
                                this,
                                [this] {
                                    if (eng::RectTransform* panel = _allFoodToFind.Get())
                                        eng::tween::AnchorPosition(*panel, opening_.panelShown, kPanelSlide)
                                            .SetLink(&gameObject());
                                },
                                this),
                            eng::TimeMode::Unscaled)
        .SetLink(&gameObject());
    // Only x moves here; height and size wait for the zoom. For a search point at x 10 the pan
    // ends at 7.
    eng::tween::MoveX(camera->transform(), point.x - kPanBack, pan)
        .SetEase(eng::Ease::Linear)
        .SetLink(&gameObject())
        .OnComplete(eng::Delegate<>::Keyed(
            this,
            [this, size, point] {
                // The zoom takes half the line, so after a 4 second line starts the search opens
                // at 2 seconds, while the voice is still speaking.
                const float length = Say(opening_.zoomLine, opening_.voices);
                eng::Camera* cam = eng::Camera::Main();
                // The camera is looked up afresh after the pan; if it is gone, the zoom is skipped
                // but the player still gets the search.
                if (!cam) {
                    OpenSearch();
                    return;
                }
                eng::Sequence zoom = eng::tween::NewSequence();
                zoom.Append(eng::tween::CameraSize(*cam, size, length / 2).SetEase(eng::Ease::Linear))
                    .Join(eng::tween::Move(cam->transform(), point, length / 2).SetEase(eng::Ease::Linear))
                    .SetLink(&gameObject())
                    .OnComplete(eng::Bind(this, &ForestFinderBase::OpenSearch));
            },
            this));
}

void ForestFinderBase::OpenSearch() {
    eng::Log::Info("ForestFind: the search opens", kTag);
    _isReadyToFind = true;
    TimeController* timer = TimeController::Instance();
    timer->ShowTimer(opening_.timerShown, kTimerSlide);
    // Added before StartCount, so the listener is in place from the count's first moment. The
    // method is virtual, so time over reaches the derived controller's ending.
    timer->TimeIsOverEvent.Add(eng::Bind(this, &ForestFinderBase::AllElementsFoundHandler));
    subscribedToTime_ = true;
    timer->StartCount(opening_.countSeconds);
}

void ForestFinderBase::LeaveScene() {
    if (PopUpController* popUp = PopUpController::InstanceIfMade()) popUp->DeactivatePopUpMenu();
    if (TimeController* timer = TimeController::InstanceIfMade()) {
        // The removal needs a delegate bound to the same object and method as the one added. The
        // flag skips it when the scene is left before the search opened.
        if (subscribedToTime_)
            timer->TimeIsOverEvent.Remove(eng::Bind(this, &ForestFinderBase::AllElementsFoundHandler));
        timer->DeactivateTimer();
    }
}

eng::Collider2D* ForestFinderBase::TakePress() {
    bool released = false;
    eng::Collider2D* pressed = PressedCollider(released);
    if (pressed) _dragCollider = pressed;
    // A release clears the remembered collider only when no new press came in the same frame;
    // otherwise the new one is kept.
    if (released && !pressed) _dragCollider = nullptr;
    return pressed;
}
