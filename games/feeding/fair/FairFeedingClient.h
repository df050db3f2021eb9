#pragma once
// One visitor of the fair's sweets stall: it walks to the table, shows its wish (candies of one
// colour and a lollipop of one kind) in a cloud, waits while its patience bar runs down, judges the
// tray it is handed, pays 0 to 2 coins, reacts and walks off; or it gives up and walks off. Each
// visitor comes once a game.
//
// Scene data: child 0 is the animated character; "patience_bar" has the progress line as child 1;
// "helper_cloud/cloud_wish_char" is the animated cloud, whose "cloud_base/staff_сontainer" (the "с" is
// Cyrillic) holds "candies_container" and "lollipop_container", one hidden object per item.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game_core/pools/IPoolElement.h"
#include "games/feeding/fair/FairFeedingTypes.h"

class FairFeedingSpawner;

class FairFeedingClient : public eng::Component, public Pastelle::Common::IPoolElement {
public:
    static constexpr float MAX_PATIENCE = 1.0f;
    static constexpr float TIME_MULTYPLAYER = 50.0f;

    // Finds its parts; patience full.
    void InitClient();
    // Draws and shows the wish and stands at `startPos`; `decreaseValue` is the patience rate.
    void LaunchClient(eng::Vector2 startPos, float decreaseValue);
    // Walks to the table, then waits with its wish.
    void MoveCharToTable();
    // Every frame while active: the patience countdown, and giving up.
    void CharacterUpdate();
    // Judges the items on the tray (their names), pays, reacts and walks off.
    void TakeOrders(const std::vector<std::string>& orders);
    void ClientWalkAway();
    void SetActiveObject(bool activeState) override { gameObject().SetActive(activeState); }

    FairFeedingCandies orderedCandies() const { return _orderedCandies; }
    FairFeedingLollipop orderedLollipop() const { return _orderedLollipop; }
    eng::GameObject* character() const { return _charClient.Get(); }
    eng::GameObject* cloud() const { return _helperCloud.Get(); }
    eng::GameObject* patienceBar() const { return _patienceBar.Get(); }
    eng::SpriteRenderer* progressLine() const { return _progressLine.Get(); }
    // Waiting at the table for its tray (patience running, not yet handed one).
    bool IsWaiting() const { return _decreseStart && !decreseOff; }
    // Has begun to leave (handed its tray or gave up) at least once.
    int walkAways() const { return _walkAways; }

    float _patienceAmount = MAX_PATIENCE;
    float _patienceDecValue = 0;
    bool decreseOff = false;
    bool clientIsActive = false;
    eng::Ref<eng::GameObject> candy;     // the candies shown in the cloud
    eng::Ref<eng::GameObject> lollipop;  // the lollipop shown in the cloud

private:
    void HideWish();
    void ReactAndLeave(std::string_view trigger, std::string_view clip);

    eng::Ref<eng::GameObject> _staffContainer;
    eng::Ref<eng::GameObject> _charClient;
    eng::Ref<eng::GameObject> _patienceBar;
    eng::Ref<eng::GameObject> _helperCloud;
    eng::Ref<eng::SpriteRenderer> _progressLine;
    eng::Vector2 _targetScale{-3, 3};
    eng::Vector2 _targetPos{0.7f, -1.75f};
    float _time = 0;
    bool _decreseStart = false;
    eng::Ref<FairFeedingSpawner> _spawner;
    FairFeedingCandies _orderedCandies = FairFeedingCandies::CANDIES_RED;
    FairFeedingLollipop _orderedLollipop = FairFeedingLollipop::LOLLIPOP_ROUND;
    int _walkAways = 0;
};
