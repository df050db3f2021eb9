#pragma once
// Scene offers: small objects that a running transition asks, while the screen is covered, whether they
// want to act on this change of scene. An offer lets the change pass, shows a full-screen ad first (the
// transition waits for it to close), or redirects the transition to a scene of its own and later sends
// the application on to the scene that was asked for.
#include <cstdint>
#include <limits>
#include <set>
#include <string>

namespace Quillo::SceneManagement {

enum class OfferReply : std::uint8_t {
    Skipped = 0,     // nothing shown; the walk goes on
    ShownNoAds = 1,  // redirected the transition to the offer's own scene; the walk ends
    ShowWithAds = 2  // a full-screen ad is showing; the walk ends and the transition waits for it to close
};

class ISceneOffer {
public:
    virtual ~ISceneOffer() = default;
    // Nothing to offer: such an offer is not registered.
    virtual bool IsEmpty() = 0;
    // Asked before each use; false removes the offer from the registry.
    virtual bool IsValid() = 0;
    // Order in the registry; higher is asked first.
    virtual int priority() const = 0;
    virtual OfferReply TryShow(const std::string& current_scene, const std::string& target_scene) = 0;
    // The scenes the offer applies to.
    virtual std::set<std::string> ScenesList() = 0;
    // The offer's own scene; empty when it has none.
    virtual std::string OfferScene() = 0;
};

// The base of offers that redirect to a scene of their own. A subclass names its scene and its list and
// adds conditions to CanBeShown; once its scene has done its work it calls OnComplete, which sends the
// application on to the scene asked for before the redirect.
class SceneOfferBase : public ISceneOffer {
public:
    static constexpr float default_interval = 65.0f;  // seconds of game time

    SceneOfferBase() = default;

    // The running transition's target, else the current scene.
    std::string target_scene() const;

    OfferReply TryShow(const std::string& current_scene, const std::string& target_scene) override;
    bool IsValid() override { return true; }
    // The list is empty, or the offer scene is empty, "None" or not a scene of the application.
    bool IsEmpty() override;
    // The device has an internet connection and the list holds the current scene.
    virtual bool CanBeShown(const std::string& current_scene);
    // Seconds of game time between two shows; the largest float shows once per run.
    virtual float Interval(const std::string& current_scene);
    // Shows the offer (its scene follows); the default answers ShownNoAds.
    virtual OfferReply OnShow(const std::string& current_scene);
    // The offer's scene has done its work: notes the time and continues to the suspended scene.
    virtual void OnComplete();
    virtual OfferReply OnClose() { return OfferReply::Skipped; }

    bool IsDelayShowPassed(const std::string& current_scene);
    static bool IsInvalidScenesList(const std::set<std::string>& scenes) { return scenes.empty(); }
    bool IsInvalidOfferScene(const std::string& scene);
    bool SceneExistInBuild(const std::string& scene_name);

    // Game time (seconds, scaled) of the last completion.
    float last_show_time = std::numeric_limits<float>::lowest();
    // False: a change whose target equals the current scene is skipped.
    bool allowOnSameScene = false;
};

// The return path of a redirecting offer.
class SceneOfferExtension {
public:
    // During a transition: that transition's CompleteOffer. Otherwise a new transition from the offer's
    // scene to the suspended scene (the first scene when nothing was suspended).
    static void CompleteOffer(ISceneOffer* offer);
};

// Keeps the device screen awake in listed scenes. Never asks to show anything.
class SleeplessSceneBaseOffer : public ISceneOffer {
public:
    int priority() const override { return 80; }
    bool IsEmpty() override;
    bool IsValid() override;
    OfferReply TryShow(const std::string& current_scene, const std::string& target_scene) override;
    std::string OfferScene() override { return {}; }

    virtual bool IsNeverSleepScreen() { return false; }
    virtual bool IsNotSleep(const std::string& target_scene);

    // Never, or the usual 60 seconds.
    static void SetSleepTimeout(bool neverSleep);
};

// The sleepless offer the framework marks for registration; its list is empty, so it never registers.
class SleeplessSceneOffer : public SleeplessSceneBaseOffer {
public:
    std::set<std::string> ScenesList() override { return slepless_scenes; }
    std::set<std::string> slepless_scenes;
};

}  // namespace Quillo::SceneManagement
