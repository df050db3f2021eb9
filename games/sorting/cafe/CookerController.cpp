/*
 * Shows and hides the pizza pictures when the cook's clips call in, and reaches the steam effects
 * through CafeSorterController::Instance at the moment of the call instead of keeping its own
 * references.
 */
#include "games/sorting/cafe/CookerController.h"

#include "engine/render/ParticleSystem.h"
#include "games/feeding/cafe/CafeObjects.h"
#include "games/sorting/cafe/CafeSorterController.h"

namespace Pastelle::Controllers {

using Pastelle::Cafe::SetActive;

namespace {
// Gives null for an empty reference as well as for an object without particles, so one test at the
// call covers both.
eng::ParticleSystem* ParticlesOf(const eng::Ref<eng::GameObject>& object) {
    return object ? object->GetComponent<eng::ParticleSystem>() : nullptr;
}
}  // namespace

void CookerController::ActivatePizzaInsStove() {
    SetActive(pizzaInStove.Get(), true);
}

void CookerController::DectivatePizzaInsStove() {
    SetActive(pizzaInStove.Get(), false);
    // The cook lives in the delivery scene, so its controller is there whenever its clips run.
    CafeSorterController* scene = CafeSorterController::Instance.Get();
    if (!scene) return;
    if (eng::ParticleSystem* oven = ParticlesOf(scene->steanOnStoove)) oven->Stop();
    if (eng::ParticleSystem* shovel = ParticlesOf(scene->steam)) shovel->Play();
}

void CookerController::ActivatePizzInPack() {
    SetActive(pizzaInPack.Get(), true);
    // The picture in the box appears even without a controller; just the steam step depends on it.
    if (CafeSorterController* scene = CafeSorterController::Instance.Get())
        SetActive(scene->steam.Get(), false);
}

void CookerController::DeactivatePizzaInStove() {
    SetActive(pizzaInPack.Get(), false);
}

}  // namespace Pastelle::Controllers
