/*
 * Takes at most one popcorn and one cotton candy onto a tray: the contains flag of each food turns
 * a second one down before a sound plays or a field changes, and an accepted one is recorded and
 * then tweened to its place.
 */
#include "games/feeding/circus/CircusFeedingTray.h"

#include "audio/player/AudioPlayer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace {
constexpr float kLanding = 1;  // seconds
}  // namespace

CircusFeedingTray::CircusFeedingTray(eng::Transform* tray) : transform(tray) {
    if (!tray) return;
    popCornPosition = tray->Find("corn");
    cottonCandyPosition = tray->Find("candy");
}

void CircusFeedingTray::PutOn(eng::Transform& item, eng::Transform& place) {
    item.SetParent(&place, true);
    eng::tween::LocalMove(item, {0, 0, 0}, kLanding).SetLink(&item.gameObject());
    eng::tween::Scale(item, place.LocalScale(), kLanding).SetLink(&item.gameObject());
}

bool CircusFeedingTray::ReceivePopcorn(eng::Transform* popcorn, CircusFeedingPopcornPackage* received) {
    if (containsPopcorn) return false;
    AudioPlayer::Instance()->Play("Zvyk zaleta");
    containsPopcorn = true;
    package = received;
    // The popcorn counts as received even with no item or no place to show it on; just the flight
    // is skipped.
    if (popcorn && popCornPosition) PutOn(*popcorn, *popCornPosition);
    return true;
}

bool CircusFeedingTray::ReceiveCandy(eng::Transform* candy, CircusFeedingSugar type) {
    if (containsCandy) return false;
    AudioPlayer::Instance()->Play("Zvyk zaleta");
    containsCandy = true;
    candyType = type;
    if (candy && cottonCandyPosition) PutOn(*candy, *cottonCandyPosition);
    return true;
}
