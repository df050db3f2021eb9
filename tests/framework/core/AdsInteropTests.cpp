// The shared ad state: the full-screen flag and its event, the enabled kinds and the mute flag.
#include <stdexcept>

#include "framework/core/AdsInterop.h"
#include "tests/framework/FrameworkTest.h"

using namespace Quillo::ADS;
using Quillo::ADS::Core::AdsInterop;

namespace {
// Drives the shared ad state through its static calls and compares what the events report with
// what the getters return. Each test first starts scene A, then subscribes a recording delegate,
// then writes values. Writes to the full-screen flag are reported even when nothing changes, while
// the enabled kinds and the mute flag report changes only.
class AdsInteropTest : public FrameworkTest {};
}  // namespace

TEST_F(AdsInteropTest, EveryWriteOfTheFullscreenFlagRaisesItsEvent) {
    StartInSceneA();
    std::vector<bool> told;
    AdsInterop::OnFullscreenAdVisibilityChanged() += eng::Delegate<bool>([&](bool v) { told.push_back(v); });
    EXPECT_FALSE(AdsInterop::isFullscreenAdVisible());
    AdsInterop::isFullscreenAdVisible(false);
    AdsInterop::isFullscreenAdVisible(true);
    AdsInterop::isFullscreenAdVisible(true);
    EXPECT_TRUE(AdsInterop::isFullscreenAdVisible());
    EXPECT_EQ(told, (std::vector<bool>{false, true, true}));
}

TEST_F(AdsInteropTest, EnabledKindsAreStoredOnChangeOnly) {
    StartInSceneA();
    EXPECT_EQ(AdsInterop::enabledAds(), AdTypeFlags::Everything);
    std::vector<AdTypeFlags> told;
    AdsInterop::OnEnabledAdsChanged() +=
        eng::Delegate<AdTypeFlags>([&](AdTypeFlags f) { told.push_back(f); });
    // The set-up narrows to what the SDK allows; minimum kinds can never be switched off.
    EXPECT_EQ(AdsInterop::InitAndGetAd(AdTypeFlags::Small | AdTypeFlags::Interstitial, AdTypeFlags::Small),
              AdTypeFlags::Small | AdTypeFlags::Interstitial);
    // The kinds are stored as their bits: a stored 1 reads back as Small in the test below, so
    // Interstitial adds 2 and the pair gives 3.
    EXPECT_EQ(h.engine().Settings().GetInt("typesadsavailable"), 3);
    AdsInterop::enabledAds(AdTypeFlags::None);
    EXPECT_EQ(AdsInterop::enabledAds(), AdTypeFlags::Small);
    AdsInterop::enabledAds(AdTypeFlags::Native);  // not supported: Small again, no change
    EXPECT_EQ(told,
              (std::vector<AdTypeFlags>{AdTypeFlags::Small | AdTypeFlags::Interstitial, AdTypeFlags::Small}));
    EXPECT_FALSE(AdsInterop::AllowAdditionalAd());
    // The changes above have only asked for a save. The next frame writes once for all of them.
    const int before = h.storedPrefs().saves;
    h.Step();
    EXPECT_EQ(h.storedPrefs().saves, before + 1);
}

TEST_F(AdsInteropTest, StoredKindsWinAtStartAndMuteRaisesOnChange) {
    // Must be set before the scene starts, because the stored kinds replace the default of
    // Everything at start.
    h.engine().Settings().SetInt("typesadsavailable", 1);
    StartInSceneA();
    EXPECT_EQ(AdsInterop::enabledAds(), AdTypeFlags::Small);
    int raised = 0;
    AdsInterop::OnMuteSoundsChanged() += eng::Delegate<bool>([&](bool) { ++raised; });
    AdsInterop::muteSounds(false);
    AdsInterop::muteSounds(true);
    AdsInterop::muteSounds(true);
    EXPECT_EQ(raised, 1);
}
