/*
 * Drives the circus stand and its cooking scene through injected touches, so that a test can play
 * an order and then ask the controllers how it stands. The fixture opens a scene for an age, packs
 * the food and hands it over; the cook builds the ordered food in the cooking scene. Both look the
 * controller up from SceneController when they need it, since the scene can change between calls.
 * The action helpers step the engine while they wait and return false at the first step that
 * fails, so one assertion covers a whole sequence.
 */
#pragma once
// Fixture of the circus food stand's tests: the shipped stand scene on the harness, the age chosen,
// and helpers that read what the stand shows and touch it like a child.
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Touch.h"
#include "framework/localization/LocalizationManager.h"
#include "framework/localization/LocalizationStorage.h"
#include "game_core/GameCoreTest.h"
#include "game_core/economy/CoinsController.h"
#include "game_core/economy/TimeController.h"
#include "game_core/popup/PopUpController.h"
#include "game_core/progress/AgeController.h"
#include "game_core/scenes/BufferController.h"
#include "games/sorting/Sorting.h"
#include "games/sorting/circus/CircusCustomer.h"
#include "games/sorting/circus/CircusSorterController.h"

class CircusSorterTest : public GameCoreTest {
protected:
    static constexpr int kFps = 60;

    CircusSorterTest() { Quillo::SetupSorting(h.engine()); }

    void Open(Age age, const std::string& scene = "CircusSorter") {
        // Localization and age are set before the scene loads, so that its components can already
        // read them when they start.
        Quillo::LocalizationManager::Initialize(
            std::make_unique<Quillo::Localization::LocalizationResources>(), Quillo::Languages::Language::None);
        AgeController::SetAge(age);
        // The harness is started once per test; a later Open only loads the scene, without the
        // extra frame stepped after Start.
        if (started_) {
            h.LoadScene(scene);
        } else {
            h.Start(scene);
            h.Step();
            started_ = true;
        }
    }
    bool started_ = false;
    CircusSorterController* Stand() const {
        eng::GameObject* o = h.Find("SceneController");
        return o ? o->GetComponent<CircusSorterController>() : nullptr;
    }
    // Turns seconds into frames and adds one, so that even a tiny wait leaves a frame to step: 3 s
    // gives 181 frames, 0.01 s gives 1.
    bool WaitFor(const std::function<bool()>& done, float seconds) {
        return h.StepUntil(done, static_cast<int>(seconds * kFps) + 1);
    }
    bool WaitForScene(const std::string& name, float seconds = 30) {
        return WaitFor([&] { return h.ActiveSceneName() == name; }, seconds);
    }
    int Plays(std::string_view clip) const {
        int n = 0;
        for (const eng::AudioCall& c : eng::AudioSystem::Find()->Headless().Calls())
            if (c.kind == eng::AudioCallKind::Play && c.clip == clip) ++n;
        return n;
    }
    // The food on the counter, packed and handed over the way a child of the age does it.
    bool PackAndHandOver(bool fivePlus) {
        CircusSorterController* stand = Stand();
        eng::GameObject* food = h.Find("Food");
        if (!stand || !food || !food->ActiveInHierarchy()) return false;
        if (!eng::testing::TapObject(h, food)) return false;
        // The food can be handed over only once it is in its pack, so the second touch waits up to
        // 3 s for that.
        if (!WaitFor([&] { return stand->isFoodIn(); }, 3)) return false;
        if (fivePlus) {
            eng::Vector2 to;
            const auto& customer = stand->currentCustomer();
            if (!customer || !customer->transform()) return false;
            if (!eng::testing::ScreenPointOf(&customer->transform()->gameObject(), to)) return false;
            if (!eng::testing::DragObject(h, food, to, 20)) return false;
        } else if (!eng::testing::TapObject(h, food)) {
            return false;
        }
        // Asked without a wait: the customer has to count as served by the time the touch helper
        // returns.
        return stand->isCustomerServed();
    }
};

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "games/sorting/circus/CicrusSorterCookingController.h"
#include "games/sorting/paint/PaintingAlpha.h"

// A scripted cook: it reads the order from the cooking scene and builds it like a child of the age,
// a five-plus child dragging, a younger child tapping; `wrongFirst` tries a wrong ingredient before
// each right one.
class CircusCook {
public:
    CircusCook(eng::testing::Harness& h, bool fivePlus) : h_(h), fivePlus_(fivePlus) {}

    using State = CircusSorterCookingState;
    static constexpr int kFps = 60;

    CicrusSorterCookingController* Cooking() const {
        eng::GameObject* o = h_.Find("SceneController");
        return o ? o->GetComponent<CicrusSorterCookingController>() : nullptr;
    }
    bool WaitFor(const std::function<bool()>& done, float seconds) {
        return h_.StepUntil(done, static_cast<int>(seconds * kFps) + 1);
    }
    bool Screen(eng::Vector3 world, eng::Vector2& out) const { return eng::testing::WorldToScreen(world, out); }
    // The target needs a screen point in both modes, but only a drag uses it; a tap lands on the
    // object itself and leaves the move to the controller.
    bool Move(eng::GameObject* o, eng::GameObject* to) {
        eng::Vector2 target;
        if (!o || !to || !eng::testing::ScreenPointOf(to, target)) return false;
        return fivePlus_ ? eng::testing::DragObject(h_, o, target, 12) : eng::testing::TapObject(h_, o);
    }

    // Paints the surface in rows until it reports its end.
    bool Paint(CicrusSorterCookingController& c) {
        eng::SpriteRenderer* surface = c.drawRenderer();
        auto* paint = surface ? surface->gameObject().GetComponent<PaintingAlpha>() : nullptr;
        if (!paint) return false;
        const eng::Rect b = paint->WorldBounds();
        eng::Vector2 s;
        const float z = surface->transform().Position().z;
        if (!Screen({b.x + 0.05f, b.y + b.height / 2, z}, s)) return false;
        eng::testing::Press(h_, s);
        for (int frame = 0; frame < 600 && !c.saucePainted(); ++frame) {
            // A row takes 30 frames, and the middle row runs right to left so that the finger
            // turns at the edge. Frame 45 is row 1, column 15: x at 1 - 15/29, about 0.48 of the
            // width, and y at 0.5 of the height. The 600 frames allow six full passes over the
            // three rows.
            const int row = (frame / 30) % 3, col = frame % 30;
            const float x = b.x + b.width * (row % 2 == 0 ? col / 29.0f : 1 - col / 29.0f);
            const float y = b.y + b.height * (0.2f + 0.3f * static_cast<float>(row));
            if (!Screen({x, y, z}, s)) return false;
            eng::Input::InjectPointerMove(s);
            h_.Step();
        }
        eng::testing::Release(h_, s);
        return c.saucePainted();
    }

    bool Cook(bool wrongFirst = false) {
        CicrusSorterCookingController* c = Cooking();
        if (!c) return false;
        eng::GameObject* pair = c->OrderedPair();
        eng::GameObject* plate = h_.Find("plate");
        if (!WaitFor([&] { return c->tab() != nullptr; }, 1) || !Move(pair, plate)) return false;
        if (!WaitFor([&] { return c->State() == State::STATE_SELECT_SAUCE; }, 2)) return false;
        // The camera must settle at size 3.5 before the sauce is tapped, as a moving view would
        // shift the point under the finger.
        if (!WaitFor([&] { return std::abs(eng::Camera::Main()->orthographicSize - 3.5f) < 0.01f; }, 4)) return false;
        if (!eng::testing::TapObject(h_, &c->chosenSauceCollider()->gameObject())) return false;
        if (c->State() != State::STATE_DRAW_SAUCE || !Paint(*c)) return false;
        if (!WaitFor([&] { return c->State() == State::STATE_TAKE_INGRIDIENTS; }, 3)) return false;
        eng::GameObject* bun = &c->foodBottomCollider()->gameObject();
        // The controller's list shrinks as ingredients are accepted, so its front is read anew on
        // each round and its size tells whether the last move counted.
        while (!c->ingridientsLeft().empty()) {
            const CircusSorterIngridient next = c->ingridientsLeft().front();
            const std::size_t before = c->ingridientsLeft().size();
            if (wrongFirst) {
                // Picks the lowest id from 0 to 5 that is not wanted and has a source: 1 when 0 is
                // wanted and 1 has one. The break keeps it to one wrong try per right ingredient.
                for (int g = 0; g < 6; ++g) {
                    const auto other = static_cast<CircusSorterIngridient>(g);
                    if (other == next || !c->SourceOf(other)) continue;
                    if (!Move(c->SourceOf(other), bun)) return false;
                    h_.StepSeconds(1);
                    if (c->ingridientsLeft().size() != before) return false;  // a wrong one was taken
                    ++wrongTries;
                    break;
                }
            }
            if (!Move(c->SourceOf(next), bun)) return false;
            if (!WaitFor([&] { return c->ingridientsLeft().size() < before; }, 1)) return false;
        }
        if (c->State() != State::STATE_TAKE_BUN_TOP) return false;
        if (!Move(&c->foodTopCollider()->gameObject(), bun)) return false;
        return c->State() == State::STATE_ALL_DONE;
    }

    // Lets a test check that wrong ingredients were really tried, since a round without a suitable
    // source passes silently.
    int wrongTries = 0;

private:
    eng::testing::Harness& h_;
    bool fivePlus_;
};
