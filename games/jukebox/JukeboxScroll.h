#pragma once
// The song scroll inside the jukebox: a vertical column of song pictures that wraps endlessly. The
// finger drags it (the song dragged into the centre starts at once), on release it settles on the
// centred song, a short tap switches that song on or off for the playlist, and the arrow keys step
// one song up or down. Switched-off songs show gray.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game_core/scenes/BaseSceneController.h"

namespace eng {
class AudioClip;
class Collider2D;
class GameObject;
class SpriteRenderer;
class Sprite;
}  // namespace eng

class JukeboxScroll : public BaseSceneController {
public:
    class ScrollElement {
    public:
        JukeboxScroll* scrollParent = nullptr;
        const std::vector<std::unique_ptr<ScrollElement>>* scrollElements = nullptr;
        eng::Color _activeColor{1, 1, 1, 1};
        eng::Color _unactiveColor{0.5f, 0.5f, 0.5f, 1};
        eng::SpriteRenderer* spriteRenderer = nullptr;  // the first child's: the song picture
        std::shared_ptr<eng::Sprite> spriteDisplayed;
        eng::GameObject* transform = nullptr;
        eng::AudioClip* audioClip = nullptr;

        int Index() const;
        void Activate() const { Colour(_activeColor); }
        void Deactivate() const { Colour(_unactiveColor); }

    private:
        void Colour(eng::Color color) const;
    };

    // Scene data: one picture per song (sprite names, in song order) and the element template (an
    // object of the scene, hidden; destroyed once the elements are built).
    std::vector<std::string> _sprites;
    eng::Ref<eng::GameObject> _elementPrefab;
    int _elementsShownOnSides = 2;
    float _elementsDistance = 1.209f;
    float _centeringSpeed = 0.35f;

    bool interactible = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Scroll(bool up);
    void SelectElement(int elementIndex) { SetTargetElementIndex(elementIndex); }
    void Drag(eng::Vector3 deltaDrag, bool withMouse = true);

    // -1 while the playing song has no element.
    int targetElementIndex() const { return _targetElementIndex; }
    int ElementCount() const { return static_cast<int>(_scrollElements.size()); }
    const ScrollElement* Element(int index) const;
    // The visible elements, centre first, then +1, -1, +2, -2.
    const std::vector<ScrollElement*>& ActiveElements() const { return _activeElements; }

    static constexpr float kTapDistance = 0.02f;  // world units a tap may move

protected:
    void SUpdate() override;

private:
    void SetTargetElementIndex(int v);
    void OnMusicChangedEventHandler(const std::string& name);
    int Cyclic(int index, int delta) const;
    void ShowCentralElements(int indexCentral, eng::Vector3 position);
    void ShowElement(ScrollElement& element, eng::Vector3 position);
    void HideElement(ScrollElement& element);
    void HideActive();
    int ActiveClosestCenterIndex() const;  // -1 with nothing shown
    eng::Vector3 GetDeltaRelativeToCenter(const ScrollElement& element) const;
    void CentrateElement(const ScrollElement& element);
    void TapOnElement(const ScrollElement& element);
    void UpdateActive();
    // True when the target names an element; logs once otherwise.
    bool HasElement(int index);

    eng::GameObject* _elementsContainer = nullptr;
    eng::Collider2D* ownCollider_ = nullptr;
    std::vector<std::unique_ptr<ScrollElement>> _scrollElements;
    std::vector<ScrollElement*> _activeElements;
    int _targetElementIndex = 0;
    bool subscribed_ = false;
    bool loggedMissingElement_ = false;
};
