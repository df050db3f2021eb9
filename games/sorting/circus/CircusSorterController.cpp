/*
 * Runs the food stand as two alternating visits, told apart by whether an order lies in the
 * scene-to-scene buffer. Without one, a crowd character walks in, speaks, shows its wish in the
 * cloud, and the order goes into the buffer before the switch to cooking. With one, the same
 * character is placed at the counter, the child packs the finished food and hands it over, and the
 * next customer is called. Time running out does not cut off food still waiting on the counter:
 * the game ends when that is given. Delayed steps capture the controller, so OnDestroy kills them.
 */
#include "games/sorting/circus/CircusSorterController.h"

#include <algorithm>
#include <string>

#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/Tweens.h"
#include "framework/scenes/SceneLoader.h"
#include "game_core/common/Extensions.h"
#include "game_core/common/MathExtensions.h"
#include "game_core/economy/MoneyController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/popup/PopUpController.h"
#include "game_core/progress/AgeController.h"
#include "game_core/scenes/BufferController.h"
#include "game_core/tutorial/DragNDrop.h"
#include "game_core/tutorial/Tap.h"
#include "games/sorting/circus/CircusCustomer.h"

namespace {
constexpr const char* kTag = "CircusSorter";
constexpr eng::Vector3 kWalletStart{160, -45, 0};
constexpr eng::Vector3 kTimerShown{553, -12, 0};
constexpr eng::Vector3 kTimerHidden{553, 220, 0};
constexpr eng::Vector3 kLogoPosition{-0.02f, -3.4f, 0};
constexpr eng::Vector3 kLogoScale{5.3f, 5.3f, 5.3f};
constexpr eng::Vector3 kDragHintAboveCustomer{0, 2, 0};
constexpr int kCloudOrderRaise = 25;
constexpr int kCallRaise = 50;
constexpr float kHintDelay = 5;
constexpr float kDragHintPass = 2.5f;
constexpr float kFlyBack = 0.5f;
constexpr float kPartsUp = 2, kPartsDown = 1.5f, kPackStep = 0.5f;
constexpr std::size_t kTweenRoom = 128;
constexpr std::size_t kSpriteRoom = 128;  // the sprites of a food picture, gathered without allocating
const char* const kParts[] = {"ingridients", "buns", "sauce"};

bool FivePlus() {
    return AgeController::IsAge(Age::AGE_FIVE_PLUS);
}

eng::Tween Later(float seconds, eng::Delegate<> step) {
    return eng::tween::DelayedCall(seconds, std::move(step), eng::TimeMode::Scaled);
}

// The list is emptied first, so one buffer can serve call after call; its contents are good only
// until the next gathering.
void SpritesOf(eng::Transform& root, std::vector<eng::SpriteRenderer*>& out) {
    out.clear();
    if (auto* own = root.gameObject().GetComponent<eng::SpriteRenderer>()) out.push_back(own);
    root.gameObject().GetComponentsInChildren(out, true);
}

// Walks depth first and leaves out the node itself, so hiding a group's descendants keeps the
// group object as it was.
void AllDescendants(eng::Transform& node, std::vector<eng::GameObject*>& out) {
    for (int i = 0; i < node.ChildCount(); ++i) {
        eng::Transform* c = node.GetChild(i);
        out.push_back(&c->gameObject());
        AllDescendants(*c, out);
    }
}

// LoadOrder's lists of the parts to hide and to show, kept with their room between orders (the room
// is made at the stand's load).
std::vector<eng::GameObject*>& HideList() {
    static std::vector<eng::GameObject*> list;
    return list;
}
std::vector<eng::GameObject*>& ShowList() {
    static std::vector<eng::GameObject*> list;
    return list;
}

// Matches by name, so a crowd character whose object name lacks "Character_" could never be handed
// its food.
bool IsCharacter(const eng::Collider2D* c) {
    return c && c->gameObject().Name().find("Character_") != std::string::npos;
}

}  // namespace

CircusSorterController::CircusSorterController() = default;
CircusSorterController::~CircusSorterController() = default;

eng::Transform* CircusSorterController::startPoint() const {
    return _startPoint ? &_startPoint->transform() : nullptr;
}
eng::Transform* CircusSorterController::endPoint() const {
    return _endPoint ? &_endPoint->transform() : nullptr;
}

// Finished tweens are swept out only when the vector is full, which keeps the usual call cheap.
// The storage grows only if the sweep frees nothing, that is, when every stored tween is still
// active.
void CircusSorterController::Push(eng::Tween tween) {
    if (_destroyableTweens.size() == _destroyableTweens.capacity())
        std::erase_if(_destroyableTweens, [](const eng::Tween& t) { return !t.IsActive(); });
    _destroyableTweens.push_back(tween);
}

void CircusSorterController::Awake() {
    _destroyableTweens.reserve(kTweenRoom);
    _sprites.reserve(kSpriteRoom);
    HideList().reserve(kSpriteRoom);
    ShowList().reserve(kSpriteRoom);
    MoneyController::Instance()->ActivateMoneyController(kWalletStart);
    _hotDogSpeechNames = {"cv_qv-17", "cv_qv-18"};
    _randHDogSpeechName.emplace(_hotDogSpeechNames);
    if (_foodOrdered) Extensions::Extensions::ChangeOrder(_foodOrdered->transform(), kCloudOrderRaise);
    // These values must be set before LoadCustomer, because a new customer copies the walk speed
    // and draws its order from the ingredient limits while it is being constructed.
    _isRandomIngridientsCount = false;
    _walkSpeed = 4;
    _minIngridients = 2;
    _maxIngridients = 3;
    _defaultIngridientsCount = 3;
    LoadCustomer();
    PopUpController::Instance()->ActivatePopUpMenu(nullptr, kLogoPosition, kLogoScale, true);
    TimeController* timer = TimeController::Instance();
    timer->ActivateTimer(kTimerShown, false);
    timer->ShowTimer(kTimerShown, 1);
    // LoadCustomer has filled _order by now. No order means a fresh game, so the countdown starts
    // from the full time; otherwise the running countdown is continued below.
    if (!_order) {
        timer->StartCount(kGameSeconds);
        return;
    }
    AudioPlayer::Instance()->Play("qv-119", 0, 1, false);
    ShowReadyHint(false);
    timer->Continue();
    // The countdown may have run out during cooking. In that case there is no end left to wait
    // for, so the handler is called directly; nothing has been served yet on this visit, so it
    // marks the time as over and leaves the food to be given.
    if (timer->LeftTime() > 0) {
        timer->TimeIsOverEvent.Add(eng::Bind(this, &CircusSorterController::OnTimeEnded));
        _subscribed = true;
    } else {
        OnTimeEnded();
    }
}

// Decides which visit this is. Both a carried customer and an order are needed to resume; if
// either is missing, or the name is not found in the crowd, a new customer is called. A missing
// served count is read as 0.
void CircusSorterController::LoadCustomer() {
    _order = BufferController::GetTemporaryDataByKey<CircusSorterOrder>(BufferKey::KEY_CIRCUS_SORTER_ORDER);
    std::shared_ptr<CircusCustomer> carried =
        BufferController::GetTemporaryDataByKey<CircusCustomer>(BufferKey::KEY_CIRCUS_SORTER_CUSTOMER);
    const auto served = BufferController::GetTemporaryDataByKey<int>(BufferKey::KEY_CUSTOMERS_SERVED);
    _customersServed = served ? *served : 0;
    // The debug start replaces whatever the buffer held with the order set in the scene fields,
    // then follows the same path as a real return from cooking.
    if (_isOnDebug) {
        _order = std::make_shared<CircusSorterOrder>(
            _foodType, _color, std::vector<CircusSorterIngridient>{_ingridient1, _ingridient2, _ingridient3}, _sauce);
        carried = std::make_shared<CircusCustomer>(_characterToCall, this, _order);
    }
    eng::Transform* character = nullptr;
    if (carried && _order) {
        character = GetCharacter(carried->Name());
        // A name the crowd does not hold (stale data): a new customer comes instead.
        if (!character) eng::Log::Error("no character named '" + carried->Name() + "' in the crowd", kTag);
    }
    if (character) {
        AudioPlayer::Instance()->PlaySpeech("qv-84");
        // The carried customer is bound to the character and controller of the earlier scene, so
        // only its name and order are used and a new object is built around the character found
        // here.
        _currentCustomer = std::make_shared<CircusCustomer>(character, this, carried->orderedFood());
        if (eng::Transform* end = endPoint()) {
            character->SetPosition(end->Position());
            character->SetLocalScale(end->LocalScale());
        }
        // This customer skips the walk whose completion normally enables the collider. Without
        // this call the dragged food would have no character to be dropped on.
        EnableCharacterCollider(*_currentCustomer);
        LoadOrderedFood(*_order);
        LoadReadyFood(*_order);
        if (_foodReady) _foodReady->SetActive(true);
    } else {
        CallCustomer();
    }
    RaiseCustomer(_characterOrderOffset);
}

void CircusSorterController::RaiseCustomer(int delta) {
    if (!_currentCustomer) return;
    if (eng::Transform* t = _currentCustomer->transform().Get()) Extensions::Extensions::ChangeOrder(*t, delta);
}

// Detaching the character from the crowd keeps it from being drawn again while it is being served.
// A missing or empty crowd gives null, which CallCustomer reports.
eng::Transform* CircusSorterController::GetCharacter() {
    eng::GameObject* crowd = _charactersParent.Get();
    if (!crowd || crowd->ChildCount() == 0) return nullptr;
    eng::Transform* t = &crowd->Child(eng::Rng().RangeExclusive(0, crowd->ChildCount()))->transform();
    t->SetParent(nullptr, true);
    return t;
}

eng::Transform* CircusSorterController::GetCharacter(const std::string& characterName) {
    eng::GameObject* crowd = _charactersParent.Get();
    if (!crowd) return nullptr;
    eng::GameObject* found = crowd->FindChild(characterName);
    if (!found) return nullptr;
    found->transform().SetParent(nullptr, true);
    return &found->transform();
}

void CircusSorterController::ReturnCharacter(eng::Transform& customerTransform) {
    if (_charactersParent) customerTransform.SetParent(&_charactersParent->transform(), true);
}

// Starts a chain of timed steps: walk, greeting, spoken order, scene switch. With a 1 second
// greeting and a 2 second order, the switch comes 3 seconds after arrival. Nobody is called once
// time is over.
void CircusSorterController::CallCustomer() {
    if (_timeIsOver) return;
    eng::Transform* character = GetCharacter();
    eng::Transform* end = endPoint();
    if (!character || !end) {
        eng::Log::Error("the stand needs a crowd of characters and an end point: nobody comes", kTag);
        return;
    }
    // The previous customer is still rejoicing or walking away, and its tween callbacks use a bare
    // pointer to it, so it is kept here instead of being released when the current one is
    // replaced.
    if (_currentCustomer) _servedCustomers.push_back(_currentCustomer);
    _currentCustomer = std::make_shared<CircusCustomer>(character, this);
    // The callbacks hold this copy rather than reading _currentCustomer, so each step speaks for
    // the customer who actually walked in.
    std::shared_ptr<CircusCustomer> customer = _currentCustomer;
    // Without a start point the character walks from wherever it stands.
    eng::Tween walk = customer->Walk(*end, startPoint());
    Push(walk);
    walk.OnComplete([this, customer] {
        EnableCharacterCollider(*customer);
        // Time may run out during the walk. The character then stays at the counter with no
        // greeting, cloud or scene change.
        if (_timeIsOver) return;
        const float hello = AudioPlayer::Instance()->PlaySpeech("cv_qv-5");
        Push(Later(hello, [this, customer] {
            const bool hotDog = customer->orderedFood()->foodType == CircusSorterFoodType::FOOD_HOTDOG;
            const std::string speech = hotDog ? _randHDogSpeechName->Get() : burgerSpeechName;
            const float length = AudioPlayer::Instance()->PlaySpeech(speech);
            _levelTransition = Later(length, [this, customer] {
                // The buffer is filled before the switch, since the next scene reads its order,
                // customer and count from there. The count is read now rather than at the call, so
                // it includes the customer served just before this one.
                BufferController::AddTemporaryData(BufferKey::KEY_CIRCUS_SORTER_ORDER, customer->orderedFood());
                BufferController::AddTemporaryData(BufferKey::KEY_CIRCUS_SORTER_CUSTOMER, customer);
                BufferController::AddTemporaryData(BufferKey::KEY_CUSTOMERS_SERVED, _customersServed);
                // The handler has to be taken off the shared timer before this scene goes away, or
                // the timer would later call into a destroyed controller.
                DestroyTimer();
                if (!_timeIsOver) Quillo::SceneLoader::SwitchToScene(Quillo::Scenes::CircusCooking, -1);
            });
            Push(_levelTransition);
        }));
        // The cloud opens first and its food fades in a second later. LoadOrderedFood runs in
        // between and sets the picture to fully transparent, so the fade starts from nothing.
        IsCloudsActive(true);
        LoadOrderedFood(*customer->orderedFood());
    });
    RaiseCustomer(_characterOrderOffset + kCallRaise);
}

// A duration of zero or less writes the alpha at once instead of making a tween. The other colour
// channels are kept.
void CircusSorterController::FadeSprites(eng::Transform& root, float alpha, float duration) {
    std::vector<eng::SpriteRenderer*>& sprites = _sprites;
    SpritesOf(root, sprites);
    for (eng::SpriteRenderer* s : sprites) {
        if (duration <= 0) {
            eng::Color c = s->GetColor();
            c.a = alpha;
            s->SetColor(c);
        } else {
            eng::tween::SpriteFade(*s, alpha, duration).SetLink(&s->gameObject());
        }
    }
}

void CircusSorterController::LoadOrderedFood(const CircusSorterOrder& order) {
    if (!_foodOrdered) return;
    LoadOrder(_foodOrdered->transform(), order);
    FadeSprites(_foodOrdered->transform(), 0, 0);
}

void CircusSorterController::LoadReadyFood(const CircusSorterOrder& order) {
    if (!_foodReady) return;
    LoadOrder(_foodReady->transform(), order);
    Extensions::Extensions::ChangeOrder(_foodReady->transform(), _foodReadyOrderOffset);
}

// Gathers what to hide and what to show, then applies both at the end. A part can be in both
// lists, so the showing has to come last: a tomato is hidden with all the ingredients and then
// switched on again if it was ordered.
void CircusSorterController::LoadOrder(eng::Transform& picture, const CircusSorterOrder& order) {
    using Extensions::Extensions;
    using namespace CircusSorterWords;
    std::vector<eng::GameObject*>& hide = HideList();
    std::vector<eng::GameObject*>& show = ShowList();
    hide.clear();
    show.clear();
    const std::string_view food = Word(order.foodType);
    eng::Transform* ingridients = picture.Find("ingridients");
    if (ingridients) {
        AllDescendants(*ingridients, hide);
        for (CircusSorterIngridient i : order.ingridients) {
            // The sausage looks different in each food, so it is looked up by the food's word
            // instead of its own: a burger order searches the ingredients for the burger's word.
            const std::string_view word = i == CircusSorterIngridient::INGRIDIENT_SAUSAGE ? food : Word(i);
            if (eng::Transform* part = Extensions::FindByNamePartToLowerInChildren(*ingridients, word))
                show.push_back(&part->gameObject());
        }
    }
    if (eng::Transform* buns = picture.Find("buns")) {
        const std::string_view other = Word(order.foodType == CircusSorterFoodType::FOOD_BURGER
                                                ? CircusSorterFoodType::FOOD_HOTDOG
                                                : CircusSorterFoodType::FOOD_BURGER);
        if (eng::Transform* otherGroup = buns->Find(other)) AllDescendants(*otherGroup, hide);
        if (eng::Transform* group = buns->Find(food)) {
            const std::string_view colour = Word(order.bunsColor);
            // Goes through the whole group instead of stopping at the first match, so each bun
            // piece of the ordered colour is shown.
            for (int i = 0; i < group->ChildCount(); ++i)
                if (ContainsLower(group->GetChild(i)->gameObject().Name(), colour))
                    show.push_back(&group->GetChild(i)->gameObject());
        }
    }
    if (eng::Transform* sauce = picture.Find("sauce"))
        if (eng::Transform* part = Extensions::FindByNamePartToLowerInChildren(*sauce, Word(order.sauce))) {
            // The part's descendants are hidden while the part itself is shown, leaving just its
            // own picture of the sauce.
            AllDescendants(*part, hide);
            show.push_back(&part->gameObject());
        }
    for (eng::GameObject* o : hide) o->SetActive(false);
    for (eng::GameObject* o : show) o->SetActive(true);
}

void CircusSorterController::IsCloudsActive(bool value) {
    _isClodsActive = value;
    if (eng::Animator* a = _cloudsAnimator.Get()) a->SetBool("isActive", value);
    if (!_foodOrdered) return;
    if (!value) {
        FadeSprites(_foodOrdered->transform(), 0, 0.4f);
    } else if (!_timeIsOver) {
        // Waits a second after the cloud is told to open. The picture is checked again because it
        // may be gone by then.
        Push(Later(1, [this] {
            if (_foodOrdered) ShowFoodInCloud(_foodOrdered->transform());
        }));
    }
}

void CircusSorterController::ShowFoodInCloud(eng::Transform& orderdFood) {
    std::vector<eng::SpriteRenderer*>& sprites = _sprites;
    SpritesOf(orderdFood, sprites);
    for (eng::SpriteRenderer* s : sprites) {
        const std::string& name = s->gameObject().Name();
        // The food itself appears in half a second and the remaining parts in a full one, so the
        // child first sees whether it is a burger or a hot dog.
        const bool main = name.find("HotDog") != std::string::npos || name.find("Burger") != std::string::npos;
        eng::tween::SpriteFade(*s, 1, main ? 0.5f : 1.0f).SetLink(&s->gameObject());
    }
}

// Falls back to the tap hint when a drag hint is asked for but there is no customer to point at.
// The hint loops without end, so each touch on the food has to hide it.
void CircusSorterController::ShowReadyHint(bool dragHint) {
    if (!_foodReady) return;
    if (dragHint && _currentCustomer && _currentCustomer->transform()) {
        _dragHint->SetPoints(_foodReady->transform().Position(),
                             _currentCustomer->transform()->Position() + kDragHintAboveCustomer);
        _dragHint->duration = kDragHintPass;
        _dragHint->SetLoops(-1, eng::LoopType::Restart);
        ShowFingerTutorial(_dragHint, {}, kHintDelay);
    } else {
        _tapHint->tapPosition = _foodReady->transform().Position();
        _tapHint->SetLoops(-1);
        ShowFingerTutorial(_tapHint, {}, kHintDelay);
    }
}

void CircusSorterController::TouchDecoration(eng::Collider2D* c) {
    // The null test must come first: a decoration left unset in the scene also yields null, and an
    // empty touch would otherwise count as a match.
    if (!c) return;
    if (c != _bushLCollider.Get() && c != _bushRCollider.Get() && c != _ropesCollider.Get()) return;
    if (auto* a = c->gameObject().GetComponent<eng::Animator>()) a->Play("touched");
    AudioPlayer::Instance()->Play("knopka", 0, 1, false);
}

// Handles both ages. The first touch on the food packs it, touches during packing are ignored, and
// a later touch gives it: older children drag it to the customer, younger ones just tap. After the
// game is over all input is dropped.
void CircusSorterController::SUpdate() {
    if (_gameOver) return;
    eng::Collider2D* c = mouseDown() ? TouchedColliderWorld() : nullptr;
    if (FivePlus()) {
        if (mouseDown() && c) {
            TouchDecoration(c);
            if (c->gameObject().Name() == "Food") {
                if (_isFoodIn) {
                    HideFingerTutorial();
                    draggableObject = &c->gameObject();
                    draggableStartPosition = c->transform().Position();
                } else if (!_isPuttingFoodIn) {
                    PackFood(c->gameObject(), true);
                }
            }
        }
        eng::GameObject* dragged = draggableObject.Get();
        // The release frame is left out, so the food is tested where it was last dragged to.
        if (dragged && mouseDrag() && !mouseUp()) {
            const eng::Vector2 d = GetMouseDeltaWorld();
            dragged->transform().SetPosition(dragged->transform().Position() + eng::Vector3{d.x, d.y, 0});
        }
        if (dragged && mouseUp()) {
            auto* own = dragged->GetComponent<eng::Collider2D>();
            // The food lies under the finger and would be the collider found there. With its own
            // collider off, the test reaches the customer behind it; SendBack turns it on again
            // after a miss.
            if (own) own->SetEnabled(false);
            if (IsCharacter(TouchedColliderWorld())) {
                draggableObject = nullptr;
                OnOrderGiven();
            } else {
                SendBack(*dragged);
            }
        }
        return;
    }
    if (!mouseDown()) return;
    TouchDecoration(c);
    if (!c) return;
    if (c->gameObject().Name() == "Food") {
        if (_isFoodIn) {
            HideFingerTutorial();
            draggableObject = &c->gameObject();
            draggableStartPosition = c->transform().Position();
        } else if (!_isPuttingFoodIn) {
            PackFood(c->gameObject(), false);
        }
    }
    // For younger children this is set by the tap just handled, so picking up and giving happen in
    // the same frame. Taps elsewhere leave it empty and end here.
    eng::GameObject* dragged = draggableObject.Get();
    if (!dragged) return;
    if (auto* own = dragged->GetComponent<eng::Collider2D>()) own->SetEnabled(false);
    eng::Transform* character = _currentCustomer ? _currentCustomer->transform().Get() : nullptr;
    if (character && IsCharacter(character->gameObject().GetComponent<eng::Collider2D>())) {
        draggableObject = nullptr;
        OnOrderGiven();
    } else {
        SendBack(*dragged);
    }
}

// The food's collider stays off for the half second of the flight, so it cannot be grabbed in
// mid-air and record a wrong start position. The drag itself ends at once.
void CircusSorterController::SendBack(eng::GameObject& dragged) {
    eng::Ref<eng::GameObject> held = &dragged;
    eng::tween::Move(dragged.transform(), draggableStartPosition, kFlyBack)
        .SetLink(&dragged)
        .OnComplete([held] {
            if (held)
                if (auto* own = held->GetComponent<eng::Collider2D>()) own->SetEnabled(true);
        });
    draggableObject = nullptr;
}

// Lifts the food parts while the package slides in, then lowers them into it. A part at local y 0
// rises to 2 and drops by 1.5 to rest at 0.5. With both half-second moves the packing takes about
// a second, and only then can the food be given.
void CircusSorterController::PackFood(eng::GameObject& food, bool dragHint) {
    HideFingerTutorial();
    _isPuttingFoodIn = true;
    AudioPlayer* audio = AudioPlayer::Instance();
    audio->Stop("qv-119");
    audio->Play("qv-122", 0, 1, false);
    audio->Play("vubor nyjnux predmetov", 0, 1, false);
    std::vector<eng::Transform*> parts;
    if (_foodReady)
        for (const char* name : kParts)
            if (eng::Transform* p = _foodReady->transform().Find(name)) parts.push_back(p);
    for (eng::Transform* p : parts)
        eng::tween::LocalMoveY(*p, p->LocalPosition().y + kPartsUp, kPackStep).SetLink(&p->gameObject());
    eng::Transform* package = food.transform().Find("Package");
    // The dummy's position is taken in local space, so it must share the package's parent frame to
    // mark the right spot. Without a dummy the package goes to its parent's origin.
    const eng::Vector3 target =
        _finalPackageOffsetDummy ? _finalPackageOffsetDummy->transform().LocalPosition() : eng::Vector3{};
    auto arrived = [this, parts, dragHint] {
        Push(Later(0.1f, [] { AudioPlayer::Instance()->Play("mysor", 0, 1, false); }));
        for (eng::Transform* p : parts)
            eng::tween::LocalMoveY(*p, p->LocalPosition().y - kPartsDown, kPackStep).SetLink(&p->gameObject());
        // The flags change together after the parts have settled. Setting them earlier would let a
        // touch give the food while it is still moving.
        Push(Later(kPackStep, [this, dragHint] {
            ShowReadyHint(dragHint);
            _isPuttingFoodIn = false;
            _isFoodIn = true;
        }));
    };
    if (package) {
        eng::Tween move = eng::tween::LocalMove(*package, target, kPackStep).SetLink(&package->gameObject());
        move.OnComplete(arrived);
        Push(move);
    } else {
        eng::Log::Error("the food on the counter has no \"Package\"", kTag);
        // A missing package still leads to the same next step after the same time; otherwise the
        // packing flag would stay set and the food could never be given.
        Push(Later(kPackStep, arrived));
    }
}

void CircusSorterController::OnOrderGiven() {
    _isCustomerServed = true;
    AudioPlayer* audio = AudioPlayer::Instance();
    audio->Play("vubor nyjnux predmetov", 0, 1, false);
    audio->Play("Zvyk zaleta", 0, 1, false);
    std::shared_ptr<CircusCustomer> customer = _currentCustomer;
    eng::Transform* hand = customer ? customer->hand() : nullptr;
    if (hand) MoneyController::Instance()->ReceiveMoney(hand->Position(), kCoinsPerFood);
    if (_foodReady) {
        // Takes back the shift made in LoadReadyFood and puts the in-hand one in its place. With
        // offsets of, say, 20 and 50, the food was shifted by 20 and now by 30 more, 50 in total.
        Extensions::Extensions::ChangeOrder(_foodReady->transform(), _foodReadyToHandOffset - _foodReadyOrderOffset);
        if (hand) {
            // As a child of the hand the food follows its animation, and the move to local zero
            // ends in the hand wherever that is by then. Having a hand implies having a customer,
            // so the callback needs no null check.
            _foodReady->transform().SetParent(hand, true);
            eng::Tween move = eng::tween::LocalMove(_foodReady->transform(), {0, 0, 0}, kFlyBack);
            move.OnComplete([customer] { customer->ReceiveOrder(); });
            Push(move);
        } else {
            eng::Log::Error("the customer has no hand to take the food", kTag);
            if (customer) customer->ReceiveOrder();
        }
    }
    // Decides how the visit ends: with time left the count goes up before the food reaches the
    // hand, and so before the next customer can store it in the buffer.
    if (_timeIsOver)
        GameOver();
    else
        ++_customersServed;
}

void CircusSorterController::EnableCharacterCollider(const CircusCustomer& customer) {
    // The crowd's characters are touchable only at the counter (parked off screen they are not).
    if (eng::Transform* t = customer.transform().Get())
        if (auto* c = t->gameObject().GetComponent<eng::Collider2D>()) c->SetEnabled(true);
}

void CircusSorterController::GameOver() {
    // Both the end of the countdown and the handing over of the food can lead here, so the pop-up
    // is guarded against being shown twice.
    if (_gameOver) return;
    _gameOver = true;
    // Only this scene's colliders: the objects kept across scenes (wallet, pop-up) stay touchable.
    std::vector<eng::Collider2D*> colliders;
    eng::Physics2D::SceneColliders(colliders);
    for (eng::Collider2D* c : colliders) c->SetEnabled(false);
    IsCloudsActive(false);
    const int stars = CalculateStars();
    PopUpController::Instance()->ShowPopUpMenu(stars, CoinsFor(stars), 0);
}

// Serving nobody still earns one star, and three is the limit: 0 gives 1, 2 gives 2, 5 gives 3.
int CircusSorterController::StarsFor(int served) {
    return std::clamp(served, 1, 3);
}

// Ends the game at once only if this visit's customer already has the food. Otherwise the flag
// alone is set, and OnOrderGiven finishes the game later.
void CircusSorterController::OnTimeEnded() {
    _timeIsOver = true;
    TimeController* timer = TimeController::Instance();
    timer->HideTimer(kTimerHidden, 1);
    timer->StopCount();
    if (_isCustomerServed) {
        HideFingerTutorial();
        GameOver();
    }
}

// Runs its work once, although both the scene switch and OnDestroy call it. The handler is removed
// only if it was added, which happens on a return visit with time left.
void CircusSorterController::DestroyTimer() {
    if (_destroyedTimer) return;
    _destroyedTimer = true;
    if (TimeController* timer = TimeController::InstanceIfMade()) {
        timer->StopCount();
        if (_subscribed) timer->TimeIsOverEvent.Remove(eng::Bind(this, &CircusSorterController::OnTimeEnded));
    }
    _subscribed = false;
}

void CircusSorterController::OnDestroy() {
    HideFingerTutorial();
    // These tweens hold a bare pointer to the controller, so they must be stopped before it is
    // gone.
    for (const eng::Tween& t : _destroyableTweens) t.Kill();
    _destroyableTweens.clear();
    _levelTransition.Kill();
    // The shared controllers are fetched through InstanceIfMade and tested for null, as they may
    // not exist at teardown.
    if (TimeController* timer = TimeController::InstanceIfMade()) timer->DeactivateTimer();
    DestroyTimer();
    if (MoneyController* wallet = MoneyController::InstanceIfMade()) wallet->SetActiveState(false);
    if (PopUpController* popUp = PopUpController::InstanceIfMade()) popUp->DeactivatePopUpMenu();
    BaseSceneController::OnDestroy();
}

namespace Quillo {

void RegisterCircusSorterTypes(eng::Registry& registry) {
    using C = CircusSorterController;
    // The walk speed and ingredient limits are not registered here, because Awake overwrites them;
    // changing those means editing Awake.
    registry.Add<C>("CircusSorterController")
        .Field("_startPoint", &C::_startPoint)
        .Field("_endPoint", &C::_endPoint)
        .Field("_charactersParent", &C::_charactersParent)
        .Field("burgerSpeechName", &C::burgerSpeechName)
        .Field("_bushLCollider", &C::_bushLCollider)
        .Field("_bushRCollider", &C::_bushRCollider)
        .Field("_ropesCollider", &C::_ropesCollider)
        .Field("_cloudsAnimator", &C::_cloudsAnimator)
        .Field("_isOnDebug", &C::_isOnDebug)
        .Field("_foodType", &C::_foodType)
        .Field("_color", &C::_color)
        .Field("_ingridient1", &C::_ingridient1)
        .Field("_ingridient2", &C::_ingridient2)
        .Field("_ingridient3", &C::_ingridient3)
        .Field("_sauce", &C::_sauce)
        .Field("_characterToCall", &C::_characterToCall)
        .Field("_foodOrdered", &C::_foodOrdered)
        .Field("_foodReady", &C::_foodReady)
        .Field("_finalPackageOffsetDummy", &C::_finalPackageOffsetDummy)
        .Field("_foodReadyOrderOffset", &C::_foodReadyOrderOffset)
        .Field("_foodReadyToHandOffset", &C::_foodReadyToHandOffset)
        .Field("_characterOrderOffset", &C::_characterOrderOffset);
}

}  // namespace Quillo
