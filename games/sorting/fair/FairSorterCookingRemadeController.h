#pragma once
// The cake kitchen, the second scene of the fair's sorting game. The child builds the ordered cake on
// the table layer by layer from the bottom up: for each of the three cream layers a sponge of the
// right colour, then the cream of the right colour rubbed on with a finger, then the fruit; for the top
// a sponge, then the ordered picture chosen from a menu and rubbed on. A recipe board shows each
// step's target. A two-plus child (and any age but five-plus) taps a sponge or a fruit to place it, a
// five-plus child drags it; creams and pictures are tapped, and the rubbing is the same for all. When
// the picture is done the order goes back through the scene-to-scene buffer and the stall returns
// 3 s later. The countdown of the pair continues here; when it ends, the cake can still be finished.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game_core/common/RandomList.h"
#include "game_core/scenes/BaseSceneController.h"
#include "games/sorting/fair/FairSorterOrder.h"

class PaintingAlpha;
namespace eng {
class Collider2D;
class GameObject;
class SpriteRenderer;
}  // namespace eng

enum class FairCookingState {
    STATE_TAKING_CORN = 0,
    STATE_TAKING_INGREDIENTS = 1,
    STATE_CHOOSING_CREAM_COLOR = 2,
    STATE_DRAWING_CREAM = 3,
    STATE_DRAWING_ROSES = 4,  // never entered
    STATE_CHOOSING_PRINT = 5,
    STATE_DRAWING_PRINT = 6,
    STATE_ALL_DONE = 7,
};

class FairSorterCookingRemadeController : public BaseSceneController {
public:
    // The order record travels under this controller's name too.
    using FairSorterOrder = ::FairSorterOrder;
    template <class T>
    using CakeLayer = ::CakeLayer<T>;

    static constexpr float kBackToStall = 3;  // seconds, unscaled, after the picture is done
    // After the time is over, this many seconds of game time without a step done ends the game here.
    static constexpr float kGiveUpAfter = 10;

    // Scene data (held as handles; sprites by name).
    eng::Ref<eng::SpriteRenderer> _printsBg;  // the backdrop of the prints menu, with a 2D collider
    eng::Ref<eng::GameObject> _printsHolder;  // its children are named Print_1 ... Print_5
    float _dropTime = 1;
    float _dropFadeTime = 0.001f;
    eng::Color _activeBgColor{0, 0, 0, 0.4f};
    eng::Vector2 _printsOnCamPos{0, -0.57f};
    float _jumpTime = 1.1f;
    float _jumpFadeTime = 0.001f;
    eng::Color _inactiveBgColor{0, 0, 0, 0};
    eng::Vector2 _printsOutPos{0, 15};
    eng::Ref<eng::GameObject> _helperTable;  // the recipe board; its "Images" has a child per layer
    std::string _blackCornSprite, _whiteCornSprite;
    eng::Vector3 _helperOnCamPos{0, 2.63f, 0};
    eng::Vector3 _helperOutPos{0, 7.5f, 0};
    float _dropHelperTime = 1, _jumpHelperTime = 1;
    std::vector<std::string> _failPhrases{"qv-72", "qv-47", "qv-48", "qv-49"};
    eng::Ref<eng::GameObject> _creamsParent;  // jars named CREAM_RED ..., each with "Image_Outline"
    eng::Ref<eng::GameObject>
        _ingridientsParent;  // boxes named INGREDIENT_KIWI ..., each with "ingredientDraggable"
    eng::Ref<eng::GameObject> _tableStarting;  // its collider's name holds "table"
    eng::Ref<eng::GameObject> _whiteCornsParent, _blackCornsParent;
    std::vector<std::string> _prints;
    eng::Vector2 _layersOffset{0, 0.45f};  // a sponge's local position on the sponge below
    int _draggableOverlayingOrder = 1000;

    FairSorterCookingRemadeController();
    ~FairSorterCookingRemadeController() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnTimeEnded();
    void DestroyTimer();
    void OnPaintingFinishedHandler();
    void OnDrawingPrintFinishedHandler();
    void ShowElement();
    void ShowHelper(bool show);
    void ShowPrintsMenu(bool show);
    void DrawCreamOutline(bool show);
    static void UpdateCornColliders(eng::GameObject& stack);
    bool IsPrintLayer() const;
    eng::Color GetNeededCreamColor() const;
    std::shared_ptr<eng::Sprite> GetCreamPrint(FairSorterPrint print) const { return _sprites.Print(print); }

    // For the scene's tests and the scripted players.
    FairCookingState State() const { return _state; }
    int CurrentLayer() const { return _currentLayer; }
    const std::shared_ptr<FairSorterOrder>& Order() const { return _order; }
    PaintingAlpha* CurrentSurface() const;
    const std::vector<eng::Ref<eng::GameObject>>& TakenCorns() const { return _takenCorns; }
    bool TimeIsOver() const { return _timeIsOver; }
    eng::GameObject* Dragged() const { return _dragged.Get(); }
    // The sponge the current layer needs: the first left in the stack of its colour.
    eng::GameObject* NeededCorn() const;
    eng::GameObject* NeededFruitBox() const;
    eng::GameObject* NeededJar() const;
    eng::GameObject* NeededPrint() const;

protected:
    void SUpdate() override;

private:
    FairSorterCorn NeededCornColour() const;
    void TakingCorn(eng::Collider2D* touched);
    bool CornTargetQualifies(const eng::GameObject* target) const;
    void PlaceCorn(eng::GameObject& corn);
    void SendBack(eng::GameObject& object, eng::Vector3 to, bool fadeAway);
    // Lets go of the dragged object (its drawing order restored); what lies under the finger.
    eng::GameObject* Drop(eng::GameObject& dragged);
    void ChoosingCream(eng::Collider2D* touched);
    void Drawing(eng::Collider2D* touched);
    void TakingIngredients(eng::Collider2D* touched);
    eng::GameObject* CopyPiece(eng::GameObject& box);
    bool FruitMatches(const eng::GameObject& piece, const eng::GameObject* target) const;
    void PlaceFruit(eng::GameObject& copy, eng::GameObject& target);
    void ChoosingPrint(eng::Collider2D* touched);
    PaintingAlpha* MakeSurface(eng::GameObject& cream, void (FairSorterCookingRemadeController::*handler)());
    void FinishSurface();
    void PlayFail();
    void Speak(const char* clip);
    void ShowHint(std::shared_ptr<TutorialPrimitiveBase> hint, std::optional<float> delay = std::nullopt);
    void ShowPickHint(eng::GameObject* from);
    eng::GameObject* BoardImage() const;
    eng::GameObject* CurrentCorn() const;
    void Push(eng::Tween tween);
    void Progress();
    void WatchIdleEnd();
    void KillTweens();

    FairCake::CakeSprites _sprites;
    eng::Ref<eng::Collider2D> _printsBgCollider;
    std::string _customerName;
    bool _hasCustomerName = false;
    std::optional<Extensions::RandomList<std::string>> _randFailPhrases;
    FairCookingState _state = FairCookingState::STATE_TAKING_CORN;
    eng::Ref<PaintingAlpha> _paintingAlpha;
    std::vector<eng::Ref<eng::GameObject>> _takenCorns;
    eng::Ref<eng::GameObject> _pickedCreamTransform;
    std::shared_ptr<FairSorterOrder> _order;
    int _startDraggableOrder = 0;
    int _lastSpriteOrder = 0;
    int _currentLayer = 0;
    std::vector<eng::Tween> _destroyableTweens;
    int _customersServed = 0;
    bool _destroyedTimer = false;
    bool _timeIsOver = false;
    bool _subscribed = false;
    bool _gameOver = false;
    // The picked sponge or fruit copy and where it was taken.
    eng::Ref<eng::GameObject> _dragged;
    eng::Ref<eng::GameObject> _draggedFrom;  // the stack of a picked sponge
    eng::Vector3 _dragStart{};
    bool _creamShown = false;  // the surface's tint is made opaque once its copy is set up
    double _lastProgress = 0;  // game time of the child's last step
    int _paintedSeen = 0;
};

template <>
struct eng::EnumNames<FairCookingState> {
    static const std::vector<std::pair<FairCookingState, std::string_view>>& Get();
};
