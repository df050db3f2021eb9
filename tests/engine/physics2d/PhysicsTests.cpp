/*
 * Places 2D colliders in small scenes and checks point and circle queries, fitting to sprites, and
 * trigger enter and exit notices. Queries are asked straight after loading or moving objects,
 * while trigger notices need steps, since contacts are worked out during them. Two larger tests
 * scatter random shapes and compare the engine's answer with a plain loop over the colliders,
 * built on the shape tests themselves; that loop is slow but skips no candidate, so a difference
 * points at how the engine narrows its search. Those two compare the order of the results as well
 * as their membership.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <random>

#include "engine/physics2d/detail/Shape2D.h"

#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PhysicsModule.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineTest.h"

namespace {

using eng::BoxCollider2D;
using eng::CircleCollider2D;
using eng::Collider2D;
using eng::GameObject;
using eng::Physics2D;
using eng::Vector2;
using nlohmann::json;

std::string NameAt(Vector2 p, int mask = Physics2D::kAllLayers) {
    Collider2D* c = Physics2D::OverlapPoint(p, mask);
    return c ? c->gameObject().Name() : "none";
}

// Makes a 2 x 2 box collider. A SpriteRenderer is added only when extra has "layer" or "order",
// which lets a case compare drawn and undrawn objects. The box spans -1 to 1 around its position,
// so two boxes at the origin both cover a probe at (0.5, 0.5).
json Box(const std::string& name, json position, json extra = json::object()) {
    json comps = {{{"type", "BoxCollider2D"}, {"fields", {{"size", {2, 2}}}}}};
    if (extra.contains("layer") || extra.contains("order")) {
        json f = {{"size", {0.5, 0.5}}};
        if (extra.contains("layer")) f["sortingLayer"] = extra["layer"];
        if (extra.contains("order")) f["sortingOrder"] = extra["order"];
        comps.push_back({{"type", "SpriteRenderer"}, {"fields", f}});
    }
    return {{"name", name}, {"position", position}, {"components", comps}};
}

class PhysicsTest : public EngineTest {
protected:
    // Each call loads under the same name S, replacing the scene before, so objects from an
    // earlier case take no part in the next. No step follows, so callers can query at once.
    void Load(json objects) {
        h.DefineScene("S", {{"objects", objects}});
        h.LoadScene("S");
    }
};

TEST_F(PhysicsTest, PointQueryPrefersLowestZThenDrawnOnTopThenCreatedLast) {
    struct Case {
        const char* what;
        json objects;
        const char* expected;
    };
    // In the z, layer, order and ancestor cases the expected winner is created first. Creation
    // order breaks full ties in favour of the last, so it cannot give the right answer there by
    // chance.
    const Case cases[] = {
        {"lowest z wins over layer and order",
         {Box("near", {0, 0, -1}), Box("far-on-top", {0, 0, 0}, {{"layer", "Foreground"}, {"order", 99}})}, "near"},
        {"equal z: higher sorting layer",
         {Box("front", {0, 0, 0}, {{"layer", "Closest"}}), Box("back", {0, 0, 0}, {{"layer", "Characters"}, {"order", 50}})},
         "front"},
        {"equal z and layer: higher order",
         {Box("o3", {0, 0, 0}, {{"order", 3}}), Box("o1", {0, 0, 0}, {{"order", 1}})}, "o3"},
        {"a renderer beats none", {Box("plain", {0, 0, 0}), Box("drawn", {0, 0, 0}, {{"order", -100}})}, "drawn"},
        {"all equal: created last", {Box("first", {0, 0, 0}), Box("second", {0, 0, 0})}, "second"},
        {"ancestor's renderer gives the key",
         {{{"name", "parent"},
           {"components", {{{"type", "SpriteRenderer"}, {"fields", {{"size", {1, 1}}, {"sortingLayer", "Foreground"}}}}}},
           {"children", {Box("child", {0, 0, 0})}}},
          Box("sibling", {0, 0, 0}, {{"layer", "Canvas"}})},
         "child"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.objects);
        EXPECT_EQ(NameAt({0.5f, 0.5f}), c.expected);
        std::vector<Collider2D*> all;
        EXPECT_EQ(Physics2D::OverlapPointAll({0.5f, 0.5f}, all), 2);
        EXPECT_EQ(all[0]->gameObject().Name(), c.expected);
    }
}

TEST_F(PhysicsTest, CollidersFollowRotationScaleAndParents) {
    Load(json::parse(R"([
        {"name": "turned", "position": [10, 0], "rotation": 90,
         "components": [{"type": "BoxCollider2D", "fields": {"size": [4, 1], "offset": [1, 0]}}]},
        {"name": "mirrored", "position": [-10, 0], "scale": [-2, 1],
         "components": [{"type": "BoxCollider2D", "fields": {"size": [1, 1], "offset": [1, 0]}}]},
        {"name": "parent", "position": [0, 10], "scale": 2, "rotation": 45,
         "children": [{"name": "ball", "position": [1, 0], "scale": [1, 3],
                       "components": [{"type": "CircleCollider2D", "fields": {"radius": 0.5}}]}]},
        {"name": "tri", "position": [0, -10], "rotation": 180,
         "components": [{"type": "PolygonCollider2D", "fields": {"points": [[0, 0], [2, 0], [0, 2]]}}]}])"));
    struct Probe {
        Vector2 p;
        const char* expected;
    };
    // About 1.41, which puts the ball's world centre near (1.41, 11.41) once the parent's position
    // is added.
    const float d = 2 / std::sqrt(2.0f);  // the ball's centre: (1, 0) turned 45 degrees and doubled
    // "turned" spans y -1 to 3 at x 9.5 to 10.5, and "mirrored" spans x -13 to -11. The points
    // (-8.5, 0) and (0.5, -9.5) lie where those shapes' neighbours would be if the minus sign or
    // the half turn were ignored, so their misses show that both are applied.
    const Probe probes[] = {
        // Long axis along y after the turn; the offset (1, 0) moved to (0, 1).
        {{10, 2.9f}, "turned"}, {{10, -0.9f}, "turned"}, {{11, 0}, "none"},
        // Negative x scale mirrors the offset to the left; width 2.
        {{-12, 0}, "mirrored"}, {{-12.9f, 0.4f}, "mirrored"}, {{-8.5f, 0}, "none"},
        // World radius 0.5 x max(2, 6) = 3 around the turned centre.
        {{d, 10 + d + 2.9f}, "ball"}, {{d + 3.1f, 10 + d}, "none"},
        // The triangle turned half a turn points down-left.
        {{-0.5f, -10.5f}, "tri"}, {{0.5f, -9.5f}, "none"},
    };
    for (const Probe& pr : probes) EXPECT_EQ(NameAt(pr.p), pr.expected) << pr.p.x << "," << pr.p.y;
}

TEST_F(PhysicsTest, OnlyEnabledCollidersOnActiveObjectsAndNoTriggersAreHit) {
    // The boxes are stacked by z so that an excluded one would win if it were counted: off at -5,
    // trigger at -4, the child at -3, doomed at -2, and only then floor at 0.
    Load({Box("off", {0, 0, -5}), Box("trigger", {0, 0, -4}), {{"name", "hidden-parent"}, {"children", {Box("child", {0, 0, -3})}}},
          Box("doomed", {0, 0, -2}), Box("floor", {0, 0, 0})});
    h.Find("off")->GetComponent<BoxCollider2D>()->SetEnabled(false);
    h.Find("trigger")->GetComponent<BoxCollider2D>()->isTrigger = true;
    GameObject* hidden = h.Find("hidden-parent");
    hidden->SetActive(false);
    // No step runs before the query, so a destroyed object must drop out at once, not at the end
    // of the frame.
    eng::Destroy(h.Find("doomed"));
    EXPECT_EQ(NameAt({0, 0}), "floor");
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.1f)->gameObject().Name(), "floor");
    // Changes are seen at once, inside the same step.
    hidden->SetActive(true);
    EXPECT_EQ(NameAt({0, 0}), "child");
    hidden->SetActive(false);
    h.Find("floor")->transform().SetPosition({5, 5, 0});
    EXPECT_EQ(NameAt({0, 0}), "none");
    EXPECT_EQ(NameAt({5, 5}), "floor");
}

TEST_F(PhysicsTest, CircleOverlapFindsEveryTouchingColliderAndHonoursLayerMasks) {
    Load({Box("box", {0, 0, 0}), {{"name", "ring"}, {"position", {3.4, 0}}, {"layer", 8},
                                  {"components", {{{"type", "CircleCollider2D"}, {"fields", {{"radius", 1}}}}}}},
          Box("far", {20, 0, 0})});
    std::vector<Collider2D*> all;
    // Circle at (1.5, 0) radius 1: touches the box edge at x = 1 and the ring (2.4 .. 4.4).
    EXPECT_EQ(Physics2D::OverlapCircleAll({1.5f, 0}, 1, all), 2);
    // Bit 8 alone leaves the ring, its complement leaves the box. The vector is reused, so each
    // query must overwrite its old contents, or all[0] would be stale in one of these checks.
    EXPECT_EQ(Physics2D::OverlapCircleAll({1.5f, 0}, 1, all, Physics2D::LayerBit(8)), 1);
    EXPECT_EQ(all[0]->gameObject().Name(), "ring");
    EXPECT_EQ(Physics2D::OverlapCircleAll({1.5f, 0}, 1, all, ~Physics2D::LayerBit(8)), 1);
    EXPECT_EQ(all[0]->gameObject().Name(), "box");
    EXPECT_EQ(NameAt({3.4f, 0}, Physics2D::LayerBit(0)), "none");
    // A corner counts: circle near the box's corner but outside its edges' lines.
    EXPECT_TRUE(Physics2D::OverlapCircle({1.5f, 1.5f}, 0.75f));
    // The nearest corner is (1, 1), sqrt(0.5 * 0.5 + 0.5 * 0.5) = 0.707 away, between the two
    // radii. Comparing bounds alone would wrongly accept 0.7, since that circle reaches down to
    // 0.8 on both axes.
    EXPECT_FALSE(Physics2D::OverlapCircle({1.5f, 1.5f}, 0.7f));
    // An object placed a moment ago counts in the next test of the same step.
    GameObject* placed = GameObject::Create("placed");
    placed->transform().SetPosition({10, 10, 0});
    placed->AddComponent<CircleCollider2D>();
    EXPECT_TRUE(Physics2D::OverlapCircle({10.9f, 10}, 0.5f));
}

TEST_F(PhysicsTest, QueriesFindWhatTestingEveryShapeFinds) {
    // Boxes, circles (one of negative radius) and polygons, turned, mirrored and under a scaled parent,
    // near the origin and far from it; probed at random points and exactly on corners and edges, where
    // only the shape test's own tolerance decides.
    Load(json::array());
    std::mt19937 random(11);
    std::uniform_real_distribution<float> at(-6, 6), size(0.2f, 2.5f), turn(0, 360);
    // One object in five hangs under this parent; its uneven, mirrored scale and its turn combine
    // with the object's own, giving world shapes that an axis-aligned shortcut would get wrong.
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetLocalScale({1.5f, -0.75f, 1});
    parent->transform().SetLocalEulerAngles({0, 0, 30});
    std::vector<Collider2D*> colliders;
    std::vector<Vector2> probes;
    for (int i = 0; i < 90; ++i) {
        GameObject* o = GameObject::Create(std::string("o").append(std::to_string(i)));
        if (i % 5 == 0) o->transform().SetParent(&parent->transform(), false);
        // At 5000 units neighbouring floats are about 0.0005 apart, much coarser than near the
        // origin, so rounding in the search would show up as lost hits on edges and corners.
        const float far = i % 9 == 0 ? 5000.0f : 0.0f;
        o->transform().SetLocalPosition({at(random) + far, at(random) - far, 0});
        if (i % 3 == 0) o->transform().SetLocalEulerAngles({0, 0, turn(random)});
        if (i % 7 == 0) o->transform().SetLocalScale({-1.5f, 0.5f, 1});
        if (i % 3 == 0) {
            auto* box = o->AddComponent<BoxCollider2D>();
            box->size = {size(random), size(random)};
            box->offset = {0.3f, -0.2f};
            colliders.push_back(box);
        } else if (i % 3 == 1) {
            auto* circle = o->AddComponent<CircleCollider2D>();
            // Index 4 is a circle (4 % 3 is 1) and gets a negative radius; the probe below takes
            // fabs so that its point still lies on the rim.
            circle->radius = (i == 4 ? -1.0f : 1.0f) * size(random) / 2;
            colliders.push_back(circle);
        } else {
            auto* poly = o->AddComponent<eng::PolygonCollider2D>();
            // The third point dents the outline when the two sizes are large enough: with both at
            // 1, 0.2 + 0.3 is below 1, so it falls inside the line between its neighbours.
            poly->points = {{0, 0}, {size(random), 0}, {0.2f, 0.3f}, {0, size(random)}};
            colliders.push_back(poly);
        }
        eng::detail::Shape2D shape;
        colliders.back()->WorldShape(shape);
        if (shape.circle) {
            probes.push_back(shape.center + Vector2{std::fabs(shape.radius), 0});
        } else {
            probes.push_back(shape.points[0]);
            probes.push_back((shape.points[1] + shape.points[2]) * 0.5f);
        }
    }
    for (int i = 0; i < 300; ++i) probes.push_back({at(random) * 1.5f, at(random) * 1.5f});
    // The reference answer: tests each collider's shape with the given predicate and sorts with
    // the engine's own HitsBefore, so the vectors can be compared element by element. It filters
    // nothing, so the colliders here must stay enabled, active and free of triggers.
    const auto everyShape = [&](auto&& hit) {
        std::vector<Collider2D*> found;
        for (Collider2D* c : colliders) {
            eng::detail::Shape2D shape;
            c->WorldShape(shape);
            if (hit(shape)) found.push_back(c);
        }
        std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return Physics2D::HitsBefore(*a, *b); });
        return found;
    };
    std::vector<Collider2D*> all;
    int hits = 0;
    for (const Vector2 p : probes) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        const std::vector<Collider2D*> expected = everyShape([&](const eng::detail::Shape2D& s) { return s.Contains(p); });
        Physics2D::OverlapPointAll(p, all);
        EXPECT_EQ(all, expected);
        EXPECT_EQ(Physics2D::OverlapPoint(p), expected.empty() ? nullptr : expected[0]);
        hits += static_cast<int>(expected.size());
        // Zero shrinks the circle to a point. The negative and NaN radii go into the engine query
        // and the shape test alike, so whatever the shape test decides for them is the expected
        // result.
        for (const float radius : {0.0f, 0.4f, -0.4f, std::nanf("")}) {
            eng::detail::Shape2D query;
            query.circle = true;
            query.center = p;
            query.radius = radius;
            Physics2D::OverlapCircleAll(p, radius, all);
            EXPECT_EQ(all, everyShape([&](const eng::detail::Shape2D& s) { return eng::detail::Overlaps(query, s); }))
                << radius;
        }
    }
    // Guards against an empty success: if the probes hit nothing, the point comparisons would all
    // pass on empty lists.
    EXPECT_GT(hits, 150) << "the probes mostly hit something";
}

TEST_F(PhysicsTest, BoxWithoutSizeIsFittedToItsSprite) {
    h.engine().Assets().Override("sprites/Test", R"({"sprites": {"Stand": {"size": [2, 1], "pivot": [0.5, 0]},
        "Cream": {"size": [1, 1], "outline": [[0, 0], [1, 0], [0, 1]]}}})");
    Load(json::parse(R"([
        {"name": "stand", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Stand"}}, {"type": "BoxCollider2D"}]},
        {"name": "nothing", "position": [10, 0], "components": [{"type": "BoxCollider2D"}]}])"));
    auto* box = h.Find("stand")->GetComponent<BoxCollider2D>();
    // The sprite is 2 x 1 with its pivot at the bottom middle, so its centre lies half its height
    // above the object: offset (0, 0.5). Without a sprite the size is 1 x 1.
    EXPECT_EQ(box->size, Vector2(2, 1));
    EXPECT_EQ(box->offset, Vector2(0, 0.5f));
    EXPECT_EQ(h.Find("nothing")->GetComponent<BoxCollider2D>()->size, Vector2(1, 1));
    // A polygon added at run time takes the sprite's authored outline.
    GameObject* cream = GameObject::Create("cream");
    // The sprite is set before the polygon is added, so that its outline is there for the new
    // collider to take.
    cream->AddComponent<eng::SpriteRenderer>()->sprite = "Cream";
    auto* poly = cream->AddComponent<eng::PolygonCollider2D>();
    EXPECT_EQ(poly->points.size(), 3u);
    // (0.2, 0.2) sums to 0.4, inside the slanted side x + y = 1; (0.8, 0.8) sums to 1.6, outside
    // it though still within the outline's bounding square.
    EXPECT_TRUE(poly->OverlapPoint({0.2f, 0.2f}));
    EXPECT_FALSE(poly->OverlapPoint({0.8f, 0.8f}));
}

TEST_F(PhysicsTest, SceneEnumerationLeavesOutObjectsKeptAcrossLoads) {
    Load({Box("local", {0, 0, 0})});
    GameObject* kept = GameObject::Create("wallet");
    kept->AddComponent<BoxCollider2D>();
    kept->MarkPersistent();
    std::vector<Collider2D*> scene;
    Physics2D::SceneColliders(scene);
    ASSERT_EQ(scene.size(), 1u);
    EXPECT_EQ(scene[0]->gameObject().Name(), "local");
    // Queries still hit it: the wallet is tappable.
    EXPECT_EQ(NameAt({0.1f, 0.1f}), "wallet");
}

std::vector<std::string>* g_notes = nullptr;

class TriggerNotes : public eng::Component {
public:
    void OnTriggerEnter2D(Collider2D& other) override { g_notes->push_back(gameObject().Name() + " enter " + other.gameObject().Name()); }
    void OnTriggerExit2D(Collider2D& other) override { g_notes->push_back(gameObject().Name() + " exit " + other.gameObject().Name()); }
};

class TriggerTest : public PhysicsTest {
protected:
    TriggerTest() { g_notes = &notes; }
    ~TriggerTest() override { g_notes = nullptr; }
    std::vector<std::string> notes;
};

TEST_F(TriggerTest, EnterIsToldOnceToBothSidesAndExitWhenApartOrSwitchedOff) {
    Load({{{"name", "fallinTrigger"}, {"components", {{{"type", "BoxCollider2D"}, {"fields", {{"size", {2, 2}}, {"isTrigger", true}}}}}}},
          {{"name", "slot"}, {"position", {0, 5}}, {"components", {{{"type", "CircleCollider2D"}}}}}});
    for (const char* name : {"fallinTrigger", "slot"}) h.Find(name)->AddComponent<TriggerNotes>();
    GameObject* slot = h.Find("slot");
    h.Step(3);
    EXPECT_TRUE(notes.empty());
    slot->transform().SetPosition({0, 1.2f, 0});  // moved without a body, as a tween moves it
    h.Step(5);
    // Five steps of lasting overlap give one enter on each side, not one a step. Which side hears
    // first is left open here.
    EXPECT_THAT(notes, ::testing::UnorderedElementsAre("slot enter fallinTrigger", "fallinTrigger enter slot"));
    notes.clear();
    slot->transform().SetPosition({0, 5, 0});
    h.Step();
    EXPECT_THAT(notes, ::testing::UnorderedElementsAre("slot exit fallinTrigger", "fallinTrigger exit slot"));
    notes.clear();
    // No physics steps while the time scale is 0.
    h.engine().Time().SetTimeScale(0);
    slot->transform().SetPosition({0, 0, 0});
    h.Step(5);
    EXPECT_TRUE(notes.empty());
    h.engine().Time().SetTimeScale(1);
    h.Step();
    // One enter for each side: the slot was already over the trigger while time stood still, and
    // the contact is made once steps resume.
    EXPECT_EQ(notes.size(), 2u);
    notes.clear();
    slot->GetComponent<CircleCollider2D>()->SetEnabled(false);
    h.Step();
    EXPECT_THAT(notes, ::testing::UnorderedElementsAre("slot exit fallinTrigger", "fallinTrigger exit slot"));
    // Two plain colliders never make a contact.
    slot->GetComponent<CircleCollider2D>()->SetEnabled(true);
    // isTrigger is turned off before the next step, so the re-enabled circle meets a plain
    // collider there, not a trigger.
    h.Find("fallinTrigger")->GetComponent<BoxCollider2D>()->isTrigger = false;
    notes.clear();
    h.Step(3);
    EXPECT_TRUE(notes.empty());
}

class Thrower : public eng::Component {
public:
    void OnTriggerEnter2D(Collider2D&) override { throw std::runtime_error("boom"); }
};

TEST_F(TriggerTest, ThrowingHandlerIsLoggedAndTheOtherSideStillHears) {
    Load({{{"name", "trigger"}, {"components", {{{"type", "BoxCollider2D"}, {"fields", {{"size", {2, 2}}, {"isTrigger", true}}}}}}},
          {{"name", "thing"}, {"components", {{{"type", "BoxCollider2D"}, {"fields", {{"size", {1, 1}}}}}}}}});
    // Thrower is added ahead of TriggerNotes on the same object, so the test also covers a later
    // component there, not only the other object.
    h.Find("trigger")->AddComponent<Thrower>();
    h.Find("trigger")->AddComponent<TriggerNotes>();
    h.Find("thing")->AddComponent<TriggerNotes>();
    h.ExpectError("boom");
    h.Step(2);
    EXPECT_THAT(notes, ::testing::UnorderedElementsAre("trigger enter thing", "thing enter trigger"));
}

}  // namespace

namespace {

// The pairs a test of every pair against every other finds, told in the order of their handles.
std::vector<std::string> EveryPairTested(const std::vector<Collider2D*>& colliders) {
    std::vector<std::pair<eng::Handle, eng::Handle>> pairs;
    eng::detail::Shape2D sa, sb;
    for (std::size_t i = 0; i < colliders.size(); ++i)
        for (std::size_t j = i + 1; j < colliders.size(); ++j) {
            Collider2D* a = colliders[i];
            Collider2D* b = colliders[j];
            if ((!a->isTrigger && !b->isTrigger) || &a->gameObject() == &b->gameObject()) continue;
            a->WorldShape(sa);
            b->WorldShape(sb);
            if (!eng::detail::Overlaps(sa, sb)) continue;
            eng::Handle ha = a->GetHandle(), hb = b->GetHandle();
            // The smaller handle goes first, so a pair has one form whichever collider comes first
            // in the list; sorting then gives one fixed order.
            if (hb < ha) std::swap(ha, hb);
            pairs.emplace_back(ha, hb);
        }
    std::sort(pairs.begin(), pairs.end());
    const auto name = [](eng::Handle h) {
        return static_cast<Collider2D*>(eng::ObjectTable::Instance().Resolve(h))->gameObject().Name();
    };
    std::vector<std::string> notes;
    for (const auto& [a, b] : pairs) {
        // Each pair makes two notes, the lower handle's side first: for a < b, "a enter b" and
        // then "b enter a".
        for (const auto& [self, other] : {std::pair{a, b}, std::pair{b, a}}) {
            std::string note = name(self);
            note += " enter ";
            note += name(other);
            notes.push_back(std::move(note));
        }
    }
    return notes;
}

TEST_F(TriggerTest, FewOrManyTriggersMeetExactlyThePairsThatOverlapInHandleOrder) {
    // Shapes scattered, turned and scaled, some exactly touching, a trigger and a plain collider
    // sharing an object: a few triggers among many (each looks at every box) and many (the sweep).
    for (int triggerEvery : {40, 2}) {
        SCOPED_TRACE(triggerEvery);
        Load(json::array());
        std::mt19937 random(7);
        std::uniform_real_distribution<float> at(-6, 6), size(0.2f, 2.5f), turn(0, 90);
        std::vector<Collider2D*> colliders;
        for (int i = 0; i < 120; ++i) {
            GameObject* o = GameObject::Create(std::string("o").append(std::to_string(i)));
            o->transform().SetPosition({at(random), at(random), 0});
            if (i % 3 == 0) o->transform().SetLocalEulerAngles({0, 0, turn(random)});
            if (i % 7 == 0) o->transform().SetLocalScale({-1.5f, 0.5f, 1});
            Collider2D* c = nullptr;
            if (i % 2) {
                auto* box = o->AddComponent<BoxCollider2D>();
                box->size = {size(random), size(random)};
                c = box;
            } else {
                auto* circle = o->AddComponent<CircleCollider2D>();
                circle->radius = size(random) / 2;
                c = circle;
            }
            // With 40, objects 0, 40 and 80 are triggers, three of the 120. With 2 it is the 60
            // even ones, which are the circles, while the boxes stay plain.
            c->isTrigger = i % triggerEvery == 0;
            colliders.push_back(c);
            o->AddComponent<TriggerNotes>();
        }
        // Edge to edge, and a trigger beside a plain collider on one object.
        GameObject* left = GameObject::Create("left");
        left->transform().SetPosition({20, 0, 0});
        auto* l = left->AddComponent<BoxCollider2D>();
        // left spans x 19 to 21 and right 21 to 23, so they share only the line x = 21; whether
        // that counts as meeting is up to the shape test, and the engine must agree.
        l->size = {2, 2};
        l->isTrigger = true;
        GameObject* right = GameObject::Create("right");
        right->transform().SetPosition({22, 0, 0});
        right->AddComponent<BoxCollider2D>()->size = {2, 2};
        auto* own = right->AddComponent<CircleCollider2D>();
        own->isTrigger = true;
        // own lies over the box of its own object, an overlap that must not be reported.
        colliders.insert(colliders.end(), {l, right->GetComponent<BoxCollider2D>(), own});
        left->AddComponent<TriggerNotes>();
        right->AddComponent<TriggerNotes>();

        notes.clear();
        h.Step(3);  // past a fixed step
        const std::vector<std::string> expected = EveryPairTested(colliders);
        EXPECT_GT(expected.size(), 10u);
        // Exact order is compared, not just the set, so a change in how pairs are collected must
        // still tell them by handle.
        EXPECT_EQ(notes, expected);
        // Two notes a pair, hence the halving.
        EXPECT_EQ(h.engine().FindModule<eng::PhysicsModule>()->ContactCount(), expected.size() / 2);
    }
}

}  // namespace
