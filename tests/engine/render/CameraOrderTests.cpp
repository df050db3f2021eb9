#include <gmock/gmock.h>

#include "engine/render/Camera.h"
#include "support/EngineTest.h"

namespace {

std::vector<std::string>* g_drawn = nullptr;

class PostRenderProbe : public eng::Component {
public:
    void OnPostRender() override { g_drawn->push_back(gameObject().Name()); }
};

// Cameras draw by depth; equal depths keep creation order (the sort must not need the heap either).
TEST(CameraOrder, ByDepthThenCreationOrder) {
    eng::testing::Harness h;
    std::vector<std::string> drawn;
    g_drawn = &drawn;
    h.Start("");
    const std::pair<const char*, float> cameras[] = {{"A", 1}, {"B", 0}, {"C", 1}, {"D", -2}, {"E", 0}};
    for (const auto& [name, depth] : cameras) {
        eng::GameObject* o = eng::GameObject::Create(name);
        o->AddComponent<eng::Camera>()->depth = depth;
        o->AddComponent<PostRenderProbe>();
    }
    h.Step();
    g_drawn = nullptr;
    EXPECT_THAT(drawn, ::testing::ElementsAre("D", "B", "E", "A", "C"));
}

}  // namespace
