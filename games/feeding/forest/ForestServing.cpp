// The forest controller's tray work: filling a tray from the baskets and thermoses, the serving
// routine in which a customer eats from its tray, the check marks and rewards, and the return of
// items to their pools.
#include <algorithm>
#include <cmath>
#include <span>

#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "game_core/common/Extensions.h"
#include "games/feeding/forest/ForestController.h"
#include "games/feeding/forest/ForestFeedingCustomer.h"

namespace {
constexpr const char* kTag = "ForestFeeding";
constexpr float kItemSpeed = 6;           // world units per second from a basket or thermos to a place
constexpr float kTakeAt = 0.0926f;        // normalised time of the eating clip at which the item is taken
constexpr float kFollowStep = 0.058f;     // world units a frame while the item follows the hand
const eng::Vector3 kJuiceWayPoint{2.4f, -1.2f, 0};

// Case matters, and an empty `part` is found in any text. Items, pools and orders are matched by
// this test on their names, so a name that is part of another one fits both.
bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

void SetColliderEnabled(eng::GameObject* object, bool enabled) {
    if (auto* collider = object ? object->GetComponent<eng::Collider2D>() : nullptr) collider->SetEnabled(enabled);
}

// Lands exactly on `to` once the rest is no longer than one step, so it never overshoots. At a
// distance of 0.2 with a step of 0.058 the first call covers 29 % of the way and the fourth lands.
eng::Vector3 MoveTowards(eng::Vector3 from, eng::Vector3 to, float maxStep) {
    const eng::Vector3 d = to - from;
    const float length = d.Length();
    return length <= maxStep || length == 0 ? to : from + d * (maxStep / length);
}
}  // namespace

// Adds to each sprite in the subtree instead of setting a value, so the layers inside an item keep
// their order among themselves. Calls add up: 4 and then 5 raise by 9.
void ForestController::SetFoodSortingOrder(eng::GameObject* resortingObject, int ordercof) {
    if (!resortingObject) return;
    if (auto* sprite = resortingObject->GetComponent<eng::SpriteRenderer>()) sprite->sortingOrder += ordercof;
    for (int i = 0; i < resortingObject->ChildCount(); ++i) SetFoodSortingOrder(resortingObject->Child(i), ordercof);
}

// Sends an item back to the pool whose name contains the item's name. With `imidiately` true the
// item first shrinks to nothing over 0.3 s and is put back at the end; with false it is put back
// within this call. An item that fits no pool stays where it is.
void ForestController::SetOrderObjectToPool(eng::GameObject* orderObject, bool imidiately) {
    if (!orderObject) return;
    // A fill still carrying the item must not move it once it is back in its pool.
    if (eng::TweenManager* tweens = eng::TweenManager::Current()) tweens->KillByObject(orderObject);
    const eng::Ref<eng::GameObject> item = orderObject;
    for (const auto& poolRef : _allIngredientsPool) {
        eng::GameObject* pool = poolRef.Get();
        if (!pool || !Contains(pool->Name(), orderObject->Name())) continue;
        const eng::Ref<eng::GameObject> poolKept = pool;
        const auto back = [item, poolKept] {
            eng::GameObject* o = item.Get();
            eng::GameObject* p = poolKept.Get();
            if (!o || !p) return;
            o->SetParent(p, false);
            // The item may come back moved and turned by the eater's hand, or shrunk to 0. All
            // three are reset so that the next fill starts at the pool's own spot and at full
            // size.
            o->transform().SetLocalPosition({0, 0, 0});
            o->transform().SetLocalEulerAngles({0, 0, 0});
            o->transform().SetLocalScale({1, 1, 1});
            if (auto* sprite = o->GetComponent<eng::SpriteRenderer>()) {
                // A fixed order takes back the raise the item's own sprite got on the tray;
                // otherwise the raises would add up from serving to serving.
                sprite->sortingOrder = 103;
                eng::tween::SpriteFade(*sprite, 1, 0.1f).SetLink(o);
            }
            o->SetActive(false);
        };
        if (imidiately)
            eng::tween::Scale(orderObject->transform(), 0.0f, 0.3f)
                .SetLink(orderObject)
                .OnComplete(eng::Delegate<>::Keyed(this, back, this));
        else
            back();
    }
}

// Takes the first item of the basket's pool to a free place on the tray. The place and the tray's
// list are claimed at once; then the lid opens until 0.5 s, the item rises until 0.8 s and slides
// to its place, and the lid closes. These steps keep the tray as a plain pointer, so it must live
// until they are over.
void ForestController::BurgerMaker(eng::GameObject* kindOfBurger, eng::GameObject* burgerPool,
                                   ForestFeedingTray* currentTray) {
    if (!kindOfBurger || !burgerPool || !currentTray) return;
    if (!currentTray->FreePlacesIsAvaliableOnTray() || currentTray->IsFoodOnTray() ||
        currentTray->GetFoodOntray().size() > currentTray->GetPlacesOntray().size())
        return;
    eng::GameObject* basket = burgerPool->Parent();
    eng::GameObject* lid = basket ? basket->FindChild(kindOfBurger->Name() + "cap") : nullptr;
    eng::GameObject* item = burgerPool->ChildCount() > 0 ? burgerPool->Child(0) : nullptr;
    eng::GameObject* place = currentTray->CheckFreePlaceOnTray();
    // Nothing has been changed up to here, so a basket that lacks a part leaves the tray and its
    // places as they were.
    if (!lid || !item || !place) {
        eng::Log::Error("the basket of \"" + kindOfBurger->Name() + "\" lacks its lid or an item", kTag);
        return;
    }
    // Locked until the delayed call below, so a second tap cannot start the lid again halfway
    // through its swing.
    SetColliderEnabled(kindOfBurger, false);
    item->SetActive(true);
    const eng::Vector3 poolAt = burgerPool->transform().Position();
    const eng::Vector3 exit{poolAt.x, poolAt.y + 0.8f, 0};
    // Only the sideways distance counts: 3 units at speed 6 give 0.5 s, and the item then arrives
    // at 0.8 + 0.5 = 1.3 s.
    const float toPlace = std::abs(place->transform().Position().x - poolAt.x) / kItemSpeed;
    // The suffix in the name is what marks a place as taken; CheckFreePlaceOnTray skips names that
    // have it. It is set before the flight, so a thermos tapped meanwhile gets the other place.
    place->SetName(place->Name() + ForestFeedingTray::kEmployed);
    currentTray->PutObjectOnTray(item);
    item->SetParent(place, true);
    AudioPlayer::Instance()->Play("korzina otkrivaetsa", 0, 0.5f);
    eng::Log::Info("ForestFeeding: " + item->Name() + " goes on " + (currentTray->trayObject() ? currentTray->trayObject()->Name() : std::string()), kTag);

    const eng::Ref<eng::GameObject> itemRef = item, placeRef = place, lidRef = lid, buttonRef = kindOfBurger;
    // An item on a later place is drawn further in front: place 0 gives 4, place 1 gives 5.
    const int raise = currentTray->PlaceIndex(place) + 4;
    // Read before the swing starts, so x and y can be kept while only z turns, to 140 and later to
    // 67.
    const eng::Vector3 lidAngles = lid->transform().LocalEulerAngles();
    // The item's steps run only while it is still on the tray (a customer giving up empties it); the
    // basket's own steps run whatever became of the item.
    eng::tween::LocalRotate(lid->transform(), {lidAngles.x, lidAngles.y, 140}, 0.5f)
        .SetLink(lid)
        .OnComplete(eng::Delegate<>::Keyed(this, [this, currentTray, itemRef, placeRef, raise, exit, toPlace] {
            eng::GameObject* it = itemRef.Get();
            if (!it || !currentTray->Holds(it)) return;
            eng::tween::Move(it->transform(), exit, 0.3f)
                .SetEase(eng::Ease::Linear)
                .SetLink(it)
                .OnComplete(eng::Delegate<>::Keyed(this, [currentTray, itemRef, placeRef, raise, toPlace] {
                    eng::GameObject* i = itemRef.Get();
                    eng::GameObject* p = placeRef.Get();
                    if (!i || !p || !currentTray->Holds(i)) return;
                    SetFoodSortingOrder(i, raise);
                    eng::tween::Move(i->transform(), p->transform().Position(), toPlace)
                        .SetEase(eng::Ease::Linear)
                        .SetLink(i);
                }, this));
        }, this));
    // 0.8 s is the lid's 0.5 plus the rise's 0.3, so with the slide added this runs when the item
    // arrives. It is linked to the lid and not to the item, so the basket can be tapped again even
    // if the item has left the tray.
    eng::tween::DelayedCall(0.8f + toPlace, eng::Delegate<>::Keyed(this, [currentTray, lidRef, buttonRef, lidAngles] {
        SetColliderEnabled(buttonRef.Get(), true);
        if (eng::GameObject* l = lidRef.Get())
            eng::tween::LocalRotate(l->transform(), {lidAngles.x, lidAngles.y, 67}, 0.5f).SetLink(l);
        if (currentTray->GetFoodOntray().size() > 1) currentTray->TrayIlluminator();
    }, this), eng::TimeMode::Scaled)
        .SetLink(lid);
}

// Pours a juice and takes its glass to a free place, claiming the place first as BurgerMaker does.
// The stream opens until 0.5 s and drains from 0.7 s; at 1.0 s the liquid has risen, and the glass
// appears and leaves on its curve; at 2 s the stream goes back to its start height. The thermos
// finishes its own steps even if the glass is taken off the tray.
void ForestController::JuiceMaker(eng::GameObject* thermos, eng::GameObject* juicePool, ForestFeedingTray* currentTray) {
    if (!thermos || !juicePool || !currentTray) return;
    if (!currentTray->FreePlacesIsAvaliableOnTray() || currentTray->IsDrinkOnTray() ||
        currentTray->GetFoodOntray().size() > currentTray->GetPlacesOntray().size())
        return;
    eng::GameObject* stream = thermos->FindChild("fall_of_juice");
    eng::GameObject* button = thermos->FindChild("thermos_button");
    eng::GameObject* liquid = thermos->FindChild("glass/juice_in_glass");
    eng::GameObject* glass = juicePool->ChildCount() > 0 ? juicePool->Child(0) : nullptr;
    eng::GameObject* place = currentTray->CheckFreePlaceOnTray();
    if (!stream || !button || !liquid || !glass || !place) {
        eng::Log::Error("the thermos \"" + thermos->Name() + "\" lacks a part or a glass", kTag);
        return;
    }
    const eng::Vector3 streamAt = stream->transform().LocalPosition();
    const eng::Vector3 placeAt = place->transform().Position();
    const float duration = std::abs(placeAt.x - glass->transform().Position().x) / kItemSpeed;
    SetColliderEnabled(thermos, false);
    place->SetName(place->Name() + ForestFeedingTray::kEmployed);
    currentTray->PutObjectOnTray(glass);
    AudioPlayer::Instance()->Play("Voda v stakan", 0, 0.5f);
    eng::Log::Info("ForestFeeding: " + glass->Name() + " goes on " + (currentTray->trayObject() ? currentTray->trayObject()->Name() : std::string()), kTag);

    const eng::Vector3 streamScale = stream->transform().LocalScale();
    eng::tween::Scale(stream->transform(), {streamScale.x, 1.1f, streamScale.z}, 0.5f).SetLink(stream);
    eng::tween::LocalMoveY(button->transform(), button->transform().LocalPosition().y - 0.085f, 0.5f).SetLink(button);
    glass->SetParent(place, true);

    const eng::Ref<eng::GameObject> thermosRef = thermos, streamRef = stream, buttonRef = button, liquidRef = liquid,
                                    glassRef = glass;
    const int raise = currentTray->PlaceIndex(place) + 4;
    eng::tween::DelayedCall(0.7f, eng::Delegate<>::Keyed(this, [=, this] {
        eng::GameObject* s = streamRef.Get();
        eng::GameObject* b = buttonRef.Get();
        eng::GameObject* l = liquidRef.Get();
        if (s) {
            eng::tween::LocalMoveY(s->transform(), s->transform().LocalPosition().y - 1.2f, 0.4f).SetLink(s);
            const eng::Vector3 sc = s->transform().LocalScale();
            eng::tween::Scale(s->transform(), {sc.x, 0, sc.z}, 0.4f).SetLink(s);
        }
        if (b) eng::tween::LocalMoveY(b->transform(), b->transform().LocalPosition().y + 0.085f, 0.5f).SetLink(b);
        if (l) {
            const float down = l->transform().LocalPosition().y;
            eng::tween::LocalMoveY(l->transform(), down + 0.07f, 0.3f)
                .SetLink(l)
                .OnComplete(eng::Delegate<>::Keyed(this, [=, this] {
                    SetColliderEnabled(thermosRef.Get(), true);
                    // A glass sent back to its pool during the pour must stay hidden there, so it
                    // is shown only while the tray still holds it.
                    if (eng::GameObject* g = glassRef.Get(); g && currentTray->Holds(g)) g->SetActive(true);
                    if (eng::GameObject* li = liquidRef.Get()) {
                        eng::Vector3 at = li->transform().LocalPosition();
                        at.y = down;
                        li->transform().SetLocalPosition(at);
                    }
                }, this));
        }
        eng::GameObject* g = glassRef.Get();
        if (!g || !currentTray->Holds(g)) return;
        SetFoodSortingOrder(g, raise);
        // 0.3 s is the length of the liquid's rise, so the glass sets off as it is shown.
        eng::tween::DelayedCall(0.3f, eng::Delegate<>::Keyed(this, [=, this] {
            eng::GameObject* gl = glassRef.Get();
            if (!gl || !currentTray->Holds(gl)) return;
            const eng::Vector3 points[] = {kJuiceWayPoint, placeAt};  // copied by the tween, no list made
            eng::tween::Path(gl->transform(), std::span<const eng::Vector3>(points), duration,
                             {.type = eng::PathType::CatmullRom, .mode = eng::PathMode::Sidescroller2D, .resolution = 10})
                .SetEase(eng::Ease::Linear)
                .SetLink(gl)
                .OnComplete(eng::Delegate<>::Keyed(this, [currentTray] {
                    if (currentTray->GetFoodOntray().size() > 1) currentTray->TrayIlluminator();
                }, this));
        }, this), eng::TimeMode::Unscaled)
            .SetLink(g);
    }, this), eng::TimeMode::Unscaled)
        .SetLink(thermos);
    // The stream's height has been 0 since the draining ended at 0.7 + 0.4 = 1.1 s, so its way
    // back up is not seen.
    eng::tween::DelayedCall(2, eng::Delegate<>::Keyed(this, [streamRef, streamAt] {
        if (eng::GameObject* s = streamRef.Get()) eng::tween::LocalMoveY(s->transform(), streamAt.y, 0.1f).SetLink(s);
    }, this), eng::TimeMode::Unscaled)
        .SetLink(thermos);
}

void ForestController::ActivateCheckMark(const eng::GameObject* item, eng::GameObject* order,
                                         const ForestFeedingCustomer* customer) {
    if (!item || !order || !customer || !customer->customer()) return;
    const float x = customer->customer()->transform().Position().x;
    // The order's name has to be part of the item's name: an order "food_panini" accepts an item
    // whose name is that text plus a suffix.
    const bool right = Contains(item->Name(), order->Name());
    eng::GameObject* mark = order->FindChild(right ? "marks/success_mark" : "marks/fail_mark");
    if (!mark) return;
    if (auto* sprite = mark->GetComponent<eng::SpriteRenderer>()) {
        // The two marks are flipped in opposite ways, and the customer's side of x = 0 swaps them.
        // At x = -2 the success mark is flipped and the fail mark is not; at exactly 0 the sprite
        // stays as it was.
        if (x < 0) sprite->flipX = right;
        if (x > 0) sprite->flipX = !right;
    }
    const eng::Ref<eng::GameObject> markRef = mark;
    eng::tween::Scale(mark->transform(), eng::Vector3{1, 1, 1}, 0.2f)
        .SetEase(eng::Ease::Linear)
        .SetLink(mark)
        .OnComplete(eng::Delegate<>::Keyed(this, [markRef] {
            if (eng::GameObject* m = markRef.Get())
                eng::tween::PunchScale(m->transform(), m->transform().LocalScale() * 1.05f, 0.3f,
                                       {.vibrato = 0, .elasticity = 0})
                    .SetLink(m);
        }, this));
}

bool ForestController::IsObjectInOrder(const eng::GameObject* orderObject, const ForestFeedingCustomer* currentCustomer) const {
    if (!orderObject || !currentCustomer) return false;
    const auto& order = currentCustomer->GetCustomerOrderList();
    return std::any_of(order.begin(), order.end(),
                       [&](const auto& wanted) { return wanted && Contains(orderObject->Name(), wanted->Name()); });
}

// Each right item adds an equal share to the reward; a wrong or null one adds 0. With two places a
// share is 0.5, so from 0 one right item gives 0.5 and two give 1.
void ForestController::CheckOrder(const eng::GameObject* orderObject, ForestFeedingCustomer* currentCustomer,
                                  int maxCountOfOrdrer) {
    if (!currentCustomer || maxCountOfOrdrer <= 0) return;
    const float share = (IsObjectInOrder(orderObject, currentCustomer) ? 1.0f : 0.0f) / static_cast<float>(maxCountOfOrdrer);
    currentCustomer->SetCustomerReward(currentCustomer->GetCustomerReward() + share);
}

// Runs a customer's meal as a coroutine. Each turn of the loop eats one item: start the clip, let
// the item follow the hand, take it off the tray, add its share of the reward. When the tray is
// empty the visit is judged. The customer is tested after each wait, since it can be gone by the
// next frame; the routine then ends without a judgement.
eng::Co ForestController::CheckFoodOnTray(eng::Ref<ForestFeedingCustomer> currentCustomer) {
    while (true) {
        ForestFeedingCustomer* customer = currentCustomer.Get();
        ForestFeedingTray* tray = customer ? customer->GetCustomersTray() : nullptr;
        eng::GameObject* root = customer ? customer->customer() : nullptr;
        if (!tray || !root) co_return;
        eng::GameObject* body = root->ChildCount() > 0 ? root->Child(0) : nullptr;
        eng::Animator* animator = customer->customerAnimator();
        if (tray->GetFoodOntray().empty()) break;

        // Each turn takes one item away, so a full tray passes this test on its first turn and not
        // on the second.
        if (tray->GetFoodOntray().size() == 2) {
            // The next customer is sent out while this one starts on its tray.
            _currentServicedCustomer = nullptr;
            CustomerGeneratorController();
        }
        eng::GameObject* item = tray->GetClosetsOrdreObject(root->transform().Position().x);
        if (!item) co_return;
        eng::GameObject* hand = body ? body->FindChild("Telo/Ruka_2/a_0013") : nullptr;
        eng::GameObject* dish = body ? body->FindChild("Telo/Ruka_2/dishes_11") : nullptr;
        const auto* handSprite = hand ? hand->GetComponent<eng::SpriteRenderer>() : nullptr;
        const int handOrder = handSprite ? handSprite->sortingOrder : 0;
        const bool food = Contains(item->Name(), "food");
        const auto& order = customer->GetCustomerOrderList();
        // The order list keeps the food at index 0 and the drink at 1. A list too short gives
        // null, and then no mark is shown.
        ActivateCheckMark(item, order.size() > (food ? 0u : 1u) ? order[food ? 0 : 1].Get() : nullptr, customer);
        if (animator) animator->SetTrigger(food ? "eat_food" : "drink_juice");
        // These must equal the animator's state names as they are spelled there; a state that
        // never comes leads to the time limit below.
        const std::string_view awaited = food ? "forest_eating" : "forest_drinkin";
        auto* dishSprite = dish ? dish->GetComponent<eng::SpriteRenderer>() : nullptr;
        if (auto* itemSprite = item->GetComponent<eng::SpriteRenderer>(); dishSprite && itemSprite) {
            // The dish in the hand takes on the item's picture and is drawn one step behind the
            // hand: a hand at 20 puts it at 19.
            dishSprite->SetSprite(itemSprite->GetSprite());
            dishSprite->sortingOrder = handOrder - 1;
        }
        const eng::Ref<eng::GameObject> itemRef = item;
        bool taken = false;
        // Moves the item from the tray to its pool; `taken` keeps this to once a turn. The item is
        // unlisted first, so a fill step still pending finds that the tray no longer holds it.
        // What is left on the tray then slides nearer to the customer. The lambda uses this turn's
        // locals by reference and must not outlive the turn.
        const auto take = [&] {
            taken = true;
            eng::GameObject* it = itemRef.Get();
            if (!it) return;
            tray->RemoveObject(it);
            if (auto* s = it->GetComponent<eng::SpriteRenderer>()) eng::tween::SpriteFade(*s, 0, 0.05f).SetLink(it);
            SetOrderObjectToPool(it, false);
            if (eng::GameObject* r = currentCustomer ? currentCustomer->customer() : nullptr)
                tray->TakeFoodCloserOntray(r->transform().Position().x);
        };

        // A clip without the awaited state must not hold the customer for ever: after a while the
        // item is taken as if the state had run.
        float waited = 0;
        bool reached = false;
        while (true) {
            eng::Animator* a = currentCustomer ? currentCustomer->customerAnimator() : nullptr;
            if (a && a->GetCurrentAnimatorStateInfo(0).IsName(awaited)) {
                reached = true;
                break;
            }
            if (waited >= kAwaitStateLimit) break;
            waited += eng::Time().DeltaTime();
            co_yield eng::Wait::NextFrame();
            if (!currentCustomer) co_return;
        }
        if (!reached)
            eng::Log::Warning("ForestFeeding: no state \"" + std::string(awaited) + "\" came; the item is taken", kTag);
        while (reached) {
            eng::Animator* a = currentCustomer ? currentCustomer->customerAnimator() : nullptr;
            if (!a) co_return;
            const eng::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
            if (!info.IsName(awaited) || info.normalizedTime >= 1) break;
            // Before 9.26 % of the clip the item closes in on the dish by at most one step a
            // frame; in a clip of 2 s that lasts about 0.19 s. After that it is taken, and the
            // picture on the dish stands for it.
            if (info.normalizedTime < kTakeAt) {
                eng::GameObject* it = itemRef.Get();
                if (it && dish) {
                    it->transform().SetRotation(dish->transform().Rotation());
                    it->transform().SetPosition(
                        MoveTowards(it->transform().Position(), dish->transform().Position(), kFollowStep));
                }
            } else if (!taken) {
                take();
            }
            co_yield eng::Wait::NextFrame();
            if (!currentCustomer) co_return;
        }
        // Covers a state that never came and a clip left before kTakeAt. Without it the item would
        // stay listed and the loop would serve it again.
        if (!taken) take();
        customer = currentCustomer.Get();
        if (!customer) co_return;
        if (eng::Animator* a = customer->customerAnimator()) a->SetTrigger("idle_sit");
        if (dishSprite) dishSprite->SetSprite(nullptr);
        CheckOrder(item, customer, static_cast<int>(tray->GetPlacesOntray().size()));
    }

    // The tray is empty: the visit is judged.
    ForestFeedingCustomer* customer = currentCustomer.Get();
    if (!customer) co_return;
    ForestFeedingTray* tray = customer->GetCustomersTray();
    const float reward = customer->GetCustomerReward();
    _serveQuality.push(reward);
    AddFreeTray(tray);
    tray->MoveTrayToPool(false);
    eng::Log::Info("ForestFeeding: " + customer->customer()->Name() + " is served with reward " +
                       std::to_string(reward).substr(0, 3),
                   kTag);
    const eng::Ref<ForestFeedingCustomer> ref = currentCustomer;
    eng::Animator* animator = customer->customerAnimator();
    // One right item is enough for a happy ending, as its share lifts the reward above 0.
    if (reward > 0) {
        customer->PayForOrder();
        customer->HideIndicators();
        if (animator) animator->SetTrigger("char_joy");
        AudioPlayer::Instance()->Play("Smex 1", 0, 1);
        // The state changes only after the clip's length, so the customer does not get up in the
        // middle of it. The ref is read then, as the customer may be gone.
        eng::tween::DelayedCall(Extensions::Extensions::GetCurrentClipLength(animator, "sit_on_chair_joy"),
                                eng::Delegate<>::Keyed(this, [ref] {
                                    if (ForestFeedingCustomer* c = ref.Get()) c->state = CustomerForestState::STATE_SUCCESSFUL_ORDER;
                                }, this), eng::TimeMode::Unscaled)
            .SetLink(customer->customer());
    } else {
        // About one sad visit in three gets the voice line, so it is not heard at each failure.
        if (eng::Rng().RangeInclusive(1, 3) == 2) {
            AudioPlayer::Instance()->Stop(0);
            AudioPlayer::Instance()->PlaySpeech("qv-26");
        }
        if (animator) animator->SetTrigger("Char_sad_on_chair");
        eng::tween::DelayedCall(Extensions::Extensions::GetCurrentClipLength(animator, "Char_sad_on_chair"),
                                eng::Delegate<>::Keyed(this, [ref] {
                                    if (ForestFeedingCustomer* c = ref.Get()) c->state = CustomerForestState::STATAE_FAILED_ORDER;
                                }, this), eng::TimeMode::Unscaled)
            .SetLink(customer->customer());
    }
}
