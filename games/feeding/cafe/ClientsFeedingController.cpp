/*
 * Runs one round of the cafe from the load to the star pop-up, with currStateCafe deciding which
 * touches count. A visit goes from tapping the client to the close-up, then two icon choices, each
 * of which makes a product, flies it to the salver and lands it; the second landing sends the
 * salver to the table and the client to its chair. ChangePerspectiveBack then undoes the close-up
 * and either spawns the next client or ends the round. The steps are chained through tween
 * callbacks that share _salver, _productPivotPoint and _coffeeMachineIsChoice, so those must be
 * reset between visits.
 */
#include "games/feeding/cafe/ClientsFeedingController.h"

#include <algorithm>

#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/Tweens.h"
#include "game_core/common/CafeSettings.h"
#include "game_core/common/Extensions.h"
#include "game_core/economy/MoneyController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/popup/PopUpController.h"
#include "game_core/tutorial/FingerManager.h"
#include "game_core/tutorial/TutorialController.h"
#include "games/feeding/cafe/AnimalFeedingBehavior.h"
#include "games/feeding/cafe/CafeObjects.h"
#include "games/feeding/cafe/FeedingClientsSpawner.h"
#include "game_core/common/LogLine.h"

namespace Pastelle::Controllers {

using Pastelle::Cafe::ChildOf;
using Pastelle::Cafe::Contains;
using Pastelle::Cafe::FirstSprite;
using Pastelle::Cafe::PlayEffect;
using Pastelle::Cafe::SetActive;
using Pastelle::Cafe::SetSpriteOrder;
using Pastelle::Objects::AnimalFeedingBehavior;
using Pastelle::Settings::CafeSettings;
using Pastelle::Tutorials::TutorialController;

namespace {
constexpr const char* kTag = "CafeFeeding";
constexpr const char* kChoiceSound = "vubor nyjnux predmetov";
// Used both as the position the timer is activated at and as the target of each HideTimer call, so
// the two must stay the same point.
const eng::Vector3 kTimerHidden{553, 220, 0};
// 0x87 is 135, so each channel is 135 / 255, about 0.53. ResetFade puts the icons back to white.
const eng::Color kGreyIcon{0x87 / 255.0f, 0x87 / 255.0f, 0x87 / 255.0f, 1};
// Capacity reserved for destroyableTweens. PushTween compares the size with the capacity to decide
// when to drop finished tweens, so this number also sets how often that sweep happens.
constexpr std::size_t kTweenRoom = 32;
constexpr std::size_t kMenuColliderRoom = 32;

// Colours the first sprite found in each icon's subtree. An icon whose object is gone, or that has
// no sprite, is skipped.
void ColourIcons(std::vector<eng::Ref<eng::GameObject>>& icons, eng::Color colour) {
    for (const auto& icon : icons)
        if (eng::SpriteRenderer* sprite = FirstSprite(icon.Get())) sprite->SetColor(colour);
}
}  // namespace

// Looked up from the pool object on each call rather than cached, so the result is null when the
// pool is missing or carries no spawner. Callers have to test it.
Pastelle::Spawners::FeedingClientsSpawner* ClientsFeedingController::spawner() const {
    eng::GameObject* pool = _clientsPool.Get();
    return pool ? pool->GetComponent<Pastelle::Spawners::FeedingClientsSpawner>() : nullptr;
}

// Null when there is no spawner or no current client. Delayed steps ask again through this method,
// or hold a Ref, instead of keeping a raw pointer across frames.
AnimalFeedingBehavior* ClientsFeedingController::ActiveClient() const {
    auto* s = spawner();
    return s ? s->activeClient.Get() : nullptr;
}

// Resolves the scene objects by path and prepares the shared controllers. A missing object is
// logged and left null rather than stopping the load, which is why later methods test these
// references before use.
void ClientsFeedingController::InitAwake() {
    Instance = this;
    eng::GameObject* root = eng::Engine::Current().Scenes().Find("cafe_feeding");
    if (!root) eng::Log::Error("the cafe feeding scene has no \"cafe_feeding\"", kTag);
    // Logs a missing child only when the root exists. Without the root, the single error above
    // stands for all the paths that would fail after it.
    const auto find = [root](std::string_view path) -> eng::GameObject* {
        eng::GameObject* found = root ? root->FindChild(path) : nullptr;
        if (root && !found) eng::Log::Error("\"cafe_feeding/" + std::string(path) + "\" is missing", kTag);
        return found;
    };
    _cafeFeeding = root;
    _productContainer = find("available_orders");
    _dessertMenuContainer = find("machines/dessert_machine/dessert_menu_list");
    _coffeeMenuContainer = find("machines/coffee_machine/coffee_menu_list");
    _trayDessertHolder = find("machines/dessert_machine/tray_placeholder");
    _trayCoffeeHolder = find("machines/coffee_machine/tray_placeholder");
    _coffee = find("machines/coffee_machine/coffee");
    _lightDessertMachine = find("machines/dessert_machine/light");
    _lightCoffeeMachine = find("machines/coffee_machine/light");
    _clientsPool = find("clients_pool");
    _activeSalvers = find("active_salvers");
    _clientHolder = find("bar_counter/client_holder");
    _chairRight = find("table_test_left/target_chairs/client_chair_right/chair_right_img");
    _leftTableCloth = find("table_test_left/table_cloth");
    servicedClientHolder = find("servicedClients");
    // SetActiveOrdersIcons appends to these lists, so they have to start empty or icons from an
    // earlier load would be coloured too.
    _activeIconsDessert.clear();
    _activeIconsCoffee.clear();
    // Room for what a visit lists, made at the load so that play allocates nothing.
    _activeIconsDessert.reserve(static_cast<std::size_t>(_dessertMenuContainer ? _dessertMenuContainer->ChildCount() : 0));
    _activeIconsCoffee.reserve(static_cast<std::size_t>(_coffeeMenuContainer ? _coffeeMenuContainer->ChildCount() : 0));
    // SetActiveListMenu clears and refills this one buffer on each call; clearing keeps the
    // capacity, so the reserve is needed once.
    _menuColliders.reserve(kMenuColliderRoom);

    MoneyController::Instance()->ActivateMoneyController(eng::Vector3{160, -45, 0}, std::nullopt);
    TimeController::Instance()->ActivateTimer(kTimerHidden, false);
    PopUpController::Instance()->ActivatePopUpMenu(nullptr, {-2, -0.9f, 0}, {8.5f, 8.5f, 8.5f}, false);
    MoneyController::Instance()->SetActiveState(true);

    destroyableTweens.clear();
    destroyableTweens.reserve(kTweenRoom);
    currStateCafe = AnimalCafeFeedingState::NONE;
}

// Second half of the setup. It relies on the references found by InitAwake, and it subscribes to
// the wallet and the timer, which OnDestroy has to undo.
void ClientsFeedingController::InitStart() {
    _assortmentProducts.clear();
    if (eng::GameObject* products = _productContainer.Get())
        for (int i = 0; i < products->ChildCount(); ++i) _assortmentProducts.emplace_back(products->Child(i));
    InitSalversContainer();
    if (!spawner()) eng::Log::Error("\"clients_pool\" has no client spawner", kTag);
    if (eng::Camera* camera = mainCamera.Get()) {
        // Parking places for the machines just outside the view, measured before any close-up has
        // zoomed the camera. With screen edges at x = -8.9 and 8.9, the dessert machine parks near
        // -10.84 and the coffee machine near 10.29. ChangePerspectiveBack slides them back to
        // these values.
        _startPosDessertMachine = camera->ScreenToWorldPoint({0, 0, 0}).x - 1.94211f;
        _startPosCoffeetMachine =
            camera->ScreenToWorldPoint({static_cast<float>(camera->PixelWidth()), 0, 0}).x + 1.387111f;
    }
    // Arms the spoken tutorial for the first close-up; ShowSalverTutorial clears it, so later
    // clients don't get it.
    _showSalverTutorial = true;
    // A received coin and the end of the countdown both lead to the same end check, because the
    // round needs the time to be up and the table to be empty, and either can happen last.
    MoneyController::Instance()->OnCoinsReceived.Add(
        eng::Bind(this, &ClientsFeedingController::OnCoinsRecievedHandler));
    TimeController::Instance()->TimeIsOverEvent.Add(
        eng::Bind(this, &ClientsFeedingController::IsResivedAllCoins));
    TimeController::Instance()->TimeIsOverEvent.Add(
        eng::Bind(this, &ClientsFeedingController::TimeIsOverHandler));
    // Tells OnDestroy that there are handlers to remove and shared controllers to switch off. An
    // object destroyed before this point leaves them alone.
    _subscribed = true;
}

// Collects the salvers that are free to serve and picks the first one. With fewer than three the
// random pick below could index past the end, so the first salver is used instead, or null when
// there are none.
void ClientsFeedingController::InitSalversContainer() {
    _avalibleSalvers.clear();
    if (eng::GameObject* salvers = _activeSalvers.Get())
        for (int i = 0; i < salvers->ChildCount(); ++i) _avalibleSalvers.emplace_back(salvers->Child(i));
    if (_avalibleSalvers.size() < 3) {
        eng::Log::Error("\"active_salvers\" needs at least three salvers", kTag);
        _salver = _avalibleSalvers.empty() ? nullptr : _avalibleSalvers.front().Get();
        return;
    }
    // Both ends are included, so the pick is index 0, 1 or 2, even if the scene holds more than
    // three salvers.
    _salver = _avalibleSalvers[static_cast<std::size_t>(eng::Rng().RangeInclusive(0, 2))].Get();
}

// --- touch ---

void ClientsFeedingController::OnTouchDown() {
    // The state is copied and captured by value, so the callback acts on the state the touch began
    // in, even if currStateCafe has changed by the time it runs.
    const auto state = currStateCafe;
    if (state != AnimalCafeFeedingState::STATE_CHOICE_CLIENT &&
        state != AnimalCafeFeedingState::STATE_CHOICE_PRODUCT)
        return;
    TakeObject([this, state] {
        if (state == AnimalCafeFeedingState::STATE_CHOICE_CLIENT)
            ChoiceActiveClient();
        else
            SelectedProduct();
    });
}

void ClientsFeedingController::OnTouchUp() {
    const auto state = currStateCafe;
    if (state == AnimalCafeFeedingState::STATE_CHOICE_CLIENT ||
        state == AnimalCafeFeedingState::STATE_CHOICE_PRODUCT ||
        state == AnimalCafeFeedingState::STATE_MOVE_TO_SALVER)
        ReleseObject();
}

// Accepts a touched object whose name contains "char". Setting the state to NONE makes OnTouchDown
// ignore further touches until the close-up has finished and sets STATE_CHOICE_PRODUCT.
void ClientsFeedingController::ChoiceActiveClient() {
    eng::GameObject* taken = _takenObject.Get();
    if (!taken || !Contains(taken->Name(), "char")) return;
    auto* s = spawner();
    if (s) s->KillTween();
    PlayEffect(kChoiceSound);
    currStateCafe = AnimalCafeFeedingState::NONE;
    // Keeps the same client from being picked a second time during this visit.
    Pastelle::Cafe::SetColliderEnabled(taken, false);
    if (s) s->FadeScreenOff();
}

// --- menus ---

void ClientsFeedingController::SetActiveOrdersIcons(const std::vector<eng::Vector3>& positions,
                                                    std::string_view menuName,
                                                    std::string_view /*orderName*/) {
    // Any name other than "dessert_menu_list" is handled as the coffee menu.
    const bool dessert = menuName == "dessert_menu_list";
    eng::GameObject* menu = dessert ? _dessertMenuContainer.Get() : _coffeeMenuContainer.Get();
    auto& icons = dessert ? _activeIconsDessert : _activeIconsCoffee;
    // Position i goes to child i of the menu. With three positions, children 0, 1 and 2 are
    // placed, shown and listed, and the others are left as they are. The lists built here are what
    // FadeAllOrderList and ResetFade later colour.
    for (std::size_t i = 0; i < positions.size(); ++i) {
        eng::GameObject* icon = ChildOf(menu, static_cast<int>(i));
        if (!icon) {
            eng::Log::Error(std::string(menuName) + " has fewer icons than places", kTag);
            break;
        }
        icon->transform().SetLocalPosition(positions[i]);
        icon->SetActive(true);
        icons.emplace_back(icon);
    }
}

// Turns touch on or off for a whole menu. Colliders on objects that are themselves switched off
// are skipped, so the icons must still be active when this is called to disable them.
void ClientsFeedingController::SetActiveListMenu(eng::GameObject* menu, bool active) {
    if (!menu) return;
    _menuColliders.clear();
    menu->GetComponentsInChildren(_menuColliders, true);
    for (eng::Collider2D* collider : _menuColliders)
        if (collider->gameObject().ActiveSelf()) collider->SetEnabled(active);
}

// Greys both menus after a choice. LandProduct whitens the kind that is still to be chosen, and
// ChangePerspectiveBack whitens both.
void ClientsFeedingController::FadeAllOrderList() {
    ColourIcons(_activeIconsDessert, kGreyIcon);
    ColourIcons(_activeIconsCoffee, kGreyIcon);
}

void ClientsFeedingController::ResetFade(std::vector<eng::Ref<eng::GameObject>>& icons) {
    ColourIcons(icons, eng::Color::White());
}

// Finds the menu icon for the item still missing from the order. _coffeeMachineIsChoice is true
// once a coffee has been poured, so the missing item is then a dessert and the dessert menu is
// searched; otherwise the coffee menu is. Returns null when no icon has that name.
eng::GameObject* ClientsFeedingController::GetOrderPos(std::string_view orderName) const {
    eng::GameObject* menu = _coffeeMachineIsChoice ? _dessertMenuContainer.Get() : _coffeeMenuContainer.Get();
    if (!menu) return nullptr;
    for (int i = 0; i < menu->ChildCount(); ++i)
        if (menu->Child(i)->Name() == orderName) return menu->Child(i);
    return nullptr;
}

// --- close-up ---

void ClientsFeedingController::ChangePerspective() {
    // Starts the close-up as a chain: the camera moves and zooms, the machines slide in from the
    // sides, then both drop into place, and after that products can be chosen. Each stage starts
    // from the completion of the one before it.
    Pastelle::Cafe::SetTrigger(_cafeFeeding.Get(), "Bg_move_approach");
    // Raises the chair and the table cloth for the close-up. ChangePerspectiveBack returns them to
    // -15 and -14.
    SetSpriteOrder(_chairRight.Get(), 30);
    SetSpriteOrder(_leftTableCloth.Get(), 30);
    eng::Camera* camera = mainCamera.Get();
    if (!camera) {
        eng::Log::Error("no main camera for the close-up", kTag);
        return;
    }
    eng::tween::Move(camera->transform(), {0, -1.11f, -10}, 1.1f)
        .SetEase(eng::Ease::Linear)
        .SetLink(&gameObject());
    // The zoom takes 1.2 s and the move 1.1 s, so the chain hangs on the zoom: by its end the
    // camera is at rest and the screen edges read below are the final ones.
    eng::tween::CameraSize(*camera, 3.9f, 1.2f).SetLink(&gameObject()).OnComplete(Call([this] {
        // The icons can be hit from here on, but OnTouchDown still ignores touches until the state
        // changes at the end of the chain.
        SetActiveListMenu(_dessertMenuContainer.Get(), true);
        SetActiveListMenu(_coffeeMenuContainer.Get(), true);
        eng::Camera* cam = mainCamera.Get();
        eng::GameObject* dessertMachine = _dessertMenuContainer ? _dessertMenuContainer->Parent() : nullptr;
        eng::GameObject* coffeeMachine = _coffeeMenuContainer ? _coffeeMenuContainer->Parent() : nullptr;
        if (!cam || !dessertMachine || !coffeeMachine) return;
        // Edges are measured again because the zoom has changed them. The machines are placed
        // relative to the edges, so they fit screens of different widths.
        const float left = cam->ScreenToWorldPoint({0, 0, 0}).x;
        const float right = cam->ScreenToWorldPoint({static_cast<float>(cam->PixelWidth()), 0, 0}).x;
        // The callbacks run up to 0.9 s later, so they hold Refs and test them instead of trusting
        // the raw pointers.
        const eng::Ref<eng::GameObject> dessertRef = dessertMachine, coffeeRef = coffeeMachine;
        eng::tween::LocalMoveX(dessertMachine->transform(), left + 0.365f, 0.9f).SetEase(eng::Ease::Linear);
        // Both slides last 0.9 s, so one completion is enough to start the drop for the two
        // machines. The drop uses the same scheme with 0.5 s.
        eng::tween::LocalMoveX(coffeeMachine->transform(), right - 2.866f, 0.9f)
            .SetEase(eng::Ease::Linear)
            .OnComplete(Call([this, dessertRef, coffeeRef] {
                if (!dessertRef || !coffeeRef) return;
                eng::tween::LocalMoveY(coffeeRef->transform(), -3.11f, 0.5f).SetEase(eng::Ease::Linear);
                eng::tween::LocalMoveY(dessertRef->transform(), -2.95f, 0.5f)
                    .SetEase(eng::Ease::Linear)
                    .OnComplete(Call([this] {
                        // Opens product choice. Set any earlier, a tap could start a product while
                        // its machine was still moving.
                        currStateCafe = AnimalCafeFeedingState::STATE_CHOICE_PRODUCT;
                        eng::Log::Info("CafeFeeding: the machines are in", kTag);
                        if (_showSalverTutorial) ShowSalverTutorial();
                    }));
            }));
    }));
}

// Closes a visit in the reverse order of ChangePerspective: machines out, camera back, then the
// menus cleared and the next client or the end decided. The spawn comes last, so a new client
// never meets icons or colours left by the previous one.
void ClientsFeedingController::ChangePerspectiveBack() {
    // Raised before anything is moved or cleared, so listeners still see the scene of the visit
    // that is ending.
    ClientLeft.Raise();
    // The hints this scene started itself, then the registered ones.
    if (AnimalFeedingBehavior* client = ActiveClient()) client->StopTutor();
    if (auto* s = spawner()) s->StopFinger();
    Quillo_Tutorials::FingerManager::KillAll();

    Pastelle::Cafe::SetTrigger(_cafeFeeding.Get(), "bg_move_retraction");
    eng::GameObject* dessertMachine = _dessertMenuContainer ? _dessertMenuContainer->Parent() : nullptr;
    eng::GameObject* coffeeMachine = _coffeeMenuContainer ? _coffeeMenuContainer->Parent() : nullptr;
    if (!dessertMachine || !coffeeMachine) return;
    // Both machines take 1 s, so the completion of the dessert machine's slide stands for both.
    eng::tween::MoveX(coffeeMachine->transform(), _startPosCoffeetMachine, 1).SetEase(eng::Ease::Linear);
    eng::tween::MoveX(dessertMachine->transform(), _startPosDessertMachine, 1)
        .SetEase(eng::Ease::Linear)
        .OnComplete(Call([this] {
            eng::Camera* camera = mainCamera.Get();
            if (!camera) return;
            eng::tween::Move(camera->transform(), {0, 0, -10}, 1.1f)
                .SetEase(eng::Ease::Linear)
                .SetLink(&gameObject());
            eng::tween::CameraSize(*camera, 5, 1.2f)
                .SetEase(eng::Ease::Linear)
                .SetLink(&gameObject())
                .OnComplete(Call([this] {
                    SetSpriteOrder(_chairRight.Get(), -15);
                    SetSpriteOrder(_leftTableCloth.Get(), -14);
                    // Whitening has to come before the lists are cleared, since the lists are the
                    // record of which icons were greyed.
                    ResetFade(_activeIconsDessert);
                    ResetFade(_activeIconsCoffee);
                    _activeIconsDessert.clear();
                    _activeIconsCoffee.clear();
                    for (eng::GameObject* menu : {_dessertMenuContainer.Get(), _coffeeMenuContainer.Get()}) {
                        // Colliders first, icons second: SetActiveListMenu passes over inactive
                        // objects, so hiding the icons first would leave their colliders enabled
                        // for the next visit.
                        SetActiveListMenu(menu, false);
                        for (int i = 0; menu && i < menu->ChildCount(); ++i) menu->Child(i)->SetActive(false);
                    }
                    auto* s = spawner();
                    if (!s) return;
                    // No further client comes when the spawner's count is 0 or the time has run
                    // out. If coins still lie on the table the round stays open, and
                    // IsResivedAllCoins can end it once the countdown is over and the table is
                    // empty.
                    if (s->countServedClients == 0 || endOfGame) {
                        isAllSpawned = true;
                        if (MoneyController::Instance()->CoinsOnTable().empty()) EndOnce();
                    } else {
                        s->SpawnClient(true, false);
                    }
                }));
        }));
}

// --- first-client tutorial ---

void ClientsFeedingController::Pulse(eng::GameObject* target, float targetScale, float startScale,
                                     float legSeconds) {
    // Runs the tutorial's scaling routine on the target and does nothing without a tutorial or a
    // target. isScalingAvalible has to be true before the call, as that shared flag is also what
    // the tutorial steps clear to end a pulse.
    TutorialController* tutorial = TutorialController::Instance.Get();
    if (!tutorial || !target) return;
    StartRoutine(tutorial->ScaleTargetObject(target, targetScale, startScale, legSeconds));
}

void ClientsFeedingController::ShowSalverTutorial() {
    // Cleared at the start, so the tutorial isn't started again by the next close-up.
    _showSalverTutorial = false;
    const float length = PlayEffect("qv-17");
    if (TutorialController* tutorial = TutorialController::Instance.Get()) tutorial->isScalingAvalible = true;
    SetSpriteOrder(_salver.Get(), 50);
    Pulse(_salver.Get(), 0.35f, 0.23f, 0.45f);
    // The next step waits for the length of the spoken clip. PlayEffect returns 0 for a clip that
    // doesn't exist, and the tutorial then moves on without a wait.
    _tweenCallback = After(length, Call([this] { ShowActiveOrderTutorial(); }));
}

// Points out the two ordered items in turn. After the zero-length first step, the coffee pulses
// for 1.7 s, there is a 0.5 s gap with the flag cleared, and the dessert pulses for 2.2 s, so the
// menus follow after about 4.4 s. _tweenCallback is overwritten at each step and so holds the one
// pending, which lets StopServicedTutorial cut the chain anywhere.
void ClientsFeedingController::ShowActiveOrderTutorial() {
    TutorialController* tutorial = TutorialController::Instance.Get();
    if (tutorial) tutorial->isScalingAvalible = false;
    SetSpriteOrder(_salver.Get(), 50);
    PlayEffect("qv-18");
    // The salver's pulse sees the flag cleared at its next step; the next pulse starts after it.
    _tweenCallback =
        After(0, Call([this] {
                  AnimalFeedingBehavior* client = ActiveClient();
                  if (TutorialController* t = TutorialController::Instance.Get()) t->isScalingAvalible = true;
                  if (client) Pulse(client->activeCoffee(), 0.75f, 0.65f, 0.25f);
                  _tweenCallback =
                      After(1.7f, Call([this] {
                                if (TutorialController* t = TutorialController::Instance.Get())
                                    t->isScalingAvalible = false;
                                _tweenCallback = After(
                                    0.5f, Call([this] {
                                        if (TutorialController* t = TutorialController::Instance.Get())
                                            t->isScalingAvalible = true;
                                        // The client is looked up again rather than carried over
                                        // from the coffee step, since it may have gone in the 2.2
                                        // s between.
                                        if (AnimalFeedingBehavior* c = ActiveClient())
                                            Pulse(c->activeDessert(), 0.6f, 0.5f, 0.25f);
                                        _tweenCallback = After(2.2f, Call([this] {
                                                                   if (TutorialController* t =
                                                                           TutorialController::Instance.Get())
                                                                       t->isScalingAvalible = false;
                                                                   ShowMenuListTutorial();
                                                               }));
                                    }));
                            }));
              }));
}

// Shows the hand on the dessert machine for 1.3 s, then on the coffee machine for another 1.3 s,
// then hides it.
void ClientsFeedingController::ShowMenuListTutorial() {
    TutorialController* tutorial = TutorialController::Instance.Get();
    eng::GameObject* hand = tutorial ? tutorial->tutorialHand() : nullptr;
    eng::GameObject* dessertMachine = _dessertMenuContainer ? _dessertMenuContainer->Parent() : nullptr;
    eng::GameObject* coffeeMachine = _coffeeMenuContainer ? _coffeeMenuContainer->Parent() : nullptr;
    if (!hand || !dessertMachine || !coffeeMachine) return;
    hand->transform().SetPosition(dessertMachine->transform().Position());
    hand->SetActive(true);
    PlayEffect("qv-19");
    // Copied by value, so the later step doesn't depend on the machine object still existing.
    const eng::Vector3 coffeeAt = coffeeMachine->transform().Position();
    _tweenCallback = After(1.3f, Call([this, coffeeAt] {
                               TutorialController* t = TutorialController::Instance.Get();
                               if (eng::GameObject* h = t ? t->tutorialHand() : nullptr)
                                   h->transform().SetPosition(coffeeAt);
                               _tweenCallback = After(1.3f, Call([] {
                                                          TutorialController* t2 =
                                                              TutorialController::Instance.Get();
                                                          SetActive(t2 ? t2->tutorialHand() : nullptr, false);
                                                      }));
                           }));
}

// Ends the first-client tutorial at whatever step it has reached. The pending step is killed
// first; otherwise it could set isScalingAvalible again or bring the hand back after this cleanup.
void ClientsFeedingController::StopServicedTutorial() {
    Extensions::Extensions::KillIfPlaying(_tweenCallback, false);
    for (const char* clip : {"qv-17", "qv-18", "qv-19"}) AudioPlayer::Instance()->Stop(clip, 0);
    if (TutorialController* tutorial = TutorialController::Instance.Get()) {
        tutorial->isScalingAvalible = false;
        SetActive(tutorial->tutorialHand(), false);
    }
    SetSpriteOrder(_salver.Get(), 50);
}

// --- products ---

void ClientsFeedingController::PushTween(const eng::Tween& tween) {
    // Finished steps make room first, so a long game keeps within the room made at the load.
    if (destroyableTweens.size() == destroyableTweens.capacity())
        std::erase_if(destroyableTweens, [](const eng::Tween& t) { return !t.IsActive(); });
    // If no tween could be dropped, the vector simply grows past the reserved room, and the larger
    // capacity becomes the new threshold for the sweep.
    destroyableTweens.push_back(tween);
}

// Cancels the delayed steps registered through PushTween: the flight to the salver and the hint
// for the missing item. Steps started with After alone are not in this list.
void ClientsFeedingController::KillStack() {
    for (const eng::Tween& tween : destroyableTweens) Extensions::Extensions::KillIfPlaying(tween, false);
    destroyableTweens.clear();
}

// Turns a tapped icon into a product. Taps are dropped when there is no client, when its patience
// is at or below kMinPatienceToServe, or when the name contains neither "dessert" nor "coffee".
void ClientsFeedingController::SelectedProduct() {
    eng::GameObject* choice = _takenObject.Get();
    AnimalFeedingBehavior* client = ActiveClient();
    if (!choice || !client || client->patienceAmount() <= kMinPatienceToServe) return;
    const bool dessert = Contains(choice->Name(), "dessert");
    if (!dessert && !Contains(choice->Name(), "coffee")) return;
    PlayEffect(kChoiceSound);
    StopServicedTutorial();
    // Cancels the hint that LandProduct scheduled for the second item, which would otherwise still
    // appear after the player has chosen it.
    KillStack();
    client->StopTutor();
    FadeAllOrderList();
    // The state stays STATE_CHOICE_PRODUCT while the product is made, so it is the disabled
    // colliders that prevent a second choice. LandProduct re-enables the menu that is still
    // needed.
    SetActiveListMenu(_dessertMenuContainer.Get(), false);
    SetActiveListMenu(_coffeeMenuContainer.Get(), false);
    // Copied because the callback runs after the 0.5 s punch and matches by name alone, without
    // touching the icon again.
    const std::string name = choice->Name();
    eng::tween::PunchScale(choice->transform(), {0.3f, 0.3f, 0}, 0.5f, {.vibrato = 10, .elasticity = 1})
        .SetLink(&gameObject())
        .OnComplete(Call([this, name] {
            // An icon and its product are paired by having the same name, so renaming one in the
            // scene without the other means that nothing is made.
            for (const auto& product : _assortmentProducts)
                if (product && product->Name() == name)
                    MakeProduct(product.Get(), !Contains(name, "dessert"));
        }));
}

// Shows the product at the tray's first point and slides it to the second in 0.7 s. A dessert is
// then lit and sent off after 0.3 s; a coffee first waits for the pour. Both end in
// MoveProductToSalver.
void ClientsFeedingController::MakeProduct(eng::GameObject* product, bool coffee) {
    eng::GameObject* placeholder = coffee ? _trayCoffeeHolder.Get() : _trayDessertHolder.Get();
    eng::GameObject* showPoint = ChildOf(placeholder, 0);
    eng::GameObject* throwPoint = ChildOf(placeholder, 1);
    if (!showPoint || !throwPoint) {
        eng::Log::Error("a machine's \"tray_placeholder\" needs two points", kTag);
        return;
    }
    _selectedProduct = product;
    product->SetActive(true);
    product->transform().SetPosition(showPoint->transform().Position());
    PlayEffect("Apparat vudaet", 0.5f);
    const eng::Ref<eng::GameObject> ref = product;
    eng::tween::Move(product->transform(), throwPoint->transform().Position(), 0.7f)
        .SetEase(eng::Ease::Linear)
        .SetLink(&gameObject())
        .OnComplete(Call([this, ref, coffee] {
            eng::GameObject* p = ref.Get();
            if (!p) return;
            // Registered through PushTween so that KillStack can cancel a flight that hasn't
            // started. Both kinds share it, which keeps the 0.3 s pause equal.
            const auto flyLater = [this, ref] {
                PushTween(After(0.3f, Call([this, ref] { MoveProductToSalver(ref.Get()); }),
                                eng::TimeMode::Scaled));
            };
            if (!coffee) {
                PlayEffect("microwave", 0.4f);
                SetActive(_lightDessertMachine.Get(), true);
                SetActive(ChildOf(p, 0), true);
                SetSpriteOrder(ChildOf(p, 0), 106);
                flyLater();
                return;
            }
            PlayEffect("Voda v stakan", 0.5f);
            // Stays 0 when there is no particle system, so the coffee goes on without a pour
            // instead of getting stuck.
            float pour = 0;
            if (eng::ParticleSystem* particles =
                    _coffee ? _coffee->GetComponent<eng::ParticleSystem>() : nullptr) {
                particles->Play(true);
                pour = particles->duration;
            }
            // Records that the coffee is the item already made. GetOrderPos reads it to choose the
            // menu for the hint, and the second landing or ResetAllChoisenProduct clears it.
            _coffeeMachineIsChoice = true;
            After(pour, Call([this, ref, flyLater] {
                      eng::GameObject* cup = ref.Get();
                      if (!cup) return;
                      // The cup changes in two steps: child 2 replaces child 1 when the pour ends,
                      // and 0.15 s later child 2 goes and child 0 appears. The flight starts 0.3 s
                      // after the pour, so at normal time scale the cup has its final look before
                      // it leaves. ResetOrders has to undo exactly these switches.
                      SetActive(ChildOf(cup, 2), true);
                      SetActive(ChildOf(cup, 1), false);
                      After(0.15f, Call([this, ref] {
                                eng::GameObject* c = ref.Get();
                                if (!c) return;
                                PlayEffect("microwave", 0.4f);
                                SetActive(ChildOf(c, 2), false);
                                SetActive(_lightCoffeeMachine.Get(), true);
                                SetActive(ChildOf(c, 0), true);
                                SetSpriteOrder(ChildOf(c, 0), 10);
                            }));
                      flyLater();
                  }));
        }));
}

// Any name without "dessert" switches off the coffee machine's light.
void ClientsFeedingController::MachineLightOff(std::string_view productName) {
    SetActive(Contains(productName, "dessert") ? _lightDessertMachine.Get() : _lightCoffeeMachine.Get(),
              false);
}

// Sends a finished product in an arc to its holder on the salver. A null product means the object
// under the finger is used instead; with neither, nothing happens.
void ClientsFeedingController::MoveProductToSalver(eng::GameObject* product) {
    if (!product) product = _takenObject.Get();
    if (!product) return;
    const std::string name = product->Name();
    const bool dessert = Contains(name, "dessert");
    if (!dessert && !Contains(name, "coffee")) return;
    PlayEffect(kChoiceSound);
    PlayEffect("Zvyk zaleta");
    if (TutorialController* tutorial = TutorialController::Instance.Get())
        tutorial->isScalingAvalible = false;
    // The light goes out half a second after take-off. The name is passed rather than the object,
    // so the light is switched off even if the product is gone by then.
    After(0.5f, Call([this, name] { MachineLightOff(name); }));
    Pastelle::Cafe::SetColliderEnabled(product, false);
    // The salver's child 0 holds desserts and child 1 holds coffees. The same numbering is used
    // wherever holders are filled, read or emptied.
    eng::GameObject* holder = ChildOf(_salver.Get(), dessert ? 0 : 1);
    if (!holder) {
        eng::Log::Error("the salver at the bar has no holder for " + name, kTag);
        return;
    }
    // Puts the product's first sprite at 120 for the flight, above the 106 given to the dessert's
    // child in MakeProduct.
    if (eng::SpriteRenderer* sprite = FirstSprite(product)) sprite->sortingOrder = 120;
    const eng::Vector3 target = holder->transform().Position();
    const eng::Ref<eng::GameObject> ref = product;
    // LandProduct runs from the end of the motion. The Ref lets it notice that the product was
    // destroyed on the way.
    StartRoutine(
        Extensions::Extensions::ProjectileMotion(product->transform(), {target.x, target.y},
                                                 dessert ? eng::Vector2{0, 1.1f} : eng::Vector2{1.5f, 1.4f},
                                                 false, [this, ref] { LandProduct(ref); }));
}

// Returns a product to the hidden state in which MakeProduct expects it. A coffee gets child 1
// back and loses children 0 and 2, the opposite of what the pour did; a dessert loses child 0, and
// its own sprite returns to order 4.
void ClientsFeedingController::ResetOrders(eng::GameObject* product) {
    if (!product) return;
    const bool coffee = !Contains(product->Name(), "dessert");
    SetActive(ChildOf(product, 0), false);
    if (coffee) {
        SetActive(ChildOf(product, 2), false);
        SetActive(ChildOf(product, 1), true);
        SetSpriteOrder(ChildOf(product, 0), 4);
    } else if (eng::SpriteRenderer* sprite = product->GetComponent<eng::SpriteRenderer>()) {
        sprite->sortingOrder = 4;
    }
    product->SetActive(false);
    product->transform().SetPosition({0, 0, 0});
}

// Swaps the flying product for the matching picture already on the salver, then counts it. The
// first landing opens the other menu, and the second hands the order over.
void ClientsFeedingController::LandProduct(eng::Ref<eng::GameObject> productRef) {
    eng::GameObject* product = productRef.Get();
    if (!product) return;
    // Done before the client is checked, so a product that lands after the client has left or lost
    // patience is still put away and doesn't stay on screen.
    ResetOrders(product);
    AnimalFeedingBehavior* client = ActiveClient();
    if (!client || client->patienceAmount() <= kMinPatienceToServe) return;
    const std::string& name = product->Name();
    const bool dessert = Contains(name, "dessert");
    eng::GameObject* holder = ChildOf(_salver.Get(), dessert ? 0 : 1);
    // The holder contains a child for each possible item, hidden until one with the landed
    // product's name is switched on. OrderСonsumption later reads the order back from which child
    // is active.
    for (int i = 0; holder && i < holder->ChildCount(); ++i)
        if (holder->Child(i)->Name() == name) holder->Child(i)->SetActive(true);
    ++_productPivotPoint;
    Quillo::LogInfoLine(kTag, "CafeFeeding: {} is on the salver", name);
    // The counter goes 0 to 1 on the first landing, which falls through to the hint below, and 1
    // to 2 on the second, which completes the order.
    if (_productPivotPoint >= 2) {
        _coffeeMachineIsChoice = false;
        // Set as soon as the order is complete, so that patience doesn't run out while the salver
        // is being carried to the table.
        client->decreseOff = true;
        client->HideIndicators(false);
        PrepareOrderToСonsumption();
        return;
    }
    eng::GameObject* other = dessert ? client->activeCoffee() : client->activeDessert();
    const std::string otherName = other ? other->Name() : std::string();
    const eng::Ref<AnimalFeedingBehavior> clientRef = client;
    // A player who hesitates for 3.5 s gets a hint on the missing item's icon. The next choice
    // cancels it through KillStack, and the Ref covers a client that has gone in the meantime.
    PushTween(After(3.5f, Call([this, otherName, clientRef] {
                        if (AnimalFeedingBehavior* c = clientRef.Get())
                            if (eng::GameObject* icon = GetOrderPos(otherName)) c->ShowOrderTutorial(icon);
                    })));
    // Just the other kind's menu becomes touchable, so the order can't end up with two desserts or
    // two coffees.
    SetActiveListMenu(dessert ? _coffeeMenuContainer.Get() : _dessertMenuContainer.Get(), true);
    currStateCafe = AnimalCafeFeedingState::STATE_CHOICE_PRODUCT;
    const float scale = dessert ? 0.3f : 0.32f;
    product->transform().SetLocalScale({scale, scale, scale});
    // The kind already served stays grey, which shows the player the menu that is left.
    ResetFade(dessert ? _activeIconsCoffee : _activeIconsDessert);
}

// --- salver and table ---

void ClientsFeedingController::PrepareOrderToСonsumption() {
    // Moves the full salver from the bar to the client's side of the table: it shrinks to nothing,
    // jumps while invisible, and grows back. The client starts walking after that, so the food is
    // in place before it sits down.
    AnimalFeedingBehavior* client = ActiveClient();
    eng::GameObject* salverObject = _salver.Get();
    if (!client || !salverObject) return;
    client->decreseOff = true;
    currStateCafe = AnimalCafeFeedingState::NONE;
    const eng::Ref<AnimalFeedingBehavior> clientRef = client;
    const eng::Ref<eng::GameObject> salverRef = salverObject;
    eng::tween::Scale(salverObject->transform(), 0, 0.22f)
        .SetLink(&gameObject())
        .OnComplete(Call([this, clientRef, salverRef] {
            eng::GameObject* s = salverRef.Get();
            AnimalFeedingBehavior* c = clientRef.Get();
            if (!s || !c) return;
            SetSpriteOrder(s, -1);
            // Index 0 is the place for the right chair; any other chair name, including an empty
            // one, gets index 1. OrderСonsumption uses the same rule, and the two have to agree.
            s->transform().SetPosition(
                CafeSettings::salverTargetPos[c->chairName() == "client_chair_right" ? 0 : 1]);
            SalverChangeLayerName(s, "Default");
            // The items get order 2 and the salver -1, so they are drawn on top of it within the
            // same layer.
            for (int holder = 0; holder < 2; ++holder) {
                eng::GameObject* h = ChildOf(s, holder);
                for (int i = 0; h && i < h->ChildCount(); ++i) SetSpriteOrder(h->Child(i), 2);
            }
            eng::tween::Scale(s->transform(), 0.22f, 0.15f)
                .SetLink(&gameObject())
                .OnComplete(Call([this, clientRef, salverRef] {
                    // Cleared here so that the next client's first product counts as the first
                    // again.
                    _productPivotPoint = 0;
                    // The salver in use leaves the free list, so the next client can't be given
                    // it. ResetSalver puts it back.
                    auto it = std::find(_avalibleSalvers.begin(), _avalibleSalvers.end(), salverRef);
                    if (it != _avalibleSalvers.end()) _avalibleSalvers.erase(it);
                    // The last one left is never drawn while another waits.
                    const int count = static_cast<int>(_avalibleSalvers.size());
                    if (count == 0) {
                        eng::Log::Error("no salver left for the next client", kTag);
                        _salver = nullptr;
                    } else {
                        // The upper bound is excluded, so with three free salvers the index is 0
                        // or 1, and with two it is 0. ResetSalver appends to the end, so the
                        // salver returned last isn't picked straight away while another is free.
                        _salver =
                            _avalibleSalvers[static_cast<std::size_t>(
                                                 count > 1 ? eng::Rng().RangeExclusive(0, count - 1) : 0)]
                                .Get();
                    }
                    // Called after _salver has been replaced, so whatever the client sets off from
                    // here already finds the next client's salver at the bar.
                    if (AnimalFeedingBehavior* c = clientRef.Get()) c->MoveCharToChair();
                }));
        }));
}

// Starts the meal from the client's own salver, not from _salver, which by now belongs to the next
// client.
void ClientsFeedingController::OrderСonsumption(AnimalFeedingBehavior* client) {
    if (!client) return;
    eng::GameObject* salverObject = client->clientSalver.Get();
    if (!salverObject) return;
    salverObject->transform().SetPosition(
        CafeSettings::salverTargetPos[client->chairName() == "client_chair_right" ? 0 : 1]);
    const eng::Ref<AnimalFeedingBehavior> clientRef = client;
    const eng::Ref<eng::GameObject> salverRef = salverObject;
    eng::tween::Scale(salverObject->transform(), 0.22f, 0.5f)
        .SetLink(&gameObject())
        .OnComplete(Call([this, clientRef, salverRef] {
            for (int i = 0; i < 2; ++i) {
                eng::GameObject* holder = ChildOf(salverRef.Get(), i);
                std::string name;
                std::shared_ptr<eng::Sprite> sprite;
                // Searches from the last child backwards and stops at the first active one, so one
                // item per holder is offered even if several are switched on.
                for (int k = holder ? holder->ChildCount() - 1 : -1; k >= 0; --k)
                    if (holder->Child(k)->ActiveSelf()) {
                        name = holder->Child(k)->Name();
                        if (eng::SpriteRenderer* r =
                                holder->Child(k)->GetComponentInChildren<eng::SpriteRenderer>())
                            sprite = r->GetSprite();
                        break;
                    }
                // An empty holder is skipped without shifting the other's timing.
                if (name.empty()) continue;
                // The dessert (i = 0) is offered at once and the coffee (i = 1) after 2.5 s, which
                // leaves time for the first item. The name and the sprite are captured, so the
                // step doesn't need the salver any more.
                After(static_cast<float>(i) * 2.5f, Call([clientRef, name, sprite] {
                          if (AnimalFeedingBehavior* c = clientRef.Get())
                              c->CheckGivenProduct5Plus(name, sprite);
                      }));
            }
        }));
}

// Clears the holder of an item that was taken, with parameters that match OnConsumedProduct. Any
// kind other than "dessert" means the coffee holder.
void ClientsFeedingController::DisablesSelectedOrder(eng::GameObject* salverObject, std::string kind) {
    eng::GameObject* holder = ChildOf(salverObject, kind == "dessert" ? 0 : 1);
    for (int i = 0; holder && i < holder->ChildCount(); ++i) holder->Child(i)->SetActive(false);
}

// Makes a used salver free again and hides it at a fixed position. Appending it at the end of the
// list matters, because PrepareOrderToСonsumption avoids the last entry when it has a choice.
void ClientsFeedingController::ResetSalver(eng::GameObject* salverObject) {
    if (!salverObject) return;
    _avalibleSalvers.emplace_back(salverObject);
    salverObject->transform().SetLocalScale({0.2f, 0.2f, 0.2f});
    salverObject->transform().SetPosition({-0.32f, -2.7f, 0});
    salverObject->SetActive(false);
}

// Moves the salver and the items below its holders, hidden ones included, to one sorting layer, so
// that an item switched on later is already in the right one.
void ClientsFeedingController::SalverChangeLayerName(eng::GameObject* salverObject,
                                                     const std::string& layerName) {
    if (!salverObject) return;
    if (auto* sprite = salverObject->GetComponent<eng::SpriteRenderer>()) sprite->sortingLayer = layerName;
    for (int holder = 0; holder < 2; ++holder) {
        std::vector<eng::SpriteRenderer*> sprites;
        if (eng::GameObject* h = ChildOf(salverObject, holder)) h->GetComponentsInChildren(sprites, true);
        // GetComponentsInChildren can return the holder's own sprite as well; it is left on its
        // layer, and just the items below it change.
        for (eng::SpriteRenderer* sprite : sprites)
            if (&sprite->gameObject() != ChildOf(salverObject, holder)) sprite->sortingLayer = layerName;
    }
}

// Drops a half-finished order: lights off, products still out put away, the bar salver emptied.
// Counter and flag go back with them; a leftover count of 1 would make the next client's first
// product look like a complete order.
void ClientsFeedingController::ResetAllChoisenProduct() {
    SetActive(_lightDessertMachine.Get(), false);
    SetActive(_lightCoffeeMachine.Get(), false);
    for (const auto& product : _assortmentProducts)
        if (product && product->ActiveSelf()) ResetOrders(product.Get());
    _productPivotPoint = 0;
    _coffeeMachineIsChoice = false;
    for (int holder = 0; holder < 2; ++holder) {
        eng::GameObject* h = ChildOf(_salver.Get(), holder);
        for (int i = 0; h && i < h->ChildCount(); ++i) h->Child(i)->SetActive(false);
    }
}

// --- end ---

void ClientsFeedingController::OnCoinsRecievedHandler(int /*count*/) {
    IsResivedAllCoins();
}

void ClientsFeedingController::IsResivedAllCoins() {
    // A coin reaching the wallet during play ends nothing: only a countdown that has run out does.
    if (TimeController::Instance()->LeftTime() >= 0.001f) return;
    // Set even if the round can't end yet, because ChangePerspectiveBack reads it and then stops
    // spawning clients.
    endOfGame = true;
    // With coins on the table or a client still to come, the check just returns. Later
    // OnCoinsReceived events call it again, so the round can end when the last coin is collected.
    if (!MoneyController::Instance()->CoinsOnTable().empty() || hasNextClient) return;
    EndOnce();
}

void ClientsFeedingController::TimeIsOverHandler() {
    TimeController::Instance()->HideTimer(kTimerHidden, 1);
}

// The fewer clients are left in the spawner's count, the more stars: 0 gives 3, 1 gives 2, 2 gives
// 1, and anything else gives 0. Without a spawner the count is taken as 3, which also gives 0.
int ClientsFeedingController::SetStarsCount() const {
    auto* s = spawner();
    const int c = s ? s->countServedClients : 3;
    return c >= 0 && c <= 2 ? 3 - c : 0;
}

// Both the return from the close-up and the coin check can reach the end. The flag is set before
// the work starts, so a call that comes in during it returns at once and the pop-up is shown a
// single time.
void ClientsFeedingController::EndOnce() {
    if (_hasRelised) return;
    _hasRelised = true;
    ReleseSceneState();
    EndOfTheGame();
}

// Brings play to rest before the pop-up: touches are ignored, the order is dropped, the tutorial
// is stopped and the client's tweens are killed.
void ClientsFeedingController::ReleseSceneState() {
    isEndOflevel = true;
    currStateCafe = AnimalCafeFeedingState::NONE;
    ResetAllChoisenProduct();
    StopServicedTutorial();
    if (AnimalFeedingBehavior* client = ActiveClient()) {
        client->KillTween();
        // The client is hidden when no more are due; otherwise it stays in view, standing still
        // behind the pop-up.
        if (isAllSpawned) client->gameObject().SetActive(false);
    }
}

void ClientsFeedingController::EndOfTheGame() {
    TimeController* timer = TimeController::Instance();
    timer->HideTimer(kTimerHidden, 1);
    // Remove finds the handler by the same object and method that were bound in InitStart, so
    // these pairs have to be kept in step with the Add calls.
    timer->TimeIsOverEvent.Remove(eng::Bind(this, &ClientsFeedingController::IsResivedAllCoins));
    timer->TimeIsOverEvent.Remove(eng::Bind(this, &ClientsFeedingController::TimeIsOverHandler));
    // Calculated once and stored, so the log and the pop-up show the same number.
    _starsShown = SetStarsCount();
    Quillo::LogInfoLine(kTag, "CafeFeeding: the game ends with {} stars", _starsShown);
    PopUpController::Instance()->ShowPopUpMenu(_starsShown, 0, 0);
}

// Cancels the registered steps and detaches from the shared controllers, which can outlive this
// scene and would otherwise call a destroyed object.
void ClientsFeedingController::OnDestroy() {
    KillStack();
    ClientLeft.Clear();
    if (_subscribed) {
        // InstanceIfMade is used here in place of Instance, so that closing down doesn't create a
        // controller just to unsubscribe from it.
        if (MoneyController* wallet = MoneyController::InstanceIfMade()) {
            wallet->OnCoinsReceived.Remove(
                eng::Bind(this, &ClientsFeedingController::OnCoinsRecievedHandler));
            wallet->SetActiveState(false);
        }
        if (TimeController* timer = TimeController::InstanceIfMade()) {
            timer->TimeIsOverEvent.Remove(eng::Bind(this, &ClientsFeedingController::IsResivedAllCoins));
            timer->TimeIsOverEvent.Remove(eng::Bind(this, &ClientsFeedingController::TimeIsOverHandler));
            timer->DeactivateTimer();
        }
        if (PopUpController* popUp = PopUpController::InstanceIfMade()) popUp->DeactivatePopUpMenu();
        _subscribed = false;
    }
    // The base class goes last, after the handlers and tweens that refer to this object have been
    // dealt with.
    ABaseLevel::OnDestroy();
}

}  // namespace Pastelle::Controllers
