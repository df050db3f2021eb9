/*
 * Shows one reusable pointer object at a given place after a delay. Ensure creates the single
 * controller on demand; Awake registers it, reads the template and subscribes to scene loads, so
 * that each newly active scene gets its own hidden pointer. Show starts a timer that leads to
 * ShowNow, which places the pointer, grows it and then makes it pulse until Hide.
 */
#include "game_core/tutorial/HelperController.h"

#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/SceneData.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game_core/common/Extensions.h"

HelperController& HelperController::Ensure() {
    // Awake sets instance_ while the component is being added, and the next line depends on that.
    if (!instance_) eng::GameObject::Create(kObjectName)->AddComponent<HelperController>();
    instance_->gameObject().SetName(kObjectName);
    return *instance_;
}

void HelperController::Awake() {
    // A second controller removes its object and returns before subscribing, so the first one's
    // pointer and subscription are untouched.
    if (instance_ && instance_.Get() != this) {
        eng::Destroy(&gameObject());
        return;
    }
    instance_ = eng::Ref<HelperController>(this);
    _helperPrefab = eng::Ref<eng::GameObject>(eng::Engine::Current().Templates().Get(kHelperTemplate));
    if (!_helperPrefab) {
        eng::Log::Error(std::string("HelperController: the pointer template \"") + kHelperTemplate +
                        "\" is missing");
    } else if (auto* sprite = _helperPrefab->GetComponent<eng::SpriteRenderer>()) {
        _defaultSprite = sprite->GetSprite();
    }
    // The controller outlives scene changes, while its pointer is made again for the new scene.
    gameObject().MarkPersistent();
    eng::Engine::Current().Scenes().sceneLoaded.Add(eng::Bind(this, &HelperController::OnSceneLoaded));
    subscribed_ = true;
    MakePointer();
}

void HelperController::OnDestroy() {
    if (subscribed_)
        eng::Engine::Current().Scenes().sceneLoaded.Remove(eng::Bind(this, &HelperController::OnSceneLoaded));
}

void HelperController::OnSceneLoaded(const eng::SceneInfo&, eng::LoadSceneMode) {
    MakePointer();
}

void HelperController::MakePointer() {
    if (!_helperPrefab) return;
    // A helper made during a scene's creation hears that scene's load notice too: one pointer is enough.
    if (_helperInstance && _helperInstance->GetScene() == eng::Engine::Current().Scenes().ActiveScene())
        return;
    _helperInstance = eng::Ref<eng::GameObject>(eng::Instantiate(_helperPrefab.Get()));
    _helperInstance->SetActive(false);
}

void HelperController::Show(float delay, eng::Vector3 position, int drawOrder, eng::Vector3 scale,
                            eng::Quaternion rotation, std::optional<eng::Color> color,
                            std::function<void()> onShow, std::shared_ptr<eng::Sprite> sprite,
                            std::optional<eng::Vector3> punchAmount) {
    HelperController& helper = Ensure();
    const eng::Ref<HelperController> self(&helper);
    // The timer holds a checked reference, so it does nothing if the controller is gone when it
    // fires. Unscaled time keeps the delay running while game time is slowed or stopped.
    helper._showTimerTween = eng::tween::DelayedCall(
        delay,
        [self, position, drawOrder, scale, rotation, color, onShow = std::move(onShow),
         sprite = std::move(sprite), punchAmount] {
            if (self) self->ShowNow(position, drawOrder, scale, rotation, color, onShow, sprite, punchAmount);
        },
        eng::TimeMode::Unscaled);
}

void HelperController::ShowNow(eng::Vector3 position, int drawOrder, eng::Vector3 scale,
                               eng::Quaternion rotation, std::optional<eng::Color> color,
                               const std::function<void()>& onShow,
                               const std::shared_ptr<eng::Sprite>& sprite,
                               std::optional<eng::Vector3> punchAmount) {
    // Runs before the pointer is looked up, so the callback fires even when there is no pointer to
    // show.
    if (onShow) onShow();
    eng::GameObject* pointer = _helperInstance.Get();
    if (!pointer) return;
    if (auto* renderer = pointer->GetComponent<eng::SpriteRenderer>()) {
        // The same pointer is reused, so a call without a sprite must put the default back over
        // one set earlier. Without a color it turns opaque green.
        renderer->SetSprite(sprite ? sprite : _defaultSprite);
        renderer->SetSortingOrder(drawOrder);
        renderer->SetColor(color.value_or(eng::Color{0, 1, 0, 1}));
    }
    eng::Transform& t = pointer->transform();
    t.SetPosition(position);
    t.SetRotation(rotation);
    // Starts at zero so that the tween below grows it to the requested scale in 0.3 seconds.
    t.SetLocalScale(eng::Vector3::Zero());
    pointer->SetActive(true);
    const eng::Ref<HelperController> self(this);
    const eng::Vector3 punch = punchAmount.value_or(eng::Vector3{0.2f, 0.2f, 0.2f});
    _helperTween = eng::tween::Scale(t, scale, 0.3f).OnComplete([self, punch] {
        if (!self || !self->_helperInstance) return;
        // The endless pulse takes over the same handle, so Hide needs to kill only one tween
        // whichever phase is running.
        self->_helperTween = eng::tween::PunchScale(self->_helperInstance->transform(), punch, 1.0f,
                                                    {.vibrato = 1, .elasticity = 1})
                                 .SetLoops(-1);
    });
}

// Cancels a show still waiting on its delay as well as a visible pointer. The timer is killed
// before the pointer is hidden, so it cannot bring the pointer back. Calling this with no
// controller creates one.
void HelperController::Hide() {
    HelperController& helper = Ensure();
    Extensions::Extensions::KillIfPlaying(helper._showTimerTween, false);
    Extensions::Extensions::KillIfPlaying(helper._helperTween, false);
    if (helper._helperInstance) helper._helperInstance->SetActive(false);
}
