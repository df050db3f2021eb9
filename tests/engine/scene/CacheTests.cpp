// What the scene keeps between questions instead of computing it anew: world poses (stale after a
// change above them) and the answers to "is this component a T".
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include "engine/scene/GameObject.h"
#include "support/EngineTest.h"

namespace {

class CacheTest : public EngineTest {
protected:
    CacheTest() {
        h.DefineScene("Empty", {{"objects", nlohmann::json::array()}});
        h.Start("Empty");
        h.Step();
    }
};

void ExpectNear(eng::Vector3 actual, eng::Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Each change to an ancestor, read back through a grandchild whose pose was read (and kept) before.
TEST_F(CacheTest, AChangeAboveAGrandchildIsSeenInItsKeptWorldPose) {
    eng::GameObject* root = eng::GameObject::Create("Root");
    eng::GameObject* parent = eng::GameObject::Create("Parent", root);
    eng::GameObject* child = eng::GameObject::Create("Child", parent);
    child->transform().SetLocalPosition({1, 0, 0});
    struct Case {
        const char* what;
        std::function<void()> change;
        eng::Vector3 childPosition;
    };
    auto run = [&](std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            ExpectNear(child->transform().Position(), child->transform().Position(), "read twice");
            c.change();
            ExpectNear(child->transform().Position(), c.childPosition, c.what);
        }
    };
    run({
        {"root moved",
         [&] {
             root->transform().SetLocalPosition({10, 0, 0});
         },
         {11, 0, 0}},
        {"parent moved",
         [&] {
             parent->transform().SetLocalPosition({0, 5, 0});
         },
         {11, 5, 0}},
        {"root scaled",
         [&] {
             root->transform().SetLocalScale({2, 2, 1});
         },
         {12, 10, 0}},
        {"root turned",
         [&] {
             root->transform().SetLocalEulerAngles({0, 0, 90});
         },
         {0, 2, 0}},
        {"root moved in world space",
         [&] {
             root->transform().SetPosition({3, 3, 0});
         },
         {-7, 5, 0}},
    });
    // The other world values come from the same pose.
    EXPECT_NEAR(child->transform().LossyScale().x, 2, 1e-5f);
    ExpectNear(child->transform().TransformPoint({1, 0, 0}), {-7, 7, 0}, "point through the turned root");
    ExpectNear(child->transform().TransformVector({1, 0, 0}), {0, 2, 0}, "vector through the turned root");
    ExpectNear(child->transform().InverseTransformPoint({-7, 7, 0}), {1, 0, 0}, "and back");
    run({
        {"parent taken out, keeping its local pose", [&] { parent->SetParent(nullptr, false); }, {1, 5, 0}},
        {"parent put back, keeping its world pose", [&] { parent->SetParent(root); }, {1, 5, 0}},
        {"root moved with the parent under it again",
         [&] {
             root->transform().SetPosition({4, 3, 0});
         },
         {2, 5, 0}},
    });
}

struct Marker {
    virtual ~Marker() = default;
    int mark = 7;
};
struct Base : eng::Component {};
struct Plain : Base {};
// The interface sits after the component in the layout, so a cast moves the pointer.
struct Marked : Base, Marker {};

// Every class asked about the same bases and interfaces, several times: each gets its own answer.
TEST_F(CacheTest, ComponentLookupAnswersEachClassForItself) {
    eng::GameObject* o = eng::GameObject::Create("Object");
    auto* plain = o->AddComponent<Plain>();
    auto* marked = o->AddComponent<Marked>();
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(o->GetComponent<Base>(), plain);
        EXPECT_EQ(o->GetComponent<Plain>(), plain);
        EXPECT_EQ(o->GetComponent<Marked>(), marked);
        Marker* m = o->GetComponent<Marker>();
        ASSERT_EQ(m, static_cast<Marker*>(marked));
        EXPECT_EQ(m->mark, 7);
        EXPECT_EQ(eng::ComponentCast<Marker>(plain), nullptr);
        std::vector<Base*> bases;
        o->GetComponents(bases);
        EXPECT_EQ(bases, (std::vector<Base*>{plain, marked}));
    }
    eng::Destroy(plain);
    EXPECT_EQ(o->GetComponent<Base>(), marked) << "a destroyed component is skipped";
}

}  // namespace
