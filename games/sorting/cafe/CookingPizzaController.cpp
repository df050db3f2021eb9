/*
 * Runs the kitchen, where one ordered pizza is made: dough to the board, rolling, sauce, then the
 * card's ingredients group by group. The touch handlers act by _cafeCookingState, and tween
 * callbacks open the next state once a movement has ended. Tapping and dragging take separate ways
 * to the target and meet again in DoughReachedBoard and PlaceIngredient. InitAwake must run before
 * InitStart, which builds its name maps from the objects found there. The order comes in and the
 * result goes out through CafeSettings, and OnDestroy clears the order unless the finished pizza
 * caused the scene switch.
 */
#include "games/sorting/cafe/CookingPizzaController.h"

#include <algorithm>

#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/Tweens.h"
#include "framework/scenes/SceneLoader.h"
#include "game_core/common/CafeSettings.h"
#include "game_core/common/Extensions.h"
#include "game_core/economy/TimeController.h"
#include "game_core/popup/PopUpController.h"
#include "game_core/progress/AgeController.h"
#include "game_core/tutorial/Drag.h"
#include "game_core/tutorial/TutorialController.h"
#include "games/feeding/cafe/CafeObjects.h"

namespace Pastelle::Controllers {

using Pastelle::Cafe::Bound;
using Pastelle::Cafe::ChildOf;
using Pastelle::Cafe::Contains;
using Pastelle::Cafe::PlayEffect;
using Pastelle::Cafe::SetActive;
using Pastelle::Cafe::SetSpriteOrder;
using Pastelle::Settings::CafeSettings;
using Pastelle::Tutorials::TutorialController;
using State = CafeCookingState;

namespace {
constexpr const char* kTag = "CafeCooking";
// The scene's root starts with a Cyrillic "с".
constexpr const char* kRoot = "\u0441ooking_pizza";
// The clock shows on the left here, 553 left of the middle: its panel's x counts from the left edge of
// the clock's 1280-wide frame (where the delivery scene's 553 is its place, as in every game).
const eng::Vector3 kTimerHidden{640 - 553, 220, 0};
// Both places have x = 640 - 553 = 87 and differ in y alone, so the clock slides in vertically.
const eng::Vector3 kTimerShown{640 - 553, -12, 0};
// World distance in x and y below which a dragged piece is taken as delivered, without waiting for
// the finger to lift.
constexpr float kSnapDistance = 1.8f;
// The dough starts rolling at 0.22, so it has to grow by 0.36; at kRollGrowth = 0.005 per unit of
// finger movement that is about 72 units.
constexpr float kRolledScale = 0.58f;
constexpr float kRollGrowth = 0.005f;

// Leaves z out, so the depth of the two objects does not count as distance. Both pointers must be
// valid.
float Dist(eng::GameObject* a, eng::GameObject* b) {
    const eng::Vector3 p = a->transform().Position(), q = b->transform().Position();
    return eng::Vector2::Distance({p.x, p.y}, {q.x, q.y});
}
void Stop(std::string_view clip) {
    AudioPlayer::Instance()->Stop(clip, 0);
}
// Keeps the object's own z scale. For a null object it returns an empty tween.
eng::Tween ScaleTo(eng::GameObject* object, float scale, float seconds) {
    if (!object) return {};
    const float z = object->transform().LocalScale().z;
    return eng::tween::Scale(object->transform(), {scale, scale, z}, seconds).SetEase(eng::Ease::Linear);
}
// A card unit is named after its ingredient plus two characters.
std::string IngredientOfUnit(const std::string& unit) {
    // A unit called "olive_1" gives "olive", while "olive_10" would give "olive_" and match no
    // ingredient, so the suffix has to stay two characters long. Names of two characters or fewer
    // give an empty string.
    return unit.size() >= 2 ? unit.substr(0, unit.size() - 2) : std::string();
}
}  // namespace

// Runs in unscaled time, so the waits that follow a voice clip do not stretch with the time scale.
// The tween is returned so that the caller can store it and kill it.
eng::Tween CookingPizzaController::After(float seconds, eng::Delegate<> step) {
    return Pastelle::Cafe::DelayedOn(*this, seconds, std::move(step), eng::TimeMode::Unscaled);
}

// Uses find instead of the index operator so that an unknown name adds no empty entry to the map.
// The result is null until InitStart has filled the map.
eng::GameObject* CookingPizzaController::pizzaObject() const {
    auto it = _pizzasAssortment.find(_pizza);
    return it != _pizzasAssortment.end() ? it->second.Get() : nullptr;
}

eng::GameObject* CookingPizzaController::menuCard() const {
    auto it = _menusList.find(_pizza);
    return it != _menusList.end() ? it->second.Get() : nullptr;
}

// --- set-up ---

void CookingPizzaController::InitAwake() {
    Instance = this;
    _pizza = CafeSettings::pizzaName;
    eng::GameObject* root = eng::Engine::Current().Scenes().Find(kRoot);
    if (!root) eng::Log::Error("the kitchen scene has no root object", kTag);
    // Opened without an order (not through the delivery scene), the kitchen makes the first pizza.
    if (root && !root->FindChild("pizza_container/" + _pizza)) {
        eng::Log::Error("no pizza \"" + _pizza + "\" to make; making pizza_0", kTag);
        _pizza = "pizza_0";
    }
    // Logs a missing child only when the root exists; a missing root has been reported once
    // already, and eight more messages would add nothing.
    const auto find = [root](const std::string& path) -> eng::GameObject* {
        eng::GameObject* found = root ? root->FindChild(path) : nullptr;
        if (root && !found) eng::Log::Error("\"" + path + "\" is missing in the kitchen", kTag);
        return found;
    };
    _boardObject = find("table_surface");
    _rollDoughObject = find("roll_dough");
    _pizzaContainer = find("pizza_container");
    _menuListContainer = find("menu_list");
    _rollingPin = find("rolling_pin");
    _ingredientsList = find("ingredients");
    _doughObject = find("containers/dough");
    // The path depends on _pizza, so this lookup has to come after the fallback to pizza_0 above.
    _ingredientsContainers = find("containers/product_containers/" + _pizza);
    SetActive(_ingredientsContainers.Get(), true);

    PopUpController::Instance()->ActivatePopUpMenu(nullptr, {-2, -0.9f, 0}, {8.5f, 8.5f, 8.5f}, false);
    TimeController* timer = TimeController::Instance();
    timer->ActivateTimer(kTimerHidden, true);
    timer->ShowTimer(kTimerShown, 1);
    // The countdown goes on from where the delivery scene left it; it is not started afresh here.
    timer->Continue();
}

void CookingPizzaController::InitStart() {
    startCleaning = false;
    _swipeOff = AgeController::IsAge(Age::AGE_TWO_PLUS);
    _alreadyUsed.clear();
    // Taking the dough is allowed at once, before the hint appears. The target is the board for
    // now, and MoveMenuToTable changes it to the pizza.
    _cafeCookingState = State::MOVE_INGREDIENT_STATE;
    _targetObject = _boardObject;
    // Kept in _tweenCallback so that tapping the dough within the first 1.2 s can cancel the hint.
    _tweenCallback = After(1.2f, Bound(this, [this] { ShowDoughTutorial(); }));

    _pizzasAssortment.clear();
    _menusList.clear();
    // Pizzas and menu cards are paired by child index and stored under the pizza's name, so the
    // children of "menu_list" must stand in the same order as those of "pizza_container".
    for (int i = 0; _pizzaContainer && i < _pizzaContainer->ChildCount(); ++i) {
        eng::GameObject* pizza = _pizzaContainer->Child(i);
        _pizzasAssortment[pizza->Name()] = pizza;
        _menusList[pizza->Name()] = ChildOf(_menuListContainer.Get(), i);
    }
    eng::GameObject* pizza = pizzaObject();
    eng::GameObject* card = menuCard();
    _pizzaIngridients = pizza ? pizza->FindChild("ingridients") : nullptr;
    _menuIngridients = card ? card->FindChild("ingredients") : nullptr;
    _ingridientsName = card ? card->FindChild("ingridient_name") : nullptr;
    _backlight = card ? card->FindChild("back_light") : nullptr;
    // The first tray serves as the target of the first ingredient hint, so it should hold the
    // ingredient of group 0, which is the one asked for first.
    _firstNeedIngridient = ChildOf(_ingredientsContainers.Get(), 0);
    if (!_pizzaIngridients || !_menuIngridients)
        eng::Log::Error("pizza \"" + _pizza + "\" lacks its recipe", kTag);
    // Needs the maps and both recipe containers set above, because it looks up the card and the
    // children of both.
    SelectGroup(0);

    TimeController* timer = TimeController::Instance();
    timer->TimeIsOverEvent.Add(eng::Bind(this, &CookingPizzaController::TimeIsOverHandler));
    _subscribed = true;
    // The countdown may have run out before this handler was added, so an empty clock is handled
    // here directly instead of waiting for the event.
    if (timer->LeftTime() < 0.01f) TimeIsOverHandler();
}

// --- hints ---

void CookingPizzaController::Pulse(eng::GameObject* target, float a, float b) {
    TutorialController* tutorial = TutorialController::Instance.Get();
    if (!tutorial || !target) return;
    // The flag goes up before the routine starts, because StopPulse ends a pulse by lowering this
    // same flag.
    tutorial->isScalingAvalible = true;
    StartRoutine(tutorial->ScaleTargetObject(target, a, b, 0.6f));
}

// The routine started by Pulse is not stored, so this shared flag is the one handle for ending it.
void CookingPizzaController::StopPulse() {
    if (TutorialController* tutorial = TutorialController::Instance.Get())
        tutorial->isScalingAvalible = false;
}

// Stops the previous finger before replacing it, so two hints do not run side by side.
void CookingPizzaController::ShowFinger(eng::Vector3 from, eng::Vector3 to) {
    if (_finger) _finger->Stop();
    _finger = std::make_unique<Quillo_Tutorials::FingerTutorial>(
        std::make_shared<Drag>(from, to, 1.2f, eng::PathType::Linear, eng::PathMode::Full3D));
    _finger->Play();
}

// Hints at a random dough piece: with three pieces the draw gives index 0 or 1, with a single
// piece index 0. Tap mode makes the piece pulse, while drag mode lets the finger show the way from
// it to the pizza's place.
void CookingPizzaController::ShowDoughTutorial() {
    eng::GameObject* dough = _doughObject.Get();
    const int count = dough ? dough->ChildCount() : 0;
    if (count == 0) {
        eng::Log::Error("no dough piece to show", kTag);
        return;
    }
    // The last piece only when it is the only one.
    eng::GameObject* piece = dough->Child(count > 1 ? eng::Rng().RangeExclusive(0, count - 1) : 0);
    _doughHintPiece = piece;
    if (_swipeOff) {
        PlayEffect("qv-61");
        Pulse(piece, 0.85f, 0.61f);
        return;
    }
    _time = PlayEffect("qv-115");
    if (_pizzaContainer) ShowFinger(piece->transform().Position(), _pizzaContainer->transform().Position());
}

// --- touch ---

eng::Vector3 CookingPizzaController::TouchWorldPoint() const {
    // Sets z to 0, so a copy placed under the finger lies in the z = 0 plane. Without a camera the
    // result is the origin.
    const eng::Vector2 screen = eng::Input::Pointer().position;
    if (const eng::Camera* camera = mainCamera.Get()) {
        const eng::Vector3 w = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
        return {w.x, w.y, 0};
    }
    return {};
}

// While rolling, the dough is simply taken. In the ingredient state the take continues in
// ChechIngredientSelection, and with the state at NONE the touch is ignored, which protects the
// tweens in progress.
void CookingPizzaController::OnTouchDown() {
    if (_cafeCookingState == State::ROLL_DOUGH_STATE) {
        TakeObject();
        return;
    }
    if (_cafeCookingState == State::MOVE_INGREDIENT_STATE && !_ingredientTargetReached)
        TakeObject([this] { ChechIngredientSelection(); });
}

void CookingPizzaController::ChechIngredientSelection() {
    eng::GameObject* taken = _takenObject.Get();
    if (!taken) return;
    // Dough is moved itself. For an ingredient the tray stays where it is, and the object of the
    // same name under "ingredients" travels in its place, so trays and copies must share their
    // names.
    if (!Contains(taken->Name(), "dough")) {
        eng::GameObject* copy = _ingredientsList ? _ingredientsList->FindChild(taken->Name()) : nullptr;
        if (!copy) {
            // Lets go of the tray, otherwise later touch events would treat it as the carried
            // piece.
            _takenObject = nullptr;
            return;
        }
        StopPulse();
        // Placed under the finger before it is shown, so the copy does not flash up at its resting
        // place.
        copy->transform().SetPosition(TouchWorldPoint());
        copy->SetActive(true);
        // Raised to 25 while it is carried; PlaceIngredient sets the order to 10 again.
        SetSpriteOrder(copy, 25);
        _takenObject = copy;
    }
    // A tap sends the piece off by itself. In drag mode this just lets OnIngredientDrag follow the
    // finger.
    if (_swipeOff)
        MoveChoiceProductToPizza();
    else
        _isDragable = true;
}

// Tap mode: the dough piece or the ingredient's copy goes to its place, or a wrong one is refused.
void CookingPizzaController::MoveChoiceProductToPizza() {
    eng::GameObject* taken = _takenObject.Get();
    eng::GameObject* target = _targetObject.Get();
    if (!taken || !target) return;
    // The callback gets its own reference because _takenObject may be changed or cleared before
    // the tween ends.
    const eng::Ref<eng::GameObject> takenRef = taken;
    if (Contains(taken->Name(), "dough")) {
        // A quick tap can come before the 1.2 s hint; left running, the hint would play its voice
        // and pulse while the dough is already on its way.
        Extensions::Extensions::KillIfPlaying(_tweenCallback, false);
        Stop("qv-61");
        StopPulse();
        // The state stays MOVE_INGREDIENT_STATE and _ingredientTargetReached stays unset during
        // this flight, so disabling the colliders is what keeps a second dough piece from being
        // tapped.
        SetCollidersUnder(_doughObject.Get(), false);
        Push(eng::tween::Move(taken->transform(), target->transform().Position(), 0.5f)
                 .SetEase(eng::Ease::Linear)
                 .SetLink(&gameObject())
                 .OnComplete(Bound(this, [this, takenRef] {
                     // Stays set through rolling and sauce, and MoveMenuToTable clears it when the
                     // ingredients begin.
                     _ingredientTargetReached = true;
                     _cafeCookingState = State::NONE;
                     DoughReachedBoard(takenRef.Get());
                 })));
        return;
    }
    // Closes touch while the choice is judged. A refusal opens it again below; after a match
    // PlaceIngredient does so when the copy has landed.
    _cafeCookingState = State::NONE;
    eng::GameObject* group = _currIngridientPizza.Get();
    // Accepts just the ingredient of the current group, so one that belongs to a later line of the
    // card is refused for now.
    if (!group || taken->Name() != group->Name()) {
        Refuse(taken->Name());
        // A refused copy vanishes on the spot, unlike in drag mode, where it travels back.
        taken->SetActive(false);
        taken->transform().SetPosition({0, 0, 0});
        _cafeCookingState = State::MOVE_INGREDIENT_STATE;
        return;
    }
    PlayEffect("Zvyk zaleta");
    Stop("qv-70");
    StopPulse();
    _ingredientTargetReached = true;
    Push(eng::tween::Move(taken->transform(), target->transform().Position(), 0.5f)
             .SetEase(eng::Ease::Linear)
             .SetLink(&gameObject())
             .OnComplete(Bound(this, [this, takenRef] { PlaceIngredient(takenRef.Get()); })));
}

void CookingPizzaController::OnTouch() {
    if (_cafeCookingState == State::ROLL_DOUGH_STATE) {
        // Movement rolls the dough only if the touch began on it; a finger that merely crosses it
        // does nothing.
        if (_takenObject && _takenObject.Get() == _rollDoughObject.Get()) RollDoughBySwipe();
        return;
    }
    if (_cafeCookingState == State::MOVE_INGREDIENT_STATE) OnIngredientDrag();
}

void CookingPizzaController::OnIngredientDrag() {
    // _isDragable is raised in drag mode alone, so in tap mode this handler returns here.
    if (!_isDragable || _ingredientTargetReached || !_takenObject) return;
    DragItem();
    // Comes after DragItem so that the distance is measured from the position the piece has just
    // reached.
    CheckIngredientPos();
}

void CookingPizzaController::CheckIngredientPos() {
    eng::GameObject* taken = _takenObject.Get();
    eng::GameObject* target = _targetObject.Get();
    // A piece 1.7 away from the target snaps to it, and one at exactly 1.8 does not yet.
    if (!taken || !target || Dist(taken, target) >= kSnapDistance) return;
    // Without this, the next touch event would find the piece still within reach and start the
    // same tween again.
    _cafeCookingState = State::NONE;
    const eng::Ref<eng::GameObject> takenRef = taken;
    if (Contains(taken->Name(), "dough")) {
        _ingredientTargetReached = true;
        _isDragable = false;
        Push(eng::tween::Move(taken->transform(), target->transform().Position(), 0.5f)
                 .SetLink(&gameObject())
                 .OnComplete(Bound(this, [this, takenRef] { DoughReachedBoard(takenRef.Get()); })));
        return;
    }
    eng::GameObject* group = _currIngridientPizza.Get();
    // The piece's name is compared with the pizza's current group, the same test as in tap mode.
    if (group && taken->Name() == group->Name()) {
        _ingredientTargetReached = true;
        _isDragable = false;
        Stop("qv-70");
        StopPulse();
        Push(eng::tween::Move(taken->transform(), target->transform().Position(), 0.5f)
                 .SetLink(&gameObject())
                 .OnComplete(Bound(this, [this, takenRef] { PlaceIngredient(takenRef.Get()); })));
        return;
    }
    // A wrong ingredient is refused as soon as it comes within reach, while the finger may still
    // be down.
    Refuse(taken->Name());
    MoveIngredientToBack();
}

void CookingPizzaController::OnTouchUp() {
    if (_cafeCookingState == State::ROLL_DOUGH_STATE) {
        // Clearing both flags lets the next touch show the pin and start a stroke again. The
        // growth gained so far is kept, since it lives in the dough's own scale.
        _moveOne = false;
        _showOne = false;
        Extensions::Extensions::KillIfPlaying(_rollingDough, false);
        ReleseObject();
        FadePin(0);
        Stop("testo");
        return;
    }
    // Lifted short of the target, the piece goes home and its return tween decides when touch
    // opens again.
    if (_cafeCookingState == State::MOVE_INGREDIENT_STATE && _isDragable && !_ingredientTargetReached &&
        _takenObject) {
        MoveIngredientToBack();
        return;
    }
    ReleseObject();
}

// Drag mode: the carried piece goes back to where it was taken; a copy is then hidden again.
void CookingPizzaController::MoveIngredientToBack() {
    eng::GameObject* taken = _takenObject.Get();
    // The drag flag and the held object are cleared before the null check, so a piece that has
    // gone leaves no drag behind.
    _isDragable = false;
    _takenObject = nullptr;
    if (!taken) return;
    // Nothing else can be taken during the 0.5 s way back; the callback opens the state again.
    _cafeCookingState = State::NONE;
    const eng::Ref<eng::GameObject> takenRef = taken;
    // Only x and y come from the stored position, and z stays as it is now.
    Push(eng::tween::Move(taken->transform(), {_oldPos.x, _oldPos.y, taken->transform().Position().z}, 0.5f)
             .SetEase(eng::Ease::Linear)
             .SetLink(&gameObject())
             .OnComplete(Bound(this, [this, takenRef] {
                 eng::GameObject* t = takenRef.Get();
                 if (t && !Contains(t->Name(), "dough")) {
                     t->SetActive(false);
                     t->transform().SetPosition({0, 0, 0});
                 }
                 _cafeCookingState = State::MOVE_INGREDIENT_STATE;
             })));
}

// Chooses between two answers: one for an ingredient with a unit already used on this pizza, one
// for an ingredient not used so far. If "olive_1" is in _alreadyUsed and "olive" is offered while
// another group is current, qv-73 plays; without such a unit it is qv-72.
void CookingPizzaController::Refuse(const std::string& offered) {
    AudioPlayer* player = AudioPlayer::Instance();
    const bool usedUp = std::any_of(_alreadyUsed.begin(), _alreadyUsed.end(), [&](const std::string& unit) {
        return IngredientOfUnit(unit) == offered;
    });
    const char* voice = usedUp ? "qv-73" : "qv-72";
    if (usedUp) {
        Stop("qv-72");
    } else {
        Stop("qv-70");
        Stop("qv-73");
    }
    // A voice that is still playing is left alone, so several wrong tries in a row do not restart
    // it.
    if (!player->IsSoundPlaying(voice)) PlayEffect(voice);
}

// --- dough ---

void CookingPizzaController::DoughReachedBoard(eng::GameObject* dough) {
    // The carried piece is swapped for the separate rolling object, which then grows or shrinks to
    // its starting scale of 0.22.
    SetActive(dough, false);
    eng::GameObject* roll = _rollDoughObject.Get();
    if (!roll) return;
    roll->SetActive(true);
    const float z = roll->transform().LocalScale().z;
    Push(eng::tween::Scale(roll->transform(), {0.22f, 0.22f, z}, 0.5f)
             .SetEase(eng::Ease::Linear)
             .SetLink(&gameObject())
             .OnComplete(Bound(this, [this] {
                 // Collider and state open together at the end of the tween, because a swipe
                 // during it would change the same scale that the tween is writing.
                 Pastelle::Cafe::SetColliderEnabled(_rollDoughObject.Get(), true);
                 _cafeCookingState = State::ROLL_DOUGH_STATE;
                 _time = PlayEffect("qv-62");
                 if (_rollDough.size() >= 2) ShowFinger(_rollDough[0], _rollDough[1]);
                 eng::Log::Info("CafeCooking: the dough is on the board", kTag);
             })));
}

void CookingPizzaController::FadePin(float alpha) {
    // Changes the sprite's transparency over 1 s and leaves the object active, so fading in again
    // later needs no more than another call.
    eng::GameObject* pin = _rollingPin.Get();
    auto* sprite = pin ? pin->GetComponent<eng::SpriteRenderer>() : nullptr;
    if (sprite) Push(eng::tween::SpriteFade(*sprite, alpha, 1).SetLink(&gameObject()));
}

void CookingPizzaController::RollDoughBySwipe() {
    eng::GameObject* roll = _rollDoughObject.Get();
    if (!roll) return;
    const eng::Vector2 move = GetMouseDeltaWorld();
    eng::Vector3 s = roll->transform().LocalScale();
    // Growth follows the length of the movement in whatever direction: a move of 2 units adds 0.01
    // to both x and y.
    s.x += kRollGrowth * move.Length();
    s.y += kRollGrowth * move.Length();
    roll->transform().SetLocalScale(s);
    // The pin moves up the board, so it needs a vertical part in the swipe. A purely horizontal
    // swipe still grows the dough but neither shows the pin nor starts a stroke.
    const bool vertical = move.y != 0;
    if (vertical && !_showOne) {
        _showOne = true;
        SetActive(_rollingPin.Get(), true);
        FadePin(1);
    }
    if (!_moveOne && vertical) MoveRollingPin();
    // Testing x is enough for the finish, as both axes grow by the same amount.
    if (s.x >= kRolledScale) DoughRolled();
}

void CookingPizzaController::MoveRollingPin() {
    eng::GameObject* pin = _rollingPin.Get();
    eng::GameObject* roll = _rollDoughObject.Get();
    if (!pin || !roll) return;
    // Marks a stroke as running, so RollDoughBySwipe does not restart the pin at each touch event.
    _moveOne = true;
    const eng::Vector3 s = roll->transform().LocalScale();
    // The scale at the start of the stroke is what the end of the stroke compares with to see
    // whether the finger kept rolling.
    _currScale = {s.x, s.y};
    // A stroke restarts from this point and runs from y = -0.7 to 2.7 in one second.
    pin->transform().SetPosition({1.32f, -0.7f, 0});
    if (!AudioPlayer::Instance()->IsSoundPlaying("testo")) AudioPlayer::Instance()->Play("testo", 0, 1, true);
    // Held in its own field instead of the common list, so that lifting the finger or finishing
    // the dough can end this one tween.
    _rollingDough = eng::tween::MoveY(pin->transform(), 2.7f, 1)
                        .SetEase(eng::Ease::Linear)
                        .SetLink(&gameObject())
                        .OnComplete(Bound(this, [this] {
                            eng::GameObject* r = _rollDoughObject.Get();
                            if (!r) return;
                            const eng::Vector3 now = r->transform().LocalScale();
                            // A stroke that did not roll the dough ends the strokes of this touch.
                            if (now.x > _currScale.x && now.y > _currScale.y) {
                                // If the scale went from 0.30 to 0.34 during the stroke, the flag
                                // is cleared here and the next vertical movement starts a new
                                // stroke.
                                Stop("testo");
                                _moveOne = false;
                            }
                        }));
}

void CookingPizzaController::DoughRolled() {
    FadePin(0);
    Extensions::Extensions::KillIfPlaying(_rollingDough, false);
    Stop("testo");
    SetActive(_rollDoughObject.Get(), false);
    isDoughRolled = true;
    SetActive(pizzaObject(), true);
    // In tap mode the dough pieces were disabled when one was tapped; in drag mode it happens
    // here, so the later ingredient state cannot pick up dough.
    if (!_swipeOff) SetCollidersUnder(_doughObject.Get(), false);
    ReleseObject();
    eng::Log::Info("CafeCooking: the dough is rolled", kTag);
    FillSouceTutorial();
    // Ends the rolling, and the state stays at NONE through the sauce step until MoveMenuToTable's
    // chain opens the ingredients.
    _cafeCookingState = State::NONE;
}

// --- sauce and card ---

void CookingPizzaController::FillSouceTutorial() {
    _time = PlayEffect("qv-64");
    // The wait equals the value returned by PlayEffect, so wiping is allowed and the second voice
    // starts when the first has had its time.
    Push(After(_time, Bound(this, [this] {
                   startCleaning = true;
                   PlayEffect("qv-66");
                   if (_useSouse.size() >= 2) ShowFinger(_useSouse[0], _useSouse[1]);
                   eng::Log::Info("CafeCooking: the sauce may be wiped", kTag);
               })));
}

// Opens the ingredient part in a chain where each step waits for the one before: the card slides
// in for 1.2 s, the back light grows for 0.5 s, the voice explains the card, and then ingredients
// may be taken.
void CookingPizzaController::MoveMenuToTable() {
    eng::GameObject* card = menuCard();
    if (!card) return;
    if (_finger) _finger->Stop();
    eng::Log::Info("CafeCooking: the sauce is on; the card comes", kTag);
    card->SetActive(true);
    Push(eng::tween::MoveX(card->transform(), -3.5f, 1.2f)
             .SetEase(eng::Ease::OutBounce)
             .SetLink(&gameObject())
             .OnComplete(Bound(this, [this] {
                 // Still set from the dough; OnTouchDown would turn down the ingredients if it
                 // stayed so.
                 _ingredientTargetReached = false;
                 SetCollidersUnder(_ingredientsContainers.Get(), true);
                 // From here on pieces fly to the pizza and are measured against it, no longer
                 // against the board.
                 _targetObject = pizzaObject();
                 eng::GameObject* bar = _backlight.Get();
                 if (!bar) return;
                 const float z = bar->transform().LocalScale().z;
                 Push(eng::tween::Scale(bar->transform(), {1.9f, 2.05f, z}, 0.5f)
                          .SetLink(&gameObject())
                          .OnComplete(Bound(this, [this] {
                              ScaleIngridientInMenu(1.1f);
                              _time = PlayEffect("qv-69");
                              ShowFinger({-5.55f, 2.53f, 0}, {-1.72f, 2.53f, 0});
                              Push(After(_time, Bound(this, [this] {
                                             // Opened after the explanation, so a touch during the
                                             // voice is ignored even though the trays' colliders
                                             // are already on.
                                             _cafeCookingState = State::MOVE_INGREDIENT_STATE;
                                             eng::GameObject* first = _firstNeedIngridient.Get();
                                             if (_swipeOff) {
                                                 PlayEffect("qv-70");
                                                 Pulse(first, 0.52f, 0.47f);
                                             } else {
                                                 PlayEffect("qv-116");
                                                 if (first && _pizzaContainer)
                                                     ShowFinger(first->transform().Position(),
                                                                _pizzaContainer->transform().Position());
                                             }
                                             eng::Log::Info("CafeCooking: the ingredients may be taken",
                                                            kTag);
                                         })));
                          })));
             })));
}

void CookingPizzaController::ScaleIngridientInMenu(float scale) {
    // Acts on whatever group is current and skips parts that the card lacks.
    for (eng::GameObject* o : {_ingridientName.Get(), _substrate.Get(), _currIngridientMenu.Get()})
        if (o) Push(ScaleTo(o, scale, 0.5f).SetLink(&gameObject()));
}

// --- ingredients ---

void CookingPizzaController::SelectGroup(int index) {
    // Card and pizza groups are matched by child index, so both must list the ingredients in the
    // same order. The label and the substrate are found by the card group's name instead.
    _currProduct = index;
    _currIngridientMenu = ChildOf(_menuIngridients.Get(), index);
    _currIngridientPizza = ChildOf(_pizzaIngridients.Get(), index);
    eng::GameObject* card = menuCard();
    const std::string name = _currIngridientMenu ? _currIngridientMenu->Name() : std::string();
    _ingridientName = card && !name.empty() ? card->FindChild("ingridient_name/" + name) : nullptr;
    _substrate = card && !name.empty() ? card->FindChild("substrates/" + name) : nullptr;
}

void CookingPizzaController::PlaceIngredient(eng::GameObject* copy) {
    if (copy) {
        // The copy is hidden and reset, not destroyed, because the same object is used again for
        // the next unit of this ingredient.
        copy->SetActive(false);
        SetSpriteOrder(copy, 10);
        copy->transform().SetPosition({0, 0, 0});
    }
    // Must come before SetIngridient, which may move on to the next group; the new piece would
    // then appear in the wrong one.
    ActiveRandIngridient(pizzaObject(), copy ? copy->Name() : std::string());
    SetIngridient();
    _ingredientTargetReached = false;
    _cafeCookingState = State::MOVE_INGREDIENT_STATE;
}

void CookingPizzaController::ActiveRandIngridient(eng::GameObject* /*pizza*/, const std::string& ingredient) {
    eng::GameObject* group = _currIngridientPizza.Get();
    // Pieces already shown are left out, so each placement adds a new one.
    std::vector<eng::GameObject*> hidden;
    for (int i = 0; group && i < group->ChildCount(); ++i)
        if (!group->Child(i)->ActiveSelf()) hidden.push_back(group->Child(i));
    // A group with fewer pieces than the card has units would draw from an empty range.
    if (hidden.empty()) {
        eng::Log::Error("no hidden piece of \"" + ingredient + "\" left on the pizza", kTag);
        return;
    }
    const int n = static_cast<int>(hidden.size());
    // With three hidden pieces the draw gives index 0 or 1, so the last hidden one is left until
    // it is alone.
    eng::GameObject* piece =
        hidden[static_cast<std::size_t>(n > 1 ? eng::Rng().RangeExclusive(0, n - 1) : 0)];
    const eng::Vector3 own = piece->transform().LocalScale();
    // Shrunk to nothing before it is shown, so the piece grows in without a flash at full size.
    // Its own scale is saved first because pieces may differ in size.
    piece->transform().SetLocalScale({0, 0, own.z});
    piece->SetActive(true);
    Push(eng::tween::Scale(piece->transform(), own, 0.25f).SetLink(&gameObject()));
}

// Ticks one unit off the card and closes the group after its last unit. With three units the
// placements use index 0, 1 and 2, and index 2 equals the child count minus one, which moves on to
// the next group or to the end.
void CookingPizzaController::SetIngridient() {
    eng::GameObject* group = _currIngridientMenu.Get();
    if (!group) return;
    int index = -1;
    for (int i = 0; i < group->ChildCount() && index < 0; ++i) {
        eng::GameObject* unit = group->Child(i);
        if (!unit->ActiveSelf()) continue;
        // A used unit stays active while it shrinks for 0.25 s, so being active does not yet mean
        // it is free; the list of names settles it. Unit names must therefore differ across the
        // whole card.
        if (std::find(_alreadyUsed.begin(), _alreadyUsed.end(), unit->Name()) != _alreadyUsed.end()) continue;
        index = i;
    }
    if (index < 0) return;
    eng::GameObject* unit = group->Child(index);
    _alreadyUsed.push_back(unit->Name());
    const eng::Ref<eng::GameObject> unitRef = unit;
    const float z = unit->transform().LocalScale().z;
    Push(eng::tween::Scale(unit->transform(), {0, 0, z}, 0.25f)
             .SetEase(eng::Ease::OutBounce)
             .SetLink(&gameObject())
             .OnComplete(Bound(this, [unitRef] { SetActive(unitRef.Get(), false); })));
    eng::Log::Info("CafeCooking: " + unit->Name() + " is on the pizza", kTag);
    if (index != group->ChildCount() - 1) return;
    // The pizza may have more pieces than the card has units: with five pieces and three units,
    // the remaining two appear here.
    if (eng::GameObject* pieces = _currIngridientPizza.Get())
        for (int i = 0; i < pieces->ChildCount(); ++i) pieces->Child(i)->SetActive(true);
    const int groups = _menuIngridients ? _menuIngridients->ChildCount() : 0;
    // With four groups, index 3 is the last: 3 + 1 is not below 4, so the pizza is finished.
    if (_currProduct + 1 < groups)
        SetNextIngridient(_currProduct + 1);
    else
        CheckLastProduct();
}

void CookingPizzaController::SetNextIngridient(int index) {
    // The old group's parts must shrink back before SelectGroup replaces the references to them,
    // or they would stay enlarged.
    ScaleIngridientInMenu(1);
    SelectGroup(index);
    eng::GameObject* bar = _backlight.Get();
    eng::GameObject* label = ChildOf(_ingridientsName.Get(), index);
    if (!bar || !label) {
        NextIngredientHint();
        return;
    }
    // Moves the back light to the height of the new label. Local coordinates fit here because the
    // two are children of the same card.
    Push(eng::tween::LocalMoveY(bar->transform(), label->transform().LocalPosition().y, 0.5f)
             .SetEase(eng::Ease::Linear)
             .SetLink(&gameObject())
             .OnComplete(Bound(this, [this] { NextIngredientHint(); })));
}

void CookingPizzaController::NextIngredientHint() {
    ScaleIngridientInMenu(1.1f);
    eng::GameObject* group = _currIngridientPizza.Get();
    // The tray is found by the name of the pizza's group, the same name the choice is tested
    // against, so the hint points at what will be accepted.
    eng::GameObject* tray =
        group && _ingredientsContainers ? _ingredientsContainers->FindChild(group->Name()) : nullptr;
    if (!tray) return;
    if (_swipeOff) {
        Pulse(tray, 0.52f, 0.47f);
    } else if (_pizzaContainer) {
        ShowFinger(tray->transform().Position(), _pizzaContainer->transform().Position());
    }
}

void CookingPizzaController::CheckLastProduct() {
    eng::GameObject* pizza = pizzaObject();
    // Parsley is an extra that is not on the card's list, and a pizza without it simply skips
    // this.
    if (eng::GameObject* parsley = pizza ? pizza->FindChild("parsley") : nullptr) {
        parsley->SetActive(true);
        for (int i = 0; i < parsley->ChildCount(); ++i) parsley->Child(i)->SetActive(true);
    }
    _isDragable = false;
    // PlaceIngredient sets MOVE_INGREDIENT_STATE again after this returns, so it is the disabled
    // colliders that keep more ingredients from being taken.
    SetCollidersUnder(_ingredientsContainers.Get(), false);
    ScaleIngridientInMenu(1);
    eng::Log::Info("CafeCooking: the pizza is ready", kTag);
    _tweenCallback = After(
        0.5f, Bound(this, [this] {
            eng::GameObject* card = menuCard();
            if (!card) return;
            Push(eng::tween::Move(card->transform(), {-11.55f, 0.95f, card->transform().Position().z}, 1.2f)
                     .SetLink(&gameObject())
                     .OnComplete(Bound(this, [this] {
                         // Both flags must be set before the switch: this one tells the spawner
                         // that a pizza is coming back, and _backToSorterScene makes OnDestroy
                         // keep the order.
                         CafeSettings::isSpawnClient = true;
                         _backToSorterScene = true;
                         Quillo::SceneLoader::SwitchToScene(Quillo::Scenes::CafeSorter, -1);
                     })));
        }));
}

void CookingPizzaController::SetCollidersUnder(eng::GameObject* parent, bool enabled) {
    if (!parent) return;
    std::vector<eng::Collider2D*> colliders;
    // The second argument includes inactive children, so a hidden object is already in the right
    // state when it is shown.
    parent->GetComponentsInChildren(colliders, true);
    for (eng::Collider2D* c : colliders) c->SetEnabled(enabled);
}

// --- end ---

void CookingPizzaController::TimeIsOverHandler() {
    // Records the end and hides the clock but leaves the cooking state alone, so the pizza in hand
    // can still be finished and brought back.
    CafeSettings::endOfGame = true;
    TimeController::Instance()->HideTimer(kTimerHidden, 1);
}

void CookingPizzaController::OnDestroy() {
    // Leaving by another way drops the order, so the delivery scene does not look for a client
    // whose pizza was not made.
    if (!_backToSorterScene) {
        CafeSettings::pizzaName = "NONE";
        CafeSettings::spawnClientName = "NONE";
        CafeSettings::isSpawnClient = false;
    }
    if (TimeController* timer = TimeController::InstanceIfMade()) {
        // The handler is added in InitStart, so a controller destroyed before that has nothing to
        // remove.
        if (_subscribed)
            timer->TimeIsOverEvent.Remove(eng::Bind(this, &CookingPizzaController::TimeIsOverHandler));
        timer->DeactivateTimer();
        timer->HideTimer(kTimerHidden, 1);
        timer->StopCount();
    }
    _subscribed = false;
    // The callbacks use objects of this scene, so the tweens are stopped before those objects are
    // gone.
    for (const eng::Tween& t : _destroyableTweens) t.Kill(false);
    _destroyableTweens.clear();
    // These two are kept in fields of their own and are not in the list killed above.
    Extensions::Extensions::KillIfPlaying(_tweenCallback, false);
    Extensions::Extensions::KillIfPlaying(_rollingDough, false);
    StopPulse();
    if (_finger) _finger->Stop();
    _finger.reset();
    if (PopUpController* popUp = PopUpController::InstanceIfMade()) popUp->DeactivatePopUpMenu();
    // Cleared only while it still points here, so a controller that has taken over the slot is not
    // wiped out.
    if (Instance.Get() == this) Instance = {};
    ABaseLevel::OnDestroy();
}

}  // namespace Pastelle::Controllers
