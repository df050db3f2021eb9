#pragma once
// The persistent hint pointer: a sprite that pops up where a scene asks and pulses until hidden. One
// per run, kept across scene loads; its pointer object is made anew in every scene.
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"

class HelperController : public eng::Component {
public:
    static constexpr const char* kHelperTemplate = "Game/Prefabs/HelperPrefab";
    static constexpr const char* kObjectName = "HelperInstance";

    // The one instance; none until a Show or Hide makes it.
    static HelperController* _instance() { return instance_.Get(); }

    // After `delay` seconds of unscaled time: `onShow`, then the pointer at `position` with `rotation`,
    // order `drawOrder`, `color` (green when none) and `sprite` (the template's when none) grows from
    // zero to `scale` in 0.3 s and punches by `punchAmount` (0.2 each axis when none) every second.
    static void Show(float delay, eng::Vector3 position, int drawOrder, eng::Vector3 scale,
                     eng::Quaternion rotation, std::optional<eng::Color> color = std::nullopt,
                     std::function<void()> onShow = {}, std::shared_ptr<eng::Sprite> sprite = nullptr,
                     std::optional<eng::Vector3> punchAmount = std::nullopt);
    // Cancels a pending show, stops the pointer's tween and hides it.
    static void Hide();

    // The pointer of the current scene (none when the template is missing).
    eng::GameObject* helperInstance() const { return _helperInstance.Get(); }

    void Awake() override;
    void OnDestroy() override;

    static void ResetForNewRun() { instance_ = {}; }

private:
    static HelperController& Ensure();
    void MakePointer();
    void OnSceneLoaded(const eng::SceneInfo& scene, eng::LoadSceneMode mode);
    void ShowNow(eng::Vector3 position, int drawOrder, eng::Vector3 scale, eng::Quaternion rotation,
                 std::optional<eng::Color> color, const std::function<void()>& onShow,
                 const std::shared_ptr<eng::Sprite>& sprite, std::optional<eng::Vector3> punchAmount);

    static inline eng::Ref<HelperController> instance_;
    eng::Ref<eng::GameObject> _helperPrefab;  // owned by the template library
    eng::Ref<eng::GameObject> _helperInstance;
    std::shared_ptr<eng::Sprite> _defaultSprite;
    eng::Tween _helperTween;
    eng::Tween _showTimerTween;
    bool subscribed_ = false;
};
