/*
 * Keeps a single back button in step with the current scene and carries out its taps. The first
 * instance to wake claims `instance_`, survives scene loads and subscribes to the load event,
 * which runs Layout again each time. Layout reads the static tables for corner and visibility and
 * the sprite map for the picture, while TargetScene decides where a tap leads. Layout, Hide and
 * Show share `fade_`, and each kills the running fade before it sets its own state.
 */
#include "game_core/scenes/BackButtonController.h"

#include <algorithm>

#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/core/Delegate.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/scenes/SceneLoaderBase.h"
#include "game_core/common/CafeSettings.h"

using Quillo::Scenes;

// Offsets point inward from the corner: UpRight anchors at (1, 1) and moves by (-10, -10), which
// leaves a 10 unit gap to the top and right edges.
const std::map<BackButtonController::Position, BackButtonController::AnchorPos>
    BackButtonController::positions{
        {Position::UpLeft, AnchorPos({0, 1}, {10, -10})},
        {Position::UpRight, AnchorPos({1, 1}, {-10, -10})},
        {Position::BottomLeft, AnchorPos({0, 0}, {10, 10})},
        {Position::BottomRight, AnchorPos({1, 0}, {-10, 10})},
    };

const std::map<Scenes, BackButtonController::Position> BackButtonController::overridedPositions{
    {Scenes::CircusCooking, Position::BottomRight},
    {Scenes::CafeCooking, Position::BottomRight},
};

// In a scene neither listed here nor named in `developmentScenes`, Layout switches the button's
// object off.
const std::vector<Scenes> BackButtonController::_backableScenes{
    Scenes::LevelSelection, Scenes::BeachFeeding,  Scenes::BeachFind,    Scenes::BeachSorter,
    Scenes::CafeCooking,    Scenes::CafeFeeding,   Scenes::CafeFind,     Scenes::CafeSorter,
    Scenes::CircusCooking,  Scenes::CircusFeeding, Scenes::CircusFind,   Scenes::CircusSorter,
    Scenes::FairCooking,    Scenes::FairFeeding,   Scenes::FairFind,     Scenes::FairSorter,
    Scenes::ForestFeeding,  Scenes::ForestFind,    Scenes::ForestSorter, Scenes::Jukebox,
};

// Scenes without an entry fall back to `_defaultBackScene`.
const std::map<Scenes, Scenes> BackButtonController::_overrideBackableScene{
    {Scenes::LevelSelection, Scenes::MainMenu},
};

void BackButtonController::Awake() {
    // A copy leaves before it subscribes or touches the button, so `subscribed_` stays false and
    // its OnDestroy won't remove a handler it never added.
    if (BackButtonController* live = Instance(); live && live != this) {
        eng::Destroy(&gameObject());
        return;
    }
    instance_ = this;
    if (_backButton) _backButton->onClick.AddListener(eng::Bind(this, &BackButtonController::OnPressBack));
    gameObject().MarkPersistent();
    // Filled here because the picture's name is scene data of the instance; it must precede
    // Layout, which reads the map.
    _overrideBackableSprites[Scenes::LevelSelection] = _homeSprite;
    // The scene already on screen is laid out at once, without waiting for a load event.
    Layout();
    eng::Engine::Current().Scenes().sceneLoaded.Add(eng::Bind(this, &BackButtonController::OnSceneLoaded));
    subscribed_ = true;
}

void BackButtonController::OnDestroy() {
    if (subscribed_)
        eng::Engine::Current().Scenes().sceneLoaded.Remove(
            eng::Bind(this, &BackButtonController::OnSceneLoaded));
    fade_.Kill();
}

void BackButtonController::ResetForNewRun() {
    // With the handle empty, the next button to wake becomes the live one instead of destroying
    // itself as a copy.
    instance_ = nullptr;
    OnBackPressed.Clear();
}

void BackButtonController::OnSceneLoaded(const eng::SceneInfo&, eng::LoadSceneMode) {
    Layout();
}

bool BackButtonController::IsDevelopmentScene() const {
    // Compares names, since these scenes have no value in the Scenes list to look up.
    const std::string name = Quillo::SceneManagement::SceneLoaderBase::GetCurrentSceneName();
    return std::find(developmentScenes.begin(), developmentScenes.end(), name) != developmentScenes.end();
}

Scenes BackButtonController::TargetScene(Scenes current) const {
    // Tested first, so the tables are not asked about a development scene. Otherwise
    // LevelSelection gives MainMenu, and CafeFind, which has no override, gives LevelSelection.
    if (IsDevelopmentScene()) return Scenes::MainMenu;
    const auto it = _overrideBackableScene.find(current);
    return it != _overrideBackableScene.end() ? it->second : _defaultBackScene;
}

void BackButtonController::Layout() {
    eng::Button* button = _backButton.Get();
    if (!button) {
        eng::Log::Error("BackButtonController: no button to lay out");
        return;
    }
    const Scenes current = Quillo::SceneLoader::GetCurrentScene();
    const bool development = IsDevelopmentScene();

    const auto corner = overridedPositions.find(current);
    // CafeCooking has an override and lands in the bottom right; CafeFind has none and takes the
    // default, the upper left.
    const AnchorPos& place =
        positions.at(corner != overridedPositions.end() ? corner->second : _defaultPosition);
    if (auto* rect = button->gameObject().GetComponent<eng::RectTransform>()) {
        rect->SetAnchors(place.anchor, place.anchor);
        // With the pivot on the same corner as the anchor, the offset is measured from the
        // button's own corner, so its size doesn't change the gap.
        rect->SetPivot(place.anchor);
        rect->SetAnchoredPosition(place.pos);
    }

    // Undoes a Hide, also one still fading.
    fade_.Kill();
    button->interactable = true;
    auto* image = button->gameObject().GetComponent<eng::Image>();
    if (image) {
        image->color = eng::Color::White();
        // A development scene borrows the level selection's key and so gets the home picture; a
        // scene without an entry gets the back picture.
        const auto sprite = _overrideBackableSprites.find(development ? Scenes::LevelSelection : current);
        image->sprite = sprite != _overrideBackableSprites.end() ? sprite->second : _backSprite;
    }

    const bool backable = development || std::find(_backableScenes.begin(), _backableScenes.end(), current) !=
                                             _backableScenes.end();
    button->gameObject().SetActive(backable);
}

void BackButtonController::Hide() {
    eng::Button* button = _backButton.Get();
    if (!button) return;
    // Taps stop at once, not when the fade ends; the object itself stays active.
    button->interactable = false;
    fade_.Kill();
    if (auto* image = button->gameObject().GetComponent<eng::Image>())
        fade_ = eng::tween::GraphicFade(*image, 0, 0.5f);
}

void BackButtonController::Show() {
    eng::Button* button = _backButton.Get();
    if (!button) return;
    fade_.Kill();
    auto* image = button->gameObject().GetComponent<eng::Image>();
    // With no image there is nothing to fade, so taps are enabled right away rather than on a
    // completion that would not come.
    if (!image) {
        button->interactable = true;
        return;
    }
    fade_ = eng::tween::GraphicFade(*image, 1, 0.5f);
    // Taps come back only through this completion, so a half faded-in button does not respond yet.
    fade_.OnComplete(eng::Bind(this, &BackButtonController::EnableTaps));
}

void BackButtonController::EnableTaps() {
    // Fetches the button again, because it may have been destroyed during the fade.
    if (eng::Button* button = _backButton.Get()) button->interactable = true;
}

void BackButtonController::OnPressBack() {
    // A second transition would be refused anyway; clearing the cafe state or clicking for a tap
    // that changes nothing would leave the pizza loop half reset.
    if (Quillo::SceneManagement::SceneLoaderBase::IsLoadingLevel()) return;
    if (AudioPlayer* player = AudioPlayer::Instance()) player->Play("knopka", 0, 1, false);
    // Handlers run before the cafe state is cleared and the switch begins, so they still see the
    // scene as the player left it.
    OnBackPressed.Invoke();
    Pastelle::Settings::CafeSettings::ReleseCafeSorter();
    Quillo::SceneLoader::SwitchToScene(TargetScene(Quillo::SceneLoader::GetCurrentScene()), -1);
}
