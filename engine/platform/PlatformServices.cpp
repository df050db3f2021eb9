#include "engine/platform/PlatformServices.h"

#include <unistd.h>

#include <atomic>
#include <system_error>

namespace eng {

PlatformServices::PlatformServices(Engine& engine)
    : engine_(engine),
      cache_(engine.App().facts),
      notifications_(engine.App().facts),
      adStandIn_(engine.Time(), engine.App().facts),
      analyticsRecorder_(engine.App().facts),
      engineAnalytics_(analyticsRecorder_),
      mobileAnalytics_(analyticsRecorder_) {
    notifications_.Register(native_);
    vibration_.Register(native_);
    ApplicationFacts& facts = engine.App().facts;
    if (facts.temporaryCacheDirectory.empty()) {
        if (!facts.dataDirectory.empty()) {
            facts.temporaryCacheDirectory = facts.dataDirectory / "cache";
        } else {
            // The process id separates running processes and the counter separates engines within
            // one: process 4242 gets names ending in "4242-1", then "4242-2".
            static std::atomic<unsigned> serial{0};
            std::error_code ec;
            ownCacheFolder_ = std::filesystem::temp_directory_path(ec) /
                              ("quillo-cache-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
            facts.temporaryCacheDirectory = ownCacheFolder_;
        }
    }
}

PlatformServices::~PlatformServices() {
    web_.Stop();
    // Set only when the constructor chose the folder itself, so a folder named by the facts or
    // placed under the data folder is never deleted.
    if (!ownCacheFolder_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(ownCacheFolder_, ec);
    }
}

void PlatformServices::BeginFrame() {
    web_.DeliverCompleted();
    adSdk_->Update();
}

void PlatformServices::UseAdSdk(std::unique_ptr<IAdSdk> sdk) {
    otherAdSdk_ = std::move(sdk);
    adSdk_ = otherAdSdk_ ? otherAdSdk_.get() : &adStandIn_;
}

void PlatformServices::EndOfFrame() { analyticsRecorder_.Flush(); }

void PlatformServices::Shutdown() {
    web_.Stop();
    analyticsRecorder_.Flush();
}

PlatformServices& Platform() { return *Engine::Current().FindModule<PlatformServices>(); }

}  // namespace eng
