/*
 * Prepares the beach game and turns presses into taps on the icebox. LoadInfo starts the idle
 * figures, schedules two voice lines one after the other and gives the base a pool for each food.
 * FUpdate finds the collider under a press and leaves it to the icebox to decide whether it
 * matters. The templates of the feeding base are also instantiated here for the beach's foods.
 */
#include "games/feeding/beach/BeachController.h"

#include "audio/player/AudioPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/tween/Tweens.h"
#include "games/feeding/beach/BeachIcebox.h"

// The header declares these three as extern, so sources that include it rely on this one for the
// code. Dropping a line leaves link errors.
template class Feeding::BaseFeedingController<BeachFood>;
template class Feeding::Customer<BeachFood>;
template class Feeding::Tray<BeachFood>;

namespace {
// Made at start-up, not at a game's first look-up mid-play.
const auto kBeachFoodNames = [] {
    using F = BeachFood;
    // A food added to the enum needs its own row here, as the compiler does not check that the
    // table is complete.
    return std::vector<std::pair<F, std::string_view>>{
        {F::FOOD_DRINK_YELLOW, "FOOD_DRINK_YELLOW"},     {F::FOOD_DRINK_RED, "FOOD_DRINK_RED"},
        {F::FOOD_DRINK_GREEN, "FOOD_DRINK_GREEN"},       {F::FOOD_DRINK_ORANGE, "FOOD_DRINK_ORANGE"},
        {F::FOOD_FRUIT_DARKBLUE, "FOOD_FRUIT_DARKBLUE"}, {F::FOOD_FRUIT_GREEN, "FOOD_FRUIT_GREEN"},
        {F::FOOD_FRUIT_ORANGE, "FOOD_FRUIT_ORANGE"},     {F::FOOD_FRUIT_STRANGE, "FOOD_FRUIT_STRANGE"},
        {F::FOOD_FRUIT_PINK, "FOOD_FRUIT_PINK"},         {F::FOOD_FRUIT_BROWN, "FOOD_FRUIT_BROWN"}};
}();
}  // namespace

// The table is built during static initialisation, so a static initialiser in another source must
// not call this: the order between sources is not fixed.
const std::vector<std::pair<BeachFood, std::string_view>>& eng::EnumNames<BeachFood>::Get() {
    return kBeachFoodNames;
}

void BeachController::LoadInfo() {
    // Out of step with each other.
    if (_leoDadAnimator) _leoDadAnimator->Play("idle_chill_out", 0, 0.3f);
    if (_leoMomAnimator) _leoMomAnimator->Play("idle_chill_out", 0, 0.6f);
    if (_pumaPapaAnimator) _pumaPapaAnimator->Play("idle_chill_out", 0, 0.9f);
    // Only these two figures become cupid targets, and one missing from the scene is skipped.
    for (eng::Animator* figure : {_leoMomAnimator.Get(), _pumaPapaAnimator.Get()})
        if (figure) _cupidTargets.emplace_back(&figure->gameObject());
    PushTween(eng::tween::DelayedCall(
        1,
        [this] {
            // The value returned by the first line is the delay before the second, which is why
            // the calls are nested. If it is 2.5, the second line starts 3.5 seconds after
            // LoadInfo.
            const float first = AudioPlayer::Instance()->PlaySpeech("qv-32");
            PushTween(eng::tween::DelayedCall(
                first, [] { AudioPlayer::Instance()->PlaySpeech("qv-33"); }, eng::TimeMode::Scaled));
        },
        eng::TimeMode::Scaled));
    using F = BeachFood;
    AddFoodPool(F::FOOD_DRINK_GREEN, drinkGreen.Get(), kFoodCopies);
    AddFoodPool(F::FOOD_DRINK_ORANGE, drinkOrange.Get(), kFoodCopies);
    AddFoodPool(F::FOOD_DRINK_RED, drinkRed.Get(), kFoodCopies);
    AddFoodPool(F::FOOD_DRINK_YELLOW, drinkYellow.Get(), kFoodCopies);
    AddFoodPool(F::FOOD_FRUIT_BROWN, fruitBrown.Get(), kFoodCopies);
    AddFoodPool(F::FOOD_FRUIT_DARKBLUE, fruitDarkblue.Get(), kFoodCopies);
    AddFoodPool(F::FOOD_FRUIT_GREEN, fruitGreen.Get(), kFoodCopies);
    AddFoodPool(F::FOOD_FRUIT_ORANGE, fruitOrange.Get(), kFoodCopies);
    AddFoodPool(F::FOOD_FRUIT_PINK, fruitPink.Get(), kFoodCopies);
    AddFoodPool(F::FOOD_FRUIT_STRANGE, fruitStrange.Get(), kFoodCopies);
}

void BeachController::FUpdate() {
    if (!mouseDown() || !_icebox) return;
    // No filter is needed here, because TapDoor ignores any collider that is not a door's.
    if (eng::Collider2D* touched = TouchedColliderWorld()) _icebox->TapDoor(touched);
}
