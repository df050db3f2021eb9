#pragma once
// One diner at the tables behind the forest barbecue: seated by the diners' controller, it plays
// random seated animations without end; some lift the food or the drink from the table and put it
// back (the clips call the four tray events by name).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "game_core/common/RandomList.h"

namespace eng {
class Animator;
class SpriteRenderer;
}  // namespace eng

class SorterBgCustomer : public eng::Component {
public:
    // Scene data: the figure that is moved to the seat and turned (held as a reference).
    eng::Ref<eng::GameObject> _characterTransform;

    void Awake() override;

    // The seat's side of the table.
    void SetTray(eng::GameObject* food, eng::GameObject* drink);
    // Plays one animation from the bag, and the next one after that clip's length (unscaled; a
    // missing clip counts 0 s, so the next starts at the next frame).
    void PlayRandomAnimation();
    // Turns the figure to face the table: at a "left" seat towards +x, at a "right" seat towards -x.
    void CheckScaleBeforePutOnMug(std::string_view pointName);
    // Negates the figure's x scale.
    void FlipCharachter();

    // Animation events.
    void TakeFoodFromTray();
    void PutFoodBackToTray();
    void TakeDrinkFromTray();
    void PutDrinkBackToTray();

    eng::GameObject* foodToEat() const { return _foodToEat.Get(); }
    eng::GameObject* juiceToDrink() const { return _juiceToDrink.Get(); }
    eng::SpriteRenderer* stuffInHand() const { return _stuffInHand.Get(); }
    eng::Animator* animator() const { return _animator.Get(); }
    // The name of the animation playing now; empty before the first.
    std::string_view CurrentAnimation() const;

    static constexpr std::string_view kAnimations[] = {"idle_sit_talk", "forest_drinkin_put_back", "sit_on_chair_joy",
                                                       "forest_eat_put_back", "rjet3"};

private:
    void Take(eng::GameObject* item);

    eng::Ref<eng::GameObject> _foodToEat;
    eng::Ref<eng::GameObject> _juiceToDrink;
    eng::Ref<eng::Animator> _animator;
    // A bag over the indexes of kAnimations, so a draw copies no text.
    std::optional<Extensions::RandomList<int>> _randomAnimations;
    eng::Ref<eng::SpriteRenderer> _stuffInHand;
    eng::Tween _next;
    int _current = -1;
};
