#pragma once
// One customer of the circus food stand: a character taken out of the stand's crowd, with its
// animator, the hand that receives the food, a walk speed and an order. The customer object itself
// travels through the scene-to-scene buffer to the cooking scene and back; the character does not
// (it belongs to the stand scene), so the customer keeps its name to find the character again.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "games/sorting/circus/CircusSorterTypes.h"

namespace eng {
class Animator;
class Transform;
}  // namespace eng
class CircusSorterController;

class CircusCustomer {
public:
    // A new customer for a character of the crowd: it draws its own order.
    CircusCustomer(eng::Transform* character, CircusSorterController* controller);
    // A returning customer: the character found again by name, the order carried back.
    CircusCustomer(eng::Transform* character, CircusSorterController* controller,
                   std::shared_ptr<CircusSorterOrder> order);
    // No character (the stand's debug start), replaced at once by a customer of the form above.
    CircusCustomer(std::string name, CircusSorterController* controller, std::shared_ptr<CircusSorterOrder> order);

    std::vector<CircusSorterFoodType> allFoodTypes;
    std::vector<CircusSorterBunsColor> allBunsColors;
    std::vector<CircusSorterSauce> allSauces;

    const eng::Ref<eng::Transform>& transform() const { return _transform; }
    eng::Animator* animator() const { return _animator.Get(); }
    float walkSpeed() const { return _walkSpeed; }
    eng::Transform* hand() const { return _hand.Get(); }
    CircusSorterController* controller() const { return _controller; }
    const std::shared_ptr<CircusSorterOrder>& orderedFood() const { return _orderedFood; }
    void orderedFood(std::shared_ptr<CircusSorterOrder> order) { _orderedFood = std::move(order); }

    // The character's name while it exists, else the name kept.
    std::string Name() const;
    bool IsWalking() const;
    void IsWalking(bool value);

    // Walks the character to `endPoint` (from `startPoint` when given, taking its position and local
    // scale), facing its goal. Returns a scaled timer of the walk's length for the caller's next step.
    eng::Tween Walk(const eng::Transform& endPoint, const eng::Transform* startPoint = nullptr);
    // The happy animation and a laugh half-way through it; the clip's length in seconds.
    float PlayJoy();
    // The food is in the hand: the next customer is called, this one rejoices and walks back.
    void ReceiveOrder();
    std::shared_ptr<CircusSorterOrder> GetRandomOrder();

private:
    void Fill();
    void Take(eng::Transform* character);
    void Name(const std::string& name);

    std::string _name;
    eng::Ref<eng::Transform> _transform;
    eng::Ref<eng::Animator> _animator;
    float _walkSpeed = 4;
    std::shared_ptr<CircusSorterOrder> _orderedFood;
    CircusSorterController* _controller = nullptr;
    eng::Ref<eng::Transform> _hand;
};
