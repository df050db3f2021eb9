#pragma once
// The platform services of one engine: web requests, the temporary-cache folder, the native plug-in
// bridge and the SDK stand-ins. A frame module, so that work finished elsewhere (a web transfer, an
// ad closing) reaches the game at the Begin phase of a later frame, on the main thread.
#include <filesystem>
#include <memory>

#include "engine/Engine.h"
#include "engine/platform/AdSdkStandIn.h"
#include "engine/platform/AnalyticsStandIns.h"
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
    // The ad SDK: the stand-in unless another one was put in its place.
    IAdSdk& Ads() { return *adSdk_; }
    AdSdkStandIn& AdsStandIn() { return adStandIn_; }
    void UseAdSdk(std::unique_ptr<IAdSdk> sdk);
    // The engine's analytics service and the mobile analytics SDK (stand-ins), and what they recorded.
    eng::EngineAnalytics& EngineAnalytics() { return engineAnalytics_; }
    eng::MobileAnalytics& MobileAnalytics() { return mobileAnalytics_; }
    AnalyticsRecorder& AnalyticsRecords() { return analyticsRecorder_; }

    void BeginFrame() override;
    // The frame's analytics lines reach their file.
    void EndOfFrame() override;
    void Shutdown() override;

private:
    Engine& engine_;  // the owner; outlives its modules
    WebClient web_;
    CacheFolder cache_;
    NativeBridge native_;
    NotificationStandIn notifications_;
    VibrationStandIn vibration_;
    AdSdkStandIn adStandIn_;
    std::unique_ptr<IAdSdk> otherAdSdk_;
    IAdSdk* adSdk_ = &adStandIn_;
    AnalyticsRecorder analyticsRecorder_;
    eng::EngineAnalytics engineAnalytics_;
    eng::MobileAnalytics mobileAnalytics_;
    std::filesystem::path ownCacheFolder_;  // made for this engine; removed with it
};

// The services of the current engine.
PlatformServices& Platform();
inline WebClient& Web() { return Platform().Web(); }
inline CacheFolder& Cache() { return Platform().Cache(); }
inline NativeBridge& Native() { return Platform().Native(); }

}  // namespace eng
