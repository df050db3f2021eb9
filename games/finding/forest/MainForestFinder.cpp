/*
 * Runs a finding round over a drifting, endless strip of forest parts. Awake hides the parts and
 * hands them to strip_; one second after Start the opening camera move begins, and Update does
 * nothing until _isReadyToFind is set. From then on each frame moves the camera, recycles parts
 * and looks for a press. A press becomes a state change whose handler starts RunFindChain, while
 * TouchController decides whether a touched object is taken or refused. The base class supplies
 * shared steps such as Focus, Take and EndGame, and this code gives them their numbers.
 */
#include "games/finding/forest/MainForestFinder.h"

#include <algorithm>
#include <cmath>

#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"
#include "framework/widgets/GetScreen.h"
#include "game_core/economy/MoneyController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/popup/PopUpController.h"
#include "games/finding/forest/ForestPart.h"

namespace {

constexpr const char* kTag = "ForestFind";
constexpr eng::Vector3 kTimerHidden{345, 120, 0};
constexpr eng::Vector3 kTimerShown{345, 0, 0};
constexpr eng::Vector3 kTimerGone{345, 220, 0};
constexpr eng::Vector2 kPanelShown{-56, 0};
constexpr float kPanelSlide = 1.5f;  // seconds: the panel's slide ends with the pan
constexpr float kFocusDelay = 1;

// ForestStrip keeps its fill and clear steps as plain function pointers, so both are free
// functions. A part without a ForestPart gets no objects here.
void FillPartOf(eng::GameObject& part) {
    if (auto* p = part.GetComponent<ForestPart>()) p->ActivateObjects();
}

void ClearPartOf(eng::GameObject& part) {
    if (auto* p = part.GetComponent<ForestPart>()) p->ClearPart();
}

}  // namespace

void MainForestFinder::Awake() {
    TimeController::Instance()->ActivateTimer(kTimerHidden, false);
    MoneyController::Instance()->SetActiveState(true);
    PopUpController::Instance()->ActivatePopUpMenu(nullptr, {-1.4f, 2, 0}, {8.5f, 8.5f, 8.5f}, true);
    AllElementsFoundEvent.Add(eng::Bind(this, &MainForestFinder::AllElementsFoundHandler));
    OnStateChangedEvent.Add(eng::Bind(this, &MainForestFinder::OnStateChangedHandler));
    // This has to run before the strip is set up: the strip uses this same list as its pool and
    // takes the parts it places out of it, so a later loop would miss those.
    for (const auto& part : ForestParts)
        if (part) part->SetActive(false);
    strip_.Init(ForestParts, _startForestPart.Get(), &FillPartOf, &ClearPartOf);
    strip_.CreateStartingForestParts(true);
    GetFindingTypes(true);
}

void MainForestFinder::Start() {
    eng::tween::DelayedCall(kFocusDelay, eng::Bind(this, &MainForestFinder::FocusOnFindingPlace),
                            eng::TimeMode::Unscaled)
        .SetLink(&gameObject());
}

// The ratio is compared in whole tenths: 5:4 gives 12.5, which rounds to the even 12 and gets 3.4,
// while 4:3 gives 13.3, rounds to 13 and gets 3.6.
float MainForestFinder::GetFindingFocusSize(float aspect) {
    return std::nearbyint(aspect * 10) <= 12 ? 3.4f : 3.6f;
}

eng::Vector3 MainForestFinder::GetFindingCameraPosition(float aspect) {
    return std::nearbyint(aspect * 10) <= 12 ? eng::Vector3{-8.4f, -1.3f, -10} : eng::Vector3{-7, -1.1f, -10};
}

void MainForestFinder::FocusOnFindingPlace() {
    const eng::Camera* camera = eng::Camera::Main();
    // Without a main camera 16:9 is assumed, which rounds to 18 tenths and so picks the wide
    // framing.
    const float aspect = camera ? camera->Aspect() : 16.0f / 9;
    Focus(GetFindingFocusSize(aspect), GetFindingCameraPosition(aspect),
          {.panLine = "qv-55",
           .zoomLine = "qv-56",
           .voices = {.asSpeech = false},
           .panExtra = 0,
           .panelLead = kPanelSlide,
           .panelShown = kPanelShown,
           .timerShown = kTimerShown,
           .countSeconds = kCountSeconds});
}

void MainForestFinder::Update() {
    if (!_isReadyToFind || _winThisGame) return;
    // A fixed step a frame: the drift follows the frame rate.
    if (eng::Camera* camera = eng::Camera::Main()) {
        eng::Vector3 p = camera->transform().Position();
        // At 60 frames per second this makes 0.9 world units per second, at 30 frames only 0.45.
        p.x += kDriftPerFrame;
        camera->transform().SetPosition(p);
    }
    strip_.PartsMover(Quillo::GetScreen::left(), kRecycleMargin);
    // The press counts only as a yes or no here; the state handler reads the collider from
    // _dragCollider.
    if (TakePress()) State(FinderStates::STATE_TOUCH_ON_FIND_OBJECT);
}

void MainForestFinder::OnStateChangedHandler(FinderStates state) {
    if (state != FinderStates::STATE_TOUCH_ON_FIND_OBJECT) return;
    RunFindChain(_dragCollider.Get(), _foodToFind, kFoundMovingSpeed);
}

eng::Tween MainForestFinder::TouchController(eng::Collider2D* touched, FindTypes& types, bool /*unused*/) {
    if (!touched) return {};
    eng::GameObject& object = touched->gameObject();
    const std::string& name = object.Name();
    if (!HasScenePrefix(name)) return {};
    // The objects are named with the types' lower-case stems.
    FindItemObject* type = GetFindTypeByObjectName(name, types);
    // A type that has reached its target takes no more: with a target of 1 and 1 already found,
    // the object goes on to Refuse, which is told that it did match a type.
    if (type && type->targetFindingCount > 0 && type->currentFindingCount < type->targetFindingCount)
        return Take(*type, object);
    Refuse(object, type != nullptr, false, {.asSpeech = false});
    return {};
}

eng::Tween MainForestFinder::FindingItemObject(float speed) {
    return FlyToLogo(speed, {.asSpeech = false}, false);
}

void MainForestFinder::OnObjectTaken(FindItemObject* type, eng::GameObject* object,
                                     eng::Transform* startParent, eng::Vector3 startLocalPosition) {
    Arrive(type, object, startParent, startLocalPosition, false, true);
}

int MainForestFinder::SetStarsCount(int found, int types) {
    if (types <= 0) return 0;
    // Integer division rounds down: 2 of 7 is 28 and gives one star, 3 of 7 is 42 and gives two,
    // and only 7 of 7 reaches 100.
    const int percent = found * 100 / types;
    if (percent >= 100) return 3;
    if (percent >= 30) return 2;
    return percent > 0 ? 1 : 0;
}

void MainForestFinder::AllElementsFoundHandler() {
    EndGame(kTimerGone, false, &SetStarsCount);
}

void MainForestFinder::OnDestroy() {
    // Undoes the activation made in Awake, but only if a wallet exists at this point. The base
    // class is torn down last, after LeaveScene.
    if (MoneyController* wallet = MoneyController::InstanceIfMade()) wallet->SetActiveState(false);
    LeaveScene();
    BaseFinderController::OnDestroy();
}
