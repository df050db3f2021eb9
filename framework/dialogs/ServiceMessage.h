#pragma once
// The one-line status text of the service canvas (drawn above the other service panels): shown with a
// text for a time, or until hidden.
#include <string>

#include "engine/ui/Graphic.h"
#include "framework/core/AgentObject.h"

namespace Quillo {

class ServiceMessage : public AgentObject<ServiceMessage> {
public:
    static constexpr const char* prefab_path = "ServiceMessage";

    eng::Ref<eng::Text> message;   // written by the template; held as a handle
    bool is_empty_prefab = false;  // made without the template: shows nothing

    // Shows the text; a `duration` above 0 hides it after that many seconds of game time, otherwise it
    // stays until hidden. A pending hide of an earlier Show is cancelled.
    static ServiceMessage* Show(const std::string& text, float duration);
    // Hides after `delay` seconds of game time, or at once for 0 or less.
    static void Hide(float delay);

    // The text's pivot and anchors at one of the nine points of its parent.
    ServiceMessage* SetPosition(eng::TextAnchor anchor);
    ServiceMessage* SetAlligment(eng::TextAnchor anchor);
    ServiceMessage* SetMessage(const std::string& text);

    // Called by name after the scheduled delay.
    void HideMessage();

private:
    static ServiceMessage* Instance();
};

namespace Linker {
// The name older templates carry; it serves as the status text.
class ServiceMessage : public Quillo::ServiceMessage {};
}  // namespace Linker

}  // namespace Quillo
