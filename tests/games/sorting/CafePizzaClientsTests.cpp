// The pizza clients and their spawner on the delivery scene: who comes first, how fast, facing which
// way, and which pizza each may wish.
#include <gmock/gmock.h>

#include <fstream>
#include <set>

#include "tests/games/sorting/CafePizzaTest.h"

namespace {

using Pastelle::Objects::AnimalCafeSorterBehavior;

// Checks the delivery scene's clients by rewriting the shipped scene's JSON before it opens, so
// that one test can vary which client stands first and what the spawn point is called. The first
// test opens a scene per case and times the first client's walk to the counter. The second
// launches one client over and over and gathers the pizzas it wishes for, steered by the shared
// Settings::pizzaName.
class CafeClientsTest : public CafePizzaTest {
protected:
    // The shipped delivery scene with its clients in `order` and its spawn point named `spawnName`.
    void OpenWith(const std::vector<std::string>& order, const std::string& spawnName) {
        std::ifstream file(eng::testing::ProjectAssetsDir() / "scenes" / "CafeSorter.json");
        nlohmann::json doc = nlohmann::json::parse(file);
        for (auto& object : doc["objects"]) {
            if (object.value("name", "") != "cafe_sorter") continue;
            for (auto& child : object["children"]) {
                // Only the name changes; the spawn point keeps its place, so a mirrored figure can
                // come from nothing but the name.
                if (child["name"] == "spawn_pos") child["children"][0]["name"] = spawnName;
                if (child["name"] != "clients_pool") continue;
                // The outer loop runs over `order`, so the new array takes its sequence from there
                // and not from the file. A client missing from `order` is dropped from the scene,
                // and a name the file lacks adds nothing.
                nlohmann::json clients = nlohmann::json::array();
                for (const std::string& name : order)
                    for (const auto& c : child["children"])
                        if (c["name"] == name) clients.push_back(c);
                child["children"] = clients;
            }
        }
        // The changed document has to be registered before Open, which loads the scene by this
        // name.
        h.DefineScene("CafeSorter", doc);
        Open("CafeSorter", Age::AGE_TWO_PLUS);
    }
};

TEST_F(CafeClientsTest, TheFirstChildComesFirstAtItsOwnPaceFacingAsItsSpawnPointSays) {
    struct Case {
        std::vector<std::string> order;
        const char* spawn;
        float walk;     // seconds to the counter, by the client's name
        bool mirrored;  // "spawn_pos_right" turns the figure round
    };
    const Case cases[] = {
        {{"char_dog_mom", "char_raccoon_dad", "char_cat_dad"}, "spawn_pos_left", 1.5f, false},
        {{"char_raccoon_dad", "char_dog_mom", "char_cat_dad"}, "spawn_pos_right", 2.2f, true},
        {{"char_cat_dad", "char_dog_mom", "char_raccoon_dad"}, "spawn_pos_left", 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order[0]);
        OpenWith(c.order, c.spawn);
        eng::GameObject* first = sorter()->spawner()->activeClient();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->Name(), c.order[0]);
        auto* client = first->GetComponent<AnimalCafeSorterBehavior>();
        EXPECT_EQ(client->charClient()->transform().LocalScale().x < 0, c.mirrored);
        const eng::Vector2 target = Pastelle::Spawners::CafeSorterSpawner::kTargetPos;
        const auto at = [&] {
            const eng::Vector3 p = first->transform().Position();
            return eng::Vector2::Distance({p.x, p.y}, target) < 1e-3f;
        };
        // The two checks bracket the arrival: for a walk of 1.5 s they fall at about 1.4 s and
        // 1.55 s.
        h.StepSeconds(c.walk - 0.1f);
        EXPECT_FALSE(at());
        h.StepSeconds(0.15f);
        EXPECT_TRUE(at());
        // The others wait where they stand.
        for (std::size_t i = 1; i < c.order.size(); ++i)
            EXPECT_LT(S("clients_pool/" + c.order[i])->transform().Position().x, -10);
    }
}

TEST_F(CafeClientsTest, AClientNeverWishesThePizzaJustServedAndOnAFreshStartAnyOfTheFive) {
    Open("CafeSorter", Age::AGE_TWO_PLUS);
    auto* client = S("clients_pool/char_cat_dad")->GetComponent<AnimalCafeSorterBehavior>();
    client->InitClient();
    eng::GameObject* spawn = S("spawn_pos")->Child(0);
    const auto wishes = [&](const std::string& before) {
        std::set<std::string> seen;
        Settings::pizzaName = before;
        // With even draws, the chance that 100 launches miss one of five pizzas is about 0.8^100,
        // so a full set is practically certain.
        for (int i = 0; i < 100; ++i) {
            client->LaunchClient(spawn);
            seen.insert(client->activePizza()->Name());
            client->activePizza()->SetActive(false);
        }
        return seen;
    };
    // The set is sorted and holds no duplicates, so ElementsAre demands exactly these names,
    // whatever order they were drawn in.
    EXPECT_THAT(wishes("pizza_2"), ::testing::ElementsAre("pizza_0", "pizza_1", "pizza_3", "pizza_4"));
    // "NONE" equals no pizza's name, so nothing is held back and all five must turn up.
    EXPECT_THAT(wishes("NONE"),
                ::testing::ElementsAre("pizza_0", "pizza_1", "pizza_2", "pizza_3", "pizza_4"));
}

}  // namespace
