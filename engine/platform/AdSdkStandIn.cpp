/*
 * Imitates an ad SDK inside the program: it hands out managers, shows a banner and a full-screen
 * test ad, and answers calls with events. State changes at once, but each event is posted to a
 * queue that Update raises later, so a listener never runs inside the call that caused it. Posted
 * events hold weak pointers and do nothing once their view or manager is gone. Managers share one
 * overlay, one interstitial interval and the settable outcomes kept in the SDK object. Load and
 * display times follow the clock's unscaled time.
 */
#include "engine/platform/AdSdkStandIn.h"

#include <algorithm>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/render/DrawList.h"
#include "engine/time/Clock.h"

namespace eng {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "Banner";
        case AdFormat::Interstitial: return "Interstitial";
        case AdFormat::Rewarded: return "Rewarded";
        case AdFormat::Native: return "Native";
        case AdFormat::None: return "None";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "None";
}

const char* BannerPositionName(BannerPosition position) {
    switch (position) {
        case BannerPosition::TopCenter: return "TopCenter";
        case BannerPosition::TopLeft: return "TopLeft";
        case BannerPosition::TopRight: return "TopRight";
        case BannerPosition::BottomCenter: return "BottomCenter";
        case BannerPosition::BottomLeft: return "BottomLeft";
        case BannerPosition::BottomRight: return "BottomRight";
        case BannerPosition::Undefined: return "Undefined";
    }
    return "Undefined";
}

AdKinds AdKindOf(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return AdKind::Banner;
        case AdFormat::Interstitial: return AdKind::Interstitial;
        case AdFormat::Rewarded: return AdKind::Rewarded;
        case AdFormat::Native: return AdKind::Native;
        case AdFormat::None: return AdKind::None;
    }
    return AdKind::None;
}

// ---- banner view

void StandInBannerView::SetPosition(BannerPosition position) {
    sdk_.Note("Banner position ", BannerPositionName(position));
    position_ = position;
}

Rect StandInBannerView::PixelRect() const {
    const ApplicationFacts& f = sdk_.facts_;
    // At 320 dpi the density is 2, so a standard banner measures 640 by 100 pixels; an unknown dpi
    // (0 or less) counts as density 1.
    const float density = f.screenDpi > 0 ? f.screenDpi / 160.0f : 1.0f;  // density-independent pixels
    const auto screenW = static_cast<float>(f.screenWidth), screenH = static_cast<float>(f.screenHeight);
    float w = 320 * density, h = 50 * density;
    switch (size_) {
        case BannerSize::Leaderboard: w = 728 * density, h = 90 * density; break;
        case BannerSize::MediumRectangle: w = 300 * density, h = 250 * density; break;
        case BannerSize::AdaptiveBanner:
        // Only the width follows the screen; the height stays that of a standard banner.
        case BannerSize::SmartBanner: w = screenW; break;
        default: break;
    }
    // Clamping comes before placement, so that the centred and right-aligned x cannot turn
    // negative on a narrow screen.
    w = std::min(w, screenW);
    h = std::min(h, screenH);
    float x = (screenW - w) / 2, y = 0;  // bottom centre
    switch (position_) {
        case BannerPosition::TopLeft: x = 0, y = screenH - h; break;
        case BannerPosition::TopCenter: y = screenH - h; break;
        case BannerPosition::TopRight: x = screenW - w, y = screenH - h; break;
        case BannerPosition::BottomLeft: x = 0; break;
        case BannerPosition::BottomRight: x = screenW - w; break;
        default: break;
    }
    return {x, y, w, h};
}

// Changes the visible state now and posts the matching event. A call that changes nothing is still
// logged but raises no event.
void StandInBannerView::SetActive(bool active) {
    sdk_.Note("Banner active ", active ? "true" : "false");
    if (active == active_) return;
    std::weak_ptr<StandInBannerView> self = self_;
    if (!active) {
        active_ = false;
        sdk_.Post([self] {
            if (auto v = self.lock()) v->hidden.RaiseIsolated("Ad banner hidden", *v);
        });
        return;
    }
    // A set error code makes showing fail: active_ stays false, so the next SetActive(true) tries
    // again. The code is copied here, so changing it before the event is raised does not alter
    // what listeners get.
    if (sdk_.bannerErrorCode != 0) {
        const int code = sdk_.bannerErrorCode;
        sdk_.Post([self, code] {
            if (auto v = self.lock()) v->failed.RaiseIsolated("Ad banner failed", *v, code);
        });
        return;
    }
    active_ = true;
    sdk_.Post([self] {
        if (auto v = self.lock()) v->presented.RaiseIsolated("Ad banner presented", *v);
    });
}

// ---- manager

StandInAdManager::StandInAdManager(AdSdkStandIn& sdk, AdManagerBuilder builder)
    : sdk_(sdk), builder_(std::move(builder)), enabled_(builder_.enabledKinds) {
    // Both full-screen kinds start loading when the manager is made, enabled or not.
    interstitialReadyAt_ = rewardedReadyAt_ = sdk_.Now() + sdk_.loadSeconds;
}

std::shared_ptr<IAdBannerView> StandInAdManager::BannerView(BannerSize size) {
    if (!banner_) {
        banner_ = std::make_shared<StandInBannerView>(sdk_, size == BannerSize::None ? BannerSize::Banner : size);
        // The view keeps a handle to itself, from which SetActive makes the weak pointers its
        // posted events carry; without it those events would find no view.
        banner_->self_ = banner_;
    }
    return banner_;
}

bool StandInAdManager::IsTestAdMode() const { return sdk_.testAdMode; }

bool StandInAdManager::IsEnabled(AdFormat format) const { return (enabled_ & AdKindOf(format)) != 0; }

void StandInAdManager::SetEnabled(AdFormat format, bool enabled) {
    sdk_.Note("SetEnabled ", AdFormatName(format), enabled ? " true" : " false");
    // The kinds are bits: from 5 (banner and rewarded), disabling the banner leaves 4.
    // AdFormat::None has no bit and changes nothing.
    enabled_ = enabled ? (enabled_ | AdKindOf(format)) : (enabled_ & ~AdKindOf(format));
    // Disabling banners also hides one on screen, which posts its hidden event. Enabling them
    // again does not bring it back; that takes SetActive(true).
    if (format == AdFormat::Banner && !enabled && banner_ && banner_->IsActive()) banner_->SetActive(false);
}

// An interstitial needs both its own load and the shared interval to be over: loaded at 105, with
// the interval begun at 100 and lasting 30, it is ready from 130. A rewarded ad waits only for its
// load. Banner and native formats are never reported ready.
bool StandInAdManager::IsReady(AdFormat format) const {
    if (!IsEnabled(format) || sdk_.overlay_.visible) return false;
    const double now = sdk_.Now();
    if (format == AdFormat::Interstitial)
        return now >= interstitialReadyAt_ && now >= sdk_.intervalStart_ + sdk_.minimumInterstitialInterval;
    if (format == AdFormat::Rewarded) return now >= rewardedReadyAt_;
    return false;
}

void StandInAdManager::Show(AdFormat format) {
    sdk_.Note("Show ", AdFormatName(format));
    if (format != AdFormat::Interstitial && format != AdFormat::Rewarded) {
        Log::Warning(std::string("Ad SDK stand-in: cannot show a ") + AdFormatName(format) + " ad");
        return;
    }
    std::string failure;
    // A forced failure outranks the real checks and is used up by one show. Formats turned away
    // above do not consume it. The explicit clear is needed because a moved-from string may hold
    // anything.
    if (!sdk_.failNextShow.empty()) {
        failure = std::move(sdk_.failNextShow);
        sdk_.failNextShow.clear();
    } else if (!IsEnabled(format)) {
        // IsReady is also false for a disabled format or while an ad is up, so those cases are
        // tested before it to give listeners the specific reason.
        failure = std::string(AdFormatName(format)) + " ads are disabled";
    } else if (sdk_.overlay_.visible) {
        failure = "Another ad is on screen";
    } else if (!IsReady(format)) {
        failure = "Ad not ready";
    }
    if (failure.empty()) {
        sdk_.OpenOverlay(*this, format);
        return;
    }
    // A failed show leaves the ready times and the interval untouched, so the next attempt does
    // not wait for another load.
    std::weak_ptr<StandInAdManager> self = weak_from_this();
    sdk_.Post([self, format, failure] {
        auto m = self.lock();
        if (!m) return;
        if (format == AdFormat::Interstitial) {
            m->interstitialFailedToShow.RaiseIsolated("Ad interstitial failed", failure);
        } else {
            m->rewardedFailedToShow.RaiseIsolated("Ad rewarded failed", failure);
        }
    });
}

// Called by the SDK once the overlay is gone. Loading of the next ad starts from this moment, and
// closing an interstitial also restarts the shared interval, which a rewarded ad leaves alone.
void StandInAdManager::OnOverlayClosed(AdFormat format, bool watchedToTheEnd) {
    const double now = sdk_.Now();
    std::weak_ptr<StandInAdManager> self = weak_from_this();
    if (format == AdFormat::Interstitial) {
        interstitialReadyAt_ = now + sdk_.loadSeconds;
        sdk_.intervalStart_ = now;
        sdk_.Post([self] {
            if (auto m = self.lock()) m->interstitialClosed.RaiseIsolated("Ad interstitial closed");
        });
    } else {
        rewardedReadyAt_ = now + sdk_.loadSeconds;
        sdk_.Post([self, watchedToTheEnd] {
            auto m = self.lock();
            if (!m) return;
            // Completion is raised before closing, within the same posted call, so a listener that
            // acts on closing already knows whether the reward was earned. An ad closed by a tap
            // raises only the closing.
            if (watchedToTheEnd) m->rewardedCompleted.RaiseIsolated("Ad rewarded completed");
            m->rewardedClosed.RaiseIsolated("Ad rewarded closed");
        });
    }
}

// ---- SDK

double AdSdkStandIn::Now() const { return clock_.UnscaledTime(); }

namespace {
// Events waiting at once, and the bytes of a logged call, that need no allocation.
constexpr std::size_t kQueueRoom = 16;
constexpr std::size_t kNoteBytes = 48;
}  // namespace

AdSdkStandIn::AdSdkStandIn(const Clock& clock, const ApplicationFacts& facts) : clock_(clock), facts_(facts) {
    queue_.reserve(kQueueRoom);
    raising_.reserve(kQueueRoom);
    callLog_.reserve(kCallLogLimit);
    // Strings with room set aside for the log; Note takes one for each entry until the log is
    // full.
    noteRoom_.resize(kCallLogLimit);
    for (std::string& room : noteRoom_) room.reserve(kNoteBytes);
}

void AdSdkStandIn::Post(InlineFunction<void()> raise) { queue_.push_back(std::move(raise)); }

// Joins the three parts into one log entry without allocating in the usual case. Once the log is
// full, the oldest entry is removed and its string reused for the newest, so the log holds the
// latest kCallLogLimit calls in order.
void AdSdkStandIn::Note(std::string_view a, std::string_view b, std::string_view c) {
    std::string entry;
    if (callLog_.size() >= kCallLogLimit) {
        entry = std::move(callLog_.front());
        callLog_.erase(callLog_.begin());
    } else if (!noteRoom_.empty()) {
        entry = std::move(noteRoom_.back());
        noteRoom_.pop_back();
    }
    entry.clear();
    entry.append(a).append(b).append(c);
    callLog_.push_back(std::move(entry));
}

void AdSdkStandIn::RestartInterstitialInterval() {
    Note("RestartInterstitialInterval");
    intervalStart_ = Now();
}

// Tries the preset outcome first, then the manager index: with one id, index 0 succeeds while 1
// and -1 fail. The manager is set only on success.
AdInitResult AdSdkStandIn::Initialize(const AdManagerBuilder& builder) {
    Note("Initialize kinds=" + std::to_string(builder.enabledKinds) + " manager=" +
         std::to_string(builder.managerIdIndex));
    AdInitResult result;
    if (initializeOutcome == AdInitResult::Status::NotSupported) {
        result.status = AdInitResult::Status::NotSupported;
        result.error = "The ad SDK is not supported on this platform";
    } else if (initializeOutcome == AdInitResult::Status::Failed) {
        result.status = AdInitResult::Status::Failed;
        result.error = "The ad SDK failed to initialise";
    } else if (builder.managerIdIndex < 0 ||
               static_cast<std::size_t>(builder.managerIdIndex) >= buildSettings.managerIds.size()) {
        result.status = AdInitResult::Status::Failed;
        result.error = "No manager id at index " + std::to_string(builder.managerIdIndex);
    } else {
        // Shared ownership is required, since the manager calls weak_from_this for its events. The
        // SDK's list holds it weakly: the caller keeps it alive, and code that walks the list
        // skips expired entries.
        auto manager = std::make_shared<StandInAdManager>(*this, builder);
        managers_.push_back(manager);
        result.manager = std::move(manager);
    }
    return result;
}

std::vector<std::shared_ptr<StandInAdManager>> AdSdkStandIn::Managers() const {
    std::vector<std::shared_ptr<StandInAdManager>> out;
    for (const auto& w : managers_)
        if (auto m = w.lock()) out.push_back(std::move(m));
    return out;
}

void AdSdkStandIn::OpenOverlay(StandInAdManager& owner, AdFormat format) {
    overlay_ = {true, format, Now(), overlaySeconds};
    // The owner is held weakly; if it is gone when the ad closes, the overlay still disappears and
    // nobody is told.
    overlayOwner_ = owner.weak_from_this();
}

void AdSdkStandIn::TapOverlay() {
    if (!overlay_.visible) return;
    Note("Tap overlay");
    // The format is copied first because resetting the overlay wipes it, and the reset comes
    // before the owner is told, so the ad no longer counts as visible by then.
    const AdFormat format = overlay_.format;
    overlay_ = {};
    if (auto owner = overlayOwner_.lock()) owner->OnOverlayClosed(format, false);
}

void AdSdkStandIn::Update() {
    // Events posted while these are raised wait for the next frame.
    if (!queue_.empty()) {
        // Swapping leaves queue_ empty for events that listeners post, so the list being walked
        // never grows under the loop. Both lists keep their capacity.
        raising_.swap(queue_);
        for (auto& raise : raising_) GuardedCall("Ad SDK event", {}, {}, raise);
        raising_.clear();
    }
    if (overlay_.visible) {
        // Counted from the start time rather than by subtracting frames: shown at 10 for 5
        // seconds, it has 3 left at 12. As this follows the raising above, a closing found here is
        // announced at the next Update.
        overlay_.secondsLeft = static_cast<float>(overlay_.shownAt + overlaySeconds - Now());
        if (overlay_.secondsLeft <= 0) {
            const AdFormat format = overlay_.format;
            overlay_ = {};
            if (auto owner = overlayOwner_.lock()) owner->OnOverlayClosed(format, true);
        }
    }
}

// Tests active banners only, in pixels from the bottom left as PixelRect gives them; the
// full-screen overlay is not considered.
bool AdSdkStandIn::BannerCovers(Vector2 screen) const {
    for (const auto& w : managers_)
        if (auto m = w.lock(); m && m->Banner() && m->Banner()->IsActive() && m->Banner()->PixelRect().Contains(screen))
            return true;
    return false;
}

namespace {

struct AdItems {
    DrawList& list;
    std::uint64_t sequence = 0;

    // Corners run anticlockwise from the bottom left. Items share one rank, so the rising creation
    // order is what tells them apart. Finish with the returned reference before adding another
    // item, as the list may move its items when it grows.
    DrawItem& Add(const Rect& r, Color color) {
        DrawItem& item = list.items.emplace_back();
        item.kind = DrawKind::Custom;
        item.corners = {Vector2{r.x, r.y}, Vector2{r.xMax(), r.y}, Vector2{r.xMax(), r.yMax()}, Vector2{r.x, r.yMax()}};
        item.color = color;
        item.sortingLayerRank = OverlayRank::SdkViews;
        item.creationOrder = sequence++;
        return item;
    }
    void Text(const Rect& r, std::string_view text, float pixels, Color color) {
        DrawItem& item = Add(r, color);
        item.text = text;
        // The fraction is dropped, and 1 is the least: a banner 50 pixels high asks for 22.5 and
        // gets 22.
        item.fontSize = std::max(1, static_cast<int>(pixels));
        item.textAnchor = 4;  // middle centre
    }
};

}  // namespace

// Adds banners first and the overlay last, so the overlay has the highest creation order and its
// dark sheet comes after any banner. Nothing is added while the screen has no size.
void AdSdkStandIn::CollectDrawItems(DrawList& list) const {
    const auto w = static_cast<float>(facts_.screenWidth), h = static_cast<float>(facts_.screenHeight);
    if (w <= 0 || h <= 0) return;
    AdItems out{list};
    for (const auto& weak : managers_) {
        const auto m = weak.lock();
        const StandInBannerView* banner = m ? m->Banner() : nullptr;
        if (!banner || !banner->IsActive()) continue;
        const Rect r = banner->PixelRect();
        out.Add(r, {0.93f, 0.93f, 0.9f, 1});
        out.Add({r.x, r.yMax() - 2, r.width, 2}, {0.55f, 0.55f, 0.5f, 1});
        out.Text(r, "Test Ad", r.height * 0.45f, {0.2f, 0.2f, 0.2f, 1});
    }
    if (!overlay_.visible) return;
    out.Add({0, 0, w, h}, {0.07f, 0.07f, 0.09f, 0.94f});
    out.Text({0, h * 0.5f, w, h * 0.16f}, "Test Ad", h * 0.11f, Color::White());
    out.Text({0, h * 0.4f, w, h * 0.09f}, AdFormatName(overlay_.format), h * 0.05f, {0.75f, 0.75f, 0.78f, 1});
    out.Text({0, h * 0.06f, w, h * 0.1f}, "Tap to close", h * 0.045f, {0.75f, 0.75f, 0.78f, 1});
}

}  // namespace eng
