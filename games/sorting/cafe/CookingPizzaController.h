#pragma once
// The pizza kitchen, the second scene of the cafe pizza game: the child puts a dough piece on the
// board, rolls it out, wipes the sauce free (`MaskCamera`), then puts the recipe card's ingredients on
// the pizza in the card's order; the card slides away and the game goes back to the delivery scene,
// where the pizza is baked and handed over. The youngest tap where the others drag. The countdown of
// the delivery scene goes on here; this scene never ends the game.
//
// Delayed calls run in unscaled time; tweens follow the time scale.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "game_core/scenes/ABaseLevel.h"
#include "game_core/tutorial/FingerTutorial.h"
#include "games/sorting/cafe/CafeCookingState.h"

namespace Pastelle::Controllers {

class CookingPizzaController : public Pastelle::Common::ABaseLevel {
public:
    // The controller of the loaded scene; none once it is gone.
    static inline eng::Ref<CookingPizzaController> Instance;

    // Scene data: start and end of the rolling hint and of the sauce hint (world points).
    std::vector<eng::Vector3> _rollDough;
    std::vector<eng::Vector3> _useSouse;

    // The sauce may be wiped now; the mask camera reads it every frame and clears it when done.
    bool startCleaning = false;
    bool isDoughRolled = false;

    // Brings the recipe card to the table and starts the ingredients (the sauce is revealed).
    void MoveMenuToTable();
    void TimeIsOverHandler();

    // What tests and scripted players read.
    CafeCookingState state() const { return _cafeCookingState; }
    const std::string& pizza() const { return _pizza; }
    bool tapMode() const { return _swipeOff; }
    bool ingredientOnItsWay() const { return _ingredientTargetReached; }
    bool backToSorterScene() const { return _backToSorterScene; }
    int currentProduct() const { return _currProduct; }
    const std::vector<std::string>& alreadyUsed() const { return _alreadyUsed; }
    // The card's group and the pizza's group of the current ingredient.
    eng::GameObject* currIngridientMenu() const { return _currIngridientMenu.Get(); }
    eng::GameObject* currIngridientPizza() const { return _currIngridientPizza.Get(); }
    eng::GameObject* ingredientsContainers() const { return _ingredientsContainers.Get(); }
    eng::GameObject* rollDoughObject() const { return _rollDoughObject.Get(); }
    eng::GameObject* boardObject() const { return _boardObject.Get(); }
    eng::GameObject* pizzaObject() const;
    eng::GameObject* menuCard() const;
    const Quillo_Tutorials::FingerTutorial* finger() const { return _finger.get(); }

    void OnDestroy() override;

protected:
    void InitAwake() override;
    void InitStart() override;
    void OnTouchDown() override;
    void OnTouch() override;
    void OnTouchUp() override;

private:
    void ShowDoughTutorial();
    void ChechIngredientSelection();
    void MoveChoiceProductToPizza();
    void OnIngredientDrag();
    void CheckIngredientPos();
    void MoveIngredientToBack();
    void DoughReachedBoard(eng::GameObject* dough);
    void RollDoughBySwipe();
    void MoveRollingPin();
    void DoughRolled();
    void FillSouceTutorial();
    void Refuse(const std::string& offered);
    void PlaceIngredient(eng::GameObject* copy);
    void ActiveRandIngridient(eng::GameObject* pizza, const std::string& ingredient);
    void SetIngridient();
    void SetNextIngridient(int index);
    void SelectGroup(int index);
    void NextIngredientHint();
    void ScaleIngridientInMenu(float scale);
    void CheckLastProduct();
    void Pulse(eng::GameObject* target, float a, float b);
    void StopPulse();
    void ShowFinger(eng::Vector3 from, eng::Vector3 to);
    void FadePin(float alpha);
    void SetCollidersUnder(eng::GameObject* parent, bool enabled);
    eng::Vector3 TouchWorldPoint() const;
    eng::Tween After(float seconds, eng::Delegate<> step);
    void Push(const eng::Tween& tween) { _destroyableTweens.push_back(tween); }

    eng::Ref<eng::GameObject> _boardObject;
    eng::Ref<eng::GameObject> _rollDoughObject;
    eng::Ref<eng::GameObject> _pizzaContainer;
    eng::Ref<eng::GameObject> _menuListContainer;
    eng::Ref<eng::GameObject> _rollingPin;
    eng::Ref<eng::GameObject> _targetObject;
    eng::Ref<eng::GameObject> _ingredientsList;
    eng::Ref<eng::GameObject> _doughObject;
    eng::Ref<eng::GameObject> _pizzaIngridients;
    eng::Ref<eng::GameObject> _menuIngridients;
    eng::Ref<eng::GameObject> _backlight;
    eng::Ref<eng::GameObject> _ingridientsName;
    eng::Ref<eng::GameObject> _currIngridientMenu;
    eng::Ref<eng::GameObject> _currIngridientPizza;
    eng::Ref<eng::GameObject> _ingredientsContainers;
    eng::Ref<eng::GameObject> _firstNeedIngridient;
    eng::Ref<eng::GameObject> _ingridientName;
    eng::Ref<eng::GameObject> _substrate;
    eng::Ref<eng::GameObject> _doughHintPiece;
    eng::Vector2 _currScale{};
    eng::Tween _tweenCallback;
    eng::Tween _rollingDough;
    float _time = 0;
    int _currProduct = 0;
    bool _ingredientTargetReached = false;
    bool _backToSorterScene = false;
    bool _moveOne = false;
    bool _showOne = false;
    bool _swipeOff = false;
    bool _subscribed = false;
    std::vector<eng::Tween> _destroyableTweens;
    CafeCookingState _cafeCookingState = CafeCookingState::NONE;
    std::string _pizza;
    std::vector<std::string> _alreadyUsed;
    std::unique_ptr<Quillo_Tutorials::FingerTutorial> _finger;
    std::map<std::string, eng::Ref<eng::GameObject>> _pizzasAssortment;
    std::map<std::string, eng::Ref<eng::GameObject>> _menusList;
};

}  // namespace Pastelle::Controllers
