/*
 * Reads the current engine, so one must exist when asked.
 */
#include "services/ServicesPlatform.h"

#include "engine/Engine.h"

namespace Quillo {

bool ServicesPlatform::IsDeviceRun() {
    return eng::Engine::Current().App().IsMobile() || standInsActAsDevice;
}

}  // namespace Quillo
