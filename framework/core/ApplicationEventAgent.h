#pragma once
// Relays the application's pause, focus and quit notices to framework subscribers. On quit the stored
// settings are saved after the handlers, whether or not any handler ran or failed.
#include <memory>

#include "framework/core/AgentObject.h"
#include "framework/core/SafeEvent.h"

namespace Quillo {

// A static event whose subscription first makes sure a service exists; removing never makes it.
template <class... Args>
struct AgentEventProxy {
    using Handler = eng::Delegate<Args...>;
    void (*add)(Handler);
    void (*remove)(const Handler&);
    const AgentEventProxy& operator+=(Handler h) const {
        add(std::move(h));
        return *this;
    }
    const AgentEventProxy& operator-=(const Handler& h) const {
        remove(h);
        return *this;
    }
};

class ApplicationEventAgent : public AgentObject<ApplicationEventAgent> {
public:
    // Each absent until its first subscription.
    static inline std::unique_ptr<SafeEvent<bool>> applicationPause;
    static inline std::unique_ptr<SafeEvent<bool>> applicationFocus;
    static inline std::unique_ptr<SafeEvent<>> applicationQuit;

    static const AgentEventProxy<bool> OnPause;
    static const AgentEventProxy<bool> OnFocus;
    static const AgentEventProxy<> OnQuit;

    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

    static void ResetForNewRun();
};

}  // namespace Quillo
