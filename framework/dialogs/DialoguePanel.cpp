/*
 * Shows and hides a panel by scaling it to 1 or 0, and keeps its object, its blocker and its place
 * among the ordered views in step. ShowPannel records the wanted state and stops a running
 * animation, then acts at once or starts a tween. A tweened hide leaves the ordered views and
 * switches the objects off only at its end, in FinishHide.
 */
#include "framework/dialogs/DialoguePanel.h"

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "framework/widgets/DoSmoothInstruction.h"

namespace Quillo {

void DialoguePanel::Awake() {
    if (eng::GameObject* b = blocker.Get()) {
        blocker_handler = b->GetComponent<PointerClickHandler>();
        if (!blocker_handler) blocker_handler = b->AddComponent<PointerClickHandler>();
    }
}

// Puts the panel into its hidden state without animation, whatever scale the scene gave it.
void DialoguePanel::Start() {
    ShowPannel(false, false);
}

void DialoguePanel::OnEnable() {
    if (PointerClickHandler* h = blocker_handler.Get())
        h->click += eng::Bind(this, &DialoguePanel::BlockerClick);
}

void DialoguePanel::OnDisable() {
    if (PointerClickHandler* h = blocker_handler.Get())
        h->click -= eng::Bind(this, &DialoguePanel::BlockerClick);
    LeaveStack();
}

void DialoguePanel::BlockerClick(eng::PointerEventData&) {
    // The click that opened the panel, and clicks during its animation, do not close it.
    if (timeAllowBlocker < eng::Time().UnscaledTime()) OnBlockerClick();
}

void DialoguePanel::OnBlockerClick() {
    ShowPannel(false, true);
}

void DialoguePanel::JoinStack() {
    if (contains_external_links) OrderedViewsManager::AddView(this, order_of_view);
}

void DialoguePanel::LeaveStack() {
    if (contains_external_links) OrderedViewsManager::RemoveView(this);
}

void DialoguePanel::ShowPannel(bool param, bool use_tween) {
    pannelVisible = param;
    // One frame is added to the animation time: at 10 s with a duration of 0.3 and a frame of
    // 0.02, clicks count after 10.32.
    timeAllowBlocker = eng::Time().UnscaledTime() + anim_duration + eng::Time().UnscaledDeltaTime();
    if (!IsAlive()) return;
    if (showRoutine) {
        StopRoutine(showRoutine);
        showRoutine.reset();
    }
    if (!use_tween) {
        NoTweenAction(param);
    } else if (param) {
        JoinStack();
        // Joining below a higher view may already have closed the panel again.
        if (!pannelVisible) return;
        ActivatePanelObjects(true);
        TweenAnimation(true, {});
    } else {
        TweenAnimation(false, eng::Bind(this, &DialoguePanel::FinishHide));
    }
}

void DialoguePanel::FinishHide() {
    LeaveStack();
    ActivatePanelObjects(false);
}

// Without a panel rect the completion runs at once, so a hide still leaves the ordered views and
// switches the blocker off.
void DialoguePanel::TweenAnimation(bool show, eng::Delegate<> complete) {
    eng::RectTransform* rect = pannel.Get();
    if (!IsAlive() || !rect) {
        if (complete) complete.Invoke();
        return;
    }
    const float to = show ? 1.0f : 0.0f;
    // Starts from the present scale, so a hide that interrupts a show at 0.4 shrinks from there
    // instead of jumping to 1 first.
    auto routine = std::make_shared<DoSmoothInstruction>(
        rect->transform().LocalScale(), eng::Vector3{to, to, to}, anim_duration,
        eng::Delegate<eng::Vector3>::Keyed(
            rect, [rect](eng::Vector3 s) { rect->transform().SetLocalScale(s); }, rect));
    // Lets the panel move while the game's time scale is 0, and matches the clock of
    // timeAllowBlocker.
    routine->SetUnscaleTime(true);
    if (complete) routine->OnComplete(std::move(complete));
    showRoutine = routine;
    StartRoutine(routine);
}

void DialoguePanel::NoTweenAction(bool show) {
    const float s = show ? 1.0f : 0.0f;
    if (eng::RectTransform* rect = pannel.Get()) rect->transform().SetLocalScale({s, s, s});
    if (show)
        JoinStack();
    else
        LeaveStack();
    if (show && !pannelVisible) return;  // closed again while joining
    ActivatePanelObjects(show);
}

void DialoguePanel::ActivatePanelObjects(bool param) {
    if (eng::RectTransform* rect = pannel.Get()) rect->gameObject().SetActive(param);
    if (eng::GameObject* b = blocker.Get()) b->SetActive(param);
    OnVisibleChanged.Raise(param);
}

void DialoguePanel::ActivateView() {
    JoinStack();
    ActivatePanelObjects(true);
}

// Without disable_on_overlap_view the objects just follow the call, while pannelVisible and the
// place in the ordered views stay. With it, losing visibility closes the panel and regaining it
// does nothing.
void DialoguePanel::OnVisibilityChanged(bool visible) {
    if (!disable_on_overlap_view)
        ActivatePanelObjects(visible);
    else if (!visible)
        ShowPannel(false, true);
}

}  // namespace Quillo
