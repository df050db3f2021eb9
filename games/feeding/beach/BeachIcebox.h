#pragma once
// The beach's icebox: two sliding doors in front of the food sources. A tap on a door opens it (it
// slides to where the other door stands); while one is open, a tap on either door only closes it, so
// at most one is open. Taps while a door moves are ignored.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace eng {
class Collider2D;
class GameObject;
}  // namespace eng

class BeachIcebox : public eng::Component {
public:
    class Door {
    public:
        // Closed where it stands now; open at `endPoint`.
        Door(eng::GameObject& door, eng::Vector3 endPoint);
        void Open();
        void Close();
        bool IsPlayingAnim() const;
        // Kills a move under way where it stands.
        void Stop() { _moving.Kill(); }
        eng::GameObject* doorTransform() const { return _doorTransform.Get(); }
        eng::Vector3 startPoint() const { return _startPoint; }
        eng::Vector3 endPoint() const { return _endPoint; }
        bool isOpen() const { return _isOpen; }

    private:
        void MoveTo(eng::Vector3 to, bool openAtEnd);

        eng::Ref<eng::GameObject> _doorTransform;
        eng::Vector3 _startPoint{};
        eng::Vector3 _endPoint{};
        eng::Tween _moving;
        float _openTime = 0.3f;  // seconds of game time, out-quad
        bool _isOpen = false;
    };

    // Scene data: the door objects, each with a 2D collider.
    eng::Ref<eng::GameObject> _doorLTransform;
    eng::Ref<eng::GameObject> _doorRTransform;

    void Awake() override;
    // A press on the icebox's own collider passes the collider under the pointer on.
    void OnMouseDown() override;
    void OnDestroy() override;

    void TapDoor(const eng::Collider2D* touchedCollider);
    bool IsDoorPlayingAnim() const;
    bool IsDoorCollider(const eng::Collider2D* touchedCollider) const;
    const std::vector<Door>& doors() const { return _doors; }

private:
    std::vector<Door> _doors;
};
