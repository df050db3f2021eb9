/*
 * Builds the services' root object and overlay canvas on demand and keeps references to both in
 * static members. The accessors run the Check methods first, so the copying methods have a parent
 * to attach to, while the Has methods and container_for_check only look. DestroyServiceObject is
 * the guarded way to destroy an object, as it refuses the root.
 */
#include "framework/core/ServiceContainer.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace Quillo {

void ServiceContainer::CheckContainer() {
    if (container_) return;
    eng::GameObject* root = eng::GameObject::Create("ServiceContainer");
    // The event system and the canvas are created as children of this root, so they persist with
    // it.
    root->MarkPersistent();
    container_ = root;
    // The UI event dispatcher (pointer and keyboard input are always on in the engine's UI).
    eng::GameObject::Create("EventSystem", root)->AddComponent<eng::EventSystem>();
}

void ServiceContainer::CheckCanvas() {
    // The root must exist first because the canvas is created as its child.
    CheckContainer();
    if (canvas_) return;
    // A screen-space overlay above every scene canvas, scaled with the screen (expand).
    eng::GameObject* canvas = eng::GameObject::Create("ServiceCanvas", container_.Get());
    canvas->AddComponent<eng::RectTransform>();
    auto* c = canvas->AddComponent<eng::Canvas>();
    c->renderMode = eng::CanvasRenderMode::ScreenSpaceOverlay;
    c->sortingOrder = 32766;
    auto* scaler = canvas->AddComponent<eng::CanvasScaler>();
    scaler->uiScaleMode = eng::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->screenMatchMode = eng::CanvasScaler::MatchMode::Expand;
    canvas_ = canvas;
}

eng::GameObject* ServiceContainer::container() {
    CheckContainer();
    return container_.Get();
}

eng::GameObject* ServiceContainer::canvas_container() {
    CheckCanvas();
    return canvas_.Get();
}

bool ServiceContainer::HasContainer() {
    return static_cast<bool>(container_);
}
bool ServiceContainer::HasCanvas() {
    return static_cast<bool>(canvas_);
}

eng::GameObject* ServiceContainer::Instantiate(const eng::GameObject* original) {
    return eng::Instantiate(original, container());
}

eng::GameObject* ServiceContainer::InstantiateUI(const eng::GameObject* original, bool first) {
    eng::GameObject* copy = eng::Instantiate(original, canvas_container());
    if (!copy) return nullptr;
    // The template is read only after the copy is known to exist. The position is carried over
    // once the copy is under the canvas, and only if both have a RectTransform.
    const auto* from = original->GetComponent<eng::RectTransform>();
    if (auto* to = copy->GetComponent<eng::RectTransform>(); from && to)
        to->SetAnchoredPosition(from->anchoredPosition);
    if (first) copy->SetSiblingIndex(0);
    return copy;
}

void ServiceContainer::ResetForNewRun() {
    // Drops the references without destroying the objects here; the next accessor call builds a
    // new root or canvas.
    container_.Reset();
    canvas_.Reset();
}

}  // namespace Quillo

#include "engine/core/Log.h"
#include "framework/core/AgentObject.h"

namespace Quillo {

void DestroyServiceObject(eng::GameObject* obj, float delay) {
    if (!obj) return;
    // Uses the lookup that creates nothing, so destroying an object never brings a root into
    // being.
    if (obj == ServiceContainer::container_for_check()) {
        eng::Log::Error("It is impossible to destroy a service container!");
        return;
    }
    eng::Destroy(obj, delay);
}

}  // namespace Quillo
