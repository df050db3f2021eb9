#pragma once
// A scene button visible only while a newer store version is known (on Android); a tap opens the
// app's store link.
#include <string>

#include "framework/widgets/PointerClickBase.h"

namespace Quillo {

class UpdateAppButton : public PointerClickBase {
public:
    void Awake() override;
    void OnDestroy() override;
    void Click(eng::PointerEventData& eventData) override;
    void OnVersionChecked(const std::string& storeVersion);
};

}  // namespace Quillo
