#pragma once
// The beach feeding game: visitors sit down and order drinks and fruits from the icebox. Adds to the
// feeding base the beach's ten food pools, its three idle figures, the cupid's targets, the voiced
// introduction and the icebox's doors.
#include "engine/core/Ref.h"
#include "games/feeding/base/BaseFeedingController.h"
#include "games/feeding/beach/BeachFood.h"

namespace eng {
class Animator;
}
class BeachIcebox;

extern template class Feeding::BaseFeedingController<BeachFood>;
extern template class Feeding::Customer<BeachFood>;
extern template class Feeding::Tray<BeachFood>;

class BeachController : public Feeding::BaseFeedingController<BeachFood> {
public:
    static constexpr int kFoodCopies = 6;

    // Scene data.
    eng::Ref<BeachIcebox> _icebox;
    eng::Ref<eng::Animator> _pumaPapaAnimator;
    eng::Ref<eng::Animator> _leoDadAnimator;
    eng::Ref<eng::Animator> _leoMomAnimator;
    // The objects the food pools copy (the pools switch them off).
    eng::Ref<eng::GameObject> drinkYellow, drinkRed, drinkGreen, drinkOrange;
    eng::Ref<eng::GameObject> fruitDarkblue, fruitGreen, fruitOrange, fruitStrange, fruitPink, fruitBrown;

protected:
    void LoadInfo() override;
    void FUpdate() override;
};
