#pragma once
// The base of the framework's loadables: loads on its own (on the persistent routine host, so that it
// survives a change of scene) or inside the resource phase of the next scene change, and can tie itself
// to target scenes so that a change to one of them waits for it: tied to scenes, it is a scene offer that
// queues itself whenever a transition goes to one of them.
//
// Make one with std::make_shared: queueing and loading need a shared_ptr to the object.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/scenes/ILoadable.h"
#include "framework/scenes/SceneOffer.h"

namespace Quillo {

class LoadableObject : public ILoadable, public SceneManagement::ISceneOffer {
public:
    static constexpr std::uint8_t modeNotLoad = 0;
    static constexpr std::uint8_t modeLoadAsync = 1;
    static constexpr std::uint8_t modeLoadForNextScene = 2;

    explicit LoadableObject(std::string identifier);

    std::string identifier() const override { return identifier_; }
    bool isDone() const override { return isDone_; }
    // Empty when content_length is 0; otherwise "current/total unit".
    std::optional<std::string> GetProgressBytesString() const override;
    // Marks the object as loaded in a resource phase, then gives the default loader, or, when a load has
    // already started, steps that wait until it is done (the load is awaited, not repeated).
    std::shared_ptr<eng::IRoutine> GetEnumerator() override;
    void Dispose() override { isDone_ = true; }

    // The subclass's own load steps. The object counts as done when they end (or throw).
    virtual std::shared_ptr<eng::IRoutine> GetInstruction() = 0;

    // Starts the default loader now, not bound to a scene. Nothing when done or already started.
    LoadableObject& LoadAsync();
    // Queues the object for the next scene change; an error when it is done already.
    LoadableObject& LoadForNextScene();
    LoadableObject& Preload() { return LoadForNextScene(); }
    LoadableObject& SetNecessaryAll() { return LoadForNextScene(); }
    // In the launch scene only queues the object (the first scene change loads it); elsewhere starts it at
    // once and queues it, so that the next scene change waits until it has finished.
    LoadableObject& LoadOnZeroScene();

    // Ties the object to target scenes (empty: every scene). During a transition to one of them it is
    // queued at once; otherwise it becomes a scene offer. Nothing when done.
    LoadableObject& SetNecessaryFor(std::vector<std::string> necessary_for_scenes);
    // Unties it: no longer an offer, taken out of the queue (and disposed there). Nothing when done.
    LoadableObject& ClearNecessaryAll();

    // As a scene offer: queues itself for a change to one of its scenes, and never shows anything.
    int priority() const override { return 40; }
    bool IsEmpty() override { return false; }
    bool IsValid() override { return !isDone_ && dependent_scenes.has_value(); }
    SceneManagement::OfferReply TryShow(const std::string& current_scene,
                                        const std::string& target_scene) override;
    std::set<std::string> ScenesList() override;
    std::string OfferScene() override { return {}; }

    // Shortest decimal forms of both counts in 1024-based units: "1.5/2 Kb", "0/3 Mb".
    static std::string BytesToString(std::int64_t current, std::int64_t total);
    // The identifier is an absolute, well-formed https address.
    bool IsValidURL() const;

    std::uint8_t loadMode = modeNotLoad;
    bool loadPrepared = false;  // the default loader has started
    // The target scenes this object is needed for; none when it is not tied to scenes.
    std::optional<std::vector<std::string>> dependent_scenes;
    std::int64_t content_length = 0;  // bytes; 0: no size to show

    // Load steps given as they are, with a saw-tooth progress (0 to 1 every 3.33 s of game time).
    class LoadableEnumerator;
    // Steps that wait one frame each while the loadable is not done.
    class WaitUntilDone;

protected:
    // This object as the shared_ptr that holds it; none (and an error) when nothing does.
    std::shared_ptr<LoadableObject> Self(const char* action);

    std::string identifier_;
    bool isDone_ = false;

private:
    // Runs GetInstruction's steps to their end, then marks the object done (unless it was reset meanwhile).
    static eng::Co DefaultLoader(std::shared_ptr<LoadableObject> self);
};

class LoadableObject::LoadableEnumerator : public LoadableObject {
public:
    LoadableEnumerator(std::shared_ptr<eng::IRoutine> instruction_, std::string identifier)
        : LoadableObject(std::move(identifier)), instruction(std::move(instruction_)) {}
    float progress() const override;
    std::shared_ptr<eng::IRoutine> GetInstruction() override { return instruction; }

    std::shared_ptr<eng::IRoutine> instruction;
};

class LoadableObject::WaitUntilDone : public eng::IRoutine {
public:
    explicit WaitUntilDone(std::shared_ptr<ILoadable> loadable_) : loadable(std::move(loadable_)) {}
    eng::Wait Step() override {
        return loadable && !loadable->isDone() ? eng::Wait::NextFrame() : eng::Wait::Finished();
    }

    std::shared_ptr<ILoadable> loadable;
};

}  // namespace Quillo
