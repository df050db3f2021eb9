#pragma once
// The demonstration of every gesture: a chain of 22 played as one tutorial. A left click or a touch
// hides or shows the hint, a right click or a touch moves it to the next gesture.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "game_core/tutorial/FingerTutorial.h"

class Test : public eng::Component {
public:
    // Scene data fields; `array3` is not used.
    std::vector<eng::Ref<eng::GameObject>> array;
    std::vector<eng::Ref<eng::GameObject>> array2;
    std::vector<eng::Ref<eng::GameObject>> array3;
    // One pass of the chain with every gesture played once, logging "Test: the chain has ended" at
    // its end, so a run can watch the demonstration finish; otherwise 1000 passes, mostly endless.
    bool onePass = false;
    std::shared_ptr<Quillo_Tutorials::FingerTutorial> finger;

    void Awake() override;
    void Check();
};
