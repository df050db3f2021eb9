/*
 * Nothing ever waits here, so the resource phase reports full progress and ends.
 */
#include "framework/LoadableQueue.h"

namespace Quillo::LoadableQueue {

bool IsResourcesAreWaiting() { return false; }

eng::Co LoadResources(std::function<void(float)> setProgress) {
    if (setProgress) setProgress(1.0f);
    co_return;
}

}  // namespace Quillo::LoadableQueue
