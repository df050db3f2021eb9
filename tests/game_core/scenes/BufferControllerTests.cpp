// The scene-to-scene buffer: an entry added in one scene is read while the next scene's components
// are created, and is gone from that scene's first frame on.
#include <memory>
#include <optional>
#include <string>

#include "game_core/scenes/BufferController.h"
#include "tests/game_core/GameCoreTest.h"

namespace {

struct Order {
    std::string pizza;
    int toppings = 0;
};

// What a cooking scene's controller sees of the buffer in its creation step and its first frame.
struct Seen {
    std::shared_ptr<int> servedInAwake, servedAgainInAwake, servedInStart;
    std::shared_ptr<Order> orderInAwake;
    std::shared_ptr<int> ownEntryInStart;
};
// Filled by BufferReader inside the loaded scene and read by the tests afterwards. It is a global
// because the scene creates the component from its type name, so a test has no pointer to it.
Seen seen;

// Reads in both Awake and Start, because the two fall on either side of the moment the temporary
// table is emptied.
class BufferReader : public eng::Component {
public:
    void Awake() override {
        seen.servedInAwake = BufferController::GetTemporaryDataByKey<int>(BufferKey::KEY_CUSTOMERS_SERVED);
        // Reading must not take the entry out, so the same key is read twice and the two pointers
        // are compared later.
        seen.servedAgainInAwake =
            BufferController::GetTemporaryDataByKey<int>(BufferKey::KEY_CUSTOMERS_SERVED);
        seen.orderInAwake =
            BufferController::GetTemporaryDataByKey<Order>(BufferKey::KEY_CIRCUS_SORTER_ORDER);
        // Added during its own creation step: dropped by its own load notice.
        BufferController::AddTemporaryData(BufferKey::KEY_CUSTOMERS_MAX, 5);
    }
    void Start() override {
        seen.servedInStart = BufferController::GetTemporaryDataByKey<int>(BufferKey::KEY_CUSTOMERS_SERVED);
        seen.ownEntryInStart = BufferController::GetTemporaryDataByKey<int>(BufferKey::KEY_CUSTOMERS_MAX);
    }
};

// Leaves each test body standing in scene A, so that what it adds is added in the scene before the
// next load.
class SceneBuffer : public GameCoreTest {
protected:
    void SetUp() override {
        // The global outlives a test: pointers left by an earlier one would make the null checks
        // below answer for the wrong scene.
        seen = {};
        // The scene definition names its component by this string, so the type is registered
        // before the scene can be loaded.
        h.engine().Types().Add<BufferReader>("BufferReader");
        h.DefineScene(
            "Cooking",
            {{"objects", nlohmann::json::array(
                             {{{"name", "Controller"},
                               {"components", nlohmann::json::array({{{"type", "BufferReader"}}})}}})}});
        StartInSceneA();
    }
};

TEST_F(SceneBuffer, EntriesReachTheNextScenesCreationAndAreGoneAtItsFirstFrame) {
    // The test keeps its own shared_ptr, which lets it compare addresses with the pointer read in
    // Awake and still use the object once the entry is gone.
    auto order = std::make_shared<Order>(Order{"pizza_2", 3});
    BufferController::AddTemporaryData(BufferKey::KEY_CIRCUS_SORTER_ORDER, order);
    BufferController::AddTemporaryData(BufferKey::KEY_CUSTOMERS_SERVED, 2);
    BufferController::AddTemporaryData(BufferKey::KEY_CUSTOMERS_SERVED, 9);  // the first value stays

    h.LoadScene("Cooking");
    ASSERT_TRUE(seen.servedInAwake);
    EXPECT_EQ(*seen.servedInAwake, 2);
    // This compares the pointers and not the numbers: both reads must lead to the same int.
    EXPECT_EQ(seen.servedAgainInAwake, seen.servedInAwake) << "a second read gives the same value";
    EXPECT_EQ(seen.orderInAwake, order) << "the reader gets the very object that was added";
    EXPECT_FALSE(seen.servedInStart);
    EXPECT_FALSE(seen.ownEntryInStart);
    // The same read from outside the scene, after the load, finds nothing either, so the entry is
    // gone for everyone and not just for the component.
    EXPECT_FALSE(BufferController::GetTemporaryDataByKey<int>(BufferKey::KEY_CUSTOMERS_SERVED));
    EXPECT_EQ(order->pizza, "pizza_2") << "the value outlives its entry while the reader holds it";
}

// An entry survives one scene change. Going from A to B uses that up, so the 2 is already gone
// when Cooking is created, even though nobody read it in B.
TEST_F(SceneBuffer, AnIntermediateSceneEmptiesTheTable) {
    BufferController::AddTemporaryData(BufferKey::KEY_CUSTOMERS_SERVED, 2);
    h.LoadScene("B");
    h.LoadScene("Cooking");
    EXPECT_FALSE(seen.servedInAwake);
}

// Two loads are enough to lose a temporary entry, as the test above shows. The main entry survives
// both and goes with RemoveMainData, whose second call returns false because nothing is left under
// the key.
TEST_F(SceneBuffer, MainTableKeepsItsValuesForTheRun) {
    // Wrapped in std::string because a bare literal is a const char pointer, and a value read as
    // another type than the stored one comes back as none.
    BufferController::AddMainData(BufferKey::KEY_LEVEL_FINISHED, std::string("CafeSorter"));
    h.LoadScene("B");
    h.LoadScene("Cooking");
    const auto finished = BufferController::GetMainDataByKey<std::string>(BufferKey::KEY_LEVEL_FINISHED);
    ASSERT_TRUE(finished);
    EXPECT_EQ(*finished, "CafeSorter");
    EXPECT_TRUE(BufferController::RemoveMainData(BufferKey::KEY_LEVEL_FINISHED));
    EXPECT_FALSE(BufferController::RemoveMainData(BufferKey::KEY_LEVEL_FINISHED));
    EXPECT_FALSE(BufferController::GetMainDataByKey<std::string>(BufferKey::KEY_LEVEL_FINISHED));
}

TEST_F(SceneBuffer, ARemovedOrEmptyEntryReadsAsNone) {
    BufferController::AddTemporaryData(BufferKey::KEY_FAIR_SORTER_CUSTOMER, std::string("Bear"));
    EXPECT_TRUE(BufferController::RemoveTemporaryData(BufferKey::KEY_FAIR_SORTER_CUSTOMER));
    EXPECT_FALSE(BufferController::RemoveTemporaryData(BufferKey::KEY_FAIR_SORTER_CUSTOMER));
    EXPECT_FALSE(BufferController::GetTemporaryDataByKey<std::string>(BufferKey::KEY_FAIR_SORTER_CUSTOMER));

    // A null pointer can be added, but it reads just like a missing entry. The removal above freed
    // the key, so this add does not meet an older value that would win over it.
    BufferController::AddTemporaryData(BufferKey::KEY_FAIR_SORTER_CUSTOMER, std::shared_ptr<std::string>());
    EXPECT_FALSE(BufferController::GetTemporaryDataByKey<std::string>(BufferKey::KEY_FAIR_SORTER_CUSTOMER));
}

TEST_F(SceneBuffer, AReadAsAnotherTypeIsNoneNotAWrongRead) {
    BufferController::AddTemporaryData(BufferKey::KEY_FAIR_SORTER_CUSTOMER, std::string("Bear"));
    h.ExpectError("BufferController: the value under KEY_FAIR_SORTER_CUSTOMER is a");
    EXPECT_FALSE(BufferController::GetTemporaryDataByKey<int>(BufferKey::KEY_FAIR_SORTER_CUSTOMER));
    // The refused read leaves the entry in place: asked for with its real type, the same key still
    // gives the string.
    const auto name =
        BufferController::GetTemporaryDataByKey<std::string>(BufferKey::KEY_FAIR_SORTER_CUSTOMER);
    ASSERT_TRUE(name);
    EXPECT_EQ(*name, "Bear");
}

// Each key has one place: a second add keeps the first value; a number that is no key is refused
// with an error in every table operation.
TEST_F(SceneBuffer, AKeyHoldsItsFirstValueAndANumberThatIsNoKeyIsRefused) {
    BufferController::AddMainData(BufferKey::KEY_MONEY_GAINED, 3);
    BufferController::AddMainData(BufferKey::KEY_MONEY_GAINED, 9);
    const auto money = BufferController::GetMainDataByKey<int>(BufferKey::KEY_MONEY_GAINED);
    ASSERT_TRUE(money);
    EXPECT_EQ(*money, 3);
    EXPECT_TRUE(BufferController::RemoveMainData(BufferKey::KEY_MONEY_GAINED));

    for (const int number : {-1, 8, 1000}) {
        // The cast lets a number without an enumerator into the enum type, so the compiler cannot
        // stop it and the table has to check the range at run time. Each of the three operations
        // below must do so: the add stores nothing, the read gives null and the removal gives
        // false.
        const auto key = static_cast<BufferKey>(number);
        h.ExpectError("BufferController: " + std::to_string(number) + " is no key");
        BufferController::AddTemporaryData(key, 1);
        EXPECT_FALSE(BufferController::GetTemporaryDataByKey<int>(key)) << number;
        EXPECT_FALSE(BufferController::RemoveTemporaryData(key)) << number;
    }
}

}  // namespace
