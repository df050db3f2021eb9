/*
 * Runs a countdown and then shows the result pop-up. Awake activates the pop-up, the wallet and
 * the timer, Start shows the timer and begins the count, and EndGame follows from the time-over
 * event or a direct call. OnDestroy takes the subscription back and deactivates the three
 * controllers.
 */
#include "game_core/scenes/StubGameController.h"

#include <algorithm>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game_core/economy/MoneyController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/popup/PopUpController.h"

void StubGameController::Awake() {
    PopUpController::Instance()->ActivatePopUpMenu(nullptr, {}, {}, payForScene);
    MoneyController::Instance()->ActivateMoneyController();
    TimeController::Instance()->ActivateTimer(kTimerHidden, false);
}

void StubGameController::Start() {
    // The field itself is corrected, so 0 and -5 both run, and later read, as 1.
    if (countSeconds < 1) {
        eng::Log::Warning("StubGameController: a count of " + std::to_string(countSeconds) +
                          " seconds is counted as 1");
        countSeconds = 1;
    }
    TimeController* timer = TimeController::Instance();
    // Subscribed before StartCount, so the end of the count cannot come before the handler is in
    // place.
    timer->TimeIsOverEvent.Add(eng::Bind(this, &StubGameController::OnTimeIsOver));
    subscribed_ = true;
    timer->ShowTimer(kTimerShown, kTimerSlide);
    timer->StartCount(countSeconds);
    MoneyController::Instance()->ShowMoneyWindow();
}

void StubGameController::OnTimeIsOver() {
    EndGame();
}

void StubGameController::EndGame() {
    // The flag is set before any other work, so if the timer runs out after a direct call, the
    // pop-up is not shown a second time.
    if (ended_) return;
    ended_ = true;
    TimeController* timer = TimeController::Instance();
    timer->HideTimer(kTimerHidden, kTimerSlide);
    // The stand-in's title and note sit on an overlay canvas, which would draw over the pop-up.
    std::vector<eng::GameObject*> roots;
    if (eng::Scene* scene = gameObject().GetScene()) scene->GetRootObjects(roots);
    for (eng::GameObject* root : roots)
        if (root->Name() == kNoteCanvas) root->SetActive(false);
    // Authored values are brought into range here: 5 stars become 3, and a reward of -2 becomes 0.
    PopUpController::Instance()->ShowPopUpMenu(std::clamp(stars, 0, 3), std::max(0, reward), 0);
}

void StubGameController::OnDestroy() {
    BaseSceneController::OnDestroy();
    // Each controller is looked up in a form that may give null and is tested on its own, so one
    // that is gone does not stop the others from being deactivated.
    if (TimeController* timer = TimeController::InstanceIfMade()) {
        // A component destroyed before its Start has added no handler, so there is none to remove.
        if (subscribed_) timer->TimeIsOverEvent.Remove(eng::Bind(this, &StubGameController::OnTimeIsOver));
        timer->DeactivateTimer();
    }
    if (MoneyController* wallet = MoneyController::InstanceIfMade()) wallet->DeactivateMoneyController();
    if (PopUpController* popUp = PopUpController::InstanceIfMade()) popUp->DeactivatePopUpMenu();
}
