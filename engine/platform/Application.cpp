#include "engine/platform/Application.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>


#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace eng {

const char* PlatformName(RuntimePlatform p) {
    switch (p) {
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::IPhonePlayer:
            return "IPhonePlayer";
        case RuntimePlatform::LinuxPlayer:
            return "LinuxPlayer";
        case RuntimePlatform::WindowsPlayer:
            return "WindowsPlayer";
        case RuntimePlatform::OSXPlayer:
            return "OSXPlayer";
        case RuntimePlatform::Editor:
            return "Editor";
        case RuntimePlatform::Other:
            return "Other";
    }
    return "Other";
}

void Application::PostPause(bool p) {
    notices_.push_back({Notice::Kind::Pause, p});
}
void Application::PostFocus(bool f) {
    notices_.push_back({Notice::Kind::Focus, f});
}

void Application::OpenUrl(const std::string& url) {
    openedUrls.push_back(url);
    // Kept in the data folder as well, one link a line, so a scenario can check what was opened.
    if (!facts.dataDirectory.empty()) {
        if (const std::string problem = AppendLineDurably(facts.dataDirectory / kOpenedUrlsFile, url); !problem.empty())
            Log::Warning("OpenUrl: " + problem);
    }
    if (!facts.isDevelopment) return;
    // Only http(s) links, and never through a shell, so a link cannot become a command.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        Log::Warning("OpenUrl: refused a link that is not http(s): " + url);
        return;
    }
    // Two forks: the middle child leaves at once and is reaped here, so the opener (which may run as
    // long as the browser) belongs to init and never lingers as a zombie of the game.
    const pid_t child = fork();
    if (child < 0) {
        Log::Warning("OpenUrl: cannot start xdg-open for " + url);
        return;
    }
    if (child == 0) {
        if (fork() == 0) {
            execlp("xdg-open", "xdg-open", url.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        _exit(0);
    }
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace eng
