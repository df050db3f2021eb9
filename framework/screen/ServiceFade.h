#pragma once
// The screen fade of transitions: an overlay on the service canvas (beneath the other service panels)
// that darkens and clears in unscaled time, with receivers told when it begins to darken and when it
// has cleared.
#include <list>
#include <memory>

#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "framework/core/AgentObject.h"

namespace Quillo {

class IFadeCallbackReceiver {
public:
    virtual ~IFadeCallbackReceiver() = default;
    virtual void OnScreenBeganToGetDark() = 0;
    virtual void OnScreenBecameFullyVisible() = 0;
};

class ServiceFade : public AgentObject<ServiceFade> {
public:
    static constexpr const char* kTemplatePath = "FadeScreen";

    // One running fade: moves the overlay's alpha toward `alpha` by `multiplier` per unscaled second.
    class FadeJob : public eng::IRoutine {
    public:
        eng::Wait Step() override;

        float multiplier = 0;  // alpha per second, unscaled
        float alpha = 0;       // the target, 0..1
        eng::Ref<eng::CanvasGroup> target;
        eng::Delegate<> callback;
        eng::RoutineHandle job;
        bool started = false;
    };

    // Receivers are told in the order added, each once. A receiver that is an engine object is held
    // by handle and dropped once destroyed; any other receiver must be removed by its owner.
    static void AddReceiver(IFadeCallbackReceiver* receiver);
    static void RemoveReceiver(IFadeCallbackReceiver* receiver);
    template <class T>
    static void RemoveReceiver() {
        receivers_.remove_if([](const Receiver& r) { return dynamic_cast<T*>(r.ptr) != nullptr; });
    }
    template <class T>
    static T* FindReceiver() {
        for (const Receiver& r : receivers_)
            if (auto* t = dynamic_cast<T*>(r.Get())) return t;
        return nullptr;
    }

    // Fades toward `target_alpha` over `duration` seconds of unscaled time, then calls back. Colour
    // (0,0,0,0) stands for the template's own colour. No handle when no routine runs.
    static eng::RoutineHandle FadeScreen(float target_alpha, float duration, eng::Delegate<> callback);
    static eng::RoutineHandle FadeScreen(float target_alpha, float duration, eng::Delegate<> callback,
                                         eng::Color background_color);
    // Ends the running fade and sets the alpha at once, without notices or showing/hiding the overlay.
    static void SetAlpha(float target_alpha);
    static eng::RoutineHandle SceneTransition(bool open, eng::Delegate<> callback, float fade_time) {
        return FadeScreen(open ? 0.0f : 1.0f, fade_time, std::move(callback));
    }
    static void ShowLoadingUI();
    static void HideLoadingUI();
    static void CallEventBeganToGetDark();
    static void CallEventBecameFullyVisible();
    // The overlay's current alpha (0 without an overlay).
    static float CurrentAlpha();
    static bool IsFading() { return static_cast<bool>(fadeJob_); }

    static void ResetForNewRun();

protected:
    void AgentAwake() override;

private:
    struct Receiver {
        IFadeCallbackReceiver* ptr = nullptr;
        eng::Handle handle;  // none for receivers that are not engine objects
        IFadeCallbackReceiver* Get() const;
    };
    static void InterruptRunningFade();
    static void CallBack(eng::Delegate<>& callback);
    static void Finish(FadeJob& job);

    static inline std::list<Receiver> receivers_;
    static inline std::shared_ptr<FadeJob> fadeJob_;

    std::vector<eng::Ref<eng::GameObject>> children_;
    eng::Ref<eng::CanvasGroup> fade_group_;
    eng::Ref<eng::Graphic> background_;
    eng::Color default_color_{0, 0, 0, 1};
};

namespace Linker {
// The name older templates carry; it serves as the agent of ServiceFade.
class ServiceFade : public Quillo::ServiceFade {};
}  // namespace Linker

}  // namespace Quillo
