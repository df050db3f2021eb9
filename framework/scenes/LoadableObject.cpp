/*
 * Runs a loadable's steps and settles when they run: at once on the persistent host, in the queue
 * of the next scene change, or through a scene offer that queues the object when a matching change
 * comes. Two flags link these ways: DefaultLoader sets loadPrepared when it starts and isDone_
 * when the steps have ended, and GetEnumerator reads loadPrepared to choose between running the
 * loader and waiting for it. Queueing and starting go through Self, which logs an error when no
 * shared_ptr holds the object.
 */
#include "framework/scenes/LoadableObject.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/WebAddress.h"
#include "framework/core/CoroutineHandler.h"
#include "framework/core/Utils.h"
#include "framework/scenes/LoadableQueue.h"
#include "framework/scenes/SceneLoaderBase.h"

namespace Quillo {

LoadableObject::LoadableObject(std::string identifier) : identifier_(std::move(identifier)) {}

std::shared_ptr<LoadableObject> LoadableObject::Self(const char* action) {
    if (auto self = std::static_pointer_cast<LoadableObject>(weak_from_this().lock())) return self;
    eng::Log::Error(std::string("LoadableObject '") + identifier_ + "' is not held by a shared_ptr, so " +
                    action + " cannot keep it; make it with std::make_shared.");
    return nullptr;
}

// The pointer is taken by value, so the coroutine itself keeps the object alive until its steps
// have ended, even if everyone else lets go.
eng::Co LoadableObject::DefaultLoader(std::shared_ptr<LoadableObject> self) {
    self->isDone_ = false;
    self->loadPrepared = true;
    std::shared_ptr<eng::IRoutine> steps;
    try {
        steps = self->GetInstruction();
    } catch (...) {
        // After a throw, steps stays null and the loader runs on to mark the object done, so that
        // nothing waits for it forever.
        Utils::LogCurrentException(LoadableQueue::kLoadableTag);
    }
    if (steps) co_yield eng::Wait::For(std::move(steps));
    // loadPrepared was set above; finding it false here means it was cleared while the steps ran,
    // and their result no longer counts.
    if (self->loadPrepared) self->isDone_ = true;
}

LoadableObject& LoadableObject::LoadAsync() {
    if (isDone_ || loadPrepared) return *this;
    auto self = Self("LoadAsync");
    if (!self) return *this;
    loadMode = modeLoadAsync;
    CoroutineHandler::Start(DefaultLoader(std::move(self)), false);
    return *this;
}

LoadableObject& LoadableObject::LoadForNextScene() {
    if (isDone_) {
        eng::Log::Error("LoadableObject already loaded, but you try call LoadForNextScene().");
        return *this;
    }
    if (auto self = Self("LoadForNextScene")) LoadableQueue::AddLoadable(std::move(self));
    return *this;
}

LoadableObject& LoadableObject::LoadOnZeroScene() {
    if (isDone_) {
        eng::Log::Error("LoadableObject already loaded, but you try call LoadOnZeroScene().");
        return *this;
    }
    using SceneManagement::SceneLoaderBase;
    const bool inLaunchScene = SceneLoaderBase::GetCurrentSceneName() == SceneLoaderBase::zero_scene;
    // The loader is started before queueing; once it has set loadPrepared, GetEnumerator gives the
    // queue a wait instead of a second load.
    if (!loadPrepared && !inLaunchScene) LoadAsync();
    if (auto self = Self("LoadOnZeroScene")) LoadableQueue::AddLoadable(std::move(self));
    return *this;
}

namespace {
bool ListedOrEmpty(const std::vector<std::string>& scenes, const std::string& scene) {
    return scenes.empty() || std::find(scenes.begin(), scenes.end(), scene) != scenes.end();
}
}  // namespace

LoadableObject& LoadableObject::SetNecessaryFor(std::vector<std::string> necessary_for_scenes) {
    if (isDone_) return *this;
    auto self = Self("SetNecessaryFor");
    if (!self) return *this;
    using SceneManagement::SceneLoaderBase;
    if (SceneLoaderBase::IsLoadingLevel() &&
        ListedOrEmpty(necessary_for_scenes, SceneLoaderBase::GetTargetSceneName())) {
        LoadableQueue::AddLoadable(self);
        // dependent_scenes still holds the earlier tie here, and it must be replaced last: with
        // the new list already in place, a first call would look like a repeat and never add the
        // offer.
        if (dependent_scenes) SceneLoaderBase::RemoveOffer(this);
    } else if (!dependent_scenes) {
        SceneLoaderBase::AddOffer(self);
    }
    dependent_scenes = std::move(necessary_for_scenes);
    return *this;
}

LoadableObject& LoadableObject::ClearNecessaryAll() {
    if (isDone_) return *this;
    SceneManagement::SceneLoaderBase::RemoveOffer(this);
    if (auto self = Self("ClearNecessaryAll")) LoadableQueue::RemoveLoadable(self);
    dependent_scenes.reset();
    return *this;
}

SceneManagement::OfferReply LoadableObject::TryShow(const std::string& current_scene,
                                                    const std::string& target_scene) {
    // Reloading the same scene queues nothing. An untied object would match every scene through
    // the empty list, but IsValid is false for it.
    if (current_scene != target_scene &&
        ListedOrEmpty(dependent_scenes.value_or(std::vector<std::string>{}), target_scene))
        if (auto self = Self("TryShow")) LoadableQueue::AddLoadable(std::move(self));
    return SceneManagement::OfferReply::Skipped;
}

// The set is empty both for an untied object and for one tied to every scene; dependent_scenes
// tells them apart.
std::set<std::string> LoadableObject::ScenesList() {
    if (!dependent_scenes) return {};
    return {dependent_scenes->begin(), dependent_scenes->end()};
}

std::shared_ptr<eng::IRoutine> LoadableObject::GetEnumerator() {
    loadMode = modeLoadForNextScene;
    auto self = Self("GetEnumerator");
    if (!self) return nullptr;
    if (!loadPrepared) return std::make_shared<eng::Co>(DefaultLoader(std::move(self)));
    // If that load has already finished, the wait ends at its first step.
    return std::make_shared<WaitUntilDone>(std::move(self));
}

std::optional<std::string> LoadableObject::GetProgressBytesString() const {
    if (content_length == 0) return std::string();
    // Worked out in double, since a float would lose bytes on large sizes. Progress 0.75 of 2048
    // gives 1536, shown as "1.5/2 Kb".
    const auto current =
        static_cast<std::int64_t>(static_cast<double>(progress()) * static_cast<double>(content_length));
    return BytesToString(current, content_length);
}

std::string LoadableObject::BytesToString(std::int64_t current, std::int64_t total) {
    static constexpr const char* kUnits[] = {"b", "Kb", "Mb", "Gb"};
    // The largest power of 1024 not above the total, counted exactly; sizes past the last unit stay in it.
    int power = 0;
    double scale = 1;
    // The total alone picks the unit for both numbers: 512 of 2048 is "0.5/2 Kb". A total of 1023
    // stays in bytes, and 1024 becomes 1 Kb.
    while (power < 3 && static_cast<double>(total) >= scale * 1024.0) {
        scale *= 1024.0;
        ++power;
    }
    // Two decimals, halves to even (the default rounding mode), in the shortest form ("1.5", "2").
    const auto round2 = [scale](std::int64_t n) {
        // Adding 0.0 turns a negative zero into a plain one, so a tiny negative count does not
        // print as "-0".
        return std::nearbyint(static_cast<double>(n) / scale * 100.0) / 100.0 + 0.0;
    };
    return fmt::format("{}/{} {}", round2(current), round2(total), kUnits[power]);
}

bool LoadableObject::IsValidURL() const {
    try {
        // An empty answer means no objection to the address; an exception during the check counts
        // as not valid.
        return eng::CheckWebAddress(identifier_).empty();
    } catch (...) {
        return false;
    }
}

float LoadableObject::LoadableEnumerator::progress() const {
    // Follows the game clock and says nothing about the steps: at 5 s, 5 * 0.3 = 1.5 and the
    // fraction 0.5 is returned. Without a running engine it stays 0.
    const double t = (eng::Engine::HasCurrent() ? eng::Engine::Current().Time().Time() : 0.0) * 0.3;
    return static_cast<float>(t - std::floor(t));
}

}  // namespace Quillo
