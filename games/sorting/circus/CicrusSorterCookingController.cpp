/*
 * Runs the scene where a customer's food is put together one step at a time: bottom bun, sauce,
 * ingredients, top bun. Awake takes the order from BufferController and lays out the buns, recipe
 * tab and timer; after that SUpdate passes each frame to the handler for the current _sceneState.
 * Handlers read the pointer and call an On... method when a step succeeds, and that method ticks
 * the order card and prepares the next step. Players in the five-plus age group drag items,
 * younger ones tap them. The recipe tab's outline must advance in step with the cooking, because
 * ingredients are checked against its current row. When the food closes, the order, customer and
 * served count go back into the buffer before the scene switches.
 */
#include "games/sorting/circus/CicrusSorterCookingController.h"

#include <algorithm>
#include <cmath>

#include "audio/core/Logger.h"
#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "framework/scenes/SceneLoader.h"
#include "game_core/common/Extensions.h"
#include "game_core/economy/TimeController.h"
#include "game_core/popup/PopUpController.h"
#include "game_core/progress/AgeController.h"
#include "game_core/scenes/BufferController.h"
#include "game_core/tutorial/DragNDrop.h"
#include "game_core/tutorial/Tap.h"
#include "games/sorting/circus/CircusCustomer.h"
#include "games/sorting/paint/PaintingAlpha.h"

namespace {
using State = CircusSorterCookingState;
using namespace CircusSorterWords;
constexpr const char* kTag = "CircusCooking";
// The hidden and shown positions share x = 553, so the timer's two positions differ only in
// height.
constexpr eng::Vector3 kTimerHidden{553, 220, 0};
constexpr eng::Vector3 kTimerShown{553, -12, 0};
constexpr eng::Vector3 kLogoPosition{-0.02f, -3.4f, 0};
constexpr eng::Vector3 kLogoScale{5.3f, 5.3f, 5.3f};
// Camera position and size for painting the sauce; kViewAt and kViewSize restore the full table
// afterwards. The z of -10 is kept in both so that zooming never changes the camera's depth.
constexpr eng::Vector3 kZoomAt{-2.1f, 0.69f, -10};
constexpr float kZoomSize = 3.5f;
constexpr eng::Vector3 kViewAt{0, 0, -10};
constexpr float kViewSize = 5.4f;
constexpr float kHintDelay = 5;
constexpr float kDragHintPass = 2.5f;
constexpr float kSauceHintPass = 3;
// Besides sending a rejected item back, this half second also times the buns settling on the
// table, pieces snapping into slots and the finished food moving to the plate. Keep it below
// kReturnAfter, or the scene switches before the last move ends.
constexpr float kBack = 0.5f;
constexpr float kAutoCloseAfter = 3;
constexpr float kReturnAfter = 1;
// Initial capacity of the tween list; Push clears out finished tweens whenever the list is full
// instead of letting it grow at once.
constexpr std::size_t kTweenRoom = 128;
// The order matters when an object's name contains more than one ingredient word: Names and
// SourceOf both take the first match in this list.
const CircusSorterIngridient kAllIngridients[] = {
    CircusSorterIngridient::INGRIDIENT_SAUSAGE, CircusSorterIngridient::INGRIDIENT_CABBAGE,
    CircusSorterIngridient::INGRIDIENT_TOMATO,  CircusSorterIngridient::INGRIDIENT_CHEESE,
    CircusSorterIngridient::INGRIDIENT_ONION,   CircusSorterIngridient::INGRIDIENT_CUCUMBER};

// The returned handle is the only means of stopping the step before it runs, so a step that
// captures the controller should be stored or given to Push.
eng::Tween Later(float seconds, eng::Delegate<> step, eng::TimeMode mode = eng::TimeMode::Scaled) {
    return eng::tween::DelayedCall(seconds, std::move(step), mode);
}

// Looks at direct children only and returns the first match, or null when none has the word in its
// name.
eng::GameObject* ChildWith(eng::GameObject& parent, std::string_view lowerWord) {
    for (int i = 0; i < parent.ChildCount(); ++i)
        if (ContainsLower(parent.Child(i)->Name(), lowerWord)) return parent.Child(i);
    return nullptr;
}


}  // namespace

CicrusSorterCookingController::CicrusSorterCookingController() = default;
CicrusSorterCookingController::~CicrusSorterCookingController() = default;

// Keeps a handle so that OnDestroy can kill the tween. At full capacity the finished tweens are
// dropped first; if all of them are still running, nothing is erased and the vector simply grows.
void CicrusSorterCookingController::Push(eng::Tween tween) {
    if (_destroyableTweens.size() == _destroyableTweens.capacity())
        std::erase_if(_destroyableTweens, [](const eng::Tween& t) { return !t.IsActive(); });
    _destroyableTweens.push_back(tween);
}

void CicrusSorterCookingController::Awake() {
    _destroyableTweens.reserve(kTweenRoom);
    // Read before LayerBunsAndHint, which picks a drag or a tap hint by age.
    _fivePlus = AgeController::IsAge(Age::AGE_FIVE_PLUS);
    PopUpController::Instance()->ActivatePopUpMenu(nullptr, kLogoPosition, kLogoScale, true);
    _lastSpriteOrder = kFirstSortingOrder;
    // Must come before the two lines below: the remaining ingredients are copied from _order, and
    // BunSprite dereferences _order to choose the bun sprites.
    LoadOrder();
    // A working copy that shrinks as pieces are placed. _order itself stays whole because it is
    // handed back to the buffer at the end.
    _ingridientsLeft = _order->ingridients;
    LayerBunsAndHint();
    TimeController* timer = TimeController::Instance();
    timer->ActivateTimer(kTimerHidden, false);
    timer->ShowTimer(kTimerShown, 1);
    // Subscribed before the count goes on: a countdown with no time left ends inside Continue.
    timer->TimeIsOverEvent.Add(eng::Bind(this, &CicrusSorterCookingController::OnTimeEnded));
    // Set before Continue for the same reason: if time runs out inside that call, DestroyTimer
    // must already see the subscription in order to remove it.
    _subscribed = true;
    timer->Continue();
}

// Fills _order, the order card and the recipe tab. After it returns _order is never null, and the
// other methods rely on that without checking.
void CicrusSorterCookingController::LoadOrder() {
    _sceneState = State::STATE_TAKE_BUN_BOTTOM;
    AudioPlayer* audio = AudioPlayer::Instance();
    const float intro = audio->PlaySpeech("qv-77");
    // PlaySpeech's return value serves as the delay, so the second line starts when the first
    // ends. The handle is kept apart from the general list because OnBunsDropped cancels it if the
    // player is quicker than the speech.
    _introSpeechTween = Later(intro, [] { AudioPlayer::Instance()->PlaySpeech("qv-78"); });
    Push(_introSpeechTween);
    _order = BufferController::GetTemporaryDataByKey<CircusSorterOrder>(BufferKey::KEY_CIRCUS_SORTER_ORDER);
    _orderedCustomer = BufferController::GetTemporaryDataByKey<CircusCustomer>(BufferKey::KEY_CIRCUS_SORTER_CUSTOMER);
    const auto served = BufferController::GetTemporaryDataByKey<int>(BufferKey::KEY_CUSTOMERS_SERVED);
    // A missing count is treated as zero customers served.
    _customersServed = served ? *served : 0;
    // Without a buffered order the scene falls back to a white-bun burger with cucumber, tomato,
    // onion and ketchup, so it stays playable.
    if (!_order) {
        Logger::Error("Order not loaded.");
        _order = std::make_shared<CircusSorterOrder>(
            CircusSorterFoodType::FOOD_BURGER, CircusSorterBunsColor::COLOR_WHITE,
            std::vector<CircusSorterIngridient>{CircusSorterIngridient::INGRIDIENT_CUCUMBER,
                                                CircusSorterIngridient::INGRIDIENT_TOMATO,
                                                CircusSorterIngridient::INGRIDIENT_ONION},
            CircusSorterSauce::SAUСE_KETCHUP);
    }
    const std::string food(Word(_order->foodType));
    const std::string colour(Word(_order->bunsColor));
    // Finds a card picture by part of its name, switches it on and returns it. Null means no such
    // picture; Tick accepts null, so a missing picture costs only its tick mark.
    auto cardItem = [this](std::string_view part) -> eng::GameObject* {
        if (!_gridIngridients) return nullptr;
        eng::Transform* t = Extensions::Extensions::FindByNamePartToLowerInChildren(_gridIngridients->transform(), part);
        if (!t) return nullptr;
        t->gameObject().SetActive(true);
        return &t->gameObject();
    };
    _orderTabTopBun = cardItem(food + colour + "top");
    _orderTabBottomBun = cardItem(food + colour + "bottom");
    _orderSauce = cardItem(Word(_order->sauce));
    _orderIngridients.clear();
    // Keeps one entry per ordered ingredient, null ones included. The sausage's name part also
    // carries the food word, since the card has a separate sausage picture for each food.
    for (CircusSorterIngridient i : _order->ingridients)
        _orderIngridients.emplace_back(
            cardItem(std::string(Word(i)) + (i == CircusSorterIngridient::INGRIDIENT_SAUSAGE ? food : std::string())));

    // The recipe tab rows: bottom bun, sauce, the ingredients, top bun.
    const bool burger = _order->foodType == CircusSorterFoodType::FOOD_BURGER;
    const bool black = _order->bunsColor == CircusSorterBunsColor::COLOR_BLACK;
    using Info = CircusSorterTab::Item::Info;
    // Row order is the cooking order, and NextRow moves one row per finished step. Three
    // ingredients give six rows: 0 bottom bun, 1 sauce, 2 to 4 ingredients, 5 top bun. Adding or
    // reordering rows here would put the outline out of step with _sceneState.
    std::vector<Info> rows;
    if (burger)
        rows.emplace_back(black ? _burgerBlackBottomName : _burgerWhiteBottomName,
                          black ? _burgerBlackBottomSprite : _burgerWhiteBottomSprite);
    else
        rows.emplace_back(black ? _hotDogBlackBottomName : _hotDogWhiteBottomName,
                          black ? _hotDogBlackBottomSprite : _hotDogWhiteBottomSprite);
    switch (_order->sauce) {
        case CircusSorterSauce::SAUСE_KETCHUP: rows.emplace_back(_ketchupName, _ketchupSprite); break;
        case CircusSorterSauce::SAUСE_MAYONNAISE: rows.emplace_back(_mayonnaiseName, _mayonnaiseSprite); break;
        case CircusSorterSauce::SAUСE_MUSTARD: rows.emplace_back(_mustardName, _mustardSprite); break;
    }
    // The name given to an ingredient row is more than a label: Wanted searches it for the
    // ingredient's word, so the text set in these name fields has to contain that word.
    for (CircusSorterIngridient i : _order->ingridients) {
        switch (i) {
            case CircusSorterIngridient::INGRIDIENT_SAUSAGE:
                rows.emplace_back(burger ? _burgerSausageName : _hotdogSausageName,
                                  burger ? _burgerSausageSprite : _hotdogSausageSprite);
                break;
            case CircusSorterIngridient::INGRIDIENT_CABBAGE: rows.emplace_back(_cabbageName, _cabbageSprite); break;
            case CircusSorterIngridient::INGRIDIENT_TOMATO: rows.emplace_back(_tomatoName, _tomatoSprite); break;
            case CircusSorterIngridient::INGRIDIENT_CHEESE: rows.emplace_back(_cheeseName, _cheeseSprite); break;
            case CircusSorterIngridient::INGRIDIENT_ONION: rows.emplace_back(_onionName, _onionSprite); break;
            case CircusSorterIngridient::INGRIDIENT_CUCUMBER: rows.emplace_back(_mushroomsName, _mushroomsSprite); break;
        }
    }
    if (burger)
        rows.emplace_back(black ? _burgerBlackTopName : _burgerWhiteTopName,
                          black ? _burgerBlackTopSprite : _burgerWhiteTopSprite);
    else
        rows.emplace_back(black ? _hotDogBlackTopName : _hotDogWhiteTopName,
                          black ? _hotDogBlackTopSprite : _hotDogWhiteTopSprite);
    eng::RectTransform* panel = _tabTransform ? _tabTransform->GetComponent<eng::RectTransform>() : nullptr;
    _circusSorterTab.emplace(panel, rows);
    _circusSorterTab->RollOut();
}

// Picks one of eight sprites by food, colour and half. The result can be null if that reference is
// not set, and callers check for it.
eng::SpriteRenderer* CicrusSorterCookingController::BunSprite(bool top) const {
    const bool burger = _order->foodType == CircusSorterFoodType::FOOD_BURGER;
    const bool black = _order->bunsColor == CircusSorterBunsColor::COLOR_BLACK;
    if (burger) {
        if (black) return top ? _topBunBurgerBlackSR.Get() : _bottomBunBurgerBlackSR.Get();
        return top ? _topBunBurgerWhiteSR.Get() : _bottomBunBurgerWhiteSR.Get();
    }
    if (black) return top ? _topBunHotDogBlackSR.Get() : _bottomBunHotDogBlackSR.Get();
    return top ? _topBunHotDogWhiteSR.Get() : _bottomBunHotDogWhiteSR.Get();
}

// Reaches the object holding both buns through the bottom bun's parent. Returns null when the
// sprite is not set or has no parent.
eng::GameObject* CicrusSorterCookingController::OrderedPair() const {
    eng::SpriteRenderer* bottom = BunSprite(false);
    eng::Transform* parent = bottom ? bottom->transform().Parent() : nullptr;
    return parent ? &parent->gameObject() : nullptr;
}

// Stacks the ordered buns, bottom below top, and shows the first hint: a finger dragging from the
// top bun to the plate for older players, or tapping the bottom bun for younger ones.
void CicrusSorterCookingController::LayerBunsAndHint() {
    eng::SpriteRenderer* bottom = BunSprite(false);
    eng::SpriteRenderer* top = BunSprite(true);
    if (bottom) bottom->sortingOrder = kFirstSortingOrder;
    if (top) top->sortingOrder = kFirstSortingOrder + 1;
    _lastSpriteOrder = kFirstSortingOrder + 2;
    if (FivePlus()) {
        if (top && _plate) {
            auto drag = std::make_shared<DragNDrop>(
                std::vector<eng::Vector3>{top->transform().Position(), _plate->transform().Position()}, kDragHintPass,
                eng::PathType::CatmullRom, eng::PathMode::Full3D);
            drag->SetLoops(-1, eng::LoopType::Restart);
            ShowFingerTutorial(drag, {}, kHintDelay);
        }
    } else if (bottom) {
        auto tap = std::make_shared<Tap>(&bottom->transform(), false);
        tap->SetLoops(-1);
        ShowFingerTutorial(tap, {}, kHintDelay);
    }
}

// Raises the shared counter first and then assigns it, so whatever is handled last is drawn above
// everything numbered before it. A null sprite uses up no number.
void CicrusSorterCookingController::TakeCounter(eng::SpriteRenderer* sprite) {
    if (!sprite) return;
    ++_lastSpriteOrder;
    sprite->sortingOrder = _lastSpriteOrder;
}

// An object that is null or has no sprite renderer also leaves the counter unchanged.
void CicrusSorterCookingController::TakeCounter(eng::GameObject* object) {
    TakeCounter(object ? object->GetComponent<eng::SpriteRenderer>() : nullptr);
}

// Call this once per completed step, and only after any Wanted check for that step, since Wanted
// reads the row the outline is on.
void CicrusSorterCookingController::NextRow() {
    if (_circusSorterTab) _circusSorterTab->MoveOutlineAt(_circusSorterTab->currentIndex() + 1);
}

// Shows the check mark on an order card item and pops it from zero to full size. An item that is
// null or has no "Image_Mark" child is passed over without sound.
void CicrusSorterCookingController::Tick(eng::GameObject* item) {
    if (!item) return;
    eng::GameObject* mark = item->FindChild("Image_Mark");
    if (!mark) return;
    mark->SetActive(true);
    AudioPlayer::Instance()->Play("galochka", 0, 1, false);
    mark->transform().SetLocalScale({0, 0, 0});
    eng::tween::Scale(mark->transform(), 1, 0.8f).SetEase(eng::Ease::OutElastic).SetLink(mark);
}

void CicrusSorterCookingController::SUpdate() {
    // The number keys move the tab's outline (rows 0 to 5).
    if (_circusSorterTab)
        for (int k = 0; k < 6; ++k)
            if (eng::Input::GetKeyDown(static_cast<eng::KeyCode>(static_cast<int>(eng::KeyCode::Alpha1) + k)) &&
                k < static_cast<int>(_circusSorterTab->items().size()))
                _circusSorterTab->MoveOutlineAt(k);
    // The state is read once per frame, so a handler that changes it hands over on the next frame.
    // One press therefore cannot complete two steps.
    switch (_sceneState) {
        case State::STATE_TAKE_BUN_BOTTOM: StepTakeBunBottom(); break;
        case State::STATE_SELECT_SAUCE: StepSelectSauce(); break;
        case State::STATE_DRAW_SAUCE: StepDrawSauce(); break;
        case State::STATE_TAKE_INGRIDIENTS: StepTakeIngridients(); break;
        case State::STATE_TAKE_BUN_TOP: StepTakeBunTop(); break;
        case State::STATE_ALL_DONE: break;
    }
}

// Moves the held item by the pointer's world delta rather than to the pointer itself, so it keeps
// the offset at which it was grabbed. On the release frame it does not move, and z never changes.
void CicrusSorterCookingController::DragStep() {
    eng::GameObject* dragged = draggableObject.Get();
    if (!dragged || !mouseDrag() || mouseUp()) return;
    const eng::Vector2 d = GetMouseDeltaWorld();
    dragged->transform().SetPosition(dragged->transform().Position() + eng::Vector3{d.x, d.y, 0});
}

// Finds what lies under the pointer beneath the dragged item. The item's own collider would
// otherwise be the one hit, so it is turned off for the probe and turned back on only if it was on
// before. Null means nothing is there.
eng::Collider2D* CicrusSorterCookingController::DropTarget(eng::GameObject& dragged) {
    auto* own = dragged.GetComponent<eng::Collider2D>();
    const bool wasOn = own && own->Enabled();
    if (own) own->SetEnabled(false);
    eng::Collider2D* under = TouchedColliderWorld();
    if (own && wasOn) own->SetEnabled(true);
    return under;
}

// Flies a rejected item back to where it was picked up. Its collider stays off during the flight,
// so it cannot be grabbed halfway and have that point recorded as its new start position.
void CicrusSorterCookingController::SendBack(eng::GameObject& dragged) {
    eng::Ref<eng::GameObject> held = &dragged;
    if (auto* own = dragged.GetComponent<eng::Collider2D>()) own->SetEnabled(false);
    eng::tween::Move(dragged.transform(), draggableStartPosition, kBack).SetLink(&dragged).OnComplete([held] {
        if (held)
            if (auto* own = held->GetComponent<eng::Collider2D>()) own->SetEnabled(true);
    });
    // Cleared at once rather than when the flight ends, otherwise DragStep would keep pulling at
    // an item that is already returning.
    draggableObject = nullptr;
}

// Accepts only an object whose name holds both the ordered food and bun colour words. A tap
// completes the step directly for younger players; older ones must release the buns over something
// with "plate" in its name, or the buns fly back.
void CicrusSorterCookingController::StepTakeBunBottom() {
    const std::string_view food = Word(_order->foodType);
    const std::string_view colour = Word(_order->bunsColor);
    eng::Collider2D* c = mouseDown() ? TouchedColliderWorld() : nullptr;
    const bool qualifies = c && ContainsLower(c->gameObject().Name(), food) && ContainsLower(c->gameObject().Name(), colour);
    if (!FivePlus()) {
        if (!qualifies) return;
        HideFingerTutorial();
        OnBunsDropped(c->gameObject());
        _sceneState = State::STATE_SELECT_SAUCE;
        AudioPlayer::Instance()->PlaySpeech("qv-81");
        return;
    }
    if (qualifies) {
        HideFingerTutorial();
        draggableObject = &c->gameObject();
        draggableStartPosition = c->transform().Position();
    }
    DragStep();
    eng::GameObject* dragged = draggableObject.Get();
    if (!dragged || !mouseUp()) return;
    eng::Collider2D* target = DropTarget(*dragged);
    if (target && ContainsLower(target->gameObject().Name(), "plate")) {
        // Released before OnBunsDropped starts its tweens, so that dragging no longer competes
        // with them for the position.
        draggableObject = nullptr;
        OnBunsDropped(*dragged);
        // DropTarget has just turned this collider back on. It goes off here so the pair no longer
        // catches touches meant for the bottom bun or the sauce surface.
        if (auto* own = dragged->GetComponent<eng::Collider2D>()) own->SetEnabled(false);
        _sceneState = State::STATE_SELECT_SAUCE;
        AudioPlayer::Instance()->PlaySpeech("qv-81");
    } else {
        SendBack(*dragged);
    }
}

// Finishes the bun step and prepares the sauce step: it chooses the bottle and drawing surface,
// colours the surface, records the colliders of both buns for later steps, then moves the buns
// onto the table and zooms in.
void CicrusSorterCookingController::OnBunsDropped(eng::GameObject& pair) {
    NextRow();
    AudioPlayer::Instance()->Play("Zvyk zaleta", 0, 1, false);
    // Stops the second intro line if it has not started, so it does not talk over the sauce
    // instruction.
    _introSpeechTween.Kill();
    eng::GameObject* bottom = ChildWith(pair, "bottom");
    eng::GameObject* top = ChildWith(pair, "top");
    Tick(_orderTabBottomBun.Get());
    const bool hotDog = ContainsLower(pair.Name(), "hotdog");
    eng::GameObject* topPoint = (hotDog ? _hotDogBunTopTablePoint : _burgerBunTopTablePoint).Get();
    eng::GameObject* bottomPoint = (hotDog ? _hotDogBunBottomTablePoint : _burgerBunBottomTablePoint).Get();
    // Both foods need the parent of the table points as the place to fly to; the hot dog gets it
    // through its top point, the burger through its bottom point.
    eng::GameObject* placePoint = hotDog ? topPoint : bottomPoint;
    eng::Transform* place = placePoint ? placePoint->transform().Parent() : nullptr;
    _drawRenderer = (hotDog ? _hotDogSauceDrawSprite : _burgerSauceDrawSprite).Get();
    std::string hex;
    // Only the ordered sauce's collider is stored, and StepSelectSauce compares touches with it,
    // so the other bottles do not respond.
    switch (_order->sauce) {
        case CircusSorterSauce::SAUСE_KETCHUP: hex = _ketchupColorHex; _chosenSauceCollider = _ketchupCollider.Get(); break;
        case CircusSorterSauce::SAUСE_MAYONNAISE: hex = _mayonnaiseColorHex; _chosenSauceCollider = _mayonnaiseCollider.Get(); break;
        case CircusSorterSauce::SAUСE_MUSTARD: hex = _mustardColorHex; _chosenSauceCollider = _mustardCollider.Get(); break;
    }
    if (eng::Collider2D* bottle = _chosenSauceCollider.Get()) {
        auto tap = std::make_shared<Tap>(&bottle->transform(), false);
        tap->SetLoops(-1);
        ShowFingerTutorial(tap, {}, kHintDelay);
    }
    if (eng::SpriteRenderer* surface = _drawRenderer.Get()) {
        _painting = surface->gameObject().GetComponent<PaintingAlpha>();
        if (_painting)
            _painting->OnPaintingFinishedEvent.Add(eng::Bind(this, &CicrusSorterCookingController::OnSaucePaintFinished));
        try {
            surface->SetColor(Extensions::Extensions::HexToColor(hex));
        } catch (const std::invalid_argument&) {
            eng::Log::Error("the sauce colour '" + hex + "' is no colour", kTag);
        }
    }
    auto* bottomSprite = bottom ? bottom->GetComponent<eng::SpriteRenderer>() : nullptr;
    auto* topSprite = top ? top->GetComponent<eng::SpriteRenderer>() : nullptr;
    _foodBottomCollider = bottom ? bottom->GetComponent<eng::Collider2D>() : nullptr;
    _foodTopCollider = top ? top->GetComponent<eng::Collider2D>() : nullptr;
    // Later steps use this collider as the drop target for ingredients and for the top bun.
    if (eng::Collider2D* b = _foodBottomCollider.Get()) b->SetEnabled(true);
    // Restarts the counter just above the bottom bun. If the bottom bun were at 10, the top would
    // get 11, the sauce surface 12 in StepSelectSauce, the top again 13 after painting, and the
    // first ingredient 14.
    if (bottomSprite) _lastSpriteOrder = bottomSprite->sortingOrder + 1;
    if (topSprite) topSprite->sortingOrder = _lastSpriteOrder;
    // Without a table point there is only the flight and zoom left to skip; everything the next
    // steps need has been set above.
    if (!place) return;
    eng::Ref<eng::GameObject> heldTop = top, heldBottom = bottom;
    eng::Ref<eng::GameObject> heldTopPoint = topPoint, heldBottomPoint = bottomPoint;
    // First phase: the pair takes on the rotation, scale and position of the points' parent. Once
    // they coincide, the points' local values can be applied directly to the buns, which are
    // children of the pair.
    eng::tween::Rotate(pair.transform(), place->EulerAngles(), kBack).SetLink(&pair);
    eng::tween::Scale(pair.transform(), place->LocalScale(), kBack).SetLink(&pair);
    eng::tween::Move(pair.transform(), place->Position(), kBack).SetLink(&pair).OnComplete(
        [heldTop, heldBottom, heldTopPoint, heldBottomPoint] {
            // Second phase: eases one bun to its table point in local space and returns the move's
            // handle, or an empty tween when the bun or point is missing or already gone.
            auto settle = [](eng::GameObject* bun, eng::GameObject* point) -> eng::Tween {
                if (!bun || !point) return {};
                eng::Transform& t = bun->transform();
                eng::tween::LocalRotate(t, point->transform().LocalEulerAngles(), kBack).SetLink(bun);
                eng::tween::Scale(t, point->transform().LocalScale(), kBack).SetLink(bun);
                return eng::tween::LocalMove(t, point->transform().LocalPosition(), kBack).SetLink(bun);
            };
            settle(heldBottom.Get(), heldBottomPoint.Get());
            eng::Tween topMove = settle(heldTop.Get(), heldTopPoint.Get());
            auto zoom = [] {
                if (eng::Camera* camera = eng::Camera::Main()) {
                    eng::tween::Move(camera->transform(), kZoomAt, 1).SetLink(&camera->gameObject());
                    eng::tween::CameraSize(*camera, kZoomSize, 1).SetLink(&camera->gameObject());
                }
            };
            // The zoom waits for the top bun to settle; with an empty tween there is nothing to
            // wait for, so it starts immediately. Normally that is 0.5 s for the pair, 0.5 s for
            // the buns and 1 s of zoom, about two seconds in all.
            if (topMove.IsActive())
                topMove.OnComplete(zoom);
            else
                zoom();
        });
}

// Waits for a press on the ordered bottle, then opens the drawing surface to touches and lifts it
// above the buns.
void CicrusSorterCookingController::StepSelectSauce() {
    if (!mouseDown() || !_chosenSauceCollider || TouchedColliderWorld() != _chosenSauceCollider.Get()) return;
    HideFingerTutorial();
    _sceneState = State::STATE_DRAW_SAUCE;
    AudioPlayer::Instance()->PlaySpeech("qv-82");
    if (eng::GameObject* outline = ChildWith(_chosenSauceCollider->gameObject(), "outline")) {
        outline->SetActive(true);
        eng::tween::PunchScale(outline->transform(), {0.1f, 0.1f, 0.1f}, 1, {.vibrato = 10, .elasticity = 1})
            .SetLink(outline);
    }
    if (eng::SpriteRenderer* surface = _drawRenderer.Get()) {
        if (auto* collider = surface->gameObject().GetComponent<eng::Collider2D>()) collider->SetEnabled(true);
        TakeCounter(surface);
    }
    if (eng::Collider2D* bottom = _foodBottomCollider.Get()) {
        const eng::Vector3 at = bottom->transform().Position();
        std::vector<eng::Vector3> points;
        // Nine points alternate one unit left and right of the bun. Points 0 and 8 are both on the
        // left, so the path ends where it began and the looping hint restarts without a jump.
        for (int i = 0; i < 9; ++i) points.push_back(at + eng::Vector3{i % 2 == 0 ? -1.0f : 1.0f, 0, 0});
        auto drag = std::make_shared<DragNDrop>(std::move(points), kSauceHintPass, eng::PathType::Linear,
                                                eng::PathMode::Full3D);
        drag->SetLoops(-1, eng::LoopType::Restart);
        ShowFingerTutorial(drag, {}, kHintDelay);
    }
}

// Handles only the hint and the squeezing sound. Painting progress is reported by the
// PaintingAlpha component through OnSaucePaintFinished.
void CicrusSorterCookingController::StepDrawSauce() {
    eng::SpriteRenderer* surface = _drawRenderer.Get();
    auto* collider = surface ? surface->gameObject().GetComponent<eng::Collider2D>() : nullptr;
    // The state remains STATE_DRAW_SAUCE while the camera pulls back, so the flag keeps a new
    // press from starting the sound again after the sauce is done.
    if (!_saucePainted && mouseDown() && collider && TouchedColliderWorld() == collider) {
        HideFingerTutorial();
        AudioPlayer::Instance()->Play("mayonez", 0, 1, true);
    }
    if (mouseUp()) AudioPlayer::Instance()->Stop("mayonez");
}

void CicrusSorterCookingController::OnSaucePaintFinished() {
    if (_saucePainted) return;  // the surface may report again before its collider is off
    _saucePainted = true;
    HideFingerTutorial();
    // _ingridientsLeft keeps the order of the recipe, so its front is the ingredient on the row
    // the outline moves to next.
    if (!_ingridientsLeft.empty()) ShowSourceHint(_ingridientsLeft.front());
    NextRow();
    // The pointer may still be down when painting finishes, so the sound cannot wait for the
    // release handled in StepDrawSauce.
    AudioPlayer::Instance()->Stop("mayonez");
    if (_chosenSauceCollider)
        if (eng::GameObject* outline = ChildWith(_chosenSauceCollider->gameObject(), "outline")) {
            eng::Ref<eng::GameObject> held = outline;
            eng::tween::Scale(outline->transform(), 0, 2).SetLink(outline).OnComplete([held] {
                if (held) held->SetActive(false);
            });
        }
    Tick(_orderSauce.Get());
    if (eng::SpriteRenderer* surface = _drawRenderer.Get()) {
        // The sauce becomes a child of the bottom bun, keeping its place in the world, so that it
        // travels with the bun to the plate at the end.
        if (eng::Collider2D* bottom = _foodBottomCollider.Get()) surface->transform().SetParent(&bottom->transform(), true);
        if (auto* collider = surface->gameObject().GetComponent<eng::Collider2D>()) collider->SetEnabled(false);
    }
    if (eng::Camera* camera = eng::Camera::Main()) {
        eng::tween::Move(camera->transform(), kViewAt, 1).SetLink(&camera->gameObject());
        // Ingredients open only after the one-second zoom out, when the whole table is in view
        // again. The top bun is raised here so that it lies above the new sauce.
        eng::tween::CameraSize(*camera, kViewSize, 1).SetLink(&camera->gameObject()).OnComplete([this] {
            _sceneState = State::STATE_TAKE_INGRIDIENTS;
            AudioPlayer::Instance()->PlaySpeech("qv-79");
            if (eng::Collider2D* top = _foodTopCollider.Get()) TakeCounter(&top->gameObject());
        });
    }
}

// Finds the container object on the table for an ingredient, looking through the general holder
// and then the sausages. A child must carry both the ingredient word and the ordered food's word
// to match.
eng::GameObject* CicrusSorterCookingController::SourceOf(CircusSorterIngridient ingridient) const {
    const std::string_view food = Word(_order->foodType);
    for (eng::GameObject* holder : {_ingridientsParent.Get(), _sausages.Get()}) {
        if (!holder) continue;
        for (int i = 0; i < holder->ChildCount(); ++i) {
            eng::GameObject* child = holder->Child(i);
            std::optional<CircusSorterIngridient> named;
            for (CircusSorterIngridient g : kAllIngridients)
                if (ContainsLower(child->Name(), Word(g))) {
                    named = g;
                    break;
                }
            // Children are expected to be named after an ingredient. One that is not ends the
            // whole search with null, even if a match would follow, so do not put decorations in
            // these holders.
            if (!named) {
                eng::Log::Error("Ingridient not recognized.", kTag);
                return nullptr;
            }
            if (*named == ingridient && ContainsLower(child->Name(), food)) return child;
        }
    }
    return nullptr;
}

// Points the finger at the next ingredient: a drag from its container to the bottom bun for older
// players, a tap on the container for younger ones. With no container found, no new hint is shown.
void CicrusSorterCookingController::ShowSourceHint(CircusSorterIngridient ingridient) {
    eng::GameObject* source = SourceOf(ingridient);
    if (!source) return;
    if (FivePlus()) {
        if (!_foodBottomCollider) return;
        auto drag = std::make_shared<DragNDrop>(
            std::vector<eng::Vector3>{source->transform().Position(), _foodBottomCollider->transform().Position()},
            kDragHintPass, eng::PathType::CatmullRom, eng::PathMode::Full3D);
        drag->SetLoops(-1, eng::LoopType::Restart);
        ShowFingerTutorial(drag, {}, kHintDelay);
    } else {
        auto tap = std::make_shared<Tap>(&source->transform(), false);
        tap->SetLoops(-1);
        ShowFingerTutorial(tap, {}, kHintDelay);
    }
}

// An ingredient is accepted only if it is still to be placed and is also the one on the tab's
// current row, which enforces the recipe order. With cucumber, tomato and onion ordered, tomato is
// refused at first although it is still needed, because the outline is on cucumber.
bool CicrusSorterCookingController::Wanted(CircusSorterIngridient ingridient) const {
    if (std::find(_ingridientsLeft.begin(), _ingridientsLeft.end(), ingridient) == _ingridientsLeft.end()) return false;
    const CircusSorterTab::Item* row = _circusSorterTab ? _circusSorterTab->GetCurrentInfo() : nullptr;
    return row && ContainsLower(row->name(), Word(ingridient));
}

// Translates a touched collider into an ingredient. Objects for the other food give nullopt, as do
// a null collider and names without an ingredient word.
std::optional<CircusSorterIngridient> CicrusSorterCookingController::Names(const eng::Collider2D* c) const {
    if (!c) return std::nullopt;
    const std::string& name = c->gameObject().Name();
    if (!ContainsLower(name, Word(_order->foodType))) return std::nullopt;
    for (CircusSorterIngridient g : kAllIngridients)
        if (ContainsLower(name, Word(g))) return g;
    return std::nullopt;
}

// Takes the first matching piece out of the stock under _foodPartsParent, places it at the pointer
// and fades it in. Returns null when there is no pointer position or no matching piece remains in
// the stock.
eng::GameObject* CicrusSorterCookingController::TakePiece(CircusSorterIngridient ingridient) {
    eng::GameObject* parts = _foodPartsParent.Get();
    if (!parts || !currMouseScreenPos()) return nullptr;
    const std::string_view food = Word(_order->foodType);
    for (int i = 0; i < parts->ChildCount(); ++i) {
        eng::GameObject* piece = parts->Child(i);
        if (!ContainsLower(piece->Name(), Word(ingridient)) || !ContainsLower(piece->Name(), food)) continue;
        // Uses the next number without advancing the counter. If the piece is placed, TakeCounter
        // gives it this same number; if it is returned, no number has been spent.
        if (auto* s = piece->GetComponent<eng::SpriteRenderer>()) s->sortingOrder = _lastSpriteOrder + 1;
        const eng::Vector2 at = SceneTouch::ScreenToWorld(*currMouseScreenPos());
        // Once detached, the piece is no longer found by this search, so the same piece cannot be
        // taken twice unless ReturnPiece puts it back under the holder.
        piece->transform().SetParent(nullptr, true);
        piece->transform().SetPosition({at.x, at.y, 0});
        if (auto* s = piece->GetComponent<eng::SpriteRenderer>())
            eng::tween::SpriteFade(*s, 1, 0.5f).SetLink(piece);
        return piece;
    }
    return nullptr;
}

// Used for a piece dropped in the wrong place or out of turn. It fades out from 0.1 s to 0.35 s
// after release and then rejoins the stock, where TakePiece can find it again; until then its
// collider stays off.
void CicrusSorterCookingController::ReturnPiece(eng::GameObject& piece) {
    // The callbacks run later and hold these references rather than raw pointers, checking them
    // each time in case the piece or the holder has gone.
    eng::Ref<eng::GameObject> held = &piece;
    eng::Ref<eng::GameObject> holder = _foodPartsParent;
    if (auto* own = piece.GetComponent<eng::Collider2D>()) own->SetEnabled(false);
    eng::tween::Move(piece.transform(), draggableStartPosition, kBack).SetLink(&piece);
    Later(0.1f, [held, holder] {
        eng::GameObject* p = held.Get();
        auto* s = p ? p->GetComponent<eng::SpriteRenderer>() : nullptr;
        if (!s) return;
        eng::tween::SpriteFade(*s, 0, 0.25f).SetLink(p).OnComplete([held, holder] {
            eng::GameObject* q = held.Get();
            if (!q) return;
            if (holder) {
                q->transform().SetParent(&holder->transform(), true);
                q->transform().SetLocalPosition({0, 0, 0});  // back out of sight with the other pieces
            }
            if (auto* own = q->GetComponent<eng::Collider2D>()) own->SetEnabled(true);
        });
    }).SetLink(&piece);
    draggableObject = nullptr;
    _draggedIngridient.reset();
}

// Younger players have the ingredient checked before a piece is taken, so a wrong tap does
// nothing. Older players may pick up any ingredient for the ordered food, and the check comes when
// they let go.
void CicrusSorterCookingController::StepTakeIngridients() {
    eng::Collider2D* c = mouseDown() ? TouchedColliderWorld() : nullptr;
    if (!FivePlus()) {
        const auto named = Names(c);
        if (!named || !Wanted(*named)) return;
        HideFingerTutorial();
        if (eng::GameObject* piece = TakePiece(*named)) OnIngridientDropped(*piece, *named);
        return;
    }
    if (c) {
        HideFingerTutorial();
        if (const auto named = Names(c))
            if (eng::GameObject* piece = TakePiece(*named)) {
                draggableObject = piece;
                // TakePiece has just put the piece at the pointer, so this start position is where
                // the player pressed, and a refused piece flies back there.
                draggableStartPosition = piece->transform().Position();
                _draggedIngridient = named;
            }
    }
    DragStep();
    eng::GameObject* dragged = draggableObject.Get();
    if (!dragged || !mouseUp() || !_draggedIngridient) return;
    // Copied out because _draggedIngridient is reset before the value is passed on.
    const CircusSorterIngridient ingridient = *_draggedIngridient;
    eng::Collider2D* target = DropTarget(*dragged);
    // The release has to be over the bottom bun itself, and the ingredient has to be the current
    // one; failing either sends the piece back.
    if (target && target == _foodBottomCollider.Get() && Wanted(ingridient)) {
        draggableObject = nullptr;
        _draggedIngridient.reset();
        OnIngridientDropped(*dragged, ingridient);
    } else {
        ReturnPiece(*dragged);
    }
}

// Places an accepted piece: ticks the card, puts the piece into a slot on the bun and removes it
// from the remaining list. It then either hints at the next ingredient or, after the last one,
// sets up the closing of the food.
void CicrusSorterCookingController::OnIngridientDropped(eng::GameObject& piece, CircusSorterIngridient ingridient) {
    AudioPlayer::Instance()->Play("Zvyk zaleta", 0, 1, false);
    NextRow();
    for (const auto& item : _orderIngridients)
        if (item && ContainsLower(item->Name(), Word(ingridient))) {
            Tick(item.Get());
            break;
        }
    eng::Collider2D* bottom = _foodBottomCollider.Get();
    eng::GameObject* slot = nullptr;
    // Slots are children of the bottom bun, and one counts as free while it has no child of its
    // own. Parenting the piece below fills the slot, so the next piece goes to the next free one.
    for (int i = 0; bottom && i < bottom->gameObject().ChildCount(); ++i)
        if (bottom->gameObject().Child(i)->ChildCount() == 0) {
            slot = bottom->gameObject().Child(i);
            break;
        }
    if (slot) {
        piece.transform().SetParent(&slot->transform(), true);
        // A dragged piece stays where the player dropped it, except the sausage, which is centred
        // in its slot. Tapped pieces always move to the centre, since their position is just where
        // the container was tapped.
        if (!FivePlus() || ingridient == CircusSorterIngridient::INGRIDIENT_SAUSAGE)
            eng::tween::LocalMove(piece.transform(), {0, 0, 0}, kBack).SetLink(&piece);
    } else {
        eng::Log::Error("the bottom bun has no empty slot left", kTag);
    }
    TakeCounter(&piece);
    // A placed piece is never taken again; its collider would otherwise cover the bun for the next drop.
    if (auto* own = piece.GetComponent<eng::Collider2D>()) own->SetEnabled(false);
    // Erases a single entry, so an ingredient ordered twice has to be placed twice.
    if (auto it = std::find(_ingridientsLeft.begin(), _ingridientsLeft.end(), ingridient); it != _ingridientsLeft.end())
        _ingridientsLeft.erase(it);
    if (!_ingridientsLeft.empty()) {
        ShowSourceHint(_ingridientsLeft.front());
        return;
    }
    eng::Collider2D* top = _foodTopCollider.Get();
    if (top) {
        if (FivePlus() && bottom) {
            auto drag = std::make_shared<DragNDrop>(
                std::vector<eng::Vector3>{top->transform().Position(), bottom->transform().Position()}, kDragHintPass,
                eng::PathType::CatmullRom, eng::PathMode::Full3D);
            drag->SetLoops(-1, eng::LoopType::Restart);
            ShowFingerTutorial(drag, {}, kHintDelay);
        } else {
            auto tap = std::make_shared<Tap>(&top->transform(), false);
            tap->SetLoops(-1);
            ShowFingerTutorial(tap, {}, kHintDelay);
        }
        // From here the top bun can be touched. It also takes the next sorting number so that it
        // lies above the last piece.
        top->SetEnabled(true);
        TakeCounter(&top->gameObject());
    }
    AudioPlayer::Instance()->Stop("mayonez");
    _autoCloseCancelled = false;
    // If the player does nothing, the food closes by itself: a three-second wait in unscaled time,
    // then a half-second move of the top bun, then OnBunTopClosed.
    _topBunToBottomTween = Later(
        kAutoCloseAfter,
        [this] {
            eng::Collider2D* t = _foodTopCollider.Get();
            eng::Collider2D* b = _foodBottomCollider.Get();
            if (!t || !b || _autoCloseCancelled) return;
            // The same member now holds the move instead of the wait, so CancelAutoClose kills
            // whichever stage is running. Both handles are also pushed, so OnDestroy can stop
            // them.
            _topBunToBottomTween = eng::tween::Move(t->transform(), b->transform().Position(), kBack)
                                       .SetLink(&t->gameObject())
                                       .OnComplete([this] {
                                           if (_autoCloseCancelled) return;
                                           OnBunTopClosed();
                                           if (eng::Collider2D* tt = _foodTopCollider.Get()) tt->SetEnabled(true);
                                       });
            Push(_topBunToBottomTween);
        },
        eng::TimeMode::Unscaled);
    Push(_topBunToBottomTween);
    _sceneState = State::STATE_TAKE_BUN_TOP;
}

// Called when the player takes over the closing. The flag backs up the kill, as both callbacks
// check it before acting. Nothing starts the countdown again afterwards, so an older player who
// misses the bun has to drag once more.
void CicrusSorterCookingController::CancelAutoClose() {
    _autoCloseCancelled = true;
    _topBunToBottomTween.Kill();
}

void CicrusSorterCookingController::StepTakeBunTop() {
    eng::Collider2D* top = _foodTopCollider.Get();
    eng::Collider2D* bottom = _foodBottomCollider.Get();
    if (!top || !bottom) return;
    if (!FivePlus()) {
        const bool onTop = mouseDown() && TouchedColliderWorld() == top;
        // Unlike the test above, this one needs no press: the pointer being over the bottom bun is
        // enough to close the food.
        const bool overBottom = currMouseScreenPos() && TouchedColliderWorld() == bottom;
        if (!onTop && !overBottom) return;
        CancelAutoClose();
        HideFingerTutorial();
        OnBunTopClosed();
        return;
    }
    // The automatic closing is cancelled as soon as the bun is grabbed, otherwise its move would
    // pull the bun away from the player's pointer.
    if (mouseDown() && TouchedColliderWorld() == top) {
        CancelAutoClose();
        HideFingerTutorial();
        draggableObject = &top->gameObject();
        draggableStartPosition = top->transform().Position();
    }
    DragStep();
    eng::GameObject* dragged = draggableObject.Get();
    if (!dragged || !mouseUp()) return;
    if (DropTarget(*dragged) == bottom) {
        draggableObject = nullptr;
        OnBunTopClosed();
    } else {
        SendBack(*dragged);
    }
}

// Ends the cooking, whether reached by a tap, a drop or the automatic closing. It attaches the top
// bun to the bottom one, sends the food to the plate and schedules the return to the sorting
// scene.
void CicrusSorterCookingController::OnBunTopClosed() {
    if (_sceneState == State::STATE_ALL_DONE) return;  // the food closes once
    if (_circusSorterTab) _circusSorterTab->RollBack();
    AudioPlayer::Instance()->Play("Zvyk zaleta", 0, 1, false);
    _sceneState = State::STATE_ALL_DONE;
    AudioPlayer::Instance()->PlaySpeech("qv-83");
    ++_lastSpriteOrder;
    eng::Collider2D* top = _foodTopCollider.Get();
    eng::Collider2D* bottom = _foodBottomCollider.Get();
    if (top && bottom) {
        const float distance = (top->transform().Position() - bottom->transform().Position()).Length();
        // Attached to the bottom bun, the top follows it to the plate while easing into its own
        // local position: the centre for a burger, half a unit right and down for a hot dog.
        top->transform().SetParent(&bottom->transform(), true);
        const bool burger = _order->foodType == CircusSorterFoodType::FOOD_BURGER;
        eng::tween::LocalMove(top->transform(), burger ? eng::Vector3{0, 0, 0} : eng::Vector3{0.5f, -0.5f, 0},
                              _foodFlySpeed > 0 ? distance / _foodFlySpeed : 0)
            .SetLink(&top->gameObject());
    }
    Tick(_orderTabTopBun.Get());
    if (bottom && _plate) eng::tween::Move(bottom->transform(), _plate->transform().Position(), kBack).SetLink(&bottom->gameObject());
    // One second leaves room for the half-second move to the plate. Unscaled time keeps the return
    // from depending on the game's time scale.
    Push(Later(
        kReturnAfter,
        [this] {
            // The order, customer and served count go back under the keys LoadOrder read them
            // from, and must be stored before the scene switch. The count is passed on unchanged.
            BufferController::AddTemporaryData(BufferKey::KEY_CIRCUS_SORTER_ORDER, _order);
            BufferController::AddTemporaryData(BufferKey::KEY_CIRCUS_SORTER_CUSTOMER, _orderedCustomer);
            BufferController::AddTemporaryData(BufferKey::KEY_CUSTOMERS_SERVED, _customersServed);
            DestroyTimer();
            Quillo::SceneLoader::SwitchToScene(Quillo::Scenes::CircusSorter, -1);
        },
        eng::TimeMode::Unscaled));
}

// Running out of time only removes the timer; the state is untouched, so the player can still
// finish the food.
void CicrusSorterCookingController::OnTimeEnded() {
    DestroyTimer();
}

// Reached from the end of the countdown, the return to the sorting scene and OnDestroy, in
// whichever order they occur. The flag makes the first call do the work and later ones return at
// once.
void CicrusSorterCookingController::DestroyTimer() {
    if (_destroyedTimer) return;
    _destroyedTimer = true;
    // InstanceIfMade is used so that tearing down does not create a controller merely to switch it
    // off.
    if (TimeController* timer = TimeController::InstanceIfMade()) {
        timer->HideTimer(kTimerHidden, 1);
        timer->StopCount();
        // Has to name the same object and method as the Add in Awake, so change the two together.
        if (_subscribed) timer->TimeIsOverEvent.Remove(eng::Bind(this, &CicrusSorterCookingController::OnTimeEnded));
    }
    _subscribed = false;
}

void CicrusSorterCookingController::OnDestroy() {
    HideFingerTutorial();
    // Delayed steps capture this controller, so those still pending must be stopped before it goes
    // away.
    for (const eng::Tween& t : _destroyableTweens) t.Kill();
    _destroyableTweens.clear();
    if (TimeController* timer = TimeController::InstanceIfMade()) timer->DeactivateTimer();
    DestroyTimer();
    if (PopUpController* popUp = PopUpController::InstanceIfMade()) popUp->DeactivatePopUpMenu();
    // The base class cleans up last, after this class has finished with the hint, tweens, timer
    // and pop-up.
    BaseSceneController::OnDestroy();
}

namespace Quillo {

// Registers the controller and its fields by name. Each key repeats its member's name as plain
// text, which the compiler cannot compare, so renaming a member means deciding about its key as
// well.
void RegisterCircusCookingTypes(eng::Registry& registry) {
    using C = CicrusSorterCookingController;
    registry.Add<C>("CicrusSorterCookingController")
        .Field("_foodFlySpeed", &C::_foodFlySpeed)
        .Field("_gridIngridients", &C::_gridIngridients)
        .Field("_plate", &C::_plate)
        .Field("_hotDogBunTopTablePoint", &C::_hotDogBunTopTablePoint)
        .Field("_hotDogBunBottomTablePoint", &C::_hotDogBunBottomTablePoint)
        .Field("_burgerBunTopTablePoint", &C::_burgerBunTopTablePoint)
        .Field("_burgerBunBottomTablePoint", &C::_burgerBunBottomTablePoint)
        .Field("_topBunBurgerWhiteSR", &C::_topBunBurgerWhiteSR)
        .Field("_bottomBunBurgerWhiteSR", &C::_bottomBunBurgerWhiteSR)
        .Field("_topBunBurgerBlackSR", &C::_topBunBurgerBlackSR)
        .Field("_bottomBunBurgerBlackSR", &C::_bottomBunBurgerBlackSR)
        .Field("_topBunHotDogWhiteSR", &C::_topBunHotDogWhiteSR)
        .Field("_bottomBunHotDogWhiteSR", &C::_bottomBunHotDogWhiteSR)
        .Field("_topBunHotDogBlackSR", &C::_topBunHotDogBlackSR)
        .Field("_bottomBunHotDogBlackSR", &C::_bottomBunHotDogBlackSR)
        .Field("_mustardCollider", &C::_mustardCollider)
        .Field("_mayonnaiseCollider", &C::_mayonnaiseCollider)
        .Field("_ketchupCollider", &C::_ketchupCollider)
        .Field("_hotDogSauceDrawSprite", &C::_hotDogSauceDrawSprite)
        .Field("_burgerSauceDrawSprite", &C::_burgerSauceDrawSprite)
        .Field("_mayonnaiseColorHex", &C::_mayonnaiseColorHex)
        .Field("_ketchupColorHex", &C::_ketchupColorHex)
        .Field("_mustardColorHex", &C::_mustardColorHex)
        .Field("_tabTransform", &C::_tabTransform)
        .Field("_burgerBlackBottomSprite", &C::_burgerBlackBottomSprite)
        .Field("_burgerBlackTopSprite", &C::_burgerBlackTopSprite)
        .Field("_burgerWhiteBottomSprite", &C::_burgerWhiteBottomSprite)
        .Field("_burgerWhiteTopSprite", &C::_burgerWhiteTopSprite)
        .Field("_hotDogBlackBottomSprite", &C::_hotDogBlackBottomSprite)
        .Field("_hotDogBlackTopSprite", &C::_hotDogBlackTopSprite)
        .Field("_hotDogWhiteBottomSprite", &C::_hotDogWhiteBottomSprite)
        .Field("_hotDogWhiteTopSprite", &C::_hotDogWhiteTopSprite)
        .Field("_ketchupSprite", &C::_ketchupSprite)
        .Field("_mayonnaiseSprite", &C::_mayonnaiseSprite)
        .Field("_mustardSprite", &C::_mustardSprite)
        .Field("_tomatoSprite", &C::_tomatoSprite)
        .Field("_cabbageSprite", &C::_cabbageSprite)
        .Field("_onionSprite", &C::_onionSprite)
        .Field("_cheeseSprite", &C::_cheeseSprite)
        .Field("_mushroomsSprite", &C::_mushroomsSprite)
        .Field("_hotdogSausageSprite", &C::_hotdogSausageSprite)
        .Field("_burgerSausageSprite", &C::_burgerSausageSprite)
        .Field("_burgerBlackBottomName", &C::_burgerBlackBottomName)
        .Field("_burgerWhiteBottomName", &C::_burgerWhiteBottomName)
        .Field("_hotDogBlackBottomName", &C::_hotDogBlackBottomName)
        .Field("_hotDogWhiteBottomName", &C::_hotDogWhiteBottomName)
        .Field("_ketchupName", &C::_ketchupName)
        .Field("_mayonnaiseName", &C::_mayonnaiseName)
        .Field("_mustardName", &C::_mustardName)
        .Field("_tomatoName", &C::_tomatoName)
        .Field("_cabbageName", &C::_cabbageName)
        .Field("_onionName", &C::_onionName)
        .Field("_cheeseName", &C::_cheeseName)
        .Field("_mushroomsName", &C::_mushroomsName)
        .Field("_hotdogSausageName", &C::_hotdogSausageName)
        .Field("_burgerSausageName", &C::_burgerSausageName)
        .Field("_foodPartsParent", &C::_foodPartsParent)
        .Field("_ingridientsParent", &C::_ingridientsParent)
        .Field("_sausages", &C::_sausages);
}

}  // namespace Quillo
