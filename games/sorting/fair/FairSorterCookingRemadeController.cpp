/*
 * Runs the cake kitchen as a state machine. Each cream layer goes through sponge, cream colour,
 * rubbing the cream on and fruit; the layer after them goes through sponge, print choice and
 * rubbing the print on, and then the scene returns to the stall. SUpdate hands the frame's touch
 * to the handler of _state, and a handler that accepts a move sets the next state before calling
 * ShowElement, which draws the board and the hint from it. _currentLayer indexes the order, the
 * placed sponges and the board pictures alike, while _lastSpriteOrder keeps the newest part in
 * front.
 */
#include "games/sorting/fair/FairSorterCookingRemadeController.h"

#include <algorithm>
#include <string>

#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/Tweens.h"
#include "framework/scenes/SceneLoader.h"
#include "game_core/common/Extensions.h"
#include "game_core/common/MathExtensions.h"
#include "game_core/common/MemberName.h"
#include "game_core/economy/TimeController.h"
#include "game_core/popup/PopUpController.h"
#include "game_core/progress/AgeController.h"
#include "game_core/scenes/BufferController.h"
#include "game_core/tutorial/Drag.h"
#include "game_core/tutorial/DragNDrop.h"
#include "game_core/tutorial/Tap.h"
#include "games/sorting/paint/PaintingAlpha.h"

const std::vector<std::pair<FairCookingState, std::string_view>>& eng::EnumNames<FairCookingState>::Get() {
    using S = FairCookingState;
    // A function-local static is built on the first call and lives until the program ends, so the
    // returned reference stays valid. A state added to the enum needs its own row here to get a
    // name.
    static const std::vector<std::pair<S, std::string_view>> names{
        {S::STATE_TAKING_CORN, "STATE_TAKING_CORN"},
        {S::STATE_TAKING_INGREDIENTS, "STATE_TAKING_INGREDIENTS"},
        {S::STATE_CHOOSING_CREAM_COLOR, "STATE_CHOOSING_CREAM_COLOR"},
        {S::STATE_DRAWING_CREAM, "STATE_DRAWING_CREAM"},
        {S::STATE_DRAWING_ROSES, "STATE_DRAWING_ROSES"},
        {S::STATE_CHOOSING_PRINT, "STATE_CHOOSING_PRINT"},
        {S::STATE_DRAWING_PRINT, "STATE_DRAWING_PRINT"},
        {S::STATE_ALL_DONE, "STATE_ALL_DONE"}};
    return names;
}

namespace {
constexpr const char* kTag = "FairCooking";
// The timer slides between these two places along y only: 220 is out of view and -12 is in view,
// with x kept at 553.
constexpr eng::Vector3 kTimerHidden{553, 220, 0};
constexpr eng::Vector3 kTimerShown{553, -12, 0};
constexpr float kStep = 0.5f;       // seconds: placing, returning and most fades
constexpr float kFruitShow = 1;     // the placed fruit's own sprite fades in
constexpr float kDrawHintPass = 3;  // one pass of the rubbing hint
constexpr float kDrawHintDelay = 3;
constexpr float kPickHintPass = 2;
// With frames of 1/60 s the fruit covers about a sixth of the remaining distance each frame, so it
// trails the finger and slows as it gets near.
constexpr float kFruitFollow = 10;  // share of the way to the finger per second of a frame
constexpr float kFruitScale = 0.7991105f;
// Measured in the sponge's own space, so it is applied only after the fruit has become the
// sponge's child.
constexpr eng::Vector3 kFruitOnCorn{0, 0.17f, 0};
constexpr eng::Vector3 kPrintScale{1.25f, 1.35f, 1.85f};
// The outline of the picked jar grows to this scale, and shrinking starts from it again, so both
// directions in DrawCreamOutline must use the same value.
constexpr eng::Vector3 kOutlineGrown{1.1f, 1.15f, 1};
constexpr float kOutlineTime = 0.4f;

// Chooses between the two ways of playing: the five-plus group drags sponges and fruit, while
// other ages tap them and the piece travels by itself. The handlers and the hints both ask here,
// so the hint shows the gesture that the handler accepts.
bool Drags() {
    return AgeController::GetAge() == Age::AGE_FIVE_PLUS;
}

// Null is accepted and passed on as null, so the result of a failed child lookup can go straight
// into this helper and the ones below that build on it.
eng::SpriteRenderer* RendererOf(const eng::GameObject* object) {
    return object ? object->GetComponent<eng::SpriteRenderer>() : nullptr;
}

void SetOrder(eng::GameObject* object, int order) {
    if (eng::SpriteRenderer* r = RendererOf(object)) r->SetSortingOrder(order);
}

// An object without a renderer counts as order 0. PlaceCorn and PlaceFruit store this result in
// _lastSpriteOrder, so such an object would restart the stacking from 0.
int OrderOf(const eng::GameObject* object) {
    const eng::SpriteRenderer* r = RendererOf(object);
    return r ? r->SortingOrder() : 0;
}

// Only the alpha changes; the tint stays, which matters for the cream because its colour is set
// before it is made visible.
void SetAlpha(eng::GameObject* object, float alpha) {
    if (eng::SpriteRenderer* r = RendererOf(object)) {
        eng::Color c = r->GetColor();
        c.a = alpha;
        r->SetColor(c);
    }
}

void EnableCollider(eng::GameObject* object, bool enabled) {
    if (object)
        if (auto* c = object->GetComponent<eng::Collider2D>()) c->SetEnabled(enabled);
}

// The cake built when the buffer holds no order. Its three cream layers take indexes 0 to 2, so
// the print layer is reached at _currentLayer 3.
std::shared_ptr<FairSorterOrder> FixedOrder() {
    using I = FairSorterIngredient;
    using C = FairSorterCorn;
    return std::make_shared<FairSorterOrder>(
        std::vector<CakeLayer<FairSorterCream>>{
            {C::CORN_BLACK, I::INGREDIENT_RASPBERRY, 6, FairSorterCream::CREAM_BLACK},
            {C::CORN_WHITE, I::INGREDIENT_STRAWBERRY, 6, FairSorterCream::CREAM_WHITE},
            {C::CORN_BLACK, I::INGREDIENT_BLUEBERRY, 6, FairSorterCream::CREAM_PURPLE}},
        CakeLayer<FairSorterPrint>(C::CORN_WHITE, I::INGREDIENT_PINEAPPLE, 6, FairSorterPrint::Print_1));
}
}  // namespace

FairSorterCookingRemadeController::FairSorterCookingRemadeController() = default;
FairSorterCookingRemadeController::~FairSorterCookingRemadeController() = default;

// Keeps a handle to the tween so that KillTweens can stop it when the scene goes. Finished tweens
// are dropped on each call, which keeps the list from growing through a long game.
void FairSorterCookingRemadeController::Push(eng::Tween tween) {
    std::erase_if(_destroyableTweens, [](const eng::Tween& t) { return !t.IsActive(); });
    _destroyableTweens.push_back(tween);
}

// The running phrase is stopped first so that two phrases don't sound over each other when the
// child moves on quickly.
void FairSorterCookingRemadeController::Speak(const char* clip) {
    AudioPlayer* audio = AudioPlayer::Instance();
    audio->StopSpeech();
    audio->PlaySpeech(clip);
}

// Stamps the moment of the last useful action. WatchIdleEnd measures the idle time from here, so a
// new kind of step has to call this as well or it will count as standing still.
void FairSorterCookingRemadeController::Progress() {
    _lastProgress = eng::Time().Time();
}

void FairSorterCookingRemadeController::Awake() {
    // With fewer than two phrases the picker stays empty, and PlayFail then only stops the current
    // speech.
    if (_failPhrases.size() >= 2)
        _randFailPhrases.emplace(_failPhrases);
    else
        eng::Log::Error("the kitchen needs two fail phrases or more", kTag);
    _sprites.blackCorn = FairCake::FindSprite(_blackCornSprite, kTag);
    _sprites.whiteCorn = FairCake::FindSprite(_whiteCornSprite, kTag);
    _sprites.prints = FairCake::FindSprites(_prints, kTag);

    // Read while the objects are created: the scene-loaded notice drops these entries.
    _order =
        BufferController::GetTemporaryDataByKey<FairSorterOrder>(BufferKey::KEY_FAIR_SORTER_CUSTOMER_ORDER);
    if (auto name =
            BufferController::GetTemporaryDataByKey<std::string>(BufferKey::KEY_FAIR_SORTER_CUSTOMER)) {
        _customerName = *name;
        _hasCustomerName = true;
    }
    if (auto served = BufferController::GetTemporaryDataByKey<int>(BufferKey::KEY_CUSTOMERS_SERVED))
        _customersServed = std::max(0, *served);
    // From here on _order is not null. The lookups and handlers dereference it without a check, so
    // this has to come before the first ShowElement.
    if (!_order) _order = FixedOrder();
    eng::Log::Info("the kitchen builds " + FairCake::Describe(*_order), kTag);

    // No sponge is placed and _currentLayer is 0, so the table is the target and
    // _takenCorns.back() is not read until the first sponge is in.
    _takenCorns.clear();
    _state = FairCookingState::STATE_TAKING_CORN;
    Speak("qv-105");
    if (_whiteCornsParent) UpdateCornColliders(*_whiteCornsParent);
    if (_blackCornsParent) UpdateCornColliders(*_blackCornsParent);

    // The print menu starts dimmed, untouchable and out of view; ShowPrintsMenu brings it in once
    // the last sponge is placed.
    if (eng::SpriteRenderer* bg = _printsBg.Get()) {
        bg->SetColor(_inactiveBgColor);
        _printsBgCollider = bg->gameObject().GetComponent<eng::Collider2D>();
        if (_printsBgCollider) _printsBgCollider->SetEnabled(false);
    }
    if (_printsHolder) _printsHolder->transform().SetLocalPosition({_printsOutPos.x, _printsOutPos.y, 0});

    _currentLayer = 0;
    ShowElement();

    PopUpController::Instance()->ActivatePopUpMenu(nullptr, {-0.02f, -3.4f, 0}, {5.3f, 5.3f, 5.3f}, false);
    TimeController* timer = TimeController::Instance();
    timer->ActivateTimer(kTimerHidden, false);
    timer->ShowTimer(kTimerShown, 1);
    // Subscribed before the count goes on: a countdown already over raises its event inside Continue.
    timer->TimeIsOverEvent.Add(eng::Bind(this, &FairSorterCookingRemadeController::OnTimeEnded));
    // Set before Continue because OnTimeEnded may run inside it, and DestroyTimer removes the
    // handler only when this flag is already true.
    _subscribed = true;
    timer->Continue();
    // The sponge hint again, as the first step shows it.
    ShowPickHint(NeededCorn());
    Progress();
}

// The board is put at its outer place first, so the drop-in starts from there wherever the scene
// file left it.
void FairSorterCookingRemadeController::Start() {
    if (_helperTable) {
        _helperTable->transform().SetLocalPosition(_helperOutPos);
        ShowHelper(true);
    }
}

// ---- lookups ----

FairSorterCorn FairSorterCookingRemadeController::NeededCornColour() const {
    if (IsPrintLayer()) return _order->printLayer.corn;
    return _order->creamLayers[static_cast<std::size_t>(_currentLayer)].corn;
}

// With three cream layers, indexes 0, 1 and 2 give false and 3 gives true. Code that reads
// creamLayers at _currentLayer has to rule this case out first, either by asking here or by
// running in a state that only cream layers reach.
bool FairSorterCookingRemadeController::IsPrintLayer() const {
    return _currentLayer >= static_cast<int>(_order->creamLayers.size());
}

// The print layer gets white, which leaves a sprite's own colours unchanged.
eng::Color FairSorterCookingRemadeController::GetNeededCreamColor() const {
    if (IsPrintLayer()) return eng::Color::White();
    return FairCake::CreamColor(_order->creamLayers[static_cast<std::size_t>(_currentLayer)].creamChosen);
}

// Returns the first child of the stack in the needed colour, the same one whose collider
// UpdateCornColliders leaves on, so the hint points at a sponge that can be picked. An empty or
// unset stack gives null, and ShowPickHint then shows nothing.
eng::GameObject* FairSorterCookingRemadeController::NeededCorn() const {
    eng::GameObject* stack =
        NeededCornColour() == FairSorterCorn::CORN_WHITE ? _whiteCornsParent.Get() : _blackCornsParent.Get();
    return stack && stack->ChildCount() > 0 ? stack->Child(0) : nullptr;
}

// Finds the box by the text MemberName gives for the fruit, so the scene child must carry exactly
// that name. The result feeds only the hint; whether a fruit is right is decided in FruitMatches
// by another name check.
eng::GameObject* FairSorterCookingRemadeController::NeededFruitBox() const {
    if (!_ingridientsParent || IsPrintLayer()) return nullptr;
    const auto fruit = _order->creamLayers[static_cast<std::size_t>(_currentLayer)].ingridient;
    return _ingridientsParent->FindChild(Extensions::MemberName(fruit));
}

eng::GameObject* FairSorterCookingRemadeController::NeededJar() const {
    if (!_creamsParent || IsPrintLayer()) return nullptr;
    const auto cream = _order->creamLayers[static_cast<std::size_t>(_currentLayer)].creamChosen;
    return _creamsParent->FindChild(Extensions::MemberName(cream));
}

eng::GameObject* FairSorterCookingRemadeController::NeededPrint() const {
    return _printsHolder ? _printsHolder->FindChild(Extensions::MemberName(_order->printLayer.creamChosen))
                         : nullptr;
}

PaintingAlpha* FairSorterCookingRemadeController::CurrentSurface() const {
    return _paintingAlpha.Get();
}

// PlaceCorn appends one sponge per layer, so the layer number is also its index. While the layer
// still waits for its sponge the list is one short and the result is null: at layer 1 with only
// sponge 0 placed, index 1 is past the end.
eng::GameObject* FairSorterCookingRemadeController::CurrentCorn() const {
    const auto i = static_cast<std::size_t>(_currentLayer);
    return i < _takenCorns.size() ? _takenCorns[i].Get() : nullptr;
}

// The children of "Images" must stand in layer order, with the print layer after the cream layers.
// A layer without a picture gives null, which ShowElement accepts.
eng::GameObject* FairSorterCookingRemadeController::BoardImage() const {
    eng::GameObject* images = _helperTable ? _helperTable->FindChild("Images") : nullptr;
    return images && _currentLayer < images->ChildCount() ? images->Child(_currentLayer) : nullptr;
}

// ---- the frame ----

void FairSorterCookingRemadeController::SUpdate() {
    // Set only in the frame of the press. In later frames the handlers get null and go on with the
    // drag or the rubbing that is under way.
    eng::Collider2D* touched = mouseDown() ? TouchedColliderWorld() : nullptr;
    switch (_state) {
        case FairCookingState::STATE_TAKING_CORN:
            TakingCorn(touched);
            break;
        case FairCookingState::STATE_CHOOSING_CREAM_COLOR:
            ChoosingCream(touched);
            break;
        case FairCookingState::STATE_DRAWING_CREAM:
        case FairCookingState::STATE_DRAWING_PRINT:
            Drawing(touched);
            break;
        case FairCookingState::STATE_TAKING_INGREDIENTS:
            TakingIngredients(touched);
            break;
        case FairCookingState::STATE_CHOOSING_PRINT:
            ChoosingPrint(touched);
            break;
        default:
            break;
    }
    // Runs after the state's handler, so progress made in this very frame already counts against
    // the idle end.
    WatchIdleEnd();
}

// The table takes a sponge only for layer 0. Later layers need a sponge that is already placed,
// which is recognised by the "_TAKEN" that PlaceCorn adds to its name.
bool FairSorterCookingRemadeController::CornTargetQualifies(const eng::GameObject* target) const {
    if (!target) return false;
    const std::string& name = target->Name();
    if (_currentLayer == 0 && FairCake::ContainsLower(name, "table")) return true;
    return FairCake::ContainsLower(name, "corn") && FairCake::ContainsLower(name, "taken");
}

// Tap and drag play share this handler. A tap is judged at once against the known target, while a
// drag begins here and is judged in the frame of the release.
void FairSorterCookingRemadeController::TakingCorn(eng::Collider2D* touched) {
    eng::GameObject* target = _currentLayer == 0 ? _tableStarting.Get() : _takenCorns.back().Get();
    if (touched) {
        eng::GameObject& corn = touched->gameObject();
        const std::string& name = corn.Name();
        // Placed sponges keep "corn" in their names, so the "taken" check is what stops them from
        // being picked up out of the cake.
        if (!FairCake::ContainsLower(name, "corn") || FairCake::ContainsLower(name, "taken")) return;
        HideFingerTutorial();
        if (!Drags()) {
            if (!CornTargetQualifies(target)) return;
            if (FairCake::ContainsLower(name, FairCake::CornName(NeededCornColour())))
                PlaceCorn(corn);
            else
                Speak("qv-106");
            return;
        }
        _dragged = &corn;
        _draggedFrom = corn.transform().Parent() ? &corn.transform().Parent()->gameObject() : nullptr;
        _dragStart = corn.transform().Position();
        // Drop puts this order back before the sponge is judged. For the first sponge that
        // matters, since PlaceCorn takes its order as the base of the whole stack.
        _startDraggableOrder = OrderOf(&corn);
        SetOrder(&corn, _draggableOverlayingOrder);
        return;
    }
    eng::GameObject* corn = _dragged.Get();
    if (!corn) return;
    if (mouseUp()) {
        eng::GameObject* dropped = Drop(*corn);
        // Only the current target takes the sponge: the table for the first layer, the last sponge after.
        if (dropped && dropped == target && CornTargetQualifies(dropped)) {
            // The colour is checked only after the place: a sponge let go beside the cake returns
            // without a word, while a wrong colour on the right place also gets the phrase.
            if (FairCake::ContainsLower(corn->Name(), FairCake::CornName(NeededCornColour()))) {
                PlaceCorn(*corn);
                return;
            }
            Speak("qv-106");
        }
        SendBack(*corn, _dragStart, false);
    } else if (mouseDrag()) {
        // The sponge moves by the finger's own movement, so it keeps the offset at which it was
        // grabbed; the fruit in TakingIngredients is drawn to the finger instead.
        const eng::Vector2 d = GetMouseDeltaWorld();
        corn->transform().Translate({d.x, d.y, 0});
    }
}

// Ends the drag and returns the object under the finger, or null over empty space. With its own
// collider still on, the probe could find the dragged piece itself instead of the target below it.
eng::GameObject* FairSorterCookingRemadeController::Drop(eng::GameObject& dragged) {
    // The object's own collider is off while the one under the finger is probed.
    _dragged.Reset();
    auto* own = dragged.GetComponent<eng::Collider2D>();
    if (own) own->SetEnabled(false);
    eng::Collider2D* probed = TouchedColliderWorld();
    if (own) own->SetEnabled(true);
    SetOrder(&dragged, _startDraggableOrder);
    return probed ? &probed->gameObject() : nullptr;
}

// Fixes the sponge to the table or to the sponge below and opens the layer's next step.
// _currentLayer stays as it is, because cream and fruit still belong to this layer; PlaceFruit
// moves it on.
void FairSorterCookingRemadeController::PlaceCorn(eng::GameObject& corn) {
    eng::GameObject* target = _currentLayer == 0 ? _tableStarting.Get() : _takenCorns.back().Get();
    eng::GameObject* stack = corn.transform().Parent() ? &corn.transform().Parent()->gameObject() : nullptr;
    // The top sponge gets a print in place of cream and fruit, so the cream and fruit states are
    // entered only for cream layers and may index creamLayers directly.
    if (IsPrintLayer()) {
        _state = FairCookingState::STATE_CHOOSING_PRINT;
        Speak("qv-112");
        ShowElement();
        ShowPrintsMenu(true);
    } else {
        _state = FairCookingState::STATE_CHOOSING_CREAM_COLOR;
        Speak("qv-107");
        ShowElement();
    }
    AudioPlayer::Instance()->Play("Zvyk zaleta");
    // The suffix turns the sponge from something to pick into something to build on: TakingCorn
    // refuses it as a pick, while CornTargetQualifies and FruitMatches require it.
    corn.SetName(corn.Name() + "_TAKEN");
    _takenCorns.emplace_back(&corn);
    // The world position is kept on the change of parent, so the tween below carries the sponge
    // from where it was released to its place instead of jumping.
    if (target) corn.transform().SetParent(&target->transform(), true);
    const eng::Vector3 to =
        _currentLayer == 0 ? eng::Vector3{} : eng::Vector3{_layersOffset.x, _layersOffset.y, 0};
    Push(eng::tween::LocalMove(corn.transform(), to, kStep).SetLink(&corn));
    // Has to follow the change of parent: only then has the sponge left the stack and the next one
    // become the first child to be switched on.
    if (stack) UpdateCornColliders(*stack);
    // The table or the sponge below is covered now. With its collider off, the probe at the next
    // drop finds the new top sponge.
    EnableCollider(target, false);
    // Each placed part is drawn above the one before.
    if (_currentLayer > 0) SetOrder(&corn, _lastSpriteOrder + 1);
    // The first sponge keeps its own order and sets the base. If that is 5, its cream gets 6 and
    // its fruit 7, and the next layer takes 8, 9 and 10.
    _lastSpriteOrder = OrderOf(&corn);
    eng::Log::Info("sponge " + std::to_string(_currentLayer) + " placed", kTag);
    Progress();
}

// The collider is off during the flight so that the piece can't be grabbed halfway, and comes back
// on arrival. Sponges return to their stack and stay; fruit copies pass fadeAway and are destroyed
// when the fade ends, since the box keeps its original piece.
void FairSorterCookingRemadeController::SendBack(eng::GameObject& object, eng::Vector3 to, bool fadeAway) {
    EnableCollider(&object, false);
    eng::Ref<eng::GameObject> ref(&object);
    Push(eng::tween::Move(object.transform(), to, kStep).SetLink(&object).OnComplete([ref] {
        if (ref) EnableCollider(ref.Get(), true);
    }));
    if (!fadeAway) return;
    if (eng::SpriteRenderer* r = RendererOf(&object))
        Push(eng::tween::SpriteFade(*r, 0, kStep).SetLink(&object).OnComplete([ref] {
            if (ref) eng::Destroy(ref.Get());
        }));
}

void FairSorterCookingRemadeController::ChoosingCream(eng::Collider2D* touched) {
    if (!touched) return;
    eng::GameObject& jar = touched->gameObject();
    const eng::GameObject* parent =
        jar.transform().Parent() ? &jar.transform().Parent()->gameObject() : nullptr;
    // Touches outside the jar group are ignored in silence; only a wrong jar earns the phrase, and
    // the state stays so the child can try again.
    if (!parent || !FairCake::Contains(parent->Name(), "Creams")) return;
    const auto cream = _order->creamLayers[static_cast<std::size_t>(_currentLayer)].creamChosen;
    if (!FairCake::ContainsLower(jar.Name(), FairCake::CreamName(cream))) {
        Speak("qv-108");
        return;
    }
    HideFingerTutorial();
    AudioPlayer::Instance()->Play("vubor nyjnux predmetov");
    // Kept until the cream is done, so that DrawCreamOutline can find the same jar again and
    // shrink its outline.
    _pickedCreamTransform = &jar;
    _state = FairCookingState::STATE_DRAWING_CREAM;
    ShowElement();
    eng::GameObject* corn = CurrentCorn();
    eng::GameObject* creamObject = corn ? corn->FindChild("Cream") : nullptr;
    if (creamObject) {
        if (eng::SpriteRenderer* r = RendererOf(creamObject)) {
            eng::Color c = GetNeededCreamColor();
            c.a = 0;  // made opaque once the surface has its transparent copy
            r->SetColor(c);
        }
        _lastSpriteOrder += 1;
        SetOrder(creamObject, _lastSpriteOrder);
        MakeSurface(*creamObject, &FairSorterCookingRemadeController::OnPaintingFinishedHandler);
    }
    DrawCreamOutline(true);
    Progress();
}

// Turns the cream object into something to rub on and resets what Drawing tracks about it. The
// polygon collider is the one Drawing compares a touch with, and the handler passed in decides
// what follows when the painting is finished, so cream and print share everything up to that
// point.
PaintingAlpha* FairSorterCookingRemadeController::MakeSurface(
    eng::GameObject& cream, void (FairSorterCookingRemadeController::*handler)()) {
    cream.SetActive(true);
    cream.AddComponent<eng::PolygonCollider2D>();
    PaintingAlpha* surface = cream.AddComponent<PaintingAlpha>();
    _paintingAlpha = surface;
    _creamShown = false;
    _paintedSeen = 0;
    if (surface) surface->OnPaintingFinishedEvent.Add(eng::Bind(this, handler));
    return surface;
}

// Serves both rubbing states. It watches the surface for visibility, progress and sound, while the
// step forward comes from the surface's finished event and not from here.
void FairSorterCookingRemadeController::Drawing(eng::Collider2D* touched) {
    PaintingAlpha* surface = _paintingAlpha.Get();
    if (!surface) return;
    // The object stays at alpha 0 until the painted texture exists; shown earlier, the whole cream
    // would be seen before any of it was rubbed on.
    if (!_creamShown && surface->PaintedTexture()) {
        SetAlpha(&surface->gameObject(), 1);
        _creamShown = true;
    }
    // Only a changed pixel count is progress, so a finger resting on the cake doesn't put off the
    // idle end.
    if (surface->PaintedPixels() != _paintedSeen) {
        _paintedSeen = surface->PaintedPixels();
        Progress();
    }
    if (touched && touched == surface->GetComponent<eng::Collider2D>()) {
        HideFingerTutorial();
        AudioPlayer::Instance()->Play("mayonez", 0, 1, true);
    }
    if (mouseUp()) AudioPlayer::Instance()->Stop("mayonez");
}

// Shared end of both rubbings. The surface can be finished while the finger is still down, so the
// sound is stopped here as well as on release. The rest of the texture is filled in, and the
// collider goes off so that later touches and drops reach the sponge beneath.
void FairSorterCookingRemadeController::FinishSurface() {
    AudioPlayer::Instance()->Stop("mayonez");
    if (PaintingAlpha* surface = _paintingAlpha.Get()) {
        EnableCollider(&surface->gameObject(), false);
        surface->FillAllTexture();
        SetAlpha(&surface->gameObject(), 1);
    }
    Progress();
}

void FairSorterCookingRemadeController::OnPaintingFinishedHandler() {
    FinishSurface();
    // Must come before the jar reference is reset below, since the outline is looked up through
    // it.
    DrawCreamOutline(false);
    _state = FairCookingState::STATE_TAKING_INGREDIENTS;
    Speak("qv-109");
    ShowElement();
    _pickedCreamTransform.Reset();
    eng::Log::Info("cream " + std::to_string(_currentLayer) + " done", kTag);
}

// Gives the child a copy and leaves the box's own piece in place, so a wrong try costs nothing.
// The copy becomes a child of the box because FruitMatches reads the kind of fruit from the
// parent's name.
eng::GameObject* FairSorterCookingRemadeController::CopyPiece(eng::GameObject& box) {
    eng::GameObject* piece = box.FindChild("ingredientDraggable");
    if (!piece) {
        eng::Log::Error("the fruit box \"" + box.Name() + "\" has no \"ingredientDraggable\"", kTag);
        return nullptr;
    }
    eng::GameObject* copy = eng::Instantiate(piece, &box);
    copy->transform().SetPosition(piece->transform().Position());
    copy->SetActive(true);
    // One above the cream. PlaceFruit later takes this number over for the sponge's own fruit and
    // as the new top of the stack.
    SetOrder(copy, _lastSpriteOrder + 1);
    if (eng::SpriteRenderer* r = RendererOf(copy)) {
        SetAlpha(copy, 0);
        Push(eng::tween::SpriteFade(*r, 1, kStep).SetLink(copy));
    }
    return copy;
}

// Must be asked before PlaceFruit gives the piece a new parent, since the box is found through the
// current one. A null target, as after a drop on empty space, simply fails the match.
bool FairSorterCookingRemadeController::FruitMatches(const eng::GameObject& piece,
                                                     const eng::GameObject* target) const {
    const eng::Transform* box = piece.transform().Parent();
    if (!box || !target) return false;
    const auto fruit = _order->creamLayers[static_cast<std::size_t>(_currentLayer)].ingridient;
    return FairCake::ContainsLower(box->gameObject().Name(), FairCake::FruitName(fruit)) &&
           FairCake::ContainsLower(target->Name(), "corn") &&
           FairCake::ContainsLower(target->Name(), "_taken");
}

void FairSorterCookingRemadeController::TakingIngredients(eng::Collider2D* touched) {
    if (touched && FairCake::ContainsLower(touched->gameObject().Name(), "ingredient")) {
        eng::GameObject& hit = touched->gameObject();
        // The box itself or its piece: either way the box's piece is copied.
        eng::GameObject* box = hit.FindChild("ingredientDraggable") ? &hit
                               : hit.transform().Parent()           ? &hit.transform().Parent()->gameObject()
                                                                    : nullptr;
        if (!box) return;
        HideFingerTutorial();
        eng::GameObject* copy = CopyPiece(*box);
        if (!copy) return;
        if (!Drags()) {
            // A tap names no place, so the sponge of the current layer is taken as the target and
            // only the kind of fruit can be wrong.
            eng::GameObject* target = CurrentCorn();
            if (FruitMatches(*copy, target)) {
                PlaceFruit(*copy, *target);
            } else {
                eng::Ref<eng::GameObject> ref(copy);
                if (eng::SpriteRenderer* r = RendererOf(copy))
                    Push(eng::tween::SpriteFade(*r, 0, kStep).SetLink(copy).OnComplete([ref] {
                        if (ref) eng::Destroy(ref.Get());
                    }));
                PlayFail();
            }
            return;
        }
        _dragged = copy;
        // The copy starts from the middle of the box, and a failed drop sends it back to the same
        // point before it fades.
        _dragStart = box->transform().Position();
        copy->transform().SetPosition(_dragStart);
        _startDraggableOrder = OrderOf(copy);
        SetOrder(copy, _draggableOverlayingOrder);
        return;
    }
    eng::GameObject* copy = _dragged.Get();
    if (!copy) return;
    if (mouseUp()) {
        eng::GameObject* target = Drop(*copy);
        // Any placed sponge passes the name check in FruitMatches, so the comparison with
        // CurrentCorn keeps fruit off the layers below. A null target has already failed by then,
        // which makes the dereference below valid.
        if (FruitMatches(*copy, target) && target == CurrentCorn())
            PlaceFruit(*copy, *target);
        else
            SendBack(*copy, _dragStart, true);
    } else if (mouseDrag() && currMouseScreenPos()) {
        const eng::Vector2 finger = SceneTouch::ScreenToWorld(*currMouseScreenPos());
        eng::Transform& t = copy->transform();
        const eng::Vector3 p = t.Position();
        // A long frame must not carry the fruit past the finger.
        const float k = std::min(1.0f, kFruitFollow * eng::Time().DeltaTime());
        t.SetPosition({p.x + (finger.x - p.x) * k, p.y + (finger.y - p.y) * k, p.z});
    }
}

// Swaps the carried copy for the fruit sprite that belongs to the sponge: the copy slides to the
// sponge's origin and fades out in half a second while the other fades in over a whole one. It
// then closes the layer.
void FairSorterCookingRemadeController::PlaceFruit(eng::GameObject& copy, eng::GameObject& target) {
    const auto fruit = _order->creamLayers[static_cast<std::size_t>(_currentLayer)].ingridient;
    copy.transform().SetParent(&target.transform(), true);
    if (eng::GameObject* own = FairCake::FruitOf(target, fruit)) {
        own->SetActive(true);
        if (eng::SpriteRenderer* r = RendererOf(own))
            Push(eng::tween::SpriteFade(*r, 1, kFruitShow).SetLink(own));
        own->transform().SetParent(&target.transform(), false);
        own->transform().SetLocalPosition(kFruitOnCorn);
        own->transform().SetLocalScale({kFruitScale, kFruitScale, kFruitScale});
        _lastSpriteOrder = OrderOf(&copy);
        SetOrder(own, _lastSpriteOrder);
    } else {
        _lastSpriteOrder = OrderOf(&copy);
    }
    // With its collider left on, the copy could be what the probe finds when the next sponge is
    // dropped on this one.
    EnableCollider(&copy, false);
    if (eng::SpriteRenderer* r = RendererOf(&copy)) Push(eng::tween::SpriteFade(*r, 0, kStep).SetLink(&copy));
    Push(eng::tween::LocalMove(copy.transform(), {}, kStep).SetLink(&copy));
    AudioPlayer::Instance()->Play("Zvyk zaleta");
    eng::Log::Info("fruit " + std::to_string(_currentLayer) + " placed", kTag);
    // Everything above still speaks of the finished layer, and ShowElement below already needs the
    // next one. After the third fruit of a three-layer order this goes from 2 to 3, so the next
    // sponge comes from the print layer.
    ++_currentLayer;
    _state = FairCookingState::STATE_TAKING_CORN;
    Speak("qv-105");
    ShowElement();
    Progress();
}

void FairSorterCookingRemadeController::ChoosingPrint(eng::Collider2D* touched) {
    if (!touched || !touched->transform().Parent()) return;
    eng::GameObject& hit = touched->gameObject();
    const eng::GameObject& parent = touched->transform().Parent()->gameObject();
    const FairSorterPrint print = _order->printLayer.creamChosen;
    // Unlike the jars, any touched object with a parent counts as an answer here, so a touch
    // beside the pictures gets a fail phrase too.
    if (!FairCake::ContainsLower(parent.Name(), "prints") ||
        !FairCake::ContainsLower(hit.Name(), FairCake::PrintName(print))) {
        PlayFail();
        return;
    }
    HideFingerTutorial();
    AudioPlayer::Instance()->Play("vubor nyjnux predmetov");
    eng::GameObject* corn = CurrentCorn();
    eng::GameObject* cream = corn ? corn->FindChild("Cream") : nullptr;
    if (cream) {
        cream->transform().SetLocalScale(kPrintScale);
        eng::SpriteRenderer* r = RendererOf(cream);
        // A print without a picture keeps the cream's own readable one, so the rubbing can finish.
        if (auto picture = GetCreamPrint(print); picture && r)
            r->SetSprite(std::move(picture));
        else
            eng::Log::Error("no picture for " + std::string(FairCake::PrintName(print)) +
                                "; the cream is rubbed on instead",
                            kTag);
        // White, so the picture keeps its own colours, and transparent until Drawing sees the
        // painted texture. Picture, colour and order are all set before MakeSurface turns the
        // object into a surface.
        if (r) r->SetColor({1, 1, 1, 0});
        _lastSpriteOrder += 1;
        SetOrder(cream, _lastSpriteOrder);
        MakeSurface(*cream, &FairSorterCookingRemadeController::OnDrawingPrintFinishedHandler);
    }
    // Switches the pictures' colliders off at once, before the menu has slid out, so a second
    // print can't be picked.
    ShowPrintsMenu(false);
    _state = FairCookingState::STATE_DRAWING_PRINT;
    ShowElement();
    Progress();
}

// Finishes the cake: it draws the outline on top, hands the data back to the buffer and leaves for
// the stall after a pause.
void FairSorterCookingRemadeController::OnDrawingPrintFinishedHandler() {
    FinishSurface();
    if (eng::GameObject* corn = CurrentCorn())
        if (eng::GameObject* outline = corn->FindChild("CreamOutline")) {
            outline->SetActive(true);
            _lastSpriteOrder += 1;
            SetOrder(outline, _lastSpriteOrder);
            if (eng::SpriteRenderer* r = RendererOf(outline))
                Push(eng::tween::SpriteFade(*r, 1, kStep).SetLink(outline));
        }
    // The three entries go back as they were read; the stall shows the same cake to the same customer.
    if (_hasCustomerName)
        BufferController::AddTemporaryData(BufferKey::KEY_FAIR_SORTER_CUSTOMER, _customerName);
    // Written back even when the kitchen fell back on the fixed cake, so the stall gets the order
    // that was really built. The name, by contrast, goes back only if one was read.
    BufferController::AddTemporaryData(BufferKey::KEY_FAIR_SORTER_CUSTOMER_ORDER, _order);
    BufferController::AddTemporaryData(BufferKey::KEY_CUSTOMERS_SERVED, _customersServed);
    Speak("qv-45");
    // Ends the handling of touches, as SUpdate has no case for this state, and keeps WatchIdleEnd
    // from closing the game while the return is pending.
    _state = FairCookingState::STATE_ALL_DONE;
    ShowElement();
    ShowHelper(false);
    eng::Log::Info("the cake is done", kTag);
    // Runs on unscaled time, so a slowed or paused time scale doesn't hold up the return.
    Push(eng::tween::DelayedCall(
             kBackToStall, [] { Quillo::SceneLoader::SwitchToScene(Quillo::Scenes::FairSorter, -1); },
             eng::TimeMode::Unscaled)
             .SetLink(&gameObject()));
}

void FairSorterCookingRemadeController::PlayFail() {
    AudioPlayer::Instance()->StopSpeech();
    if (_randFailPhrases) AudioPlayer::Instance()->PlaySpeech(_randFailPhrases->Get());
}

// ---- the board, the hints, the menus ----

void FairSorterCookingRemadeController::ShowHint(std::shared_ptr<TutorialPrimitiveBase> hint,
                                                 std::optional<float> delay) {
    ShowFingerTutorial(std::move(hint), {}, delay);
}

// Shows how to pick the given object. The dragging hint leads to the starting table for every
// layer and for fruit as well, since the first sponge is fixed to the table and the rest of the
// cake stands on it.
void FairSorterCookingRemadeController::ShowPickHint(eng::GameObject* from) {
    if (!from) return;
    if (Drags() && _tableStarting) {
        auto drag =
            std::make_shared<DragNDrop>(&from->transform(), &_tableStarting->transform(), kPickHintPass,
                                        eng::PathType::CatmullRom, eng::PathMode::Full3D);
        drag->SetLoops(-1, eng::LoopType::Restart);
        ShowHint(drag);
    } else {
        auto tap = std::make_shared<Tap>(&from->transform(), false);
        tap->SetLoops(-1);
        ShowHint(tap);
    }
}

// Brings the board and the finger hint in line with _state and _currentLayer, so both must already
// hold their new values when it is called. Missing board pictures are skipped and the hint is
// shown regardless, which lets a scene lack parts of the board without stopping the game.
void FairSorterCookingRemadeController::ShowElement() {
    eng::GameObject* image = BoardImage();
    switch (_state) {
        case FairCookingState::STATE_TAKING_CORN:
            if (eng::SpriteRenderer* r = RendererOf(image)) {
                // Without a sprite for this colour the board picture keeps the one it has and is
                // still faded in.
                if (const auto& sponge = _sprites.Corn(NeededCornColour())) r->SetSprite(sponge);
                Push(eng::tween::SpriteFade(*r, 1, kStep).SetLink(image));
            }
            ShowPickHint(NeededCorn());
            break;
        case FairCookingState::STATE_TAKING_INGREDIENTS:
            ShowPickHint(NeededFruitBox());
            if (image)
                if (eng::GameObject* fruit = FairCake::FruitOf(
                        *image, _order->creamLayers[static_cast<std::size_t>(_currentLayer)].ingridient))
                    if (eng::SpriteRenderer* r = RendererOf(fruit)) {
                        fruit->SetActive(true);
                        Push(eng::tween::SpriteFade(*r, 1, kStep).SetLink(fruit));
                    }
            break;
        case FairCookingState::STATE_CHOOSING_CREAM_COLOR:
            if (eng::GameObject* jar = NeededJar()) {
                auto tap = std::make_shared<Tap>(&jar->transform(), false);
                tap->SetLoops(-1);
                ShowHint(tap);
            }
            if (eng::GameObject* cream = image ? image->FindChild("Cream") : nullptr)
                if (eng::SpriteRenderer* r = RendererOf(cream)) {
                    cream->SetActive(true);
                    Push(eng::tween::SpriteColor(*r, GetNeededCreamColor(), kStep).SetLink(cream));
                }
            break;
        case FairCookingState::STATE_DRAWING_CREAM:
        case FairCookingState::STATE_DRAWING_PRINT: {
            // The two rubbing states speak from here, while the phrases of the other steps come
            // from the code that enters them; a phrase added in ChoosingCream or ChoosingPrint
            // would be cut off by this one.
            Speak(_state == FairCookingState::STATE_DRAWING_CREAM ? "qv-123" : "qv-124");
            eng::GameObject* corn = CurrentCorn();
            if (!corn) break;
            // Nine points from left to right and back over the sponge, starting and ending on the left.
            const eng::Vector3 c = corn->transform().Position();
            std::vector<eng::Vector3> points;
            for (int i = 0; i < 9; ++i) points.push_back({c.x + (i % 2 == 0 ? -0.5f : 0.5f), c.y, c.z});
            auto drag = std::make_shared<Drag>(std::move(points), kDrawHintPass, eng::PathType::Linear,
                                               eng::PathMode::Full3D);
            drag->SetLoops(-1, eng::LoopType::Restart);
            ShowHint(drag, kDrawHintDelay);
            break;
        }
        case FairCookingState::STATE_CHOOSING_PRINT:
            if (eng::GameObject* cream = image ? image->FindChild("Cream") : nullptr)
                if (eng::SpriteRenderer* r = RendererOf(cream)) {
                    cream->SetActive(true);
                    if (auto picture = GetCreamPrint(_order->printLayer.creamChosen))
                        r->SetSprite(std::move(picture));
                    Push(eng::tween::SpriteFade(*r, 1, kStep).SetLink(cream));
                }
            break;
        case FairCookingState::STATE_ALL_DONE:
            HideFingerTutorial();
            if (eng::GameObject* outline = image ? image->FindChild("CreamOutline") : nullptr)
                if (eng::SpriteRenderer* r = RendererOf(outline)) {
                    outline->SetActive(true);
                    Push(eng::tween::SpriteFade(*r, 1, kStep).SetLink(outline));
                }
            break;
        default:
            break;
    }
}

// Drops the board into view with a slowing move and takes it out with a quickening one, each with
// its own duration.
void FairSorterCookingRemadeController::ShowHelper(bool show) {
    if (!_helperTable) return;
    eng::Transform& t = _helperTable->transform();
    Push((show ? eng::tween::LocalMove(t, _helperOnCamPos, _dropHelperTime).SetEase(eng::Ease::OutQuad)
               : eng::tween::LocalMove(t, _helperOutPos, _jumpHelperTime).SetEase(eng::Ease::InQuad))
             .SetLink(_helperTable.Get()));
}

// Slides the print menu in or out together with its background. The background's collider is on
// from the start of the way in, but goes off only when the fade on the way out has ended.
void FairSorterCookingRemadeController::ShowPrintsMenu(bool show) {
    eng::SpriteRenderer* bg = _printsBg.Get();
    eng::GameObject* holder = _printsHolder.Get();
    // The pictures are touchable only while the menu is in view.
    if (holder)
        for (int i = 0; i < holder->ChildCount(); ++i) EnableCollider(holder->Child(i), show);
    if (show) {
        if (_printsBgCollider) _printsBgCollider->SetEnabled(true);
        if (bg) Push(eng::tween::SpriteColor(*bg, _activeBgColor, _dropFadeTime).SetLink(&bg->gameObject()));
        if (holder)
            Push(eng::tween::LocalMove(holder->transform(), {_printsOnCamPos.x, _printsOnCamPos.y, 0},
                                       _dropTime)
                     .SetEase(eng::Ease::Linear)
                     .SetLink(holder)
                     .OnComplete(eng::Delegate<>::Keyed(this, [this] {
                         // The hint waits for the end of the slide because the picture it points
                         // at has no settled place before that.
                         if (eng::GameObject* print = NeededPrint()) {
                             auto tap = std::make_shared<Tap>(&print->transform(), false);
                             tap->SetLoops(-1);
                             ShowHint(tap);
                         }
                     })));
        return;
    }
    if (bg)
        Push(eng::tween::SpriteColor(*bg, _inactiveBgColor, _jumpFadeTime)
                 .SetLink(&bg->gameObject())
                 .OnComplete(eng::Delegate<>::Keyed(this, [this] {
                     if (_printsBgCollider) _printsBgCollider->SetEnabled(false);
                 })));
    if (holder)
        Push(eng::tween::LocalMove(holder->transform(), {_printsOutPos.x, _printsOutPos.y, 0}, _jumpTime)
                 .SetEase(eng::Ease::InQuad)
                 .SetLink(holder));
}

// Each direction sets its starting scale itself, so the result doesn't depend on how the outline
// was left. Without a picked jar, or without an outline on it, nothing happens.
void FairSorterCookingRemadeController::DrawCreamOutline(bool show) {
    eng::GameObject* jar = _pickedCreamTransform.Get();
    eng::GameObject* outline = jar ? jar->FindChild("Image_Outline") : nullptr;
    if (!outline) return;
    eng::Transform& t = outline->transform();
    if (show) {
        t.SetLocalScale({0, 0, 0});
        Push(eng::tween::Scale(t, kOutlineGrown, kOutlineTime).SetEase(eng::Ease::OutQuart).SetLink(outline));
    } else {
        t.SetLocalScale(kOutlineGrown);
        Push(eng::tween::Scale(t, eng::Vector3{0, 0, 0}, kOutlineTime)
                 .SetEase(eng::Ease::InQuad)
                 .SetLink(outline));
    }
}

// Leaves just the first sponge of a stack touchable, so sponges are taken one after another. It
// has to run again whenever a sponge leaves the stack; an empty stack is fine.
void FairSorterCookingRemadeController::UpdateCornColliders(eng::GameObject& stack) {
    for (int i = 0; i < stack.ChildCount(); ++i) EnableCollider(stack.Child(i), false);
    if (stack.ChildCount() > 0) EnableCollider(stack.Child(0), true);
}

// ---- time and the end ----

void FairSorterCookingRemadeController::DestroyTimer() {
    if (_destroyedTimer) return;
    _destroyedTimer = true;
    if (TimeController* timer = TimeController::InstanceIfMade()) {
        timer->HideTimer(kTimerHidden, 1);
        timer->StopCount();
        if (_subscribed)
            timer->TimeIsOverEvent.Remove(eng::Bind(this, &FairSorterCookingRemadeController::OnTimeEnded));
    }
    _subscribed = false;
}

// The end of the time doesn't end the game by itself: a child who keeps working may finish the
// cake. Progress restarts the idle clock, so if the time ends at second 100, the earliest forced
// end is at 100 plus kGiveUpAfter.
void FairSorterCookingRemadeController::OnTimeEnded() {
    eng::Log::Info("the time is over in the kitchen", kTag);
    DestroyTimer();
    _timeIsOver = true;
    Progress();
}

void FairSorterCookingRemadeController::WatchIdleEnd() {
    // After the time a child who has stopped would stay in the kitchen for ever: the game ends here.
    if (!_timeIsOver || _gameOver || _state == FairCookingState::STATE_ALL_DONE || _dragged) return;
    if (eng::Time().Time() - _lastProgress < kGiveUpAfter) return;
    _gameOver = true;
    HideFingerTutorial();
    AudioPlayer::Instance()->Stop("mayonez");
    std::vector<eng::Collider2D*> colliders;
    eng::Physics2D::SceneColliders(colliders);
    // All colliders of the scene go off, so no touch can carry the cake on behind the pop-up.
    for (eng::Collider2D* c : colliders) c->SetEnabled(false);
    const int stars = MathExtensions::Normalize(_customersServed, 1, 3);
    eng::Log::Info("the cake is left unfinished: the game ends with " + std::to_string(stars) + " stars",
                   kTag);
    PopUpController::Instance()->ShowPopUpMenu(stars, 0, 0);
}

// Takes the handles from the back and removes each one after the kill, so the list is empty at the
// end.
void FairSorterCookingRemadeController::KillTweens() {
    while (!_destroyableTweens.empty()) {
        Extensions::Extensions::KillIfPlaying(_destroyableTweens.back(), false);
        _destroyableTweens.pop_back();
    }
}

// The tweens go early because some of their callbacks use this controller, for example to show the
// print hint. The singletons are asked for through InstanceIfMade so that closing the scene
// doesn't create them, and the base class cleans up last.
void FairSorterCookingRemadeController::OnDestroy() {
    HideFingerTutorial();
    KillTweens();
    if (TimeController* timer = TimeController::InstanceIfMade()) timer->DeactivateTimer();
    DestroyTimer();
    if (PopUpController* popUp = PopUpController::InstanceIfMade()) popUp->DeactivatePopUpMenu();
    BaseSceneController::OnDestroy();
}
