/*
 * Serves one order, from its opening to the hand-over. Open ties the bar to a customer and enters
 * the wafer choice; SorterBarUpdate then looks for a tap on an ordered item, which starts that
 * station's chain of tweens. A chain puts the part on the cone and calls State, whose event makes
 * OnStateChangedHandler set up the next station with camera, walk and speech. After the decor,
 * GiveOrder sends the cone to the customer's hand, pays and closes the order. The bars work on the
 * same scene objects and one cone, so they must take turns; their tweens go to the controller,
 * which ends them with the scene.
 */
#include "games/sorting/beach/SorterBar.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "audio/player/AudioPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "game_core/common/NameText.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "game_core/common/Extensions.h"
#include "game_core/economy/MoneyController.h"
#include "game_core/scenes/BaseSceneController.h"
#include "game_core/tutorial/FingerTutorial.h"
#include "game_core/tutorial/Tap.h"
#include "games/sorting/beach/BeachSorterController.h"
#include "games/sorting/beach/ConeParts.h"
#include "games/sorting/beach/SorterCustomer.h"

namespace {
constexpr const char* kTag = "BeachSorter";
constexpr const char* kHandPath = "character/Telo/Ruka_1/stuff_ctrlr";
constexpr float kCameraChoiceSize = 5;
constexpr float kCameraGiveSize = 6;
// Both offsets are taken off a machine's x. For a machine at x 10 the camera goes to 7.5 and the
// customer to 6, so the customer stands left of the machine.
constexpr float kCameraOffset = 2.5f;
constexpr float kCustomerOffset = 4;
// Added to the cone's draw order on the way to the hand and taken off again in
// ReturnIceCreamToPool; the two must stay equal, or the order would drift from cone to cone.
constexpr int kConeRaise = 5;

using S = BeachSorterBarState;

void SetAlpha(eng::SpriteRenderer& sprite, float alpha) {
    eng::Color c = sprite.GetColor();
    c.a = alpha;
    sprite.SetColor(c);
}

// The lists a station's sprites and colliders are gathered in, kept with their room between orders
// (made at the scene's load: ReserveLists).
constexpr std::size_t kListRoom = 128;
// One list serves all bars. A user clears it, fills it and is done with it before returning, so no
// call may gather into it while another is still looping over it.
std::vector<eng::SpriteRenderer*>& SpriteList() {
    static std::vector<eng::SpriteRenderer*> list;
    return list;
}
std::vector<eng::BoxCollider2D*>& BoxList() {
    static std::vector<eng::BoxCollider2D*> list;
    return list;
}

// A missing object counts as x 0, so the moves below still get a target instead of following a
// null pointer.
float X(const eng::GameObject* o) {
    return o ? o->transform().Position().x : 0;
}
}  // namespace

SorterBar::SorterBar(BeachSorterController& controller, eng::GameObject& bar, eng::GameObject& seller)
    : _controller(controller), _bar(&bar), _seller(&seller) {
    // State changes do their work through this subscription: State raises the event and the
    // handler runs within that call.
    OnStateChangedEvent.Add(eng::Delegate<BeachSorterBarState>::Keyed(
        this, [this](BeachSorterBarState s) { OnStateChangedHandler(s); }));
    _sellerAnimator = seller.GetComponentInChildren<eng::Animator>(true);
    // Stations are looked up by name once. A missing one is reported in Open, when an order needs
    // it.
    _stand = bar.FindChild("Stand");
    _iceCreamMachine = bar.FindChild("IceCream_machine");
    _jamMachine = bar.FindChild("Jam_machine");
    _decorMachine = bar.FindChild("Decor_machine");
    _waferList = bar.FindChild("List_wafers");
}

void SorterBar::Open(SorterCustomer& customer) {
    _customer = &customer;
    // A pointer to the customer's own list, not a copy, so that list must outlive the order. Its
    // entries are read as wafer 0, ball 1, jam 2 and decor 3.
    _customerOrder = &customer.GetOrder();
    _helperDelayDuration = 4;
    _rightTaps = 0;
    _necessaryComponent = nullptr;
    eng::GameObject* figure = customer.Figure();
    _customerHand = figure ? figure->FindChild(kHandPath) : nullptr;
    eng::GameObject* cone = _stand ? _stand->FindChild("IceCream") : nullptr;
    // The one cone may still be in the last customer's hand when this order opens (a short walk-in,
    // a long walk-out): it comes back to the stand now, not mid-order at that customer's reset.
    if (!cone)
        if (SorterBar* previous = _controller.CurrentSorterBar(); previous && previous->IceCream()) {
            // The pointer is taken before the return, and the previous bar is still the
            // controller's current one, because the controller switches bars after Open has
            // finished.
            cone = previous->IceCream();
            previous->ReturnIceCreamToPool();
        }
    _iceCream = cone;
    if (!_stand || !_iceCream || !_iceCreamMachine || !_jamMachine || !_decorMachine || !_waferList)
        eng::Log::Error("the bar lacks its stand, cone, wafer list or machines", kTag);
    // Hidden first, so the list appears through the fade at the end of Open. The hint needs just
    // the wafer's position and can be scheduled meanwhile.
    if (_waferList) _waferList->SetActive(false);
    ScheduleHint(_waferList.Get(), 0);
    State(S::STATE_CHOICE_WAFER);
    // Takes the customer out of its waiting state: from here the bar order leads, until GiveOrder
    // or Abandon sets the next state.
    _customer->State(CustomerBeachState::NONE);
    if (_waferList) ShowComponent(*_waferList, 1);
}

SorterBar::~SorterBar() {
    // The delayed hint captures this bar, so it must not fire once the bar is gone.
    _helperDelayTween.Kill();
    if (_fingerTutorial) _fingerTutorial->Stop();
}

void SorterBar::State(BeachSorterBarState state) {
    // Both fields are set before the event, because the handler can change the state again:
    // STATE_GIVE_ORDER runs GiveOrder, which enters STATE_RESET_BAR before this call returns.
    // Writing _state afterwards would bring the old state back.
    _state = state;
    _chainRunning = false;
    OnStateChangedEvent.Raise(state);
}

std::string_view SorterBar::KindWord(BeachSorterBarState state) {
    switch (state) {
        case S::STATE_CHOICE_WAFER:
            return "wafer";
        case S::STATE_CHOICE_ICE_CREAM:
            return "ball";
        case S::STATE_CHOISE_JAM:
            return "jam";
        case S::STATE_CHOICE_DECOR:
            return "decor";
        // The empty word makes CheckTouchToNecessaryComponent refuse the tap, so states without a
        // choice accept no item.
        default:
            return {};
    }
}

eng::GameObject* SorterBar::StationOf(BeachSorterBarState state) const {
    switch (state) {
        case S::STATE_CHOICE_WAFER:
            return _waferList.Get();
        case S::STATE_CHOICE_ICE_CREAM:
            return _iceCreamMachine.Get();
        case S::STATE_CHOISE_JAM:
            return _jamMachine.Get();
        case S::STATE_CHOICE_DECOR:
            return _decorMachine.Get();
        default:
            return nullptr;
    }
}

// Hands the tween to the controller's list and gives the same handle back, so a caller can still
// attach its completion step.
eng::Tween SorterBar::Push(eng::Tween tween) {
    _controller.PushTween(tween);
    return tween;
}

void SorterBar::Speech(std::string_view first, std::string_view second) {
    const float length = AudioPlayer::Instance()->PlaySpeech(first);
    const std::string_view next = second;  // a clip name the code spells: it outlives the call
    // The second clip waits for the length reported for the first, so the two do not overlap.
    Push(eng::tween::DelayedCall(
        length, [next] { AudioPlayer::Instance()->PlaySpeech(next); }, eng::TimeMode::Scaled));
}

void SorterBar::OnStateChangedHandler(BeachSorterBarState state) {
    eng::Camera* camera = eng::Camera::Main();
    switch (state) {
        case S::STATE_CHOICE_WAFER:
            AudioPlayer::Instance()->PlaySpeech("qv-86");
            break;
        case S::STATE_CHOICE_ICE_CREAM:
            if (camera) {
                Push(eng::tween::CameraSize(*camera, kCameraChoiceSize, 1).SetEase(eng::Ease::OutSine));
                // The camera stops to the left of the machine rather than on it. The customer
                // stays put at this station and follows from the jam on.
                Push(eng::tween::MoveX(camera->transform(), X(_iceCreamMachine.Get()) - kCameraOffset, 1)
                         .SetEase(eng::Ease::OutSine));
            }
            Speech("qv-88", "qv-89");
            break;
        case S::STATE_CHOISE_JAM:
            _customer->MoveToPoint(X(_jamMachine.Get()) - kCustomerOffset, SorterCustomer::kWalkSpeed);
            if (camera)
                Push(eng::tween::MoveX(camera->transform(), X(_jamMachine.Get()) - kCameraOffset, 1.5f)
                         .SetEase(eng::Ease::OutSine));
            Speech("qv-90", "qv-91");
            break;
        case S::STATE_CHOICE_DECOR:
            _customer->MoveToPoint(X(_decorMachine.Get()) - kCustomerOffset, SorterCustomer::kWalkSpeed);
            if (camera)
                Push(eng::tween::MoveX(camera->transform(), X(_decorMachine.Get()) - kCameraOffset, 1.5f)
                         .SetEase(eng::Ease::OutSine));
            Speech("qv-92", "qv-93");
            break;
        case S::STATE_GIVE_ORDER:
            GiveOrder();
            break;
        case S::STATE_RESET_BAR:
            // The chains switched these colliders off one station at a time, and the next order
            // needs them back. After time over no new order is drawn, so they stay off.
            if (!_controller.TimeIsOver())
                for (const auto& station : {_waferList, _iceCreamMachine, _jamMachine, _decorMachine})
                    if (station) EnableColliderOnObject(*station);
            break;
        default:
            break;
    }
}

void SorterBar::SorterBarUpdate() {
    // Relies on the enum's order: the four choices are the values 1 to 4, with no other state
    // between them.
    if (_state < S::STATE_CHOICE_WAFER || _state > S::STATE_CHOICE_DECOR) return;
    // A copy, so the completion step below picks the chain of the station that was tapped,
    // whatever _state holds by then.
    const BeachSorterBarState state = _state;
    eng::Tween tap = CheckTouchToNecessaryComponent(KindWord(state));
    if (tap.IsNone()) return;
    // Tells IsWaitingForChoice that the child has chosen, which stops the give-up countdown. The
    // next call of State clears it.
    _chainRunning = true;
    ++_rightTaps;
    tap.OnComplete([this, state] {
        switch (state) {
            case S::STATE_CHOICE_WAFER:
                WaferChain();
                break;
            case S::STATE_CHOICE_ICE_CREAM:
                BallChain();
                break;
            case S::STATE_CHOISE_JAM:
                JamChain();
                break;
            case S::STATE_CHOICE_DECOR:
                DecorChain();
                break;
            default:
                break;
        }
    });
}

// Compares whole names, so an item must be called exactly as the order lists it.
bool SorterBar::InOrder(const std::string& name) const {
    return std::find(_customerOrder->begin(), _customerOrder->end(), name) != _customerOrder->end();
}

eng::Tween SorterBar::CheckTouchToNecessaryComponent(std::string_view typeComponent) {
    const eng::PointerState& pointer = eng::Input::Pointer();
    // An empty tween stands for no right tap. Nothing has been chosen on those paths, so the state
    // stays and the child can try again.
    if (!pointer.down) return {};
    eng::Collider2D* touched = eng::Physics2D::OverlapPoint(SceneTouch::ScreenToWorld(pointer.position));
    if (!touched) return {};
    eng::GameObject& item = touched->gameObject();
    // Something of another kind is passed over without a sound; the spoken reply further down is
    // kept for a wrong item of the right kind.
    if (typeComponent.empty() || !Extensions::ContainsLower(item.Name(), typeComponent)) return {};
    if (InOrder(item.Name())) {
        _necessaryComponent = &item;
        AudioPlayer::Instance()->Play("vubor nyjnux predmetov", 0, 1, false);
        // A delay of 0 serves as a signal and a hook: the caller sees that the tap was right and
        // hangs the chain on its completion.
        return Push(eng::tween::DelayedCall(0, {}, eng::TimeMode::Scaled));
    }
    // The upper bound is excluded, so the clip is qv-47, qv-48 or qv-49.
    AudioPlayer::Instance()->PlaySpeech("qv-" + std::to_string(eng::Rng().RangeExclusive(47, 50)));
    return {};
}

void SorterBar::Then(eng::Tween tween, float fallback, std::function<void()> next) {
    // An empty tween would have no completion and the chain would stop there. A plain wait takes
    // its place, as long as the missing animation would have been, so the order goes on with the
    // same timing.
    if (tween.IsNone()) tween = Push(eng::tween::DelayedCall(fallback, {}, eng::TimeMode::Scaled));
    tween.OnComplete(std::move(next));
}

void SorterBar::WorkOn() {
    if (_sellerAnimator) _sellerAnimator->SetBool("work", true);
    Push(eng::tween::DelayedCall(
        0.5f, [] { AudioPlayer::Instance()->Play("Kofe i morojenoe", 0, 1, false); }, eng::TimeMode::Scaled));
}

void SorterBar::WorkOff() {
    if (_sellerAnimator) _sellerAnimator->SetBool("work", false);
}

void SorterBar::WaferChain() {
    eng::GameObject* item = _necessaryComponent.Get();
    if (!item || !_waferList) return;
    // The next station's hint is scheduled as the chain starts and replaces the wafer hint, so its
    // delay already runs during the animations.
    ScheduleHint(_iceCreamMachine.Get(), 1);
    // Off at once, because the wafers stay visible for another second of fading and would still
    // take taps.
    SwitchOffColliderOnObject(*_waferList);
    Push(eng::tween::ShakeScale(item->transform(), 0.3f, {1, 1, 1}, {.vibrato = 5, .randomness = 0}));
    // The list fades for 1 s, then the wafer grows on the cone for 0.7 s, so the ball choice opens
    // about 1.7 s after the chain starts. If the list has no sprite of its own, the fallback of 1
    // s still covers its children's fades.
    Then(HideComponent(*_waferList, 1), 1, [this, item] {
        _waferList->SetActive(false);
        Then(DisplayComponentOnStand(*item, 0.7f), 0.7f, [this] {
            // Entered before the moves, so camera, stand and seller set off for the machine
            // together.
            State(S::STATE_CHOICE_ICE_CREAM);
            if (_stand) MoveObjectToPoint(_stand->transform(), X(_iceCreamMachine.Get()) + 2, kStandSpeed);
            MoveSellerToPoint(X(_iceCreamMachine.Get()) + 3.5f, kSellerSpeed, false);
        });
    });
}

void SorterBar::BallChain() {
    eng::GameObject* item = _necessaryComponent.Get();
    if (!item || !_iceCreamMachine) return;
    // For the jam the finger points at the item's "tapPosition" child instead of the item itself.
    ScheduleHint(_jamMachine.Get(), 2, "tapPosition");
    SwitchOffColliderOnObject(*_iceCreamMachine);
    // Seller, stand, tilt and filling run one after another, each started by the completion before
    // it, so the cone has reached the item before anything is poured. The seller stops 2 to the
    // right of the item and turns left to face it.
    MoveSellerToPoint(X(item) + 2, kSellerSpeed, false).OnComplete([this, item] {
        // Without a stand the empty tween makes Then go on after 0 s instead of stopping the
        // chain.
        Then(_stand ? MoveObjectToPoint(_stand->transform(), X(item), kStandSpeed) : eng::Tween{}, 0,
             [this, item] {
                 WorkOn();
                 Push(eng::tween::LocalRotate(item->transform(), {0, 0, 45}, 0.4f)).OnComplete([this, item] {
                     // The item's first child is shown while the ball appears and hidden again
                     // afterwards. An item without children skips this and is served all the same.
                     if (item->ChildCount() > 0) item->Child(0)->SetActive(true);
                     Then(DisplayComponentOnStand(*item, 0.85f), 0.85f, [this, item] {
                         Push(eng::tween::LocalRotate(item->transform(), {0, 0, 0}, 0.4f));
                         State(S::STATE_CHOISE_JAM);
                         if (item->ChildCount() > 0) item->Child(0)->SetActive(false);
                         WorkOff();
                         if (_stand)
                             MoveObjectToPoint(_stand->transform(), X(_jamMachine.Get()), kStandSpeed);
                         MoveSellerToPoint(X(_jamMachine.Get()) - 3, kSellerSpeed, true);
                     });
                 });
             });
    });
}

void SorterBar::JamChain() {
    eng::GameObject* item = _necessaryComponent.Get();
    if (!item || !_jamMachine) return;
    SwitchOffColliderOnObject(*_jamMachine);
    ScheduleHint(_decorMachine.Get(), 3);
    // The seller stops by the machine's x, the stand by the tapped item's x, so the seller keeps
    // one place whichever jam was chosen.
    MoveSellerToPoint(X(_jamMachine.Get()) - 1.7f, kSellerSpeed, true).OnComplete([this, item] {
        Then(_stand ? MoveObjectToPoint(_stand->transform(), X(item), kStandSpeed) : eng::Tween{}, 0,
             [this, item] {
                 WorkOn();
                 // The jam has no tilt; a pause of 0.4 s, the length of the ball's tilt, fills the
                 // same place in the chain.
                 Push(eng::tween::DelayedCall(0.4f, {}, eng::TimeMode::Scaled)).OnComplete([this, item] {
                     if (item->ChildCount() > 0) item->Child(0)->SetActive(true);
                     Then(DisplayComponentOnStand(*item, 0.85f), 0.85f, [this, item] {
                         State(S::STATE_CHOICE_DECOR);
                         if (item->ChildCount() > 0) item->Child(0)->SetActive(false);
                         WorkOff();
                         if (_stand)
                             MoveObjectToPoint(_stand->transform(), X(_decorMachine.Get()) - 2, kStandSpeed);
                         MoveSellerToPoint(X(_decorMachine.Get()) - 3, kSellerSpeed, true);
                     });
                 });
             });
    });
}

void SorterBar::DecorChain() {
    eng::GameObject* item = _necessaryComponent.Get();
    if (!item || !_decorMachine) return;
    SwitchOffColliderOnObject(*_decorMachine);
    // No choice follows the decor, so the hint is taken away rather than replaced.
    HideFingerTutorial();
    MoveSellerToPoint(X(item) - 1.7f, kSellerSpeed, true).OnComplete([this, item] {
        Then(_stand ? MoveObjectToPoint(_stand->transform(), X(item), kStandSpeed) : eng::Tween{}, 0,
             [this, item] {
                 WorkOn();
                 Then(DisplayComponentOnStand(*item, 1.3f), 1.3f, [this] {
                     // This call carries out the whole hand-over, payment included, before the
                     // seller stops working and walks back.
                     State(S::STATE_GIVE_ORDER);
                     WorkOff();
                     MoveSellerToPoint(X(_jamMachine.Get()) + 3.5f, kSellerSpeed, false);
                 });
             });
    });
}

void SorterBar::GiveOrder() {
    if (eng::Camera* camera = eng::Camera::Main()) {
        Push(eng::tween::CameraSize(*camera, kCameraGiveSize, 1).SetEase(eng::Ease::OutSine));
        Push(eng::tween::MoveX(camera->transform(), 0, 1).SetEase(eng::Ease::OutSine));
    }
    if (_iceCream && _customerHand) {
        eng::Transform& cone = _iceCream->transform();
        // Reparented with its world position kept, so the cone does not jump. Its local position,
        // read below, is then its start as seen from the hand, and {0, 0, 0} is the hand itself.
        cone.SetParent(&_customerHand->transform(), true);
        // Measured in world space, so a longer way takes longer: a distance of 6 at a speed of 3
        // would give 2 s.
        const float t = GetMoveTime(_customerHand->transform().Position(), cone.Position(), kStandSpeed);
        const eng::Vector3 local = cone.LocalPosition();
        eng::Sequence flight = eng::tween::NewSequence();
        // Turn and path share the time t and end together. The path first rises, 0.6 to the left
        // and 1.6 up from the start, and then comes down into the hand.
        flight.Append(eng::tween::LocalRotate(cone, {0, 0, -80}, t))
            .Join(eng::tween::LocalPath(cone, {{local.x - 0.6f, local.y + 1.6f, 1}, {0, 0, 0}}, t,
                                        {.type = eng::PathType::Linear, .resolution = 10})
                      .SetEase(eng::Ease::OutSine));
        Push(flight);
        eng::Ref<eng::GameObject> flying = _iceCream;
        Push(eng::tween::DelayedCall(
            t * 2 / 3,
            [flying] {
                AudioPlayer::Instance()->Play("Zvyk zaleta", 0, 1, false);
                if (flying) RaiseOrder(flying->transform(), kConeRaise);
            },
            eng::TimeMode::Scaled));
    } else {
        // Logged without a return: the order is still closed and paid below, so the customer can
        // leave and the counter is not held up.
        eng::Log::Error("the cone or the customer's hand is missing: the cone is not handed over", kTag);
    }
    // The bar is done with its order before the customer hears of the cone, so whatever the
    // customer does next meets a reset bar.
    State(S::STATE_RESET_BAR);
    if (eng::GameObject* figure = _customer->Figure())
        MoneyController::Instance()->ReceiveMoney(figure->transform().Position(), kCoinsPerCone);
    // The stars come from the number of entries, so exactly one is added per order.
    _controller.ServeQuality().push_back(1);
    _customer->State(CustomerBeachState::STATE_CUSTOMER_RECEIVE_ORDER);
}

bool SorterBar::IsWaitingForChoice() const {
    return _state >= S::STATE_CHOICE_WAFER && _state <= S::STATE_CHOICE_DECOR && !_chainRunning;
}

void SorterBar::Abandon() {
    // A chain under way would later put parts on the cone and move the state on, so an order can
    // be given up only between chains.
    if (!IsWaitingForChoice()) return;
    HideFingerTutorial();
    if (_waferList) _waferList->SetActive(false);
    // Parts already placed would otherwise show on the cone of the next order.
    if (_iceCream) HideConeParts(*_iceCream);
    State(S::STATE_RESET_BAR);
    // The customer leaves without a cone: no money is paid and nothing is added to the served
    // list, so the stars stay as they were.
    _customer->State(CustomerBeachState::STATE_CUSTOMER_DONT_RECEIVE_ORDER);
}

void SorterBar::ReturnIceCreamToPool() {
    if (!_iceCream || !_stand) return;
    eng::Transform& cone = _iceCream->transform();
    // Already on the stand, so there is nothing to undo. This makes a second call harmless; it
    // would otherwise lower the draw order by 5 again.
    if (cone.Parent() == &_stand->transform()) return;
    cone.SetParent(&_stand->transform(), true);
    // Putting the cone first moves the stand's former first child to index 1, where the next lines
    // read the resting position and rotation. On a stand with no other child the cone stays where
    // it is.
    cone.SetSiblingIndex(0);
    if (_stand->ChildCount() > 1) {
        const eng::Transform& rest = _stand->Child(1)->transform();
        cone.SetPosition(rest.Position());
        cone.SetRotation(rest.Rotation());
    }
    RaiseOrder(cone, -kConeRaise);
    HideConeParts(*_iceCream);
}

eng::Tween SorterBar::ShowComponent(eng::GameObject& component, float duration) {
    component.SetActive(true);
    std::vector<eng::SpriteRenderer*>& sprites = SpriteList();
    sprites.clear();
    component.GetComponentsInChildren(sprites, true);
    eng::Tween own;
    for (eng::SpriteRenderer* sprite : sprites) {
        // Starts from white and fully clear, so a fade cut short in an earlier order leaves no
        // trace.
        sprite->SetColor({1, 1, 1, 0});
        eng::Tween fade = Push(eng::tween::SpriteFade(*sprite, 1, duration));
        // The returned tween is the fade of the component's own sprite. Without one the result is
        // empty, although the children still fade.
        if (&sprite->gameObject() == &component) own = fade;
    }
    return own;
}

eng::Tween SorterBar::HideComponent(eng::GameObject& component, float duration) {
    std::vector<eng::SpriteRenderer*>& sprites = SpriteList();
    sprites.clear();
    component.GetComponentsInChildren(sprites, true);
    eng::Tween own;
    for (eng::SpriteRenderer* sprite : sprites) {
        // Fades without deactivating; the caller does that once the fade is over, as WaferChain
        // shows. The cubic ease begins slowly, so the sprites stay visible for much of the time.
        eng::Tween fade = Push(eng::tween::SpriteFade(*sprite, 0, duration).SetEase(eng::Ease::InCubic));
        if (&sprite->gameObject() == &component) own = fade;
    }
    return own;
}

eng::Tween SorterBar::DisplayComponentOnStand(eng::GameObject& component, float duration) {
    // The empty tween on the failing paths is what Then turns into a plain wait, so a part that
    // cannot be shown does not hold up the order.
    if (!InOrder(component.Name()) || !_iceCream) return {};
    eng::GameObject* shown = nullptr;
    ForEachConePart(*_iceCream, [&](eng::GameObject* variant) {
        // A partial match, so a variant may carry more text than the item's name. The first match
        // ends the search.
        if (variant->Name().find(component.Name()) != std::string::npos) shown = variant;
        return shown != nullptr;
    });
    if (!shown) {
        eng::Log::Error("the stand cone shows no variant named like '" + component.Name() + "'", kTag);
        return {};
    }
    auto* sprite = shown->GetComponent<eng::SpriteRenderer>();
    if (sprite) SetAlpha(*sprite, 0);
    shown->SetActive(true);
    eng::Transform& t = shown->transform();
    // Read before the scale is set to zero, or the part would grow to nothing. One value serves
    // all axes, so the variant is expected to be scaled evenly.
    const float scale = t.LocalScale().x;
    t.SetLocalScale({0, 0, 0});
    Push(eng::tween::Scale(t, scale, duration));
    return sprite ? Push(eng::tween::SpriteFade(*sprite, 1, duration)) : eng::Tween{};
}

eng::Tween SorterBar::MoveObjectToPoint(eng::Transform& transformObject, float point, float speed) {
    // The speed is fixed and the time follows from the way: from x 4 to x 12 at a speed of 4 takes
    // 2 s. A speed of 0 moves at once instead of dividing by zero.
    const float duration = speed > 0 ? std::fabs(point - transformObject.Position().x) / speed : 0;
    return Push(eng::tween::MoveX(transformObject, point, duration));
}

eng::Tween SorterBar::MoveSellerToPoint(float point, float speed, bool rightSide) {
    // Callers attach their next step straight to the result, so a missing seller has to give a
    // real tween, not an empty one.
    if (!_seller) return Push(eng::tween::DelayedCall(0, {}, eng::TimeMode::Scaled));
    eng::Transform& seller = _seller->transform();
    const float d = point - seller.Position().x;
    const auto face = [&seller](bool right) {
        const eng::Vector3 s = seller.LocalScale();
        // The sign of the x scale is the facing, positive for right. With x at -1 and right
        // wanted, it becomes 1; a seller already facing that way is left alone.
        if ((s.x > 0) != right) seller.SetLocalScale({-s.x, s.y, 1});
    };
    // Faces the way it walks. The side asked for by the caller is applied on arrival.
    face(d >= 0);
    // Ends an earlier walk first, as two tweens would pull the seller to different places.
    if (eng::TweenManager* tweens = eng::TweenManager::Current()) tweens->KillByObject(_seller.Get());
    if (_sellerAnimator) _sellerAnimator->SetBool("move", true);
    const float duration = speed > 0 ? std::fabs(d) / speed : 0;
    Push(eng::tween::MoveX(seller, point, duration)
             .SetEase(eng::Ease::Linear)
             .OnComplete([this, face, rightSide] {
                 face(rightSide);
                 if (_sellerAnimator) {
                     _sellerAnimator->SetTrigger("idle");
                     _sellerAnimator->SetBool("move", false);
                 }
             }));
    // The walk's own completion already turns the seller and sets it idle, so callers get a
    // separate wait. It lasts 5% longer, 2.1 s for a walk of 2 s, so their next step comes after
    // the arrival.
    return Push(eng::tween::DelayedCall(1.05f * duration, {}, eng::TimeMode::Scaled));
}

// Touches are found through colliders, so this is what makes a used station deaf to taps.
// EnableColliderOnObject undoes it when the bar resets.
void SorterBar::SwitchOffColliderOnObject(eng::GameObject& transformObject) {
    std::vector<eng::BoxCollider2D*>& boxes = BoxList();
    boxes.clear();
    transformObject.GetComponentsInChildren(boxes, true);
    for (eng::BoxCollider2D* box : boxes) box->SetEnabled(false);
}

void SorterBar::EnableColliderOnObject(eng::GameObject& transformObject) {
    std::vector<eng::BoxCollider2D*>& boxes = BoxList();
    boxes.clear();
    transformObject.GetComponentsInChildren(boxes, true);
    for (eng::BoxCollider2D* box : boxes) box->SetEnabled(true);
}

void SorterBar::ReserveLists() {
    // Room, not a limit: a station with more than 128 sprites still works, at the price of an
    // allocation.
    SpriteList().reserve(kListRoom);
    BoxList().reserve(kListRoom);
}

float SorterBar::GetMoveTime(eng::Vector3 from, eng::Vector3 to, float speed) {
    return speed > 0 ? eng::Vector3::Distance(from, to) / speed : 0;
}

void SorterBar::RaiseOrder(eng::Transform& objectTransform, int raiseDelta) {
    Extensions::Extensions::ChangeOrderRecursively(objectTransform, raiseDelta);
}

void SorterBar::ScheduleHint(eng::GameObject* station, std::size_t orderIndex, std::string_view child) {
    // The order's entry at this index is also the name of the item to point at, so the index must
    // belong to the station: 0 wafer, 1 ball, 2 jam, 3 decor.
    eng::GameObject* target = station && orderIndex < _customerOrder->size()
                                  ? station->FindChild((*_customerOrder)[orderIndex])
                                  : nullptr;
    if (target && !child.empty()) target = target->FindChild(child);
    if (!target) {
        eng::Log::Warning("no hint: the station shows no item of the order", kTag);
        // The earlier hint goes even when no new one can be made, since it would point at a
        // station that is already finished.
        HideFingerTutorial();
        return;
    }
    // One tap primitive is reused for the hints. The position is taken now rather than when the
    // finger appears, so the item should not move in between.
    _tapHint->tapPosition = target->transform().Position();
    _tapHint->SetLoops(-1);
    ShowFingerTutorial(_tapHint, {}, kHintDelay);
}

void SorterBar::ShowFingerTutorial(std::shared_ptr<Quillo_Tutorials::TutorialPrimitiveBase> primitive,
                                   std::function<void()> OnShowTutorial, std::optional<float> delay) {
    // Cancels a hint still waiting, so two delayed calls cannot both show a finger.
    HideFingerTutorial();
    _pendingPrimitive = std::move(primitive);
    _pendingCallback = std::move(OnShowTutorial);
    // Without a delay of its own the hint waits the 4 s that Open sets. ScheduleHint passes its
    // own value.
    _helperDelayTween = Push(eng::tween::DelayedCall(
        delay.value_or(_helperDelayDuration), [this] { ShowPendingHint(); }, eng::TimeMode::Scaled));
}

void SorterBar::ShowPendingHint() {
    // Moved out and cleared before anything is shown, so a callback that schedules another hint
    // does not have it wiped afterwards.
    auto primitive = std::move(_pendingPrimitive);
    auto callback = std::move(_pendingCallback);
    _pendingPrimitive.reset();
    _pendingCallback = nullptr;
    if (!primitive) return;
    // The hint it replaces gives its finger back first.
    _fingerTutorial.Show(std::move(primitive));
    if (callback) callback();
}

void SorterBar::HideFingerTutorial() {
    // Covers both stages of a hint: the wait before it appears, and the finger already on screen.
    _helperDelayTween.Kill();
    if (_fingerTutorial && _fingerTutorial->IsPlaying()) _fingerTutorial->Hide();
}
