/*
 * Click forwards the tap data to `click`, provided the event tests as set.
 */
#include "framework/widgets/PointerClickHandler.h"

namespace Quillo {

void PointerClickHandler::Click(eng::PointerEventData& eventData) {
    if (click) click.Invoke(eventData);
}

}  // namespace Quillo
