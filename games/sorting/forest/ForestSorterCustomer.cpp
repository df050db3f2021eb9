/*
 * Takes one customer through a visit: up to the counter, an order shown in the thought cloud, the
 * hand-over, and off again. UpdateCustomer is a state machine stepped each frame; a case clears
 * the state to NONE as it starts, and a tween's callback later sets the next one. The controller
 * starts a visit and reads the waiting and ready states. ChoiseFood draws the order that ShowFood
 * then reveals. Delayed steps and fades are pushed to the controller, which kills them when the
 * game ends or the scene goes.
 */
#include "games/sorting/forest/ForestSorterCustomer.h"

#include <stdexcept>

#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/Tweens.h"
#include "game_core/common/Extensions.h"
#include "game_core/common/LogLine.h"
#include "games/sorting/CounterPoint.h"
#include "games/sorting/StackText.h"
#include "games/sorting/forest/ForestSorterController.h"

using namespace forest_sorter;

namespace {
constexpr float kFoodDelay = 1;      // seconds before the order picture fades in or out
constexpr float kFoodFade = 0.35f;   // seconds
constexpr float kCloudHideDelay = 1.2f;
constexpr float kReceiveDelay = 0.5f;
constexpr float kResetDelay = 0.5f;
constexpr float kOrderShownAfter = 1;  // seconds from the cloud to waiting for the grill
constexpr const char* kSteps = "shagi trava";

eng::SpriteRenderer* SpriteOf(eng::GameObject* object) {
    return object ? object->GetComponent<eng::SpriteRenderer>() : nullptr;
}
}  // namespace

ForestSorterCustomer::ForestSorterCustomer(ForestSorterController& controller, eng::GameObject& customer)
    : _controller(controller), _customer(&customer) {
    _cloud = customer.FindChild("Helper_clouds/Clouds");
    _food = customer.FindChild("Helper_clouds/Orders/Food/Barbecue");
    if (eng::GameObject* character = customer.FindChild("character"))
        _customerAnimator = character->GetComponent<eng::Animator>();
    if (!_cloud || !_food || !_customerAnimator)
        eng::Log::Error("the customer " + customer.Name() + " lacks its cloud, order picture or character", kTag);
    if (eng::GameObject* cloud = _cloud.Get()) {
        // The rest scales are read before any cloud tween runs. ShowCloud grows the parts back to
        // them and HideCloud shrinks from them; reading them later could catch a part at a third
        // of its size.
        for (int i = 0; i < cloud->ChildCount(); ++i) _cloudScales.push_back(cloud->Child(i)->transform().LocalScale());
        cloud->SetActive(false);
    }
    RaiseOrder(&customer, kRaiseOrder);
    _order.reserve(8);
    _orderPieces.reserve(8);
}

eng::Collider2D* ForestSorterCustomer::collider() const {
    eng::GameObject* customer = _customer.Get();
    return customer ? customer->GetComponent<eng::Collider2D>() : nullptr;
}

// Tweens are linked to the controller's object, not the customer's, so their life follows the
// controller, which owns the customers their callbacks point to.
eng::GameObject* ForestSorterCustomer::Link() const { return &_controller.gameObject(); }

void ForestSorterCustomer::Push(const eng::Tween& tween) { _controller.PushCustomerTween(tween); }

// Adds to the present order instead of setting it, so the parts keep their order among themselves:
// 2 and 5 with a delta of 10 become 12 and 15. A second call on the same object would raise it
// again.
void ForestSorterCustomer::RaiseOrder(eng::GameObject* object, int raiseDelta) {
    if (!object) return;
    for (int i = 0; i < object->ChildCount(); ++i) RaiseOrder(object->Child(i), raiseDelta);
    if (auto* sprite = SpriteOf(object)) sprite->sortingOrder += raiseDelta;
}

eng::Tween ForestSorterCustomer::MoveToPoint(eng::Vector3 fromPoint, eng::Vector3 toPoint, eng::Transform& transformObject,
                                             float speed) {
    // A customer sent again while it still walks off keeps one walk only.
    _move.Kill();
    transformObject.SetPosition(fromPoint);
    // The time follows from the length of the way: 6 units at speed 3 take 2 s. A speed of zero or
    // less gives 0 s and avoids the division.
    const float duration = speed > 0 ? eng::Vector3::Distance(fromPoint, toPoint) / speed : 0;
    _move = eng::tween::Move(transformObject, toPoint, duration).SetEase(eng::Ease::Linear).SetLink(Link());
    return _move;
}

void ForestSorterCustomer::StartCustomer(eng::GameObject* startPoint, eng::GameObject* finalPoint,
                                         eng::GameObject* afterServicePoint) {
    _startPoint = startPoint;
    _finalPoint = finalPoint;
    _afterServicePoint = afterServicePoint;
    // Both checks come before the point is marked, so a refused start leaves the counter and the
    // customer's state as they were. The controller catches the exception and logs it.
    if (!finalPoint) throw std::runtime_error("the customer has no final point");
    if (Contains(finalPoint->Name(), kEmployed)) throw std::runtime_error("Point already employed");
    SortingCounter::Take(*finalPoint, kEmployed);
    _customerState = ForestSorterCustomerState::STATE_MOVING_TO_FINAL_POINT;
    Quillo::LogInfoLine(kTag, "ForestSorter: {} comes to the counter", Quillo::NameOr(_customer.Get()));
}

void ForestSorterCustomer::UpdateCustomer() {
    using S = ForestSorterCustomerState;
    eng::GameObject* customer = _customer.Get();
    if (!customer) return;
    switch (_customerState) {
        case S::STATE_MOVING_TO_FINAL_POINT: {
            // Cleared first because this runs every frame: left in place, the state would start
            // the walk and its sounds again on the next one.
            _customerState = S::NONE;
            if (eng::Collider2D* c = collider()) c->SetEnabled(false);
            AudioPlayer* audio = AudioPlayer::Instance();
            audio->Play(kSteps, 0, 0.1f, true);
            if (eng::Animator* a = _customerAnimator.Get()) a->Play("walk_talk_foot");
            static constexpr const char* kTalk[] = {"Random 1", "Random 2", "Random 3", "Random 4"};
            const float talk = audio->Play(kTalk[eng::Rng().RangeExclusive(0, 4)], 0, 1, false);
            const eng::Ref<eng::Animator> animator = _customerAnimator;
            Push(eng::tween::DelayedCall(talk, [animator] {
                     if (eng::Animator* a = animator.Get()) a->Play("walk_foot");
                 }, eng::TimeMode::Unscaled).SetLink(Link()));
            eng::GameObject* start = _startPoint.Get();
            eng::GameObject* final = _finalPoint.Get();
            if (!start || !final) return;
            MoveToPoint(start->transform().Position(), final->transform().Position(), customer->transform(), kWalkSpeed)
                .OnComplete([this] {
                    if (eng::Animator* a = _customerAnimator.Get()) a->SetTrigger("wait_order");
                    AudioPlayer::Instance()->Stop(kSteps);
                    _customerState = S::STATE_CREATE_ORDER;
                });
            break;
        }
        case S::STATE_CREATE_ORDER:
            _customerState = S::NONE;
            ShowCloud();
            ChoiseFood();
            ShowFood();
            // The pieces start to fade in after 1 s and are full at 1.35 s, so the customer begins
            // to wait for its grill just as they appear.
            Push(eng::tween::DelayedCall(kOrderShownAfter, [this] {
                     _customerState = S::STATE_WAITING_ORDER;
                     SortingText::StackText<Quillo::kLogLineCapacity> line;
                     line.append("ForestSorter: ").append(Quillo::NameOr(_customer.Get())).append(" orders");
                     for (const std::string& entry : _order) line.append(" ").append(entry);
                     eng::Log::Info(line.view(), kTag);
                 }, eng::TimeMode::Unscaled).SetLink(Link()));
            break;
        case S::STATE_CUSTOMER_RECEIVE_ORDER:
            _customerState = S::NONE;
            if (eng::Collider2D* c = collider()) c->SetEnabled(false);
            Push(eng::tween::DelayedCall(kReceiveDelay, [this] { ReceiveOrder(); }, eng::TimeMode::Unscaled)
                     .SetLink(Link()));
            break;
        // Clearing _madeOrder lets TakeOrders give this customer a grill on its next visit. The
        // ready state follows 0.5 s later, and the end of the game waits for it.
        case S::STATE_RESET_CUSTOMER:
            _customerState = S::NONE;
            _order.clear();
            _madeOrder = false;
            Push(eng::tween::DelayedCall(kResetDelay, [this] {
                     _customerState = S::STATE_CUSTOMER_IS_READY_TO_START;
                 }, eng::TimeMode::Unscaled).SetLink(Link()));
            break;
        default:
            break;
    }
}

void ForestSorterCustomer::ReceiveOrder() {
    if (eng::Animator* a = _customerAnimator.Get()) a->SetTrigger("receive_order");
    AudioPlayer::Instance()->Play("Smex 1", 0, 1, false);
    const float joy = Extensions::Extensions::GetCurrentClipLength(_customerAnimator.Get(), "joy");
    Push(eng::tween::DelayedCall(joy, [this] { WalkOff(); }, eng::TimeMode::Unscaled).SetLink(Link()));
}

void ForestSorterCustomer::WalkOff() {
    // The counter is freed before the walk, so the controller can send the next customer while
    // this one is still leaving.
    if (eng::GameObject* final = _finalPoint.Get()) SortingCounter::Free(*final, kEmployed);
    // The state is left as it is: it is still NONE from the hand-over unless the grill's reset came
    // first (a joy clip longer than its wait), and then the readiness it gave must stay, or the
    // customer is stranded and the game never ends.
    eng::GameObject* customer = _customer.Get();
    eng::GameObject* after = _afterServicePoint.Get();
    if (!customer || !after) return;
    AudioPlayer::Instance()->Play(kSteps, 0, 0.1f, true);
    MoveToPoint(customer->transform().Position(), after->transform().Position(), customer->transform(), kWalkSpeed)
        .OnComplete([] { AudioPlayer::Instance()->Stop(kSteps); });
}

// --- the order

void ForestSorterCustomer::ChoiseFood() {
    _order.clear();
    _orderPieces.clear();
    _sauce = _controller.GetRandomSauce();
    // The sauce goes first, so _order reads sauce, then pieces from the lowest slot up.
    // _orderPieces keeps the slot as well, which IsShownPiece needs.
    _order.push_back(_sauce);
    eng::GameObject* food = _food.Get();
    if (!food) return;
    // Child 1 holds the sauces, as IsShownPiece shows, so the pieces start at child 2.
    int i = 2;
    while (i < food->ChildCount()) {
        eng::GameObject* slot = food->Child(i);
        if (slot->ChildCount() == 0) {
            ++i;
            continue;
        }
        const std::string& name = slot->Child(eng::Rng().RangeExclusive(0, slot->ChildCount()))->Name();
        _order.push_back(name);
        _orderPieces.push_back({i, name});
        // A name with a 2 in it uses up the following slot too. With slots 2 to 5, such a piece at
        // 2 leads on to 4; single pieces at 4 and 5 then end the loop, for three pieces in all.
        i += Contains(name, "2") ? 2 : 1;
    }
}

bool ForestSorterCustomer::IsShownPiece(int group, const eng::GameObject& piece) const {
    if (group == 1) return piece.Name() == _sauce;
    // Slot and name must both match, because the same piece name may occur under several slots and
    // only the drawn one should show.
    for (const OrderPiece& p : _orderPieces)
        if (p.slot == group && p.name == piece.Name()) return true;
    return false;
}

void ForestSorterCustomer::ShowFood() {
    eng::GameObject* food = _food.Get();
    if (!food) return;
    for (int g = 0; g < food->ChildCount(); ++g) {
        eng::GameObject* group = food->Child(g);
        if (Contains(group->Name(), "skewer"))
            if (auto* sprite = SpriteOf(group)) {
                const eng::Ref<eng::GameObject> ref(group);
                Push(eng::tween::SpriteFade(*sprite, 1, kFoodFade).SetDelay(kFoodDelay).SetLink(Link()).OnComplete([ref] {
                    if (eng::GameObject* o = ref.Get()) o->SetActive(true);
                }));
            }
        for (int p = 0; p < group->ChildCount(); ++p) {
            eng::GameObject* piece = group->Child(p);
            auto* sprite = SpriteOf(piece);
            if (!sprite || !IsShownPiece(g, *piece)) continue;
            // Alpha goes to 0 before the piece is switched on; otherwise it would stand there at
            // its old alpha through the 1 s delay, with no fade-in to see.
            SetAlpha(piece, 0);
            piece->SetActive(true);
            Push(eng::tween::SpriteFade(*sprite, 1, kFoodFade).SetDelay(kFoodDelay).SetLink(Link()));
        }
    }
}

void ForestSorterCustomer::HideFood() {
    eng::GameObject* food = _food.Get();
    if (!food) return;
    // Each object is switched off once its fade is over, 1.35 s after the call. ShowFood relies on
    // that, as it switches on the drawn pieces but does not hide the others.
    const auto fadeOut = [this](eng::GameObject* object) {
        auto* sprite = SpriteOf(object);
        if (!sprite) return;
        const eng::Ref<eng::GameObject> ref(object);
        Push(eng::tween::SpriteFade(*sprite, 0, kFoodFade).SetDelay(kFoodDelay).SetLink(Link()).OnComplete([ref] {
            if (eng::GameObject* o = ref.Get()) o->SetActive(false);
        }));
    };
    for (int g = 0; g < food->ChildCount(); ++g) {
        eng::GameObject* group = food->Child(g);
        if (Contains(group->Name(), "skewer")) fadeOut(group);
        // Goes by what is active, not by _orderPieces, so the shown pieces are cleared whatever
        // the order lists hold by then.
        for (int p = 0; p < group->ChildCount(); ++p)
            if (group->Child(p)->ActiveSelf()) fadeOut(group->Child(p));
    }
}

// --- the cloud

void ForestSorterCustomer::ShowCloud() {
    eng::GameObject* cloud = _cloud.Get();
    if (!cloud) return;
    AudioPlayer::Instance()->Play("Zvyk zaleta", 0, 1, false);
    cloud->SetActive(true);
    const int n = std::min<int>(cloud->ChildCount(), static_cast<int>(_cloudScales.size()));
    for (int i = 0; i < n; ++i) {
        eng::Transform& t = cloud->Child(i)->transform();
        const eng::Vector3 rest = _cloudScales[static_cast<std::size_t>(i)];
        // Only x and y shrink: a rest scale of 1.5, 1.5, 1 becomes 0.5, 0.5, 1. With alpha 0 as
        // well, the parts stay unseen until their turn.
        t.SetLocalScale({rest.x / 3, rest.y / 3, rest.z});
        if (auto* sprite = SpriteOf(cloud->Child(i))) sprite->SetColor({1, 1, 1, 0});
    }
    // A hide still running, which begins with a 1.2 s wait, would otherwise go on to shrink and
    // fade the new cloud.
    _cloudSequence.Kill();
    eng::Sequence sequence = eng::tween::NewSequence();
    // The small part, then the middle one, then the main one.
    for (int i = std::min(n, 3) - 1; i >= 0; --i) {
        // Append puts the parts one after another and Join runs the fade beside the scaling, so
        // three parts take three times kCloudStep.
        eng::GameObject* part = cloud->Child(i);
        sequence.Append(eng::tween::Scale(part->transform(), _cloudScales[static_cast<std::size_t>(i)], kCloudStep));
        if (auto* sprite = SpriteOf(part)) sequence.Join(eng::tween::SpriteFade(*sprite, 1, kCloudStep));
    }
    sequence.SetLink(Link());
    _cloudSequence = sequence;
    Push(_cloudSequence);
}

void ForestSorterCustomer::HideCloud() {
    eng::GameObject* cloud = _cloud.Get();
    if (!cloud) return;
    // The last limit, 3, is the length of the two tables below.
    const int n = std::min<int>({cloud->ChildCount(), static_cast<int>(_cloudScales.size()), 3});
    static constexpr float kFades[] = {0.35f, 0.18f, 0.1f};
    static constexpr float kShrinks[] = {0.3f, 0.18f, 0.1f};
    _cloudSequence.Kill();
    eng::Sequence sequence = eng::tween::NewSequence();
    // With three sprites the hiding ends 1.83 s after the call: 1.2 of waiting, then 0.35, 0.18
    // and 0.1. The main part goes first, the reverse of ShowCloud.
    sequence.AppendInterval(kCloudHideDelay);
    for (int i = 0; i < n; ++i) {
        eng::GameObject* part = cloud->Child(i);
        const eng::Vector3 rest = _cloudScales[static_cast<std::size_t>(i)];
        auto* sprite = SpriteOf(part);
        eng::Tween shrink = eng::tween::Scale(part->transform(), {rest.x / 3, rest.y / 3, rest.z}, kShrinks[i]);
        if (sprite)
            sequence.Append(eng::tween::SpriteFade(*sprite, 0, kFades[i])).Join(shrink);
        else
            sequence.Append(shrink);
    }
    sequence.SetLink(Link());
    _cloudSequence = sequence;
    Push(_cloudSequence);
}
