#pragma once
// The one on-screen button that leads a level up: from a game scene or the jukebox to the level
// selection, from the level selection (with a home picture) to the main menu. It lives on an object
// kept across scene loads and lays itself out after every load: shown or not, in which corner, with
// which picture. Copies that come with later scenes destroy themselves at once.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "framework/core/SafeEvent.h"
#include "framework/scenes/SceneLoader.h"

namespace eng {
class Button;
struct SceneInfo;
enum class LoadSceneMode;
}  // namespace eng

class BackButtonController : public eng::Component {
public:
    enum class Position : int { UpLeft = 0, UpRight = 1, BottomLeft = 2, BottomRight = 3 };

    struct AnchorPos {
        eng::Vector2 anchor;  // anchor and pivot, as fractions of the parent
        eng::Vector2 pos;     // anchored position, canvas units
        AnchorPos(eng::Vector2 anchor_, eng::Vector2 pos_) : anchor(anchor_), pos(pos_) {}
    };

    // The live instance, or none before the first was created.
    static BackButtonController* Instance() { return instance_.Get(); }
    // Raised on every accepted tap, before the scene switch.
    static inline Quillo::SafeEvent<> OnBackPressed;

    // Scene data. The button (its object carries the image); the two pictures by sprite name.
    eng::Ref<eng::Button> _backButton;
    std::string _homeSprite;
    std::string _backSprite;
    // Development scenes outside the game's list in which the button shows, as in the level
    // selection: home picture, leading to the main menu.
    std::vector<std::string> developmentScenes;

    void Awake() override;
    void OnDestroy() override;

    // Stops taking taps and fades out over 0.5 s of game time; the next scene load restores it.
    void Hide();
    // Fades in over 0.5 s, then takes taps again.
    void Show();

    // Back: plays "knopka", raises OnBackPressed, clears the cafe's pizza loop and switches to the
    // scene behind this one; ignored while a transition runs. The button's taps come here too.
    void OnPressBack();

    static void ResetForNewRun();

private:
    void OnSceneLoaded(const eng::SceneInfo& scene, eng::LoadSceneMode mode);
    void Layout();
    void EnableTaps();
    bool IsDevelopmentScene() const;
    Quillo::Scenes TargetScene(Quillo::Scenes current) const;

    static inline eng::Ref<BackButtonController> instance_;
    static constexpr Quillo::Scenes _defaultBackScene = Quillo::Scenes::LevelSelection;
    static constexpr Position _defaultPosition = Position::UpLeft;
    static const std::map<Position, AnchorPos> positions;
    static const std::map<Quillo::Scenes, Position> overridedPositions;
    static const std::vector<Quillo::Scenes> _backableScenes;
    static const std::map<Quillo::Scenes, Quillo::Scenes> _overrideBackableScene;
    std::map<Quillo::Scenes, std::string> _overrideBackableSprites;
    eng::Tween fade_;
    bool subscribed_ = false;
};
