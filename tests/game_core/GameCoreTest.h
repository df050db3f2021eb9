#pragma once
// Fixture of the game core's tests: the framework's fixture with the audio layer and the game core set
// up on top, as the app does; and a whole run of the game on a data folder, for what must survive a
// restart.
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/testing/Harness.h"
#include "framework/FrameworkTest.h"
#include "game_core/GameCore.h"

class GameCoreTest : public FrameworkTest {
protected:
    explicit GameCoreTest(eng::testing::HarnessOptions o = {}) : FrameworkTest(std::move(o)) {
        Quillo::SetupAudio(h.engine());
        Quillo::SetupGameCore(h.engine());
    }
};

// The games built on the game core have scenes whose types this layer's tests do not register; a stub
// of the same kind takes each one's place, so that the chain (and the wheel's entry by itself) walks on.
inline void DefineBuiltGameStandIns(eng::testing::Harness& h) {
    const nlohmann::json standIn = {
        {"objects",
         {{{"name", "Main Camera"},
           {"tag", "MainCamera"},
           {"position", {0, 0, -10}},
           {"components", {{{"type", "Camera"}}}}},
          {{"name", "StubGameController"},
           {"components",
            {{{"type", "StubGameController"},
              {"fields", {{"countSeconds", 3}, {"stars", 3}, {"reward", 3}, {"payForScene", true}}}}}}}}}};
    // Every game scene of the chain and the cooking scenes, built or not yet, so that a game landing
    // changes nothing here.
    for (const char* built : {"CafeFeeding", "BeachSorter", "FairFind", "CircusSorter", "ForestFeeding",
                              "CafeSorter", "BeachFeeding", "FairSorter", "CircusFeeding", "ForestFind",
                              "CafeFind", "BeachFind", "FairFeeding", "CircusFind", "ForestSorter",
                              "CafeCooking", "CircusCooking", "FairCooking"})
        h.DefineScene(built, standIn);
}

// One run of the game with its stored settings in `dataDir`: started in an empty scene "A" (with "B"
// defined too) and stepped one frame; the end of the run is the app quitting (which saves).
class GameRun {
public:
    explicit GameRun(const std::filesystem::path& dataDir) : engine_(Config(dataDir, EmptyAssetsDir())) {
        Setup();
        engine_.DefineScene("A", {{"objects", nlohmann::json::array({{{"name", "ObjA"}}})}});
        engine_.DefineScene("B", {{"objects", nlohmann::json::array({{{"name", "ObjB"}}})}});
        StartIn("A");
    }
    // The same with the project's content, started in one of its scenes.
    GameRun(const std::filesystem::path& dataDir, const std::string& scene)
        : engine_(Config(dataDir, eng::testing::ProjectAssetsDir())) {
        Setup();
        StartIn(scene);
    }
    ~GameRun() { engine_.Shutdown(); }
    eng::Engine& engine() { return engine_; }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine_.Tick(1.0f / 60.0f);
    }

private:
    static eng::EngineConfig Config(const std::filesystem::path& dataDir,
                                    const std::filesystem::path& assets) {
        eng::EngineConfig c;
        c.assetsDir = assets;
        c.prefs = std::make_unique<eng::FilePrefsBackend>(dataDir / eng::kPrefsFileName);
        return c;
    }
    void Setup() {
        Quillo::SetupFramework(engine_);
        Quillo::SetupAudio(engine_);
        Quillo::SetupGameCore(engine_);
    }
    void StartIn(const std::string& scene) {
        engine_.Start(scene);
        engine_.Tick(1.0f / 60.0f);
    }
    eng::Engine engine_;
};

// How many times the clip was started, by the headless audio's call log.
inline int Plays(std::string_view clip) {
    int n = 0;
    for (const eng::AudioCall& c : eng::AudioSystem::Find()->Headless().Calls())
        if (c.kind == eng::AudioCallKind::Play && c.clip == clip) ++n;
    return n;
}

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
