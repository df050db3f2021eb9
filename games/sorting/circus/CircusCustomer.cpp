/*
 * Gives one crowd character a walk, a joy animation and an order, and runs its exit once it is
 * fed. The constructors fill the choice lists, bind the character and copy the controller's walk
 * speed before an order is stored or drawn. From then on the controller drives it: Walk brings it
 * to the counter, and ReceiveOrder calls the next customer, plays the joy and sends this one back
 * to the start point. Tween callbacks hold a bare pointer to the customer, so its owner must keep
 * it alive until its last walk ends.
 */
#include "games/sorting/circus/CircusCustomer.h"

#include <cmath>

#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game_core/common/Extensions.h"
#include "game_core/common/RandomList.h"
#include "games/sorting/circus/CircusSorterController.h"

namespace {
constexpr const char* kHandPath = "Telo/Ruka_2/stuff_ctrlr";
constexpr float kLeaveAfterJoy = 0.8f;
}  // namespace

// Delegates with a null order first, because GetRandomOrder reads the choice lists and the
// controller's ingredient settings, which exist only after the other constructor has run.
CircusCustomer::CircusCustomer(eng::Transform* character, CircusSorterController* controller)
    : CircusCustomer(character, controller, nullptr) {
    _orderedFood = GetRandomOrder();
}

CircusCustomer::CircusCustomer(eng::Transform* character, CircusSorterController* controller,
                               std::shared_ptr<CircusSorterOrder> order)
    : _controller(controller) {
    Fill();
    Take(character);
    if (controller) _walkSpeed = controller->walkSpeed();
    _orderedFood = std::move(order);
}

CircusCustomer::CircusCustomer(std::string name, CircusSorterController* controller,
                               std::shared_ptr<CircusSorterOrder> order)
    : _controller(controller) {
    Fill();
    Name(name);
    if (controller) _walkSpeed = controller->walkSpeed();
    _orderedFood = std::move(order);
}

void CircusCustomer::Fill() {
    allFoodTypes = {CircusSorterFoodType::FOOD_BURGER, CircusSorterFoodType::FOOD_HOTDOG};
    allBunsColors = {CircusSorterBunsColor::COLOR_BLACK, CircusSorterBunsColor::COLOR_WHITE};
    allSauces = {CircusSorterSauce::SAUСE_KETCHUP, CircusSorterSauce::SAUСE_MAYONNAISE, CircusSorterSauce::SAUСE_MUSTARD};
}

// A null character changes nothing, so the customer then has no hand or animator and its name
// stays empty. The name is copied here so that it outlives the character when the scene changes.
void CircusCustomer::Take(eng::Transform* character) {
    if (!character) return;
    _transform = character;
    _hand = character->Find(kHandPath);
    Name(character->gameObject().Name());
    _animator = character->gameObject().GetComponent<eng::Animator>();
}

std::string CircusCustomer::Name() const {
    if (eng::Transform* t = _transform.Get()) return t->gameObject().Name();
    return _name;
}

void CircusCustomer::Name(const std::string& name) {
    if (eng::Transform* t = _transform.Get()) t->gameObject().SetName(name);
    _name = name;
}

bool CircusCustomer::IsWalking() const {
    eng::Animator* a = _animator.Get();
    return a && a->GetBool("isWalking");
}

void CircusCustomer::IsWalking(bool value) {
    if (eng::Animator* a = _animator.Get()) a->SetBool("isWalking", value);
}

// Runs two tweens of equal length: the move, whose completion stops the walking animation, and a
// separate timer for the caller. The caller can set its own completion step on the timer without
// displacing the one that ends the animation. With no character the timer lasts zero seconds, so
// the caller's chain still goes on.
eng::Tween CircusCustomer::Walk(const eng::Transform& endPoint, const eng::Transform* startPoint) {
    eng::Transform* t = _transform.Get();
    const eng::Vector3 end = endPoint.Position();
    if (!t) return eng::tween::Timer(0);
    IsWalking(true);
    if (startPoint) {
        t->SetPosition(startPoint->Position());
        t->SetLocalScale(startPoint->LocalScale());
    }
    // Faces where it goes and keeps its size (the x scale's sign turns, its size stays).
    eng::Vector3 scale = t->LocalScale();
    // The start point has to be applied before this, since facing and duration both use the
    // current position. Going from x = -8 to x = 0 at speed 4 gives a positive x scale and 2
    // seconds.
    const float size = std::fabs(scale.x);
    scale.x = end.x > t->Position().x ? size : -size;
    t->SetLocalScale(scale);
    const float duration = _walkSpeed > 0 ? (end - t->Position()).Length() / _walkSpeed : 0;
    eng::tween::Move(*t, end, duration)
        .SetEase(eng::Ease::Linear)
        .SetLink(&t->gameObject())
        .OnComplete([this, held = _transform] {
            if (held) IsWalking(false);
        });
    return eng::tween::Timer(duration);
}

float CircusCustomer::PlayJoy() {
    eng::Animator* a = _animator.Get();
    if (a) a->SetTrigger("happy");
    const float length = Extensions::Extensions::GetCurrentClipLength(a, "joy_2_foot");
    auto laugh = eng::tween::DelayedCall(
        length / 2,
        [] { AudioPlayer::Instance()->Play(eng::Rng().RangeFloat(0.0f, 1.0f) < 0.5f ? "Smex 1" : "smex 2", 0, 1, false); },
        eng::TimeMode::Scaled);
    if (eng::Transform* t = _transform.Get()) laugh.SetLink(&t->gameObject());
    return length;
}

void CircusCustomer::ReceiveOrder() {
    if (eng::Animator* a = _animator.Get()) a->SetBool("takenFood", true);
    // By the time this returns, the controller's current customer may already be the next one, so
    // everything below works on this object's own character.
    if (_controller) _controller->CallCustomer();
    const float joy = PlayJoy();
    eng::Transform* t = _transform.Get();
    if (!t || !_controller) return;
    // Leaves 0.8 seconds after the clip, so a 2 second joy starts the walk at 2.8 seconds. The
    // character is checked again then, as it may be gone.
    eng::tween::DelayedCall(
        joy + kLeaveAfterJoy,
        [this, held = _transform] {
            if (!held || !_controller) return;
            if (eng::Transform* start = _controller->startPoint()) Walk(*start);
        },
        eng::TimeMode::Scaled)
        .SetLink(&t->gameObject());
}

std::shared_ptr<CircusSorterOrder> CircusCustomer::GetRandomOrder() {
    auto& rng = eng::Rng();
    const auto food = allFoodTypes[static_cast<std::size_t>(rng.RangeExclusive(0, static_cast<int>(allFoodTypes.size())))];
    const auto colour =
        allBunsColors[static_cast<std::size_t>(rng.RangeExclusive(0, static_cast<int>(allBunsColors.size())))];
    const auto sauce = allSauces[static_cast<std::size_t>(rng.RangeExclusive(0, static_cast<int>(allSauces.size())))];
    // Three ingredients are used when there is no controller to ask.
    int count = 3;
    // The upper bound is exclusive, hence the + 1: limits of 2 and 3 become the range 2 to 4,
    // which yields 2 or 3.
    if (_controller)
        count = _controller->isRandomIngridientsCount()
                    ? rng.RangeExclusive(_controller->minIngridients(), _controller->maxIngridients() + 1)
                    : _controller->defaultIngridientsCount();
    Extensions::RandomList<CircusSorterIngridient> bag(
        {CircusSorterIngridient::INGRIDIENT_SAUSAGE, CircusSorterIngridient::INGRIDIENT_CABBAGE,
         CircusSorterIngridient::INGRIDIENT_TOMATO, CircusSorterIngridient::INGRIDIENT_CHEESE,
         CircusSorterIngridient::INGRIDIENT_ONION, CircusSorterIngridient::INGRIDIENT_CUCUMBER});
    std::vector<CircusSorterIngridient> ingridients;
    for (int i = 0; i < count; ++i) ingridients.push_back(bag.Get());
    return std::make_shared<CircusSorterOrder>(food, colour, std::move(ingridients), sauce);
}
