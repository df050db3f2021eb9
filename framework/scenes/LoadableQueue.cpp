/*
 * Keeps one process-wide list of loadables and a routine that works through it while a scene
 * change waits. ResourcePhase::Step picks the first entry that is not done and returns a
 * HandleLoadable coroutine for it, which drives that entry's steps and reports back into the
 * phase's progress, message and long-wait methods. Once no unfinished entry is left, one further
 * step hides the message, empties the list and finishes. The phase has to be owned by a
 * shared_ptr, because Step calls shared_from_this.
 */
#include "framework/scenes/LoadableQueue.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "framework/core/QuilloSettings.h"
#include "framework/core/Utils.h"
#include "framework/localization/LocalizationManager.h"

namespace Quillo::LoadableQueue {

namespace {

// The list is built on the first call, so code running during static initialisation can already
// queue entries.
std::vector<std::shared_ptr<ILoadable>>& List() {
    static std::vector<std::shared_ptr<ILoadable>> list;
    return list;
}

// The scene loader's debug lines: only with its debug switch on.
void LogDebug(std::string_view text) {
    if (!QuilloSettings::settings().scene_loader_debug) return;
    eng::Log::Info(std::string("SceneLoader ► ").append(text));
}

// The routine of one loadable: runs its step sequences on a stack of its own, so that a step that throws
// drops only its own sequence and the one below goes on.
eng::Co HandleLoadable(std::shared_ptr<ILoadable> loadable, std::shared_ptr<ResourcePhase> phase) {
    LogDebug("Load resources for scene: " + loadable->identifier());
    std::shared_ptr<eng::IRoutine> steps;
    try {
        steps = loadable->GetEnumerator();
    } catch (...) {
        Utils::LogCurrentException(kLoadableTag);
    }
    if (!steps) {
        // Reached when GetEnumerator threw or gave nothing. Step picks the same entry again while
        // it is not done, so this wait spreads the attempts over frames.
        co_yield eng::Wait::EndOfFrame();
        co_return;
    }
    std::vector<std::shared_ptr<eng::IRoutine>> stack;
    stack.reserve(5);
    stack.push_back(std::move(steps));
    while (!stack.empty()) {
        eng::Wait next;
        bool failed = false;
        try {
            next = stack.back()->Step();
        } catch (...) {
            Utils::LogCurrentException(kLoadableTag);
            failed = true;
        }
        // A finished and a throwing sequence are both popped, and the one below continues without
        // a wait in between. With A below B on the stack, a throw in B makes A step next.
        if (failed || next.kind == eng::Wait::Kind::Done) {
            stack.pop_back();
            continue;
        }
        phase->UpdateLoadPercent(loadable->progress());
        if (next.kind == eng::Wait::Kind::Nested) {
            // A nested sequence starts in the same frame.
            if (next.nested) stack.push_back(std::move(next.nested));
            continue;
        }
        // Only real waits reach the caller. The message and the long-wait check follow after
        // resuming, and a loadable without a byte text passes an empty string, which hides the
        // message.
        co_yield std::move(next);
        phase->HandleMessage(loadable->GetProgressBytesString().value_or(std::string()));
        phase->WatchLongWait(*loadable);
    }
    co_yield eng::Wait::EndOfFrame();
}

}  // namespace

void AddLoadable(std::shared_ptr<ILoadable> loadable) {
    if (!loadable || loadable->isDone()) return;
    List().push_back(std::move(loadable));
}

void RemoveLoadable(const std::shared_ptr<ILoadable>& loadable) {
    if (!loadable || loadable->isDone()) return;
    RemoveLoadable(loadable->identifier());
}

void RemoveLoadable(std::string_view identifier) {
    if (identifier.empty()) return;
    auto& list = List();
    // These copies of the shared pointers keep the entries alive until their Dispose has run.
    std::vector<std::shared_ptr<ILoadable>> removed;
    // Taken out first, so that a disposal may queue or remove entries itself.
    std::erase_if(list, [&](const std::shared_ptr<ILoadable>& entry) {
        if (entry->identifier() != identifier) return false;
        removed.push_back(entry);
        return true;
    });
    for (const auto& entry : removed) {
        try {
            entry->Dispose();
        } catch (...) {
            Utils::LogCurrentException(kLoadableTag);
        }
    }
}

const std::vector<std::shared_ptr<ILoadable>>& loaddable_list() {
    return List();
}

bool IsResourcesAreWaiting() {
    auto& list = List();
    // Entries are used without a null check because AddLoadable refuses null. Done entries stay in
    // the list while another one is unfinished, so they still count in the progress share.
    for (const auto& entry : list)
        if (!entry->isDone()) return true;
    list.clear();
    return false;
}

ResourcePhase::ResourcePhase(std::function<void(float)> setProgress) : setProgress_(std::move(setProgress)) {
    const bool russian = LocalizationManager::GetLanguage() == Languages::Language::Russian;
    // The leading blank separates this text from the byte counts that HandleMessage puts before
    // it.
    loading_message = russian ? " Пожалуйста, подождите, скачивается обновление."
                              : " Please wait, the update is downloading.";
    LogDebug("Load resources for scene count: " + std::to_string(List().size()));
}

eng::Wait ResourcePhase::Step() {
    auto& list = List();
    if (!continueLoad) {
        if (service_mes) {
            service_mes.Reset();
            ServiceMessage::Hide(0);
        }
        list.clear();
        LogDebug("Load resources for scene done!");
        return eng::Wait::Finished();
    }
    // Each step scans from the front, so entries queued during a load are found too.
    for (std::size_t a = 0; a < list.size(); ++a) {
        if (!list[a] || list[a]->isDone()) continue;
        // With four entries and a = 2 the share is 0.5, whatever the first two weighed.
        done_percent = static_cast<float>(a) / static_cast<float>(list.size());
        // Starts the wait clock when the entry is picked; picking the same entry again lets it run
        // on.
        WatchLongWait(*list[a]);
        // The coroutine takes both pointers by value, so the loadable and the phase outlive a
        // removal from the queue while it runs.
        return eng::Wait::For(std::make_shared<eng::Co>(HandleLoadable(list[a], shared_from_this())));
    }
    // Nothing left: the phase ends at the next step.
    continueLoad = false;
    return eng::Wait::NextFrame();
}

void ResourcePhase::UpdateLoadPercent(float progress) {
    // An entry removed while it loads can leave the queue empty: count it as one, never divide by 0.
    const float count = static_cast<float>(std::max<std::size_t>(List().size(), 1));
    // With done_percent 0.5, progress 0.5 and four entries the target is 0.625.
    const float target = done_percent + progress / count;
    const float maxStep = eng::Engine::HasCurrent() ? eng::Engine::Current().Time().DeltaTime() : 0.0f;
    const float d = target - load_percent;
    // Snapping to a target within reach prevents overshoot. From 0.5 toward 0.625 with a frame of
    // 0.02 s the value becomes 0.52; it can also move down when the target falls.
    load_percent = std::fabs(d) <= maxStep ? target : load_percent + (d > 0 ? maxStep : -maxStep);
    if (setProgress_) setProgress_(load_percent);
}

void ResourcePhase::WatchLongWait(const ILoadable& loadable) {
    const double now = eng::Engine::HasCurrent() ? eng::Engine::Current().Time().UnscaledTime() : 0.0;
    // The first call for an entry only records its start time, so a wait begun at 10 s is reported
    // from 70 s on.
    if (waitingFor_ != &loadable) {
        waitingFor_ = &loadable;
        waitStart_ = now;
        warned_ = false;
        return;
    }
    if (warned_ || now - waitStart_ < kLongLoadWait) return;
    warned_ = true;
    eng::Log::Warning("SceneLoader ► The transition still waits for the loadable " + loadable.identifier() +
                      " after " + std::to_string(static_cast<int>(kLongLoadWait)) + " s.");
}

void ResourcePhase::HandleMessage(const std::string& text) {
    if (!text.empty()) {
        if (!service_mes) {
            ServiceMessage* shown = ServiceMessage::Show(loading_message, 0);
            shown->SetPosition(eng::TextAnchor::LowerCenter)->SetAlligment(eng::TextAnchor::UpperRight);
            service_mes = shown;
        }
        if (ServiceMessage* shown = service_mes.Get()) shown->SetMessage(text + loading_message);
    } else if (service_mes) {
        // Hide is called only if this phase has shown a message.
        service_mes.Reset();
        ServiceMessage::Hide(0);
    }
}

std::shared_ptr<ResourcePhase> LoadResourcesAction(std::function<void(float)> setProgress) {
    // This check also empties a queue whose entries are all done.
    if (!IsResourcesAreWaiting()) {
        LogDebug("Not found waiting respurces for target scene");
        return nullptr;
    }
    return std::make_shared<ResourcePhase>(std::move(setProgress));
}

eng::Co LoadResources(std::function<void(float)> setProgress) {
    if (auto phase = LoadResourcesAction(std::move(setProgress))) co_yield eng::Wait::For(std::move(phase));
}

void ResetForNewRun() {
    // Drops the entries without calling Dispose on them.
    List().clear();
}

}  // namespace Quillo::LoadableQueue
