#pragma once
// The platform services of one engine: web requests, and (as they come) files, the native bridge and
// the SDK stand-ins. A frame module, so that work finished elsewhere reaches the game at the Begin
// phase of a frame, on the main thread.
#include "engine/Engine.h"
#include "engine/platform/WebClient.h"

namespace eng {

class PlatformServices : public FrameModule {
public:
    explicit PlatformServices(Engine& engine);
    ~PlatformServices() override;

    WebClient& Web() { return web_; }

    void BeginFrame() override;
    void Shutdown() override;

private:
    Engine& engine_;  // the owner; outlives its modules
    WebClient web_;
};

// The services of the current engine.
PlatformServices& Platform();
inline WebClient& Web() { return Platform().Web(); }

}  // namespace eng
