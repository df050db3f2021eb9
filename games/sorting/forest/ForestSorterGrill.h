#pragma once
// One order of the forest barbecue, from the empty skewer to the hand-over: the skewer comes to the
// counter, the child taps the ordered pieces onto it, closes the grill lid, waits for the roast,
// picks the ordered sauce and rubs it over the splats, and hands the skewer to the customer by a tap
// (two-plus) or a drag (five-plus). The grill reads the pointer itself, moves the camera between
// three framings, talks to the child and shows a finger hint after 7 s without progress.
//
// A plain object: the controller makes one per order and steps the latest one every frame. An earlier
// grill is left to finish its timed steps (the skewer cleared 4 s after the hand-over); the controller
// keeps every grill of the scene alive until the scene ends. Delayed calls run in unscaled time
// except the cupid's call and the roast sequence; moves, fades and turns follow the time scale.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "game_core/tutorial/FingerTutorial.h"
#include "game_core/tutorial/Tap.h"
#include "games/sorting/forest/ForestSorterTypes.h"

class ForestSorterController;
class ForestSorterCustomer;
namespace eng {
class Animator;
class Collider2D;
}  // namespace eng
namespace Quillo_Tutorials {
class FingerTutorial;
class TutorialPrimitiveBase;
}  // namespace Quillo_Tutorials

class ForestSorterGrill {
public:
    static constexpr float kSkewerSpeed = 6;        // world units a second, to and from the grill
    static constexpr float kPieceSpeed = 4.5f;      // world units a second, a piece to the skewer
    static constexpr float kFocusTime = 1.5f;       // seconds of a camera framing
    static constexpr float kFade = 0.35f;           // seconds of a sticker fade
    static constexpr float kHandOverTime = 0.5f;    // seconds the skewer takes to the customer's hand
    static constexpr float kClearAfter = 4;         // seconds from the hand-over to the cleared skewer

    // `points` holds "select_ingredient_point" and "grillpoint"; `grill` the ingredients, lid, smoke
    // and skewer pool; `sticker` the recipe sticker (a UI image with "Barbecue").
    // The grill's parts are found here; the controller makes its grills at its load, and each
    // order begins on one that has served none, so that an order builds no objects.
    ForestSorterGrill(eng::GameObject* points, eng::GameObject* grill, eng::GameObject* sticker,
                      ForestSorterController& fController);
    ~ForestSorterGrill();
    ForestSorterGrill(const ForestSorterGrill&) = delete;
    ForestSorterGrill& operator=(const ForestSorterGrill&) = delete;

    // The per-frame step of the current grill.
    // The order of `customer` begins here (its hand, the idle clock); once per grill.
    void Begin(ForestSorterCustomer& customer);
    void ForestGrillUpdate();
    void SetForestGrillState(ForestSorterGrillState stateValue);
    ForestSorterGrillState GetForestGrillState() const { return _grillState; }

    // A move to `point` taking distance / speed seconds (default ease, game time).
    eng::Tween MoveObjectToPoint(eng::GameObject& transformObject, eng::Vector3 point, float speed);
    void IngredientsSelectionController(eng::Collider2D* colliderTouched);
    // Sends the pool's next piece of the kind to the skewer for the order entry at `orderCount`.
    void GetNecessaryIngredient(eng::GameObject* catchedIngredient, int orderCount);
    // The ingredient kind of the first piece still ordered; none when only the sauce is left.
    eng::GameObject* FindFirstOrderIngredient() const;
    bool IsTouchedComponentInOrder(std::string_view touchedObectName) const;
    bool IsTouchedComponentOnSkewer(std::string_view touchedObectName) const;
    // The first sticker piece of the kind not shown yet (its alpha is not 1).
    eng::GameObject* GetIngredientOnHelpSkewer(std::string_view catchedIngredient) const;
    // The object's own 2D collider, then each direct child with a 2D collider, recursively.
    static void SetCollidersEnableState(eng::GameObject* parent, bool enabledState);
    eng::Tween FocusOnSelectPlace();
    eng::Tween FocusOnSpreadPlace();
    eng::Tween SetDeffaultFocus();
    void ShowFood();
    void HideFood();
    void ShowIngredient(eng::GameObject* ingredient);
    // Every splat of the sauce layer is opaque.
    static bool IsEmptySaucePoints(const eng::GameObject* sauce);
    static std::string_view GetRandomPhrase(std::span<const std::string_view> phrasesNumbers);
    void SetOrderSkewerBeforeCustomer(eng::GameObject* currentskewer);
    void SetOrderSkewerAfterCustomer(eng::GameObject* currentskewer);
    void ChangeRawToFried(eng::GameObject* ingredient, bool changeToFried);
    void ClearSkewer();
    void TouchToCustomerController();
    void DragToCustomerController();
    eng::Vector2 GetCurrentMouseDeltaWorld() const;

    // --- for the tests and the scripted players
    ForestSorterCustomer& Customer() const { return *_customer; }
    eng::GameObject* Skewer() const { return _skewer.Get(); }
    eng::GameObject* SauceLayer() const { return _sauceOnSkever.Get(); }
    const std::vector<std::string>& IngredientsOnSkewer() const { return _ingredientsOnSkewer; }
    const std::vector<eng::Ref<eng::GameObject>>& AvailableSkewerPoints() const { return _availableSkewerPoints; }
    const std::vector<eng::Ref<eng::GameObject>>& AllIngredients() const { return _allingredients; }
    bool FoodGoingToSkewer() const { return _foodGoingToSkewer; }
    const Quillo_Tutorials::FingerTutorial* Finger() const { return _finger.get(); }
    eng::GameObject* IndicatorArrow() const { return _indicatorArrow.Get(); }
    eng::GameObject* DraggedObject() const { return _draggableObject.Get(); }
    // Kills every step on this grill's stack that still plays (the scene is ending).
    void KillTweens();

private:
    // --- timed steps (ForestGrillTimedSteps.cpp)
    void TakeSkewer();
    void OnSkewerAtCounter();
    void OnPieceLanded(eng::GameObject* piece, eng::GameObject* kind, bool twoSlots);
    void OpenGrillForSkewer(bool twoSlots);
    void CloseLid();
    void Roast();
    void TakeOut();
    void OnSkewerBack();
    void ChooseSauce(eng::GameObject& bottle);
    void OnSauceSpread();
    void HandOver(eng::GameObject* skewer, eng::Vector2 stickerTo);

    void Push(const eng::Tween& tween);
    eng::Tween Later(float seconds, eng::Delegate<> step, bool unscaled = true);
    eng::GameObject* Link() const;
    float Now() const;
    eng::Collider2D* PressedCollider() const;
    void ShowFinger(std::shared_ptr<Quillo_Tutorials::TutorialPrimitiveBase> primitive, float scale);
    void FadeSticker(eng::GameObject* object, float alpha, float delay, bool activateAfter, bool deactivateAfter);
    void HideFinger();
    void IdleTapHint(eng::Vector3 at);
    bool IdleTimeIsUp() const;
    void SpreadSauce();
    void PlayWrongVoice(bool alreadyOnSkewer);
    void SetStickerPosition(eng::Vector2 to, float duration);
    static void SetPolygonColliders(const std::vector<eng::Ref<eng::GameObject>>& objects, bool enabled,
                                    std::string_view exceptName);
    static void SetSmokeLooping(eng::GameObject* smoke, bool looping);

    ForestSorterCustomer* _customer = nullptr;
    std::vector<std::string>* _customerOrder = nullptr;
    std::vector<std::string> _ingredientsOnSkewer;
    std::vector<eng::Ref<eng::GameObject>> _availableSkewerPoints;
    std::vector<eng::Ref<eng::GameObject>> _allingredients;
    std::vector<eng::Ref<eng::GameObject>> _helpSkewerIngredients;
    ForestSorterGrillState _grillState = ForestSorterGrillState::NONE;
    eng::Ref<eng::GameObject> _skewerPool;
    eng::Ref<eng::GameObject> _skewer;
    eng::Ref<eng::GameObject> _grillCap;
    eng::Ref<eng::GameObject> _smokeOnSkewer;
    eng::Ref<eng::GameObject> _mainSmoke;
    eng::Ref<eng::GameObject> _saucesPool;
    eng::Ref<eng::GameObject> _characterHand;
    eng::Ref<eng::GameObject> _draggableObject;
    eng::Ref<eng::GameObject> _sauceOnSkever;
    eng::Ref<eng::GameObject> _helpSticker;
    eng::Ref<eng::Animator> _capAnimator;
    eng::Ref<eng::GameObject> _selectionIngredientsPoint;
    eng::Ref<eng::GameObject> _grilRoastPoint;
    eng::Ref<eng::GameObject> _coockingPoints;
    eng::Ref<eng::GameObject> _food;
    // The roast context, read when the skewer reaches the grill.
    eng::Ref<eng::GameObject> _indicatorArrow;
    eng::Ref<eng::GameObject> _littleSmoke;
    eng::Vector3 _arrowRotation{};
    float _openTime = 0;   // seconds of the lid's "Grill_open"
    float _closeTime = 0;  // seconds of the lid's "Grill_close"

    float _lastActivуTime = 0;  // the у is Cyrillic, as the game's own name has it
    float _roastSpeed = 4;      // seconds of roasting
    bool _foodGoingToSkewer = false;
    bool _helpIsDisplayed = false;
    bool _sauceHeld = false;    // the "mayonez" loop runs while the rubbing press is held
    int _deltaActiveTime = 7;   // idle seconds before a hint
    eng::Vector2 _prevMousePos{}, _currentMousePos{};
    ForestSorterController& _fController;
    std::vector<eng::Tween> _destroyableTweens;
    Quillo_Tutorials::FingerHints _finger;
    // The idle tap hint's gesture, kept and moved for each hint.
    std::shared_ptr<Tap> _tapHint = std::make_shared<Tap>(eng::Vector3{}, false);
};
