// The log stream's delivery to subscribers: what a subscriber may do while a line is delivered
// (log another line, subscribe, unsubscribe itself or another), and the texts each one sees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

struct Quiet {
    Quiet() { eng::Log::SetConsoleEnabled(false); }
    ~Quiet() { eng::Log::SetConsoleEnabled(true); }
};

TEST(Log, ASubscriberMayLogSubscribeAndUnsubscribeWhileALineIsDelivered) {
    Quiet quiet;
    std::vector<std::string> first, last, late;
    eng::Log::SubscriptionId lastId = 0, lateId = 0;
    const eng::Log::SubscriptionId firstId = eng::Log::Subscribe([&](const eng::LogMessage& m) {
        first.push_back(m.text);
        if (m.text == "outer") {
            eng::Log::Info("inner");  // delivered whole before "outer" goes on
            lateId = eng::Log::Subscribe([&](const eng::LogMessage& n) { late.push_back(n.text); });
        }
        if (m.text == "leave") eng::Log::Unsubscribe(lastId);
    });
    lastId = eng::Log::Subscribe([&](const eng::LogMessage& m) { last.push_back(m.text + "/" + m.tag); });

    eng::Log::Info("outer", "area");
    // The line logged inside a delivery does not overwrite the one being delivered.
    EXPECT_EQ(first, (std::vector<std::string>{"outer", "inner"}));
    EXPECT_EQ(last, (std::vector<std::string>{"inner/", "outer/area"}));
    EXPECT_TRUE(late.empty()) << "a subscriber added during a line waits for the next";

    eng::Log::Warning("leave");  // the first subscriber removes the second before its turn
    EXPECT_EQ(last.size(), 2u);
    EXPECT_EQ(late, (std::vector<std::string>{"leave"}));
    eng::Log::Error("after");
    EXPECT_EQ(last.size(), 2u);
    EXPECT_EQ(first.back(), "after");
    eng::Log::Unsubscribe(firstId);
    eng::Log::Unsubscribe(lateId);
    eng::Log::Info("gone");
    EXPECT_EQ(first.back(), "after");
    EXPECT_EQ(late.back(), "after");
}

// A long line after a short one, and a stack only on the line that has one: each subscriber sees
// exactly the text, stack and tag logged with that line.
TEST(Log, EachLineCarriesOnlyItsOwnTextStackAndTag) {
    Quiet quiet;
    std::vector<eng::LogMessage> seen;
    const auto id = eng::Log::Subscribe([&](const eng::LogMessage& m) { seen.push_back(m); });
    const std::string longLine(300, 'x');
    eng::Log::Exception("thrown", "at frame 3", "game");
    eng::Log::Info(longLine);
    eng::Log::Error("short");
    eng::Log::Unsubscribe(id);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].type, eng::LogType::Exception);
    EXPECT_EQ(seen[0].stack, "at frame 3");
    EXPECT_EQ(seen[0].tag, "game");
    EXPECT_EQ(seen[1].text, longLine);
    EXPECT_EQ(seen[1].stack, "");
    EXPECT_EQ(seen[1].tag, "");
    EXPECT_EQ(seen[2].text, "short");
    EXPECT_EQ(seen[2].type, eng::LogType::Error);
}

}  // namespace
