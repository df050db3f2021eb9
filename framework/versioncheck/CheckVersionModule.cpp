/*
 * Decides at start-up whether the update prompt appears, with the stored keys as the link between
 * the steps. StaticAwake queues CheckVersion, which either starts the download coroutine or goes
 * straight to ShowCheckResult. The coroutine hands the page to ParsePage, which cuts out the
 * version text and passes it to CompareVersion. That writes or clears the requirement keys and
 * raises OnVersionChecked; ShowCheckResult then reads the keys back, so it has to run after the
 * comparison.
 */
#include "framework/versioncheck/CheckVersionModule.h"

#include <charconv>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/WebAddress.h"
#include "framework/core/AwakeStatic.h"
#include "framework/core/CoroutineHandler.h"
#include "framework/core/NextFrameCall.h"
#include "framework/core/Utils.h"
#include "framework/dialogs/WarningPanel.h"

namespace Quillo {

namespace {

constexpr const char* kFailed = "Check version on market failed! Error:";
constexpr std::size_t kExcerptCodePoints = 120;

eng::Prefs& Stored() {
    return eng::Engine::Current().Settings();
}
const eng::ApplicationFacts& Facts() {
    return eng::Engine::Current().App().facts;
}

// Both keys go together: a first-sighting date left behind would shorten the 14 days of the next
// newer version.
void ForgetRequirement() {
    Stored().DeleteKey(CheckVersionModule::firstRequereUpdatePref);
    Stored().DeleteKey(CheckVersionModule::requereVersionUpdateStr);
}

// At most `count` code points of UTF-8 text, never cutting a character in half.
std::string_view Utf8Prefix(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    while (i < text.size() && count > 0) {
        // Steps over the first byte of a character, then over its continuation bytes (10xxxxxx),
        // so "é1" with count 1 gives the two bytes of "é".
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
        --count;
    }
    return text.substr(0, i);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Cancels a transfer still running when the download routine ends early (its host went away).
struct RequestRelease {
    std::shared_ptr<eng::WebRequest> request;
    ~RequestRelease() {
        // A finished request is left alone, so a normal end of the coroutine cancels nothing.
        if (request && !request->IsDone()) request->Cancel();
    }
};

}  // namespace

// "1.0.10" gives parts {1, 0, 10} and count 3.
std::optional<CheckVersionModule::Version> CheckVersionModule::Version::Parse(std::string_view text) {
    Version v;
    std::size_t pos = 0;
    while (true) {
        const std::size_t dot = text.find('.', pos);
        const std::string_view part =
            text.substr(pos, dot == std::string_view::npos ? std::string_view::npos : dot - pos);
        // An empty part comes from "1..2", a leading dot or a trailing one as in "1.2."; a fifth
        // part is refused before it could be written past the array.
        if (part.empty() || v.count == 4) return std::nullopt;
        for (char c : part)
            if (!IsDigit(c)) return std::nullopt;
        long value = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The explicit limit gives the same range whether long has 32 or 64 bits.
        if (ec != std::errc() || end != part.data() + part.size() || value > 0x7FFFFFFF) return std::nullopt;
        v.parts[static_cast<std::size_t>(v.count++)] = value;
        if (dot == std::string_view::npos) break;
        pos = dot + 1;
    }
    // A lone number such as "7" is not a version.
    if (v.count < 2) return std::nullopt;
    return v;
}

// Parts compare as numbers, so 1.9 < 1.10; the counts decide only when all common parts are equal.
bool operator<(const CheckVersionModule::Version& a, const CheckVersionModule::Version& b) {
    const int common = a.count < b.count ? a.count : b.count;
    for (std::size_t i = 0; i < static_cast<std::size_t>(common); ++i)
        if (a.parts[i] != b.parts[i]) return a.parts[i] < b.parts[i];
    return a.count < b.count;
}

void CheckVersionModule::StaticAwake() {
    AwakeStatic::Done(typeid(CheckVersionModule));
    if (Facts().platform == eng::RuntimePlatform::Android)
        NextFrameCall::Add(&CheckVersionModule::CheckVersion);
}

void CheckVersionModule::CheckVersion() {
    const bool online = Facts().reachability != eng::NetworkReachability::NotReachable;
    // The date is not looked at while offline; the stored result is shown instead.
    if (online && Utils::HasTimePassed(dataLastCheckVersionPref, 1, true))
        CoroutineHandler::Start(DownloadVersionGooglePlay(), false);
    else
        ShowCheckResult();
}

eng::Co CheckVersionModule::DownloadVersionGooglePlay() {
    // On Android the store identifier is the application identifier.
    const std::string url = storeAppPageAddress + eng::EscapeUrlComponent(Facts().identifier) + "&hl=en";
    // Lives in the coroutine's frame, so destroying the coroutine while it is suspended below also
    // cancels the transfer.
    RequestRelease hold{
        eng::Web().Get(eng::WebRequestDef{.url = url, .headers = {{"User-Agent", userAgent}}})};
    co_yield eng::Wait::For(std::shared_ptr<const eng::IAsyncOperation>(hold.request));
    const eng::WebRequest& request = *hold.request;
    // A failed download drops the stored requirement but does not stamp the check date, so a later
    // CheckVersion can try again the same day.
    if (request.Result() != eng::WebResult::Success) {
        eng::Log::Warning(std::string(kFailed) + request.Error());
        ForgetRequirement();
        co_return;
    }
    // Stamped before parsing: a page without a version still counts as the day's check.
    Utils::SetCurrentTimeToPref(dataLastCheckVersionPref);
    if (!ParsePage(request.Text())) ForgetRequirement();
}

// True means that text starting with a digit was found, even if it is no valid version; the caller
// then keeps the stored requirement.
bool CheckVersionModule::ParsePage(std::string_view page) {
    static constexpr std::string_view marker = ">Current Version<";
    const std::size_t at = page.find(marker);
    if (at == std::string_view::npos || at == 0) return false;
    // The short excerpt keeps the search close to the marker, so a number further down the page is
    // not taken for the version.
    const std::string_view excerpt = Utf8Prefix(page.substr(at + marker.size()), kExcerptCodePoints);
    eng::Log::Info(std::string(excerpt));

    // Looks for the first tag end followed by a digit. In "/div><span>1.2.3</span>" the first '>'
    // is followed by '<' and skipped, the second by '1', and the text up to the next '<' is
    // "1.2.3".
    for (std::size_t gt = excerpt.find('>'); gt != std::string_view::npos && gt + 1 < excerpt.size();
         gt = excerpt.find('>', gt + 1)) {
        const char next = excerpt[gt + 1];
        if (next == '<' || !IsDigit(next)) continue;
        const std::size_t lt = excerpt.find('<', gt + 1);
        // The excerpt ended inside the text, so a possibly shortened version is not compared.
        if (lt == std::string_view::npos) return true;
        const std::string version(excerpt.substr(gt + 1, lt - gt - 1));
        // Any strict dotted version counts, whatever its length (1.0.10 included).
        if (Version::Parse(version)) {
            CompareVersion(version);
            ShowCheckResult();
        } else if (version.size() == 4 || version.size() == 5) {
            eng::Log::Error(std::string(kFailed) + " '" + version + "' is not a version");
        } else {
            eng::Log::Warning(std::string(kFailed) + " wrong version size " + std::to_string(version.size()) +
                              " chars.");
        }
        return true;
    }
    eng::Log::Warning(std::string(kFailed) + " not found version");
    return false;
}

void CheckVersionModule::CompareVersion(const std::string& loadedVersion) {
    const std::optional<Version> running = Version::Parse(Facts().version);
    std::optional<Version> loaded;
    // An empty text skips parsing and leaves loaded unset, which clears the requirement below.
    if (!loadedVersion.empty()) {
        loaded = Version::Parse(loadedVersion);
        if (!loaded || !running) {
            // Nothing to compare: the stored requirement stays as it was.
            eng::Log::Error(std::string(kFailed) + " cannot compare '" + loadedVersion +
                            "' with the running version '" + Facts().version + "'");
            // Listeners are not told either, since the event is raised only further down.
            return;
        }
    }
    // A set loaded implies a set running after the return above, so both dereferences are valid;
    // testing loaded first covers the empty text.
    if (!loaded || !(*running < *loaded)) {
        ForgetRequirement();
        eng::Log::Info("Version in market: '" + loadedVersion + "' no update required.");
    } else {
        Stored().SetString(requereVersionUpdateStr, loadedVersion);
        // An existing date is kept: if 1.3 is first seen on day 0 and 1.4 on day 10, the grace
        // period still ends after day 14.
        if (!Stored().HasKey(firstRequereUpdatePref)) Utils::SetCurrentTimeToPref(firstRequereUpdatePref);
        eng::Log::Warning("Version in market: '" + loadedVersion + "' need update.");
    }
    // Raised after the keys are written, so a handler that calls IsAvailableUpdateApp gets the new
    // answer.
    OnVersionChecked.RaiseIsolated("CheckVersionModule.OnVersionChecked", loadedVersion);
}

// Compares with the running version on every call, so a stored 1.4 stops counting once the app
// itself is 1.4, without a new download.
bool CheckVersionModule::IsAvailableUpdateApp() {
    const std::string stored = Stored().GetString(requereVersionUpdateStr);
    if (stored.empty()) return false;
    const std::optional<Version> required = Version::Parse(stored);
    const std::optional<Version> running = Version::Parse(Facts().version);
    // A stored text that is no version (an edited file, an older format) requires nothing.
    return required && running && *running < *required;
}

void CheckVersionModule::ShowCheckResult() {
    if (!IsAvailableUpdateApp()) return;
    WarningPanel* box = WarningPanel::ShowUpdateApplication();
    if (!Utils::HasTimePassed(firstRequereUpdatePref, 14, false)) {
        box->OnCancel({}, true)->OnFadeClick({}, true);
    } else {
        // Past the grace period the app cannot be used without the update; the box stays up.
        box->OnCancel(eng::Delegate<>([] { eng::Engine::Current().App().RequestQuit(); }), false);
    }
}

// Static members outlive a run within the same process; the stored keys are kept. The address has
// to match the initial value in the class.
void CheckVersionModule::ResetForNewRun() {
    OnVersionChecked.Clear();
    storeAppPageAddress = "https://play.google.com/store/apps/details?id=";
}

}  // namespace Quillo
