/*
 * Keeps a static pool of fingers cloned from one template, and a weak list of tutorials that can
 * be stopped together. Lookups run Init first, then scan the pool, and clone only when the scan
 * finds no free finger. A finger leaves here marked as held, and whoever took it must release it
 * before the pool can hand it out again.
 */
#include "game_core/tutorial/FingerManager.h"

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/SceneData.h"
#include "engine/scene/GameObject.h"
#include "game_core/tutorial/FingerTutorial.h"
#include "game_core/tutorial/FingerUtils.h"

namespace Quillo_Tutorials {

void FingerManager::Init() {
    if (initialized) return;
    // Set before the lookup, so a missing template is not searched for again until ResetForNewRun
    // clears the flag.
    initialized = true;
    fingerTemplate = eng::Engine::Current().Templates().Get(kFingerTemplate);
    const Finger* finger = fingerTemplate ? fingerTemplate->GetComponent<Finger>() : nullptr;
    const eng::SkeletonAnimation* skeleton = finger ? finger->skeleton.Get() : nullptr;
    if (!finger)
        eng::Log::Error("Finger template '" + std::string(kFingerTemplate) + "' with a Finger is missing");
    const auto data = skeleton ? skeleton->Data() : nullptr;
    // Null data is passed on too: each length then falls back to 1 second.
    FingerUtils::Init(data.get());
}

void FingerManager::PrepareForScene() {
    // Content without fingers stays quiet here; its first hint reports the missing template.
    if (!initialized && !eng::Engine::Current().Templates().Get(kFingerTemplate)) return;
    Init();
    if (!fingerTemplate) return;
    // The loop below dereferences each entry, so dead ones must go first.
    std::erase_if(fingerList, [](const eng::Ref<Finger>& f) { return !f.IsAlive(); });
    // Room for a scene's second and third finger, made mid-game.
    fingerList.reserve(4);
    for (const eng::Ref<Finger>& f : fingerList)
        if (f->isAvaliable()) return;
    if (Finger* finger = CreateNewFinger()) {
        // Its skeleton is read now rather than by the first gesture.
        if (const eng::SkeletonAnimation* skeleton = finger->skeleton.Get()) (void)skeleton->Data();
        // CreateNewFinger returns a held finger; without this release the scene would start with
        // none free.
        finger->Release();
    }
}

Finger* FingerManager::GetAvaliableFinger() {
    Init();
    for (std::size_t i = 0; i < fingerList.size();) {
        Finger* finger = fingerList[i].Get();
        if (!finger) {
            // The next entry slides into index i, so i stays put. Entries after the finger that is
            // returned are not checked.
            fingerList.erase(fingerList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (finger->isAvaliable()) {
            finger->Ocupy();
            return finger;
        }
        ++i;
    }
    return CreateNewFinger();
}

Finger* FingerManager::CreateNewFinger() {
    Init();
    eng::GameObject* object = fingerTemplate ? eng::Instantiate(fingerTemplate) : nullptr;
    Finger* finger = object ? object->GetComponent<Finger>() : nullptr;
    if (!finger) {
        if (object) eng::Destroy(object);
        eng::Log::Error("FingerManager: no finger could be made from '" + std::string(kFingerTemplate) + "'");
        return nullptr;
    }
    fingerList.emplace_back(finger);
    finger->Release();
    finger->Ocupy();
    return finger;
}

void FingerManager::Add(const std::shared_ptr<FingerTutorial>& tutorial) {
    allTutorials.push_back(tutorial);
}

void FingerManager::KillAll() {
    // Stopping may register more; those wait for the next call.
    std::vector<std::weak_ptr<FingerTutorial>> registered;
    registered.swap(allTutorials);
    // The locked pointer keeps a tutorial alive until its Stop returns.
    for (const auto& entry : registered)
        if (auto tutorial = entry.lock()) tutorial->Stop();
}

void FingerManager::ResetForNewRun() {
    fingerTemplate = nullptr;
    fingerList.clear();
    allTutorials.clear();
    initialized = false;
}

}  // namespace Quillo_Tutorials
