/*
 * Offers the rating dialog on the way between scenes and stays open until the dialog has closed.
 * CanBeShown joins the base's conditions, the subclass hooks and the stored counters; OnShow then
 * subscribes to the closing event and opens the dialog, and OnCloseDialog ends the offer.
 */
#include "services/rateme/RataMeBaseOffer.h"

#include <cmath>
#include <limits>
#include <memory>

#include "framework/scenes/SceneLoaderBase.h"
#include "services/ServicesPlatform.h"
#include "services/rateme/RateMeModule.h"

namespace RateMePlugin {

using Quillo::SceneManagement::OfferReply;

bool RataMeBaseOffer::IsEmpty() {
    if (!Quillo::ServicesPlatform::IsDeviceRun()) return true;
    return SceneOfferBase::IsEmpty();
}

bool RataMeBaseOffer::CanBeShown(const std::string& current_scene) {
    // The counters are asked last, so the module loads its texts and clips only when all other
    // conditions hold.
    return SceneOfferBase::CanBeShown(current_scene) && ExtraConditions(current_scene, target_scene()) &&
           IsCanBeShown(current_scene) && RateMeModule::IsValidEvaluation();
}

OfferReply RataMeBaseOffer::OnShow(const std::string& current_scene) {
    RateMeModule::OnCloseDialogue += eng::Bind(this, &RataMeBaseOffer::OnCloseDialog);
    RateMeModule::ShowDialogue(true, true, true);
    OnShowDialog(current_scene, target_scene());
    return OfferReply::ShownNoAds;
}

void RataMeBaseOffer::OnCloseDialog(bool /*positive*/) {
    // The subscription lasts for one showing, so listeners don't pile up. Either answer completes
    // the offer.
    RateMeModule::OnCloseDialogue -= eng::Bind(this, &RataMeBaseOffer::OnCloseDialog);
    OnComplete();
}

void RataMeBaseOffer::AddRateMeInfoToHiddenMenu(std::string& text) {
    text += "Rate Me ";
    // The class as the offers' registry knows it: a build without it says so.
    const auto offer = std::dynamic_pointer_cast<RataMeBaseOffer>(
        Quillo::SceneManagement::SceneLoaderBase::MakeMarkedOffer("RateMePlugin.RateMeOffer"));
    if (!offer) {
        text += "is <b>not defined!</b>";
    } else if (offer->IsEmpty()) {
        text += "is <b>disabled!</b>";
    } else {
        text += "after: <b>";
        for (const std::string& scene : offer->ScenesList()) text += scene + " ";
        text += "</b>scenes. ";
        const float interval = offer->Interval({});
        // The largest float stands for an offer made once per session. It has to be caught before
        // lround, whose result type can't hold it.
        if (interval == std::numeric_limits<float>::max())
            text += "<b>Once per session</b>";
        else
            text += "With interval: <b>" + std::to_string(static_cast<long long>(std::lround(interval))) +
                    "</b> sec";
    }
    text += "\n";
}

}  // namespace RateMePlugin
