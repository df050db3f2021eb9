#pragma once
// A scene with a few objects, the tween manager, and a recorder of callback order.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "support/EngineTest.h"

class TweenTest : public EngineTest {
protected:
    TweenTest() {
        h.DefineScene("TweenScene", {{"objects", nlohmann::json::array()}});
        h.Start("TweenScene");
        h.Step();  // the scene is active; tweens made from here advance in the next frame
        a = eng::GameObject::Create("a");
        b = eng::GameObject::Create("b");
    }
    eng::TweenManager& tweens() { return eng::Tweens(); }
    eng::Transform& ta() { return a->transform(); }
    eng::Transform& tb() { return b->transform(); }
    // A callback that writes its label into `events`.
    eng::Delegate<> Note(std::string label) {
        return [this, label] { events.push_back(label); };
    }
    void Step(int frames = 1) { h.Step(frames); }
    void StepQuarter(int frames = 1) { h.Step(frames, 0.25f); }

    eng::GameObject* a = nullptr;
    eng::GameObject* b = nullptr;
    std::vector<std::string> events;
};

inline ::testing::Matcher<eng::Vector3> Near(eng::Vector3 v, float tol = 1e-4f) {
    using ::testing::AllOf;
    using ::testing::Field;
    using ::testing::FloatNear;
    return AllOf(Field(&eng::Vector3::x, FloatNear(v.x, tol)), Field(&eng::Vector3::y, FloatNear(v.y, tol)),
                 Field(&eng::Vector3::z, FloatNear(v.z, tol)));
}
