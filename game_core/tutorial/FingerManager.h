#pragma once
// The pool and registry of fingers: a free finger is reused, a new one made only when none is free.
// A finger object belongs to the scene active when it was made; destroyed ones are dropped when a
// free finger is next looked for.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "game_core/tutorial/Finger.h"

namespace eng {
class GameObject;
}

namespace Quillo_Tutorials {

class FingerTutorial;

class FingerManager {
public:
    static constexpr std::string_view kFingerTemplate = "FingerTutorial/Prefabs/FingerPrefab";

    // Loads the template and measures the animation lengths; later calls do nothing.
    static void Init();
    // Called as each scene finishes loading: the template and its skeleton are read (once a run) and
    // the new scene gets one free, hidden finger, so that its first hint reads no file and makes no
    // object. A broken finger template is reported here, at the load; content with no finger template
    // at all is quiet until its first hint.
    static void PrepareForScene();
    // A free finger, now held (a new hidden one when none is free). None only when the template is
    // missing (logged).
    static Finger* GetAvaliableFinger();
    static Finger* CreateNewFinger();
    // Registered tutorials are held weakly: one that is gone is skipped.
    static void Add(const std::shared_ptr<FingerTutorial>& tutorial);
    // Stops every registered tutorial in registration order, then empties the registry.
    static void KillAll();

    static const std::vector<eng::Ref<Finger>>& Fingers() { return fingerList; }
    static void ResetForNewRun();

private:
    static inline eng::GameObject* fingerTemplate = nullptr;  // the template library's prototype
    static inline std::vector<eng::Ref<Finger>> fingerList;
    static inline std::vector<std::weak_ptr<FingerTutorial>> allTutorials;
    static inline bool initialized = false;
};

}  // namespace Quillo_Tutorials
