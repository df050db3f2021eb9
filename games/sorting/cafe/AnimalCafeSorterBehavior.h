#pragma once
// One animal client of the pizza delivery scene: it walks from where it stands to the counter, shows
// the pizza it wishes in its wish cloud, greets, records its order in the cafe settings, names the
// pizza and takes the game to the kitchen. When the pizza comes back the scene controller restores
// it at its place, hands it the box and sends it away.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "game_core/pools/IPoolElement.h"

namespace Pastelle::Objects {

class AnimalCafeSorterBehavior : public eng::Component, public Pastelle::Common::IPoolElement {
public:
    // Finds the figure (child 0), the wish cloud and its five pizza pictures, and shows "helper_cloud".
    void InitClient();
    // Remembers the spawn point and shows one pizza picture other than the order before.
    void LaunchClient(eng::GameObject* spawnPosTransf);
    // The walk to the counter, then the wish, the greeting, the order and the way to the kitchen.
    void MoveCharToTable(eng::Vector2 targetPos);
    // Shows the picture named by the pending order again (the pizza came back).
    void ActiveLastOrder();
    // Cancels the walk and every step not yet run: the client neither speaks again nor leaves.
    void KillTween();
    void SetActiveObject(bool active) override;
    // The wish cloud's show or hide trigger; its picture follows (the clips carry no curves).
    void ShowWishCloud(bool show);

    // Seconds of the walk to the counter, by the client's name.
    float getTravelTime() const;
    eng::GameObject* charClient() const { return _charClient.Get(); }
    eng::GameObject* helperCloud() const { return _helperCloud.Get(); }
    eng::GameObject* activePizza() const { return _activePizza.Get(); }

    void OnDestroy() override { KillTween(); }

private:
    void OnArrived();
    void RecordOrder();
    void GoToKitchen();
    // Keeps a step to cancel; a full list first drops the steps that have ended.
    void Push(const eng::Tween& step) {
        if (_steps.size() == _steps.capacity())
            std::erase_if(_steps, [](const eng::Tween& t) { return !t.IsActive(); });
        _steps.push_back(step);
    }

    eng::Ref<eng::GameObject> _staffContainer;
    eng::Ref<eng::GameObject> _activePizza;
    eng::Ref<eng::GameObject> _charClient;
    eng::Ref<eng::GameObject> _helperCloud;
    std::vector<eng::Ref<eng::GameObject>> _pizzaAssortment;
    std::string _spawnPosName;
    float _time = 0;
    eng::Tween _tweenCallback;
    // Every pending step of this visit (the walk included), so that one call cancels them all.
    std::vector<eng::Tween> _steps;
};

}  // namespace Pastelle::Objects
