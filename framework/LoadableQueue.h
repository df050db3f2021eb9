#pragma once
// The queue of resources a scene change waits for, and the resource phase that loads them while
// the screen is dark. The scene loader's transitions run the phase; the loadables fill the queue.
#include <functional>

#include "engine/routine/Routine.h"

namespace Quillo::LoadableQueue {

// True while some queued loadable is not done. When all of them are done the queue is emptied.
bool IsResourcesAreWaiting();

// The resource phase: loads every waiting entry in turn, reporting the overall progress (0..1)
// through `setProgress`, then empties the queue. Ends at once when nothing is waiting.
eng::Co LoadResources(std::function<void(float)> setProgress);

}  // namespace Quillo::LoadableQueue
