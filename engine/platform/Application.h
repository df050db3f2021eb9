#pragma once
// Facts about the application and the device, and the lifecycle notices. Every fact can be set by a test.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace eng {

enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer, WindowsPlayer, OSXPlayer, Editor, Other };
enum class NetworkReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

struct ApplicationFacts {
    std::string identifier = "com.quillo.kidsgame";
    std::string version = "1.0.0";
    std::string productName = "Quillo Kids";
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    std::string systemLanguage = "English";  // the device language by its English name
    NetworkReachability reachability = NetworkReachability::ViaLocalAreaNetwork;
    int screenWidth = 1920;   // pixels
    int screenHeight = 1080;  // pixels
    float screenDpi = 160;
    // The part of the screen not covered by notches or rounded corners, in pixels from the bottom left.
    // Empty (width 0) means the whole screen.
    float safeAreaX = 0, safeAreaY = 0, safeAreaWidth = 0, safeAreaHeight = 0;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    // The orientations the screen may turn to (the build's autorotation): landscape only by default.
    bool autorotateToPortrait = false;
    bool autorotateToPortraitUpsideDown = false;
    bool autorotateToLandscapeLeft = true;
    bool autorotateToLandscapeRight = true;
    bool isDevelopment = false;           // a debug build or the app's developer switch
    bool isEditor = false;                // never true here
    std::filesystem::path dataDirectory;  // stored settings and stand-in files
    std::filesystem::path temporaryCacheDirectory;
    std::string operatingSystem = "Linux";
    int processorCount = 8;
    int systemMemoryMb = 8192;
};

const char* PlatformName(RuntimePlatform p);

class Application {
public:
    ApplicationFacts facts;

    bool IsMobile() const {
        return facts.platform == RuntimePlatform::Android || facts.platform == RuntimePlatform::IPhonePlayer;
    }

    // Lifecycle notices queued here are delivered at the next frame's start, on the main thread.
    void PostPause(bool paused);
    void PostFocus(bool focused);
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Engine-level subscribers (told before components).
    Event<bool> paused;
    Event<bool> focused;
    Event<> quitting;

    // Seconds without input before the device screen dims; kSleepNever keeps it on, kSleepSystem leaves
    // the device's own setting.
    static constexpr int kSleepNever = -1;
    static constexpr int kSleepSystem = -2;
    int sleepTimeout = kSleepSystem;

    // URLs asked to be opened, in order (a development run also hands them to xdg-open); also appended
    // to this file of the data folder, one a line.
    static constexpr const char* kOpenedUrlsFile = "opened-urls.txt";
    std::vector<std::string> openedUrls;
    void OpenUrl(const std::string& url);

    struct Notice {
        enum class Kind { Pause, Focus } kind;
        bool value;
    };
    std::vector<Notice> TakeNotices() {
        std::vector<Notice> out;
        out.swap(notices_);
        return out;
    }

private:
    std::vector<Notice> notices_;
    bool quitRequested_ = false;
};

}  // namespace eng
