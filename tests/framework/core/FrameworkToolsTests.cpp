// The general tools: the string cipher, the scratch table, the cyclic random list and the weighted pick.
#include <map>

#include "framework/core/BufferManager.h"
#include "framework/core/EncryptionTool.h"
#include "framework/core/QuilloSettings.h"
#include "framework/core/RandomList.h"
#include "framework/core/WeightedRandom.h"
#include "tests/framework/FrameworkTest.h"

using namespace Quillo;

namespace {
constexpr const char* kKey = "0123456789abcdef0123456789ABCDEF";
}

TEST(EncryptionToolTest, RoundTripsTextIntsAndFloats) {
    const EncryptionTool tool(kKey);
    for (const std::string& text :
         std::vector<std::string>{"", "hello", "Пожалуйста, подождите", std::string(1000, 'x')})
        EXPECT_EQ(tool.DecryptString(tool.EncryptString(text)), text);
    for (const std::int32_t v : {0, 1, -1, 2147483647, -2147483647 - 1})
        EXPECT_EQ(tool.DecryptInt(tool.EncryptInt(v)), v);
    for (const float v : {0.0f, -2.5f, 3.14159f}) EXPECT_EQ(tool.DecryptFloat(tool.EncryptFloat(v)), v);
    // A fresh nonce per message: the same text never gives the same cipher text.
    EXPECT_NE(tool.EncryptString("same"), tool.EncryptString("same"));
}

TEST(EncryptionToolTest, ChangedOrForeignOrMalformedInputIsRefused) {
    const EncryptionTool tool(kKey);
    const EncryptionTool other("ffffffffffffffffffffffffffffffff");
    std::string sealed = tool.EncryptString("coins=5");
    EXPECT_THROW(other.DecryptString(sealed), CryptographicException);
    // One changed character of the cipher text part.
    std::string changed = sealed;
    changed[20] = changed[20] == 'A' ? 'B' : 'A';
    EXPECT_THROW(tool.DecryptString(changed), CryptographicException);
    EXPECT_THROW(tool.DecryptString("not base64!"), FormatException);
    EXPECT_THROW(tool.DecryptString("AB=C"), FormatException);
    EXPECT_THROW(tool.DecryptString("QUJD"), CryptographicException);  // valid Base64, far too short
    EXPECT_THROW(EncryptionTool("short"), CryptographicException);
}

TEST(EncryptionToolTest, TheKeyIsASettingAndThereIsNoBuiltInOne) {
    eng::testing::Harness h(FrameworkOptions());
    EXPECT_THROW(EncryptionTool{}, CryptographicException);  // the shipped record leaves it empty
    h.engine().Assets().Override("ProjectSettings", std::string(R"({"encryption_key": ")") + kKey + "\"}");
    Quillo::QuilloSettings::Init();
    const EncryptionTool configured;
    EXPECT_EQ(EncryptionTool(kKey).DecryptString(configured.EncryptString("x")), "x");
}

TEST(EncryptionToolTest, Base64Table) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}};
    for (const auto& [plain, text] : cases) {
        EXPECT_EQ(EncryptionTool::ToBase64({plain.begin(), plain.end()}), text);
        const auto back = EncryptionTool::FromBase64(text);
        EXPECT_EQ(std::string(back.begin(), back.end()), plain);
    }
}

TEST(BufferManagerTest, TypedReadsAndTheTableLifetime) {
    BufferManager::ResetForNewRun();
    BufferManager::SetVar("n", std::string("text"));
    EXPECT_EQ(BufferManager::GetVar<int>("n", 7), 7);  // not an int
    EXPECT_EQ(BufferManager::GetVar<std::string>("n"), "text");
    BufferManager::SetVar("m", 3);
    EXPECT_EQ(BufferManager::GetVar<int>("m"), 3);
    BufferManager::RemoveVar("n");
    EXPECT_TRUE(BufferManager::HasTable());
    BufferManager::RemoveVar("m");
    EXPECT_FALSE(BufferManager::HasTable());
    EXPECT_EQ(BufferManager::GetVar<int>("m"), 0);
}

TEST(RandomListTest, CyclesAShuffledOrderAndReshufflesOnlyOnLargeChanges) {
    eng::testing::Harness h(FrameworkOptions());
    Utility::RandomList<int> list{1, 2, 3};
    std::vector<int> firstRound, secondRound;
    for (int i = 0; i < 3; ++i) firstRound.push_back(list.Get());
    for (int i = 0; i < 3; ++i) secondRound.push_back(list.Get());
    EXPECT_EQ(firstRound, secondRound);
    EXPECT_TRUE(std::is_permutation(firstRound.begin(), firstRound.end(), std::vector<int>{1, 2, 3}.begin()));
    // The cycle starts with the second element of the shuffled list.
    EXPECT_EQ(firstRound.front(), list[1]);

    // One more element keeps the order; the new element joins the cycle.
    const std::vector<int> order(list.begin(), list.end());
    list.push_back(4);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) seen.push_back(list.Get());
    EXPECT_EQ(std::vector<int>(list.begin(), list.begin() + 3), order);
    EXPECT_TRUE(std::is_permutation(seen.begin(), seen.end(), std::vector<int>{1, 2, 3, 4}.begin()));

    // Two more at once reshuffle: the index starts again, so the next draw is at position 1.
    list.push_back(5);
    list.push_back(6);
    const int next = list.Get();
    EXPECT_EQ(list.index(), 1);
    EXPECT_EQ(next, list[1]);
    EXPECT_EQ(list.last_shuffled, 6);
    EXPECT_EQ(Utility::RandomList<int>().Get(), 0);
}

TEST(WeightedRandomTest, DrawsFollowTheWeights) {
    eng::testing::Harness h(FrameworkOptions());
    std::map<int, int> counts;
    for (int i = 0; i < 4000; ++i) ++counts[WeightedRandom::RandomW({1, 1, 2})];
    for (const auto& [index, n] : counts) EXPECT_TRUE(index >= 0 && index <= 2) << index;
    EXPECT_NEAR(counts[2] / 4000.0, 0.5, 0.05);
    EXPECT_NEAR(counts[0] / 4000.0, 0.25, 0.05);
    EXPECT_EQ(WeightedRandom::RandomW({}), -1);
    EXPECT_EQ(WeightedRandom::RandomW({0, 0}), -1);  // no shares of a zero sum
}

TEST(WeightedRandomTest, BinarySearchTable) {
    const std::vector<float> lookups{0.25f, 0.5f, 1.0f};
    const std::pair<float, int> cases[] = {{0.0f, 0},  {0.25f, 0}, {0.3f, 1}, {0.5f, 1},
                                           {0.75f, 2}, {1.0f, 2},  {1.5f, 2}};
    for (const auto& [needle, index] : cases)
        EXPECT_EQ(WeightedRandom::binary_search(needle, lookups), index) << needle;
    EXPECT_EQ(WeightedRandom::binary_search(0.9f, {1.0f}), 0);
    EXPECT_EQ(WeightedRandom::CalcLookups({1, 1, 2}), (std::vector<float>{0.25f, 0.5f, 1.0f}));
}
