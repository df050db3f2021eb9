#pragma once
// The platform services of one engine: web requests, and (as they come) files, the native bridge and
// the SDK stand-ins. A frame module, so that work finished elsewhere reaches the game at the Begin
// phase of a frame, on the main thread.
#include <filesystem>

#include "engine/Engine.h"
#include "engine/platform/CacheFolder.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/NativeStandIns.h"
#include "engine/platform/WebClient.h"

namespace eng {

class PlatformServices : public FrameModule {
public:
    explicit PlatformServices(Engine& engine);
    ~PlatformServices() override;

    WebClient& Web() { return web_; }
    // The temporary-cache folder. When the facts name none it is "cache" in the data folder, and
    // without a data folder (tests) a fresh folder in the system's temporary folder, removed with the engine.
    CacheFolder& Cache() { return cache_; }
    // Static calls into the native plug-ins; here answered by the stand-ins below.
    NativeBridge& Native() { return native_; }
    NotificationStandIn& Notifications() { return notifications_; }
    VibrationStandIn& Vibration() { return vibration_; }

    void BeginFrame() override;
    void Shutdown() override;

private:
    Engine& engine_;  // the owner; outlives its modules
    WebClient web_;
    CacheFolder cache_;
    NativeBridge native_;
    NotificationStandIn notifications_;
    VibrationStandIn vibration_;
    std::filesystem::path ownCacheFolder_;  // made for this engine; removed with it
};

// The services of the current engine.
PlatformServices& Platform();
inline WebClient& Web() { return Platform().Web(); }
inline CacheFolder& Cache() { return Platform().Cache(); }
inline NativeBridge& Native() { return Platform().Native(); }

}  // namespace eng
