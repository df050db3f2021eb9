/*
 * Runs a cafe client's visit as a chain of tweens and delayed calls. InitClient finds the parts
 * once, LaunchClient draws an order, MoveCharToTable walks to the bar, ReachBar shows the wish and
 * starts the patience, and MoveCharToChair seats the client. A given product passes through
 * CheckGivenProduct5Plus, CharTake and ResultOfChoise. The visit ends with the order eaten, a
 * product thrown away or the patience used up; each ending walks the client out and raises
 * OnReleseClient. Release then resets the state for another visit.
 */
#include "games/feeding/cafe/AnimalFeedingBehavior.h"

#include <algorithm>
#include <stdexcept>

#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tweens.h"
#include "game_core/common/CafeSettings.h"
#include "game_core/common/Extensions.h"
#include "game_core/economy/MoneyController.h"
#include "game_core/tutorial/FingerTutorial.h"
#include "game_core/tutorial/Tap.h"
#include "games/feeding/cafe/CafeObjects.h"
#include "games/feeding/cafe/ClientsFeedingController.h"
#include "games/feeding/cafe/FeedingClientsSpawner.h"
#include "game_core/common/LogLine.h"

namespace Pastelle::Objects {

using Pastelle::Cafe::ChildOf;
using Pastelle::Cafe::Contains;
using Pastelle::Cafe::PlayEffect;
using Pastelle::Cafe::SetActive;
using Pastelle::Controllers::ClientsFeedingController;
using Pastelle::Settings::CafeSettings;

namespace {
constexpr const char* kTag = "CafeFeeding";
// What the client does once the mark on the order item has been shown. CharTake passes it on to
// ResultOfChoise.
enum Then { kEat = 0, kDrink = 1, kThrow = 2 };

// Delayed calls fetch the controller again through this instead of capturing it, and test for
// null, as it may be gone by the time they run.
ClientsFeedingController* Controller() {
    return ClientsFeedingController::Instance.Get();
}

// The voice line that names an order item, by the name of its sprite; empty for any other sprite.
std::string_view OrderClip(const eng::GameObject* item) {
    static const std::pair<std::string_view, std::string_view> kClips[] = {
        {"dessert_images_0", "cv_qv-6"},  {"coffee_images_4", "cv_qv-7"},   {"dessert_images_1", "cv_qv-8"},
        {"coffee_images_5", "cv_qv-9"},   {"dessert_images_2", "cv_qv-10"}, {"coffee_images_6", "cv_qv-11"},
        {"dessert_images_3", "cv_qv-12"}, {"coffee_images_7", "cv_qv-13"}};
    const auto* renderer = item ? item->GetComponent<eng::SpriteRenderer>() : nullptr;
    const auto& sprite = renderer ? renderer->GetSprite() : nullptr;
    if (!sprite) return {};
    // The match is on the sprite's exact name, so a renamed sprite loses its voice line without
    // any message. The returned view points at a string literal and stays valid.
    for (const auto& [name, clip] : kClips)
        if (sprite->Name() == name) return clip;
    return {};
}
}  // namespace

AnimalFeedingBehavior::~AnimalFeedingBehavior() = default;

void AnimalFeedingBehavior::Trigger(std::string_view name) {
    Pastelle::Cafe::SetTrigger(_charClient.Get(), name);
}

float AnimalFeedingBehavior::ClipLength(std::string_view clip) const {
    eng::GameObject* character = _charClient.Get();
    return Extensions::Extensions::GetCurrentClipLength(
        character ? character->GetComponent<eng::Animator>() : nullptr, clip);
}

// The chair's name is how this code tells left from right: it picks positions, turns and the trash
// animation by it. Renaming the chair objects in the scene changes these choices without an error.
std::string_view AnimalFeedingBehavior::chairName() const {
    return Quillo::NameOr(_chairObject.Get());
}

bool AnimalFeedingBehavior::orderHintPlaying() const {
    return _finger && _finger->IsPlaying();
}

void AnimalFeedingBehavior::InitClient(eng::GameObject* trash) {
    eng::GameObject& self = gameObject();
    _charClient = ChildOf(&self, 0);
    _helperCloud = self.FindChild("helper_cloud/cloud_wish_char");
    // The first letter of "сontainer" in this path is a Cyrillic one. It has to match the scene
    // object's name, so copy the path and do not retype it.
    _staffContainer = self.FindChild("helper_cloud/cloud_wish_char/cloud_base/staff_сontainer");
    eng::GameObject* hand = self.FindChild("character/Telo/Ruka_2/2324_10");
    _foodPlaceHolder = hand ? hand->GetComponent<eng::SpriteRenderer>() : nullptr;
    _patienceBar = self.FindChild("patience_bar");
    eng::GameObject* line = ChildOf(_patienceBar.Get(), 2);
    _progressLine = line ? line->GetComponent<eng::SpriteRenderer>() : nullptr;
    if (!_charClient || !_helperCloud || !_staffContainer || !_progressLine)
        eng::Log::Error("client \"" + self.Name() + "\" lacks a part of its tree", kTag);
    _trashObject = trash;
    // Taken before any walk or growth changes them. LaunchClient restores this pose, and
    // RaiseRelease passes the position and the x scale on.
    const eng::Vector3 position = self.transform().Position();
    _startClientPos = {position.x, position.y};
    _startLocalScale = self.transform().LocalScale();
    _startLocalScaleX = _startLocalScale.x;

    SetActive(self.FindChild("helper_cloud"), true);
    // Release does not clear OnReachedChair, so this one subscription serves all visits.
    if (ClientsFeedingController* controller = Controller())
        OnReachedChair.Add(eng::Bind(controller, &ClientsFeedingController::OrderСonsumption));
    _patienceAmount = MAX_PATIENCE;

    _assortmentDessert.clear();
    _assortmentCoffee.clear();
    for (auto [container, list] : {std::pair{"dessert_container", &_assortmentDessert},
                                   std::pair{"coffee_container", &_assortmentCoffee}}) {
        eng::GameObject* holder = _staffContainer ? _staffContainer->FindChild(container) : nullptr;
        // Each child of a container is one item that can be ordered; a missing container leaves
        // its list empty.
        for (int i = 0; holder && i < holder->ChildCount(); ++i) list->emplace_back(holder->Child(i));
    }
    eng::GameObject* pool = self.Parent();
    _spawner = pool ? pool->GetComponent<Pastelle::Spawners::FeedingClientsSpawner>() : nullptr;

    // The order bags are made here and started afresh at each visit, so a visit allocates nothing.
    _randomDesert.reset();
    _randomCoffe.reset();
    try {
        // Either constructor can throw. Both bags are empty beforehand and LaunchClient needs
        // both, so dropping the dessert bag is enough to mark the client as unable to order.
        _randomDesert =
            std::make_unique<Extensions::RandomList<eng::Ref<eng::GameObject>>>(_assortmentDessert);
        _randomCoffe = std::make_unique<Extensions::RandomList<eng::Ref<eng::GameObject>>>(_assortmentCoffee);
    } catch (const std::invalid_argument&) {
        _randomDesert.reset();  // told at the launch, as a client without its bags cannot order
    }
    // The visit's subscriptions reuse the handler lists made here (a release clears them, keeping them).
    if (ClientsFeedingController* controller = Controller()) {
        OnConsumedProduct.Add(eng::Bind(controller, &ClientsFeedingController::DisablesSelectedOrder));
        OnConsumedProduct.Clear();
    }
    if (auto* spawner = _spawner.Get()) {
        OnReleseClient.Add(eng::Bind(spawner, &Pastelle::Spawners::FeedingClientsSpawner::ReleseClient));
        OnReleseClient.Clear();
    }
}

void AnimalFeedingBehavior::LaunchClient(eng::GameObject* chair, float patienceRate, bool speakOrder) {
    // A client drawn again starts where and as it stood at the scene's start, in view, not at the
    // place off screen where its last visit ended.
    if (_launchedBefore) {
        eng::Transform& t = gameObject().transform();
        // Only x and y were recorded at the start, so the current depth is kept.
        t.SetPosition({_startClientPos.x, _startClientPos.y, t.Position().z});
        t.SetLocalScale(_startLocalScale);
    }
    _launchedBefore = true;
    _visitFinished = false;
    // Leaves before a chair or an order is set for this visit.
    if (!_randomDesert || !_randomCoffe) {
        eng::Log::Error("client \"" + gameObject().Name() + "\" needs two items of each kind in its cloud",
                        kTag);
        return;
    }
    _randomDesert->Reset();
    _randomCoffe->Reset();
    _chairObject = chair;
    _isOrderSpeaked = speakOrder;
    _patienceDecValue = patienceRate;
    // This only draws and shows the order. The walk starts with MoveCharToTable, which relies on
    // the chair set above.
    _activeDessert = _randomDesert->Get();
    _activeCoffee = _randomCoffe->Get();
    SetActive(_activeDessert.Get(), true);
    SetActive(_activeCoffee.Get(), true);
    Quillo::LogInfoLine(kTag, "CafeFeeding: {} orders {} and {} at {}", gameObject().Name(),
                        Quillo::NameOr(_activeDessert.Get(), "?"), Quillo::NameOr(_activeCoffee.Get(), "?"),
                        chairName());
}

// Flips the sign of the x scale, so a second call undoes the first.
void AnimalFeedingBehavior::Mirror() {
    eng::Transform& t = gameObject().transform();
    eng::Vector3 s = t.LocalScale();
    s.x = -s.x;
    t.SetLocalScale(s);
}

void AnimalFeedingBehavior::ChangeDirectionBefore() {
    const float x = gameObject().transform().LocalScale().x;
    const std::string_view chair = chairName();
    // Makes the x scale positive for the right chair and negative for the left. At -2 with the
    // right chair it becomes 2, and at 2 it stays. A nonzero scale that already fits is left
    // alone, so repeated calls do no harm.
    if ((x < 0 && chair == "client_chair_right") || (x >= 0 && chair == "client_chair_left")) Mirror();
}

void AnimalFeedingBehavior::MoveCharToTable() {
    // The two laughs a served client plays on finishing; one may still be sounding when the next
    // client sets out.
    AudioPlayer::Instance()->Stop("Smex 1", 0);
    AudioPlayer::Instance()->Stop("smex 2", 0);
    Trigger("Char_move_to_target");
    const auto grow = [this] {
        eng::Transform& t = gameObject().transform();
        // The scale is read when grow is called, so any turn has to come first: a later Mirror
        // would be overwritten by the running tween. The sign is kept, so an x of -2 grows to -2.3
        // and an x of 2 to 2.3.
        const eng::Vector3 s = t.LocalScale();
        eng::tween::Scale(t, {s.x < 0 ? s.x - 0.3f : s.x + 0.3f, s.y + 0.3f, s.z}, 1.5f)
            .SetLink(&gameObject());
    };
    // Three legs of 1.5 seconds each, 4.5 in all, with each leg started by the end of the one
    // before. _tweenCallback is replaced at every leg, so KillTween acts on the leg under way.
    _tweenCallback =
        eng::tween::Move(transform(), {0.15f, 2.41f, 0}, 1.5f)
            .SetEase(eng::Ease::Linear)
            .SetLink(&gameObject())
            .OnComplete(Call([this, grow] {
                ChangeDirectionBefore();
                if (eng::GameObject* c = _charClient.Get())
                    Extensions::Extensions::ChangeOrderRecursively(c->transform(), 15);
                Pastelle::Cafe::SetSpriteOrder(ChildOf(_chairObject.Get(), 0), 40);
                grow();
                _tweenCallback =
                    eng::tween::Move(
                        transform(),
                        CafeSettings::middleTargetPos[chairName() == "client_chair_left" ? 0 : 1], 1.5f)
                        .SetEase(eng::Ease::Linear)
                        .SetLink(&gameObject())
                        .OnComplete(Call([this, grow] {
                            Mirror();
                            if (eng::GameObject* c = _charClient.Get())
                                Extensions::Extensions::ChangeOrderRecursively(c->transform(), -30);
                            Pastelle::Cafe::SetSpriteOrder(ChildOf(_chairObject.Get(), 0), -15);
                            grow();
                            _tweenCallback = eng::tween::Move(transform(), {-0.09f, -2.75f, 0}, 1.5f)
                                                 .SetEase(eng::Ease::Linear)
                                                 .SetLink(&gameObject())
                                                 .OnComplete(Call([this] { ReachBar(); }));
                        }));
            }));
}

void AnimalFeedingBehavior::ReachBar() {
    ClientsFeedingController* controller = Controller();
    // Without the controller the visit stops here: no cloud is shown and the patience never
    // starts.
    if (!controller) return;
    if (eng::GameObject* salver = controller->salver()) {
        salver->SetActive(true);
        // Remembered for the rest of the visit, as the consumption event, the salver reset and the
        // layer change all refer to it.
        clientSalver = salver;
    }
    Trigger("Char_idle");
    if (eng::GameObject* holder = controller->clientHolder()) {
        gameObject().SetParent(holder, true);
        // Set after the reparenting, so the offset is relative to the holder.
        transform().SetLocalPosition({-0.63f, 0, 0});
    }
    controller->SetActiveOrdersIcons(CafeSettings::dessertOrdersPos, "dessert_menu_list",
                                     _activeDessert ? _activeDessert->Name() : std::string());
    controller->SetActiveOrdersIcons(CafeSettings::coffeeOrdersPos, "coffee_menu_list",
                                     _activeCoffee ? _activeCoffee->Name() : std::string());
    if (!controller->isEndOflevel) controller->ChangePerspective();
    // Patience starts with this delayed call, so the first 1.2 seconds at the bar cost the client
    // nothing.
    After(1.2f, Call([this] {
              ShowCloud(true);
              if (ClientsFeedingController* c = Controller()) {
                  // The ordered item itself is kept (its name is read when the hint shows): a copied
                  // name would not fit the callback's inline room.
                  const eng::Ref<eng::GameObject> coffee = _activeCoffee;
                  // The hint comes 1.2 + 3.5 = 4.7 seconds after the client reaches the bar, and
                  // it points at the coffee, not the dessert.
                  c->PushTween(After(3.5f, Call([this, coffee] {
                                         if (ClientsFeedingController* c2 = Controller())
                                             ShowOrderTutorial(c2->GetOrderPos(Quillo::NameOr(coffee.Get())));
                                     })));
              }
              clientIsActive = true;
              _decreseStart = true;
              if (_isOrderSpeaked) SpeakOrder();
              // The bar is shown and hidden by its scale; HideIndicators sets it back to zero.
              if (eng::GameObject* bar = _patienceBar.Get())
                  bar->transform().SetLocalScale({0.18f, 0.22f, 1});
          }));
}

void AnimalFeedingBehavior::ShowCloud(bool show) {
    Pastelle::Cafe::SetTrigger(_helperCloud.Get(), show ? "cloud_wish_show" : "cloud_wish_hide");
    // The placeholder cloud has no drawn show and hide: its base comes and goes with the triggers.
    SetActive(ChildOf(_helperCloud.Get(), 0), show);
}

void AnimalFeedingBehavior::SpeakOrder() {
    // Each line waits for the one before by the value PlayEffect returned. With an intro of 1.5
    // and a dessert line of 0.8, the dessert is named at 1.6 seconds and the coffee at 2.4.
    const float intro = PlayEffect("cv_qv-5");
    After(intro + 0.1f, Call([this] {
              const float dessert = PlayEffect(OrderClip(_activeDessert.Get()));
              After(dessert, Call([this] { PlayEffect(OrderClip(_activeCoffee.Get())); }));
          }));
}

void AnimalFeedingBehavior::CharacterUpdate() {
    if (!_decreseStart || decreseOff) return;
    if (_patienceAmount > 0) {
        // The line is drawn before this update's loss is taken off, so it shows the amount from
        // the previous update.
        if (eng::SpriteRenderer* line = _progressLine.Get()) {
            eng::Vector3 s = line->transform().LocalScale();
            s.x = _patienceAmount;
            line->transform().SetLocalScale(s);
        }
        // The clamp stops at exactly zero, and the next update then gives up. With 0.01 left and a
        // loss of 0.02, the amount becomes 0 here and GiveUp runs one update later.
        _patienceAmount =
            std::clamp(_patienceAmount - _patienceDecValue * eng::Time().DeltaTime() * TIME_MULTYPLAYER, 0.0f,
                       MAX_PATIENCE);
        return;
    }
    GiveUp();
}

void AnimalFeedingBehavior::GiveUp() {
    // Cleared first, so later updates return early and do not give up again.
    _decreseStart = false;
    // An eating or throwing step still waiting on its delay finds this set and does not finish the
    // visit a second time.
    _visitFinished = true;
    if (auto* spawner = _spawner.Get()) --spawner->countServedClients;
    if (ClientsFeedingController* controller = Controller()) {
        controller->ResetAllChoisenProduct();
        controller->hasNextClient = false;
    }
    HideIndicators(true);
    Trigger("Char_idle_sad");
    PlayEffect("qv-27");
    servicedFailed = true;
    After(0.5f, Call([] {
              if (ClientsFeedingController* c = Controller()) c->ChangePerspectiveBack();
          }));
    // The walk out waits for the sad clip, while the perspective goes back after half a second
    // whatever the clip's length.
    After(ClipLength("sad"), Call([this] {
              if (chairName() == "client_chair_left") Mirror();
              _tweenCallback = eng::tween::Move(transform(), GetPosToLeaveChar(), 3.2f)
                                   .SetEase(eng::Ease::Linear)
                                   .SetLink(&gameObject())
                                   .OnComplete(Call([this] {
                                       clientIsActive = false;
                                       RaiseRelease();
                                   }));
          }));
}

void AnimalFeedingBehavior::HideIndicators(bool hideOrderItems) {
    ShowCloud(false);
    if (eng::GameObject* bar = _patienceBar.Get()) bar->transform().SetLocalScale({0, 0, 0});
    // LaunchClient switched these on. Left on, they would show beside the items drawn for a later
    // visit.
    if (hideOrderItems) {
        SetActive(_activeDessert.Get(), false);
        SetActive(_activeCoffee.Get(), false);
    }
}

void AnimalFeedingBehavior::ShowOrderTutorial(eng::GameObject* target) {
    if (!target) return;
    // One hint object is reused, so the finger is stopped before its position changes. With no
    // target this is not reached, and a hint already playing goes on.
    StopTutor();
    _tapHint->tapPosition = target->transform().Position();
    _tapHint->SetLoops(-1);
    _finger.Show(_tapHint);
}

void AnimalFeedingBehavior::StopTutor() {
    if (_finger) _finger->Stop();
}

void AnimalFeedingBehavior::MoveCharToChair() {
    // This waits for as long as the cloud's hide clip lasts but does not start the hiding itself.
    const float cloudHide = Extensions::Extensions::GetCurrentClipLength(
        _helperCloud ? _helperCloud->GetComponent<eng::Animator>() : nullptr, "cloud_hide");
    After(cloudHide, Call([this] {
              ChangeDirectionBefore();
              Trigger("Char_move_to_target");
              eng::tween::Scale(transform(), {-2.31f, 4.51f, 0}, 1.5f).SetLink(&gameObject());
              After(0.9f, Call([this] {
                        if (eng::GameObject* c = _charClient.Get())
                            Extensions::Extensions::ChangeOrderRecursively(c->transform(), 30);
                    }));
              const eng::Vector2 chair =
                  CafeSettings::targetPosChair[chairName() == "client_chair_left" ? 0 : 1];
              _tweenCallback =
                  eng::tween::Move(transform(), {chair.x, chair.y, 0}, 1.5f)
                      .SetEase(eng::Ease::Linear)
                      .SetLink(&gameObject())
                      .OnComplete(Call([this] {
                          Mirror();
                          // This table has the right chair first, the reverse of targetPosChair
                          // above, so the two index tests must not be merged.
                          const eng::Vector2 sit =
                              CafeSettings::clientSitPos[chairName() == "client_chair_right" ? 0 : 1];
                          // The walk ends at the chair and the sitting position is set in one
                          // step, together with the sit animation.
                          transform().SetPosition({sit.x, sit.y, 0});
                          Trigger("Char_idle_sit");
                          ShowCloud(true);
                          // Raised last, so the handler finds the client seated and the cloud
                          // showing.
                          OnReachedChair.Raise(this);
                      }));
          }));
}

// An exact name match wins. Otherwise the name only tells the kind, and one wrong product is
// accepted in a visit if its kind is still missing. A second wrong one, or one of a kind already
// taken, is thrown away without payment. With dessert A and coffee B ordered, a wrong dessert is
// eaten, and a wrong coffee after it is thrown.
void AnimalFeedingBehavior::CheckGivenProduct5Plus(const std::string& givenName,
                                                   std::shared_ptr<eng::Sprite> sprite) {
    PlayEffect("galochka");
    eng::GameObject* dessert = _activeDessert.Get();
    eng::GameObject* coffee = _activeCoffee.Get();
    if (dessert && givenName == dessert->Name()) {
        // Marks the item for the double payment in Coin. The 0 passed below selects the order
        // item's first child as the mark; wrong products pass 1.
        _dessertIsGone = _fullPayment = true;
        CharTake(true, dessert, std::move(sprite), 0, kEat);
    } else if (coffee && givenName == coffee->Name()) {
        _coffeeIsGone = _fullPayment = true;
        CharTake(false, coffee, std::move(sprite), 0, kDrink);
    } else if (Contains(givenName, "dessert")) {
        if (_dessertIsGone || _mismatchOfOne) {
            _doNotCharge = true;
            // The mark goes on an item still missing: the dessert if the coffee is already gone,
            // otherwise the coffee.
            CharTake(true, _coffeeIsGone ? dessert : coffee, std::move(sprite), 1, kThrow);
        } else {
            _dessertIsGone = true;
            CharTake(true, dessert, std::move(sprite), 1, kEat);
            _mismatchOfOne = true;
        }
    } else {
        if (_coffeeIsGone || _mismatchOfOne) {
            _doNotCharge = true;
            CharTake(false, _dessertIsGone ? coffee : dessert, std::move(sprite), 1, kThrow);
        } else {
            _coffeeIsGone = true;
            CharTake(false, coffee, std::move(sprite), 1, kDrink);
            _mismatchOfOne = true;
        }
    }
}

void AnimalFeedingBehavior::CharTake(bool dessert, eng::GameObject* orderItem,
                                     std::shared_ptr<eng::Sprite> sprite, int choice, int then) {
    if (eng::SpriteRenderer* hand = _foodPlaceHolder.Get()) hand->SetSprite(sprite);
    Trigger(dessert ? "Char_take_dessert" : "Char_take_coffee");
    const eng::Ref<eng::GameObject> item = orderItem;
    // Acts half a second before the take clip ends: a clip of 1.6 seconds leads on at 1.1.
    After(ClipLength(dessert ? "take_dessert" : "take_coffee_test") - 0.5f,
          Call([this, dessert, item, choice, then, sprite] {
              OnConsumedProduct.Raise(clientSalver.Get(), dessert ? "dessert" : "coffee");
              // Kept in a member because the later step is given only the kind of action, not the
              // sprite.
              if (then == kThrow) _thrownSprite = sprite;
              ResultOfChoise(item.Get(), choice, then);
          }));
}

void AnimalFeedingBehavior::ResultOfChoise(eng::GameObject* orderItem, int choice, int then) {
    eng::GameObject* mark = ChildOf(orderItem, choice);
    const eng::Ref<eng::GameObject> item = orderItem, markRef = mark;
    // Shared by both paths below. It hides the mark and the order item, then starts eating,
    // drinking or throwing.
    const auto next = Call([this, item, markRef, then] {
        if (!_doNotCharge) After(0.5f, Call([this] { Coin(); }));
        SetActive(markRef.Get(), false);
        SetActive(item.Get(), false);
        if (then == kEat)
            CharConsumesProduct("Char_idle_eating");
        else if (then == kDrink)
            CharConsumesProduct("Char_idle_drinking");
        else
            CharThrowsProductAway(_thrownSprite);
    });
    // Without a mark to animate the step follows at once; otherwise the visit would stop here.
    if (!mark) {
        next.Invoke();
        return;
    }
    mark->transform().SetLocalScale({0, 0, 0});
    mark->SetActive(true);
    eng::tween::Scale(mark->transform(), 1.05f, 0.7f)
        .SetEase(eng::Ease::OutBounce)
        .SetLink(&gameObject())
        .OnComplete(next);
}

void AnimalFeedingBehavior::Coin() {
    const int n = _fullPayment ? 2 : 1;
    // The table is the chair's grandparent. If there is none, the coins are placed relative to the
    // origin and get no parent.
    eng::GameObject* table =
        _chairObject && _chairObject->Parent() ? _chairObject->Parent()->Parent() : nullptr;
    const eng::Vector3 tablePos = table ? table->transform().Position() : eng::Vector3{};
    MoneyController::Instance()->PutCoinOnTable({0.74f, 0.1f, 0}, tablePos + eng::Vector3{0.75f, 0.25f, 0}, n,
                                                table ? &table->transform() : nullptr, 0.1f, "Foreground",
                                                15000, false);
    if (ClientsFeedingController* controller = Controller())
        controller->PushTween(
            After(3.5f, Call([] { MoneyController::Instance()->TakeAllCoins(); }), eng::TimeMode::Scaled));
    // Each product is paid on its own. A right dessert, paid before a wrong coffee is given,
    // brings 2 coins and the coffee then 1, so 3 in all.
    _fullPayment = false;
}

void AnimalFeedingBehavior::CharConsumesProduct(const char* trigger) {
    PlayEffect("Klient est");
    Trigger(trigger);
    // Compares the text; comparing the two pointers would not be reliable.
    const bool eating = std::string_view(trigger) == "Char_idle_eating";
    After(ClipLength(eating ? "eating_idle" : "drinking_idle"), Call([this] {
              // After the first product nothing follows here, and the client waits for the second.
              if (_dessertIsGone && _coffeeIsGone) ServedCharSuccessfuly();
          }));
}

void AnimalFeedingBehavior::ServedCharSuccessfuly() {
    // Each eating and drinking ends with this test; the visit completes once however they overlap.
    if (_visitFinished) return;
    _visitFinished = true;
    PlayEffect(_mismatchOfOne ? "qv-25" : "qv-24");
    HideIndicators(true);
    if (ClientsFeedingController* controller = Controller()) controller->ResetSalver(clientSalver.Get());
    // Worked out while the client still sits; the jump itself comes after the joy clip.
    const eng::Vector3 jump = SetCharJumpPos();
    // The range excludes 2, so the draw is 0 or 1 and picks one of the two laughs.
    PlayEffect(eng::Rng().RangeExclusive(0, 2) == 0 ? "Smex 1" : "smex 2");
    CharJoyAfterConsumption("Char_idle_joy", jump);
}

eng::Vector3 AnimalFeedingBehavior::SetCharJumpPos() const {
    eng::Log::Info("SetCharJumpPos", kTag);
    const eng::Vector3 p = transform().Position();
    // Only computes a point and moves nothing. From (2, 1) the right chair gives (1.55, 0.05) and
    // the left chair (2.45, 0.05).
    return {p.x + (chairName() == "client_chair_right" ? -0.45f : 0.45f), p.y - 0.95f, p.z};
}

void AnimalFeedingBehavior::CharJoyAfterConsumption(const char* trigger, eng::Vector3 jumpPos) {
    Trigger(trigger);
    // The clip is named differently from its trigger, so the one whose length sets the wait is
    // chosen here.
    const bool sad = std::string_view(trigger) == "Char_idle_sad";
    After(ClipLength(sad ? "sit_on_chair_sad" : "sit_on_chair_joy"),
          Call([this, jumpPos] { CharServedFinished(jumpPos); }));
}

void AnimalFeedingBehavior::CharThrowsProductAway(std::shared_ptr<eng::Sprite> sprite) {
    if (_visitFinished) return;
    // A throw ends the visit even if part of the order is still missing. It is set before the clip
    // plays, so an eating step that ends meanwhile does not complete the visit too.
    _visitFinished = true;
    if (eng::SpriteRenderer* hand = _foodPlaceHolder.Get()) hand->SetSprite(sprite);
    Trigger("Char_throw_product");
    if (ClientsFeedingController* controller = Controller()) controller->ResetSalver(clientSalver.Get());
    PlayEffect("qv-26");
    After(ClipLength("throw_order"), Call([this, sprite] {
              // The product appears at the trash only once the throwing clip is over, and before
              // the trash animation is triggered.
              if (eng::GameObject* shown = ChildOf(_trashObject.Get(), 2)) {
                  if (auto* r = shown->GetComponent<eng::SpriteRenderer>()) r->SetSprite(sprite);
                  shown->SetActive(true);
              }
              Pastelle::Cafe::SetTrigger(_trashObject.Get(),
                                         chairName() == "client_chair_left" ? "Left_throw" : "Right_throw");
              HideIndicators(true);
              CharServedFinished(SetCharJumpPos());
          }));
}

void AnimalFeedingBehavior::CharServedFinished(eng::Vector3 jumpPos) {
    ClientsFeedingController* controller = Controller();
    if (controller) controller->hasNextClient = false;
    // Counted as gone in the same step that frees the scene, so an end checked meanwhile counts it.
    if (auto* spawner = _spawner.Get()) --spawner->countServedClients;
    if (controller) {
        controller->ChangePerspectiveBack();
        controller->SalverChangeLayerName(clientSalver.Get(), "Foreground");
    }
    // From here the client needs 0.3 + 0.15 + 3.5 = 3.95 seconds to be released: a pause, the jump
    // off the chair and the walk out.
    After(0.3f, Call([this, jumpPos] {
              _tweenCallback = eng::tween::Move(transform(), jumpPos, 0.15f)
                                   .SetEase(eng::Ease::Linear)
                                   .SetLink(&gameObject())
                                   .OnComplete(Call([this] {
                                       Mirror();
                                       Trigger("Char_move_to_target");
                                       _tweenCallback =
                                           eng::tween::Move(transform(), GetPosToLeaveChar(), 3.5f)
                                               .SetEase(eng::Ease::Linear)
                                               .SetLink(&gameObject())
                                               .OnComplete(Call([this] {
                                                   clientIsActive = false;
                                                   RaiseRelease();
                                               }));
                                   }));
          }));
}

eng::Vector3 AnimalFeedingBehavior::GetPosToLeaveChar() const {
    const std::string_view chair = chairName();
    eng::Log::Info(chair, kTag);
    // The right chair comes first in this table as well. Any other chair name sends the client to
    // the origin.
    if (chair == "client_chair_right") return CafeSettings::clientLeavePos[0];
    if (chair == "client_chair_left") return CafeSettings::clientLeavePos[1];
    return {0, 0, 0};
}

void AnimalFeedingBehavior::RaiseRelease() {
    // Passes the values recorded by InitClient, not the current ones, which the walk and the
    // growth have changed.
    OnReleseClient.Raise(this, _startLocalScaleX, _startClientPos);
}

void AnimalFeedingBehavior::Release() {
    _dessertIsGone = _coffeeIsGone = _mismatchOfOne = _doNotCharge = false;
    _visitFinished = false;
    // These two events need their handlers added again for each visit.
    OnConsumedProduct.Clear();
    OnReleseClient.Clear();
    decreseOff = false;
    if (eng::SpriteRenderer* line = _progressLine.Get()) line->transform().SetLocalScale({1, 1, 1});
    _patienceAmount = MAX_PATIENCE;
}

void AnimalFeedingBehavior::KillTween() {
    // Reaches only the move held in _tweenCallback. Scale tweens and delayed calls already started
    // are not touched by this.
    Extensions::Extensions::KillIfPlaying(_tweenCallback, false);
}

void AnimalFeedingBehavior::OnDestroy() {
    if (_finger) _finger->Stop();
    _finger.reset();
}

}  // namespace Pastelle::Objects
