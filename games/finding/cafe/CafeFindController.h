#pragma once
// The cafe lost and found: three animal clients come one after another, each thinking of two things
// it lost. The child taps the client that calls, then brings it its things from the shelf: a two-plus
// child taps a thing and it flies to the client, an older child drags it onto the client. Each right
// thing pays a coin; the stars count the clients that got both their things, and the pop-up pays no
// coins. The clients and their spawner (CafeFindClientsSpawner) read and set this state directly.
//
// Delayed calls run in unscaled time; tweens follow the time scale.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "game_core/scenes/ABaseLevel.h"
#include "games/finding/cafe/AnimalCafeFindState.h"

namespace Pastelle::Spawners {
class CafeFindClientsSpawner;
}

namespace Pastelle::Controllers {

class CafeFindController : public Pastelle::Common::ABaseLevel {
public:
    // The controller of the current scene; none once it is gone.
    static inline eng::Ref<CafeFindController> Instance;

    AnimalCafeFindState currStateCafeFind = AnimalCafeFindState::NONE;
    // Killed when the scene ends; the clients push their steps here too.
    std::vector<eng::Tween> destroyableTweens;
    bool thingClientReached = false;  // the dragged thing reached the client and is tested or handed over
    bool playSoudOnce = false;        // the greeting at the counter was heard in this game
    bool swipeOff = false;            // tap mode (two-plus); false: drag mode
    bool endOfGame = false;           // the countdown has run out
    int countRealeasedClient = 0;     // clients that have left, served or not

    // The shelf layout of this game (held as a handle; none before the scene starts).
    eng::GameObject* lostThings() const { return _lostThings.Get(); }
    Pastelle::Spawners::CafeFindClientsSpawner* spawner() const { return _spawner.Get(); }
    bool isDragable() const { return _isDragable; }
    void isDragable(bool value) { _isDragable = value; }
    eng::GameObject* takenObject() const { return _takenObject.Get(); }
    // World point where the taken object was picked up: a thing's place on the shelf.
    eng::Vector2 takenPlace() const { return _oldPos; }
    // The pop-up was asked for (once), with this many stars.
    bool hasEnded() const { return _callOne; }
    int starsShown() const { return _starsShown; }

    // A client whose patience ran out sends a thing the child holds back to its place.
    void ReleseTakenThing();
    // Ends the game once, whichever path comes first.
    void EndOfTheGame();
    void PushTween(const eng::Tween& tween) { destroyableTweens.push_back(tween); }
    // Flies a shelf thing back to `place` (world), out of reach until it lands; then the client, when
    // still waiting, shows its next wanted thing and the child may press again.
    void ReturnThing(eng::GameObject* thing, eng::Vector2 place);
    // The shelf lies out of the opening view, where nothing of it is a tap target: its things take
    // presses from when the first client waits at the counter.
    void SetShelfReachable(bool reachable);

    void OnDestroy() override;

    static constexpr float kMinPatienceToChoose = 0.015f;  // a press on a thing does nothing below
    static constexpr float kMinPatienceToSend = 0.025f;    // a tapped thing flies only above

protected:
    void InitAwake() override;
    void InitStart() override;
    void OnTouchDown() override;
    void OnTouch() override;
    void OnTouchUp() override;

private:
    void ChoiceActiveClient();
    void CheckThingChoice();
    void SendThingToClient(eng::GameObject* thing, eng::Vector2 place);
    void MoveThingToback();
    void IsResivedAllCoins();
    void TimeIsOverHandler();
    void OnCoinsRecivedHandler(int count);

    eng::Ref<eng::GameObject> _clientsPool;
    eng::Ref<eng::GameObject> _availableThings;
    eng::Ref<eng::GameObject> _lostThings;
    eng::Ref<Pastelle::Spawners::CafeFindClientsSpawner> _spawner;
    bool _callOne = false;
    bool _subscribed = false;
    int _starsShown = -1;
};

}  // namespace Pastelle::Controllers
