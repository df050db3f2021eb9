#pragma once
// The tray on the circus stand's table: one place for a popcorn package ("corn") and one for a cotton
// candy ("candy"), what lies on them, and which of the two has been started for this tray. Each tray
// is used once; what it received is destroyed with it.
#include "engine/core/Ref.h"
#include "games/feeding/circus/CircusFeedingTypes.h"

namespace eng {
class Transform;
}  // namespace eng
class CircusFeedingPopcornPackage;

class CircusFeedingTray {
public:
    static constexpr CircusFeedingSugar kNoCandy = static_cast<CircusFeedingSugar>(-1);

    eng::Ref<eng::Transform> transform;  // the tray, held as a handle
    eng::Ref<eng::Transform> popCornPosition;
    eng::Ref<eng::Transform> cottonCandyPosition;
    CircusFeedingPopcornPackage* package = nullptr;  // owned by the controller
    CircusFeedingSugar candyType = kNoCandy;
    bool candyQued = false;  // a sugar package has been started for this tray
    bool cornQued = false;   // a popcorn package has been started for this tray
    bool containsCandy = false;
    bool containsPopcorn = false;

    explicit CircusFeedingTray(eng::Transform* tray);

    // False, changing nothing, when the tray already holds popcorn; otherwise the package moves onto
    // its place (child of it, to its centre and its scale over 1 s).
    bool ReceivePopcorn(eng::Transform* popcorn, CircusFeedingPopcornPackage* received);
    // The same for a cotton candy of the colour.
    bool ReceiveCandy(eng::Transform* candy, CircusFeedingSugar type);

private:
    static void PutOn(eng::Transform& item, eng::Transform& place);
};
