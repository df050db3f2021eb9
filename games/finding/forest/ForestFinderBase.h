#pragma once
// What the forest's two finding controllers share: the endless forest of recycled parts, the seven
// wanted forest types on the search panel, the refusal of a flower that cannot be taken, the flight
// of a found one into its logo (under the logo, so that it follows the panel and the drifting camera)
// and its arrival, and the end's slide and zoom before the pop-up. Each controller adds its opening,
// its drift and its taps.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "games/finding/core/BaseFinderController.h"
#include "games/finding/forest/ForestStrip.h"

namespace eng {
class Collider2D;
class RectTransform;
class Transform;
}  // namespace eng

class ForestFinderBase : public BaseFinderController {
public:
    // Scene data, held as handles.
    std::vector<eng::Ref<eng::GameObject>> ForestParts;  // the pool: parts not placed now
    eng::Ref<eng::RectTransform> _allFoodToFind;         // the search panel
    eng::Ref<eng::GameObject> _startForestPart;          // the first segment

    const FindTypes& foodToFind() const { return _foodToFind; }
    const ForestStrip& strip() const { return strip_; }
    int foundObjectsCount() const { return _foundObjectsCount; }
    bool isReadyToFind() const { return _isReadyToFind; }
    bool winThisGame() const { return _winThisGame; }

    static constexpr int kTypesToFind = 7;
    static constexpr float kPunchDuration = 0.5f;  // seconds
    static constexpr float kRecycleMargin = 3;     // world units left of the view

    // The end of the game, for both finding everything and time over; runs once.
    virtual void AllElementsFoundHandler() = 0;

    using BaseFinderController::OnObjectTaken;
    // The arrival of a flown flower (the end of FlyToLogo's flight).
    virtual void OnObjectTaken(FindItemObject* type, eng::GameObject* flower, eng::Transform* startParent,
                               eng::Vector3 startLocalPosition) = 0;

protected:
    // How a controller speaks: voices as speech (waiting for no speech) or as effects (waiting for
    // no effect at all).
    struct Voices {
        bool asSpeech = true;
    };

    // The opening after its first second: a line is heard while the camera pans to 3 units left of
    // the search point `point` (the line's length and `panExtra` seconds), the panel slides in
    // (`panelLead` seconds before the pan ends, at once at the soonest); then a second line while the
    // camera zooms to `size` and moves to the point in half its length; then the search opens: the
    // clock slides in, the countdown starts and its end ends the game.
    struct Opening {
        const char* panLine;
        const char* zoomLine;
        Voices voices;
        float panExtra;           // seconds
        float panelLead;          // seconds
        eng::Vector2 panelShown;  // anchored position
        eng::Vector3 timerShown;
        int countSeconds;
    };
    void Focus(float size, eng::Vector3 point, const Opening& opening);
    // The scene ends: the pop-up and the clock put away, the end no longer waiting for time over.
    void LeaveScene();

    // Draws seven distinct forest types, uniform among the fifteen, in the order drawn; shows each
    // one's logo (the panel's child named after the type in lower case with "logo"), with the UI text
    // on the logo's child "count" as its counter when `withCounter`.
    void GetFindingTypes(bool withCounter);
    // Makes the type and the object the current ones: the 0 s signal that the tap took it.
    eng::Tween Take(FindItemObject& type, eng::GameObject& object);
    // A flower that cannot be taken: its scale punched (its collider off meanwhile when
    // `colliderOff`), and a voice says no.
    void Refuse(eng::GameObject& flower, bool wantedType, bool colliderOff, Voices voices);
    // The flight of the current flower into its logo at `speed` world units per second; the praise,
    // and the whoosh after half a second when `whoosh`. Returns the found-all signal.
    eng::Tween FlyToLogo(float speed, Voices voices, bool whoosh);
    // The arrival: hidden, back under its parent at its place. A complete type's logo turns into its
    // check mark, with "galochka" when `tick`, its counter hidden when `hideCounter`.
    void Arrive(FindItemObject* type, eng::GameObject* flower, eng::Transform* startParent,
                eng::Vector3 startLocalPosition, bool tick, bool hideCounter);
    // The end: circle colliders off, the count stopped and the clock hidden to `timerHidden`, the
    // panel up and the camera back to size 5 at height 0, then the pop-up (with the wallet window
    // when `walletWindow`), its stars rated by `rate` from the flowers found by then. Runs once.
    bool EndGame(eng::Vector3 timerHidden, bool walletWindow, int (*rate)(int found, int types));
    // Plays one of `numbers` as "qv-" and the number.
    void SayOneOf(std::initializer_list<int> numbers, Voices voices);
    // The press of this frame: the collider under it, or null.
    eng::Collider2D* TakePress();
    // ASCII letters in lower case (the stems of object, logo and picture names).
    static std::string LowerName(std::string_view text);
    // Plays a line as the controller speaks; returns its length (0 when missing).
    static float Say(const char* clip, Voices voices);

    FindTypes _foodToFind;
    ForestStrip strip_;
    eng::Ref<eng::Collider2D> _dragCollider;
    int _foundObjectsCount = 0;
    bool _isReadyToFind = false;
    bool _winThisGame = false;
    bool subscribedToTime_ = false;

private:
    void OpenSearch();
    Opening opening_{};
};
