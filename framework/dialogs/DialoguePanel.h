#pragma once
// A modal panel that scales in and out in unscaled time over a full-screen blocker; a click on the
// blocker closes it. While shown it can take part in the ordered overlay stack. The component sits on
// an object above the panel and the blocker, which it activates and deactivates.
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "framework/screen/OrderedViewsManager.h"
#include "framework/widgets/PointerClickHandler.h"

namespace Quillo {

class DoSmoothInstruction;

class DialoguePanel : public eng::Component, public IOrderedView {
public:
    // Raised whenever the panel's objects are activated (true) or deactivated (false).
    eng::Event<bool> OnVisibleChanged;

    eng::Ref<eng::RectTransform> pannel;   // the panel that scales; held as a handle
    eng::Ref<eng::GameObject> blocker;     // the background behind it
    float anim_duration = 0.2f;            // seconds, unscaled
    bool contains_external_links = false;  // while shown, an ordered view of order `order_of_view`
    bool disable_on_overlap_view = true;   // covered: close (true) or only hide until uncovered (false)
    int order_of_view = 0;                 // 0: above the stack's current top
    bool pannelVisible = false;
    eng::Ref<PointerClickHandler> blocker_handler;
    double timeAllowBlocker = 0;  // unscaled seconds; blocker clicks before it are ignored

    bool isVisible() const { return pannelVisible; }

    void OnVisibilityChanged(bool visible) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    virtual void OnBlockerClick();
    // Shows or hides the panel, scaling it when `use_tween`.
    virtual void ShowPannel(bool param, bool use_tween);
    // Scales the panel to 1 (show) or 0 from where it is, then calls `complete`.
    virtual void TweenAnimation(bool show, eng::Delegate<> complete);
    virtual void NoTweenAction(bool show);
    virtual void ActivatePanelObjects(bool param);

    // For buttons: shows a hidden panel and hides a shown one.
    void TogglePannel() { ShowPannel(!pannelVisible, true); }
    void OpenSettingsPannel() { ShowPannel(!pannelVisible, true); }
    // Joins the overlay stack (when the panel holds external links) and activates the panel.
    void ActivateView();

private:
    void BlockerClick(eng::PointerEventData& data);
    void JoinStack();
    void LeaveStack();
    void FinishHide();

    std::shared_ptr<DoSmoothInstruction> showRoutine;
};

// The settings panel of older scenes (new ones use DialoguePanel): the same panel, its visibility event
// under another name.
class SettingsPanel : public DialoguePanel {
public:
    eng::Event<bool>& OnSettingsShown() { return OnVisibleChanged; }
};

namespace Linker {
// Kept so that older scenes that name this type still load; behaves as its base.
class DialoguePanel : public Quillo::DialoguePanel {};
// The older name of a dialogue panel; behaves as DialoguePanel.
class SettingsPanel : public Quillo::DialoguePanel {};
}  // namespace Linker

}  // namespace Quillo
