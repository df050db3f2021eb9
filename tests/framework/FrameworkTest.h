#pragma once
// Fixture of the framework's tests: the engine harness with the framework set up, and a scene to run in.
#include <filesystem>

#include "framework/Framework.h"
#include "support/EngineTest.h"

inline eng::testing::HarnessOptions FrameworkOptions(eng::testing::HarnessOptions o = {}) {
    o.setup = [](eng::Engine& e) { Quillo::SetupFramework(e); };
    return o;
}

class FrameworkTest : public EngineTest {
protected:
    explicit FrameworkTest(eng::testing::HarnessOptions o = {})
        : EngineTest(FrameworkOptions(std::move(o))) {}

    // Starts in an empty scene "A" (with "B" defined too) and steps one frame.
    void StartInSceneA() {
        h.DefineScene("A", {{"objects", nlohmann::json::array({{{"name", "ObjA"}}})}});
        h.DefineScene("B", {{"objects", nlohmann::json::array({{{"name", "ObjB"}}})}});
        h.Start("A");
        h.Step();
    }
};

// The game's first scene, "MainMenu", holds the game core's types, which the framework's tests do not
// register: tests that end up in the first scene load this stand-in instead.
inline void DefineStandInFirstScene(eng::testing::Harness& h) {
    h.DefineScene("MainMenu",
                  {{"objects", nlohmann::json::array({{{"name", "Main Camera"}, {"tag", "MainCamera"}}})}});
}

// An assets folder with nothing in it (for runs without the packed settings record).
inline std::filesystem::path EmptyAssetsDir() {
    auto dir = std::filesystem::temp_directory_path() / "quillo-framework-empty-assets";
    std::filesystem::create_directories(dir);
    return dir;
}
