/*
 * Plays one client's visit as a chain of timed steps, where the end of one step starts the next.
 * InitClient looks up the scene objects and must run before LaunchClient, which picks a pizza from
 * the list it fills. MoveCharToTable then starts the chain: walk, wish cloud, greeting, order, way
 * to the kitchen. The order is written to the static CafeSettings, from which ActiveLastOrder
 * restores the picture when the pizza comes back. Pending steps are kept in _steps, so cancelling
 * them breaks the chain wherever it stands.
 */
#include "games/sorting/cafe/AnimalCafeSorterBehavior.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "framework/scenes/SceneLoader.h"
#include "game_core/common/CafeSettings.h"
#include "game_core/common/Extensions.h"
#include "game_core/common/LogLine.h"
#include "game_core/economy/MoneyController.h"
#include "games/feeding/cafe/CafeObjects.h"
#include "games/sorting/cafe/CafeSorterController.h"

namespace Pastelle::Objects {

using Pastelle::Cafe::Bound;
using Pastelle::Cafe::DelayedOn;
using Pastelle::Cafe::PlayEffect;
using Pastelle::Cafe::SetTrigger;
using Pastelle::Controllers::CafeSorterController;
using Pastelle::Settings::CafeSettings;

namespace {
constexpr const char* kTag = "CafeSorter";
// Also the size at which Push first sweeps out ended steps, since it compares the list's size with
// its capacity.
constexpr std::size_t kStepRoom = 16;
// "staff_сontainer" carries a Cyrillic "с".
constexpr const char* kStaffContainer = "helper_cloud/cloud_wish_char/cloud_base/staff_\u0441ontainer";

// The number in the name is the index into the table: "pizza_0" gives the first voice, "pizza_4"
// the last. Another name, "NONE" included, gives null, and RecordOrder then goes on without a
// voice.
const char* PizzaVoice(const std::string& pizza) {
    static constexpr const char* kVoices[] = {"cv_qv-33", "cv_qv-34", "cv_qv-35", "cv_qv-36", "cv_qv-37"};
    for (int i = 0; i < 5; ++i)
        if (pizza == "pizza_" + std::to_string(i)) return kVoices[i];
    return nullptr;
}
}  // namespace

void AnimalCafeSorterBehavior::InitClient() {
    _charClient = Pastelle::Cafe::ChildOf(&gameObject(), 0);
    _helperCloud = gameObject().FindChild("helper_cloud/cloud_wish_char");
    _staffContainer = gameObject().FindChild(kStaffContainer);
    // ActiveLastOrder runs InitClient again on a client, so the list is emptied first; otherwise
    // the pictures would be listed twice.
    _pizzaAssortment.clear();
    // Room for every step of a visit (the walk, the waits, the order, the way to the kitchen).
    _steps.reserve(kStepRoom);
    eng::GameObject* pizzas = _staffContainer ? _staffContainer->FindChild("pizza_container") : nullptr;
    for (int i = 0; pizzas && i < pizzas->ChildCount(); ++i) _pizzaAssortment.emplace_back(pizzas->Child(i));
    // The error is logged and the set-up goes on; with an empty pizza list LaunchClient stops at
    // its own check.
    if (!_charClient || !_helperCloud || _pizzaAssortment.empty())
        eng::Log::Error("client \"" + gameObject().Name() + "\" lacks its figure, wish cloud or pizzas",
                        kTag);
    Pastelle::Cafe::SetActive(gameObject().FindChild("helper_cloud"), true);
}

void AnimalCafeSorterBehavior::LaunchClient(eng::GameObject* spawnPosTransf) {
    _spawnPosName = spawnPosTransf ? spawnPosTransf->Name() : std::string();
    // Never the pizza just served ("NONE" on a fresh start leaves all five); the k-th of those left.
    const auto candidate = [](const eng::Ref<eng::GameObject>& p) {
        return p && p->Name() != CafeSettings::pizzaName;
    };
    // The candidates are counted first so that one random draw gives them equal chances. With
    // pictures pizza_0 to pizza_4 in order and pizza_2 just served, the count is 4. A draw of 2
    // passes pizza_0 and pizza_1, skips pizza_2 without counting it down, and takes pizza_3.
    const int count = static_cast<int>(std::count_if(_pizzaAssortment.begin(), _pizzaAssortment.end(), candidate));
    if (count == 0) {
        eng::Log::Error("client \"" + gameObject().Name() + "\" has no pizza to wish for", kTag);
        return;
    }
    int k = eng::Rng().RangeExclusive(0, count);
    eng::GameObject* chosen = nullptr;
    for (const auto& p : _pizzaAssortment)
        if (candidate(p) && k-- == 0) {
            chosen = p.Get();
            break;
        }
    _activePizza = chosen;
    chosen->SetActive(true);
}

// The time depends on the name and not on the distance, so moving a spawn point changes the
// walking speed, not the length of the walk.
float AnimalCafeSorterBehavior::getTravelTime() const {
    const std::string& name = gameObject().Name();
    if (name == "char_dog_mom") return 1.5f;
    if (name == "char_raccoon_dad") return 2.2f;
    return 0.5f;
}

void AnimalCafeSorterBehavior::MoveCharToTable(eng::Vector2 targetPos) {
    eng::GameObject* figure = _charClient.Get();
    // Flips the figure alone, so the wish cloud beside it is not mirrored. The flip is relative: a
    // second call would turn the figure back. The spawn name comes from LaunchClient, which
    // therefore has to run first.
    if (_spawnPosName == "spawn_pos_right" && figure) {
        eng::Vector3 s = figure->transform().LocalScale();
        s.x = -s.x;
        figure->transform().SetLocalScale(s);
    }
    SetTrigger(figure, "Char_walk");
    Quillo::LogInfoLine(kTag, "CafeSorter: {} walks in", gameObject().Name());
    Push(eng::tween::Move(transform(), {targetPos.x, targetPos.y, transform().Position().z}, getTravelTime())
             .SetEase(eng::Ease::Linear)
             .SetLink(&gameObject())
             .OnComplete(Bound(this, [this] { OnArrived(); })));
}

// Counted from the arrival, the cloud shows after 0.5 seconds and the greeting starts after 2; the
// order follows when the greeting's length has passed. A later step is created inside the one
// before it, so KillTween has to catch just the step now waiting.
void AnimalCafeSorterBehavior::OnArrived() {
    SetTrigger(_charClient.Get(), "Char_idle");
    Push(DelayedOn(*this, 0.5f,
                   Bound(this,
                         [this] {
                             ShowWishCloud(true);
                             Push(DelayedOn(*this, 1.5f,
                                            Bound(this,
                                                  [this] {
                                                      _time = PlayEffect("cv_qv-31");
                                                      _tweenCallback =
                                                          DelayedOn(*this, _time,
                                                                    Bound(this, [this] { RecordOrder(); }),
                                                                    eng::TimeMode::Unscaled);
                                                      Push(_tweenCallback);
                                                  }),
                                            eng::TimeMode::Unscaled));
                         }),
                   eng::TimeMode::Unscaled));
}

// Hands the order over to CafeSettings before the scene changes. Setting startCoockingScene here
// matters: without it the controller's OnDestroy would reset the names to "NONE" and the order
// would be lost on the way to the kitchen.
void AnimalCafeSorterBehavior::RecordOrder() {
    eng::GameObject* pizza = _activePizza.Get();
    CafeSettings::spawnClientName.assign(gameObject().Name());
    const eng::Vector3 p = transform().Position();
    CafeSettings::clientPos = {p.x, p.y};
    CafeSettings::pizzaName.assign(pizza ? std::string_view(pizza->Name()) : std::string_view("NONE"));
    if (CafeSorterController* controller = CafeSorterController::Instance.Get())
        controller->startCoockingScene = true;
    Quillo::LogInfoLine(kTag, "CafeSorter: {} orders {}", gameObject().Name(), CafeSettings::pizzaName);
    const char* voice = PizzaVoice(CafeSettings::pizzaName);
    const float length = voice ? PlayEffect(voice) : 0.0f;
    // Without a voice the length is 0 and the client leaves after 0.2 seconds. Unlike the waits
    // before it, this one runs on scaled time.
    Push(DelayedOn(*this, length + 0.2f, Bound(this, [this] { GoToKitchen(); }), eng::TimeMode::Scaled));
}

// Goes to the kitchen at once for the first client or when no coins lie on the table. Otherwise it
// just raises a flag, and the controller's MoneyRecieveHandler makes the switch.
void AnimalCafeSorterBehavior::GoToKitchen() {
    CafeSorterController* controller = CafeSorterController::Instance.Get();
    if (!controller) return;
    if (controller->firstClient || MoneyController::Instance()->CoinsOnTable().empty()) {
        Quillo::SceneLoader::SwitchToScene(Quillo::Scenes::CafeCooking, -1);
        return;
    }
    // The controller's coin handler switches once the last coin has left the table.
    controller->waitForCoinsCollected = true;
}

void AnimalCafeSorterBehavior::ActiveLastOrder() {
    // Looks the objects up first, because the search below needs the pizza list and the controller
    // uses the figure and cloud right after this call.
    InitClient();
    for (const auto& p : _pizzaAssortment)
        if (p && p->Name() == CafeSettings::pizzaName) {
            _activePizza = p;
            p->SetActive(true);
        }
}

// Called by the controller as well as by OnDestroy; a repeated call finds the list empty. Clearing
// the list keeps its reserved room.
void AnimalCafeSorterBehavior::KillTween() {
    for (const eng::Tween& step : _steps) step.Kill(false);
    _steps.clear();
    Extensions::Extensions::KillIfPlaying(_tweenCallback, false);
}

void AnimalCafeSorterBehavior::ShowWishCloud(bool show) {
    eng::GameObject* cloud = _helperCloud.Get();
    SetTrigger(cloud, show ? "cloud_wish_show" : "cloud_wish_hide");
    Pastelle::Cafe::SetActive(cloud ? cloud->FindChild("cloud_base") : nullptr, show);
}

void AnimalCafeSorterBehavior::SetActiveObject(bool active) {
    gameObject().SetActive(active);
}

}  // namespace Pastelle::Objects
