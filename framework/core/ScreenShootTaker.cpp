/*
 * Saves screenshots on two hotkeys into one folder. The plain key writes a single file at once.
 * The other starts Series, a coroutine that sets each listed size in the engine's application
 * facts, captures it and finally puts the starting size back. canGetShot blocks a second series
 * from the key press until Series ends, and both paths share ShotName and Capture.
 */
#include "framework/core/ScreenShootTaker.h"

#include <ctime>
#include <system_error>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/render/Png.h"
#include "engine/render/RenderModule.h"
#include "framework/core/CoroutineHandler.h"
#include "framework/core/Utils.h"
#include "framework/screen/KeyListener.h"

namespace Quillo {

std::shared_ptr<ScreenShootTaker> ScreenShootTaker::Create(int resizedCapture, int notResizedCapture,
                                                           bool lockingAspects) {
    auto tool = std::make_shared<ScreenShootTaker>();
    tool->lockingAspects = lockingAspects;
    tool->resizedCaptureHotkey = resizedCapture;
    tool->defaultCaptureHotkey = notResizedCapture;
    const std::filesystem::path data = eng::Engine::Current().App().facts.dataDirectory;
    tool->folder = (data.empty() ? std::filesystem::temp_directory_path() : data) / "Screenshots";
    if (notResizedCapture == 0) return tool;
    // The watcher outlives the tool: its handlers hold it weakly.
    std::weak_ptr<ScreenShootTaker> weak = tool;
    // The watcher is given the key passed in here, while the handlers compare with the hotkey
    // fields, so changing a field later does not move the registration.
    KeyListener::AddKey(resizedCapture, eng::Delegate<int>([weak](int key) {
                            if (auto self = weak.lock()) self->TakeScreenShot(key);
                        }));
    KeyListener::AddKey(notResizedCapture, eng::Delegate<int>([weak](int key) {
                            if (auto self = weak.lock()) self->TakeDefaultScreenShot(key);
                        }));
    return tool;
}

void ScreenShootTaker::AddКesolution(ScreenResolution resolution) {
    // Replaces the whole vector, so references and iterators into the old one become invalid.
    resolutions = Utils::CopyAndAddToEnd(resolutions, resolution);
}

void ScreenShootTaker::TakeScreenShot(int key) {
    if (key != resizedCaptureHotkey || !canGetShot) return;
    canGetShot = false;
    // The coroutine holds its own shared_ptr, which keeps the tool alive until the series ends
    // even if the caller lets go of it. shared_from_this needs a tool already owned by a
    // shared_ptr, as Create makes it.
    CoroutineHandler::Start(Series(shared_from_this()), false);
}

void ScreenShootTaker::TakeDefaultScreenShot(int key) {
    if (key != defaultCaptureHotkey) return;
    const std::string name = ShotName();
    eng::Log::Info("Screen shot taken: " + name);
    const eng::ApplicationFacts& facts = eng::Engine::Current().App().facts;
    Capture(fmt::format("{}({}x{}).png", name, facts.screenWidth, facts.screenHeight), 1);
}

std::string ScreenShootTaker::ShotName() {
    const std::time_t t = std::chrono::system_clock::to_time_t(Utils::now());
    std::tm local{};
    localtime_r(&t, &local);
    return fmt::format("Sccreenshot_{:02}-{:02}-{:02}", local.tm_hour, local.tm_min, local.tm_sec);
}

bool ScreenShootTaker::Capture(const std::string& file, int scale) const {
    std::error_code ec;
    // With the error code a failure here does not throw, and a folder that already exists is no
    // error.
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path path = folder / file;
    const eng::RenderBackend& backend = eng::Rendering().Backend();
    if (scale <= 1 && backend.saveShownFrame) return backend.saveShownFrame(path);
    return eng::CaptureScreenshot(path, scale);
}

eng::Co ScreenShootTaker::Series(std::shared_ptr<ScreenShootTaker> self) {
    // Taken once, so every file of the series carries the same time and differs by its size
    // suffix.
    const std::string name = ShotName();
    eng::Log::Info("Screen shot taken: " + name);
    if (self->OnScreenShutter) self->OnScreenShutter(true);
    eng::ApplicationFacts& facts = eng::Engine::Current().App().facts;
    const int width = facts.screenWidth, height = facts.screenHeight;
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    // A square screen, or one with height 0 (aspect set to 1), counts as portrait.
    const bool horizontal = aspect > 1;
    co_yield eng::Wait::EndOfFrame();
    // A copy: a resolution added meanwhile waits for the next series.
    const std::vector<ScreenResolution> list = self->resolutions;
    for (const ScreenResolution& r : list) {
        if (!r.SetScreen(aspect, horizontal, self->lockingAspects)) continue;
        co_yield eng::Wait::EndOfFrame();
        // At 14:05:09 the entry 1104x621 with scale 2 is saved as
        // "Sccreenshot_14-05-09(2208x1242).png" in landscape.
        self->Capture(name + r.ToString(horizontal) + ".png", r.scale);
        co_yield eng::Wait::EndOfFrame();
    }
    // Each accepted size overwrote the facts, so without this the last one would stay in force. An
    // early exit added above must also restore them, call the shutter with false and set
    // canGetShot again.
    facts.screenWidth = width;
    facts.screenHeight = height;
    if (self->OnScreenShutter) self->OnScreenShutter(false);
    self->canGetShot = true;
}

}  // namespace Quillo
