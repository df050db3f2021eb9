#pragma once
// The circus cooking scene: the child builds the ordered burger or hot dog in a fixed sequence, the
// bun pair of the right food and colour onto the plate, the ordered sauce chosen and painted on the
// bun, the ingredients in the order of the recipe tab, the top bun; a second after the food closes,
// the order, the customer and the served count go back through the scene-to-scene buffer to the
// stand. Five-plus children drag things; younger children tap them. The countdown started at the
// stand goes on here; its end only hides the timer (the stand decides the end of the game).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game_core/scenes/BaseSceneController.h"
#include "games/sorting/circus/CircusSorterTab.h"
#include "games/sorting/circus/CircusSorterTypes.h"

namespace eng {
class Collider2D;
class GameObject;
class Registry;
class SpriteRenderer;
class Transform;
}  // namespace eng
class CircusCustomer;
class PaintingAlpha;

enum class CircusSorterCookingState : int {
    STATE_TAKE_BUN_BOTTOM = 0,
    STATE_TAKE_INGRIDIENTS = 1,
    STATE_SELECT_SAUCE = 2,
    STATE_DRAW_SAUCE = 3,
    STATE_TAKE_BUN_TOP = 4,
    STATE_ALL_DONE = 5
};

class CicrusSorterCookingController : public BaseSceneController {
public:
    static constexpr int kFirstSortingOrder = 6;

    CicrusSorterCookingController();
    ~CicrusSorterCookingController() override;

    // Scene data fields.
    float _foodFlySpeed = 1.8f;
    eng::Ref<eng::GameObject> _gridIngridients;
    eng::Ref<eng::GameObject> _plate;
    eng::Ref<eng::GameObject> _hotDogBunTopTablePoint, _hotDogBunBottomTablePoint;
    eng::Ref<eng::GameObject> _burgerBunTopTablePoint, _burgerBunBottomTablePoint;
    eng::Ref<eng::SpriteRenderer> _topBunBurgerWhiteSR, _bottomBunBurgerWhiteSR, _topBunBurgerBlackSR,
        _bottomBunBurgerBlackSR, _topBunHotDogWhiteSR, _bottomBunHotDogWhiteSR, _topBunHotDogBlackSR,
        _bottomBunHotDogBlackSR;
    eng::Ref<eng::Collider2D> _mustardCollider, _mayonnaiseCollider, _ketchupCollider;
    eng::Ref<eng::SpriteRenderer> _hotDogSauceDrawSprite, _burgerSauceDrawSprite;
    std::string _mayonnaiseColorHex = "#F9ECC9FF";
    std::string _ketchupColorHex = "#D24343FF";
    std::string _mustardColorHex = "#FFE200FF";
    eng::Ref<eng::GameObject> _tabTransform;
    // Tab rows: the icon sprite's name and the row's name.
    std::string _burgerBlackBottomSprite, _burgerBlackBottomName = "Burger bun";
    std::string _burgerBlackTopSprite, _burgerBlackTopName = "Burger bun";
    std::string _burgerWhiteBottomSprite, _burgerWhiteBottomName = "Burger bun";
    std::string _burgerWhiteTopSprite, _burgerWhiteTopName = "Burger bun";
    std::string _hotDogBlackBottomSprite, _hotDogBlackBottomName = "Hotdog bun";
    std::string _hotDogBlackTopSprite, _hotDogBlackTopName = "Hotdog bun";
    std::string _hotDogWhiteBottomSprite, _hotDogWhiteBottomName = "Hotdog bun";
    std::string _hotDogWhiteTopSprite, _hotDogWhiteTopName = "Hotdog bun";
    std::string _ketchupSprite, _ketchupName = "Ketchup";
    std::string _mayonnaiseSprite, _mayonnaiseName = "Mayonnaise";
    std::string _mustardSprite, _mustardName = "Mustard";
    std::string _tomatoSprite, _tomatoName = "Tomato";
    std::string _cabbageSprite, _cabbageName = "Cabbage";
    std::string _onionSprite, _onionName = "Onion";
    std::string _cheeseSprite, _cheeseName = "Cheese";
    std::string _mushroomsSprite, _mushroomsName = "Cucumber";  // the cucumber row
    std::string _hotdogSausageSprite, _hotdogSausageName = "Hotdog sausage";
    std::string _burgerSausageSprite, _burgerSausageName = "Burger sausage";
    eng::Ref<eng::GameObject> _foodPartsParent;
    eng::Ref<eng::GameObject> _ingridientsParent, _sausages;

    void Awake() override;
    void OnDestroy() override;

    void OnTimeEnded();
    void DestroyTimer();
    void OnSaucePaintFinished();

    // For the scene's tests and scripted players.
    CircusSorterCookingState State() const { return _sceneState; }
    const std::shared_ptr<CircusSorterOrder>& order() const { return _order; }
    const std::shared_ptr<CircusCustomer>& orderedCustomer() const { return _orderedCustomer; }
    int customersServed() const { return _customersServed; }
    const std::vector<CircusSorterIngridient>& ingridientsLeft() const { return _ingridientsLeft; }
    const CircusSorterTab* tab() const { return _circusSorterTab ? &*_circusSorterTab : nullptr; }
    int lastSpriteOrder() const { return _lastSpriteOrder; }
    bool saucePainted() const { return _saucePainted; }
    bool timerLetGo() const { return _destroyedTimer; }
    eng::Collider2D* chosenSauceCollider() const { return _chosenSauceCollider.Get(); }
    eng::Collider2D* foodBottomCollider() const { return _foodBottomCollider.Get(); }
    eng::Collider2D* foodTopCollider() const { return _foodTopCollider.Get(); }
    eng::SpriteRenderer* drawRenderer() const { return _drawRenderer.Get(); }
    // The source object a child touches for an ingredient of this food; none when there is none.
    eng::GameObject* SourceOf(CircusSorterIngridient ingridient) const;
    // The bun pair of the order on the table.
    eng::GameObject* OrderedPair() const;

protected:
    void SUpdate() override;

private:
    void Push(eng::Tween tween);
    void LoadOrder();
    void LayerBunsAndHint();
    eng::SpriteRenderer* BunSprite(bool top) const;
    void TakeCounter(eng::SpriteRenderer* sprite);
    void TakeCounter(eng::GameObject* object);
    void DragStep();
    // The drop of the dragged object: the collider under the finger with the object's own one off.
    eng::Collider2D* DropTarget(eng::GameObject& dragged);
    void SendBack(eng::GameObject& dragged);
    void StepTakeBunBottom();
    void StepSelectSauce();
    void StepDrawSauce();
    void StepTakeIngridients();
    void StepTakeBunTop();
    void OnBunsDropped(eng::GameObject& pair);
    bool Wanted(CircusSorterIngridient ingridient) const;
    std::optional<CircusSorterIngridient> Names(const eng::Collider2D* c) const;
    eng::GameObject* TakePiece(CircusSorterIngridient ingridient);
    void ReturnPiece(eng::GameObject& piece);
    void OnIngridientDropped(eng::GameObject& piece, CircusSorterIngridient ingridient);
    void ShowSourceHint(CircusSorterIngridient ingridient);
    void CancelAutoClose();
    void OnBunTopClosed();
    void Tick(eng::GameObject* item);
    void NextRow();
    bool FivePlus() const { return _fivePlus; }

    std::shared_ptr<CircusSorterOrder> _order;
    CircusSorterCookingState _sceneState = CircusSorterCookingState::STATE_TAKE_BUN_BOTTOM;
    eng::Tween _topBunToBottomTween;
    eng::Ref<eng::SpriteRenderer> _drawRenderer;
    std::optional<CircusSorterTab> _circusSorterTab;
    eng::Ref<eng::GameObject> _orderTabTopBun, _orderTabBottomBun, _orderSauce;
    std::vector<eng::Ref<eng::GameObject>> _orderIngridients;
    eng::Ref<eng::Collider2D> _chosenSauceCollider;
    eng::Ref<eng::Collider2D> _foodBottomCollider, _foodTopCollider;
    std::vector<CircusSorterIngridient> _ingridientsLeft;
    std::shared_ptr<CircusCustomer> _orderedCustomer;
    std::vector<eng::Tween> _destroyableTweens;
    int _customersServed = 0;
    eng::Tween _introSpeechTween;
    int _lastSpriteOrder = kFirstSortingOrder;
    bool _destroyedTimer = false;
    bool _saucePainted = false;
    bool _subscribed = false;
    bool _fivePlus = false;
    bool _autoCloseCancelled = false;
    PaintingAlpha* _painting = nullptr;
    // The piece being dragged and the ingredient it is.
    std::optional<CircusSorterIngridient> _draggedIngridient;
};

namespace Quillo {
void RegisterCircusCookingTypes(eng::Registry& registry);
}  // namespace Quillo
