/*
 * Connects the framework layer to an engine for one run. SetupFramework lists the component types
 * in the engine's registry, then InstallFramework clears the static state, adds the start-up hooks
 * and gives the engine its scene opener. That static state outlives an engine, so the same reset
 * runs at both ends of a run: on install, and from the destructor of a module the engine owns.
 * Registration order matters where a type derives from one listed earlier.
 */
#include "framework/Framework.h"

#include "engine/Engine.h"
#include "engine/core/TypeName.h"
#include "framework/core/ApplicationEventAgent.h"
#include "framework/core/AwakeStatic.h"
#include "framework/core/BufferManager.h"
#include "framework/core/CatchedException.h"
#include "framework/core/CoroutineHandler.h"
#include "framework/core/DelayedCallHandler.h"
#include "framework/core/EncryptionTool.h"
#include "framework/core/NextFrameCall.h"
#include "framework/core/OrientationMonitor.h"
#include "framework/core/QuilloSettings.h"
#include "framework/core/ServiceContainer.h"
#include "framework/devmenu/HiddenInformation.h"
#include "framework/devmenu/HiddenMenuExtension.h"
#include "framework/devmenu/StoreReloads.h"
#include "framework/dialogs/Dialogs.h"
#include "framework/localization/LanguageTextKey.h"
#include "framework/localization/LocalizationManager.h"
#include "framework/localization/LocalizationStorage.h"
#include "framework/scenes/GoToSceneButton.h"
#include "framework/scenes/LoadableQueue.h"
#include "framework/scenes/LoadingIndicator.h"
#include "framework/scenes/SceneLoader.h"
#include "framework/scenes/SceneLoaderBase.h"
#include "framework/scenes/SimulationTransition.h"
#include "framework/scenes/SwitchBackToScene.h"
#include "framework/scenes/TransitionHandler.h"
#include "framework/screen/KeyListener.h"
#include "framework/screen/OrderedViewsManager.h"
#include "framework/screen/PauseButton.h"
#include "framework/screen/PauseManager.h"
#include "framework/screen/PauseToggleButton.h"
#include "framework/screen/ServiceFade.h"
#include "framework/versioncheck/CheckVersionModule.h"
#include "framework/widgets/Widgets.h"
#include "framework/core/AdsInterop.h"

namespace Quillo {

namespace {

// Puts the static state of the framework's parts back to its starting point, one call per part. It
// runs before a run is set up and again as the engine ends, so each call has to cope with a first
// run, where nothing was set yet, and with being repeated. A new part with static state needs its
// own line, or its values carry over into the next engine in the same process.
void ResetRunState() {
    NextFrameCall::ResetForNewRun();
    CoroutineHandler::ResetForNewRun();
    ApplicationEventAgent::ResetForNewRun();
    ServiceContainer::ResetForNewRun();
    QuilloSettings::ResetForNewRun();
    BufferManager::ResetForNewRun();
    OrderedViewsManager::ResetForNewRun();
    PauseManager::ResetForNewRun();
    TweenSetup::ResetForNewRun();
    KeyListener::ResetForNewRun();
    OrientationMonitor::ResetForNewRun();
    ServiceFade::ResetForNewRun();
    LoadableQueue::ResetForNewRun();
    LocalizationManager::ResetForNewRun();
    ResetDialogState();
    ADS::Core::AdsInterop::ResetForNewRun();
    CheckVersionModule::ResetForNewRun();
    HiddenInformation::ResetForNewRun();
    HiddenMenuExtensions::ResetForNewRun();
    StoreReloads::ResetForNewRun();
    SceneManagement::SceneLoaderBase::ResetForNewRun();
    SceneLoader::ResetForNewRun();
    SceneManagement::GoToSceneButton::ResetForNewRun();
}

// Owned by the engine: its end is the end of the run.
class RunEnd : public eng::FrameModule {
public:
    // Takes a plain function pointer, so a lambda with captures will not convert. The pointer must
    // not be null, because the destructor calls it without a check.
    explicit RunEnd(void (*reset)()) : reset_(reset) {}
    // This runs during the engine's teardown, so a reset should touch only static state and not
    // count on other engine modules still being there.
    ~RunEnd() override { reset_(); }

private:
    void (*reset_)();
};

}  // namespace

// The strings are the keys that scene data is matched against, for types, fields and methods
// alike. A C++ class or member can be renamed freely as long as its string stays the same.
void RegisterFrameworkTypes(eng::Registry& registry) {
    registry.Add<NextFrameCall>("NextFrameCall", {.fullName = "Quillo.NextFrameCall", .priority = -1000});
    // Follows its base, registered just above, and repeats the priority of -1000 in its own entry.
    registry
        .Add<MainThreadDispatcher>("MainThreadDispatcher",
                                   {.fullName = "Quillo.MainThreadDispatcher", .priority = -1000})
        .Base<NextFrameCall>();
    registry.Add<CoroutineHandler>("CoroutineHandler", {.fullName = "Quillo.CoroutineHandler"});
    registry.Add<CoroutineHandler::ForThisScene>("CoroutineHandler.ForThisScene",
                                                 {.fullName = "Quillo.CoroutineHandler.ForThisScene"});
    registry.Add<ApplicationEventAgent>("ApplicationEventAgent",
                                        {.fullName = "Quillo.ApplicationEventAgent"});
    registry.Add<KeyListener>("KeyListener", {.fullName = "Quillo.KeyListener"});
    registry.Add<OrientationMonitor>("OrientationMonitor", {.fullName = "Quillo.OrientationMonitor"});
    registry.Add<ServiceFade>("ServiceFade", {.fullName = "Quillo.ServiceFade"});
    // Shares its short class name with the base, so the key is the qualified name, which keeps the
    // two entries apart.
    registry.Add<Linker::ServiceFade>("Quillo.Linker.ServiceFade", {.fullName = "Quillo.Linker.ServiceFade"})
        .Base<ServiceFade>();

    RegisterWidgetTypes(registry);
    // After the widgets: they derive from the button base.
    registry.Add<PauseButton>("PauseButton", {.fullName = "Quillo.PauseButton"})
        .Base<ButtonClickHandler>()
        .Field("pause", &PauseButton::pause);
    registry.Add<PauseToggleButton>("PauseToggleButton", {.fullName = "Quillo.PauseToggleButton"})
        .Base<ButtonClickHandler>();
    RegisterDialogTypes(registry);
    Localization::RegisterLocalizationTypes(registry);
    RegisterHiddenMenuTypes(registry);
    {
        using namespace SceneManagement;
        registry
            .Add<LoadingIndicator>("LoadingIndicator",
                                   {.fullName = "Quillo.SceneManagement.LoadingIndicator"})
            .Field("indicator", &LoadingIndicator::indicator);
        registry.Add<LoadingPercent>("LoadingPercent", {.fullName = "Quillo.SceneManagement.LoadingPercent"})
            .Field("percent_field", &LoadingPercent::percent_field);
        // The field's key is "transform" although the C++ member is transform_; scene data must
        // use the key.
        registry
            .Add<LoadingProgressRect>("LoadingProgressRect",
                                      {.fullName = "Quillo.SceneManagement.LoadingProgressRect"})
            .Field("transform", &LoadingProgressRect::transform_);
        registry
            .Add<GoToSceneButton>("GoToSceneButton", {.fullName = "Quillo.SceneManagement.GoToSceneButton"})
            .Base<PointerClickBase>()
            .Field("safeTarget", &GoToSceneButton::safeTarget)
            .Field("resetGameMode", &GoToSceneButton::resetGameMode)
            .Field("target", &GoToSceneButton::target);
        registry
            .Add<SwitchBackToScene>("SwitchBackToScene",
                                    {.fullName = "Quillo.SceneManagement.SwitchBackToScene"})
            .Field("sceneName", &SwitchBackToScene::sceneName)
            .Field("target_scene", &SwitchBackToScene::target_scene)
            .Method("Action", &SwitchBackToScene::Action);
    }

    // From here on classes get only a name looked up by typeid; they are not added to the registry
    // as components.
    eng::RegisterTypeName(typeid(SceneManagement::TransitionHandlerMain),
                          "Quillo.SceneManagement.TransitionHandlerMain");
    eng::RegisterTypeName(typeid(SceneManagement::TransitionViaEmpty),
                          "Quillo.SceneManagement.TransitionViaEmpty");
    eng::RegisterTypeName(typeid(SceneManagement::SimulationTransitionHandler),
                          "Quillo.SceneManagement.SimulationTransitionHandler");
    eng::RegisterTypeName(typeid(SceneManagement::SimulationTransitionOffersHandler),
                          "Quillo.SceneManagement.SimulationTransitionOffersHandler");
    eng::RegisterTypeName(typeid(SceneManagement::SleeplessSceneOffer),
                          "Quillo.SceneManagement.SleeplessSceneOffer");
    eng::RegisterTypeName(typeid(AwakeStatic::SkipAwakeStatic), "Quillo.AwakeStatic.SkipAwakeStatic");
    eng::RegisterTypeName(typeid(CatchedException), "Quillo.CatchedException");
    // These exception classes carry System names rather than a Quillo prefix, so code that
    // compares type names must use these strings.
    eng::RegisterTypeName(typeid(ArgumentException), "System.ArgumentException");
    eng::RegisterTypeName(typeid(ArgumentNullException), "System.ArgumentNullException");
    eng::RegisterTypeName(typeid(FormatException), "System.FormatException");
    eng::RegisterTypeName(typeid(CryptographicException),
                          "System.Security.Cryptography.CryptographicException");
}

// Call this before the engine reaches its start-up moments, or the hooks come too late. The order
// inside matters: the reset comes first so that it cannot undo anything set further down.
void InstallFramework(eng::Engine& engine) {
    ResetRunState();
    // The same function also ends the run, so a later engine in this process, such as the next
    // test fixture's, does not inherit this one's state.
    OnRunEnd(engine, &ResetRunState);
    // The queue's agent is made on the main thread before any other thread can queue work, and the
    // notice relay exists so that quitting always saves the stored settings.
    engine.AddStartupHook(eng::StartupMoment::BeforeFirstScene, "Quillo.Framework", [] {
        NextFrameCall::CheckAgent();
        ApplicationEventAgent::CheckAgent();
    });
    // The remaining hooks here belong to the moment after the first scene, so code waking in that
    // scene should not count on them having run.
    engine.AddStartupHook(eng::StartupMoment::AfterFirstScene, "Quillo.PauseManager",
                          &PauseManager::StaticAwake);
    engine.AddStartupHook(eng::StartupMoment::AfterFirstScene, "Quillo.TweenSetup", &TweenSetup::InitDefault);
    engine.AddStartupHook(eng::StartupMoment::AfterFirstScene, "Quillo.Localization.InitLocalization",
                          &Localization::InitLocalization::Init);
    engine.AddStartupHook(eng::StartupMoment::AfterFirstScene, "Quillo.CheckVersionModule",
                          &CheckVersionModule::StaticAwake);
    InstallHiddenMenu();
    // The scene loader: keys wait while it is busy; the framework's own offer class is marked here
    // (other layers mark theirs in their set-up, after this one).
    KeyListener::isLoadingLevel = &SceneManagement::SceneLoaderBase::IsLoadingLevel;
    // The string is the one RegisterFrameworkTypes pairs with this class, so change the two
    // together.
    SceneManagement::SceneLoaderBase::MarkOfferClass<SceneManagement::SleeplessSceneOffer>(
        "Quillo.SceneManagement.SleeplessSceneOffer");
    engine.AddStartupHook(eng::StartupMoment::AfterFirstScene, "Quillo.SceneLoader",
                          &SceneManagement::SceneLoaderBase::StaticAwake);
    // Requests to open a scene by name go through the scene loader instead of around it. The
    // lambda captures nothing and so holds no reference to this engine.
    engine.sceneOpener = [](const std::string& name) {
        SceneManagement::SceneLoaderBase::SwitchToScene(name, -1);
    };
}

// Ties a reset to the engine's lifetime by handing the engine a RunEnd module whose destructor
// calls it. Other layers can use it for static state of their own.
void OnRunEnd(eng::Engine& engine, void (*reset)()) {
    engine.AddModule<RunEnd>(reset);
}

// Types go in before the set-up that relies on them: the first hook creates agents whose classes
// are among the listed components.
void SetupFramework(eng::Engine& engine) {
    RegisterFrameworkTypes(engine.Types());
    InstallFramework(engine);
}

}  // namespace Quillo
