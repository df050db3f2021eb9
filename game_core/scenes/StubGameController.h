#pragma once
// The stand-in of a game not built yet: it shows the timer and the wallet, counts a few seconds
// down, then ends the game through the pop-up, which pays the reward and records the chain. So every
// game scene can be walked, from the level selection to the pop-up and back, before its game exists.
#include "engine/core/Math.h"
#include "game_core/scenes/BaseSceneController.h"

class StubGameController : public BaseSceneController {
public:
    // Authored fields.
    int countSeconds = 3;  // seconds of game time
    int stars = 3;         // shown by the pop-up, 0 to 3
    int reward = 3;        // coins the pop-up pays
    bool payForScene = true;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Ends the game once: the pop-up shows, pays and returns to the level selection.
    void EndGame();
    bool Ended() const { return ended_; }

private:
    void OnTimeIsOver();

    static constexpr eng::Vector3 kTimerHidden{553, 220, 0};
    static constexpr eng::Vector3 kTimerShown{553, -12, 0};
    static constexpr float kTimerSlide = 1;  // seconds of game time
    static constexpr const char* kNoteCanvas = "StubCanvas";  // the root holding the stand-in's texts
    bool ended_ = false;
    bool subscribed_ = false;
};
