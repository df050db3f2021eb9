/*
 * Keeps at most one scene transition alive for the whole application and runs the registry of
 * scene offers that the transition consults. The request functions each build a handler and pass
 * it to ApplyTransition, which fills the single slot; CompleteTransition empties it, and until
 * then later requests get the running handler back. CheckAllOffers walks the offers and may leave
 * the transition aimed at another scene, with the wanted one kept in suspended_scene_ for the way
 * back. The state is static and has no locking, and the offer list is built lazily from the marked
 * classes.
 */
#include "framework/scenes/SceneLoaderBase.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/render/RenderModule.h"
#include "framework/core/AwakeStatic.h"
#include "framework/core/CoroutineHandler.h"
#include "framework/core/Utils.h"
#include "framework/scenes/SimulationTransition.h"
#include "framework/scenes/TransitionHandler.h"

namespace Quillo::SceneManagement {

namespace {
// The reference is dereferenced inside typeid so that the dynamic class is named, not ISceneOffer.
// A null pointer would throw here, which is why LogOffer tests for null first.
std::string OfferClassName(const ISceneOffer* offer) {
    return eng::ShortTypeNameOf(typeid(*offer));
}
}  // namespace

std::string SceneLoaderBase::logTag() {
    return Utils::isEditor() ? "<color=#00EEED><b>SceneLoader ► </b></color>" : "SceneLoader ► ";
}

void SceneLoaderBase::LogMessage(std::string_view msg, bool error) {
    if (error) {
        eng::Log::Error(logTag().append(msg));
        return;
    }
    // The setting is tested only here, so a caller that joins strings for the message pays for
    // them even when the line is dropped. LogOffer and ApplyTransition test the setting themselves
    // for that reason.
    if (QuilloSettings::settings().scene_loader_debug) eng::Log::Info(logTag().append(msg));
}

// A scene that cannot load.

bool SceneLoaderBase::SceneFileReadable(const std::string& scene) {
    eng::Engine& engine = eng::Engine::Current();
    if (!engine.Scenes().CanLoad(scene)) return false;
    const nlohmann::json* doc = engine.Assets().LoadJson("scenes/" + scene);
    // Only the root is checked: a file that parses to an array or a plain value counts as
    // unreadable, while an object with wrong contents still passes.
    return doc && doc->is_object();
}

std::string SceneLoaderBase::LoadableSceneOrFallback(const std::string& scene) {
    // Scenes outside the application are the first-scene fallback's business.
    if (!eng::Engine::Current().Scenes().CanLoad(scene) || SceneFileReadable(scene)) return scene;
    for (const char* fallback : {"LevelSelection", "MainMenu"}) {
        // A scene that is itself a fallback has just failed the same test, so it is passed over. A
        // broken "LevelSelection" therefore goes to "MainMenu", and a broken "MainMenu" goes to
        // "LevelSelection".
        if (scene == fallback || !SceneFileReadable(fallback)) continue;
        LogMessage("Scene " + scene + " cannot be loaded (its file is missing or broken); going to " + fallback +
                       " instead.",
                   true);
        return fallback;
    }
    LogMessage("Scene " + scene + " cannot be loaded (its file is missing or broken), nor can any scene to go back to.",
               true);
    // With no readable fallback the caller gets its own scene name back, so the result alone does
    // not prove that the scene can load.
    return scene;
}

// Requests.

SceneLoaderBase::Handler SceneLoaderBase::SwitchToScene(const std::string& target_scene,
                                                        float fade_duration) {
    return ApplyTransition(std::make_shared<TransitionHandlerMain>(target_scene, fade_duration));
}

SceneLoaderBase::Handler SceneLoaderBase::SwitchToScene(const std::string& target_scene, float fade_duration,
                                                        eng::LoadSceneMode /*mode*/) {
    return SwitchToScene(target_scene, fade_duration);
}

SceneLoaderBase::Handler SceneLoaderBase::SwitchToScene(const std::string& target_scene,
                                                        TransitionMethod transition_type, float fade_duration,
                                                        eng::LoadSceneMode /*mode*/) {
    // Default is resolved before the test for None, so a setting of None also gives a fade of 0.
    // If the setting is itself Default, the caller's duration is used unchanged.
    if (transition_type == TransitionMethod::Default)
        transition_type = QuilloSettings::settings().transition_method;
    return SwitchToScene(target_scene, transition_type == TransitionMethod::None ? 0.0f : fade_duration);
}

SceneLoaderBase::Handler SceneLoaderBase::SwitchViaEmpty(const std::string& target_scene) {
    return ApplyTransition(std::make_shared<TransitionViaEmpty>(target_scene));
}

SceneLoaderBase::Handler SceneLoaderBase::SimulateTransition(Action on_screen_obscured, Action show_ads,
                                                             float override_duration) {
    // Both actions are moved into the handler. When ApplyTransition turns the request down, they
    // are dropped together with it.
    return ApplyTransition(std::make_shared<SimulationTransitionHandler>(
        std::move(on_screen_obscured), std::move(show_ads), override_duration));
}

SceneLoaderBase::Handler SceneLoaderBase::SimulateTransition(const std::string& name,
                                                             Action on_screen_obscured,
                                                             float override_duration) {
    return ApplyTransition(std::make_shared<SimulationTransitionOffersHandler>(
        name, std::move(on_screen_obscured), override_duration));
}

SceneLoaderBase::Handler SceneLoaderBase::ApplyTransition(Handler handler) {
    // The busy test comes before the validity test, and the new handler is discarded. A non-null
    // result therefore does not mean the request was accepted; compare it with the handler passed
    // in to know.
    if (transition_handler_) {
        // A tap during a fade asks again: ordinary input, not a fault, so it is said as information.
        eng::Log::Info(logTag().append("There is still a transition to the scene, so the next transition is impossible!"));
        return transition_handler_;
    }
    // A null or invalid handler leaves the slot empty, so the function returns null and the next
    // request can go through.
    if (handler && handler->IsValid()) {
        transition_handler_ = std::move(handler);
        // Built only when it is logged: a game's own switch asks nothing of the heap for its log line.
        if (QuilloSettings::settings().scene_loader_debug)
            LogMessage("Apply " + transition_handler_->ClassName() + ": " + transition_handler_->target_scene);
    }
    return transition_handler_;
}

void SceneLoaderBase::CompleteTransition() {
    if (transition_handler_ && QuilloSettings::settings().scene_loader_debug)
        LogMessage("Complete " + transition_handler_->ClassName() + ": " + transition_handler_->target_scene);
    // Comes after the log line, which still needs the handler. Only the loader's reference is
    // released, so a caller that kept the pointer still has a live object. Calling this with no
    // transition does nothing.
    transition_handler_.reset();
}

// Queries.

std::string SceneLoaderBase::GetCurrentSceneName() {
    return eng::Engine::Current().Scenes().ActiveSceneInfo().name;
}

std::string SceneLoaderBase::GetTargetSceneName() {
    return transition_handler_ ? transition_handler_->target_scene : GetCurrentSceneName();
}

void SceneLoaderBase::SetTargetScene(const std::string& scene) {
    if (!transition_handler_) {
        LogMessage("You can set the target scene only when switching the scene transition.", true);
        return;
    }
    // Changes the running handler in place, so everyone who holds it sees the new target.
    transition_handler_->target_scene = scene;
}

bool SceneLoaderBase::IsSceneActive(std::string_view scene_name) {
    const eng::SceneInfo active = eng::Engine::Current().Scenes().ActiveSceneInfo();
    if (Utils::EqualsIgnoreCase(active.name, scene_name)) return true;
    // With "InitScene" active at build index 0, both "initscene" and "none" give true and
    // "MainMenu" gives false. At other indexes "None" matches only a scene of that name.
    if (active.buildIndex == 0) return Utils::EqualsIgnoreCase(scene_name, none_scene);
    return false;
}

// Events.

void SceneLoaderBase::ScreenObscured() {
    LogMessage("Call Screen Obscured event");
    screenObscured_.Invoke();
}

void SceneLoaderBase::ChangeLoadProgress(float percent) {
    // This function is also the callback given to the loadable queue, so the catch keeps a
    // listener's exception from travelling into the code that reports progress.
    try {
        OnLoadProgressChange.Raise(percent);
    } catch (...) {
        Utils::LogCurrentException(logTag() + "OnLoadProgressChange Error:");
    }
}

// Start-up.

void SceneLoaderBase::StaticAwake() {
    AwakeStatic::Done(typeid(SceneLoaderBase));
    // Done is reported before this return, so it happens whichever scene the run began in. Only a
    // start from the launch scene is sent on; a run begun in another scene stays there.
    if (GetCurrentSceneName() != zero_scene) return;
    eng::Rendering().Backend().ClearScreen(eng::Color(0, 0, 0, 1));
    // The switch waits for the end of the frame, so the black clear above comes first.
    CoroutineHandler::Start(eng::Wait::EndOfFrame(), eng::Delegate<>(&SceneLoaderBase::SwithToFirstScene),
                            false, false);
}

void SceneLoaderBase::SwithToFirstScene() {
    SwitchToScene(first_scene(), -1);
}

// Offers.

void SceneLoaderBase::MarkOfferClass(std::string full_name, OfferFactory factory) {
    for (MarkedOffer& m : marked_offers_)
        if (m.full_name == full_name) {
            // Replacing the factory keeps the entry's place, and so its order among equal
            // priorities. An already built registry keeps its old instance; MakeMarkedOffer uses
            // the new factory at once.
            m.factory = std::move(factory);
            return;
        }
    marked_offers_.push_back({std::move(full_name), std::move(factory)});
}

// The offer made here is not put in the registry; pass it to AddOffer for the walk to ask it.
SceneLoaderBase::OfferPtr SceneLoaderBase::MakeMarkedOffer(std::string_view full_name) {
    for (const MarkedOffer& m : marked_offers_) {
        if (m.full_name != full_name || !m.factory) continue;
        try {
            return m.factory();
        } catch (...) {
            eng::ReportCurrentException("SceneLoader: making the offer " + m.full_name);
            return nullptr;
        }
    }
    return nullptr;
}

// The walk reads this list from the back. Offers A(80), B(50), C(80) added in that order sort to
// B, A, C and are asked C, A, B, so among equals the latest added is asked first.
void SceneLoaderBase::SortOffers() {
    // Stable, so that offers of equal priority keep the order they were added in.
    std::stable_sort(offers_list_.begin(), offers_list_.end(),
                     [](const OfferPtr& a, const OfferPtr& b) { return a->priority() < b->priority(); });
}

void SceneLoaderBase::InitializeSceneOffers() {
    // A repeated call also drops offers that were added by hand through AddOffer.
    offers_list_.clear();
    offers_list_.reserve(4);
    // Set before any factory runs: a factory that calls AddOffer or FindOffer would otherwise
    // start the build again from inside itself.
    offers_built_ = true;
    const std::vector<MarkedOffer> marked = marked_offers_;  // a factory may mark more classes
    for (const MarkedOffer& m : marked) {
        try {
            OfferPtr offer = m.factory ? m.factory() : nullptr;
            if (!offer) {
                LogMessage("Offer " + m.full_name + " are not ISceneOffer", true);
                continue;
            }
            // IsEmpty can act as well as answer: a sleepless offer may set the sleep timeout here
            // and then stay out of the list.
            if (!offer->IsEmpty()) offers_list_.push_back(std::move(offer));
        } catch (...) {
            // A class that throws is logged and left out, and the remaining classes are still
            // built.
            Utils::LogCurrentException(logTag() + "create offer");
        }
    }
    if (!offers_list_.empty()) SortOffers();
    LogMessage("Initialize Scene Offers count: " + std::to_string(offers_list_.size()));
}

void SceneLoaderBase::AddOffer(OfferPtr offer) {
    if (!offer || offer->IsEmpty()) return;
    // The build has to come first, because it clears the list and would throw away an offer added
    // before it.
    if (!offers_built_) InitializeSceneOffers();
    // Duplicates are found by pointer, not by class, so two instances of one class can both be
    // registered.
    if (std::find(offers_list_.begin(), offers_list_.end(), offer) != offers_list_.end()) return;
    offers_list_.push_back(offer);
    SortOffers();
    LogOffer(offer.get(), "Add Scene Offer: ");
}

void SceneLoaderBase::RemoveOffer(const OfferPtr& offer) {
    RemoveOffer(offer.get());
}

void SceneLoaderBase::RemoveOffer(const ISceneOffer* offer) {
    if (!offer || !offers_built_) return;
    auto it = std::find_if(offers_list_.begin(), offers_list_.end(),
                           [offer](const OfferPtr& o) { return o.get() == offer; });
    if (it == offers_list_.end()) return;
    // Logged before the erase, which may release the last reference to the offer.
    LogOffer(it->get(), "Remove Scene Offer: ");
    offers_list_.erase(it);
}

void SceneLoaderBase::LogOffer(ISceneOffer* offer, std::string_view message) {
    if (!offer || !QuilloSettings::settings().scene_loader_debug) return;
    LogMessage(std::string(message) + OfferClassName(offer) + ":" + offer->OfferScene());
}

bool SceneLoaderBase::TrySetPreviousSceneName(const std::string& scene) {
    for (const OfferPtr& o : offers_list_) {
        // If an offer owns "Shop", leaving "Shop" returns false and the earlier previous scene
        // stays, so going back does not lead into the offer again.
        const std::string own = o->OfferScene();
        if (!own.empty() && own == scene) return false;
    }
    previous_scene_ = scene;
    return true;
}

OfferReply SceneLoaderBase::CheckAllOffers(const std::string& current_scene, const std::string& target) {
    // Copies: the caller may pass the transition's own target, which a redirecting offer replaces.
    const std::string target_scene = target;
    const std::string current = current_scene;
    // Each way out below either stores or clears suspended_scene_, so a value from an earlier
    // change never outlives a finished walk.
    if (!offers_built_) InitializeSceneOffers();
    if (offers_list_.empty()) {
        LogMessage("Check Scene Offers skipped, offers not found");
        suspended_scene_.clear();
        TrySetPreviousSceneName(current);
        LogMessage("All Offers are checked and skipped");
        return OfferReply::Skipped;
    }
    LogMessage("Check Scene Offers found: " + std::to_string(offers_list_.size()));
    // A copy: an offer may add or remove offers while it is asked. One removed meanwhile is not asked.
    const std::vector<OfferPtr> walk = offers_list_;
    // The unsigned index is tested before it is lowered: three offers give 2, 1, 0, and an index
    // of 0 ends the loop without wrapping.
    for (std::size_t i = walk.size(); i-- > 0;) {
        ISceneOffer* offer = walk[i].get();
        // The copied list holds a reference to each offer, so the raw pointer stays valid even if
        // the offer removes itself while it is asked.
        if (std::find(offers_list_.begin(), offers_list_.end(), walk[i]) == offers_list_.end()) continue;
        OfferReply reply = OfferReply::Skipped;
        try {
            if (!offer->IsValid()) {
                LogOffer(offer, "Check Scene Offers removed invalid: ");
                std::erase(offers_list_, walk[i]);
                continue;
            }
            reply = offer->TryShow(current, target_scene);
        } catch (...) {
            Utils::LogCurrentException(logTag() + "offer");
            // An offer that throws counts as skipped but stays registered, and the next one is
            // asked.
            continue;
        }
        if (reply == OfferReply::ShownNoAds) {
            LogOffer(offer, "Scene Offer redirect to " + GetTargetSceneName() + ": ");
            // Going from "MainMenu" to "Level1" with an offer that redirects to "Shop", the
            // transition now targets "Shop", "Level1" is stored here and "MainMenu" becomes the
            // previous scene. The local copy is needed because the handler's target has already
            // been replaced.
            suspended_scene_ = target_scene;
            TrySetPreviousSceneName(current);
            return reply;
        }
        if (reply == OfferReply::ShowWithAds) {
            // An ad leaves the target alone, so there is no scene to return to later.
            suspended_scene_.clear();
            LogOffer(offer, "Scene Offer Shown with Ads: ");
            TrySetPreviousSceneName(current);
            return reply;
        }
    }
    suspended_scene_.clear();
    TrySetPreviousSceneName(current);
    LogMessage("All Offers are checked and skipped");
    return OfferReply::Skipped;
}

void SceneLoaderBase::ResetForNewRun() {
    offers_list_.clear();
    offers_built_ = false;
    // The marks go too, so the classes must be marked again before the registry is next built, or
    // it will be empty.
    marked_offers_.clear();
    screenObscured_.Clear();
    OnLoadProgressChange.Clear();
    suspended_scene_.clear();
    previous_scene_ = none_scene;
    transition_handler_.reset();
}

}  // namespace Quillo::SceneManagement
