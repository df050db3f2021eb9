#pragma once
// The circus food stand: a customer walks up and orders a burger or a hot dog, the game switches to
// the cooking scene, and back here the same customer waits with the finished food on the counter;
// the child packs it with a tap and hands it over (five-plus children drag it onto the customer,
// two-plus children tap it again), the customer pays 4 coins and the next one walks up and orders.
// The 80 s countdown runs on across both scenes. Every visit makes a new controller: the customer,
// the order and the served count cross to the cooking scene and back in the scene-to-scene buffer.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game_core/common/RandomList.h"
#include "game_core/scenes/BaseSceneController.h"
#include "game_core/tutorial/DragNDrop.h"
#include "game_core/tutorial/Tap.h"
#include "games/sorting/circus/CircusSorterTypes.h"

namespace eng {
class Animator;
class Collider2D;
class SpriteRenderer;
class GameObject;
class Transform;
}  // namespace eng
class CircusCustomer;
namespace eng {
class Registry;
}

class CircusSorterController : public BaseSceneController {
public:
    static constexpr int kGameSeconds = 80;
    static constexpr int kCoinsPerFood = 4;

    CircusSorterController();
    ~CircusSorterController() override;

    // Scene data fields.
    eng::Ref<eng::GameObject> _startPoint;
    eng::Ref<eng::GameObject> _endPoint;
    eng::Ref<eng::GameObject> _charactersParent;
    std::string burgerSpeechName = "cv_qv-16";
    eng::Ref<eng::Collider2D> _bushLCollider, _bushRCollider, _ropesCollider;
    eng::Ref<eng::Animator> _cloudsAnimator;
    bool _isOnDebug = false;
    CircusSorterFoodType _foodType = CircusSorterFoodType::FOOD_HOTDOG;
    CircusSorterBunsColor _color = CircusSorterBunsColor::COLOR_BLACK;
    CircusSorterIngridient _ingridient1 = CircusSorterIngridient::INGRIDIENT_CABBAGE;
    CircusSorterIngridient _ingridient2 = CircusSorterIngridient::INGRIDIENT_CHEESE;
    CircusSorterIngridient _ingridient3 = CircusSorterIngridient::INGRIDIENT_CUCUMBER;
    CircusSorterSauce _sauce = CircusSorterSauce::SAUСE_KETCHUP;
    std::string _characterToCall = "Character_Tovik_mama";
    eng::Ref<eng::GameObject> _foodOrdered;
    eng::Ref<eng::GameObject> _foodReady;
    eng::Ref<eng::GameObject> _finalPackageOffsetDummy;
    int _foodReadyOrderOffset = 200;
    int _foodReadyToHandOffset = 25;
    int _characterOrderOffset = 50;

    void Awake() override;
    void OnDestroy() override;

    // Read by the customers.
    bool isRandomIngridientsCount() const { return _isRandomIngridientsCount; }
    float walkSpeed() const { return _walkSpeed; }
    int minIngridients() const { return _minIngridients; }
    int maxIngridients() const { return _maxIngridients; }
    int defaultIngridientsCount() const { return _defaultIngridientsCount; }
    eng::Transform* startPoint() const;
    eng::Transform* endPoint() const;
    eng::GameObject* charactersParent() const { return _charactersParent.Get(); }

    // A child of the crowd drawn at random (or the one of that name), taken out of the crowd; none
    // when there is none.
    eng::Transform* GetCharacter();
    eng::Transform* GetCharacter(const std::string& characterName);
    void ReturnCharacter(eng::Transform& customerTransform);

    void LoadCustomer();
    void CallCustomer();
    void LoadOrderedFood(const CircusSorterOrder& order);
    void LoadReadyFood(const CircusSorterOrder& order);
    // Shows the parts of a food picture ("ingridients", "buns", "sauce") that make up the order.
    static void LoadOrder(eng::Transform& preparedFoodTransform, const CircusSorterOrder& order);
    bool IsCloudsActive() const { return _isClodsActive; }
    void IsCloudsActive(bool value);
    void ShowFoodInCloud(eng::Transform& orderdFood);
    void OnOrderGiven();
    void GameOver();
    int CalculateStars() const { return StarsFor(_customersServed); }
    // The served count clamped to 1..3; the pop-up pays the stars and two coins more.
    static int StarsFor(int served);
    static int CoinsFor(int stars) { return stars + 2; }
    void OnTimeEnded();
    void DestroyTimer();

    // For the scene's tests and scripted players.
    const std::shared_ptr<CircusCustomer>& currentCustomer() const { return _currentCustomer; }
    const std::shared_ptr<CircusSorterOrder>& order() const { return _order; }
    int customersServed() const { return _customersServed; }
    bool isFoodIn() const { return _isFoodIn; }
    bool isPuttingFoodIn() const { return _isPuttingFoodIn; }
    bool isCustomerServed() const { return _isCustomerServed; }
    bool timeIsOver() const { return _timeIsOver; }
    bool gameOver() const { return _gameOver; }

protected:
    void SUpdate() override;

private:
    void Push(eng::Tween tween);
    void TouchDecoration(eng::Collider2D* c);
    void PackFood(eng::GameObject& food, bool dragHint);
    void ShowReadyHint(bool dragHint);
    void SendBack(eng::GameObject& dragged);
    void RaiseCustomer(int delta);
    static void EnableCharacterCollider(const CircusCustomer& customer);
    void FadeSprites(eng::Transform& root, float alpha, float duration);

    std::shared_ptr<CircusCustomer> _currentCustomer;
    // Customers served in this visit: their joy and walk back still run after the next one is called.
    std::vector<std::shared_ptr<CircusCustomer>> _servedCustomers;
    std::vector<eng::Tween> _destroyableTweens;
    // The hints' gestures, kept and moved for each hint: the scene base replays the hint made for each.
    std::shared_ptr<Tap> _tapHint = std::make_shared<Tap>(eng::Vector3{}, false);
    std::shared_ptr<DragNDrop> _dragHint = std::make_shared<DragNDrop>(eng::Vector3{}, eng::Vector3{}, 0.0f);
    std::vector<eng::SpriteRenderer*> _sprites;  // scratch list of a picture's sprites
    std::vector<std::string> _hotDogSpeechNames;
    std::optional<Extensions::RandomList<std::string>> _randHDogSpeechName;
    eng::Tween _levelTransition;
    bool _isClodsActive = false;
    bool _isPuttingFoodIn = false;
    bool _isFoodIn = false;
    bool _isRandomIngridientsCount = false;
    float _walkSpeed = 4;
    int _minIngridients = 2;
    int _maxIngridients = 3;
    int _defaultIngridientsCount = 3;
    int _customersServed = 0;
    std::shared_ptr<CircusSorterOrder> _order;
    bool _isCustomerServed = false;
    bool _destroyedTimer = false;
    bool _timeIsOver = false;
    bool _subscribed = false;
    bool _gameOver = false;
};

namespace Quillo {
// Lists the stand's component types by the names scene data uses.
void RegisterCircusSorterTypes(eng::Registry& registry);
}  // namespace Quillo
