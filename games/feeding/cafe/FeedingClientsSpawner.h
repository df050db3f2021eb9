#pragma once
// Brings the cafe's animal clients on one at a time: a chair and a patience rate for each, the
// dimmed scene, the call-out, at most 5 s for the child's tap, the walk to the bar; runs the active
// client's patience every frame and takes a client back when it has walked out. The 90 s countdown
// starts when the first client is called out.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "game_core/pools/ABasePool.h"
#include "game_core/tutorial/FingerTutorial.h"
#include "game_core/tutorial/Tap.h"
#include "games/feeding/cafe/CafeObjects.h"

namespace Pastelle::Objects {
class AnimalFeedingBehavior;
}
namespace Pastelle::Controllers {
class ClientsFeedingController;
}

namespace Pastelle::Spawners {

class FeedingClientsSpawner : public Pastelle::Common::ABasePool {
public:
    // Scene data: the scene's controller.
    eng::Ref<Pastelle::Controllers::ClientsFeedingController> _controllers;

    // Visits still to come or under way: 3 at the start, lowered as each client leaves.
    int countServedClients = 3;
    eng::Ref<Pastelle::Objects::AnimalFeedingBehavior> activeClient;

    ~FeedingClientsSpawner() override;

    void InitStart() override;
    void Update() override;
    void OnDestroy() override;

    void SpawnClient(bool speakOrder, bool tapHint);
    void KillTween();
    void FadeScreenOff();
    void ReleseClient(Pastelle::Objects::AnimalFeedingBehavior* client, float startScaleX,
                      eng::Vector2 startPosition);
    void StopFinger();
    bool fingerPlaying() const;
    // The first visit's countdown has been started.
    bool countdownStarted() const { return _callOnce; }

    static constexpr float _minPatienceValue = 0.0005f;
    static constexpr float _maxPatienceValue = 0.001f;
    static constexpr float kAutoChoiceSeconds = 5;

private:
    template <class F>
    eng::Delegate<> Call(F&& f) {
        return Pastelle::Cafe::Bound(this, std::forward<F>(f));
    }
    void InitData();
    void CallOut(bool tapHint);
    void AutoChoice();

    eng::Ref<eng::GameObject> _fadeScreenObject;
    eng::Ref<eng::GameObject> _chairsHolderObject;
    std::map<std::string, eng::Ref<eng::GameObject>> _availableChairs;
    std::vector<std::string> _chairNames{"client_chair_left", "client_chair_right"};
    bool _callOnce = false;
    eng::Tween _tweenCallback;
    Quillo_Tutorials::FingerHints _finger;
    // The call-out hint's gesture, kept and moved for each client.
    std::shared_ptr<Tap> _tapHint = std::make_shared<Tap>(eng::Vector3{}, false);
};

}  // namespace Pastelle::Spawners
