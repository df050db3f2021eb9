#pragma once
// The content checker: builds every scene and template of an assets folder headless, with the game's
// component types, and reports what the game would trip over: unknown component types, unknown fields,
// unresolved references and bad values, malformed files, build-list entries without a scene, resource
// paths that differ only in case, debug switches (`_isOnDebug`) left on, and packed sprites without a
// picture.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace tools {

struct ContentCheckOptions {
    std::filesystem::path assetsDir;
    // The registration functions of the game's layers (the engine's own types are always there).
    std::function<void(eng::Engine&)> setup;
};

struct ContentReport {
    int scenes = 0;
    int templates = 0;
    std::vector<std::string> problems;  // each names its file; any problem fails the check
    std::vector<std::string> notes;     // worth a look, not a failure
    bool Ok() const { return problems.empty(); }
};

ContentReport CheckContent(const ContentCheckOptions& options);

}  // namespace tools
