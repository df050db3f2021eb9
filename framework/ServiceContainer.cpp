#include "framework/ServiceContainer.h"

namespace Quillo {

void ServiceContainer::CheckContainer() {
    if (container_) return;
    eng::GameObject* root = eng::GameObject::Create("ServiceContainer");
    root->MarkPersistent();
    container_ = root;
    // The UI event dispatcher and its input module join this object when the engine's UI offers them.
    eng::GameObject::Create("EventSystem", root);
}

void ServiceContainer::CheckCanvas() {
    CheckContainer();
    if (canvas_) return;
    // A screen-space overlay at sorting order 32766; its canvas components join when the engine's UI
    // offers them.
    eng::GameObject* canvas = eng::GameObject::Create("ServiceCanvas", container_.Get());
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

bool ServiceContainer::HasContainer() { return static_cast<bool>(container_); }
bool ServiceContainer::HasCanvas() { return static_cast<bool>(canvas_); }

eng::GameObject* ServiceContainer::Instantiate(const eng::GameObject* original) {
    return eng::Instantiate(original, container());
}

eng::GameObject* ServiceContainer::InstantiateUI(const eng::GameObject* original, bool first) {
    eng::GameObject* copy = eng::Instantiate(original, canvas_container());
    if (copy && first) copy->SetSiblingIndex(0);
    return copy;
}

void ServiceContainer::ResetForNewRun() {
    container_.Reset();
    canvas_.Reset();
}

}  // namespace Quillo

#include "engine/core/Log.h"
#include "framework/AgentObject.h"

namespace Quillo {

void DestroyServiceObject(eng::GameObject* obj, float delay) {
    if (!obj) return;
    if (obj == ServiceContainer::container_for_check()) {
        eng::Log::Error("It is impossible to destroy a service container!");
        return;
    }
    eng::Destroy(obj, delay);
}

}  // namespace Quillo
