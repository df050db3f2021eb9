#pragma once
// The base of rating offers: a redirecting scene offer that shows the rating dialog when the counters
// still allow it, and completes once the dialog has closed.
#include <set>
#include <string>

#include "framework/scenes/SceneOffer.h"

namespace RateMePlugin {

class RataMeBaseOffer : public Quillo::SceneManagement::SceneOfferBase {
public:
    static constexpr int kPriority = 50;  // asked before the interstitial

    int priority() const override { return kPriority; }
    bool IsEmpty() override;
    bool CanBeShown(const std::string& current_scene) override;
    Quillo::SceneManagement::OfferReply OnShow(const std::string& current_scene) override;

    virtual bool ExtraConditions(const std::string& /*current*/, const std::string& /*target*/) {
        return true;
    }
    virtual void OnShowDialog(const std::string& /*current*/, const std::string& /*target*/) {}
    virtual bool IsCanBeShown(const std::string& /*current*/) { return true; }

    // The developer menu's line about the game's rating offer.
    static void AddRateMeInfoToHiddenMenu(std::string& text);

private:
    void OnCloseDialog(bool positive);
};

}  // namespace RateMePlugin
