/*
 * Carries one cafe client from arrival to exit. InitClient finds the parts of the client's tree
 * and must run before LaunchClient, which moves two wishes from a shared store into the cloud.
 * MoveCharToTable walks the client in, then starts the patience drain and opens the shelf. Two
 * paths lead out: CheckGivenThing passes accepted things to ResultOfChoise, whose second one
 * starts a happy leave, while CharacterUpdate starts a sad one at zero patience. Both go through
 * ClientServedFinished to LeaveReached, which calls the next client or ends the game. Release
 * resets the object for another use.
 */
#include "games/finding/cafe/AnimalCafeFindBehavior.h"

#include <algorithm>

#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tweens.h"
#include "game_core/common/CafeSettings.h"
#include "game_core/common/Extensions.h"
#include "game_core/economy/MoneyController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/tutorial/TutorialController.h"
#include "games/feeding/cafe/CafeObjects.h"
#include "games/finding/cafe/CafeFindClientsSpawner.h"
#include "games/finding/cafe/CafeFindController.h"
#include "game_core/common/LogLine.h"

namespace Pastelle::Objects {

using Pastelle::Cafe::Bound;
using Pastelle::Cafe::ChildOf;
using Pastelle::Cafe::DelayedOn;
using Pastelle::Cafe::PlayEffect;
using Pastelle::Cafe::SetActive;
using Pastelle::Controllers::AnimalCafeFindState;
using Pastelle::Controllers::CafeFindController;
using Pastelle::Settings::CafeSettings;

namespace {
constexpr const char* kTag = "CafeFind";
constexpr float kWalkIn = 2.5f;       // seconds to the counter
constexpr float kCameraPanIn = 2.6f;  // seconds, to the counter's view
constexpr float kCameraPanBack = 1.2f;
constexpr float kCounterViewX = 9.85f;
const eng::Vector3 kLeavePoint{-1.69f, -1.25f, 0};
const eng::Vector3 kCoinStart{6.05f, -0.45f, 0};
const eng::Vector3 kTimerHidden{553, 220, 0};

// May be null. Delayed steps below ask for it again when they run rather than keep the pointer
// they started with, since the controller can go away in between.
CafeFindController* Controller() {
    return CafeFindController::Instance.Get();
}

// Gives null when the object, its renderer or its sprite is missing, so callers need one test for
// all three. The pointer leads into the sprite itself and is good only while that sprite lives.
const std::string* SpriteNameOf(const eng::GameObject* object) {
    const auto* renderer = object ? object->GetComponent<eng::SpriteRenderer>() : nullptr;
    const auto& sprite = renderer ? renderer->GetSprite() : nullptr;
    return sprite ? &sprite->Name() : nullptr;
}

bool NoCoinOnTable() {
    return MoneyController::Instance()->CoinsOnTable().empty();
}

// Runs on unscaled time, so a changed time scale neither stretches nor stops these delays.
eng::Tween After(AnimalCafeFindBehavior& owner, float seconds, eng::Delegate<> step) {
    return DelayedOn(owner, seconds, std::move(step), eng::TimeMode::Unscaled);
}
}  // namespace

// Size of a thing's picture in the client's hand, keyed by sprite name, not object name.
// ResultOfChoise needs a name in both this table and ThingsInHandRotation: with an entry in just
// one of them the hand stays empty, so add new things to both.
const std::map<std::string, float, std::less<>>& AnimalCafeFindBehavior::ThingsInHandScale() {
    static const std::map<std::string, float, std::less<>> table = {{"lost_with_shadows_inmages_0", 0.7f},
                                                                    {"lost_with_shadows_inmages_1", 0.9f},
                                                                    {"lost_with_shadows_inmages_2", 0.8f},
                                                                    {"lost_with_shadows_inmages_3", 0.7f},
                                                                    {"lost_with_shadows_inmages_4", 0.9f},
                                                                    {"lost_with_shadows_inmages_5", 0.9f},
                                                                    {"lost_with_shadows_inmages_6", 0.9f},
                                                                    {"lost_with_shadows_inmages_7", 0.9f},
                                                                    {"lost_with_shadows_inmages_8", 0.9f},
                                                                    {"teddy", 0.7f},
                                                                    {"lost_with_shadows_inmages_10", 1.2f},
                                                                    {"lost_images_26", 0.5f},
                                                                    {"lost_images_16", 1.1f},
                                                                    {"lost_images_9", 1.1f},
                                                                    {"lost_images_1", 1.1f},
                                                                    {"lost_images_8", 1.1f},
                                                                    {"lost_images_28", 0.4f},
                                                                    {"lollipops_images_1", 0.5f},
                                                                    {"lollipops_images_4", 0.5f}};
    return table;
}

// Euler angles in degrees for the same keys as the scale table. A y of 180 or -180 turns the flat
// picture round, which shows it mirrored; z then tilts it in the hand.
const std::map<std::string, eng::Vector3, std::less<>>& AnimalCafeFindBehavior::ThingsInHandRotation() {
    static const std::map<std::string, eng::Vector3, std::less<>> table = {
        {"lost_with_shadows_inmages_0", {0, -170, 0}},
        {"lost_with_shadows_inmages_1", {0, -170, -15}},
        {"lost_with_shadows_inmages_2", {0, 0, 75}},
        {"lost_with_shadows_inmages_3", {0, 0, 75}},
        {"lost_with_shadows_inmages_4", {0, -180, -40}},
        {"lost_with_shadows_inmages_5", {0, -180, 150}},
        {"lost_with_shadows_inmages_6", {0, -180, -50}},
        {"lost_with_shadows_inmages_7", {0, 0, -75}},
        {"lost_with_shadows_inmages_8", {0, -180, 140}},
        {"teddy", {0, 0, -50}},
        {"lost_with_shadows_inmages_10", {0, 180, 0}},
        {"lost_images_26", {0, 0, -75}},
        {"lost_images_16", {0, 180, 0}},
        {"lost_images_9", {0, -180, -40}},
        {"lost_images_1", {0, 0, 40}},
        {"lost_images_8", {0, 0, 40}},
        {"lost_images_28", {0, 0, 100}},
        {"lollipops_images_1", {0, 0, -60}},
        {"lollipops_images_4", {0, 0, 130}}};
    return table;
}

// Looked up by object name, unlike the hand tables. A thing without an entry hangs upright in the
// cloud.
eng::Vector3 AnimalCafeFindBehavior::CloudRotation(std::string_view objectName) {
    const auto& table = CafeSettings::rotationForObjeects;
    const auto it = table.find(objectName);
    return it != table.end() ? it->second : eng::Vector3{0, 0, 0};
}

float AnimalCafeFindBehavior::ClipLength(eng::GameObject* animated, std::string_view clip) const {
    return Extensions::Extensions::GetCurrentClipLength(
        animated ? animated->GetComponent<eng::Animator>() : nullptr, clip);
}

// --- set-up and call ---

void AnimalCafeFindBehavior::InitClient(eng::GameObject* thingsForCloud, eng::GameObject* usedThings) {
    // The lookups depend on exact child order and paths in the client's tree: child 0 is the
    // animated character, and child 1 of the patience bar is the line that shrinks.
    eng::GameObject& self = gameObject();
    _charClient = ChildOf(&self, 0);
    _helperCloud = self.FindChild("helper_cloud/cloud_wish_char");
    _staffContainer = self.FindChild("helper_cloud/cloud_wish_char/cloud_base/staff_сontainer");
    _lostThingsHolder = _staffContainer ? _staffContainer->FindChild("lost_things") : nullptr;
    _patienceBar = self.FindChild("patience_bar");
    eng::GameObject* line = ChildOf(_patienceBar.Get(), 1);
    _progressLine = line ? line->GetComponent<eng::SpriteRenderer>() : nullptr;
    eng::GameObject* right = self.FindChild("character/Telo/Ruka_2/given_thing");
    eng::GameObject* left = self.FindChild("character/Telo/Ruka_1/given_thing");
    _givenThingRight = right ? right->GetComponent<eng::SpriteRenderer>() : nullptr;
    _givenThingLeft = left ? left->GetComponent<eng::SpriteRenderer>() : nullptr;
    // A missing part is logged and set-up goes on, so the handles can still be null later; code
    // that reads through them has to test them first.
    if (!_charClient || !_helperCloud || !_lostThingsHolder || !_progressLine || !_givenThingRight ||
        !_givenThingLeft)
        eng::Log::Error("client \"" + self.Name() + "\" lacks a part of its tree", kTag);
    // The spawner is found on the parent, so the client must already sit under its pool when this
    // runs. Without it LeaveReached returns at once and the client never finishes its leave.
    eng::GameObject* pool = self.Parent();
    _spawner = pool ? pool->GetComponent<Pastelle::Spawners::CafeFindClientsSpawner>() : nullptr;

    _patienceAmount = MAX_PATIENCE;
    SetActive(self.FindChild("helper_cloud"), true);
    _thingForCloud = thingsForCloud;
    _usedThings = usedThings;
    _targetCoinsPos = {6.4f, -1.8f, 0};
    _randLostActive = Extensions::RangeI(0, 14);
    // A client comes once and wishes for two things: their room is made here, not as it arrives.
    _thingsCloudContainer.reserve(2);
    _startScaleThings.reserve(2);
}

// Needs the store and holder that InitClient keeps. The rate is stored here, but nothing drains
// until MoveCharToTable sets _decreseStart at the counter.
void AnimalCafeFindBehavior::LaunchClient(float patienceDecrease) {
    _patienceDecValue = patienceDecrease;
    InitClientsLostThings();
    fmt::memory_buffer wanted;  // its room is inline: a few names fit without the heap
    for (const auto& thing : _thingsCloudContainer) {
        SetActive(thing.Get(), true);
        // For wishes A and B the buffer is empty on the first pass and takes "A"; on the second it
        // has a size, so " and B" follows.
        if (thing) fmt::format_to(std::back_inserter(wanted), "{}{}", wanted.size() ? " and " : "", thing->Name());
    }
    Quillo::LogInfoLine(kTag, "CafeFind: {} wants {}", gameObject().Name(), std::string_view(wanted.data(), wanted.size()));
}

// Fills the cloud with two different things from the store. With fewer than two there, or with no
// holder, it logs and leaves the client without wishes, so no thing can be accepted from it.
void AnimalCafeFindBehavior::InitClientsLostThings() {
    eng::GameObject* store = _thingForCloud.Get();
    eng::GameObject* holder = _lostThingsHolder.Get();
    const int count = store ? store->ChildCount() : 0;
    if (!holder || count < 2) {
        eng::Log::Error("the cloud store holds too few things for \"" + gameObject().Name() + "\"", kTag);
        return;
    }
    // Both are picked before either moves: each index counts in the store as it stood. An index the
    // store no longer has (too small a store) is replaced by one it has, never the other pick.
    int picks[2] = {-1, -1};
    for (int& pick : picks) {
        // The first pick has nothing to avoid and gets -1; the second gets the first pick's index.
        // That makes one test serve both rounds.
        const int other = &pick == &picks[0] ? -1 : picks[0];
        pick = _randLostActive.GetRandom();
        if (pick >= count || pick == other) {
            eng::Log::Error(
                "the cloud store has " + std::to_string(count) + " things, fewer than a client draws from",
                kTag);
            // The second fallback draws from one value fewer and steps over the first pick. With 5
            // things and a first pick of 2, it draws 0 to 3: 0 and 1 stay, 2 becomes 3 and 3
            // becomes 4. So 2 cannot come up again and the other four are equally likely.
            pick = other < 0 ? eng::Rng().RangeExclusive(0, count) : eng::Rng().RangeExclusive(0, count - 1);
            if (other >= 0 && pick >= other) ++pick;
        }
    }
    eng::GameObject* things[2] = {store->Child(picks[0]), store->Child(picks[1])};
    for (int i = 0; i < 2; ++i) {
        eng::GameObject* thing = things[i];
        _thingsCloudContainer.emplace_back(thing);
        // The scale is saved before the cloud enlarges the thing by 1.2, so that
        // DeactivationLostThing can give the original size back. Entry i here belongs to entry i
        // of _thingsCloudContainer, and the two lists must grow and shrink together.
        _startScaleThings.push_back(thing->transform().LocalScale());
    }
    for (int i = 0; i < 2; ++i) {
        eng::Transform& t = things[i]->transform();
        const eng::Vector3 scale = _startScaleThings[static_cast<std::size_t>(i)];
        // The new parent comes first because position, angles and scale below are local: set
        // earlier, they would be measured against the store instead of the cloud.
        things[i]->SetParent(holder, false);
        t.SetLocalPosition(CafeSettings::lostThingsPos[static_cast<std::size_t>(i)]);
        t.SetLocalEulerAngles(CloudRotation(things[i]->Name()));
        t.SetLocalScale(scale * 1.2f);
    }
}

// Walk and camera start together; the walk takes 2.5 s and the pan 2.6 s. On arrival the cloud
// opens, 0.5 s later the first wish is brought forward on the shelf, and 1.5 s after arrival the
// client becomes active. That puts the start of the patience drain about 4 s after this call.
void AnimalCafeFindBehavior::MoveCharToTable(eng::Vector2 counterPoint) {
    CafeFindController* controller = Controller();
    Pastelle::Cafe::SetTrigger(_charClient.Get(), "Char_walk_out");
    if (eng::Camera* camera = eng::Camera::Main())
        eng::tween::MoveX(camera->transform(), kCounterViewX, kCameraPanIn)
            .SetEase(eng::Ease::Linear)
            .SetLink(&gameObject());
    // The client keeps its own depth while it walks, so its place in front of or behind the
    // scenery does not change.
    const float z = transform().Position().z;
    eng::Tween walk =
        eng::tween::Move(transform(), {counterPoint.x, counterPoint.y, z}, kWalkIn)
            .SetEase(eng::Ease::Linear)
            .SetLink(&gameObject())
            .OnComplete(Bound(this, [this] {
                CafeFindController* c = Controller();
                Pastelle::Cafe::SetTrigger(_charClient.Get(), "Char_find_idle");
                ShowCloud(true);
                // The flag lives on the controller, not the client, so later clients stay silent
                // here once one has played the sound.
                if (c && !c->playSoudOnce) {
                    PlayEffect("qv-42");
                    c->playSoudOnce = true;
                }
                After(*this, 0.5f, Bound(this, [this] { ShowLostThingTutorial(0); }));
                // Play opens in this step: the drain, the shelf and the controller's state are
                // switched on together, so patience is not lost while the player still cannot
                // reach the shelf.
                After(*this, 1.5f, Bound(this, [this] {
                    clientIsActive = true;
                    _decreseStart = true;
                    // ZeroPatienceBar hides the bar by scaling it to nothing, so place and size
                    // are both set again here. The negative x scale mirrors the bar.
                    if (eng::GameObject* bar = _patienceBar.Get()) {
                        bar->transform().SetPosition({10.9f, 5.5f, bar->transform().Position().z});
                        bar->transform().SetLocalScale({-0.5f, 0.25f, 1});
                    }
                    if (CafeFindController* c2 = Controller()) {
                        c2->SetShelfReachable(true);
                        c2->currStateCafeFind = AnimalCafeFindState::STATE_MOVE_THING_TO_CLIENT;
                    }
                    Quillo::LogInfoLine(kTag, "CafeFind: {} waits at the counter", gameObject().Name());
                }));
            }));
    if (controller) controller->PushTween(walk);
}

void AnimalCafeFindBehavior::ShowCloud(bool show) {
    Pastelle::Cafe::SetTrigger(_helperCloud.Get(), show ? "cloud_wish_show" : "cloud_wish_hide");
    // The placeholder cloud draws no show or hide of its own: its base comes and goes with the triggers.
    SetActive(ChildOf(_helperCloud.Get(), 0), show);
}

// --- patience ---

void AnimalCafeFindBehavior::UpdatePatience() {
    // The patience amount is used directly as the line's x scale, so half the patience draws the
    // line at half its full length. y and z are left alone.
    if (eng::SpriteRenderer* line = _progressLine.Get()) {
        eng::Vector3 s = line->transform().LocalScale();
        s.x = _patienceAmount;
        line->transform().SetLocalScale(s);
    }
}

// Drains by rate times frame time, so the speed does not depend on the frame rate. The clamp stops
// a long frame at zero: with 0.01 left and a step of 0.02 the result is 0, not -0.01.
void AnimalCafeFindBehavior::DecreesePatience() {
    _patienceAmount = std::clamp(
        _patienceAmount - _patienceDecValue * eng::Time().DeltaTime() * TIME_MULTYPLAYER, 0.0f, MAX_PATIENCE);
}

void AnimalCafeFindBehavior::ZeroPatienceBar() {
    if (eng::GameObject* bar = _patienceBar.Get()) {
        bar->transform().SetLocalScale({0, 0, 0});
        bar->transform().SetLocalPosition({0, 0, 0});
    }
}

// Drains only between arrival at the counter and the leave, and pauses while decreseOff is set for
// the last hand-over.
void AnimalCafeFindBehavior::CharacterUpdate() {
    if (!_decreseStart || decreseOff) return;
    if (_patienceAmount > 0) {
        // The line is drawn before the drain, so it shows the amount left by the previous call.
        // The call that reaches zero still returns here, and the sad leave starts on the next one.
        UpdatePatience();
        DecreesePatience();
        return;
    }
    if (auto* tutorial = Pastelle::Tutorials::TutorialController::Instance.Get())
        tutorial->isScalingAvalible = false;
    // Cleared before the leave starts, so later calls stop at the first test and one client cannot
    // leave twice by running out of patience.
    _decreseStart = false;
    ZeroPatienceBar();
    ShowCloud(false);
    if (CafeFindController* controller = Controller()) {
        // The thing the player may be holding is let go before the client leaves, and the state is
        // reset so that it is no longer waiting for a delivery.
        controller->currStateCafeFind = AnimalCafeFindState::NONE;
        controller->ReleseTakenThing();
    }
    ClientServedFinished("Char_sad");
}

// --- things ---

bool AnimalCafeFindBehavior::CheckSelectedThing(const eng::GameObject* thing) const {
    // Compares object names, while CheckGivenThing goes by sprite names. A thing can therefore
    // pass here and still be refused there, which is the case its swipeOff branch handles.
    if (!thing) return false;
    return std::any_of(_thingsCloudContainer.begin(), _thingsCloudContainer.end(),
                       [&](const eng::Ref<eng::GameObject>& c) { return c && c->Name() == thing->Name(); });
}

eng::GameObject* AnimalCafeFindBehavior::FindThingInHolder(std::string_view spriteName,
                                                           eng::GameObject* holder) const {
    // The first child with that sprite wins, whether active or not. A null holder skips the loop
    // and gives null.
    for (int i = 0; holder && i < holder->ChildCount(); ++i) {
        const std::string* name = SpriteNameOf(holder->Child(i));
        if (name && *name == spriteName) return holder->Child(i);
    }
    return nullptr;
}

void AnimalCafeFindBehavior::ShowLostThingTutorial(int index) {
    CafeFindController* controller = Controller();
    eng::GameObject* shelf = controller ? controller->lostThings() : nullptr;
    // The index counts the wishes still open, not the original two. After the first delivery the
    // remaining wish moves down to 0, so callers pass 0 both times. An index past the end does
    // nothing.
    if (!shelf || index < 0 || index >= static_cast<int>(_thingsCloudContainer.size())) return;
    const std::string* wanted = SpriteNameOf(_thingsCloudContainer[static_cast<std::size_t>(index)].Get());
    if (!wanted) return;
    // Of two look-alikes, the one still on the shelf.
    eng::GameObject* found = nullptr;
    for (int i = 0; i < shelf->ChildCount(); ++i) {
        eng::GameObject* thing = shelf->Child(i);
        const std::string* name = SpriteNameOf(thing);
        if (!name || *name != *wanted) continue;
        // The first match is kept unless it is inactive and a later one is active. With an
        // inactive thing followed by an active twin the twin wins; of two active ones the first
        // stays.
        if (!found || (!found->ActiveSelf() && thing->ActiveSelf())) found = thing;
    }
    Pastelle::Cafe::SetSpriteOrder(found, 1);
}

// Decides by picture whether the thing matches an open wish. A wrong one is refused with a sound;
// a right one goes to ResultOfChoise, at once when swipeOff is set and otherwise after a move and
// a shrink.
void AnimalCafeFindBehavior::CheckGivenThing(eng::GameObject* thing) {
    CafeFindController* controller = Controller();
    if (!controller || !thing) return;
    const std::string* spriteName = SpriteNameOf(thing);
    eng::GameObject* cloudThing =
        spriteName ? FindThingInHolder(*spriteName, _lostThingsHolder.Get()) : nullptr;
    const eng::Vector2 place = controller->takenPlace();
    if (!cloudThing) {
        eng::Log::Info("CafeFind: " + gameObject().Name() + " does not want " + thing->Name(), kTag);
        if (controller->swipeOff) {
            // The name matched but the picture does not: refused as any wrong thing, not left at the client.
            AudioPlayer::Instance()->PlayIfNotPlaying("qv-48", 0, 1);
            controller->ReturnThing(thing, place);
            return;
        }
        PlayEffect(RandomVoice({"qv-47", "qv-48", "qv-49"}));
        // The reached flag and the state go back to where they were before the attempt, so the
        // player can carry on moving things to the client.
        controller->thingClientReached = false;
        controller->currStateCafeFind = AnimalCafeFindState::STATE_MOVE_THING_TO_CLIENT;
        return;
    }
    // One thing already taken means this is the last, so patience stops while it is handed over.
    // During the first hand-over patience keeps running, which is why the end of the shrink asks
    // CanTakeThing again.
    if (_coutActiveThings == 1) decreseOff = true;
    // The tweens finish later, when either object may be gone. Their callbacks hold handles and
    // look the objects up again instead of keeping raw pointers.
    const eng::Ref<eng::GameObject> thingRef = thing, cloudRef = cloudThing;
    if (controller->swipeOff) {
        thing->SetActive(false);
        ResultOfChoise(cloudThing);
        return;
    }
    // Read before the shrink takes the scale to zero, so a thing the client can no longer accept
    // goes back to the shelf at its proper size.
    const eng::Vector3 scale = thing->transform().LocalScale();
    const eng::Vector2 to = _spawner ? _spawner->handOverPoint() : eng::Vector2{};
    // The move lasts 0.5 s and the shrink 0.25 s, so the thing counts as given about 0.75 s after
    // it was accepted.
    eng::tween::Move(thing->transform(), {to.x, to.y, 0}, 0.5f)
        .SetEase(eng::Ease::Linear)
        .SetLink(&gameObject())
        .OnComplete(Bound(this, [this, thingRef, cloudRef, scale, place] {
            eng::GameObject* t = thingRef.Get();
            if (!t) return;
            eng::tween::Scale(t->transform(), 0, 0.25f)
                .SetLink(&gameObject())
                .OnComplete(Bound(this, [this, thingRef, cloudRef, scale, place] {
                    eng::GameObject* given = thingRef.Get();
                    CafeFindController* c = Controller();
                    if (!given || !c) return;
                    // A client that ran out of patience during the hand-over leaves without it.
                    if (!CanTakeThing()) {
                        given->transform().SetLocalScale(scale);
                        c->thingClientReached = false;
                        c->ReturnThing(given, place);
                        return;
                    }
                    given->SetActive(false);
                    ResultOfChoise(cloudRef.Get());
                }));
        }));
}

// Books one accepted thing: hides it in the cloud, shows it in a hand, pays for it, then either
// starts the happy leave or gets ready for the second thing.
void AnimalCafeFindBehavior::ResultOfChoise(eng::GameObject* cloudThing) {
    CafeFindController* controller = Controller();
    if (!cloudThing || !controller) return;
    if (eng::GameObject* child = ChildOf(cloudThing, 0)) {
        child->transform().SetLocalScale({0, 0, 0});
        child->SetActive(false);
    }
    cloudThing->SetActive(false);

    const auto* cloudSprite = cloudThing->GetComponent<eng::SpriteRenderer>();
    const std::string* name = SpriteNameOf(cloudThing);
    // A wish without a sprite name gets the end iterator from both tables, so it skips the hand
    // picture but is still counted and paid.
    const auto scale = name ? ThingsInHandScale().find(*name) : ThingsInHandScale().end();
    const auto rotation = name ? ThingsInHandRotation().find(*name) : ThingsInHandRotation().end();
    if (scale != ThingsInHandScale().end() && rotation != ThingsInHandRotation().end()) {
        eng::SpriteRenderer* hand = nullptr;
        eng::SpriteRenderer* right = _givenThingRight.Get();
        eng::SpriteRenderer* left = _givenThingLeft.Get();
        // A hand is free while its sprite is null. The right one fills first, the left one takes
        // the next thing, and with both full no picture is added.
        if (right && !right->GetSprite())
            hand = right;
        else if (right && left && !left->GetSprite())
            hand = left;
        if (hand) {
            hand->transform().SetLocalEulerAngles(rotation->second);
            const float z = hand->transform().LocalScale().z;
            hand->transform().SetLocalScale({scale->second, scale->second, z});
            // cloudSprite needs no null test here: an entry was found, so there was a sprite name,
            // and SpriteNameOf gives one only when the renderer and its sprite exist.
            hand->SetSprite(cloudSprite->GetSprite());
        }
    }
    PlayEffect(RandomVoice({"qv-44", "qv-45", "qv-46"}));
    // Goes from 0 to 1 to 2. The spawner's served count rises only at 2, so a client that leaves
    // after one thing is not counted as served.
    ++_coutActiveThings;
    if (_coutActiveThings == 2 && _spawner) ++_spawner->countServedClients;
    eng::Log::Info("CafeFind: " + gameObject().Name() + " takes " + cloudThing->Name(), kTag);
    // Paid for each thing as it is taken, so a client that later loses patience has still left a
    // coin for the first one.
    MoneyController::Instance()->PutCoinOnTable(kCoinStart, _targetCoinsPos, 1, nullptr, 0.1f, "Foreground",
                                                15000, false);
    // This branch returns before DeactivationLostThing, so the second thing stays in
    // _thingsCloudContainer until Release puts it away.
    if (_coutActiveThings >= 2) {
        controller->currStateCafeFind = AnimalCafeFindState::NONE;
        ZeroPatienceBar();
        PlayEffect(eng::Rng().RangeExclusive(0, 2) == 0 ? "Smex 1" : "smex 2");
        ClientServedFinished("Char_joy");
        return;
    }
    // The taken thing has to leave the list first. Index 0 then means the wish still open; the
    // other way round, a taken first wish would be brought forward again.
    DeactivationLostThing(cloudThing);
    ShowLostThingTutorial(0);
    decreseOff = false;
    controller->currStateCafeFind = AnimalCafeFindState::STATE_MOVE_THING_TO_CLIENT;
}

// Puts a finished cloud thing under the used things at its original size. Leaving the holder also
// keeps FindThingInHolder from matching it a second time. A null thing or one not in the list is
// ignored.
void AnimalCafeFindBehavior::DeactivationLostThing(eng::GameObject* cloudThing) {
    const auto it = std::find(_thingsCloudContainer.begin(), _thingsCloudContainer.end(),
                              eng::Ref<eng::GameObject>(cloudThing));
    if (!cloudThing || it == _thingsCloudContainer.end()) return;
    const auto index = static_cast<std::size_t>(it - _thingsCloudContainer.begin());
    if (eng::GameObject* used = _usedThings.Get()) cloudThing->SetParent(used, false);
    cloudThing->transform().SetLocalPosition({0, 0, 0});
    if (index < _startScaleThings.size()) {
        cloudThing->transform().SetLocalScale(_startScaleThings[index]);
        // Both lists drop the same index to stay paired. When entry 0 of two goes, the other wish
        // and its saved scale both move to 0.
        _startScaleThings.erase(_startScaleThings.begin() + static_cast<std::ptrdiff_t>(index));
    }
    cloudThing->SetActive(false);
    _thingsCloudContainer.erase(it);
}

std::string_view AnimalCafeFindBehavior::RandomVoice(std::initializer_list<std::string_view> clips) {
    // Every line of the list can be heard, the last one too.
    const int index = eng::Rng().RangeExclusive(0, static_cast<int>(clips.size()));
    return *(clips.begin() + index);
}

// Mirrors by changing the sign of x, so a second call undoes the first. The leave flips the
// character to walk out and Release flips it back; an extra call on either side would leave the
// next visit facing the wrong way.
void AnimalCafeFindBehavior::FlipObject(eng::GameObject* object) {
    if (!object) return;
    eng::Vector3 s = object->transform().LocalScale();
    s.x = -s.x;
    object->transform().SetLocalScale(s);
}

// --- the leave ---

void AnimalCafeFindBehavior::ClientServedFinished(const char* trigger) {
    // Starts the leave for both moods. The trigger pointer is kept by a delayed step, so it must
    // outlive this call; string literals do.
    CafeFindController* controller = Controller();
    if (!controller) return;
    // Sad and happy clients both count as released, and already at the start of the leave, so
    // LeaveReached sees a total that includes this client.
    ++controller->countRealeasedClient;
    const bool sad = std::string_view(trigger) == "Char_sad";
    eng::Log::Info("CafeFind: " + gameObject().Name() + (sad ? " leaves sad" : " leaves happy"), kTag);
    const float cloudHide = ClipLength(_helperCloud.Get(), "cloud_hide");
    ShowCloud(false);
    // The steps run in a chain, each starting when the last one ends: the cloud hides, the mood
    // clip plays, then the character turns and walks for 1.5 s to the leave point.
    controller->PushTween(After(*this, cloudHide, Bound(this, [this, trigger, sad] {
        eng::GameObject* love = gameObject().FindChild("love_big");
        SetActive(love, true);
        Pastelle::Cafe::SetTrigger(_charClient.Get(), trigger);
        if (sad) {
            SetActive(love, false);
            PlayEffect("qv-43");
        }
        // The clip has a different name from the trigger that starts it, so the length is looked
        // up by clip name. A changed animation changes the wait with it.
        const float mood = ClipLength(_charClient.Get(), sad ? "sad" : "obnimaet");
        After(*this, mood, Bound(this, [this] {
            FlipObject(_charClient.Get());
            Pastelle::Cafe::SetTrigger(_charClient.Get(), "Char_walk_out");
            const float z = transform().Position().z;
            eng::tween::Move(transform(), {kLeavePoint.x, kLeavePoint.y, z}, 1.5f)
                .SetEase(eng::Ease::Linear)
                .SetLink(&gameObject())
                .OnComplete(Bound(this, [this] { LeaveReached(); }));
        }));
    })));
}

// Closes the visit once the client is off the scene: hides it, tells listeners, resets the
// controller's hand-over state, then chooses between another client and the end of the game.
void AnimalCafeFindBehavior::LeaveReached() {
    CafeFindController* controller = Controller();
    auto* spawner = _spawner.Get();
    if (!controller || !spawner) return;
    const int clients = CafeSettings::randomCoutClients;
    // The released total must reach the planned number and the table must be clear, so an
    // uncollected coin holds this end back.
    if (NoCoinOnTable() && controller->countRealeasedClient == clients) controller->EndOfTheGame();
    gameObject().SetActive(false);
    clientIsActive = false;
    OnReleseClient.Raise(this);
    controller->thingClientReached = false;
    controller->currStateCafeFind = AnimalCafeFindState::NONE;
    // Counts fully served clients, not released ones. With three planned and one served, 1 differs
    // from 3, so the camera pans back to x 0 in 1.2 s and the spawner then sends the next client.
    if (spawner->countServedClients != clients) {
        if (controller->endOfGame) {
            KillTween();
        } else if (eng::Camera* camera = eng::Camera::Main()) {
            // The pan is tied to the spawner rather than to this client, which has just been
            // deactivated, and its end needs nothing from the client.
            const eng::Ref<Pastelle::Spawners::CafeFindClientsSpawner> next = spawner;
            _tweenCallback = eng::tween::MoveX(camera->transform(), 0, kCameraPanBack)
                                 .SetEase(eng::Ease::Linear)
                                 .SetLink(&spawner->gameObject())
                                 .OnComplete(Bound(spawner, [next] {
                                     if (auto* s = next.Get()) s->SpawnClient();
                                 }));
        }
    } else if (NoCoinOnTable()) {
        TimeController::Instance()->HideTimer(kTimerHidden, 1);
        controller->EndOfTheGame();
    }
    if (controller->endOfGame) controller->EndOfTheGame();
}

// Undoes one finished visit so the object can serve again. It assumes the leave has flipped the
// character once. Listeners are cleared too, so whoever wants the next release must subscribe
// anew.
void AnimalCafeFindBehavior::Release() {
    decreseOff = false;
    _decreseStart = false;
    _coutActiveThings = 0;
    OnReleseClient.Clear();
    FlipObject(_charClient.Get());
    if (_spawner) _spawner->checkThingOnce = false;
    if (!_thingsCloudContainer.empty()) DeactivationLostThing(_thingsCloudContainer.front().Get());
    _thingsCloudContainer.clear();
    _startScaleThings.clear();
    _patienceAmount = MAX_PATIENCE;
    if (eng::SpriteRenderer* line = _progressLine.Get()) {
        const float z = line->transform().LocalScale().z;
        // Patience went back to its maximum just above; the line is drawn full to match, because
        // nothing redraws it until the next drain begins.
        line->transform().SetLocalScale({1, 1, z});
    }
    if (eng::SpriteRenderer* right = _givenThingRight.Get()) right->SetSprite(nullptr);
    for (eng::SpriteRenderer* hand : {_givenThingRight.Get(), _givenThingLeft.Get()})
        if (hand) hand->transform().SetLocalScale({0.7f, 0.7f, hand->transform().LocalScale().z});
    if (CafeFindController* controller = Controller()) controller->isDragable(false);
}

void AnimalCafeFindBehavior::KillTween() {
    // Holds the camera's pan back from LeaveReached, whose completion spawns the next client.
    Extensions::Extensions::KillIfPlaying(_tweenCallback, false);
}

// That pan is linked to the spawner's object, so the end of this client would not stop it by
// itself.
void AnimalCafeFindBehavior::OnDestroy() {
    KillTween();
}

}  // namespace Pastelle::Objects
