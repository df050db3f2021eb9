#pragma once
// The persistent root object of the framework's single-instance services ("ServiceContainer", kept
// across every scene load) and its overlay canvas ("ServiceCanvas"). Both are made on first use.
#include "engine/Engine.h"
#include "engine/scene/GameObject.h"

namespace Quillo {

class ServiceContainer {
public:
    // The root object; made first when it does not exist. Owned by the persistent scene.
    static eng::GameObject* container();
    // The service canvas object (an overlay canvas at sorting order 32766); made first (with the root)
    // when it does not exist.
    static eng::GameObject* canvas_container();
    static bool HasContainer();
    static bool HasCanvas();

    // Adds a new component of type T to the root object.
    template <class T>
    static T* AddComponent() {
        return container()->AddComponent<T>();
    }
    // Copies the template as a child of the root object.
    static eng::GameObject* Instantiate(const eng::GameObject* original);
    // Copies the UI template into the service canvas; `first` makes the copy the canvas's first child
    // (drawn beneath the others).
    static eng::GameObject* InstantiateUI(const eng::GameObject* original, bool first);

    static void ResetForNewRun();
    // The root when it exists (no creation).
    static eng::GameObject* container_for_check() { return container_.Get(); }

private:
    static void CheckContainer();
    static void CheckCanvas();
    static inline eng::Ref<eng::GameObject> container_;
    static inline eng::Ref<eng::GameObject> canvas_;
};

}  // namespace Quillo
