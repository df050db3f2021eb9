/*
 * Runs one visitor from its wish to its exit as a chain of timed steps. InitClient finds the parts
 * and must come first, LaunchClient picks the wish, and MoveCharToTable ends in a callback that
 * starts the patience countdown and opens the controller's shelves. From there either
 * CharacterUpdate runs patience down to zero or TakeOrders judges the tray. Both ways hide the
 * wish, play a reaction and end in ClientWalkAway, which also asks the spawner for the next
 * visitor.
 */
#include "games/feeding/fair/FairFeedingClient.h"

#include <algorithm>

#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/tween/Tweens.h"
#include "game_core/common/Extensions.h"
#include "game_core/economy/MoneyController.h"
#include "games/feeding/fair/FairFeedingController.h"
#include "games/feeding/fair/FairFeedingSpawner.h"
#include "game_core/common/LogLine.h"

using FairFeeding::ItemName;

namespace {
constexpr const char* kTag = "FairFeeding";
const eng::Vector3 kTablePos{0.5f, -1.91f, 0};
const eng::Vector3 kCoinsFrom{1, 3.7f, 0};

void Trigger(eng::GameObject* object, std::string_view trigger) {
    if (eng::Animator* animator = object ? object->GetComponent<eng::Animator>() : nullptr)
        animator->SetTrigger(trigger);
}

// Shows the children of `container` whose lower-cased names hold `item`; the last one shown.
eng::GameObject* ShowWished(eng::GameObject* container, std::string_view item) {
    eng::GameObject* shown = nullptr;
    for (int i = 0; container && i < container->ChildCount(); ++i) {
        eng::GameObject* child = container->Child(i);
        // Only the child's name is lowered, so an item with a capital letter would match nothing.
        const bool wished = eng::Utf8::ToLower(child->Name()).find(item) != std::string::npos;
        child->SetActive(wished);
        if (wished) shown = child;
    }
    return shown;
}
}  // namespace

void FairFeedingClient::InitClient() {
    eng::GameObject& self = gameObject();
    _staffContainer = self.FindChild("helper_cloud/cloud_wish_char/cloud_base/staff_\u0441ontainer");
    _charClient = self.ChildCount() > 0 ? self.Child(0) : nullptr;
    _patienceBar = self.FindChild("patience_bar");
    _helperCloud = self.FindChild("helper_cloud/cloud_wish_char");
    eng::GameObject* line = _patienceBar && _patienceBar->ChildCount() > 1 ? _patienceBar->Child(1) : nullptr;
    _progressLine = line ? line->GetComponent<eng::SpriteRenderer>() : nullptr;
    // A missing part is logged but does not stop the visitor: the later methods test each
    // reference before they use it.
    if (!_staffContainer || !_charClient || !_patienceBar || !_helperCloud || !_progressLine)
        eng::Log::Error("the visitor " + self.Name() + " lacks a part of its cloud, bar or character", kTag);
    _patienceAmount = MAX_PATIENCE;
    _targetScale = {-3, 3};
    _targetPos = {0.7f, -1.75f};
    // The spawner is looked up on the parent, so this must run while the visitor still hangs under
    // it; ClientWalkAway later moves the visitor to another holder.
    _spawner = self.Parent() ? self.Parent()->GetComponent<FairFeedingSpawner>() : nullptr;
}

void FairFeedingClient::LaunchClient(eng::Vector2 startPos, float decreaseValue) {
    _patienceDecValue = decreaseValue;
    if (FairFeedingSpawner* spawner = _spawner.Get()) {
        _orderedCandies = spawner->RandCandies().Get();
        _orderedLollipop = spawner->RandLollipop().Get();
    }
    gameObject().transform().SetPosition({startPos.x, startPos.y, 0});
    eng::GameObject* stuff = _staffContainer.Get();
    candy = ShowWished(stuff ? stuff->FindChild("candies_container") : nullptr, ItemName(_orderedCandies));
    lollipop = ShowWished(stuff ? stuff->FindChild("lollipop_container") : nullptr, ItemName(_orderedLollipop));
    Quillo::LogInfoLine(kTag, "{} wishes the {} candies and the {} lollipop", gameObject().Name(),
                        ItemName(_orderedCandies), ItemName(_orderedLollipop));
}

void FairFeedingClient::MoveCharToTable() {
    eng::Transform& t = gameObject().transform();
    // The growth takes 3.7 s and the walk 3.5 s, so the visitor is already waiting during the last
    // 0.2 s of its growth.
    eng::tween::Scale(t, eng::Vector3{_targetScale.x, _targetScale.y, 1}, 3.7f)
        .SetEase(eng::Ease::Linear)
        .SetLink(&gameObject());
    eng::tween::Move(t, kTablePos, 3.5f)
        .SetEase(eng::Ease::Linear)
        .SetLink(&gameObject())
        .OnComplete(eng::Delegate<>::Keyed(this, [this] {
            eng::GameObject* cloud = _helperCloud.Get();
            // The cloud's parent is switched on before the trigger, since the cloud stays hidden
            // under an inactive parent.
            if (cloud && cloud->Parent()) cloud->Parent()->SetActive(true);
            Trigger(_charClient.Get(), "Set_char_idle");
            Trigger(cloud, "cloud_wish_show");
            if (eng::GameObject* bar = _patienceBar.Get()) bar->transform().SetLocalScale({0.18f, 0.22f, 1});
            // From here CharacterUpdate counts down; until now patience stood still, so the walk
            // to the table costs none of it.
            _decreseStart = true;
            clientIsActive = true;
            Quillo::LogInfoLine(kTag, "{} waits at the table", gameObject().Name());
            if (FairFeedingController* controller = FairFeedingController::Instance.Get()) {
                controller->SetActiveAllSelection(true);
                controller->ShowOrderTutorial("candy");
                controller->currStateCafe = FairFeedingState::STATE_CHOISE_ORDER;
            }
        }, this));
}

void FairFeedingClient::CharacterUpdate() {
    // Idle before arrival and after a tray was handed over: TakeOrders sets decreseOff, so a
    // served visitor cannot give up as well.
    if (!_decreseStart || decreseOff) return;
    if (_patienceAmount > 0) {
        if (eng::SpriteRenderer* line = _progressLine.Get()) {
            eng::Transform& lt = line->gameObject().transform();
            lt.SetLocalScale({_patienceAmount, lt.LocalScale().y, 1});
        }
        // The loss per second is 50 times _patienceDecValue: a rate of 0.001 with frames of 0.02 s
        // takes off 0.001 per frame, so a full patience of 1 lasts 1000 frames or 20 s. The clamp
        // stops at exactly 0, which sends the next call to the giving-up part below.
        _patienceAmount = std::clamp(_patienceAmount - _patienceDecValue * eng::Time().DeltaTime() * TIME_MULTYPLAYER,
                                     0.0f, MAX_PATIENCE);
        return;
    }
    // Given up.
    _decreseStart = false;
    clientIsActive = false;
    AudioPlayer::Instance()->Stop(0);
    AudioPlayer::Instance()->PlaySpeech("qv-27");
    FairFeedingController* controller = FairFeedingController::Instance.Get();
    if (controller) controller->hasNextClient = false;
    HideWish();
    // Stops a pour or flight in progress and empties the tray, so no sweet picked for this visitor
    // lands during the next visit.
    if (controller) controller->ResetClientServised();
    Quillo::LogInfoLine(kTag, "{} gave up", gameObject().Name());
    ReactAndLeave("Set_char_sad", "sad");
}

void FairFeedingClient::HideWish() {
    if (eng::GameObject* bar = _patienceBar.Get()) bar->SetActive(false);
    eng::GameObject* cloud = _helperCloud.Get();
    Trigger(cloud, "cloud_wish_hide");
    // The placeholder cloud has no drawn hide: it goes with the trigger.
    if (cloud && cloud->Parent()) cloud->Parent()->SetActive(false);
}

void FairFeedingClient::ReactAndLeave(std::string_view trigger, std::string_view clip) {
    eng::GameObject* character = _charClient.Get();
    Trigger(character, trigger);
    // The reaction's length sets when the visitor leaves. The delay runs in unscaled time, so a
    // changed game time scale does not alter it.
    _time = Extensions::Extensions::GetCurrentClipLength(character ? character->GetComponent<eng::Animator>() : nullptr,
                                                         clip);
    eng::tween::DelayedCall(_time, eng::Delegate<>::Keyed(this, [this] { ClientWalkAway(); }, this),
                            eng::TimeMode::Unscaled)
        .SetLink(&gameObject());
}

void FairFeedingClient::TakeOrders(const std::vector<std::string>& orders) {
    decreseOff = true;
    const std::string_view wishedCandies = ItemName(_orderedCandies);
    const std::string_view wishedLollipop = ItemName(_orderedLollipop);
    const auto onTray = [&orders](std::string_view item) {
        return std::find(orders.begin(), orders.end(), item) != orders.end();
    };
    // Each wish found adds 1, so the result is 0, 1 or 2: the right candies with a wrong lollipop
    // give 1. The order on the tray does not matter, but the names must match exactly.
    const int quality = static_cast<int>(onTray(wishedCandies)) + static_cast<int>(onTray(wishedLollipop));
    AudioPlayer* audio = AudioPlayer::Instance();
    // A full or half match speaks on one roll in three; a complete miss always speaks.
    if (quality == 2 && eng::Rng().RangeInclusive(1, 3) == 2) {
        audio->Stop(0);
        audio->PlaySpeech("qv-24");
    } else if (quality == 1 && eng::Rng().RangeInclusive(1, 3) == 2) {
        audio->Stop(0);
        audio->PlaySpeech("qv-25");
    } else if (quality == 0) {
        audio->StopSpeech(0);
        audio->PlaySpeech("qv-26");
    }
    FairFeedingController* controller = FairFeedingController::Instance.Get();
    // The same number is the grade kept for the stars and the count passed on for the coins;
    // giving up adds no grade.
    if (controller) controller->serveQuality.push(static_cast<float>(quality));
    Quillo::LogInfoLine(kTag, "{} is served {} of its wishes", gameObject().Name(), quality);
    MoneyController::Instance()->PutCoinOnTable(kCoinsFrom, {_targetPos.x, _targetPos.y, 0}, quality, nullptr, 0.1f,
                                                "Foreground", 15000, false);
    if (controller) controller->TakeCoinsFromTable(quality);
    if (quality > 0) audio->Play(eng::Rng().RangeInclusive(0, 1) == 0 ? "Smex 1" : "smex 2");
    HideWish();
    if (quality == 0)
        ReactAndLeave("Set_char_sad", "sad");
    else
        ReactAndLeave("Set_char_joy", "joy");
}

void FairFeedingClient::ClientWalkAway() {
    ++_walkAways;
    FairFeedingController* controller = FairFeedingController::Instance.Get();
    if (controller) controller->hasNextClient = false;
    Trigger(_charClient.Get(), "Set_char_walk");
    eng::GameObject& self = gameObject();
    eng::tween::Scale(self.transform(), eng::Vector3{-1.5f, 1.5f, 1}, 1.5f).SetEase(eng::Ease::Linear).SetLink(&self);
    // Leaves in two legs of 1.5 s and 2.5 s; after 4 s in all the visitor is parked under the
    // controller's inactive holder and switched off.
    eng::tween::Move(self.transform(), {-2.5f, 1.15f, 0}, 1.5f)
        .SetEase(eng::Ease::Linear)
        .SetLink(&self)
        .OnComplete(eng::Delegate<>::Keyed(this, [this] {
            eng::GameObject& self = gameObject();
            eng::tween::Move(self.transform(), {-11.5f, 2.25f, 0}, 2.5f)
                .SetEase(eng::Ease::Linear)
                .SetLink(&self)
                .OnComplete(eng::Delegate<>::Keyed(this, [this] {
                    FairFeedingController* c = FairFeedingController::Instance.Get();
                    if (eng::GameObject* holder = c ? c->inactiveClients() : nullptr) gameObject().SetParent(holder);
                    gameObject().SetActive(false);
                }, this));
        }, this));
    // The next visitor sets out while this one leaves.
    if (controller && !controller->timeIsOver)
        if (FairFeedingSpawner* spawner = _spawner.Get()) spawner->SpawnClient();
}
