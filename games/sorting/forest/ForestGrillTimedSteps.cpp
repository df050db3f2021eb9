// The grill's timed steps: the continuations that run after moves, clip lengths and delays (the
// skewer to the counter, each piece's landing, the lid opening after the last piece, the roast and
// the take-out, the voices after the sauce) and the recipe sticker's fades.
#include <algorithm>

#include "audio/player/AudioPlayer.h"
#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game_core/common/Extensions.h"
#include "games/sorting/forest/ForestSorterController.h"
#include "games/sorting/forest/ForestSorterCustomer.h"
#include "games/sorting/forest/ForestSorterGrill.h"

using namespace forest_sorter;

namespace {
constexpr const char* kSteam = "par v dyxovke";
constexpr float kSkewerTurn = -59.2f;  // degrees about z at the counter
constexpr float kSmokeOff = 2;         // seconds from the smoke's last puff to its object hidden
constexpr float kStickerDelay = 1;     // seconds before the sticker's groups fade out

// Does nothing for a null object or one without a polygon collider, so callers pass references
// unchecked.
void SetPolygonOf(eng::GameObject* object, bool enabled) {
    if (auto* polygon = object ? object->GetComponent<eng::PolygonCollider2D>() : nullptr) polygon->SetEnabled(enabled);
}
// The look changes as the clip starts, not when it ends, and every state other than "Grill_close"
// counts as open.
void PlayCap(eng::Animator* cap, std::string_view state) {
    if (!cap) return;
    cap->Play(state);
    // The lid's closed look, with the roast dial, shows while it is down, in place of the open lid.
    const bool closing = state == "Grill_close";
    if (eng::GameObject* closed = cap->gameObject().FindChild("grillcapclosed")) closed->SetActive(closing);
    if (auto* open = cap->gameObject().GetComponent<eng::SpriteRenderer>()) open->SetEnabled(!closing);
}
}  // namespace

// Changes only the looping flag; the object stays active or hidden as it was, so callers that want
// the smoke gone hide it themselves after kSmokeOff.
void ForestSorterGrill::SetSmokeLooping(eng::GameObject* smoke, bool looping) {
    if (auto* particles = smoke ? smoke->GetComponent<eng::ParticleSystem>() : nullptr) particles->SetLooping(looping);
}

// --- the skewer to the counter

void ForestSorterGrill::TakeSkewer() {
    eng::GameObject* pool = _skewerPool.Get();
    eng::GameObject* counter = _selectionIngredientsPoint.Get();
    // Set before the check, so the state is NONE during the move and also stays NONE when the pool
    // is empty.
    _grillState = ForestSorterGrillState::NONE;
    if (!pool || pool->ChildCount() == 0 || !counter) {
        eng::Log::Error("ForestSorter: no skewer is left in the pool", kTag);
        return;
    }
    // The first child is taken but stays in the pool while it moves; OnSkewerAtCounter detaches
    // it, and only then is child 0 the next skewer.
    eng::GameObject* skewer = pool->Child(0);
    _skewer = skewer;
    _smokeOnSkewer = skewer->FindChild("smoke");
    // Rebuilt for each skewer; otherwise the points of the one before would still be offered.
    _availableSkewerPoints.clear();
    for (int i = 0; i < skewer->ChildCount(); ++i)
        if (Contains(skewer->Child(i)->Name(), "ingredientpoint")) _availableSkewerPoints.emplace_back(skewer->Child(i));
    // The callback hangs on the move, not on the sequence, so the arrival does not wait for the
    // turn, which runs alongside for one second.
    eng::tween::NewSequence()
        .Append(MoveObjectToPoint(*skewer, counter->transform().Position(), kSkewerSpeed)
                    .OnComplete([this] { OnSkewerAtCounter(); }))
        .Join(eng::tween::Rotate(skewer->transform(), {0, 0, kSkewerTurn}, 1))
        .SetLink(Link());
}

void ForestSorterGrill::OnSkewerAtCounter() {
    eng::GameObject* skewer = _skewer.Get();
    if (!skewer) return;
    // Leaves the pool but keeps its place in the world, so it does not jump on the counter.
    skewer->SetParent(nullptr, true);
    SetPolygonOf(skewer, true);
    _customer->HideFood();
    _customer->HideCloud();
    ShowFood();
    if (_food) ShowIngredient(FirstChildWith(_food.Get(), "skewer"));
    FocusOnSelectPlace().OnComplete([this] {
        ShowFood();
        SetStickerPosition({0, -20}, 0.5f);
    });
    AudioPlayer* audio = AudioPlayer::Instance();
    audio->Stop(0);
    // The voice's length is the wait: the pieces' colliders and the selection state come on only
    // after it has been spoken. The camera move above runs at the same time and does not hold this
    // up.
    const float voice = audio->Play("qv-98", 0, 1, false);
    Later(voice, [this] {
        SetForestGrillState(ForestSorterGrillState::STATE_INGREDIENTS_SELECTION);
        SetPolygonColliders(_allingredients, true, {});
    });
}

// --- a piece lands

void ForestSorterGrill::OnPieceLanded(eng::GameObject* piece, eng::GameObject* kind, bool twoSlots) {
    // Cleared before the checks below, so the flag is released even if the piece or the skewer is
    // gone.
    _foodGoingToSkewer = false;
    eng::GameObject* skewer = _skewer.Get();
    if (piece && skewer) {
        // The piece is drawn one step above the skewer: order 5 on the skewer gives 6, and a
        // skewer without a sprite counts as 0 and gives 1.
        const auto* sprite = skewer->GetComponent<eng::SpriteRenderer>();
        SetOrder(piece, (sprite ? sprite->sortingOrder : 0) + 1);
    }
    if (kind) ShowIngredient(GetIngredientOnHelpSkewer(kind->Name()));
    // With two or more entries left in the order the grill keeps waiting for pieces; with 3 left
    // it returns here, with 1 it goes on to the lid.
    if (_customerOrder->size() > 1) return;
    // Every piece is on: the camera goes back and the lid opens.
    AudioPlayer* audio = AudioPlayer::Instance();
    const float voice = audio->Play("qv-99", 0, 1, false);
    if (!twoSlots) Later(voice, [] { AudioPlayer::Instance()->Play("qv-126", 0, 1, false); });
    // The lid follows the camera's return, not the voice, which may still be speaking. twoSlots is
    // handed on because it also decides how the opening sounds.
    SetDeffaultFocus().OnComplete([this, twoSlots] { OpenGrillForSkewer(twoSlots); });
}

void ForestSorterGrill::OpenGrillForSkewer(bool twoSlots) {
    _lastActivуTime = Now();
    _helpIsDisplayed = false;
    PlayCap(_capAnimator.Get(), "Grill_open");
    if (eng::GameObject* smoke = _mainSmoke.Get()) smoke->SetActive(true);
    AudioPlayer* audio = AudioPlayer::Instance();
    // A piece of one slot starts hiss and steam together; after a two-slot piece the steam waits
    // until the hiss has run its length.
    if (!twoSlots) {
        audio->Play("dyxovka", 0, 0.5f, false);
        audio->Play(kSteam, 0, 0.3f, true);
    } else {
        const float hiss = audio->Play("dyxovka", 0, 1, false);
        Later(hiss, [] { AudioPlayer::Instance()->Play(kSteam, 0, 0.5f, true); });
    }
    SetPolygonColliders(_allingredients, false, "sauces");
    const float open = Extensions::Extensions::GetCurrentClipLength(_capAnimator.Get(), "Grill_open");
    // The lid's collider and the next state wait for the end of the opening clip, so the skewer
    // cannot be sent in under a half-open lid. The activity time is taken again here so that
    // idling counts from the moment the player can act.
    Later(open, [this] {
        SetCollidersEnableState(_grillCap.Get(), true);
        SetForestGrillState(ForestSorterGrillState::STATE_SKEWER_TO_GRILL);
        _lastActivуTime = Now();
    });
}

// --- the roast

void ForestSorterGrill::CloseLid() {
    // The state and the lid's collider go off before the move starts, so a second touch cannot
    // start another roast.
    _grillState = ForestSorterGrillState::NONE;
    SetCollidersEnableState(_grillCap.Get(), false);
    // Set although the finger is hidden just below; it stays true through the whole roast until
    // OnSkewerBack clears it along with unlocking the sauces.
    _helpIsDisplayed = true;
    _lastActivуTime = Now();
    HideFinger();
    eng::GameObject* skewer = _skewer.Get();
    eng::GameObject* grill = _grilRoastPoint.Get();
    if (!skewer || !grill) return;
    eng::Log::Info("ForestSorter: the lid closes over the skewer", kTag);
    MoveObjectToPoint(*skewer, grill->transform().Position(), kSkewerSpeed).OnComplete([this] { Roast(); });
}

// Runs the roast by time: the lid's closing clip, then _roastSpeed seconds (a duration, despite
// its name) on the dial, then TakeOut. The arrow's angles are saved first, because the dial is
// turned back to them at the end.
void ForestSorterGrill::Roast() {
    eng::GameObject* cap = _grillCap.Get();
    if (!cap) return;
    _indicatorArrow = cap->FindChild("grillcapclosed/indicatorarrow");
    if (eng::GameObject* arrow = _indicatorArrow.Get()) _arrowRotation = arrow->transform().LocalEulerAngles();
    _littleSmoke = cap->FindChild("grillcapclosed/littlesmoke");
    // Both lengths are kept for later steps: TakeOut waits for _openTime and OnSkewerBack for
    // _closeTime, so neither may run before this.
    _closeTime = Extensions::Extensions::GetCurrentClipLength(_capAnimator.Get(), "Grill_close");
    _openTime = Extensions::Extensions::GetCurrentClipLength(_capAnimator.Get(), "Grill_open");
    // The smoke stops looping, is hidden after kSmokeOff and gets its looping back while hidden,
    // ready for TakeOut to show it again. That hide must come first: _closeTime plus _roastSpeed
    // has to stay above 2 seconds, or it would switch off the new smoke.
    SetSmokeLooping(_mainSmoke.Get(), false);
    const eng::Ref<eng::GameObject> mainSmoke = _mainSmoke;
    Later(kSmokeOff, [mainSmoke] {
        if (eng::GameObject* smoke = mainSmoke.Get()) {
            smoke->SetActive(false);
            SetSmokeLooping(smoke, true);
        }
    });
    PlayCap(_capAnimator.Get(), "Grill_close");
    SetCollidersEnableState(cap, false);
    Later(_closeTime, [this] {
        AudioPlayer* audio = AudioPlayer::Instance();
        // Replaces the steam begun when the lid opened, so that two of them do not run over each
        // other.
        audio->Stop(kSteam);
        audio->Play(kSteam, 0, 0.1f, true);
        // The pieces turn to their fried look only after the closing clip is over, out of the
        // player's sight.
        if (eng::GameObject* skewer = _skewer.Get())
            for (int i = 0; i < skewer->ChildCount(); ++i) ChangeRawToFried(skewer->Child(i), true);
        const eng::Ref<eng::GameObject> little = _littleSmoke;
        // Makes a callback that switches the little smoke on or off; it holds a reference and
        // looks it up when it fires, so a destroyed object is skipped.
        const auto showLittle = [little](bool on) {
            return [little, on] {
                if (eng::GameObject* smoke = little.Get()) smoke->SetActive(on);
            };
        };
        // The dial's arrow turns through the roast, the little smoke puffs inside it; both follow
        // the time scale.
        eng::Sequence roast = eng::tween::NewSequence();
        // Times in this sequence count from the end of the closing clip, not from the start of
        // Roast.
        roast.InsertCallback(_roastSpeed, [this] { TakeOut(); });
        if (eng::GameObject* arrow = _indicatorArrow.Get())
            roast.Insert(0, eng::tween::LocalRotate(arrow->transform(), {0, 0, -110}, _roastSpeed, eng::RotateMode::Beyond360)
                                .SetEase(eng::Ease::Linear));
        // The little smoke shows for 3.5 seconds, from 0.5 to 4. The callback at 4 also sets the
        // least length of the sequence: with a roast of 3 seconds TakeOut would come at 3, but the
        // arrow would turn back only at 4.
        roast.InsertCallback(0.5f, showLittle(true));
        roast.InsertCallback(4, showLittle(false));
        roast.SetLink(Link()).OnComplete([this] {
            if (eng::GameObject* arrow = _indicatorArrow.Get())
                eng::tween::LocalRotate(arrow->transform(), _arrowRotation, 1, eng::RotateMode::Beyond360).SetLink(Link());
        });
        Push(roast);
    });
}

void ForestSorterGrill::TakeOut() {
    // Both delays count from here, so the skewer's smoke loops for 7.5 seconds, from 0.5 to 8, and
    // then runs out while the player goes on with the sauce.
    const eng::Ref<eng::GameObject> smoke = _smokeOnSkewer;
    Later(0.5f, [smoke] {
        if (eng::GameObject* s = smoke.Get()) {
            s->SetActive(true);
            SetSmokeLooping(s, true);
            if (auto* particles = s->GetComponent<eng::ParticleSystem>()) particles->Play();
        }
    });
    Later(8, [smoke] { SetSmokeLooping(smoke.Get(), false); });
    AudioPlayer* audio = AudioPlayer::Instance();
    audio->Stop(kSteam);
    audio->Play("microwave", 0, 1, false);
    PlayCap(_capAnimator.Get(), "Grill_open");
    audio->Play("dyxovka", 0, 0.5f, false);
    audio->Play(kSteam, 0, 0.3f, true);
    if (eng::GameObject* main = _mainSmoke.Get()) main->SetActive(true);
    // The skewer leaves once the lid is fully open. If it or the counter is missing, the chain
    // ends here and the state remains NONE from CloseLid.
    Later(_openTime, [this] {
        eng::GameObject* skewer = _skewer.Get();
        eng::GameObject* counter = _selectionIngredientsPoint.Get();
        if (skewer && counter)
            MoveObjectToPoint(*skewer, counter->transform().Position(), kSkewerSpeed).OnComplete([this] { OnSkewerBack(); });
    });
}

void ForestSorterGrill::OnSkewerBack() {
    PlayCap(_capAnimator.Get(), "Grill_close");
    // The steam lasts until the lid is down, using the length measured in Roast.
    Later(_closeTime, [] { AudioPlayer::Instance()->Stop(kSteam); });
    SetSmokeLooping(_mainSmoke.Get(), false);
    const eng::Ref<eng::GameObject> mainSmoke = _mainSmoke;
    Later(kSmokeOff, [mainSmoke] {
        if (eng::GameObject* smoke = mainSmoke.Get()) {
            smoke->SetActive(false);
            SetSmokeLooping(smoke, true);
        }
    });
    if (eng::GameObject* skewer = _skewer.Get()) {
        skewer->SetParent(nullptr, true);
        SetPolygonOf(skewer, true);
    }
    AudioPlayer* audio = AudioPlayer::Instance();
    audio->Stop(0);
    // The two voices follow each other, and the sauces unlock after both: voices of 2 and 3
    // seconds make a wait of 5. Until then the state is still NONE.
    const float roasted = audio->PlaySpeech("qv-100");
    Later(roasted, [this] {
        const float choose = AudioPlayer::Instance()->PlaySpeech("qv-101");
        Later(choose, [this] {
            SetCollidersEnableState(_saucesPool.Get(), true);
            // The time stamp below lies 3 seconds ahead, which stretches the usual idle wait of 7
            // seconds to 10 for this one hint.
            _helpIsDisplayed = false;
            // The first sauce hint comes 10 s after the voice.
            _lastActivуTime = Now() + 3;
            SetForestGrillState(ForestSorterGrillState::STATE_CHOOSE_SAUCE);
        });
    });
}

// --- the sauce is on

void ForestSorterGrill::OnSauceSpread() {
    eng::GameObject* layer = _sauceOnSkever.Get();
    // The layer on the skewer and its picture on the sticker are matched by name, so a renamed
    // layer must be renamed under "Sauce" as well.
    if (_food && layer) ShowIngredient(_food->FindChild("Sauce/" + layer->Name()));
    SetDeffaultFocus();
    // The sauce layer stops taking touches and the skewer's polygon takes them instead, so that
    // the player grabs the whole skewer to hand it over.
    SetCollidersEnableState(layer, false);
    eng::GameObject* skewer = _skewer.Get();
    SetPolygonOf(skewer, true);
    SetOrderSkewerBeforeCustomer(skewer);
    _lastActivуTime = Now();
    _helpIsDisplayed = false;
    SetForestGrillState(ForestSorterGrillState::STATE_GIVE_ORDER_TO_CUSTOMER);
    // A whole number of seconds from 2 to 5, as 6 is left out; it runs apart from the voices
    // below.
    Later(static_cast<float>(eng::Rng().RangeExclusive(2, 6)), [this] { _fController.CallCupid(); }, false);
    AudioPlayer* audio = AudioPlayer::Instance();
    audio->Stop(0);
    const float ready = audio->PlaySpeech("qv-83");
    Later(ready, [] { AudioPlayer::Instance()->PlaySpeech("qv-103"); });
}

// --- the recipe sticker

void ForestSorterGrill::FadeSticker(eng::GameObject* object, float alpha, float delay, bool activateAfter,
                                    bool deactivateAfter) {
    // An Image is preferred to a SpriteRenderer. An object with neither returns before a tween
    // exists, so its active state is not changed either.
    if (!object) return;
    eng::Tween fade;
    if (auto* image = object->GetComponent<eng::Image>())
        fade = eng::tween::GraphicFade(*image, alpha, kFade);
    else if (auto* sprite = object->GetComponent<eng::SpriteRenderer>())
        fade = eng::tween::SpriteFade(*sprite, alpha, kFade);
    else
        return;
    const eng::Ref<eng::GameObject> ref(object);
    // With both flags false the object's active state is left alone; otherwise activateAfter
    // decides, so (true, false) shows it, (false, true) hides it, and activation wins if both are
    // set.
    fade.SetDelay(delay).SetLink(Link()).OnComplete([ref, activateAfter, deactivateAfter] {
        if (eng::GameObject* o = ref.Get(); o && (activateAfter || deactivateAfter)) o->SetActive(activateAfter);
    });
    Push(fade);
}

void ForestSorterGrill::ShowFood() {
    AudioPlayer::Instance()->Play("Zvyk zaleta", 0, 1, false);
    FadeSticker(_helpSticker.Get(), 1, 0, false, false);
    eng::GameObject* food = _food.Get();
    if (!food) return;
    for (int g = 0; g < food->ChildCount(); ++g) {
        eng::GameObject* group = food->Child(g);
        if (Contains(group->Name(), "skewer")) FadeSticker(group, 0.75f, 0, true, false);
        for (int p = 0; p < group->ChildCount(); ++p) {
            eng::GameObject* piece = group->Child(p);
            // The group's index is passed to the customer's check, so the order of the groups
            // under the food object matters, not just their names.
            if (!_customer->IsShownPiece(g, *piece)) continue;
            _helpSkewerIngredients.emplace_back(piece);
            // The piece is made transparent before it is activated, otherwise it would flash at
            // full strength before fading in to 0.65. One for which SetAlpha returns false is
            // listed above but not shown.
            if (SetAlpha(piece, 0)) {
                piece->SetActive(true);
                FadeSticker(piece, 0.65f, 0, false, false);
            }
        }
    }
}

// Undoes ShowFood in two steps: the sticker fades at once, the groups and pieces a second later,
// and these are switched off when their fade ends.
void ForestSorterGrill::HideFood() {
    FadeSticker(_helpSticker.Get(), 0, 0, false, false);
    eng::GameObject* food = _food.Get();
    if (!food) return;
    for (int g = 0; g < food->ChildCount(); ++g) {
        eng::GameObject* group = food->Child(g);
        if (Contains(group->Name(), "skewer")) FadeSticker(group, 0, kStickerDelay, false, true);
        // Tests the piece's own flag, so pieces that were never shown get no tween, while shown
        // ones are found even if their group is inactive.
        for (int p = 0; p < group->ChildCount(); ++p)
            if (group->Child(p)->ActiveSelf()) FadeSticker(group->Child(p), 0, kStickerDelay, false, true);
    }
}
