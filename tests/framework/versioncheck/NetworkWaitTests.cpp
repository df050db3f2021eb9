// The wait for an allowed network: which state lets it end, and the message box it shows meanwhile.
#include <gmock/gmock.h>

#include "framework/dialogs/WarningPanel.h"
#include "framework/versioncheck/WaitAllowInternet.h"
#include "tests/framework/FrameworkTest.h"

using namespace Quillo;
using R = eng::NetworkReachability;

namespace {

class NetworkWaitTest : public FrameworkTest {
protected:
    explicit NetworkWaitTest(std::string language = "English")
        : FrameworkTest({.facts = {.systemLanguage = std::move(language), .reachability = R::NotReachable}}) {
    }
    void SetUp() override {
        WaitAllowInternet::isUseWiFiOnly = false;
        StartInSceneA();
    }
    void TearDown() override {
        WaitAllowInternet::isUseWiFiOnly = false;
        FrameworkTest::TearDown();
    }
    void Network(R state) { h.engine().App().facts.reachability = state; }
    // Steps the wait once and a frame after it.
    bool Step(WaitAllowInternet& wait) {
        const bool more = wait.MoveNext();
        h.Step();
        return more;
    }
    std::string Text(const WarningPanel* box) { return box->warning_text.Get()->text; }
};

}  // namespace

TEST_F(NetworkWaitTest, OfflineItShowsTheWaitingBoxUntilANetworkComes) {
    auto wait = NetworkReachabilityHandler::WaitAllowLoading();
    EXPECT_TRUE(Step(*wait));  // the first step only takes note of the state
    EXPECT_FALSE(wait->dialogVisible);
    EXPECT_TRUE(Step(*wait));
    WarningPanel* box = wait->panel.Get();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Text(box), "Waiting for network connection");
    EXPECT_TRUE(box->endless_process_enabled);
    EXPECT_TRUE(Step(*wait));
    EXPECT_EQ(wait->panel.Get(), box);  // one box for as long as the state holds

    // Carrier data is allowed while Wi-Fi only is off: the wait ends and the box closes.
    Network(R::ViaCarrierDataNetwork);
    EXPECT_FALSE(Step(*wait));
    EXPECT_TRUE(box->disposed);
    EXPECT_FALSE(wait->dialogVisible);
}

TEST_F(NetworkWaitTest, OnCarrierDataWithWiFiOnlyTheBoxOffersToAllowIt) {
    WaitAllowInternet::isUseWiFiOnly = true;
    Network(R::ViaCarrierDataNetwork);
    auto wait = std::make_shared<WaitAllowInternet>(nullptr, nullptr);
    Step(*wait);
    Step(*wait);
    WarningPanel* box = wait->panel.Get();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Text(box), "Recommended to use WiFi only");
    bool on = false;
    ASSERT_TRUE(box->TryGetToggleValue(on));
    EXPECT_TRUE(on);
    EXPECT_EQ(box->toggle_text.Get()->text, "Using WiFi only");

    // Accept copies the toggle: switched off, carrier data is allowed and the wait ends.
    box->toggle.Get()->SetIsOn(false);
    box->accept_button.Get()->Press();
    EXPECT_TRUE(box->disposed);
    EXPECT_FALSE(WaitAllowInternet::isUseWiFiOnly);
    EXPECT_FALSE(Step(*wait));

    // Cancel clears the choice as well.
    WaitAllowInternet::isUseWiFiOnly = true;
    auto again = std::make_shared<WaitAllowInternet>(nullptr, nullptr);
    Step(*again);
    Step(*again);
    again->panel.Get()->cancel_button.Get()->Press();
    EXPECT_FALSE(NetworkReachabilityHandler::isUseWiFiOnly());
}

TEST_F(NetworkWaitTest, AChangeOfStateSwapsTheBoxAndTheConditionsCanSilenceOrEndIt) {
    WaitAllowInternet::isUseWiFiOnly = true;
    bool display = true, keepWaiting = true;
    auto wait =
        NetworkReachabilityHandler::WaitAllowLoading([&] { return keepWaiting; }, [&] { return display; });
    Step(*wait);
    Step(*wait);
    WarningPanel* offline = wait->panel.Get();
    ASSERT_NE(offline, nullptr);

    // Offline to carrier data (still not allowed): the old box goes, the next step brings the new one.
    Network(R::ViaCarrierDataNetwork);
    EXPECT_TRUE(Step(*wait));
    EXPECT_TRUE(offline->disposed);
    EXPECT_EQ(wait->panel.Get(), nullptr);
    EXPECT_TRUE(Step(*wait));
    ASSERT_NE(wait->panel.Get(), nullptr);
    EXPECT_EQ(Text(wait->panel.Get()), "Recommended to use WiFi only");

    // Told not to show a message: the box goes, the wait goes on.
    display = false;
    WarningPanel* carrier = wait->panel.Get();
    EXPECT_TRUE(Step(*wait));
    EXPECT_TRUE(carrier->disposed);
    EXPECT_TRUE(Step(*wait));
    EXPECT_FALSE(wait->dialogVisible);

    // Told to stop waiting: it ends without a network.
    keepWaiting = false;
    EXPECT_FALSE(Step(*wait));
}

namespace {
class RussianNetworkWaitTest : public NetworkWaitTest {
protected:
    RussianNetworkWaitTest() : NetworkWaitTest("Russian") {}
};
}  // namespace

TEST_F(RussianNetworkWaitTest, TheMessagesSpeakRussian) {
    EXPECT_EQ(WaitAllowInternet::LangTextWaitNetworcConnection(), "Ожидание сетевого подключения");
    WaitAllowInternet::isUseWiFiOnly = true;
    Network(R::ViaCarrierDataNetwork);
    WaitAllowInternet wait(nullptr, nullptr);
    Step(wait);
    Step(wait);
    ASSERT_NE(wait.panel.Get(), nullptr);
    EXPECT_EQ(Text(wait.panel.Get()), "Рекомендуется использовать только сеть WiFi");
    EXPECT_EQ(wait.panel.Get()->toggle_text.Get()->text, "Использовать WiFi сеть");
}
