#pragma once
// The shared base of the location finding games. A game names the item types the child must find;
// each type has a target count, candidate objects in the scene and a logo on the game's panel. Some
// candidates are placed (activated) at set-up, the child taps them, a tapped object flies to its
// type's logo and is hidden there; the game ends when every type is complete or the time runs out.
//
// Every game runs its own per-frame step in place of the scene-controller base's: it takes a press
// (`PressedCollider`), sets `State`, and its state handler runs the tap-to-found chain (`RunFindChain`).
// Flights and hint pulses follow the time scale; the chain's signals run on unscaled time.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game_core/scenes/BaseSceneController.h"
#include "games/finding/core/ItemsToFind.h"

namespace eng {
class Collider2D;
class GameObject;
class Text;
class Transform;
}  // namespace eng

class BaseFinderController : public BaseSceneController {
public:
    enum class FinderStates : int { STATE_TOUCH_ON_FIND_OBJECT = 0, NONE = 1 };
    using OnStateChanged = eng::Delegate<FinderStates>;

    // One wanted item type; owned by the game's list of types for the life of the scene.
    class FindItemObject {
    public:
        FindItemObject(int targetCount, int currentFinding, ItemsToFind type, eng::GameObject* logo,
                       eng::Text* textCount);

        std::vector<eng::Ref<eng::GameObject>> AllItemObjects;       // candidates, in child order
        std::vector<eng::Ref<eng::GameObject>> ItemObjectsOnSceene;  // placed, in the order of placing
        bool ItemIsFound = false;                                    // never cleared
        int targetFindingCount = 0;                                  // still to find
        int currentFindingCount = 0;                                 // flying now: the reservation
        ItemsToFind typeOfItem;
        eng::Ref<eng::GameObject> itemLogoTarget;  // where a found object flies; held as a handle
        eng::Ref<eng::Text> TextCount;             // optional counter
        std::string itemTypeName;                  // the member's name, upper case as declared
        std::string lowerTypeName;                 // the same in lower case: the stem of object names

        void incrementCurrentCount() { ++currentFindingCount; }
        void decrementCurrentCount() { --currentFindingCount; }
        void decrementTargetCount() { --targetFindingCount; }
        // Shows targetFindingCount in the counter, when there is one.
        void UpdateObjectsCount();
    };
    using FindTypes = std::vector<std::unique_ptr<FindItemObject>>;

    // Raised on every assignment of State, also when the value is unchanged.
    eng::Event<FinderStates> OnStateChangedEvent;
    // Raised by the chain when the last object has landed while time is left.
    eng::Event<> AllElementsFoundEvent;

    eng::Vector3 helpObjectStartScale{};
    bool isShowingHelp = false;
    eng::Sequence helperSequence;

    FinderStates State() const { return _state; }
    void State(FinderStates value);

    // The tap match: a 0 s unscaled delayed call when an object was taken, else none.
    virtual eng::Tween TouchController(eng::Collider2D* touched, FindTypes& types, bool unused);
    // The flight of the current object at `speed` world units per second; returns the found-all
    // signal (an unscaled delayed call).
    virtual eng::Tween FindingItemObject(float speed);
    // The arrival of a flown object.
    virtual void OnObjectTaken(FindItemObject* type, eng::GameObject* object, eng::Transform* startParent,
                               bool moveUp);

    // Creates a type (candidates: the pool parent's children in order) and appends it.
    static FindItemObject& InitFindItemType(FindTypes& types, eng::GameObject* poolParent, int targetCount,
                                            int currentFinding, ItemsToFind typeOfItem, eng::GameObject* logo,
                                            eng::Text* textCount);
    // Random placement: per type 1 to 4 objects, at least the target. Candidates must be inactive
    // with no enabled collider within `radius` world units.
    static void InitFindTypeObjects(FindTypes& types, float radius);
    // As above with exactly the target counts.
    static void InitFindTypeObjectsFixedCounts(FindTypes& types, float radius);

    static bool IsAllObjectsFound(const FindTypes& types);
    static bool AvaliableWasntFindItem(const FindTypes& types);
    // The first active placed object of the last type not found; null when none.
    static eng::GameObject* FindHelpObject(const FindTypes& types);
    // Three pulses of the object's scale, drawn on top; nothing for null.
    void ShowHelpObject(eng::GameObject* object);
    // Ends a pulsing hint: the pulsing object gets its order and scale back (the returned tween
    // scales it back in 0.5 s). None when no hint pulses.
    eng::Tween StopShowingHelp(eng::GameObject* object);
    // The object that pulses now (null when none).
    eng::GameObject* HelpObject() const { return helpObject_.Get(); }

    static bool IsObjectOfSomeFindType(std::string_view name, const FindTypes& types);
    static FindItemObject* GetFindTypeByObjectName(std::string_view name, const FindTypes& types);
    static FindItemObject* GetFindTypeByEnum(std::string_view name, const FindTypes& types);

    FindItemObject* CurrentType() const { return _currentTypeFindingObject; }
    eng::GameObject* CurrentObject() const { return _currentFindingObject.Get(); }

    // An arrival's bookkeeping: the object hidden, its type's counts of objects still to find and in
    // flight down by one each.
    static void Land(FindItemObject& type, eng::GameObject* object);

    // The star rule of the games that count the types found: found / types / 0.3 in single precision,
    // to the nearest integer (ties to even), kept within 1..3; 1 without types.
    static int StarsByShare(int found, int types);

    // The share of the countdown that must be left for finding everything to end the game.
    static constexpr float kMinTimeShareLeft = 0.001f;

protected:
    void OnDestroy() override;

    // The collider under a press that went down this frame (null otherwise); `released` tells
    // whether the pointer went up this frame.
    static eng::Collider2D* PressedCollider(bool& released);
    // Whether the name, read in lower case, holds the first four letters of the active scene's name
    // in lower case: taps on objects of other scenes are refused.
    static bool HasScenePrefix(std::string_view name);
    // The tap-to-found chain: the tap match, then at its completion the flight, then the found-all
    // test, which runs once both the flight has landed and its signal has come (in whichever order),
    // so a signal that runs ahead of a slowed flight cannot lose the end.
    void RunFindChain(eng::Collider2D* touched, FindTypes& types, float speed);
    // The start of every flight: the current object is reserved (its type's in-flight count goes up)
    // and its collider switched off, and the way to its logo (at z 0) is measured at `speed` world
    // units per second. None, with an error, without a current object or a speed.
    struct TakeOff {
        FindItemObject* type;
        eng::GameObject* object;
        eng::Vector3 target;
        float flightTime;  // seconds
    };
    std::optional<TakeOff> TakeOffCurrent(float speed);
    // The flight's tween, for the chain; set by FindingItemObject.
    eng::Tween flightTween_;
    // Written by the tap match.
    FindItemObject* _currentTypeFindingObject = nullptr;
    eng::Ref<eng::GameObject> _currentFindingObject;

    // Raises AllElementsFoundEvent when every type is found and more than kMinTimeShareLeft of the
    // countdown is left.
    void FoundAllTest(const FindTypes& types);
    // A game's own step at the end of each chain, once the flight has landed and its signal has
    // come, just before the found-all test; nothing by default.
    virtual void OnFindSignal() {}

private:
    static void Place(FindTypes& types, float radius, bool fixedCounts);

    FinderStates _state = FinderStates::NONE;
    eng::Ref<eng::GameObject> helpObject_;
    int helpObjectStartOrder_ = 0;
};

// Case-sensitive "contains" of `part` in `name` read in lower case (ASCII letters only); no copy.
bool LowerContains(std::string_view name, std::string_view part);
// Equality of `name` read in lower case with `lower`; no copy.
bool LowerEquals(std::string_view name, std::string_view lower);
