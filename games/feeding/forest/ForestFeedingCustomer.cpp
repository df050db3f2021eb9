/*
 * Runs one customer's visit as a state machine driven by ForestCharUpdate, with tweens and delayed
 * calls covering the time between states. InitCustomer has to come first, since it finds the child
 * objects and draws the order; StartCustomer then sets the route and the walking state. The
 * handlers that begin a walk or a sad ending set the state to NONE, so later updates do nothing
 * until a callback moves it on. Waiting is the one state that works on every update, drawing the
 * patience and then lowering it. StartCustomer marks the start point's name as in use, and the end
 * of the walk back cuts the mark.
 */
#include "games/feeding/forest/ForestFeedingCustomer.h"

#include <algorithm>

#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/tween/Tweens.h"
#include "game_core/common/Extensions.h"
#include "game_core/economy/MoneyController.h"
#include "games/feeding/forest/ForestController.h"
#include "games/feeding/forest/ForestFeedingTray.h"
#include "game_core/common/LogLine.h"
#include "game_core/common/NameMark.h"

namespace {
constexpr const char* kTag = "ForestFeeding";
// Play and Stop both find the footsteps by this name, so they have to share the constant.
constexpr const char* kSteps = "shagi trava";
// Where the coins land, and also where they start from when the customer has no tray.
const eng::Vector3 kCoinTable{0.16f, -0.13f, 0};

// The lambda takes an unsigned char because tolower is undefined for a negative char, which a byte
// of non-ASCII text can be.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Compares whole names, case included, so the wanted name has to be lowered first and the children
// named in lower case. Of two equal names the first wins.
eng::GameObject* FirstChildNamed(const std::vector<eng::Ref<eng::GameObject>>& list, const std::string& name) {
    for (const auto& item : list)
        if (item && item->Name() == name) return item.Get();
    return nullptr;
}

// Hides both marks by scaling them to zero, not by switching them off, so showing one again means
// restoring its scale.
void ScaleMarks(eng::GameObject* item) {
    if (!item) return;
    for (const char* mark : {"marks/success_mark", "marks/fail_mark"})
        if (eng::GameObject* m = item->FindChild(mark)) m->transform().SetLocalScale({0, 0, 0});
}

// Cuts the name at the first "_employed".
void Unemploy(eng::GameObject* point) {
    if (point) Extensions::NameMark::Cut(*point, ForestFeedingTray::kEmployed);
}
}  // namespace

// Does nothing without an animator, so callers need no check of their own.
void ForestFeedingCustomer::Trigger(std::string_view name) {
    if (eng::Animator* animator = _customerAnimator.Get()) animator->SetTrigger(name);
}

float ForestFeedingCustomer::ClipLength(std::string_view clip) const {
    return Extensions::Extensions::GetCurrentClipLength(_customerAnimator.Get(), clip);
}

// The component sits on the body, so the root that walks is its parent, and the bar and cloud are
// searched from there. Missing children are logged and left null; the later methods test each
// reference before using it.
void ForestFeedingCustomer::InitCustomer() {
    _speed = 4;
    _customer = gameObject().Parent();
    eng::GameObject* root = _customer.Get();
    if (!root) {
        eng::Log::Error("a forest customer's body has no root object", kTag);
        return;
    }
    _waitingProgressBar = root->FindChild("patience_bar/progress");
    _helperCloud = root->FindChild("helper_cloud");
    eng::GameObject* cloud = _helperCloud.Get();
    // The с of "staff_сontainer" is Cyrillic.
    _foodcontainer =
        cloud ? cloud->FindChild("switcher/cloud_wish_char/cloud_base/staff_\u0441ontainer/food_container") : nullptr;
    _drinkcontainer =
        cloud ? cloud->FindChild("switcher/cloud_wish_char/cloud_base/staff_\u0441ontainer/drink_container") : nullptr;
    if (!_waitingProgressBar || !_helperCloud || !_foodcontainer || !_drinkcontainer)
        eng::Log::Error("customer \"" + root->Name() + "\" lacks its patience bar or wish cloud", kTag);
    // The fill's x scale is the patience itself, so the amount begins as the width set in the
    // scene, until StartCustomer puts in the full value.
    if (eng::GameObject* fill = _waitingProgressBar.Get()) _patienceAmount = fill->transform().LocalScale().x;
    _customerAnimator = gameObject().GetComponent<eng::Animator>();
    InitCostumAssortment();
    state = CustomerForestState::STATE_CUSTOMER_IS_READY_TO_START;
}

// Draws the order from the items in the cloud. Only InitCustomer calls this, so repeated visits
// through StartCustomer keep the same food and juice until InitCustomer runs again.
void ForestFeedingCustomer::InitCostumAssortment() {
    _assortmentFood.clear();
    _assortmentDrink.clear();
    for (auto [container, list] : {std::pair{_foodcontainer.Get(), &_assortmentFood},
                                   std::pair{_drinkcontainer.Get(), &_assortmentDrink}})
        for (int i = 0; container && i < container->ChildCount(); ++i) list->emplace_back(container->Child(i));
    ForestController* controller = _controller.Get();
    if (!controller) {
        eng::Log::Error("customer \"" + gameObject().Name() + "\" has no controller", kTag);
        return;
    }
    // Lowered because the cloud's children are matched by exact name: a pick "Food_A" finds a
    // child called "food_a".
    const std::string food = Lower(controller->randFood().Get());
    const std::string drink = Lower(controller->randDrinks().Get());
    _activeFood = FirstChildNamed(_assortmentFood, food);
    _activeDrink = FirstChildNamed(_assortmentDrink, drink);
    if (!_activeFood || !_activeDrink)
        eng::Log::Error("the wish cloud of \"" + (_customer ? _customer->Name() : gameObject().Name()) +
                            "\" cannot show " + food + " and " + drink,
                        kTag);
    // Cleared first so that a repeated InitCustomer doesn't pile up orders. Afterwards there are
    // two slots, food before juice, and a slot is null when the cloud has no matching item.
    _order.clear();
    _order.push_back(_activeFood);
    _order.push_back(_activeDrink);
}

// Relies on InitCustomer for the root. If the root or either point is missing, nothing changes,
// the state included. Only the start point gets the in-use mark here, not the seat.
void ForestFeedingCustomer::StartCustomer(eng::GameObject* startPoint, eng::GameObject* endPoint) {
    eng::GameObject* root = _customer.Get();
    if (!root || !startPoint || !endPoint) return;
    _startpoint = startPoint;
    _targetpoint = endPoint;
    // The caller may have marked the point already; the check prevents a second suffix.
    if (!Extensions::NameMark::Has(*startPoint, ForestFeedingTray::kEmployed))
        Extensions::NameMark::Add(*startPoint, ForestFeedingTray::kEmployed);
    root->transform().SetPosition(startPoint->transform().Position());
    // Parked off stage it takes no drop; from now on it does (a walk-out switches it on again too).
    if (auto* box = root->GetComponent<eng::BoxCollider2D>()) box->SetEnabled(true);
    // Tweens take a time, so the distance is turned into one: 8 units at speed 4 give 2 seconds.
    // WalkBack uses the same value, as it covers the same line in reverse.
    _duration = eng::Vector3::Distance(startPoint->transform().Position(), endPoint->transform().Position()) / _speed;
    _patienceAmount = _maxPatience;
    state = CustomerForestState::STATE_MOVING_TO_FINAL_POINT;
}

// Does one step for the current state. NONE and the ready state fall to the default, which leaves
// running tweens alone. This class never sets STATE_SUCCESSFUL_ORDER itself; other code can do so
// through the public field.
void ForestFeedingCustomer::ForestCharUpdate() {
    switch (state) {
        case CustomerForestState::STATE_MOVING_TO_FINAL_POINT:
            if (eng::GameObject* seat = _targetpoint.Get()) {
                // Turning comes before the cloud check, because that check reads the sign of the
                // body's x scale.
                SetParametersBeforeWalk(seat->transform().Position());
                BarAndCloudPosController(seat->transform().LocalPosition());
            }
            MoveToRug();
            break;
        case CustomerForestState::STATE_WAITING_ORDER:
            UpdatePatience();
            DecreesePatience();
            break;
        case CustomerForestState::STATE_SUCCESSFUL_ORDER:
            SuccessfulOrder();
            break;
        case CustomerForestState::STATAE_FAILED_ORDER:
            CharServedFailed();
            break;
        default:
            break;
    }
}

// A positive x scale counts as facing right. At x -2 with scale -1 and a target at 3, the body is
// flipped to 1; a target at the same x changes nothing. The root gives the position but the body
// takes the flip, so the bar and cloud, which hang under the root, are not mirrored with it.
void ForestFeedingCustomer::SetParametersBeforeWalk(eng::Vector3 target) {
    eng::GameObject* root = _customer.Get();
    if (!root) return;
    const float x = root->transform().Position().x;
    const float scaleX = transform().LocalScale().x;
    if ((target.x > x && scaleX < 0) || (target.x < x && scaleX > 0)) FlipObject();
}

void ForestFeedingCustomer::FlipObject() {
    eng::Vector3 s = transform().LocalScale();
    s.x = -s.x;
    transform().SetLocalScale(s);
}

// Moves the cloud and bar across for a customer who faces right towards a seat with a negative
// local x. The origin of the seat's parent thus serves as the dividing line.
void ForestFeedingCustomer::BarAndCloudPosController(eng::Vector3 seatLocal) {
    eng::GameObject* fill = _waitingProgressBar.Get();
    if (seatLocal.x < 0 && transform().LocalScale().x > 0 && fill && fill->transform().LocalPosition().x < 0)
        FlipCloudAndBar();
}

// Most of the parts only change sides, by negating their local x. The cloud's first child is
// mirrored by scale instead, so its picture turns over. The root's second child is taken by index,
// which makes the order of the root's children matter.
void ForestFeedingCustomer::FlipCloudAndBar() {
    eng::GameObject* root = _customer.Get();
    eng::GameObject* cloud = _helperCloud.Get();
    if (!root || !cloud) return;
    const eng::Vector3 p = cloud->transform().LocalPosition();
    cloud->transform().SetLocalPosition({-p.x, p.y, 0});
    const auto negateX = [](eng::GameObject* object, bool scale) {
        if (!object) return;
        eng::Transform& t = object->transform();
        if (scale) {
            eng::Vector3 s = t.LocalScale();
            s.x = -s.x;
            t.SetLocalScale(s);
        } else {
            eng::Vector3 l = t.LocalPosition();
            l.x = -l.x;
            t.SetLocalPosition(l);
        }
    };
    negateX(cloud->ChildCount() > 0 ? cloud->Child(0) : nullptr, true);
    negateX(root->FindChild("tray_place"), false);
    negateX(root->ChildCount() > 1 ? root->Child(1) : nullptr, false);
}

// Starts the walk once: the state becomes NONE before the tween, or the next update would start
// another. On arrival the customer sits down, and a second later Seated begins the wait.
void ForestFeedingCustomer::MoveToRug() {
    eng::GameObject* root = _customer.Get();
    eng::GameObject* seat = _targetpoint.Get();
    if (eng::GameObject* food = _activeFood.Get()) food->SetActive(true);
    if (eng::GameObject* drink = _activeDrink.Get()) drink->SetActive(true);
    state = CustomerForestState::NONE;
    if (eng::Animator* animator = _customerAnimator.Get()) animator->Play("walk_talk_foot");
    static const char* kTalks[] = {"Random 1", "Random 2", "Random 3", "Random 4"};
    // The value Play returns serves as the delay after which the talking walk gives way to the
    // plain one.
    const float talk = AudioPlayer::Instance()->Play(kTalks[eng::Rng().RangeInclusive(0, 3)], 0, 1);
    AudioPlayer::Instance()->Play(kSteps, 0, 0.1f, true);
    if (!root || !seat) return;
    eng::tween::DelayedCall(talk, eng::Delegate<>::Keyed(this, [this] {
                                // The talk can outlast the walk, so the walking clip is skipped
                                // once the state has moved on from NONE.
                                if (state != CustomerForestState::NONE) return;
                                if (eng::Animator* animator = _customerAnimator.Get()) animator->Play("walk_foot");
                            }, this), eng::TimeMode::Unscaled)
        .SetLink(root);
    eng::tween::Move(root->transform(), seat->transform().Position(), _duration)
        .SetEase(eng::Ease::Linear)
        .SetLink(root)
        .OnComplete(eng::Delegate<>::Keyed(this, [this] {
            AudioPlayer::Instance()->Stop(kSteps, 0);
            Trigger("Char_sit");
            eng::tween::DelayedCall(1, eng::Delegate<>::Keyed(this, [this] { Seated(); }, this),
                                    eng::TimeMode::Unscaled)
                .SetLink(_customer.Get());
        }, this));
}

// Opens the wait. The bar is scaled up through the fill's parent, because the fill's own scale
// shows the patience; this also undoes HideProgressBar, which leaves the bar at zero after a
// visit.
void ForestFeedingCustomer::Seated() {
    eng::GameObject* fill = _waitingProgressBar.Get();
    if (eng::GameObject* bar = fill ? fill->Parent() : nullptr)
        eng::tween::Scale(bar->transform(), eng::Vector3{0.2f, 0.2f, 0}, 0.5f).SetLink(bar);
    eng::tween::DelayedCall(0.5f, eng::Delegate<>::Keyed(this, [] { AudioPlayer::Instance()->Play("Zvyk zaleta", 0, 0.5f); }, this),
                            eng::TimeMode::Unscaled)
        .SetLink(_customer.Get());
    if (eng::GameObject* cloud = _helperCloud.Get()) cloud->SetActive(true);
    // Set before CallHelper, so the controller finds this customer already waiting.
    state = CustomerForestState::STATE_WAITING_ORDER;
    Quillo::LogInfoLine(kTag, "ForestFeeding: {} waits at {} for {} and {}", Quillo::NameOr(_customer.Get()),
                        Quillo::NameOr(_targetpoint.Get()), Quillo::NameOr(_activeFood.Get(), "?"),
                        Quillo::NameOr(_activeDrink.Get(), "?"));
    if (ForestController* controller = _controller.Get()) controller->CallHelper();
}

// Draws the amount left by the previous update; DecreesePatience lowers it afterwards. Reaching
// zero is therefore noticed one update later.
void ForestFeedingCustomer::UpdatePatience() {
    eng::GameObject* fill = _waitingProgressBar.Get();
    if (_patienceAmount > 0) {
        if (fill) {
            const eng::Vector3 s = fill->transform().LocalScale();
            fill->transform().SetLocalScale({_patienceAmount, s.y, 0});
        }
        return;
    }
    // Out of patience: the tray being prepared is emptied and stays first among the free trays.
    if (ForestController* controller = _controller.Get()) {
        ForestFeedingTray* current = controller->CurrentTray();
        if (current && controller->IsFreeTray(current)) current->MoveTrayToPool(true);
        controller->KillHelper();
    }
    // The next ForestCharUpdate acts on this. DecreesePatience still runs in the current one,
    // where its clamp holds the amount at 0.
    state = CustomerForestState::STATAE_FAILED_ORDER;
}

// Multiplying by the frame time makes the wait independent of the frame rate: 0.0007 times 50
// takes 0.035 a second, which empties the full 0.71 in about 20 seconds.
void ForestFeedingCustomer::DecreesePatience() {
    _patienceAmount = std::clamp(_patienceAmount - _deltaDecrementOfPatience * eng::Time().DeltaTime() * _multiplayerTime,
                                 0.0f, _maxPatience);
}

// The fill goes back to full width only after the bar has shrunk to nothing, so the jump isn't
// seen. Without a fill or its parent there is nothing to hide.
void ForestFeedingCustomer::HideProgressBar() {
    eng::GameObject* fill = _waitingProgressBar.Get();
    eng::GameObject* bar = fill ? fill->Parent() : nullptr;
    if (!bar) return;
    eng::tween::Scale(bar->transform(), 0.0f, 0.5f)
        .SetLink(bar)
        .OnComplete(eng::Delegate<>::Keyed(this, [this] {
            if (eng::GameObject* f = _waitingProgressBar.Get()) {
                const eng::Vector3 s = f->transform().LocalScale();
                f->transform().SetLocalScale({_maxPatience, s.y, 0});
            }
        }, this));
}

// The cloud gets a trigger to hide itself, while the ordered items are switched off at once. Their
// references stay, because MoveToRug switches the same items on again for the next visit.
void ForestFeedingCustomer::HideIndicators() {
    HideProgressBar();
    if (eng::GameObject* cloud = _helperCloud.Get())
        if (eng::GameObject* wish = cloud->FindChild("switcher/cloud_wish_char"))
            if (auto* animator = wish->GetComponent<eng::Animator>()) animator->SetTrigger("cloud_wish_hide");
    ScaleMarks(_activeFood.Get());
    ScaleMarks(_activeDrink.Get());
    if (eng::GameObject* food = _activeFood.Get()) food->SetActive(false);
    if (eng::GameObject* drink = _activeDrink.Get()) drink->SetActive(false);
}

// A reward of 0.5 pays one coin and 1 pays two; other values, 0 included, pay nothing. The exact
// comparison works because a float holds both numbers exactly. It has to run before
// SuccessfulOrder or CharServedFailed, which set the reward back to 0.
void ForestFeedingCustomer::PayForOrder() {
    int coins = 0;
    const char* speech = nullptr;
    if (_customerReward == 0.5f) {
        coins = 1;
        speech = "qv-25";
    } else if (_customerReward == 1.0f) {
        coins = 2;
        speech = "qv-24";
    }
    if (!coins) return;
    eng::Vector3 from = kCoinTable;
    if (_customersTray && _customersTray->trayObject()) from = _customersTray->trayObject()->transform().Position();
    MoneyController::Instance()->PutCoinOnTable(from, kCoinTable, coins, nullptr, 0.1f, "Foreground", 15000, false);
    Quillo::LogInfoLine(kTag, "ForestFeeding: {} pays {} {}", Quillo::NameOr(_customer.Get()), coins,
                        coins == 1 ? "coin" : "coins");
    // One of three possible draws leads to speech, so a payment can also pass without words.
    if (eng::Rng().RangeInclusive(1, 3) == 2) {
        AudioPlayer::Instance()->Stop(0);
        AudioPlayer::Instance()->PlaySpeech(speech);
    }
}

// Setting NONE first keeps the next update from starting a second walk back.
void ForestFeedingCustomer::SuccessfulOrder() {
    state = CustomerForestState::NONE;
    _customerReward = 0;
    HideIndicators();
    WalkBack(true, true);
}

// Serves two endings. With recievedOrder false the patience ran out, so the speech and the sad
// animation start here; with it true both are skipped. Either way the walk back waits for the
// length of the sad clip.
void ForestFeedingCustomer::CharServedFailed() {
    state = CustomerForestState::NONE;
    if (!recievedOrder) {
        AudioPlayer::Instance()->StopSpeech(0);
        AudioPlayer::Instance()->PlaySpeech("qv-27");
        Trigger("Char_sad_on_chair");
    }
    _customerReward = 0;
    HideIndicators();
    eng::tween::DelayedCall(ClipLength("sit_on_chair_sad"),
                            eng::Delegate<>::Keyed(this, [this] { WalkBack(false, false); }, this),
                            eng::TimeMode::Unscaled)
        .SetLink(_customer.Get());
}

// Needs an earlier StartCustomer, which supplies both the start point and the duration.
void ForestFeedingCustomer::WalkBack(bool footsteps, bool happy) {
    eng::GameObject* root = _customer.Get();
    eng::GameObject* start = _startpoint.Get();
    if (!root || !start) return;
    SetParametersBeforeWalk(start->transform().Position());
    Trigger("Char_walk_out");
    if (footsteps) AudioPlayer::Instance()->Play(kSteps, 0, 0.1f, true);
    eng::tween::Move(root->transform(), start->transform().Position(), _duration)
        .SetEase(eng::Ease::Linear)
        .SetLink(root)
        .OnComplete(eng::Delegate<>::Keyed(this, [this, footsteps, happy] {
            // The point is released and the state set to ready before the controller is asked for
            // a customer, so this customer and its start point are available again by then.
            Unemploy(_startpoint.Get());
            if (eng::GameObject* r = _customer.Get())
                if (auto* box = r->GetComponent<eng::BoxCollider2D>()) box->SetEnabled(true);
            if (footsteps) AudioPlayer::Instance()->Stop(kSteps, 0);
            recievedOrder = false;
            state = CustomerForestState::STATE_CUSTOMER_IS_READY_TO_START;
            ForestController* controller = _controller.Get();
            if (!controller) return;
            // A happy visit asks for a customer without a check. After a sad one the controller is
            // asked only if a place is free, and its current customer is cleared first if it is
            // this one.
            if (happy) {
                controller->CustomerGeneratorController();
            } else if (controller->FreePlacesIsAvailable()) {
                if (controller->CurrentServicedCustomer() == this) controller->CurrentServicedCustomer(nullptr);
                controller->CustomerGeneratorController();
            }
        }, this));
}

// Picks one of two eating sounds. The choice isn't stored, which is why EndChompingSound stops
// both names.
void ForestFeedingCustomer::StartСhompingSound() {
    AudioPlayer::Instance()->Play(eng::Rng().RangeInclusive(0, 1) == 1 ? "polu" : "chavkaet", 0, 0.7f, true);
}

void ForestFeedingCustomer::EndChompingSound() {
    AudioPlayer::Instance()->Stop("chavkaet", 0);
    AudioPlayer::Instance()->Stop("polu", 0);
}

// Has no matching end event, unlike the chomping.
void ForestFeedingCustomer::StartDrinkingSound() {
    AudioPlayer::Instance()->Play("stakan2", 0, 0.5f);
}
