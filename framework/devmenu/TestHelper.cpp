/*
 * Draws a debug overlay fed by the log stream, the ad visibility event and the frame clock.
 * OnEnable subscribes to the first two and OnDisable undoes it. LateUpdate moves the button and
 * about once a second takes the frame rate and, while the overlay is open, rebuilds the facts text
 * that OnGUI draws. HandleLog collects errors in a capped list; OpenErrorsLog copies that list
 * into one text, and until CloseErrorsLog runs OnGUI draws nothing but this log.
 */
#include "framework/devmenu/TestHelper.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/DebugGui.h"
#include "framework/core/AdsInterop.h"

namespace Quillo {

namespace {

using Helper = HiddenInformation::TestHelper;

// Formats into a stack buffer, without locale or allocation of its own; if the number did not fit,
// nothing would be appended.
template <class N>
void AppendNumber(std::string& out, N value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec == std::errc()) out.append(buffer, end);
}

// Pads to at least two digits: 7 becomes "07", while 125 stays "125". Meant for values from 0 up.
void AppendTwoDigits(std::string& out, long long value) {
    if (value < 10) out += '0';
    AppendNumber(out, value);
}

eng::Vector2 ScreenSize() {
    const auto& f = eng::Engine::Current().App().facts;
    return {static_cast<float>(f.screenWidth), static_cast<float>(f.screenHeight)};
}

// The event system that dispatches taps now: the first one switched on.
eng::EventSystem* CurrentEventSystem() {
    std::vector<eng::EventSystem*> all;
    eng::Engine::Current().Scenes().FindComponents(all, eng::FindScope::IncludePersistent);
    for (eng::EventSystem* e : all)
        if (e->IsActiveAndEnabled()) return e;
    // With no active system OpenErrorsLog has nothing to switch off and still opens the log.
    return nullptr;
}

eng::DebugGui* Gui() {
    auto* ui = eng::Engine::Current().FindModule<eng::UiModule>();
    return ui ? &ui->Gui() : nullptr;
}

}  // namespace

void Helper::OnEnable() {
    const eng::Vector2 s = ScreenSize();
    // Sized by the longer and the shorter side, so both orientations give the same button:
    // 1920x1080 and 1080x1920 each make it 124.8 by 64.8 pixels.
    mainBtnRect = {s.x * 0.01f, s.y * 0.5f, std::max(s.x, s.y) * 0.065f, std::min(s.x, s.y) * 0.06f};
    systemInfoRect = {5, 0, s.x / 2, s.y / 2};
    if (!subscribed_) {
        // The main-thread log stream only: messages of other threads reach it at a frame's start.
        logSubscription_ =
            eng::Log::Subscribe([this](const eng::LogMessage& m) { HandleLog(m.text, m.stack, m.type); });
        subscribed_ = true;
    }
    ADS::Core::AdsInterop::OnFullscreenAdVisibilityChanged() +=
        eng::Bind(this, &Helper::AdsInterop_OnFullscreenAdVisibilityChanged);
}

void Helper::OnDisable() {
    if (subscribed_) eng::Log::Unsubscribe(logSubscription_);
    subscribed_ = false;
    ADS::Core::AdsInterop::OnFullscreenAdVisibilityChanged() -=
        eng::Bind(this, &Helper::AdsInterop_OnFullscreenAdVisibilityChanged);
    // The overlay going away with its log open must not leave the game deaf to taps.
    if (openErrorsLog) CloseErrorsLog();
}

void Helper::AdsInterop_OnFullscreenAdVisibilityChanged(bool visible) {
    if (visible) ++interShownCount;
}

void Helper::HandleLog(const std::string& condition, const std::string& stackTrace, eng::LogType type) {
    if (type == eng::LogType::Log || type == eng::LogType::Warning) return;
    ++errorsCount;
    ErrorEntry entry;
    entry.text.append("-- ").append(condition).append("\n");
    // Counts the extra lines wrapping adds, by whole division: a message of 120 characters adds
    // 120 / 55 = 2. The height of the log is computed from these sums.
    entry.wrappedLines = static_cast<int>(condition.size()) / kWrapWidth;
    int shown = 0;
    std::size_t start = 0;
    // Takes the first three stack lines that are not blank; blank ones are skipped without
    // counting. An empty trace makes one pass over an empty line and ends, because start then
    // moves past the size.
    while (start <= stackTrace.size() && shown < 3) {
        std::size_t end = stackTrace.find('\n', start);
        if (end == std::string::npos) end = stackTrace.size();
        std::string_view line(stackTrace.data() + start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) {
            entry.wrappedLines += static_cast<int>(line.size()) / kWrapWidth;
            entry.text.append(" > ").append(line).append("\n");
            ++shown;
        }
        start = end + 1;
    }
    entry.text.append("\n");
    additionalLine += entry.wrappedLines;
    errorsList_.push_back(std::move(entry));
    // A long session would otherwise grow the log without bound.
    while (errorsList_.size() > kMaxErrorEntries) {
        // The dropped entry's share must leave the sum with it, or the log's height would keep
        // counting text that is gone.
        additionalLine -= errorsList_.front().wrappedLines;
        errorsList_.pop_front();
    }
}

// Font size 20 gives 23 pixels. The lower bound of 1 covers a size still at 0 before the first
// drawing.
float Helper::LabelLineHeight() const {
    return static_cast<float>(std::max(labelFontSize, 1)) * 1.15f;
}

void Helper::OpenErrorsLog() {
    errorContent.clear();
    for (const ErrorEntry& e : errorsList_) errorContent += e.text;
    const auto lineEnds = static_cast<int>(std::count(errorContent.begin(), errorContent.end(), '\n'));
    const eng::Vector2 s = ScreenSize();
    // One height unit for each line end plus the estimated wraps: 40 ends and 3 wraps at font size
    // 20 give 43 * 23 = 989 pixels.
    errorContentRect = {0, 0, s.x * 0.95f, LabelLineHeight() * static_cast<float>(lineEnds + additionalLine)};
    // Scrolls down by the full height, since the newest entries stand at the end.
    scrollPosition.y = errorContentRect.height;
    if (eng::EventSystem* current = CurrentEventSystem()) {
        eventSystem = current;
        current->SetEnabled(false);
    }
    openErrorsLog = true;
    // Plain log messages are ignored by HandleLog, so these two add nothing to the error list.
    eng::Log::Info("Font size = " + std::to_string(labelFontSize));
    eng::Log::Info(std::to_string(lineEnds));
}

void Helper::CloseErrorsLog() {
    errorContent.clear();
    if (eng::EventSystem* system = eventSystem.Get()) system->SetEnabled(true);
    eventSystem.Reset();
    openErrorsLog = false;
}

void Helper::LateUpdate() {
    const eng::PointerState& p = eng::Input::Pointer();
    const eng::Vector2 s = ScreenSize();
    // The pointer counts y from the bottom and the overlay from the top, hence the flip before any
    // test against a rect.
    const eng::Vector2 pointer{p.position.x, s.y - p.position.y};
    if (p.down && mainBtnRect.Contains(pointer)) {
        // Keeps the offset from the pointer to the centre, so the button does not jump under the
        // finger: pressed at (90, 560) with its centre at (80, 570), it stores (-10, 10).
        startTouch = mainBtnRect.Center() - pointer;
        drag = true;
    }
    if (drag && (p.held || p.down)) {
        const eng::Vector2 centre = pointer + startTouch;
        mainBtnRect.x = centre.x - mainBtnRect.width / 2;
        mainBtnRect.y = centre.y - mainBtnRect.height / 2;
    }
    // Also ends the drag when the pointer is simply no longer held, in case the frame with the
    // release was not seen.
    if (p.up || (!p.held && !p.down)) drag = false;

    const eng::Clock& clock = eng::Time();
    if (clock.UnscaledTime() > nextUpdateTime) {
        nextUpdateTime = clock.UnscaledTime() + 1;
        const float delta = clock.UnscaledDeltaTime();
        // The rate of this single frame, not an average: a delta of 0.02 gives 50. A delta of 0
        // gives 0 instead of a division by zero.
        lastFPS = delta > 0 ? static_cast<int>(1.0f / delta) : 0;
        if (open) RebuildSystemInfo();
    }
}

void Helper::RebuildSystemInfo() {
    const eng::Clock& clock = eng::Time();
    std::string& t = totalSystemInfo;
    t.clear();
    t.append("Scene: <b>").append(eng::Engine::Current().Scenes().ActiveSceneInfo().name).append("</b> : ");
    AppendNumber(t, static_cast<long long>(clock.TimeSinceSceneLoad()));
    t.append(" sec\nInter count ");
    AppendNumber(t, interShownCount);
    // Minutes are not wrapped at 60.
    const auto seconds = static_cast<long long>(clock.UnscaledTime());
    t.append("\nTime: ");
    AppendTwoDigits(t, seconds / 60);
    t += ':';
    AppendTwoDigits(t, seconds % 60);
    t.append(" FPS: ");
    // Below 15 is red, 15 to 49 orange, and from 50 on no tag is written, so the closing tag
    // depends on the same pointer.
    const char* colour = lastFPS < 15 ? "<color=red>" : lastFPS < 50 ? "<color=orange>" : nullptr;
    if (colour) t.append(colour);
    AppendNumber(t, lastFPS);
    if (colour) t.append("</color>");
}

void Helper::OnGUI() {
    eng::DebugGui* gui = Gui();
    if (!gui) return;
    // Done once, as the size is no longer 0 afterwards: a button 64.8 pixels high gives font size
    // 32.
    if (btnFontSize == 0) btnFontSize = labelFontSize = std::max(1, static_cast<int>(mainBtnRect.height / 2));
    const eng::Vector2 s = ScreenSize();

    if (openErrorsLog) {
        gui->fontSize = labelFontSize;
        scrollPosition = gui->BeginScrollView({5, 0, s.x - 15, s.y}, scrollPosition, errorContentRect);
        const eng::Rect r = errorContentRect;
        // The button lies under the text and spans it but for the last 20 pixels of width, so a
        // press on the log closes it. Closing waits until the scroll view has ended, because it
        // clears the text the label draws.
        const bool closed = gui->Button({r.x, r.y, r.width - 20, r.height}, {});
        gui->Label(r, errorContent);
        gui->EndScrollView();
        if (closed) CloseErrorsLog();
        return;
    }

    gui->fontSize = btnFontSize;
    const eng::Rect b = mainBtnRect;
    fpsText_.clear();
    if (open)
        fpsText_.append("Hide");
    else
        AppendNumber(fpsText_, lastFPS);
    open = gui->Toggle(b, open, fpsText_);

    if (open) {
        gui->fontSize = labelFontSize;
        gui->Label(systemInfoRect, totalSystemInfo);
        eng::Clock& clock = eng::Time();
        // The slider works in half steps: scale 1.5 is shown as 3. A drag to 4.7 is floored to 4
        // and sets the scale to 2. Comparing with the shown value keeps an untouched slider from
        // writing the scale every frame.
        const float shown = clock.TimeScale() * 2;
        const float value =
            gui->HorizontalSlider({b.x + 1.1f * b.width, b.y, 3 * b.width, b.height}, shown, 0, 6);
        if (std::fabs(value - shown) > 1e-4f) {
            // Steps of 0.5 from 0 to 3.
            clock.SetTimeScale(std::floor(value) * 0.5f);
            if (!firstChange) {
                firstChange = true;
                onAudioShouldFollowTimeScale.Invoke();
            }
        }
        scaleText_.clear();
        scaleText_.append("<b>Scale x");
        AppendNumber(scaleText_, clock.TimeScale());
        scaleText_.append("</b>");
        gui->Label({b.x + 1.1f * b.width, b.y - b.height, 3 * b.width, b.height}, scaleText_);
    }

    if (errorsCount > 0) {
        gui->fontSize = btnFontSize;
        errorsText_.clear();
        errorsText_.append("ERRORS: ");
        AppendNumber(errorsText_, errorsCount);
        if (gui->Button({b.x, b.y + b.height + 3, b.width * 2, b.height}, errorsText_)) OpenErrorsLog();
    }
}

}  // namespace Quillo
