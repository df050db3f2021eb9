#pragma once
// A game-core fixture on a touch scene: a 1920 x 1080 screen under a camera of size 5 (108 pixels a
// unit, the world origin at the screen centre) and a 2 x 2 box "plate" centred at world (2, 0).
#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "game_core/GameCoreTest.h"

class TouchSceneTest : public GameCoreTest {
protected:
    static constexpr float kPixelsPerUnit = 108;
    static eng::Vector2 Screen(float worldX, float worldY) {
        return {960 + worldX * kPixelsPerUnit, 540 + worldY * kPixelsPerUnit};
    }

    void StartTouchScene() {
        h.DefineScene("Touch", nlohmann::json::parse(R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
            {"name": "plate", "position": [2, 0, -2], "components": [{"type": "BoxCollider2D", "fields": {"size": [2, 2]}}]},
            {"name": "Controller"}]})"));
        h.Start("Touch");
        h.Step();
    }
    template <class T>
    T& AddController() {
        return *h.Find("Controller")->AddComponent<T>();
    }

    // One frame with these pointer events queued before it.
    void Down(eng::Vector2 p) { eng::Input::InjectPointerDown(p); }
    void Move(eng::Vector2 p) { eng::Input::InjectPointerMove(p); }
    void Up(eng::Vector2 p) { eng::Input::InjectPointerUp(p); }
};
