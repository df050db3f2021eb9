/*
 * Holds the rules the finding games share: placing objects from a pool, matching a tap to an item
 * type, flying the object to its target and counting it in. RunFindChain drives a press:
 * TouchController finds the match, FindingItemObject starts the flight, and after the landing come
 * OnFindSignal and the all-found test. Two counts per type steer this, the objects still wanted
 * and those in the air, and a tap is taken only while the first is greater. Hints run beside the
 * chain and keep the pulsing object's old scale and order so they can be given back.
 */
#include "games/finding/core/BaseFinderController.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game_core/common/MathExtensions.h"
#include "game_core/economy/TimeController.h"

namespace {

constexpr const char* kTag = "Finder";
constexpr int kMaxRandomCount = 4;
constexpr int kHelpSortingOrder = 200;
constexpr int kFlightSortingRaise = 15;
constexpr float kHelpPunchShare = 1.05f;
constexpr float kHelpPunchDuration = 1;
constexpr int kHelpPunches = 3;
constexpr float kHelpRestoreDuration = 0.5f;
constexpr float kPunchDuration = 1;
constexpr float kPunchGrowth = 0.5f;
constexpr float kLogoRise = 180;
constexpr float kLogoRiseDuration = 0.8f;
constexpr std::size_t kScenePrefixLength = 4;
constexpr float kStarShare = 0.3f;

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerCopy(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = Lower(c);
    return out;
}

eng::SpriteRenderer* SpriteOf(eng::GameObject* object) {
    return object ? object->GetComponent<eng::SpriteRenderer>() : nullptr;
}

// Qualifies for placement: inactive, and no counted collider within the circle around it.
bool IsFree(const eng::GameObject* candidate, float radius) {
    if (!candidate || candidate->ActiveSelf()) return false;
    const eng::Vector3 p = candidate->transform().Position();
    return eng::Physics2D::OverlapCircle({p.x, p.y}, radius) == nullptr;
}

}  // namespace

// Only the name is lowered, so the part must already be in lower case: "bush" is found in
// "Big_Bush" at index 4, "Bush" never is. An empty part fits any name.
bool LowerContains(std::string_view name, std::string_view part) {
    if (part.empty()) return true;
    if (part.size() > name.size()) return false;
    for (std::size_t i = 0; i + part.size() <= name.size(); ++i) {
        std::size_t k = 0;
        while (k < part.size() && Lower(name[i + k]) == part[k]) ++k;
        if (k == part.size()) return true;
    }
    return false;
}

// Only the first argument is lowered; a capital in the second can never match.
bool LowerEquals(std::string_view name, std::string_view lower) {
    if (name.size() != lower.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (Lower(name[i]) != lower[i]) return false;
    return true;
}

BaseFinderController::FindItemObject::FindItemObject(int targetCount, int currentFinding, ItemsToFind type,
                                                     eng::GameObject* logo, eng::Text* textCount)
    : targetFindingCount(targetCount),
      currentFindingCount(currentFinding),
      typeOfItem(type),
      itemLogoTarget(logo),
      TextCount(textCount),
      itemTypeName(ItemsToFindName(type)),
      lowerTypeName(LowerCopy(itemTypeName)) {}

void BaseFinderController::FindItemObject::UpdateObjectsCount() {
    if (eng::Text* text = TextCount.Get()) text->text = std::to_string(targetFindingCount);
}

// The state is stored before the event, so a handler that reads it sees the new one. Setting the
// same state again raises the event again, which lets presses in a row each start a tap.
void BaseFinderController::State(FinderStates value) {
    _state = value;
    OnStateChangedEvent.Raise(value);
}

// The list owns each type through a unique_ptr, so the returned reference and the pointers that
// flights hold stay valid when the list grows. Without a pool the type is added with no
// candidates.
BaseFinderController::FindItemObject& BaseFinderController::InitFindItemType(
    FindTypes& types, eng::GameObject* poolParent, int targetCount, int currentFinding,
    ItemsToFind typeOfItem, eng::GameObject* logo, eng::Text* textCount) {
    auto type = std::make_unique<FindItemObject>(targetCount, currentFinding, typeOfItem, logo, textCount);
    if (poolParent)
        for (int i = 0; i < poolParent->ChildCount(); ++i)
            type->AllItemObjects.emplace_back(poolParent->Child(i));
    types.push_back(std::move(type));
    return *types.back();
}

void BaseFinderController::InitFindTypeObjects(FindTypes& types, float radius) {
    Place(types, radius, false);
}

void BaseFinderController::InitFindTypeObjectsFixedCounts(FindTypes& types, float radius) {
    Place(types, radius, true);
}

// Each placement draws uniformly among the candidates that qualify now, which gives the same odds as
// drawing any candidate again and again until one qualifies, but ends when none is left.
void BaseFinderController::Place(FindTypes& types, float radius, bool fixedCounts) {
    eng::Random& rng = eng::Rng();
    std::vector<eng::GameObject*> free;
    for (const auto& type : types) {
        const int target = type->targetFindingCount;
        int count = target;
        if (!fixedCounts) {
            if (target > kMaxRandomCount) {
                eng::Log::Error(
                    "Finder: " + type->itemTypeName + " wants " + std::to_string(target) +
                        " objects, more than a random placement gives; exactly that many are placed",
                    kTag);
            } else {
                // A target of 2 places 2, 3 or 4 objects, so more may lie about than are wanted; a
                // target of 0 still asks for at least one.
                count = rng.RangeInclusive(std::max(target, 1), kMaxRandomCount);
            }
        }
        // This type is placed by the bush: a candidate needs "bush" in its name, counts as one
        // placement and brings out all its children as the things to find. Two bushes with three
        // children each list six objects, and not the bushes themselves.
        const bool inBushes = type->typeOfItem == ItemsToFind::FOREST_BLUECAMPANULA;
        for (int placed = 0; placed < count; ++placed) {
            // Built anew for each placement: the object just placed is active now, and its
            // collider may rule out candidates near it.
            free.clear();
            for (const auto& candidate : type->AllItemObjects) {
                eng::GameObject* object = candidate.Get();
                if (!IsFree(object, radius)) continue;
                if (inBushes && object->Name().find("bush") == std::string::npos) continue;
                free.push_back(object);
            }
            if (free.empty()) {
                eng::Log::Error("Finder: only " + std::to_string(placed) + " of " + std::to_string(count) +
                                    " " + type->itemTypeName +
                                    " objects could be placed: no free candidate is left",
                                kTag);
                break;
            }
            eng::GameObject* chosen =
                free[static_cast<std::size_t>(rng.RangeExclusive(0, static_cast<int>(free.size())))];
            chosen->SetActive(true);
            if (!inBushes) {
                type->ItemObjectsOnSceene.emplace_back(chosen);
                continue;
            }
            for (int i = 0; i < chosen->ChildCount(); ++i) {
                chosen->Child(i)->SetActive(true);
                type->ItemObjectsOnSceene.emplace_back(chosen->Child(i));
            }
        }
    }
}

// Both counts go down together, so wanted minus flying stays the same across a landing: 3 wanted
// with 1 in the air becomes 2 with 0, a difference of 2 both times. A null object is still
// counted.
void BaseFinderController::Land(FindItemObject& type, eng::GameObject* object) {
    if (object) object->SetActive(false);
    type.decrementTargetCount();
    type.decrementCurrentCount();
}

// One star for each 0.3 of the share found, rounded: 2 of 4 give 0.5 / 0.3 = 1.67, so two stars,
// and 4 of 4 give 3.33, so three. Normalize gets 1 and 3 as its bounds, and with no types the
// answer is one.
int BaseFinderController::StarsByShare(int found, int types) {
    if (types <= 0) return 1;
    const float share = static_cast<float>(found) / static_cast<float>(types) / kStarShare;
    return MathExtensions::Normalize(static_cast<int>(std::nearbyint(share)), 1, 3);
}

// An empty list counts as all found, since all_of is true when there is nothing to test.
bool BaseFinderController::IsAllObjectsFound(const FindTypes& types) {
    return std::all_of(types.begin(), types.end(), [](const auto& t) { return t->ItemIsFound; });
}

bool BaseFinderController::AvaliableWasntFindItem(const FindTypes& types) {
    return !IsAllObjectsFound(types);
}

// Goes from the last registered type back to the first and settles on the first one not yet found.
// If none of its placed objects is active the result is null, which ShowHelpObject ignores;
// earlier types are not tried. Landed objects are inactive and so passed over.
eng::GameObject* BaseFinderController::FindHelpObject(const FindTypes& types) {
    for (auto it = types.rbegin(); it != types.rend(); ++it) {
        if ((*it)->ItemIsFound) continue;
        for (const auto& placed : (*it)->ItemObjectsOnSceene)
            if (eng::GameObject* object = placed.Get(); object && object->ActiveSelf()) return object;
        return nullptr;
    }
    return nullptr;
}

void BaseFinderController::ShowHelpObject(eng::GameObject* object) {
    if (!object) return;
    // A second hint while one pulses gives the first object back before it starts.
    if (isShowingHelp) StopShowingHelp(object).Complete();
    isShowingHelp = true;
    helpObject_ = object;
    eng::Transform& t = object->transform();
    // Read only after an earlier hint has been completed, so a scale from the middle of a pulse is
    // not stored as the object's normal size.
    helpObjectStartScale = t.LocalScale();
    if (eng::SpriteRenderer* sprite = SpriteOf(object)) {
        helpObjectStartOrder_ = sprite->SortingOrder();
        sprite->SetSortingOrder(kHelpSortingOrder);
    }
    const eng::Vector3 punch = helpObjectStartScale * kHelpPunchShare;
    const eng::PunchOptions still{.vibrato = 0, .elasticity = 0};
    // Three punches in a row: one punch looped three times, as each ends where it began.
    helperSequence = eng::tween::NewSequence();
    helperSequence.Append(eng::tween::PunchScale(t, punch, kHelpPunchDuration, still).SetLoops(kHelpPunches));
    helperSequence.SetLink(&gameObject())
        .OnComplete(eng::Delegate<>::Keyed(
            this,
            [this] {
                isShowingHelp = false;
                if (eng::SpriteRenderer* sprite = SpriteOf(helpObject_.Get()))
                    sprite->SetSortingOrder(helpObjectStartOrder_);
                helpObject_ = nullptr;
            },
            this));
}

// Ends the hint and returns the half-second scale-back, which the caller can wait for or complete
// at once. An empty tween means there was nothing to scale back.
eng::Tween BaseFinderController::StopShowingHelp(eng::GameObject* object) {
    if (!object || !isShowingHelp) return {};
    isShowingHelp = false;
    if (helperSequence.IsActive() && helperSequence.IsPlaying()) helperSequence.Kill();
    // The pulsing object, not the one given, gets its order and scale back: a tap on another object
    // must not push that one behind the scene nor leave the pulsing one on top.
    eng::GameObject* pulsing = helpObject_.Get();
    helpObject_ = nullptr;
    if (!pulsing) return {};
    // Subtracting, not assigning, keeps a raise given during the hint: an object with its own
    // order 5 pulses at 200, is raised to 215 for its flight and comes out here at 20, its own
    // order plus 15.
    if (eng::SpriteRenderer* sprite = SpriteOf(pulsing))
        sprite->SetSortingOrder(sprite->SortingOrder() - kHelpSortingOrder + helpObjectStartOrder_);
    return eng::tween::Scale(pulsing->transform(), helpObjectStartScale, kHelpRestoreDuration)
        .SetLink(&gameObject());
}

bool BaseFinderController::IsObjectOfSomeFindType(std::string_view name, const FindTypes& types) {
    return GetFindTypeByObjectName(name, types) != nullptr;
}

// The name must come in lower case, as it is searched unchanged for lowerTypeName. The first type
// that fits wins, so list order decides when one type's name is part of another's.
BaseFinderController::FindItemObject* BaseFinderController::GetFindTypeByObjectName(std::string_view name,
                                                                                    const FindTypes& types) {
    for (const auto& type : types)
        if (name.find(type->lowerTypeName) != std::string_view::npos) return type.get();
    return nullptr;
}

BaseFinderController::FindItemObject* BaseFinderController::GetFindTypeByEnum(std::string_view name,
                                                                              const FindTypes& types) {
    for (const auto& type : types)
        if (name.find(type->itemTypeName) != std::string_view::npos) return type.get();
    return nullptr;
}

// Narrows a tap down by scene prefix, then type name, then the candidate with the same name.
// Objects are matched by name, not identity, so names within a pool have to differ. A success
// leaves the type and object in the two current fields, where TakeOffCurrent picks them up.
eng::Tween BaseFinderController::TouchController(eng::Collider2D* touched, FindTypes& types,
                                                 bool /*unused*/) {
    if (!touched) return {};
    const std::string_view name = touched->gameObject().Name();
    if (!HasScenePrefix(name)) return {};
    const std::string lowerName = LowerCopy(name);
    for (const auto& type : types) {
        if (lowerName.find(type->lowerTypeName) == std::string::npos) continue;
        for (const auto& candidate : type->AllItemObjects) {
            eng::GameObject* object = candidate.Get();
            if (!object || !LowerEquals(object->Name(), lowerName)) continue;
            // With 2 wanted and 2 already in the air a third tap is refused; otherwise more could
            // land than the type needs.
            if (type->targetFindingCount <= 0 || type->targetFindingCount <= type->currentFindingCount)
                continue;
            _currentTypeFindingObject = type.get();
            _currentFindingObject = object;
            // This call does nothing itself: its completion is where RunFindChain hangs the
            // flight, while an empty tween means a refused tap.
            return eng::tween::DelayedCall(0, {}, eng::TimeMode::Unscaled).SetLink(&gameObject());
        }
    }
    return {};
}

std::optional<BaseFinderController::TakeOff> BaseFinderController::TakeOffCurrent(float speed) {
    FindItemObject* type = _currentTypeFindingObject;
    eng::GameObject* object = _currentFindingObject.Get();
    if (!type || !object || speed <= 0) {
        eng::Log::Error("Finder: a flight without a current object or with no speed", kTag);
        return std::nullopt;
    }
    // Counted before the flight starts, so the next tap's test already sees it; Land takes it off
    // again. Switching off the collider then keeps the flying object from being tapped twice.
    type->incrementCurrentCount();
    if (auto* collider = object->GetComponent<eng::Collider2D>()) collider->SetEnabled(false);
    const eng::Vector3 from = object->transform().Position();
    // Without a logo the target is the object's own place at z 0. Otherwise the distance sets the
    // time: 6 units at speed 3 make 2 s.
    eng::Vector3 target = type->itemLogoTarget ? type->itemLogoTarget->transform().Position() : from;
    target.z = 0;
    return TakeOff{type, object, target, (target - from).Length() / speed};
}

eng::Tween BaseFinderController::FindingItemObject(float speed) {
    const std::optional<TakeOff> takeOff = TakeOffCurrent(speed);
    if (!takeOff) return {};
    auto [type, object, target, flightTime] = *takeOff;
    eng::Transform& t = object->transform();
    if (eng::SpriteRenderer* sprite = SpriteOf(object)) {
        sprite->SetSortingOrder(sprite->SortingOrder() + kFlightSortingRaise);
        sprite->SetSortingLayerName("Canvas");
    }
    const eng::Vector3 scale = t.LocalScale();
    eng::Sequence flight = eng::tween::NewSequence();
    flight
        .Append(eng::tween::PunchScale(t, {scale.x + kPunchGrowth, scale.y + kPunchGrowth, 1}, kPunchDuration,
                                       {.vibrato = 0, .elasticity = 0}))
        .Append(eng::tween::Move(t, target, flightTime))
        .SetEase(eng::Ease::Linear)
        .SetLink(&gameObject())
        .OnComplete(eng::Delegate<>::Keyed(
            this,
            [this, type, ref = eng::Ref<eng::GameObject>(object)] {
                OnObjectTaken(type, ref.Get(), nullptr, true);
            },
            this));
    flightTween_ = flight;
    // Punch and move together last as long as this signal, flightTime + 1 s, but only the signal
    // is set to unscaled time here, so the caller must not count on which ends first.
    return eng::tween::DelayedCall(flightTime + kPunchDuration, {}, eng::TimeMode::Unscaled)
        .SetLink(&gameObject());
}

void BaseFinderController::OnObjectTaken(FindItemObject* type, eng::GameObject* object,
                                         eng::Transform* /*startParent*/, bool moveUp) {
    if (!type) return;
    Land(*type, object);
    type->UpdateObjectsCount();
    // Landings before the last stop here. The last one marks the type as found, which the
    // all-found test relies on, and lifts the logo by its anchored position in the UI or by its
    // local position elsewhere.
    if (type->targetFindingCount > 0) return;
    AudioPlayer::Instance()->Play("galochka", 0, 1, false);
    type->ItemIsFound = true;
    eng::GameObject* logo = type->itemLogoTarget.Get();
    if (!moveUp || !logo) return;
    if (auto* rect = logo->GetComponent<eng::RectTransform>())
        eng::tween::AnchorPositionY(*rect, rect->anchoredPosition.y + kLogoRise, kLogoRiseDuration)
            .SetLink(&gameObject());
    else
        eng::tween::LocalMoveY(logo->transform(), logo->transform().LocalPosition().y + kLogoRise,
                               kLogoRiseDuration)
            .SetLink(&gameObject());
}

// Looks for the first four letters of the scene's name anywhere in the given name, ignoring case:
// a scene called "CircusDay" would give "Circ", which "old_circus_box" contains. A shorter scene
// name is used whole, and with no active scene the prefix is empty and every name passes.
bool BaseFinderController::HasScenePrefix(std::string_view name) {
    const eng::Scene* active = eng::Engine::Current().Scenes().ActiveScene();
    const std::string_view scene = active ? std::string_view(active->Name()) : std::string_view{};
    const std::string_view prefix = scene.substr(0, kScenePrefixLength);
    for (std::size_t i = 0; i + prefix.size() <= name.size(); ++i) {
        std::size_t k = 0;
        while (k < prefix.size() && Lower(name[i + k]) == Lower(prefix[k])) ++k;
        if (k == prefix.size()) return true;
    }
    return false;
}

eng::Collider2D* BaseFinderController::PressedCollider(bool& released) {
    const eng::PointerState& pointer = eng::Input::Pointer();
    released = pointer.up;
    if (!pointer.down) return nullptr;
    return eng::Physics2D::OverlapPoint(SceneTouch::ScreenToWorld(pointer.position));
}

// The list is captured by reference and used until the last callback, so it has to outlive the
// flight; a member of the controller does, a local would not.
void BaseFinderController::RunFindChain(eng::Collider2D* touched, FindTypes& types, float speed) {
    eng::Tween tap = TouchController(touched, types, false);
    if (tap.IsNone()) return;
    tap.OnComplete(eng::Delegate<>::Keyed(
        this,
        [this, &types, speed] {
            // Two tweens come out of this: the signal as the result and the flight through
            // flightTween_, which is emptied at once so that a later tap can't pick up an old
            // flight.
            eng::Tween signal = FindingItemObject(speed);
            eng::Tween flight = flightTween_;
            flightTween_ = {};
            // Two arrivals to wait for when both run; the test comes after the later one.
            auto waiting = std::make_shared<int>(0);
            // Both tweens get copies of this delegate that share one counter. With both running it
            // goes from 2 to 1 to 0, and the later arrival does the test; with neither running,
            // the lines below do it at once.
            const auto arrived = eng::Delegate<>::Keyed(
                this,
                [this, &types, waiting] {
                    if (--*waiting > 0) return;
                    OnFindSignal();
                    FoundAllTest(types);
                },
                this);
            if (flight.IsActive()) {
                ++*waiting;
                flight.OnComplete(arrived);
            }
            if (signal.IsActive()) {
                ++*waiting;
                signal.OnComplete(arrived);
            }
            if (*waiting > 0) return;
            OnFindSignal();
            FoundAllTest(types);
        },
        this));
}

// With the share of time left at or below the limit nothing is raised, so a last landing that late
// leaves the ending to the countdown.
void BaseFinderController::FoundAllTest(const FindTypes& types) {
    if (!IsAllObjectsFound(types)) return;
    if (TimeController::Instance()->TimeToArrowAngle() <= kMinTimeShareLeft) return;
    AllElementsFoundEvent.Raise();
}

void BaseFinderController::OnDestroy() {
    helperSequence.Kill();
    BaseSceneController::OnDestroy();
}
