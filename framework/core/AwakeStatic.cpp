/*
 * Loads the settings record, then throws if the gate is closed.
 */
#include "framework/core/AwakeStatic.h"

#include "framework/core/QuilloSettings.h"

namespace Quillo {

void AwakeStatic::Done(const std::type_info& /*type*/) {
    (void)QuilloSettings::settings();
    if (!enabled) throw SkipAwakeStatic();
}

}  // namespace Quillo
