/*
 * Steps the grill through one order: ForestGrillUpdate runs per frame, and the current state
 * decides what a touch does, from picking pieces through closing the lid and saucing to handing
 * the skewer over. The order vector belongs to the customer and is edited in place: entry 0 is the
 * sauce, and a piece is erased as soon as it is sent, so what remains is still to do. Begin has to
 * come before the first update, because later steps dereference the customer and order pointers
 * without a check. Slow steps run as tweens linked to the controller's object, and their callbacks
 * advance the grill or the customer. Idle hints share one activity time and one "already shown"
 * flag.
 */
#include "games/sorting/forest/ForestSorterGrill.h"

#include <algorithm>
#include <array>

#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game_core/economy/TimeController.h"
#include "game_core/progress/AgeController.h"
#include "game_core/scenes/BaseSceneController.h"
#include "game_core/tutorial/Drag.h"
#include "game_core/tutorial/FingerTutorial.h"
#include "game_core/tutorial/Tap.h"
#include "games/sorting/forest/ForestSorterController.h"
#include "games/sorting/forest/ForestSorterCustomer.h"

using namespace forest_sorter;

namespace {
// Voice lines drawn at random by GetRandomPhrase; "qv-47" belongs to both the wrong-piece and the
// already-on set.
constexpr std::array<std::string_view, 4> kWrongPiece = {"qv-72", "qv-47", "qv-48", "qv-49"};
constexpr std::array<std::string_view, 2> kAlreadyOn = {"qv-73", "qv-47"};
constexpr std::array<std::string_view, 4> kPraise = {"qv-44", "qv-45", "qv-23", "qv-52"};
// Matched as parts of a name, so a numbered copy of a splat still counts in SpreadSauce.
constexpr std::array<std::string_view, 3> kSplats = {"ketchup_splat", "mustard_splat", "mayo_splat"};
// Parts of the names by which ClearSkewer tells a sauce layer from a piece among the skewer's
// children.
constexpr std::array<std::string_view, 3> kSauceLayers = {"mayo", "mustard", "ketchup"};
// A reservation and not a limit: the vectors still grow if an order needs more.
constexpr std::size_t kPieceRoom = 16;
constexpr float kTapHintScale = 0.5f;
constexpr float kDragHintScale = 0.3f;

// Null in gives null out, so lookups can be chained without checking each object first.
eng::Collider2D* ColliderOf(eng::GameObject* object) {
    return object ? object->GetComponent<eng::Collider2D>() : nullptr;
}
eng::PolygonCollider2D* PolygonOf(eng::GameObject* object) {
    return object ? object->GetComponent<eng::PolygonCollider2D>() : nullptr;
}
// Touches the polygon collider alone; a collider of another shape on the object keeps its state.
void SetPolygon(eng::GameObject* object, bool enabled) {
    if (auto* polygon = PolygonOf(object)) polygon->SetEnabled(enabled);
}
// An object without a sprite reads as 0, the same as a sprite whose order is 0.
int SpriteOrderOf(const eng::GameObject* object) {
    const auto* sprite = object ? object->GetComponent<eng::SpriteRenderer>() : nullptr;
    return sprite ? sprite->sortingOrder : 0;
}
void SetSpriteOrder(eng::GameObject* object, int order) {
    if (auto* sprite = object ? object->GetComponent<eng::SpriteRenderer>() : nullptr) sprite->sortingOrder = order;
}
}  // namespace

// Looks the scene parts up by name and keeps going when one is absent; the reference then stays
// empty and Begin reports it.
ForestSorterGrill::ForestSorterGrill(eng::GameObject* points, eng::GameObject* grill, eng::GameObject* sticker,
                                     ForestSorterController& fController)
    : _fController(fController) {
    _coockingPoints = points;
    if (points) {
        _selectionIngredientsPoint = points->FindChild("select_ingredient_point");
        _grilRoastPoint = points->FindChild("grillpoint");
    }
    if (grill) {
        // The "sauces" container is a child of "ingredients" too, so it ends up in this list
        // beside the real kinds; loops over the list must cope with it.
        if (eng::GameObject* ingredients = grill->FindChild("ingredients"))
            for (int i = 0; i < ingredients->ChildCount(); ++i) _allingredients.emplace_back(ingredients->Child(i));
        _grillCap = grill->FindChild("grillcap");
        _mainSmoke = grill->FindChild("main_smoke");
        _skewerPool = grill->FindChild("skewer/skewerpool");
        _saucesPool = grill->FindChild("ingredients/sauces");
    }
    if (eng::GameObject* cap = _grillCap.Get()) _capAnimator = cap->GetComponent<eng::Animator>();
    _helpSticker = sticker;
    if (sticker) _food = sticker->FindChild("Barbecue");
    _destroyableTweens.reserve(16);
    // Room for an order's skewer slots and pieces, so that the order fills them without allocating.
    _availableSkewerPoints.reserve(kPieceRoom);
    _helpSkewerIngredients.reserve(kPieceRoom);
    _ingredientsOnSkewer.reserve(kPieceRoom);
}

// Binds the grill to a customer. The order is kept as a pointer into that customer, so the
// customer has to outlive the grill's use of it.
void ForestSorterGrill::Begin(ForestSorterCustomer& customer) {
    _customer = &customer;
    _customerOrder = &customer.GetOrder();
    if (eng::GameObject* root = customer.GetCustomerTransform())
        _characterHand = root->FindChild("character/Telo/Ruka_1/stuff_ctrlr");
    // A missing part is only logged and the round goes on.
    if (!_selectionIngredientsPoint || !_grilRoastPoint || !_grillCap || !_skewerPool || !_saucesPool || !_food)
        eng::Log::Error("the grill misses a part of its scene (points, lid, skewer pool, sauces or sticker)", kTag);
    // Starts the idle clock here, so the first hint waits its full time from the start of the
    // visit.
    _lastActivуTime = Now();
}

ForestSorterGrill::~ForestSorterGrill() {
    if (_finger) _finger->Stop();
}

// --- small helpers

eng::GameObject* ForestSorterGrill::Link() const { return &_fController.gameObject(); }

float ForestSorterGrill::Now() const { return static_cast<float>(eng::Time().Time()); }

// Registers a tween for KillTweens. Tweens started without this call, such as a piece's flight or
// a camera move, are not stopped by it.
void ForestSorterGrill::Push(const eng::Tween& tween) {
    // Finished steps make room, so the stack stays as small as what is pending.
    std::erase_if(_destroyableTweens, [](const eng::Tween& t) { return !t.IsActive(); });
    _destroyableTweens.push_back(tween);
}

// Cancels pending delayed calls as well as fades, so whatever a Later callback was due to do will
// not happen.
void ForestSorterGrill::KillTweens() {
    for (const eng::Tween& tween : _destroyableTweens)
        if (tween.IsPlaying()) tween.Kill();
    _destroyableTweens.clear();
    if (_finger) _finger->Stop();
}

// Delayed call that ends with the scene through its link and can be cancelled earlier through
// KillTweens.
eng::Tween ForestSorterGrill::Later(float seconds, eng::Delegate<> step, bool unscaled) {
    eng::Tween tween = eng::tween::DelayedCall(seconds, std::move(step),
                                               unscaled ? eng::TimeMode::Unscaled : eng::TimeMode::Scaled)
                           .SetLink(Link());
    Push(tween);
    return tween;
}

// Gives one collider under the pointer, or null over empty space. An object lying on top can hide
// another, which is why some steps switch colliders off before asking.
eng::Collider2D* ForestSorterGrill::PressedCollider() const {
    return eng::Physics2D::OverlapPoint(SceneTouch::ScreenToWorld(eng::Input::Pointer().position));
}

// Keeps the speed constant and derives the time: 6 units at speed 3 take 2 seconds. A speed of
// zero or less gives a duration of 0 instead of a division by zero.
eng::Tween ForestSorterGrill::MoveObjectToPoint(eng::GameObject& transformObject, eng::Vector3 point, float speed) {
    const float d = eng::Vector3::Distance(transformObject.transform().Position(), point);
    return eng::tween::Move(transformObject.transform(), point, speed > 0 ? d / speed : 0).SetLink(Link());
}

// States outside the switch change silently. ChooseSauce writes NONE straight into the field,
// which loses no log line because NONE has none.
void ForestSorterGrill::SetForestGrillState(ForestSorterGrillState stateValue) {
    _grillState = stateValue;
    // One line per state a child acts in, for the scripted players.
    switch (stateValue) {
        case ForestSorterGrillState::STATE_INGREDIENTS_SELECTION:
            eng::Log::Info("ForestSorter: the pieces can be taken", kTag);
            break;
        case ForestSorterGrillState::STATE_SKEWER_TO_GRILL:
            eng::Log::Info("ForestSorter: the grill is open for the skewer", kTag);
            break;
        case ForestSorterGrillState::STATE_CHOOSE_SAUCE:
            eng::Log::Info("ForestSorter: the sauce can be chosen", kTag);
            break;
        case ForestSorterGrillState::STATE_SPREAD_SAUCE:
            eng::Log::Info("ForestSorter: the sauce can be spread", kTag);
            break;
        case ForestSorterGrillState::STATE_GIVE_ORDER_TO_CUSTOMER:
            eng::Log::Info("ForestSorter: the barbecue is ready", kTag);
            break;
        default:
            break;
    }
}

// --- the frame

bool ForestSorterGrill::IdleTimeIsUp() const {
    // The comparison is strict: with the last activity at 12 and a delta of 5, the hint is due
    // after 17, not at 17.
    return Now() > _lastActivуTime + static_cast<float>(_deltaActiveTime);
}

// Runs one case per frame, so a state set inside a case acts from the next call. NONE falls to the
// default and ignores touches while a callback is pending.
void ForestSorterGrill::ForestGrillUpdate() {
    using S = ForestSorterGrillState;
    const eng::PointerState& pointer = eng::Input::Pointer();
    switch (_grillState) {
        case S::STATE_GET_SKEWER:
            TakeSkewer();
            break;
        case S::STATE_INGREDIENTS_SELECTION:
            if (pointer.down) IngredientsSelectionController(PressedCollider());
            // This state does not test the shown flag, so the hint returns whenever the finger is
            // idle, until taking a piece resets the clock.
            if (IdleTimeIsUp()) {
                _helpIsDisplayed = true;
                // Nothing to point at once the last piece is taken.
                if (eng::GameObject* kind = FindFirstOrderIngredient(); kind && !(_finger && _finger->IsPlaying()))
                    IdleTapHint(kind->transform().Position());
            }
            break;
        case S::STATE_SKEWER_TO_GRILL:
            if (pointer.down)
                if (eng::Collider2D* c = PressedCollider()) {
                    // Leaving the switch here also skips the idle check below, so no hint starts
                    // in the frame that closes the lid.
                    if (Contains(c->gameObject().Name(), "grillcap")) {
                        CloseLid();
                        break;
                    }
                    // Reached for a press on some other collider; a press on empty space stays
                    // silent.
                    AudioPlayer::Instance()->PlaySpeechIfNotPlaying("qv-126");
                }
            if (IdleTimeIsUp() && !_helpIsDisplayed) {
                // Set before the finger is tried, so there is one attempt per idle period, even
                // when the finger is busy or the point is absent.
                _helpIsDisplayed = true;
                if (eng::GameObject* point = _fController.GrillHelperPoint(); point && !(_finger && _finger->IsPlaying()))
                    IdleTapHint(point->transform().Position());
            }
            break;
        case S::STATE_CHOOSE_SAUCE:
            if (pointer.down)
                if (eng::Collider2D* c = PressedCollider()) {
                    eng::GameObject& hit = c->gameObject();
                    // A bottle must equal an order entry exactly, unlike the pieces, which match
                    // by a part of the name.
                    if (!_customerOrder->empty() &&
                        std::find(_customerOrder->begin(), _customerOrder->end(), hit.Name()) != _customerOrder->end()) {
                        ChooseSauce(hit);
                        break;
                    }
                    // About one wrong tap in three is answered, so quick tapping does not bring a
                    // voice line each time.
                    if (eng::Rng().RangeInclusive(1, 3) == 1) {
                        AudioPlayer::Instance()->Stop(0);
                        AudioPlayer::Instance()->Play(GetRandomPhrase(kWrongPiece), 0, 1, false);
                    }
                }
            if (IdleTimeIsUp() && !_helpIsDisplayed && !_customerOrder->empty()) {
                _helpIsDisplayed = true;
                // Once the pieces are erased the sauce is the one entry left, so the back of the
                // order is the sauce.
                if (eng::GameObject* bottle = ExactChild(_saucesPool.Get(), _customerOrder->back());
                    bottle && !(_finger && _finger->IsPlaying()))
                    IdleTapHint(bottle->transform().Position());
            }
            break;
        case S::STATE_SPREAD_SAUCE:
            SpreadSauce();
            break;
        case S::STATE_GIVE_ORDER_TO_CUSTOMER: {
            // The drop at the end of a drag is recognised by finding the customer's collider under
            // the pointer, so it has to be enabled.
            if (eng::Collider2D* c = _customer->collider()) c->SetEnabled(true);
            eng::GameObject* skewer = _skewer.Get();
            eng::GameObject* point = skewer ? skewer->FindChild("ingredientpoint3") : nullptr;
            // Worked out once for both age groups. Here the flag is set only when the hint really
            // starts, so a busy finger postpones the hint instead of using it up.
            const bool hint = IdleTimeIsUp() && !_helpIsDisplayed && point && !(_finger && _finger->IsPlaying());
            // Younger children hand the skewer over with a tap, older ones by dragging it; the
            // hint shows the matching gesture.
            if (AgeController::IsAge(Age::AGE_TWO_PLUS)) {
                if (hint) {
                    _helpIsDisplayed = true;
                    IdleTapHint(point->transform().Position());
                }
                TouchToCustomerController();
            } else if (AgeController::IsAge(Age::AGE_FIVE_PLUS)) {
                if (hint) {
                    _helpIsDisplayed = true;
                    eng::GameObject* customer = _customer->GetCustomerTransform();
                    // Without a customer object the drag ends where it starts, so the finger stays
                    // on the skewer.
                    auto drag = std::make_shared<Drag>(point->transform().Position(),
                                                       customer ? customer->transform().Position() : point->transform().Position(),
                                                       1.0f, eng::PathType::Linear, eng::PathMode::Full3D);
                    ShowFinger(drag, kDragHintScale);
                }
                DragToCustomerController();
            }
            break;
        }
        default:
            break;
    }
}

// --- hints

void ForestSorterGrill::ShowFinger(std::shared_ptr<Quillo_Tutorials::TutorialPrimitiveBase> primitive, float scale) {
    _finger.Show(std::move(primitive));
    eng::Log::Info("ForestSorter: the finger shows the next step", kTag);
    // Scales the picture in its plane and leaves z at 1.
    if (Quillo_Tutorials::Finger* finger = _finger->FingerTransform()) finger->transform().SetLocalScale({scale, scale, 1});
}

// One tap primitive is reused for these hints, so its position is written before it is shown.
void ForestSorterGrill::IdleTapHint(eng::Vector3 at) {
    _tapHint->tapPosition = at;
    _tapHint->SetLoops(-1);
    ShowFinger(_tapHint, kTapHintScale);
}

void ForestSorterGrill::HideFinger() {
    if (_finger && _finger->IsPlaying()) _finger->Hide();
}

// --- the pieces

bool ForestSorterGrill::IsTouchedComponentInOrder(std::string_view touchedObectName) const {
    // The entry has to contain the touched name, not the reverse: a kind called "onion" matches an
    // entry "1onion".
    return std::any_of(_customerOrder->begin(), _customerOrder->end(),
                       [&](const std::string& entry) { return Contains(entry, touchedObectName); });
}

// Names are added when a piece is sent, so a piece still in flight already counts as on the
// skewer.
bool ForestSorterGrill::IsTouchedComponentOnSkewer(std::string_view touchedObectName) const {
    return std::any_of(_ingredientsOnSkewer.begin(), _ingredientsOnSkewer.end(),
                       [&](const std::string& entry) { return Contains(entry, touchedObectName); });
}

std::string_view ForestSorterGrill::GetRandomPhrase(std::span<const std::string_view> phrasesNumbers) {
    // The upper bound is exclusive, so four phrases give an index from 0 to 3. An empty list gives
    // an empty name.
    if (phrasesNumbers.empty()) return {};
    return phrasesNumbers[static_cast<std::size_t>(eng::Rng().RangeExclusive(0, static_cast<int>(phrasesNumbers.size())))];
}

void ForestSorterGrill::PlayWrongVoice(bool alreadyOnSkewer) {
    // Two wrong taps in three stay silent.
    if (eng::Rng().RangeInclusive(1, 3) != 1) return;
    AudioPlayer* audio = AudioPlayer::Instance();
    audio->Stop(0);
    audio->Play(alreadyOnSkewer ? GetRandomPhrase(kAlreadyOn) : GetRandomPhrase(kWrongPiece), 0, 1, false);
}

// Sorts a tap into wrong or wanted. The wrong-piece voice can sound during a flight, while a
// wanted kind is ignored until the piece in the air is done, so two pieces never compete for the
// same slots.
void ForestSorterGrill::IngredientsSelectionController(eng::Collider2D* colliderTouched) {
    if (!colliderTouched) return;
    eng::GameObject& kind = colliderTouched->gameObject();
    const std::string& name = kind.Name();
    if (!IsTouchedComponentInOrder(name)) {
        PlayWrongVoice(IsTouchedComponentOnSkewer(name));
        return;
    }
    if (_foodGoingToSkewer) return;
    AudioPlayer::Instance()->Play("Zvyk zaleta", 0, 1, false);
    HideFinger();
    // Always finds an entry, because the test above used the same comparison. With duplicates the
    // earliest is taken.
    const auto entry = std::find_if(_customerOrder->begin(), _customerOrder->end(),
                                    [&](const std::string& e) { return Contains(e, name); });
    GetNecessaryIngredient(&kind, static_cast<int>(entry - _customerOrder->begin()));
}

// Books the whole move at once: the order entry, the skewer slots and the name on the skewer all
// change before the piece flies. The next tap therefore sees the order as it will be after
// landing.
void ForestSorterGrill::GetNecessaryIngredient(eng::GameObject* catchedIngredient, int orderCount) {
    eng::GameObject* skewer = _skewer.Get();
    if (!catchedIngredient || !skewer || orderCount < 0 || orderCount >= static_cast<int>(_customerOrder->size())) return;
    _lastActivуTime = Now();
    _helpIsDisplayed = false;
    const std::string& kindName = catchedIngredient->Name();
    eng::GameObject* pool = FirstChildWith(catchedIngredient, "pool") ? ExactChild(catchedIngredient, kindName + "pool") : nullptr;
    // The pool works like a stack: a sent piece leaves it for the skewer, so the next spare
    // becomes child 0, and ClearSkewer puts the pieces back.
    eng::GameObject* piece = pool && pool->ChildCount() > 0 ? pool->Child(0) : nullptr;
    // The digit in the piece's name is its length in slots. "1" is tested first, so a name holding
    // both digits counts as one slot.
    const bool one = piece && Contains(piece->Name(), "1");
    const bool two = piece && !one && Contains(piece->Name(), "2");
    const std::size_t slots = one ? 1 : two ? 2 : 0;
    // A piece is sent only when it can land: a kind without a pool or pieces, a piece of no known
    // length or a skewer without free places would leave the selection waiting for ever.
    if (!piece || slots == 0 || _availableSkewerPoints.size() < slots) {
        eng::Log::Error("ForestSorter: no piece of " + kindName + " can go onto the skewer", kTag);
        return;
    }
    // Raised only after the checks above, because a refused piece has no landing to follow it.
    _foodGoingToSkewer = true;
    const eng::GameObject* skewerPoint = skewer->FindChild("skewerpoint");
    const eng::Vector3 slideStart = skewerPoint ? skewerPoint->transform().Position() : skewer->transform().Position();
    piece->SetActive(true);
    eng::GameObject* first = _availableSkewerPoints.front().Get();
    // This straight distance sets the flight time, although the piece travels by way of the skewer
    // point: the flight takes d / kPieceSpeed seconds however long the detour is.
    const float d = eng::Vector3::Distance(piece->transform().Position(), first->transform().Position());
    // Stores the piece's full name, since ChangeRawToFried and the sorting steps compare it
    // exactly.
    _ingredientsOnSkewer.push_back(piece->Name());
    _customerOrder->erase(_customerOrder->begin() + orderCount);
    if (!IsTouchedComponentInOrder(kindName)) {
        // Nothing more of this kind is ordered; its tap comes back after a while.
        if (eng::Collider2D* c = ColliderOf(catchedIngredient)) {
            c->SetEnabled(false);
            // The callback holds a reference instead of a pointer, so it can tell whether the
            // collider still exists when the time is up.
            const eng::Ref<eng::Collider2D> ref(c);
            Later(1.5f, [ref] {
                if (eng::Collider2D* back = ref.Get()) back->SetEnabled(true);
            });
        }
    }
    // As a child of the skewer the piece moves along with it and is found again by ClearSkewer.
    piece->SetParent(skewer, true);
    // More than one entry means that a piece is left besides the sauce, so the last piece gets no
    // praise here; the others get it about half the time.
    if (_customerOrder->size() > 1 && eng::Rng().RangeInclusive(1, 2) == 1)
        AudioPlayer::Instance()->Play(GetRandomPhrase(kPraise), 0, 1, false);
    eng::Vector3 target = first->transform().Position();
    _availableSkewerPoints.erase(_availableSkewerPoints.begin());
    // A long piece lands midway between two slots and uses up both: slots at x 1.0 and 1.5 give
    // 1.25. The earlier slot count guarantees that a second one is there.
    if (two) {
        target = (target + _availableSkewerPoints.front()->transform().Position()) * 0.5f;
        _availableSkewerPoints.erase(_availableSkewerPoints.begin());
    }
    // Order 200 lifts the flying piece above the skewer, whose parts are drawn at 120 to 122 in
    // front of the customer.
    const eng::Ref<eng::GameObject> pieceRef(piece), kindRef(catchedIngredient);
    eng::tween::Path(piece->transform(), {slideStart, target}, d / kPieceSpeed,
                     {.type = eng::PathType::Linear, .mode = eng::PathMode::Sidescroller2D, .resolution = 10})
        .SetEase(eng::Ease::Linear)
        .SetLink(Link())
        .OnStart([pieceRef] { SetOrder(pieceRef.Get(), 200); })
        .OnComplete([this, pieceRef, kindRef, two] { OnPieceLanded(pieceRef.Get(), kindRef.Get(), two); });
}

// Finds the kind to point at for the next piece. Fewer than two entries means that just the sauce
// is left, and the result is null.
eng::GameObject* ForestSorterGrill::FindFirstOrderIngredient() const {
    if (_customerOrder->size() < 2) return nullptr;
    // Drops the leading character so that the rest can be looked up among the kinds: "1onion"
    // gives "onion". The entry must not be empty, because substr(1) would throw.
    const std::string_view wanted = std::string_view((*_customerOrder)[1]).substr(1);
    for (const auto& kind : _allingredients)
        if (kind && Contains(kind->Name(), wanted)) return kind.Get();
    return nullptr;
}

// Skips pieces that are already opaque, so with two onions on the sticker the second is returned
// once the first is fully shown.
eng::GameObject* ForestSorterGrill::GetIngredientOnHelpSkewer(std::string_view catchedIngredient) const {
    for (const auto& piece : _helpSkewerIngredients)
        if (piece && Contains(piece->Name(), catchedIngredient) && AlphaOf(piece.Get()) != 1) return piece.Get();
    return nullptr;
}

// Goes down only through children that have a collider themselves; one lying under a child without
// a collider is not reached.
void ForestSorterGrill::SetCollidersEnableState(eng::GameObject* parent, bool enabledState) {
    if (!parent) return;
    if (eng::Collider2D* c = ColliderOf(parent)) c->SetEnabled(enabledState);
    for (int i = 0; i < parent->ChildCount(); ++i)
        if (ColliderOf(parent->Child(i))) SetCollidersEnableState(parent->Child(i), enabledState);
}

// The exception matches by part of a name; an empty one excludes nothing.
void ForestSorterGrill::SetPolygonColliders(const std::vector<eng::Ref<eng::GameObject>>& objects, bool enabled,
                                            std::string_view exceptName) {
    for (const auto& object : objects)
        if (object && (exceptName.empty() || !Contains(object->Name(), exceptName))) SetPolygon(object.Get(), enabled);
}

// Acts only on pieces listed as on the skewer. The list must therefore still hold their names when
// ClearSkewer asks for raw again, or they would go back to the pool fried.
void ForestSorterGrill::ChangeRawToFried(eng::GameObject* ingredient, bool changeToFried) {
    if (!ingredient ||
        std::find(_ingredientsOnSkewer.begin(), _ingredientsOnSkewer.end(), ingredient->Name()) == _ingredientsOnSkewer.end())
        return;
    if (eng::GameObject* fried = FirstChildWith(ingredient, "fried")) fried->SetActive(changeToFried);
    if (eng::GameObject* raw = FirstChildWith(ingredient, "raw")) raw->SetActive(!changeToFried);
}

// --- camera framings

namespace {
// The move and the zoom run together over the same time, so the view arrives in one motion.
eng::Tween Focus(eng::GameObject* link, eng::Vector3 position, float size) {
    eng::Camera* camera = eng::Camera::Main();
    if (!camera) return {};
    return eng::tween::NewSequence()
        .Append(eng::tween::Move(camera->transform(), position, ForestSorterGrill::kFocusTime))
        .Join(eng::tween::CameraSize(*camera, size, ForestSorterGrill::kFocusTime))
        .SetLink(link);
}
}  // namespace

eng::Tween ForestSorterGrill::FocusOnSelectPlace() { return Focus(Link(), {-1.38f, -2.2f, -10}, 2.53f); }
eng::Tween ForestSorterGrill::FocusOnSpreadPlace() { return Focus(Link(), {-1.24f, -2.7f, -10}, 1.45f); }
eng::Tween ForestSorterGrill::SetDeffaultFocus() { return Focus(Link(), {0, 0, -10}, 5); }

// --- the sauce

void ForestSorterGrill::ChooseSauce(eng::GameObject& bottle) {
    HideFinger();
    _lastActivуTime = Now();
    _helpIsDisplayed = true;
    eng::GameObject* skewer = _skewer.Get();
    // The layer on the skewer has the same name as its bottle.
    _sauceOnSkever = ExactChild(skewer, bottle.Name());
    SetCollidersEnableState(_sauceOnSkever.Get(), true);
    SetCollidersEnableState(_saucesPool.Get(), false);
    // The skewer lies under the splats; with its polygon on, a press could hit it instead of a
    // splat.
    SetPolygon(skewer, false);
    _grillState = ForestSorterGrillState::NONE;
    eng::Log::Info("ForestSorter: " + bottle.Name() + " is chosen", kTag);
    FocusOnSpreadPlace().OnComplete([this] {
        AudioPlayer::Instance()->Stop(0);
        AudioPlayer::Instance()->PlaySpeech("qv-102");
        eng::GameObject* s = _skewer.Get();
        eng::GameObject* from = s ? s->FindChild("helperPoint1") : nullptr;
        eng::GameObject* to = s ? s->FindChild("helperPoint2") : nullptr;
        // The spreading gesture is demonstrated only until the first customer has been served.
        if (!_fController.IsFirstCustomerServed() && from && to)
            ShowFinger(std::make_shared<Drag>(from->transform().Position(), to->transform().Position(), 1.0f,
                                              eng::PathType::Linear, eng::PathMode::Full3D),
                       kDragHintScale);
        _helpIsDisplayed = false;
        SetForestGrillState(ForestSorterGrillState::STATE_SPREAD_SAUCE);
    });
}

// Despite the name, true means that every point is covered: all children have alpha 1. A null
// sauce gives false, a sauce without children true.
bool ForestSorterGrill::IsEmptySaucePoints(const eng::GameObject* sauce) {
    if (!sauce) return false;
    for (int i = 0; i < sauce->ChildCount(); ++i)
        if (AlphaOf(sauce->Child(i)) != 1) return false;
    return true;
}

// Paints while the pointer is held, so one stroke can cover several splats. The sound follows the
// press and release alone, whether or not a splat is touched.
void ForestSorterGrill::SpreadSauce() {
    const eng::PointerState& pointer = eng::Input::Pointer();
    AudioPlayer* audio = AudioPlayer::Instance();
    if (pointer.down) audio->Play("mayonez", 0, 0.2f, true);
    if (pointer.up) audio->Stop(0);
    if (!pointer.held) return;
    eng::Collider2D* c = PressedCollider();
    if (!c) return;
    eng::GameObject& splat = c->gameObject();
    if (std::none_of(kSplats.begin(), kSplats.end(), [&](std::string_view s) { return Contains(splat.Name(), s); }))
        return;
    if (AlphaOf(&splat) != 1) {
        // Set at once so that the check below counts this splat in the same frame; with five
        // splats, the fifth one touched finishes the sauce.
        SetAlpha(&splat, 1);
        if (auto* sprite = splat.GetComponent<eng::SpriteRenderer>())
            eng::tween::SpriteFade(*sprite, 1, 0.05f).SetLink(Link());
    }
    if (IsEmptySaucePoints(splat.Parent())) OnSauceSpread();
}

// --- the hand-over

eng::Vector2 ForestSorterGrill::GetCurrentMouseDeltaWorld() const {
    // Converts both ends and subtracts, so the camera's position cancels out and the zoom is taken
    // into account.
    return SceneTouch::ScreenToWorld(_currentMousePos) - SceneTouch::ScreenToWorld(_prevMousePos);
}

// One press on the skewer is enough; where the pointer is released does not matter.
void ForestSorterGrill::TouchToCustomerController() {
    if (!eng::Input::Pointer().down) return;
    eng::Collider2D* c = PressedCollider();
    if (!c || !Contains(c->gameObject().Name(), "skewer")) return;
    _helpIsDisplayed = true;
    HideFinger();
    _lastActivуTime = Now();
    HandOver(&c->gameObject(), {0, 60});
}

// Picks the skewer up on the press, moves it by the pointer's change while held and decides on
// release. Moving by differences keeps the spot where the child grabbed it under the finger.
void ForestSorterGrill::DragToCustomerController() {
    const eng::PointerState& pointer = eng::Input::Pointer();
    if (pointer.down)
        if (eng::Collider2D* c = PressedCollider(); c && Contains(c->gameObject().Name(), "skewer")) {
            _draggableObject = &c->gameObject();
            // Makes the first difference start from the grab point, so the skewer does not jump by
            // a stale position.
            _currentMousePos = pointer.position;
        }
    eng::GameObject* dragged = _draggableObject.Get();
    if (!dragged) return;
    if (pointer.held) {
        _prevMousePos = _currentMousePos;
        _currentMousePos = pointer.position;
        const eng::Vector2 delta = GetCurrentMouseDeltaWorld();
        dragged->transform().Translate({delta.x, delta.y, 0});
    }
    if (!pointer.up) return;
    eng::Collider2D* own = ColliderOf(dragged);
    // The skewer lies under the pointer at the drop and would be found instead of the customer, so
    // its collider is off for this one query.
    if (own) own->SetEnabled(false);
    eng::Collider2D* under = PressedCollider();
    if (own) own->SetEnabled(true);
    eng::GameObject* customer = _customer->GetCustomerTransform();
    if (under && customer && under->gameObject().Name() == customer->Name()) {
        _helpIsDisplayed = true;
        if (Contains(dragged->Name(), "skewer")) HandOver(dragged, {0, 240});
    } else if (eng::GameObject* counter = _selectionIngredientsPoint.Get()) {
        // Dropped anywhere else, the skewer glides back to the counter and can be picked up again.
        eng::tween::Move(dragged->transform(), counter->transform().Position(), kHandOverTime).SetLink(Link());
    }
    _draggableObject = nullptr;
}

// Shared end of the tap and the drag. The customer is told to receive the order at once; the
// sorting change follows when the skewer reaches the hand, and the clearing and the customer's
// reset come later still.
void ForestSorterGrill::HandOver(eng::GameObject* skewer, eng::Vector2 stickerTo) {
    // Only while the countdown runs does a barbecue count.
    if (TimeController::Instance()->TimeToArrowAngle() > 0)
        _fController.SetSuccessfulBarbecuesCount(_fController.GetSuccessfulBarbecueCount() + 1);
    eng::GameObject* customer = _customer->GetCustomerTransform();
    eng::Log::Info("ForestSorter: the barbecue goes to " + (customer ? customer->Name() : std::string()) + " (" +
                       std::to_string(_fController.GetSuccessfulBarbecueCount()) + " counted)",
                   kTag);
    if (eng::Collider2D* c = _customer->collider()) c->SetEnabled(false);
    _customer->SetCustomerState(ForestSorterCustomerState::STATE_CUSTOMER_RECEIVE_ORDER);
    if (eng::GameObject* hand = _characterHand.Get()) skewer->SetParent(hand, true);
    // Keeps a second tap or drag from handing over the same skewer again.
    if (eng::Collider2D* c = ColliderOf(skewer)) c->SetEnabled(false);
    // Local zero is the hand's origin after the reparenting above; without a hand it is the origin
    // of the parent the skewer already has.
    eng::tween::LocalMove(skewer->transform(), {0, 0, 0}, kHandOverTime).SetLink(Link());
    SetStickerPosition(stickerTo, kHandOverTime);
    HideFood();
    const eng::Ref<eng::GameObject> ref(skewer);
    // Waits for the slide to end, so the skewer stays in front of the customer until it is in the
    // hand.
    Later(kHandOverTime, [this, ref] { SetOrderSkewerAfterCustomer(ref.Get()); });
    // The skewer is emptied before the customer is reset. Both happen in one pending call, so a
    // KillTweens before then drops both.
    Later(kClearAfter, [this] {
        ClearSkewer();
        if (eng::Collider2D* c = _customer->collider()) c->SetEnabled(true);
        _customer->SetCustomerState(ForestSorterCustomerState::STATE_RESET_CUSTOMER);
    });
}

// Moves the sticker by its anchored position, so an object without a RectTransform stays where it
// is.
void ForestSorterGrill::SetStickerPosition(eng::Vector2 to, float duration) {
    eng::GameObject* sticker = _helpSticker.Get();
    if (auto* rect = sticker ? sticker->GetComponent<eng::RectTransform>() : nullptr)
        eng::tween::AnchorPosition(*rect, to, duration).SetLink(Link());
}

// --- sorting orders and clearing

void ForestSorterGrill::SetOrderSkewerBeforeCustomer(eng::GameObject* currentskewer) {
    if (!currentskewer) return;
    // Layers from back to front: the skewer at 120, its pieces at 121, and other children such as
    // the sauce at 122.
    SetSpriteOrder(currentskewer, 120);
    for (int i = 0; i < currentskewer->ChildCount(); ++i) {
        eng::GameObject* child = currentskewer->Child(i);
        const bool placed = std::find(_ingredientsOnSkewer.begin(), _ingredientsOnSkewer.end(), child->Name()) !=
                            _ingredientsOnSkewer.end();
        SetOrder(child, placed ? 121 : 122);
    }
}

void ForestSorterGrill::SetOrderSkewerAfterCustomer(eng::GameObject* currentskewer) {
    eng::GameObject* root = _customer->GetCustomerTransform();
    if (!currentskewer || !root) return;
    // Everything is placed just below this part of the hand so that it covers the skewer: with the
    // part at 30, the skewer gets 27, the pieces 28 and the rest 29.
    const int a = SpriteOrderOf(root->FindChild("character/Telo/Ruka_1/a_0012"));
    SetSpriteOrder(currentskewer, a - 3);
    for (int i = 0; i < currentskewer->ChildCount(); ++i) {
        eng::GameObject* child = currentskewer->Child(i);
        const bool placed = std::find(_ingredientsOnSkewer.begin(), _ingredientsOnSkewer.end(), child->Name()) !=
                            _ingredientsOnSkewer.end();
        SetOrder(child, placed ? a - 2 : a - 1);
    }
}

// Returns the skewer to its pool, the pieces to theirs, and the sauce layers to invisible, ready
// for the next order.
void ForestSorterGrill::ClearSkewer() {
    eng::GameObject* skewer = _skewer.Get();
    if (!skewer) return;
    skewer->SetParent(_skewerPool.Get(), false);
    skewer->transform().SetLocalScale({1, 1, 1});
    skewer->transform().SetLocalPosition({0, 0, 0});
    skewer->transform().SetLocalEulerAngles({0, 0, 0});
    SetSpriteOrder(skewer, 109);
    SetPolygon(skewer, false);
    // Reparenting changes the child list, and walking it by index would then skip children, so a
    // copy is walked instead.
    std::vector<eng::Ref<eng::GameObject>> children;
    for (int i = 0; i < skewer->ChildCount(); ++i) children.emplace_back(skewer->Child(i));
    for (const auto& ref : children) {
        eng::GameObject* child = ref.Get();
        if (!child) continue;
        for (const auto& kind : _allingredients) {
            if (!kind) continue;
            if (Contains(child->Name(), kind->Name()) && kind->ChildCount() > 0) {
                ChangeRawToFried(child, false);
                // Relies on the pool being the kind's first child, whereas taking a piece finds
                // the pool by name.
                child->SetParent(kind->Child(0), false);
                child->transform().SetLocalPosition({0, 0, 0});
                // GetNecessaryIngredient switches the piece on again when it is next sent.
                child->SetActive(false);
                break;
            }
            // Tested inside the kind loop, so a layer is handled at the first kind that does not
            // claim it, and the break keeps it from being reset once per kind.
            if (std::any_of(kSauceLayers.begin(), kSauceLayers.end(), [&](std::string_view s) { return Contains(child->Name(), s); })) {
                // The layer stays on the skewer; ChooseSauce enables its colliders again when that
                // sauce is chosen.
                SetCollidersEnableState(child, false);
                for (int s = 0; s < child->ChildCount(); ++s) {
                    SetAlpha(child->Child(s), 0);
                    SetSpriteOrder(child->Child(s), 112);
                }
                break;
            }
        }
    }
}

// --- the sticker

void ForestSorterGrill::ShowIngredient(eng::GameObject* ingredient) {
    // Fades in a UI image if there is one, else a sprite; an object with neither is left alone.
    // The fade is registered, so KillTweens can cut it short.
    if (!ingredient) return;
    if (auto* image = ingredient->GetComponent<eng::Image>())
        Push(eng::tween::GraphicFade(*image, 1, kFade).SetLink(Link()));
    else if (auto* sprite = ingredient->GetComponent<eng::SpriteRenderer>())
        Push(eng::tween::SpriteFade(*sprite, 1, kFade).SetLink(Link()));
}
