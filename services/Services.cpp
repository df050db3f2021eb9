/*
 * Plugs the ad, analytics, rating and notification services into the framework for one run of an
 * engine. SetupServices lists the component types, clears the services' static state and then
 * installs the hooks, in that order because the clearing also wipes a hook. After that the code
 * here is passive: the loader, the hidden menu, the start-up moments and the scene-loaded event
 * call into the services through what was installed. The static state outlives an engine, so the
 * same clearing is handed to OnRunEnd as well.
 */
#include "services/Services.h"

#include "engine/Engine.h"
#include "engine/core/TypeName.h"
#include "framework/Framework.h"
#include "framework/devmenu/HiddenMenuExtension.h"
#include "framework/dialogs/WarningPanel.h"
#include "framework/scenes/GoToSceneButton.h"
#include "framework/scenes/SceneLoader.h"
#include "framework/scenes/SceneLoaderBase.h"
#include "services/ServicesPlatform.h"
#include "services/ads/AdsManager.h"
#include "services/ads/BannerPannelCollider.h"
#include "services/ads/InterstitialAdsOffer.h"
#include "services/ads/PremiumInterAdOffer.h"
#include "services/ads/SmallBannerLifecycle.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/EngineAnalyticsSink.h"
#include "services/analytics/MobileAnalyticsSink.h"
#include "services/houseads/LastPageAd.h"
#include "services/notifications/NativeNotifications.h"
#include "services/notifications/NotificationBuilder.h"
#include "services/rateme/CloseButton.h"
#include "services/rateme/PanelScript.h"
#include "services/rateme/RateButtonScript.h"
#include "services/rateme/RateMeModule.h"
#include "services/rateme/RateMeOffer.h"
#include "services/rateme/StarScript.h"
#include "services/rateme/TextScript.h"
#include "services/store/ApplicationInfo.h"
#include "services/store/ConstSettings.h"
#include "services/store/StoreSettings.h"

namespace Quillo {

namespace {

// Statics stay alive from one engine to the next within a process, as when test fixtures set up
// several in a row. A service that gains static state needs its reset added here, or values of one
// run show up in the next.
void ResetRunState() {
    AdsManager::ResetForNewRun();
    AnalyticsManager::ResetForNewRun();
    ServicesPlatform::ResetForNewRun();
    AppStore::ApplicationInfo::ResetForNewRun();
    AppStore::StoreSettings::ResetForNewRun();
    RateMePlugin::RateMeModule::ResetForNewRun();
    NativeNotifications::ResetForNewRun();
    LastPageAd::ResetForNewRun();
}

// What the framework's loader and buttons ask of the services.
void ConnectFrameworkHooks() {
    // These lambdas capture nothing and reach the ad manager's statics when called, so they can be
    // installed long before the SDK is set up. A show request in that time finds no manager and
    // takes the not-shown path, which still raises the closed event a frame later.
    SceneLoader::ads.showInterstitial = [] { AdsManager::ShowInterstitial(); };
    SceneLoader::ads.setBannerPosition = [](eng::BannerPosition p) { AdsManager::SetBannerPosition(p); };
    SceneLoader::ads.showSmallBanner = [] { AdsManager::ShowSmallBanner(); };
    SceneLoader::ads.hideSmallBanner = [] { AdsManager::HideSmallBanner(); };
    SceneManagement::SceneLoaderBase::logScreenEvent = [](const std::string& screen) {
        AnalyticsManager::Log(AnalyticsEvents::LogScreen, screen);
    };
    // The update box and the hidden menu's "Rate app" open this app's store page.
    WarningPanel::applicationMarketUrl = [] { return ConstSettings::GetApplicationMarketURL(); };
    // The ad set-up prepares the house ad of the SDK's last page.
    AdsManager::lastPageAdInit = &LastPageAd::Init;
    // The developer menu's "Test Push" button and the line of scheduled notifications.
    HiddenMenuExtensions::Declare({HiddenMenuExtension::Utility, 0}, "Quillo.NativeNotifications",
                                  "AddTestButtonToHiddenMenu",
                                  ControlsExtension(&NativeNotifications::AddTestButtonToHiddenMenu));
    HiddenMenuExtensions::Declare(
        {HiddenMenuExtension::BuildInfo, 0}, "Quillo.NativeNotifications",
        "AddActiveNotificationInfoToHiddenMenu",
        BuildInfoExtension(&NativeNotifications::AddActiveNotificationInfoToHiddenMenu));
    // The mode is a static and outlasts a scene change, so it has to be put back to 0 explicitly.
    SceneManagement::GoToSceneButton::onResetGameMode = [] { AnalyticsManager::game_mode = 0; };
    // The loader makes one of each at its first offer check; the promotional one has an empty list
    // and stays out of the table.
    SceneManagement::SceneLoaderBase::MarkOfferClass<SceneManagement::InterstitialAdsOffer>(
        "Quillo.SceneManagement.InterstitialAdsOffer");
    // The text is the same name that RegisterServicesTypes gives this class; keep the two equal
    // when renaming.
    SceneManagement::SceneLoaderBase::MarkOfferClass<SceneManagement::PremiumInterAdOffer>(
        "Quillo.SceneManagement.PremiumInterAdOffer");
    // The rating prompt's offer joins the table once its scene "RateMeScene" ships; until then a marked
    // offer would only report the missing scene in every development run.
    if (eng::Engine::Current().Assets().Exists("scenes/RateMeScene")) {
        // The asset is looked for once, during set-up, so the scene must be known to the engine
        // before SetupServices runs. The offer and its menu line go together: without the scene
        // neither is declared, while the rating component types are registered in both cases.
        MarkRateMeOffer();
        HiddenMenuExtensions::Declare(
            {HiddenMenuExtension::BuildInfo, 0}, "RateMePlugin.RataMeBaseOffer", "AddRateMeInfoToHiddenMenu",
            BuildInfoExtension(&RateMePlugin::RataMeBaseOffer::AddRateMeInfoToHiddenMenu));
    }
}

}  // namespace

// The strings are what scene data refers to: a C++ member can be renamed freely as long as its
// string stays, but a changed string no longer matches existing scenes. Parents are added before
// the types that name them in Base, BannerListener before BannerPannelCollider for one; keep to
// that order when adding types.
void RegisterServicesTypes(eng::Registry& registry) {
    using namespace ADS::Core;
    registry.Add<BannerListener>("BannerListener", {.fullName = "Quillo.ADS.Core.BannerListener"});
    registry
        .Add<BannerPannelCollider>("BannerPannelCollider",
                                   {.fullName = "Quillo.ADS.Core.BannerPannelCollider"})
        .Base<BannerListener>()
        .Field("margin", &BannerPannelCollider::margin)
        .Field("collider2d", &BannerPannelCollider::collider2d)
        .Field("mainCamera", &BannerPannelCollider::mainCamera);
    registry.Add<SmallBannerAdLifecycle>("SmallBannerAdLifecycle",
                                         {.fullName = "Quillo.ADS.Core.SmallBannerAdLifecycle"});
    registry
        .Add<ADS::SmallBannerLifecycle>("SmallBannerLifecycle",
                                        {.fullName = "Quillo.ADS.SmallBannerLifecycle"})
        .Base<SmallBannerAdLifecycle>();
    // The offers are not added to the registry and list no fields; they get only a name for their
    // typeid. RateMeOffer is named here even when the scene check keeps it out of the offer table.
    eng::RegisterTypeName(typeid(SceneManagement::InterstitialAdsOffer),
                          "Quillo.SceneManagement.InterstitialAdsOffer");
    eng::RegisterTypeName(typeid(SceneManagement::PremiumInterAdOffer),
                          "Quillo.SceneManagement.PremiumInterAdOffer");
    eng::RegisterTypeName(typeid(RateMePlugin::RateMeOffer), "RateMePlugin.RateMeOffer");
    registry.Add<RateMePlugin::PanelScript>("PanelScript", {.fullName = "RateMePlugin.PanelScript"})
        .Field("order", &RateMePlugin::PanelScript::order);
    registry.Add<RateMePlugin::StarScript>("StarScript", {.fullName = "RateMePlugin.StarScript"})
        .Field("positive", &RateMePlugin::StarScript::positive);
    registry
        .Add<RateMePlugin::RateButtonScript>("RateButtonScript",
                                             {.fullName = "RateMePlugin.RateButtonScript"})
        .Field("ignoreStars", &RateMePlugin::RateButtonScript::ignoreStars);
    registry.Add<RateMePlugin::CloseButton>("CloseButton", {.fullName = "RateMePlugin.CloseButton"});
    registry.Add<RateMePlugin::TextScript>("TextScript", {.fullName = "RateMePlugin.TextScript"});
    registry.Add<NotificationBuilder>("NotificationBuilder", {.fullName = "Quillo.NotificationBuilder"})
        .Field("awakeBuild", &NotificationBuilder::awakeBuild)
        .Field("info", &NotificationBuilder::info)
        .Field("localizedText", &NotificationBuilder::localizedText);
}

void SetupServices(eng::Engine& engine) {
    RegisterServicesTypes(engine.Types());
    // Must come before ConnectFrameworkHooks: the reset sets AdsManager::lastPageAdInit to null,
    // so run afterwards it would undo that hook and the house ad would not be prepared.
    ResetRunState();
    // At the end of the run this also lets go of the shared pointers to the SDK managers and the
    // banner view, which the statics would otherwise hold until the process exits.
    OnRunEnd(engine, &ResetRunState);
    ConnectFrameworkHooks();
    // Subscribed before the first scene, so that what this scene logs while it loads already finds
    // the sink.
    engine.AddStartupHook(eng::StartupMoment::BeforeFirstScene, "Quillo.EngineAnalyticsSink",
                          &EngineAnalyticsSink::Subscrbe);
    // Outside the editor this hook only starts a delay; the SDK itself is set up 5 s later.
    engine.AddStartupHook(eng::StartupMoment::AfterFirstScene, "Quillo.AdsManager",
                          &AdsManager::AwakeManager);
    engine.AddStartupHook(eng::StartupMoment::AfterFirstScene, "Quillo.MobileAnalyticsSink",
                          &MobileAnalyticsSink::Subscribe);
    // Outside the editor this runs before the delayed ad set-up, so it cannot count on
    // AdsManager::bannerView() being there.
    engine.AddStartupHook(eng::StartupMoment::AfterFirstScene, "Quillo.ADS.SmallBannerLifecycle",
                          &ADS::SmallBannerLifecycle::StaticAwake);
    // An event handler and not a start-up hook, so it answers scene loads throughout the run.
    engine.Scenes().sceneLoaded.Add(&NotificationBuilder::PlaceReminder);
}

// Makes no scene check of its own; ConnectFrameworkHooks asks for the asset first, and other
// callers have to see to it themselves.
void MarkRateMeOffer() {
    SceneManagement::SceneLoaderBase::MarkOfferClass<RateMePlugin::RateMeOffer>("RateMePlugin.RateMeOffer");
}

}  // namespace Quillo
