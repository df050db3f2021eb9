#pragma once
// A tap target that raises `click` with the tap's pointer data.
#include "engine/core/Delegate.h"
#include "framework/core/SafeEvent.h"
#include "framework/widgets/PointerClickBase.h"

namespace Quillo {

class PointerClickHandler : public PointerClickBase {
public:
    using Handler = eng::Delegate<eng::PointerEventData&>;

    SafeEvent<eng::PointerEventData&> click;

    // Adds `handler` to `click`; returns this component for chaining.
    PointerClickHandler& OnClick(Handler handler) {
        click += std::move(handler);
        return *this;
    }
    void Click(eng::PointerEventData& eventData) override;
};

namespace Linker {
// Kept so that older scenes that name this type still load; behaves as its base.
class PointerClickHandler : public Quillo::PointerClickHandler {};
}  // namespace Linker

}  // namespace Quillo
