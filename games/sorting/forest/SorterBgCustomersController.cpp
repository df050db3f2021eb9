/*
 * Fills the free seats table by table and staggers the first animations of the diners. Awake comes
 * before InitBgCustomers, as it builds the bag the diners are drawn from and prepares the trays of
 * the mugs. Delayed starts are collected in _starts, so that OnDestroy can stop those still
 * waiting.
 */
#include "games/sorting/forest/SorterBgCustomersController.h"

#include <algorithm>
#include <stdexcept>

#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "games/sorting/forest/BackgroundMug.h"
#include "games/sorting/forest/ForestSorterTypes.h"
#include "games/sorting/forest/SorterBgCustomer.h"

void SorterBgCustomersController::Awake() {
    try {
        _randomBgCustomers.emplace(_backgroundCustomers);
    } catch (const std::invalid_argument& e) {
        // The bag stays empty when its constructor throws, and NextDiner then goes through the
        // list in order instead.
        eng::Log::Error(std::string("ForestSorter: the diners cannot be drawn: ") + e.what(), forest_sorter::kTag);
    }
    for (const auto& mug : _backgroundMugs)
        if (mug) mug->InitMugTray();
}

SorterBgCustomer* SorterBgCustomersController::NextDiner() {
    if (_randomBgCustomers) return _randomBgCustomers->Get().Get();
    // A single diner needs no bag.
    for (const auto& diner : _backgroundCustomers)
        if (diner && std::find(_activeBgCustomers.begin(), _activeBgCustomers.end(), diner) == _activeBgCustomers.end())
            return diner.Get();
    return nullptr;
}

void SorterBgCustomersController::InitBgCustomers() {
    AudioPlayer::Instance()->Play("Tolpa v menu", 0, 0.2f, true);
    float d = 0;
    for (const auto& mug : _backgroundMugs) {
        if (!mug) continue;
        // Each diner is seated once: with more seats than diners the rest stay empty, rather than a
        // diner leaving one seat for another and running two animation loops.
        while (eng::GameObject* seat = mug->GetFreeMugPoint()) {
            // With 3 diners and 5 seats the fourth seat ends the whole seating, later tables
            // included. The count keeps diners from repeating only as long as the bag gives out
            // each entry once before it starts over.
            if (_activeBgCustomers.size() >= _backgroundCustomers.size()) return;
            SorterBgCustomer* diner = NextDiner();
            if (!diner) return;
            _activeBgCustomers.emplace_back(diner);
            diner->CheckScaleBeforePutOnMug(seat->Name());
            eng::GameObject* figure = diner->_characterTransform ? diner->_characterTransform.Get() : &diner->gameObject();
            figure->transform().SetPosition(seat->transform().Position());
            diner->SetTray(mug->GetFoodBasedOnPoint(*seat), mug->GetDrinkBasedOnPoint(*seat));
            // Renamed after the tray lookups, so those still get the seat under its first name.
            seat->SetName(seat->Name() + "employed");
            if (d <= 0) {
                diner->PlayRandomAnimation();
            } else {
                // The call holds a reference instead of a bare pointer, so a diner that is gone by
                // its turn is skipped.
                const eng::Ref<SorterBgCustomer> ref(diner);
                _starts.push_back(eng::tween::DelayedCall(d, eng::Delegate<>::Keyed(this, [ref] {
                                      if (SorterBgCustomer* c = ref.Get()) c->PlayRandomAnimation();
                                  }, this), eng::TimeMode::Unscaled)
                                      .SetLink(&gameObject()));
            }
            // The waits add up: draws of 0.7 and 0.6 start the first three diners at 0, 0.7 and
            // 1.3 s.
            d += eng::Rng().RangeFloat(0.5f, 1.0f);
        }
    }
}

void SorterBgCustomersController::OnDestroy() {
    for (const eng::Tween& start : _starts) start.Kill();
    _starts.clear();
}
