// The counter mark the sorting games put on their final point: taken and freed in place, with the
// point's name exactly as before once freed, and no allocation once the name has held the mark.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "game_core/GameCoreTest.h"
#include "games/sorting/CounterPoint.h"
#include "support/HeapCount.h"

namespace {

constexpr const char* kMark = "_employed";

class SortingCounterTest : public GameCoreTest {
protected:
    // A scene of one object per name.
    void Points(std::initializer_list<std::string> names) {
        nlohmann::json objects = nlohmann::json::array();
        for (const std::string& name : names) objects.push_back({{"name", name}});
        h.DefineScene("Counter", {{"objects", objects}});
        h.Start("Counter");
        h.Step();
    }
};

TEST_F(SortingCounterTest, TakeAppendsTheMarkAndFreeCutsAtTheFirst) {
    const struct {
        const char* name;
        const char* taken;
        const char* freed;
    } cases[] = {
        {"Final_point", "Final_point_employed", "Final_point"},
        // A name that held a mark already (a point taken twice) is cut back to what came before the first.
        {"Final_point_employed", "Final_point_employed_employed", "Final_point"},
        {"A rather long name for a counter point, well past any inline text buffer",
         "A rather long name for a counter point, well past any inline text buffer_employed",
         "A rather long name for a counter point, well past any inline text buffer"},
    };
    Points({cases[0].name, cases[1].name, cases[2].name});
    for (const auto& c : cases) {
        eng::GameObject* point = h.Find(c.name);
        ASSERT_NE(point, nullptr) << c.name;
        EXPECT_EQ(SortingCounter::IsTaken(*point, kMark), std::string(c.name).find(kMark) != std::string::npos);
        SortingCounter::Take(*point, kMark);
        EXPECT_EQ(point->Name(), c.taken);
        EXPECT_TRUE(SortingCounter::IsTaken(*point, kMark));
        SortingCounter::Free(*point, kMark);
        EXPECT_EQ(point->Name(), c.freed);
        EXPECT_FALSE(SortingCounter::IsTaken(*point, kMark));
        // Freeing a free point changes nothing.
        SortingCounter::Free(*point, kMark);
        EXPECT_EQ(point->Name(), c.freed);
    }
}

TEST_F(SortingCounterTest, AVisitAfterTheFirstAllocatesNothing) {
    Points({"Final_point"});
    eng::GameObject* point = h.Find("Final_point");
    ASSERT_NE(point, nullptr);
    SortingCounter::Take(*point, kMark);
    SortingCounter::Free(*point, kMark);
    const auto made = heapcount::During([&] {
        for (int visit = 0; visit < 10; ++visit) {
            SortingCounter::Take(*point, kMark);
            SortingCounter::Free(*point, kMark);
        }
    });
    EXPECT_EQ(made, 0u);
    EXPECT_EQ(point->Name(), "Final_point");
}

}  // namespace
