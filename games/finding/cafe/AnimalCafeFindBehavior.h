#pragma once
// One animal client of the cafe lost and found: it draws two lost things into its thought cloud,
// walks to the counter when chosen, waits with a patience bar that runs down, takes each right thing
// into a hand and pays one coin for it, and leaves joyful after its second thing or sad when its
// patience is gone. Leaving, it decides whether the next client comes or the game ends.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "game_core/common/RangeI.h"
#include "game_core/pools/IPoolElement.h"

namespace Pastelle::Spawners {
class CafeFindClientsSpawner;
}

namespace Pastelle::Objects {

class AnimalCafeFindBehavior : public eng::Component, public Pastelle::Common::IPoolElement {
public:
    static constexpr float MAX_PATIENCE = 1.0f;
    static constexpr float TIME_MULTYPLAYER = 50.0f;

    // Raised when the client has walked out; the spawner's ReleseClient handles it.
    eng::Event<AnimalCafeFindBehavior*> OnReleseClient;

    bool decreseOff = false;      // the patience is frozen
    bool clientIsActive = false;  // waits at the counter and is driven every frame

    // From the spawner.
    void InitClient(eng::GameObject* thingsForCloud, eng::GameObject* usedThings);
    void LaunchClient(float patienceDecrease);
    void MoveCharToTable(eng::Vector2 counterPoint);
    void CharacterUpdate();
    void CheckGivenThing(eng::GameObject* thing);
    void Release();
    void KillTween();

    // Whether some wanted thing bears the name of `thing` (the tap test).
    bool CheckSelectedThing(const eng::GameObject* thing) const;
    // Marks on the shelf the thing that looks like wanted thing `index` (sorting order 1).
    void ShowLostThingTutorial(int index);
    // Still waiting at the counter with patience left: a thing arriving now may be handed over.
    bool CanTakeThing() const { return clientIsActive && _patienceAmount > 0; }

    void SetActiveObject(bool activeState) override { gameObject().SetActive(activeState); }

    float patienceAmount() const { return _patienceAmount; }
    float patienceDecrease() const { return _patienceDecValue; }
    void patienceDecrease(float value) { _patienceDecValue = value; }
    int receivedThings() const { return _coutActiveThings; }
    // The wanted things in the cloud, in draw order; one leaves when it is handed over.
    const std::vector<eng::Ref<eng::GameObject>>& thingsInCloud() const { return _thingsCloudContainer; }
    eng::GameObject* character() const { return _charClient.Get(); }
    eng::SpriteRenderer* rightHand() const { return _givenThingRight.Get(); }
    eng::SpriteRenderer* leftHand() const { return _givenThingLeft.Get(); }

    // Sprite name to the thing's scale (x and y) and rotation (degrees) in a hand.
    static const std::map<std::string, float, std::less<>>& ThingsInHandScale();
    static const std::map<std::string, eng::Vector3, std::less<>>& ThingsInHandRotation();
    // The cloud rotation of a thing by its object name; none for a name the table lacks.
    static eng::Vector3 CloudRotation(std::string_view objectName);
    // One line of a list of voices, each as likely as the others.
    static std::string_view RandomVoice(std::initializer_list<std::string_view> clips);

    void OnDestroy() override;

private:
    eng::GameObject* FindThingInHolder(std::string_view spriteName, eng::GameObject* holder) const;
    void FlipObject(eng::GameObject* object);
    void InitClientsLostThings();
    void DeactivationLostThing(eng::GameObject* cloudThing);
    void ResultOfChoise(eng::GameObject* cloudThing);
    void ClientServedFinished(const char* trigger);
    void LeaveReached();
    void DecreesePatience();
    void UpdatePatience();
    void ZeroPatienceBar();
    void ShowCloud(bool show);
    float ClipLength(eng::GameObject* animated, std::string_view clip) const;

    eng::Ref<eng::GameObject> _staffContainer;
    eng::Ref<eng::GameObject> _helperCloud;
    eng::Ref<eng::GameObject> _charClient;
    eng::Ref<eng::GameObject> _patienceBar;
    eng::Ref<eng::GameObject> _usedThings;
    eng::Ref<eng::SpriteRenderer> _givenThingRight;
    eng::Ref<eng::SpriteRenderer> _givenThingLeft;
    eng::Ref<eng::GameObject> _thingForCloud;
    eng::Ref<eng::GameObject> _lostThingsHolder;
    eng::Vector3 _targetCoinsPos{6.4f, -1.8f, 0};
    eng::Tween _tweenCallback;
    Extensions::RangeI _randLostActive{0, 14};
    eng::Ref<eng::SpriteRenderer> _progressLine;
    std::vector<eng::Vector3> _startScaleThings;
    std::vector<eng::Ref<eng::GameObject>> _thingsCloudContainer;
    eng::Ref<Pastelle::Spawners::CafeFindClientsSpawner> _spawner;
    bool _decreseStart = false;
    float _patienceDecValue = 0;
    float _patienceAmount = MAX_PATIENCE;
    int _coutActiveThings = 0;
};

}  // namespace Pastelle::Objects
