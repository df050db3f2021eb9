/*
 * Slides two doors with tweens and decides what a tap does to them. Presses come in through
 * OnMouseDown or straight into TapDoor, which closes the open door if there is one and otherwise
 * opens the door that was hit. A door changes its open flag only when its slide completes, so the
 * moving check has to guard the time in between. Awake builds the doors and OnDestroy stops their
 * slides before dropping them.
 */
#include "games/feeding/beach/BeachIcebox.h"

#include <algorithm>

#include "audio/player/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game_core/scenes/BaseSceneController.h"

BeachIcebox::Door::Door(eng::GameObject& door, eng::Vector3 endPoint)
    : _doorTransform(&door), _startPoint(door.transform().Position()), _endPoint(endPoint) {}

bool BeachIcebox::Door::IsPlayingAnim() const {
    return _moving.IsActive() && _moving.IsPlaying();
}

void BeachIcebox::Door::MoveTo(eng::Vector3 to, bool openAtEnd) {
    eng::GameObject* door = _doorTransform.Get();
    if (!door) return;
    // The callback holds this Door's address, so the door must stay where it is in memory until
    // the slide ends. Until then _isOpen keeps its old value.
    _moving = eng::tween::Move(door->transform(), to, _openTime)
                  .SetEase(eng::Ease::OutQuad)
                  .OnComplete([this, openAtEnd] { _isOpen = openAtEnd; });
}

void BeachIcebox::Door::Open() {
    if (IsPlayingAnim() || _isOpen) return;
    MoveTo(_endPoint, true);
}

void BeachIcebox::Door::Close() {
    if (IsPlayingAnim() || !_isOpen) return;
    MoveTo(_startPoint, false);
}

void BeachIcebox::Awake() {
    // With a door missing the list stays empty, so no collider counts as a door and taps do
    // nothing.
    if (!_doorLTransform || !_doorRTransform) {
        eng::Log::Error("the icebox needs both doors", "Feeding");
        return;
    }
    // Each door opens by sliding to where the other one stands.
    const eng::Vector3 left = _doorLTransform->transform().Position();
    const eng::Vector3 right = _doorRTransform->transform().Position();
    // Room for both doors at once. Adding doors later could move the existing ones in memory while
    // a slide's callback still points at them.
    _doors.reserve(2);
    _doors.emplace_back(*_doorLTransform, right);
    _doors.emplace_back(*_doorRTransform, left);
}

void BeachIcebox::OnDestroy() {
    // Stopped first, since a slide that completed after the clear would write to a destroyed Door.
    for (Door& door : _doors) door.Stop();
    _doors.clear();
}

void BeachIcebox::OnMouseDown() {
    // The pointer is in screen coordinates while the overlap test works in world coordinates.
    const eng::Vector2 world = SceneTouch::ScreenToWorld(eng::Input::Pointer().position);
    TapDoor(eng::Physics2D::OverlapPoint(world));
}

bool BeachIcebox::IsDoorPlayingAnim() const {
    return std::any_of(_doors.begin(), _doors.end(), [](const Door& d) { return d.IsPlayingAnim(); });
}

bool BeachIcebox::IsDoorCollider(const eng::Collider2D* touchedCollider) const {
    if (!touchedCollider) return false;
    return std::any_of(_doors.begin(), _doors.end(), [&](const Door& d) {
        return d.doorTransform() && d.doorTransform()->GetComponent<eng::Collider2D>() == touchedCollider;
    });
}

void BeachIcebox::TapDoor(const eng::Collider2D* touchedCollider) {
    // Tested before the sound, so an ignored tap is silent.
    if (IsDoorPlayingAnim() || !IsDoorCollider(touchedCollider)) return;
    auto open = std::find_if(_doors.begin(), _doors.end(), [](const Door& d) { return d.isOpen(); });
    AudioPlayer::Instance()->Play("dver xolodilnika", 0, 1, false);
    // With the left door open, a tap on the right one closes the left. Opening the right takes
    // another tap once the 0.3 second slide is over.
    if (open != _doors.end()) {
        open->Close();
        return;
    }
    for (Door& door : _doors)
        if (door.doorTransform()->GetComponent<eng::Collider2D>() == touchedCollider) door.Open();
}
