/*
 * Builds the developer menu window over several frames and runs the extensions declared for it.
 * Open creates the window, ties it to its object and starts BuildSteps, which lays out the scroll
 * view, project info, control lines and extension blocks from top to bottom while a progress bar
 * shows. A running height passes from step to step, so their order fixes the layout. Extensions
 * are copied and sorted once, before the first of them is called, and each call goes through Call,
 * which logs a failure and lets the rest continue.
 */
#include "framework/devmenu/HiddenWindow.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DesktopSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "framework/core/CoroutineHandler.h"
#include "framework/core/ServiceContainer.h"
#include "framework/core/Utils.h"
#include "framework/devmenu/StoreReloads.h"
#include "framework/devmenu/TestHelper.h"
#include "framework/dialogs/WarningPanel.h"

namespace Quillo {

namespace {

using Window = HiddenInformation::HiddenWindow;

constexpr const char* kEngineLabel = "Quillo engine";
constexpr const char* kEngineVersion = "1.0";
constexpr float kInfoLineHeight = 30;
constexpr int kInfoMaxFontSize = 30;

const eng::ApplicationFacts& Facts() {
    return eng::Engine::Current().App().facts;
}

// A value missing from the name table yields "Unknown", so logging a bad kind still produces a
// line.
std::string_view KindName(HiddenMenuExtension kind) {
    for (const auto& [value, name] : eng::EnumNames<HiddenMenuExtension>::Get())
        if (value == kind) return name;
    return "Unknown";
}

// The window's own safe area in pixels (the whole screen when none is reported).
eng::Rect SafeArea() {
    const auto& f = Facts();
    if (f.safeAreaWidth <= 0 || f.safeAreaHeight <= 0)
        return {0, 0, static_cast<float>(f.screenWidth), static_cast<float>(f.screenHeight)};
    return {f.safeAreaX, f.safeAreaY, f.safeAreaWidth, f.safeAreaHeight};
}

// "Delete every stored setting?" over the menu, with "Delete" and "Keep".
class ClearDataConfirmation : public CanvasConstructor {
public:
    explicit ClearDataConfirmation(eng::RectTransform* canvasRect)
        : CanvasConstructor("ClearDataConfirm", canvasRect) {
        // A dim layer that takes every tap, so that the menu under it cannot be used meanwhile.
        baseObject->AddComponent<eng::Image>()->color = {0, 0, 0, 0.6f};
        eng::RectTransform* box = nullptr;
        AddObject("Box", baseTran.Get(), box, {0.15f, 0.3f, 0.85f, 0.7f}, {0, 0, 0, 0}, 0.5f, 0.5f)
            ->AddComponent<eng::Image>()
            ->color = {0.9f, 0.9f, 0.9f, 1};
        AddText("Delete every stored setting? Progress, coins and choices are lost.", box, box->Height() / 2,
                0);
        // The answers side by side in the middle of the box's lower half.
        const float rowHeight = Window::singleControllLineHeight;
        // Centres the row at three quarters of the box's height. In a box 400 high with a row of
        // 70, the row starts at 300 - 35 = 265 and ends at 335.
        eng::RectTransform* row = AddHorizontal(box, rowHeight, (box->Height() * 3 / 4) - (rowHeight / 2));
        row->gameObject().GetComponent<eng::HorizontalLayoutGroup>()->childAlignment =
            eng::TextAnchor::MiddleCenter;
        eng::GameObject* self = baseObject.Get();
        AddButton(row, "Delete",
                  eng::Delegate<>::Keyed(
                      this, [this] { Delete(); }, self));
        AddButton(row, "Keep",
                  eng::Delegate<>::Keyed(
                      this, [this] { Close(); }, self, 1));
    }

    // The settings are deleted before the dialog's object is destroyed, and the log line in
    // between is written only if the deletion did not throw.
    void Delete() {
        StoreReloads::DeleteAllStoredSettings();
        eng::Log::Info("HiddenInformation: every stored setting was deleted");
        Close();
    }
    void Close() { eng::Destroy(baseObject.Get()); }
};

}  // namespace

// Rethrows the stored exception to sort it by type. std::bad_variant_access must be caught before
// its base std::exception, or the specific explanation would never be used. An empty std::function
// throws std::bad_function_call and so takes the general branch. A null pointer leaves the cause
// empty.
void Window::Extension::LogAttachFailed(const std::exception_ptr& failure) const {
    std::string cause;
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const std::bad_variant_access&) {
        cause = "the function's argument list does not fit its kind";
    } catch (const std::exception& e) {
        cause = e.what();
    } catch (...) {
        cause = "unknown error";
    }
    std::string line = "Hidden menu attach ";
    line.append(KindName(type))
        .append(" extension failed. Target: ")
        .append(className)
        .append(".")
        .append(functionName);
    eng::Log::Write({eng::LogType::Error, std::move(line), "Caused by: " + cause, {}});
}

std::shared_ptr<Window> Window::Open(std::string backToSceneName) {
    return Open(std::move(backToSceneName), CreateSimpleCanvas());
}

std::shared_ptr<Window> Window::Open(std::string backToSceneName, eng::RectTransform* canvasRect) {
    auto window = std::make_shared<HiddenWindow>(std::move(backToSceneName), canvasRect);
    // Must come before the routine starts: BuildSteps holds just a weak pointer, and ShowWindow
    // drops the returned one, so without this the window would end before it was built.
    KeepWithObject(window);
    // On the persistent host: the menu scene is not the scene the routine host belongs to.
    CoroutineHandler::Start(BuildSteps(window), false);
    return window;
}

Window::HiddenWindow(std::string backToScene, eng::RectTransform* canvasRect)
    : CanvasConstructor("HiddenMenu", canvasRect), backToSceneName(std::move(backToScene)) {
    isOpened = true;
    // The top inset of the safe area, in canvas units (the safe area is reported from the bottom left).
    const eng::Rect safe = SafeArea();
    const float screenHeight = static_cast<float>(Facts().screenHeight);
    const float canvasHeight = canvasRect ? canvasRect->Height() : screenHeight;
    const float topInset = screenHeight - (safe.y + safe.height);
    // Scales the inset from pixels to canvas units. On a screen 2400 pixels high with a safe area
    // from y 100 and height 2200, the inset is 2400 - 2300 = 100 pixels, which is 50 units on a
    // canvas 1200 high. Negative insets become 0, and an unreported screen height skips the
    // division.
    safeAreaTopOffset = screenHeight > 0 ? std::max(0.0f, canvasHeight * topInset / screenHeight) : 0;
}

// Does one step per frame, so the progress bar can be drawn between them. The weak pointer is
// taken by value because the coroutine outlives the call that created it. `h` is where the next
// part starts: with a top offset of 50 it begins at 55, and three info lines of 30 move it to 145.
eng::Co Window::BuildSteps(std::weak_ptr<HiddenWindow> weak) {
    float h = 0;
    for (int step = 0; step <= 5; ++step) {
        {
            // Not held across frames: the window ends with its object, whatever the routine does.
            const std::shared_ptr<HiddenWindow> self = weak.lock();
            // Checked again at each step, since the window can be closed between frames; building
            // into a destroyed object is avoided by ending the routine.
            if (!self || !self->baseObject) co_return;
            switch (step) {
                case 0:
                    break;  // the first frame passes
                case 1:
                    h = self->safeAreaTopOffset + 5;
                    self->BuildMainContainer();
                    break;
                case 2:
                    self->FindExtensions();
                    self->SetProgress(0.4f);
                    break;
                case 3:
                    h += self->AddProjectInfo(h);
                    self->SetContentHeight(h);
                    self->SetProgress(0.5f);
                    break;
                case 4:
                    h += self->AddControlLines(h);
                    self->SetContentHeight(h);
                    self->SetProgress(0.7f);
                    break;
                case 5:
                    // Assigned, not added as in the two steps before: AddControlBlocks returns the
                    // position below the last block, while the others return their own height.
                    h = self->AddControlBlocks(h);
                    self->SetContentHeight(h);
                    if (eng::RectTransform* bar = self->loadProgressRect.Get())
                        if (eng::GameObject* loading = bar->gameObject().Parent()) eng::Destroy(loading);
                    self->loadProgressRect.Reset();
                    break;
            }
        }
        if (step < 5) co_yield eng::Wait::NextFrame();
    }
}

// Sets up the scroll view, its content, the scrollbar and the loading layer. The content and
// progress references stored here are what the later steps write to, so this has to run before
// them.
void Window::BuildMainContainer() {
    eng::RectTransform* window = baseTran.Get();
    baseObject->AddComponent<eng::Image>()->color = {0, 0.208f, 0.208f, 1};

    eng::RectTransform* view = nullptr;
    eng::RectTransform* content = AddRectView(window, 1000, view);
    const eng::Rect safe = SafeArea();
    const float screenWidth = static_cast<float>(std::max(1, Facts().screenWidth));
    // Keeps the view within the safe area's left and right edges as fractions of the screen. With
    // x 60 and width 1080 on a screen 1200 wide, the anchors are 0.05 and 0.95. The top inset is
    // not applied here; it enters through the starting height in BuildSteps.
    view->anchorMin = {safe.x / screenWidth, 0};
    view->anchorMax = {safe.xMax() / screenWidth, 1};
    view->anchoredPosition = {};
    view->sizeDelta = {};
    view->Apply();
    // For a stretched, centred rect, losing rightScrollOffset in width and moving left by half of
    // it leaves the whole gap on the right, where the scrollbar stands.
    content->anchoredPosition = {-rightScrollOffset / 2, 0};
    content->sizeDelta = {-rightScrollOffset, content->sizeDelta.y};
    content->Apply();
    mainContentTran = content;
    mainScrollRect = view->GetComponent<eng::ScrollRect>();

    eng::RectTransform* barRect = nullptr;
    eng::GameObject* bar =
        AddObject("Scroll", view, barRect, {1, 0, 1, 1}, {0, 0, rightScrollOffset, 0}, 1, 0.5f);
    bar->AddComponent<eng::Image>()->color = {1, 1, 1, 0.7f};
    auto* scrollbar = bar->AddComponent<eng::Scrollbar>();
    scrollbar->direction = eng::Scrollbar::Direction::BottomToTop;
    eng::RectTransform* handle = nullptr;
    AddObject("Handle", barRect, handle, {0, 0, 1, 1}, {0, 0, 0, 0}, 0.5f, 0.5f)
        ->AddComponent<eng::Image>()
        ->color = {0.63f, 1, 0.63f, 1};
    scrollbar->handleRect = handle;
    scrollbar->targetGraphic = handle->GetComponent<eng::Image>();
    mainScrollRect->verticalScrollbar = scrollbar;
    mainScrollRect->autoHideVerticalScrollbar = true;

    eng::RectTransform* loading = nullptr;
    // Parented to the view and not to the content, so it covers the visible area whatever the
    // content's height.
    AddObject("Loading", view, loading, {0, 0, 1, 1}, {0, 0, 0, 0}, 0.5f, 0.5f)
        ->AddComponent<eng::Image>()
        ->color = {0.6f, 0.6f, 0.6f, 0.7f};
    eng::RectTransform* progress = nullptr;
    AddObject("Progress", loading, progress, {0.1f, 0.5f, 0.2f, 0.5f}, {0, 0, 0, singleControllLineHeight},
              0.5f, 0.5f)
        ->AddComponent<eng::Image>()
        ->color = {0.3f, 1, 0.3f, 1};
    loadProgressRect = progress;
}

// Moves just the right edge. The bar starts at 0.1, so a value of 0.4 makes it 0.3 of the loading
// layer's width. Once the bar is gone, the call does nothing.
void Window::SetProgress(float rightAnchor) {
    if (eng::RectTransform* bar = loadProgressRect.Get())
        bar->SetAnchors(bar->anchorMin, {rightAnchor, bar->anchorMax.y});
}

void Window::SetContentHeight(float h) {
    // The width term repeats the one from BuildMainContainer; another value would change the gap
    // left for the scrollbar.
    if (eng::RectTransform* content = mainContentTran.Get()) content->SetSizeDelta({-rightScrollOffset, h});
}

// Copies the declarations, so a later Declare or Withdraw does not affect a window that is already
// open. The stable sort keeps declaration order among equals: priorities 0, 5, 0 become 5, then
// the first 0, then the second.
void Window::FindExtensions() {
    extensions.clear();
    for (const DeclaredExtension& d : HiddenMenuExtensions::Declared())
        extensions.push_back({d.mark.type, d.mark.priority, d.method, d.className, d.functionName});
    std::stable_sort(extensions.begin(), extensions.end(),
                     [](const Extension& a, const Extension& b) { return a.priority > b.priority; });
}

// Keeps one failing extension from stopping the menu. The result is added up as 0 or 1 by the
// callers, which use it to count successes. Changes an extension made before it threw are not
// undone.
bool Window::Call(const Extension& e, const std::function<void(const Extension&)>& call) {
    try {
        call(e);
        return true;
    } catch (...) {
        e.LogAttachFailed(std::current_exception());
        return false;
    }
}

int Window::AttachExtensions(HiddenMenuExtension type, std::string& text) {
    int ok = 0;
    for (const Extension& e : extensions)
        if (e.type == type)
            ok += Call(e, [&](const Extension& x) { std::get<BuildInfoExtension>(x.method)(text); });
    return ok;
}

int Window::AttachExtensions(HiddenMenuExtension type, eng::RectTransform& target) {
    int ok = 0;
    for (const Extension& e : extensions)
        if (e.type == type)
            ok += Call(e, [&](const Extension& x) { std::get<ControlsExtension>(x.method)(target); });
    return ok;
}

int Window::AttachExtensions(HiddenMenuExtension type, eng::RectTransform& content, float& height) {
    int ok = 0;
    for (const Extension& e : extensions) {
        if (e.type != type) continue;
        // Each block gets the height the previous one returned. If a block throws, the assignment
        // does not happen: after one returns 620 and the next fails, the third is still placed at
        // 620.
        ok += Call(e,
                   [&](const Extension& x) { height = std::get<BlockExtension>(x.method)(content, height); });
    }
    return ok;
}

int Window::AttachExtensions(HiddenMenuExtension type) {
    int ok = 0;
    for (const Extension& e : extensions)
        if (e.type == type) ok += Call(e, [](const Extension& x) { std::get<ClosedExtension>(x.method)(); });
    return ok;
}

// Places the text `h` below the top of the content and returns the text's own height, not the
// position under it.
float Window::AddProjectInfo(float h) {
    eng::Text* text = AddText(mainContentTran.Get(), {0, 1}, {1, 1}, 0);
    text->alignment = eng::TextAnchor::UpperCenter;
    text->color = eng::Color::White();
    text->maxSize = kInfoMaxFontSize;
    eng::RectTransform* rt = text->Rect();
    rt->SetPivot({0.5f, 1});
    rt->SetAnchoredPosition({0, -h});
    // (The engine's UI has no outline effect; the white text stands on the dark background.)

    const auto& f = Facts();
    std::string info;
    info.append(f.identifier).append(": <b>").append(f.version).append("</b>\n");
    info.append(kEngineLabel).append(" <b>").append(kEngineVersion).append("</b> Prototype: <b>");
    info.append(kFrameworkVersion).append("</b>\n");
    // The frequency (MHz) where the system reports it, else 0; the graphics memory is never reported here.
    info.append("Core: ").append(std::to_string(f.processorCount)).append("x");
    info.append(std::to_string(eng::ProcessorFrequencyMhz())).append("hz ").append(f.operatingSystem);
    info.append(" RAM: ").append(std::to_string(f.systemMemoryMb)).append(" GPU: 0\n");
    // Runs before the lines are counted, so that added lines enlarge the text. The built-in text
    // has three lines, giving 90 units; an extension that appends "Build\n" makes it four lines
    // and 120.
    AttachExtensions(HiddenMenuExtension::BuildInfo, info);
    // Without this, the final line break would count as one more, empty line.
    if (!info.empty() && info.back() == '\n') info.pop_back();
    const int lines = static_cast<int>(std::count(info.begin(), info.end(), '\n')) + 1;
    text->text = std::move(info);
    const float height = static_cast<float>(lines) * kInfoLineHeight;
    rt->SetSizeDelta({0, height});
    return height;
}

// Stacks rows in one column and returns the column's total height. One row of fixed controls, one
// Utility row and two GUILine successes make four lines, or 280 units at 70 each. The height must
// grow with each row added, because the next part of the menu starts right below it.
float Window::AddControlLines(float h) {
    eng::RectTransform* column = AddVertical(mainContentTran.Get());
    // Placed first, so that the rows made below take the column's width.
    column->pivot = {0, 1};
    column->anchorMin = {0, 1};
    column->anchorMax = {1, 1};
    column->anchoredPosition = {0, -h};
    column->sizeDelta = {0, singleControllLineHeight};
    column->Apply();

    eng::RectTransform* row = AddHorizontal(column);
    eng::GameObject* self = baseObject.Get();
    AddButton(row, "Rate app",
              eng::Delegate<>::Keyed(
                  this, [this] { OpenRateAppURL(); }, self, 1));
    // The toggle starts from whether the component exists, so it shows the right state when the
    // menu is opened again.
    const bool helperOn =
        ServiceContainer::HasContainer() && ServiceContainer::container()->GetComponent<TestHelper>();
    AddToggle(row, "Test Helper", helperOn,
              ChangeToggle::Handler::Keyed(
                  this, [this](ChangeToggle& t, bool on) { ToggleTestHelper(t, on); }, self));
    AddButton(row, "Clear data",
              eng::Delegate<>::Keyed(
                  this, [this] { ClearData(); }, self, 2));
    AddButton(row, "Close",
              eng::Delegate<>::Keyed(
                  this, [this] { CloseWindow(); }, self, 3));
    float height = singleControllLineHeight;

    // Utility extensions share rows: 7 to a row on a wide screen, 4 on a tall one. A failed one does
    // not count, so the next one may open yet another row.
    const int rowSize = Facts().screenWidth > Facts().screenHeight ? 7 : 4;
    int attached = 0;
    for (const Extension& e : extensions) {
        if (e.type != HiddenMenuExtension::Utility) continue;
        // Zero at the start and after each full row. With 7 to a row, nine successes open rows at
        // counts 0 and 7, adding two lines; with no Utility extension, no extra row appears.
        if (attached % rowSize == 0) {
            row = AddHorizontal(column);
            height += singleControllLineHeight;
        }
        eng::RectTransform& current = *row;
        attached += Call(e, [&](const Extension& x) { std::get<ControlsExtension>(x.method)(current); });
    }

    if (!onCreateGUI.Empty()) {
        // Read before the event is raised, so handlers that subscribe or unsubscribe while running
        // do not change the number of lines reserved.
        const std::size_t handlers = onCreateGUI.Count();
        try {
            onCreateGUI.Raise(*column);
            height += singleControllLineHeight * static_cast<float>(handlers);
        } catch (...) {
            Utils::LogCurrentException("HiddenInformation.onCreateGUI");
        }
    }

    // The call itself adds the lines to the column; just the successful ones add to the height.
    height += singleControllLineHeight *
              static_cast<float>(AttachExtensions(HiddenMenuExtension::GUILine, *column));
    column->SetSizeDelta({0, height});
    return height;
}

float Window::AddControlBlocks(float h) {
    AttachExtensions(HiddenMenuExtension::GUIBlock, *mainContentTran.Get(), h);
    return h;
}

void Window::OpenRateAppURL() {
    const std::string url =
        WarningPanel::applicationMarketUrl ? WarningPanel::applicationMarketUrl() : std::string();
    if (url.empty()) {
        eng::Log::Warning("HiddenInformation: no store link to open");
        return;
    }
    eng::Engine::Current().App().OpenUrl(url);
}

// Looks up the component first, so repeated "on" events do not add a second helper and "off"
// without one does nothing.
void Window::ToggleTestHelper(ChangeToggle&, bool isOn) {
    eng::GameObject* host = ServiceContainer::container();
    TestHelper* existing = host->GetComponent<TestHelper>();
    if (isOn && !existing) host->AddComponent<TestHelper>();
    if (!isOn && existing) eng::Destroy(existing);
}

// Only opens the question; the deletion waits for its "Delete" button. The dialog is put on the
// canvas beside the window, not inside it, and is tied to its own object because nothing here
// keeps a pointer to it.
void Window::ClearData() {
    eng::RectTransform* window = baseTran.Get();
    eng::RectTransform* canvas = window ? window->ParentRect() : nullptr;
    if (!canvas) return;
    KeepWithObject(std::make_shared<ClearDataConfirmation>(canvas));
}

void Window::CloseWindow() {
    // Has to come before the scene is loaded, while the menu's objects are still there for the
    // extensions. A failing extension is logged and does not prevent the return to the scene.
    AttachExtensions(HiddenMenuExtension::OnClosed);
    // Straight to the scene, without the scene loader: the menu scene, its camera and the window go.
    eng::Engine::Current().Scenes().LoadScene(backToSceneName);
}

}  // namespace Quillo
