#pragma once
// The ad-mediation SDK as the game's ad layer uses it: global settings, build (init) settings, a
// builder that initialises a manager, the manager (readiness, show, kinds on and off, the last-page
// house ad, events) and its one banner view. A real SDK would implement these interfaces; on the
// desktop the stand-in (AdSdkStandIn.h) does.
//
// Every event is raised on the main thread, at the Begin phase of a frame after the one that caused
// it. Every show is answered by exactly one closed or failed event.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace eng {

// Ad kinds as bits (banner 1, interstitial 2, rewarded 4, native 8), passed as one integer.
using AdKinds = int;
namespace AdKind {
constexpr AdKinds None = 0, Banner = 1, Interstitial = 2, Rewarded = 4, Native = 8, Everything = 15;
}

enum class AdFormat { Banner = 0, Interstitial = 1, Rewarded = 2, Native = 3, None = 4 };
enum class BannerPosition { TopCenter = 0, TopLeft = 1, TopRight = 2, BottomCenter = 3, BottomLeft = 4, BottomRight = 5,
                            Undefined = 7 };
enum class BannerSize { None = 0, Banner = 1, AdaptiveBanner = 2, SmartBanner = 3, Leaderboard = 4, MediumRectangle = 5 };
enum class AdConsent { Undefined, Accepted, Denied };
enum class AdCcpa { Undefined, OptInSale, OptOutSale };

const char* AdFormatName(AdFormat format);            // "Banner", "Interstitial", ...
const char* BannerPositionName(BannerPosition position);  // "TopCenter", ...
AdKinds AdKindOf(AdFormat format);

struct AdGlobalSettings {
    bool eventsOnMainThread = false;
    bool analyticsCollection = false;
    bool interstitialsWhenVideoCostsLower = false;
    AdConsent consent = AdConsent::Undefined;
    AdCcpa ccpa = AdCcpa::Undefined;
    bool mutedAdSounds = false;
    bool debugMode = false;
};

// What the SDK's build settings say.
struct AdInitSettings {
    BannerSize bannerSize = BannerSize::Banner;
    AdKinds allowedKinds = AdKind::Banner | AdKind::Interstitial | AdKind::Rewarded;
    std::vector<std::string> managerIds{"stand-in-manager"};
};

struct AdManagerBuilder {
    AdKinds enabledKinds = AdKind::None;
    std::map<std::string, std::string> mediationExtras;
    int managerIdIndex = 0;
};

// The house ad's content, five texts.
struct LastPageAdContent {
    std::string headline, adText, destinationURL, imageURL, iconURL;
    bool operator==(const LastPageAdContent&) const = default;
};

class IAdBannerView {
public:
    virtual ~IAdBannerView() = default;
    virtual BannerPosition Position() const = 0;
    virtual void SetPosition(BannerPosition position) = 0;
    virtual BannerSize Size() const = 0;
    // Pixels, screen space with the origin at the bottom left.
    virtual Rect PixelRect() const = 0;
    virtual bool IsActive() const = 0;
    virtual void SetActive(bool active) = 0;

    // The view that raised the event comes along, so a listener can tell its own view from others.
    Event<IAdBannerView&> presented;
    Event<IAdBannerView&, int> failed;  // error code
    Event<IAdBannerView&> hidden;
};

class IAdManager {
public:
    virtual ~IAdManager() = default;
    // The manager's one banner view (made at the first call; the size of that call holds).
    virtual std::shared_ptr<IAdBannerView> BannerView(BannerSize size) = 0;
    virtual bool IsReady(AdFormat format) const = 0;
    virtual void Show(AdFormat format) = 0;
    virtual void SetEnabled(AdFormat format, bool enabled) = 0;
    virtual bool IsEnabled(AdFormat format) const = 0;
    virtual bool IsTestAdMode() const = 0;
    virtual void SetAdsOnReturnToApp(bool on) = 0;
    virtual void SetLastPageAdContent(const LastPageAdContent& content) = 0;

    Event<const std::string&> interstitialFailedToShow;  // error text
    Event<> interstitialClosed;
    Event<const std::string&> rewardedFailedToShow;
    Event<> rewardedCompleted;
    Event<> rewardedClosed;
};

struct AdInitResult {
    enum class Status { Ok, NotSupported, Failed } status = Status::Ok;
    std::shared_ptr<IAdManager> manager;  // Ok only
    std::string error;
};

class IAdSdk {
public:
    virtual ~IAdSdk() = default;
    virtual AdGlobalSettings& Settings() = 0;
    // Restarts the SDK's minimum interval between interstitials.
    virtual void RestartInterstitialInterval() = 0;
    virtual AdInitSettings BuildSettings() const = 0;
    virtual AdInitResult Initialize(const AdManagerBuilder& builder) = 0;
    // Frame loop (Begin phase): raises the events that are due.
    virtual void Update() = 0;
};

}  // namespace eng
