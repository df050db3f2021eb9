/*
 * Binds the game core's component classes to string names in the engine's type registry and sets
 * up the state and event handlers a run needs. SetupGameCore drives it: it registers the types,
 * empties the static stores, hooks the same emptying to the end of the run, and then attaches its
 * scene-load handlers and the finger hint factory. Registration is spread over several functions
 * that all fill the one registry handed in. The stores are static members of the controllers, not
 * owned by the engine, which is why they are cleared explicitly on both sides of a run.
 */
#include "game_core/GameCore.h"

#include "engine/Engine.h"
#include "framework/Framework.h"
#include "game_core/common/CafeSettings.h"
#include "game_core/economy/CoinsController.h"
#include "game_core/economy/EconomySandbox.h"
#include "game_core/economy/MoneyController.h"
#include "game_core/economy/TimeController.h"

#include "game_core/decor/CircusBaloonFanElement.h"
#include "game_core/decor/DolphinsController.h"
#include "game_core/decor/LumoCupidController.h"
#include "game_core/display/CameraSizeScript.h"
#include "game_core/display/DontDestroyable.h"
#include "game_core/display/EyesAdjuster.h"
#include "game_core/display/PositionsVisualiser.h"
#include "game_core/display/SpriteOrderAndLayerController.h"
#include "game_core/hub/LevelSelectionController.h"
#include "game_core/hub/MainMenu.h"
#include "game_core/hub/MainMenuSceneController.h"
#include "game_core/popup/PopUpController.h"
#include "game_core/progress/AgeController.h"
#include "game_core/progress/DataController.h"
#include "game_core/scenes/BackButtonController.h"
#include "game_core/scenes/BaseSceneController.h"
#include "game_core/scenes/BufferController.h"
#include "game_core/scenes/InputBase.h"
#include "game_core/scenes/MovableObject.h"
#include "game_core/scenes/StubGameController.h"
#include "game_core/tutorial/Finger.h"
#include "game_core/tutorial/FingerManager.h"
#include "game_core/tutorial/FingerTutorial.h"
#include "game_core/tutorial/FingerUtils.h"
#include "game_core/tutorial/Test.h"

#include "game_core/scenes/EffectHandler.h"

#include "game_core/tutorial/HelperController.h"
#include "game_core/tutorial/TutorialController.h"

namespace Quillo {

namespace {

// Takes no engine and touches only static members, so it can run before a scene exists as well as
// while the engine is ending. It runs at both moments, so each reset called here has to be
// harmless on a store that is already empty. A controller that gains static run state needs its
// reset added to this list, or its values carry over into the next run in the same process.
void ResetRunState() {
    DataController::ResetForNewRun();
    AgeController::ResetForNewRun();
    BufferController::ResetForNewRun();
    // Besides ending the pizza loop, this puts the ordering client's position back to (0, 0) and
    // the client count back to 3, which the loop's own release leaves alone.
    Pastelle::Settings::CafeSettings::ResetForNewRun();
    Quillo_Tutorials::FingerManager::ResetForNewRun();
    Quillo_Tutorials::FingerUtils::ResetForNewRun();
    CoinsController::ResetForNewRun();
    TimeController::ResetForNewRun();
    MoneyController::ResetForNewRun();

    BackButtonController::ResetForNewRun();
    PopUpController::ResetForNewRun();

    Pastelle::Tutorials::TutorialController::ResetForNewRun();
    HelperController::ResetForNewRun();
    LevelSelectionController::ResetForNewRun();
}

// Add opens an entry under a type name and the Field calls chained to it attach members to that
// entry. The string is the key and the member pointer is what it reaches, so a C++ member can be
// renamed freely while its string has to stay as the data spells it.
void RegisterDisplayTypes(eng::Registry& registry) {
    registry.Add<SpriteOrderAndLayerController>("SpriteOrderAndLayerController")
        .Field("_ignoredParts", &SpriteOrderAndLayerController::_ignoredParts)
        .Field("_minSpriteOrder", &SpriteOrderAndLayerController::_minSpriteOrder)
        .Field("_maxSpriteOrder", &SpriteOrderAndLayerController::_maxSpriteOrder)
        .Field("_layer", &SpriteOrderAndLayerController::_layer)
        .Field("_editorLayer", &SpriteOrderAndLayerController::_editorLayer);
    registry.Add<CameraSizeScript>("CameraSizeScript")
        .Field("m_ResolutionSetting", &CameraSizeScript::m_ResolutionSetting);
    // The eye parts, border radii and blink settings are all reached by these strings. A new
    // tunable member of EyesAdjuster stays out of reach of scene data until it gets its own line
    // here.
    registry.Add<EyesAdjuster>("EyesAdjuster")
        .Field("target", &EyesAdjuster::target)
        .Field("rightEye", &EyesAdjuster::rightEye)
        .Field("rightPupil", &EyesAdjuster::rightPupil)
        .Field("leftEye", &EyesAdjuster::leftEye)
        .Field("leftPupil", &EyesAdjuster::leftPupil)
        .Field("adjustmentPoint", &EyesAdjuster::adjustmentPoint)
        .Field("rightBorderRadius", &EyesAdjuster::rightBorderRadius)
        .Field("leftBorderRadius", &EyesAdjuster::leftBorderRadius)
        .Field("canToBlink", &EyesAdjuster::canToBlink)
        .Field("blinkingInterval", &EyesAdjuster::blinkingInterval)
        .Field("eyesHalfClosed", &EyesAdjuster::eyesHalfClosed)
        .Field("eyesClosed", &EyesAdjuster::eyesClosed);
    // This type and the next expose no fields, but they still need their entries: without one, the
    // name would have no class to lead to.
    registry.Add<DontDestroyable>("DontDestroyable");
    registry.Add<PositionsVisualiser>("PositionsVisualiser");
}

// Scenery components. Nothing here depends on the display or hub groups, so the three groups can
// be registered in any order relative to each other.
void RegisterDecorTypes(eng::Registry& registry) {
    // The two Method entries make these functions callable by name as well as from C++. Such a
    // caller is not checked by the compiler, so renaming or dropping a string here fails only at
    // run time.
    registry.Add<LumoCupidController>("LumoCupidController")
        .Field("_mainCupidTransform", &LumoCupidController::_mainCupidTransform)
        .Field("_arrow", &LumoCupidController::_arrow)
        .Field("_arrowInHand", &LumoCupidController::_arrowInHand)
        .Field("_redLoveParticle", &LumoCupidController::_redLoveParticle)
        .Field("_pinkLoveParticle", &LumoCupidController::_pinkLoveParticle)
        .Field("_arrowMovingSpeed", &LumoCupidController::_arrowMovingSpeed)
        .Method("PlayShotSound", &LumoCupidController::PlayShotSound)
        .Method("FlightArrowToTarget", &LumoCupidController::FlightArrowToTarget);
    registry.Add<DolphinsController>("DolphinsController")
        .Field("_dolphinsOnScene", &DolphinsController::_dolphinsOnScene)
        .Field("_time", &DolphinsController::_time)
        .Field("_distance", &DolphinsController::_distance)
        .Field("_minDelay", &DolphinsController::_minDelay)
        .Field("_maxDelay", &DolphinsController::_maxDelay);
    registry.Add<CircusBaloonFanElement>("CircusBaloonFanElement")
        .Field("action", &CircusBaloonFanElement::action)
        .Field("blowingTime", &CircusBaloonFanElement::blowingTime)
        .Field("flyingOutTime", &CircusBaloonFanElement::flyingOutTime)
        .Field("shakingTime", &CircusBaloonFanElement::shakingTime);
}

// The local aliases keep the long member lists readable and have no effect outside this function.
void RegisterHubTypes(eng::Registry& registry) {
    using C = LevelSelectionController;
    // The fullName option is the text as written and is not derived from the C++ scope: this class
    // is reached here inside namespace Quillo, yet its full name has no prefix. Thirty of the
    // fields follow one pattern: five places, three games each (feeding, finder, sorter), and an
    // Active and an Unactive member per game, so 5 x 3 x 2. A sixth place would need six more such
    // lines plus its own level field.
    registry.Add<C>("LevelSelectionController", {.fullName = "LevelSelectionController"})
        .Field("_isOnDebug", &C::_isOnDebug)
        .Field("_circusLevel", &C::_circusLevel)
        .Field("_fairLevel", &C::_fairLevel)
        .Field("_forestLevel", &C::_forestLevel)
        .Field("_cafeLevel", &C::_cafeLevel)
        .Field("_beachLevel", &C::_beachLevel)
        .Field("_wheel", &C::_wheel)
        .Field("_cafeFeedingActive", &C::_cafeFeedingActive)
        .Field("_cafeFeedingUnactive", &C::_cafeFeedingUnactive)
        .Field("_cafeFinderActive", &C::_cafeFinderActive)
        .Field("_cafeFinderUnactive", &C::_cafeFinderUnactive)
        .Field("_cafeSorterActive", &C::_cafeSorterActive)
        .Field("_cafeSorterUnactive", &C::_cafeSorterUnactive)
        .Field("_forestFeedingActive", &C::_forestFeedingActive)
        .Field("_forestFeedingUnactive", &C::_forestFeedingUnactive)
        .Field("_forestFinderActive", &C::_forestFinderActive)
        .Field("_forestFinderUnactive", &C::_forestFinderUnactive)
        .Field("_forestSorterActive", &C::_forestSorterActive)
        .Field("_forestSorterUnactive", &C::_forestSorterUnactive)
        .Field("_fairFeedingActive", &C::_fairFeedingActive)
        .Field("_fairFeedingUnactive", &C::_fairFeedingUnactive)
        .Field("_fairFinderActive", &C::_fairFinderActive)
        .Field("_fairFinderUnactive", &C::_fairFinderUnactive)
        .Field("_fairSorterActive", &C::_fairSorterActive)
        .Field("_fairSorterUnactive", &C::_fairSorterUnactive)
        .Field("_beachFeedingActive", &C::_beachFeedingActive)
        .Field("_beachFeedingUnactive", &C::_beachFeedingUnactive)
        .Field("_beachFinderActive", &C::_beachFinderActive)
        .Field("_beachFinderUnactive", &C::_beachFinderUnactive)
        .Field("_beachSorterActive", &C::_beachSorterActive)
        .Field("_beachSorterUnactive", &C::_beachSorterUnactive)
        .Field("_circusFeedingActive", &C::_circusFeedingActive)
        .Field("_circusFeedingUnactive", &C::_circusFeedingUnactive)
        .Field("_circusFinderActive", &C::_circusFinderActive)
        .Field("_circusFinderUnactive", &C::_circusFinderUnactive)
        .Field("_circusSorterActive", &C::_circusSorterActive)
        .Field("_circusSorterUnactive", &C::_circusSorterUnactive)
        .Field("gameColl", &C::gameColl);
    using M = MainMenuSceneController;
    // The three OnClick methods are registered by name beside the button fields, so a click
    // handler can be bound from data without C++ code that connects the two.
    registry.Add<M>("MainMenuSceneController", {.fullName = "MainMenuSceneController"})
        .Field("_jukeboxButton", &M::_jukeboxButton)
        .Field("_twoPlusButton", &M::_twoPlusButton)
        .Field("_fivePlusButton", &M::_fivePlusButton)
        .Field("_mascotAngelAnim", &M::_mascotAngelAnim)
        .Field("_friendAngelAnim", &M::_friendAngelAnim)
        .Field("_minHelperDelay", &M::_minHelperDelay)
        .Field("_maxHelperDelay", &M::_maxHelperDelay)
        .Method("OnClickTwoPlus", &M::OnClickTwoPlus)
        .Method("OnClickFivePlus", &M::OnClickFivePlus)
        .Method("OnClickJukebox", &M::OnClickJukebox);
    // Only a method is exposed: this component has no values to fill in from data.
    registry.Add<MainMenu>("MainMenu", {.fullName = "MainMenu"})
        .Method("SetHardDifficulty", &MainMenu::SetHardDifficulty);
}

}  // namespace

// Works on the registry alone and neither reads nor clears run state, so the type list can be
// built without going through SetupGameCore. The small groups are registered inline and the longer
// ones through helpers.
void RegisterGameCoreTypes(eng::Registry& registry) {
    // Here the full name does carry a namespace, written with a dot where C++ has a double colon.
    // The short name stays plain "Finger".
    registry.Add<Quillo_Tutorials::Finger>("Finger", {.fullName = "Quillo_Tutorials.Finger"})
        .Field("skeleton", &Quillo_Tutorials::Finger::skeleton);
    registry.Add<Test>("Test", {.fullName = "Test"})
        .Field("array", &Test::array)
        .Field("array2", &Test::array2)
        .Field("array3", &Test::array3)
        .Field("onePass", &Test::onePass);
    // The key "transform" leads to the member called dial, the one pair in these lists whose two
    // names differ. The string has to stay as it is even though no member of that name is bound.
    // TimeController, MoneyController and PopUpController are also the three types given
    // onePerObject here; the other entries leave that option at its default.
    registry.Add<TimeController>("TimeController", {.fullName = "TimeController", .onePerObject = true})
        .Field("transform", &TimeController::dial)
        .Field("arrow", &TimeController::arrow)
        .Field("_mainObject", &TimeController::_mainObject);
    registry.Add<MoneyController>("MoneyController", {.fullName = "MoneyController", .onePerObject = true})
        .Field("_coinsCountDisplay", &MoneyController::_coinsCountDisplay)
        .Field("_coinPrefab", &MoneyController::_coinPrefab)
        .Field("_jumpingCoinAmount", &MoneyController::_jumpingCoinAmount)
        .Field("_coinSpeed", &MoneyController::_coinSpeed)
        .Field("_coinsRectTransform", &MoneyController::_coinsRectTransform)
        .Field("_randomRangeCoinPosition", &MoneyController::_randomRangeCoinPosition)
        .Field("_moneyWindow", &MoneyController::_moneyWindow);
    registry.Add<EconomySandbox>("EconomySandbox", {.fullName = "EconomySandbox"})
        .Field("countSeconds", &EconomySandbox::countSeconds)
        .Field("tableCoins", &EconomySandbox::tableCoins)
        .Field("walletCoins", &EconomySandbox::walletCoins)
        .Field("fivePlus", &EconomySandbox::fivePlus);

    // "Stars" is spelled with a capital and no underscore, unlike its neighbours. Keys are matched
    // as text, so the irregular spelling has to be kept.
    registry.Add<PopUpController>("PopUpController", {.fullName = "PopUpController", .onePerObject = true})
        .Field("_confetti", &PopUpController::_confetti)
        .Field("_fadeBackground", &PopUpController::_fadeBackground)
        .Field("_popUpMenu", &PopUpController::_popUpMenu)
        .Field("_shineOutline", &PopUpController::_shineOutline)
        .Field("Stars", &PopUpController::Stars)
        .Field("_levelImage", &PopUpController::_levelImage);
    // Registered with neither fields nor options, so the entry ties only the name to the class.
    registry.Add<BaseSceneController>("BaseSceneController");
    // The input base adds its own entries to the same registry through a function of its own, so
    // changes to its fields are made there and not in this list.
    RegisterInputBase(registry);
    registry.Add<MovableObject>("MovableObject")
        .Field("startPosition", &MovableObject::startPosition)
        .Field("isDragging", &MovableObject::isDragging);
    registry.Add<StubGameController>("StubGameController", {.fullName = "StubGameController"})
        .Field("countSeconds", &StubGameController::countSeconds)
        .Field("stars", &StubGameController::stars)
        .Field("reward", &StubGameController::reward)
        .Field("payForScene", &StubGameController::payForScene);
    registry.Add<EffectHandler>("EffectHandler")
        .Field("mousePress", &EffectHandler::mousePress)
        .Field("mouseDrag", &EffectHandler::mouseDrag)
        .Field("mouseRelease", &EffectHandler::mouseRelease);
    // Hide and Show are exposed as methods, so the back button can be switched by name from data
    // as well as by direct calls.
    registry.Add<BackButtonController>("BackButtonController")
        .Field("_backButton", &BackButtonController::_backButton)
        .Field("_homeSprite", &BackButtonController::_homeSprite)
        .Field("_backSprite", &BackButtonController::_backSprite)
        .Field("developmentScenes", &BackButtonController::developmentScenes)
        .Method("Hide", &BackButtonController::Hide)
        .Method("Show", &BackButtonController::Show);

    RegisterDisplayTypes(registry);
    // The short name is the bare class name; the namespace appears only in fullName, again with
    // dots.
    registry
        .Add<Pastelle::Tutorials::TutorialController>("TutorialController",
                                                      {.fullName = "Pastelle.Tutorials.TutorialController"})
        .Field("isScalingAvalible", &Pastelle::Tutorials::TutorialController::isScalingAvalible);
    registry.Add<HelperController>("HelperController");
    RegisterDecorTypes(registry);
    RegisterHubTypes(registry);
}

namespace {
// Adapts the scene-loaded event to a function without parameters. Both arguments are ignored, so
// the fingers are prepared for every scene reported, whatever its load mode.
void PrepareFingers(const eng::SceneInfo&, eng::LoadSceneMode) {
    Quillo_Tutorials::FingerManager::PrepareForScene();
}
}  // namespace

// Types come first, so that the names are known before any scene is loaded on this engine. The
// stores are cleared before the handlers are attached, so no scene-load handler can see values
// from an earlier run.
void SetupGameCore(eng::Engine& engine) {
    RegisterGameCoreTypes(engine.Types());
    // Clearing here as well as at the end covers a process in which an earlier run stopped without
    // its end hook having been called.
    ResetRunState();
    // The function itself is passed, not its result: it runs later, when the engine reports the
    // end of the run.
    OnRunEnd(engine, &ResetRunState);
    // The notice comes after the new scene's creation step, where it reads its entries, and before
    // its first frame.
    engine.Scenes().sceneLoaded.Add(&BufferController::OnSceneChangedHandler);
    // Each scene's finger is made as it loads, not at its first hint.
    engine.Scenes().sceneLoaded.Add(&PrepareFingers);
    // The scene bases' delayed hints play a finger of the pool.
    BaseSceneController::fingerHintFactory = [](const std::shared_ptr<TutorialPrimitiveBase>& primitive) {
        // Returning the finger tutorial through this function lets BaseSceneController ask for a
        // hint without naming the concrete class. The lambda captures nothing, so it holds no
        // reference to this engine and stays valid after the engine is gone. It is assigned rather
        // than added, so a later set-up simply replaces it.
        return Quillo_Tutorials::FingerTutorial::MakeShared(primitive);
    };
}

}  // namespace Quillo
