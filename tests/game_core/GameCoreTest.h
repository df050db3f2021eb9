#pragma once
// Fixture of the game core's tests: the framework's fixture with the audio layer and the game core set
// up on top, as the app does; and a whole run of the game on a data folder, for what must survive a
// restart.
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "audio/Audio.h"
#include "engine/core/Log.h"
#include "framework/FrameworkTest.h"
#include "game_core/GameCore.h"

class GameCoreTest : public FrameworkTest {
protected:
    explicit GameCoreTest(eng::testing::HarnessOptions o = {}) : FrameworkTest(std::move(o)) {
        Quillo::SetupAudio(h.engine());
        Quillo::SetupGameCore(h.engine());
    }
};

// One run of the game with its stored settings in `dataDir`: started in an empty scene "A" (with "B"
// defined too) and stepped one frame; the end of the run is the app quitting (which saves).
class GameRun {
public:
    explicit GameRun(const std::filesystem::path& dataDir) : engine_(Config(dataDir)) {
        Quillo::SetupFramework(engine_);
        Quillo::SetupAudio(engine_);
        Quillo::SetupGameCore(engine_);
        engine_.DefineScene("A", {{"objects", nlohmann::json::array({{{"name", "ObjA"}}})}});
        engine_.DefineScene("B", {{"objects", nlohmann::json::array({{{"name", "ObjB"}}})}});
        engine_.Start("A");
        engine_.Tick(1.0f / 60.0f);
    }
    ~GameRun() { engine_.Shutdown(); }
    eng::Engine& engine() { return engine_; }

private:
    static eng::EngineConfig Config(const std::filesystem::path& dataDir) {
        eng::EngineConfig c;
        c.assetsDir = EmptyAssetsDir();
        c.prefs = std::make_unique<eng::FilePrefsBackend>(dataDir / eng::kPrefsFileName);
        return c;
    }
    eng::Engine engine_;
};

// A fresh data folder per test, removed afterwards.
class DataFolder {
public:
    explicit DataFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                ("quillo-game-core-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~DataFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
