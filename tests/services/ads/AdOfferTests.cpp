// The full-screen ad offers in the loader's offer table: an interstitial between scenes that the load
// waits for, none after the excluded scenes, and the simulated transition's interstitial.
#include <gtest/gtest.h>

#include "framework/scenes/SceneLoader.h"
#include "services/ServicesTest.h"
#include "services/ads/InterstitialAdsOffer.h"
#include "services/ads/PremiumInterAdOffer.h"

using Quillo::AdsManager;
using Quillo::SceneLoader;
using Quillo::ADS::Core::AdsInterop;
using Quillo::SceneManagement::InterstitialAdsOffer;
using Quillo::SceneManagement::OfferReply;
using Quillo::SceneManagement::PremiumInterAdOffer;
using Quillo::SceneManagement::SceneLoaderBase;

namespace {

class AdOfferTest : public ServicesTest {
protected:
    // Set up, with an interstitial ready.
    void StartReady(const std::string& scene = "ForestFeeding") {
        StartAndSetUp(scene);
        h.StepSeconds(sdk().loadSeconds + 0.1f);
    }
};

TEST_F(AdOfferTest, OnlyTheInterstitialOfferIsRegistered) {
    StartAndSetUp();
    SceneLoaderBase::InitializeSceneOffers();
    auto offer = SceneLoaderBase::FindOffer<InterstitialAdsOffer>();
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->priority(), -300);
    EXPECT_EQ(offer->ScenesList(),
              (std::set<std::string>{"None", "InitScene", "Quillo_Splash", "Push", "RateMeScene"}));
    EXPECT_FALSE(SceneLoaderBase::FindOffer<PremiumInterAdOffer>());
    PremiumInterAdOffer premium;
    EXPECT_TRUE(premium.IsEmpty());
    EXPECT_EQ(premium.priority(), -290);
}

TEST_F(AdOfferTest, ASceneChangeShowsAnInterstitialAndLoadsOnlyOnceItIsClosed) {
    StartReady();
    SceneLoaderBase::SwitchToScene("CafeFeeding", -1);
    ASSERT_TRUE(h.StepUntil([&] { return sdk().Overlay().visible; }));
    EXPECT_TRUE(AdsInterop::isFullscreenAdVisible());
    h.StepSeconds(1);
    EXPECT_EQ(h.ActiveSceneName(), "ForestFeeding");  // the load waits for the ad
    sdk().TapOverlay();                               // the child closes it
    ASSERT_TRUE(StepUntilClear());
    EXPECT_EQ(h.ActiveSceneName(), "CafeFeeding");
    EXPECT_FALSE(AdsInterop::isFullscreenAdVisible());
}

TEST_F(AdOfferTest, NoInterstitialAfterTheExcludedScenesOrWhenNothingIsReady) {
    StartReady();
    InterstitialAdsOffer offer;
    for (const char* left : {"InitScene", "RateMeScene", "Quillo_Splash", "Push", "None"}) {
        EXPECT_EQ(offer.TryShow(left, "MainMenu"), OfferReply::Skipped) << left;
        EXPECT_FALSE(AdsInterop::isFullscreenAdVisible()) << left;
    }
    // The same change after a game scene shows one.
    EXPECT_EQ(offer.TryShow("LevelSelection", "MainMenu"), OfferReply::ShowWithAds);
    sdk().TapOverlay();
    h.Step();
    // Just closed: the next one is still loading, so the change goes on at once.
    ASSERT_TRUE(SwitchTo("CafeFeeding", 120));
    EXPECT_FALSE(sdk().Overlay().visible);
}

TEST_F(AdOfferTest, AnInterstitialThatFailsToShowLetsTheLoadGoOn) {
    StartReady();
    sdk().failNextShow = "no fill";
    ASSERT_TRUE(SwitchTo("CafeFeeding", 120));
    EXPECT_EQ(h.ActiveSceneName(), "CafeFeeding");
    EXPECT_TRUE(h.log().Contains("Interstitial Ad Failed to Show: no fill"));
}

TEST_F(AdOfferTest, TheSimulatedTransitionShowsAnInterstitialAndWaitsForIt) {
    StartReady();
    int obscured = 0;
    SceneLoader::SimulateTransition(eng::Delegate<>([&] { ++obscured; }), true, -1);
    ASSERT_TRUE(h.StepUntil([&] { return sdk().Overlay().visible; }));
    h.StepSeconds(1);
    EXPECT_EQ(obscured, 0);
    sdk().TapOverlay();
    ASSERT_TRUE(h.StepUntil([&] { return obscured == 1; }));
    EXPECT_EQ(h.ActiveSceneName(), "ForestFeeding");
}

TEST_F(AdOfferTest, TheLoadersBannerOverrideReachesTheBanner) {
    StartAndSetUp("LevelSelection");  // no banner by the rules
    EXPECT_FALSE(BannerShown());
    SceneLoader::OverrideBannerSettings(true, eng::BannerPosition::TopLeft);
    EXPECT_TRUE(BannerShown());
    EXPECT_EQ(Banner()->Position(), eng::BannerPosition::TopLeft);
    SceneLoader::OverrideBannerSettings(false, eng::BannerPosition::TopLeft);
    EXPECT_FALSE(BannerShown());
}

}  // namespace
