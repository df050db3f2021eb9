#include "games/sorting/fair/FairSorterCustomer.h"

#include <stdexcept>
#include <string>

#include "audio/player/AudioPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/Tweens.h"
#include "framework/scenes/SceneLoader.h"
#include "game_core/common/Extensions.h"
#include "game_core/common/LogLine.h"
#include "game_core/scenes/BufferController.h"
#include "games/sorting/CounterPoint.h"
#include "games/sorting/fair/FairSorterController.h"

namespace {
constexpr const char* kTag = "FairSorter";
constexpr const char* kCloudPath = "Helper_clouds/Clouds";
constexpr const char* kCakePath = "Helper_clouds/Orders/Cake";
constexpr int kRaise = 20;
constexpr float kCloudShow = 0.25f;
constexpr float kFoodDelay = 1;
constexpr float kFoodFade = 0.35f;
constexpr float kCakeFadeOut = 1;
constexpr float kCloudHideDelay = 1.2f;
constexpr float kJoyAfter = 1.6f;
constexpr float kCounterFreeAfter = 1;
constexpr float kResetPause = 1;

// What every customer draws its prints from, for the whole run: never the same twice in a row.
Extensions::RandomList<FairSorterPrint>& Prints() {
    static Extensions::RandomList<FairSorterPrint> bag({FairSorterPrint::Print_1, FairSorterPrint::Print_2,
                                                        FairSorterPrint::Print_3, FairSorterPrint::Print_4,
                                                        FairSorterPrint::Print_5});
    return bag;
}

constexpr int kCreamLayers = 3;

// The orders customers make, made before the game runs: an order nobody holds any more (its
// customer, the scene-to-scene buffer and the kitchen have let it go) is filled again for the next
// one, so that ordering allocates nothing. An order someone holds is never changed.
std::shared_ptr<FairSorterOrder> NewOrder() {
    const CakeLayer<FairSorterCream> layer(FairSorterCorn::CORN_BLACK, FairSorterIngredient::INGREDIENT_RASPBERRY,
                                           FairCake::kIngredientsCount, FairSorterCream::CREAM_RED);
    auto order = std::make_shared<FairSorterOrder>(
        std::vector<CakeLayer<FairSorterCream>>(kCreamLayers, layer),
        CakeLayer<FairSorterPrint>(layer.corn, layer.ingridient, layer.ingridientsCount, FairSorterPrint::Print_1));
    return order;
}
std::array<std::shared_ptr<FairSorterOrder>, 4>& Orders() {
    static std::array<std::shared_ptr<FairSorterOrder>, 4> orders{NewOrder(), NewOrder(), NewOrder(), NewOrder()};
    return orders;
}
[[maybe_unused]] const bool kOrdersMade = !Orders().empty();

std::shared_ptr<FairSorterOrder> UnheldOrder() {
    for (const std::shared_ptr<FairSorterOrder>& order : Orders())
        if (order.use_count() == 1) return order;
    return NewOrder();  // every one still held: one more, of its own
}

// The bag is made before the game runs, not at the first order.
[[maybe_unused]] const bool kPrintsMade = Prints().Count() > 0;

eng::SpriteRenderer* Bubble(eng::GameObject* cloud, int i) {
    if (!cloud || i >= cloud->ChildCount()) return nullptr;
    return cloud->Child(i)->GetComponent<eng::SpriteRenderer>();
}
}  // namespace

void FairSorterCustomer::ResetForNewRun() {
    Prints().Reset();
}

FairSorterCustomer::FairSorterCustomer(eng::GameObject& customer, FairSorterController& controller)
    : _customer(&customer), _name(std::make_shared<std::string>(FairCake::Lower(customer.Name()))), _controller(controller) {
    OnStateChangedEvent.Add(
        eng::Delegate<CustomerBeachState>::Keyed(this, [this](CustomerBeachState s) { OnStateChanged(s); }));
    _cloud = customer.FindChild(kCloudPath);
    _cake = customer.FindChild(kCakePath);
    if (eng::GameObject* character = customer.FindChild("character"))
        _customerAnimator = character->GetComponent<eng::Animator>();
    if (!_cloud || !_cake)
        eng::Log::Error("the customer \"" + customer.Name() + "\" has no bubble or no bubble cake", kTag);
    if (_cloud) _cloud->SetActive(false);
    Extensions::Extensions::ChangeOrderRecursively(customer.transform(), kRaise);
    State(CustomerBeachState::STATE_CUSTOMER_IS_READY_TO_START);
}

void FairSorterCustomer::State(CustomerBeachState state) {
    _state = state;
    OnStateChangedEvent.Raise(state);
}

const std::string& FairSorterCustomer::GetCustomerName() const {
    static const std::string none;
    return _customer ? *_name : none;
}

eng::Transform& FairSorterCustomer::GerCustomerTransform() const {
    return _customer->transform();
}

void FairSorterCustomer::StartCustomer(eng::GameObject* startPoint, eng::GameObject* finalPoint,
                                       eng::GameObject* endPoint) {
    _startPoint = startPoint;
    _finalPoint = finalPoint;
    _endPoint = endPoint;
    if (!finalPoint) throw std::invalid_argument("a customer needs a final point");
    if (FairCake::Contains(finalPoint->Name(), kEmployed)) throw std::logic_error("Point already employed");
    SortingCounter::Take(*finalPoint, kEmployed);
}

void FairSorterCustomer::Push(eng::Tween tween) {
    _controller.PushTween(tween);
}

eng::Tween FairSorterCustomer::Later(float seconds, eng::Delegate<> step, eng::TimeMode clock) {
    eng::Tween call = eng::tween::DelayedCall(seconds, std::move(step), clock);
    if (_customer) call.SetLink(_customer.Get());
    Push(call);
    return call;
}

eng::Tween FairSorterCustomer::MoveToFinalPoint(float time) {
    eng::Tween move = eng::tween::Move(_customer->transform(), _finalPoint->transform().Position(), time);
    Push(move);
    return move;
}

eng::Tween FairSorterCustomer::MoveToPoint(eng::Vector3 fromPoint, eng::Vector3 toPoint,
                                           eng::Transform& transformObject, float speed) {
    transformObject.SetPosition(fromPoint);
    const float duration = speed > 0 ? (toPoint - fromPoint).Length() / speed : 0;
    eng::Tween move = eng::tween::Move(transformObject, toPoint, duration).SetEase(eng::Ease::Linear);
    Push(move);
    return move;
}

void FairSorterCustomer::SetToIdle() {
    if (_customerAnimator) _customerAnimator->SetTrigger("wait_order");
}

void FairSorterCustomer::OnStateChanged(CustomerBeachState state) {
    using S = CustomerBeachState;
    switch (state) {
        case S::STATE_MOVING_TO_FINAL_POINT:
            if (!_startPoint || !_finalPoint) return;
            MoveToPoint(_startPoint->transform().Position(), _finalPoint->transform().Position(),
                        _customer->transform(), kWalkSpeed)
                .OnComplete(eng::Delegate<>::Keyed(this, [this] { State(S::STATE_CREATE_ORDER); }));
            break;
        case S::STATE_CREATE_ORDER:
            SetToIdle();
            ShowCloud(kCloudShow);
            _order = ChoiseFood();
            ShowFood(*_order, kFoodDelay, kFoodFade);
            Later(kToCooking, eng::Delegate<>::Keyed(this, [this] { GoToCooking(); }), eng::TimeMode::Scaled);
            State(S::STATE_WAITING_ORDER);
            break;
        case S::STATE_CUSTOMER_RECEIVE_ORDER:
            ReceiveOrder();
            break;
        case S::STATE_RESET_CUSTOMER:
            if (_startPoint) _customer->transform().SetPosition(_startPoint->transform().Position());
            _order.reset();
            Later(kResetPause,
                  eng::Delegate<>::Keyed(this, [this] { State(S::STATE_CUSTOMER_IS_READY_TO_START); }));
            break;
        default:
            break;
    }
}

void FairSorterCustomer::GoToCooking() {
    _controller.DestroyTimer();
    BufferController::AddTemporaryData(BufferKey::KEY_CUSTOMERS_SERVED, _controller.customersServed());
    // Once the time is over (or the game has ended at a hand-over) the child stays for the pop-up.
    if (_controller.TimeIsOver() || _controller.IsGameOver()) return;
    Quillo::SceneLoader::SwitchToScene(Quillo::Scenes::FairCooking, -1);
}

void FairSorterCustomer::ReceiveOrder() {
    using S = CustomerBeachState;
    if (_cake) Extensions::Extensions::FadeRecursively(_cake->transform(), 0, kCakeFadeOut);
    HideCloud();
    if (_controller.TimeIsOver()) _controller.GameOver();
    AudioPlayer::Instance()->Play("Zvyk zaleta");
    Later(kJoyAfter, eng::Delegate<>::Keyed(this, [this] {
              if (_customerAnimator) _customerAnimator->SetTrigger("receive_order");
              AudioPlayer::Instance()->Play(eng::Rng().RangeExclusive(0, 2) == 0 ? "Smex 1" : "smex 2");
              const float joy = Extensions::Extensions::GetCurrentClipLength(_customerAnimator.Get(), "joy");
              Later(joy, eng::Delegate<>::Keyed(this, [this] {
                        if (!_endPoint) return;
                        MoveToPoint(_customer->transform().Position(), _endPoint->transform().Position(),
                                    _customer->transform(), kWalkSpeed)
                            .OnComplete(
                                eng::Delegate<>::Keyed(this, [this] { State(S::STATE_RESET_CUSTOMER); }));
                        Later(kCounterFreeAfter, eng::Delegate<>::Keyed(this, [this] { FreeCounter(); }));
                    }));
          }));
}

void FairSorterCustomer::FreeCounter() {
    if (!_finalPoint) return;
    SortingCounter::Free(*_finalPoint, kEmployed);
}

std::shared_ptr<FairSorterOrder> FairSorterCustomer::ChoiseFood() {
    using Extensions::Extensions;
    auto corn = Extensions::GetRandomEnum<FairSorterCorn>();
    auto fruit = Extensions::GetRandomEnum<FairSorterIngredient>();
    std::shared_ptr<FairSorterOrder> order = UnheldOrder();
    order->creamLayers.clear();
    for (int i = 0; i < kCreamLayers; ++i) {
        const auto cream = Extensions::GetRandomEnum<FairSorterCream>();
        order->creamLayers.emplace_back(corn, fruit, FairCake::kIngredientsCount, cream);
        corn = Extensions::GetRandomEnum<FairSorterCorn>();
        fruit = Extensions::GetRandomEnum<FairSorterIngredient>();
    }
    order->printLayer = CakeLayer<FairSorterPrint>(corn, fruit, FairCake::kIngredientsCount, Prints().Get());
    BufferController::AddTemporaryData(BufferKey::KEY_FAIR_SORTER_CUSTOMER_ORDER, order);
    SortingText::StackText<Quillo::kLogLineCapacity> line;
    line.append(GetCustomerName()).append(" orders a cake: ");
    FairCake::AppendDescription(*order, line);
    eng::Log::Info(line.view(), kTag);
    return order;
}

void FairSorterCustomer::ShowFood(const FairSorterOrder& order, float delay, float fadeTime) {
    if (!_cake) return;
    FairCake::DressCake(*_cake, order, _controller.CakePictures());
    Extensions::Extensions::FadeRecursively(_cake->transform(), 0, 0, 0.0f);
    eng::Ref<eng::GameObject> cake = _cake;
    Later(delay, eng::Delegate<>::Keyed(this, [cake, fadeTime] {
              if (cake) Extensions::Extensions::FadeRecursively(cake->transform(), 1, fadeTime, 0.0f);
          }));
}

void FairSorterCustomer::CloudStep(int bubble, float time) {
    eng::GameObject* b = _cloud ? _cloud->Child(bubble) : nullptr;
    if (!b) return;
    eng::Transform& t = b->transform();
    const eng::Vector3 s = t.LocalScale();
    _cloudSequence = eng::tween::NewSequence();
    _cloudSequence.Append(eng::tween::Scale(t, {s.x * 3, s.y * 3, s.z}, time));
    if (eng::SpriteRenderer* sprite = b->GetComponent<eng::SpriteRenderer>())
        _cloudSequence.Join(eng::tween::SpriteFade(*sprite, 1, time));
    _cloudSequence.SetUnscaled().SetLink(b);
    if (bubble > 0)
        _cloudSequence.OnComplete(eng::Delegate<>::Keyed(
            this, [this, bubble, time] { CloudStep(bubble - 1, time); }, nullptr, 1));
    Push(_cloudSequence);
}

void FairSorterCustomer::ShowCloud(float time) {
    if (!_cloud) return;
    _cloud->SetActive(true);
    const int n = std::min(_cloud->ChildCount(), 3);
    for (int i = 0; i < n; ++i) {
        eng::Transform& t = _cloud->Child(i)->transform();
        const eng::Vector3 s = t.LocalScale();
        t.SetLocalScale({s.x / 3, s.y / 3, s.z});
        if (eng::SpriteRenderer* sprite = Bubble(_cloud.Get(), i)) sprite->SetColor({1, 1, 1, 0});
    }
    // The small bubble first, then the middle, then the main one.
    if (n > 0) CloudStep(n - 1, time);
}

void FairSorterCustomer::HideCloud() {
    if (!_cloud) return;
    constexpr float kFades[] = {0.35f, 0.18f, 0.1f};
    constexpr float kShrinks[] = {0.3f, 0.18f, 0.1f};
    const int n = std::min(_cloud->ChildCount(), 3);
    _cloudSequence = eng::tween::NewSequence();
    _cloudSequence.AppendInterval(kCloudHideDelay);
    for (int i = 0; i < n; ++i) {
        eng::Transform& t = _cloud->Child(i)->transform();
        const eng::Vector3 s = t.LocalScale();
        _cloudSequence.Append(eng::tween::Scale(t, {s.x / 3, s.y / 3, s.z}, kShrinks[i]));
        if (eng::SpriteRenderer* sprite = Bubble(_cloud.Get(), i))
            _cloudSequence.Join(eng::tween::SpriteFade(*sprite, 0, kFades[i]));
    }
    // Back to the scene's sizes; the bubbles stay transparent.
    _cloudSequence.AppendCallback(eng::Delegate<>::Keyed(
        this,
        [this, n] {
            for (int i = 0; i < n; ++i) {
                eng::Transform& t = _cloud->Child(i)->transform();
                const eng::Vector3 s = t.LocalScale();
                t.SetLocalScale({s.x * 3, s.y * 3, s.z});
            }
        },
        nullptr, 2));
    _cloudSequence.SetUnscaled().SetLink(_cloud.Get());
    Push(_cloudSequence);
}
