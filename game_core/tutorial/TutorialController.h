#pragma once
// The cafe scenes' hints: one hand object that the scene places, shows and hides itself, and a pulse
// that makes the object to touch grow and shrink until the child acts.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

namespace Pastelle::Tutorials {

class TutorialController : public eng::Component {
public:
    static constexpr const char* kHandTemplate = "Game/Prefabs/handTutorial";

    // The controller of the newest cafe scene; none once its object is gone.
    static inline eng::Ref<TutorialController> Instance;

    // Whether pulsing is allowed; clearing it stops every pulse of this controller.
    bool isScalingAvalible = false;

    // The scene's hand (hidden until the scene shows it); none before the first frame.
    eng::GameObject* tutorialHand() const { return _tutorialHand.Get(); }

    // The pulse: legs of `timeScale` seconds (scaled) between `targetScale` and `startScale`, the
    // first towards `targetScale`; when `isScalingAvalible` is cleared the object ends at `startScale`.
    // The caller runs the routine on one of its own components.
    eng::Co ScaleTargetObject(eng::GameObject* targetObject, float targetScale, float startScale,
                              float timeScale);
    // Stops the pulse leg now running, where it is, without completing it.
    void KillTween();
    // Shows the hand at `from`, moves it to `to` in 0.9 s, then hides it.
    void MoveHand(eng::Vector2 from, eng::Vector2 to);

    void Awake() override;
    void Start() override;

    static void ResetForNewRun() { Instance = {}; }

private:
    struct LegDirection;
    void OnLegComplete();

    bool* _legDirection = nullptr;  // the direction flag of the pulse whose leg runs; none once it ended
    eng::Ref<eng::GameObject> _tuttorialPref;  // the template, owned by the template library
    eng::Ref<eng::GameObject> _tutorialHand;
    eng::Tween _tweenCallback;
    bool _endOfScale = false;  // a leg runs; shared by all pulses of this controller
    eng::Handle _legTarget;    // the object the running leg scales
};

}  // namespace Pastelle::Tutorials
