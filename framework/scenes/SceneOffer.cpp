/*
 * Decides when an offer redirects a scene change and brings the application back afterwards.
 * TryShow runs the checks and, on success, points the running transition at the offer's scene,
 * while the loader remembers the wanted scene; OnComplete later goes through SceneOfferExtension
 * to continue there. The sleepless offer uses the same walk only as a signal to set the device's
 * sleep timeout and always answers Skipped.
 */
#include "framework/scenes/SceneOffer.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "framework/core/Utils.h"
#include "framework/scenes/SceneLoaderBase.h"
#include "framework/scenes/TransitionHandler.h"

namespace Quillo::SceneManagement {

namespace {
double GameTime() {
    return eng::Time().Time();
}
}  // namespace

std::string SceneOfferBase::target_scene() const {
    return SceneLoaderBase::GetTargetSceneName();
}

OfferReply SceneOfferBase::TryShow(const std::string& current_scene, const std::string& target_scene) {
    const std::string own = OfferScene();
    // The change already leads to the offer's own scene, so a redirect would suspend that same
    // scene and the return would lead back into it.
    if (target_scene == own) {
        eng::Log::Error("You can't call transition to " + own +
                        "! You must configure offer handler in CustomSettings scripts.");
        return OfferReply::Skipped;
    }
    if (!allowOnSameScene && current_scene == target_scene) return OfferReply::Skipped;
    // OnShow comes after every check, so an override can act in it knowing the offer is due and
    // allowed.
    if (!IsDelayShowPassed(current_scene) || !CanBeShown(current_scene)) return OfferReply::Skipped;
    const OfferReply reply = OnShow(current_scene);
    // Only an offer that did show sends the transition to its scene: a redirect without a suspended
    // scene would leave the child in the offer's scene with no way back.
    if (reply == OfferReply::ShownNoAds) SceneLoaderBase::SetTargetScene(own);
    return reply;
}

bool SceneOfferBase::IsEmpty() {
    // The list is tested first, so an offer with no scenes is empty without a look-up of its scene
    // or the error that may log.
    return IsInvalidScenesList(ScenesList()) || IsInvalidOfferScene(OfferScene());
}

bool SceneOfferBase::IsInvalidOfferScene(const std::string& scene) {
    return scene.empty() || scene == SceneLoaderBase::none_scene || !SceneExistInBuild(scene);
}

bool SceneOfferBase::SceneExistInBuild(const std::string& scene_name) {
    // Inside an editor each name is accepted, so an offer whose scene is absent from the build can
    // still register there.
    if (Utils::isEditor()) return true;
    if (eng::Engine::Current().Scenes().CanLoad(scene_name)) return true;
    if (eng::Engine::Current().App().facts.isDevelopment)
        eng::Log::Error(eng::ShortTypeNameOf(typeid(*this)) + ": scene " + OfferScene() +
                        " in build not found and offer logic is disabled.");
    return false;
}

bool SceneOfferBase::CanBeShown(const std::string& current_scene) {
    if (eng::Engine::Current().App().facts.reachability == eng::NetworkReachability::NotReachable)
        return false;
    return ScenesList().count(current_scene) > 0;
}

float SceneOfferBase::Interval(const std::string& /*current_scene*/) {
    return default_interval;
}

bool SceneOfferBase::IsDelayShowPassed(const std::string& current_scene) {
    // The comparison is strict: completed at 100 with an interval of 65, the offer is due after
    // 165, not at it. With the largest float as interval, the initial lowest value makes the sum
    // 0, so the first show passes once time is above 0; after a completion the sum is out of
    // reach.
    return GameTime() > static_cast<double>(last_show_time) + static_cast<double>(Interval(current_scene));
}

OfferReply SceneOfferBase::OnShow(const std::string& /*current_scene*/) {
    return OfferReply::ShownNoAds;
}

void SceneOfferBase::OnComplete() {
    // The interval runs from completion, not from the show. OnClose comes last, after the way on
    // has been requested, and its reply is ignored.
    last_show_time = static_cast<float>(GameTime());
    SceneOfferExtension::CompleteOffer(this);
    OnClose();
}

void SceneOfferExtension::CompleteOffer(ISceneOffer* offer) {
    if (SceneLoaderBase::Handler active = SceneLoaderBase::GetTransitionHandler()) {
        active->CompleteOffer(offer);
        return;
    }
    // A copy, so the fallback below can replace the name without touching the loader's record.
    // That record is not cleared here; a later offer walk does it.
    std::string suspended = SceneLoaderBase::GetSuspendedSceneName();
    if (suspended.empty()) {
        // Nothing was suspended (the offer's scene was reached another way): the first scene, rather
        // than a refused switch that leaves the application in the offer's scene.
        suspended = SceneLoaderBase::first_scene();
        eng::Log::Warning(SceneLoaderBase::logTag() +
                          "Complete Offer without a suspended scene: going to the first scene " + suspended);
    } else {
        SceneLoaderBase::LogMessage("Complete Offer and continue load: " + suspended);
    }
    SceneLoaderBase::SwitchToScene(suspended, -1);
}

// The sleepless offer.

void SleeplessSceneBaseOffer::SetSleepTimeout(bool neverSleep) {
    eng::Engine::Current().App().sleepTimeout = neverSleep ? eng::Application::kSleepNever : 60;
}

bool SleeplessSceneBaseOffer::IsEmpty() {
    // The timeout is set once, and answering empty keeps this offer out of the walk, where TryShow
    // could turn it back.
    if (IsNeverSleepScreen()) {
        SetSleepTimeout(true);
        return true;
    }
    return ScenesList().empty();
}

bool SleeplessSceneBaseOffer::IsValid() {
    if (!ScenesList().empty()) return true;
    // The walk drops the offer after this answer, so the usual timeout is restored now, while the
    // offer still can.
    SetSleepTimeout(false);
    return false;
}

bool SleeplessSceneBaseOffer::IsNotSleep(const std::string& target_scene) {
    return ScenesList().count(target_scene) > 0;
}

OfferReply SleeplessSceneBaseOffer::TryShow(const std::string& current_scene,
                                            const std::string& target_scene) {
    // With "Level1" listed, entering it keeps the screen awake and leaving for an unlisted scene
    // restores the timeout. Reloading the same scene changes nothing.
    if (target_scene != current_scene) SetSleepTimeout(IsNotSleep(target_scene));
    return OfferReply::Skipped;
}

}  // namespace Quillo::SceneManagement
