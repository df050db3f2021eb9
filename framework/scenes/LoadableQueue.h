#pragma once
// The queue of resources a scene change waits for, and the resource phase that loads them while
// the screen is dark. The scene loader's transitions run the phase; the loadables fill the queue.
// The queue lives for the whole run and is kept in order; the same loadable may stand in it twice.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "framework/dialogs/ServiceMessage.h"
#include "framework/scenes/ILoadable.h"

namespace Quillo::LoadableQueue {

// The context of failures caught around load steps and disposals (after the scene loader's tag).
inline constexpr std::string_view kLoadableTag = "SceneLoader ► Loadable";
// Seconds of real time after which a loadable still not done is reported.
inline constexpr double kLongLoadWait = 60;

// Appended at the end; none or a done loadable is ignored.
void AddLoadable(std::shared_ptr<ILoadable> loadable);
// None or a done loadable is ignored; otherwise RemoveLoadable(its identifier).
void RemoveLoadable(const std::shared_ptr<ILoadable>& loadable);
// Every queued entry with that identifier is disposed and removed (a disposal that throws is logged and
// its entry removed all the same). An empty identifier is ignored.
void RemoveLoadable(std::string_view identifier);
// The first queued entry of that class (or derived from it), or none.
template <class T>
std::shared_ptr<T> FindLoadable();
const std::vector<std::shared_ptr<ILoadable>>& loaddable_list();

// True when some queued loadable is not done. When all of them are done the queue is emptied.
bool IsResourcesAreWaiting();

// The resource phase: loads every waiting entry in turn, reporting the overall progress (0..1) through
// `setProgress`, then empties the queue.
class ResourcePhase : public eng::IRoutine, public std::enable_shared_from_this<ResourcePhase> {
public:
    explicit ResourcePhase(std::function<void(float)> setProgress);

    eng::Wait Step() override;
    // Moves the reported progress toward done_percent + progress / (queue length), by at most the frame's
    // game-time step.
    void UpdateLoadPercent(float progress);
    // Shows the byte counts of a download with the waiting text; an empty text hides them.
    void HandleMessage(const std::string& text);
    // Called while `loadable` is being waited for: one warning once the wait for the same entry has
    // lasted kLongLoadWait seconds of real time, so a loadable that never finishes does not hang the
    // transition unseen.
    void WatchLongWait(const ILoadable& loadable);

    float load_percent = 0;  // the progress last reported
    std::string loading_message;
    eng::Ref<ServiceMessage> service_mes;  // the status line showing the download message, or none
    bool continueLoad = true;
    float done_percent = 0;  // the share of the queue before the entry being loaded

private:
    std::function<void(float)> setProgress_;
    const ILoadable* waitingFor_ = nullptr;  // identity only, never called
    double waitStart_ = 0;                   // seconds, unscaled
    bool warned_ = false;
};

// None (and a debug line) when nothing is waiting; otherwise a new resource phase.
std::shared_ptr<ResourcePhase> LoadResourcesAction(std::function<void(float)> setProgress);
// The resource phase as the transitions run it: ends at once when nothing is waiting.
eng::Co LoadResources(std::function<void(float)> setProgress);

void ResetForNewRun();

template <class T>
std::shared_ptr<T> FindLoadable() {
    for (const auto& entry : loaddable_list())
        if (auto found = std::dynamic_pointer_cast<T>(entry)) return found;
    return nullptr;
}

}  // namespace Quillo::LoadableQueue
