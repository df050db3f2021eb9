#include <gmock/gmock.h>

#include "support/EngineTest.h"

namespace {

using ::testing::ElementsAre;

std::vector<std::string>* g_events = nullptr;

// Writes "<object>.<hook>" for every hook it receives.
class Recorder : public eng::Component {
public:
    std::string label;
    void Note(const char* hook) {
        if (g_events) g_events->push_back((label.empty() ? gameObject().Name() : label) + "." + hook);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

class LifecycleTest : public EngineTest {
protected:
    LifecycleTest()
        : EngineTest({.setup = [](eng::Engine& e) {
              e.Types().Add<Recorder>("Recorder").Field("label", &Recorder::label);
          }}) {
        g_events = &events;
    }
    ~LifecycleTest() override { g_events = nullptr; }
    std::vector<std::string> events;
};

TEST_F(LifecycleTest, SceneLoadRunsAwakeEnableThenNoticesThenStartThenUpdate) {
    h.DefineScene("A", {{"objects",
                         {{{"name", "a"}, {"components", {{{"type", "Recorder"}}}}},
                          {{"name", "b"}, {"components", {{{"type", "Recorder"}}}}}}}});
    h.engine().Scenes().sceneLoaded.Add([this](const eng::SceneInfo& s, eng::LoadSceneMode) {
        events.push_back("loaded " + s.name);
    });
    h.Start("A");
    h.Step();
    EXPECT_THAT(events, ElementsAre("a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "loaded A", "a.Start",
                                    "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"));
    EXPECT_EQ(h.ActiveSceneName(), "A");
}

}  // namespace
