/*
 * Builds a chain of gestures from scene objects and plays it as a single tutorial. Awake
 * initialises the finger manager, checks the object lists, and uses small local factories to make
 * the gestures, each with its own loop count. The finished chain is moved into the tutorial, whose
 * update callback calls Check to read the input. The component keeps the tutorial in a shared
 * pointer, and Check steers it through that.
 */
#include "game_core/tutorial/Test.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "game_core/tutorial/DoubleTap.h"
#include "game_core/tutorial/Drag.h"
#include "game_core/tutorial/DragNDrop.h"
#include "game_core/tutorial/FingerManager.h"
#include "game_core/tutorial/Point.h"
#include "game_core/tutorial/Shake.h"
#include "game_core/tutorial/Swipe.h"
#include "game_core/tutorial/Tap.h"
#include "game_core/tutorial/Twist.h"
#include "game_core/tutorial/Wipe.h"

using Quillo_Tutorials::Directions;
using Quillo_Tutorials::FingerManager;
using Quillo_Tutorials::FingerTutorial;

namespace {

// Keeps one entry per object, with null for an empty reference, so positions in the result match
// those in the input.
std::vector<const eng::Transform*> Transforms(const std::vector<eng::Ref<eng::GameObject>>& objects) {
    std::vector<const eng::Transform*> out;
    for (const auto& o : objects) out.push_back(o ? &o->transform() : nullptr);
    return out;
}

// Gives null both for an index past the end and for an empty reference. PositionOf turns such a
// null into a logged error and the origin.
const eng::Transform* At(const std::vector<eng::Ref<eng::GameObject>>& objects, std::size_t i) {
    return i < objects.size() && objects[i] ? &objects[i]->transform() : nullptr;
}

}  // namespace

void Test::Awake() {
    FingerManager::Init();
    // Also protects the index array.size() - 1 below, which would wrap around for an empty list.
    // On this exit the tutorial is never made and finger stays null.
    if (array.size() < 2 || array2.empty()) {
        eng::Log::Error("Test: the demonstration needs two objects in 'array' and one in 'array2'");
        return;
    }
    const auto path = Transforms(array);
    const eng::Transform* first = At(array, 0);
    const eng::Transform* second = At(array, 1);
    const eng::Transform* last = At(array, array.size() - 1);
    const eng::Transform* swipeAt = At(array2, 0);
    using eng::LoopType;
    using eng::PathMode;
    using eng::PathType;
    // In a one-pass run the counts -1, 3 and 5 all become 1. A gesture left at -1 would not
    // complete by itself, so the chain could not run to its end unaided.
    const auto times = [this](int loops) { return onePass ? 1 : loops; };
    // The loop type is a parameter because the chain shows the same linear path with both Restart
    // and Yoyo.
    auto drag = [&](PathType type, int loops, LoopType loopType) {
        auto d = std::make_shared<Drag>(path, 2.0f, type, PathMode::Full3D);
        d->SetLoops(times(loops), loopType);
        return d;
    };
    auto dragNDrop = [&](PathType type) {
        auto d = std::make_shared<DragNDrop>(path, 2.0f, type, PathMode::Full3D);
        d->SetLoops(times(-1), LoopType::Restart);
        return d;
    };
    auto tap = [&](bool scale) {
        auto t = std::make_shared<Tap>(second, scale);
        t->SetLoops(times(-1));
        return t;
    };
    // Two transforms select the moving form of Swipe; the factory below passes a direction instead
    // and gets the form that stays in place.
    auto interval = [&] {
        auto s = std::make_shared<Swipe>(swipeAt, last);
        s->SetLoops(times(-1));
        return s;
    };
    auto swipe = [&](Directions d) {
        auto s = std::make_shared<Swipe>(swipeAt, d);
        s->SetLoops(times(-1));
        return s;
    };
    auto point = [&](Directions d) {
        auto p = std::make_shared<Point>(first, d);
        p->SetLoops(times(-1));
        return p;
    };
    auto twist = [&](RotationType r) {
        auto t = std::make_shared<Twist>(first, r);
        t->SetLoops(times(-1));
        return t;
    };
    auto shake = std::make_shared<Shake>(first);
    // SetLoops returns the Shake itself, so SetParent can be chained. From then on the finger is
    // moved to the object on each tween update instead of staying where the constructor read it.
    shake->SetLoops(times(-1)).SetParent(&array[0]->transform());
    auto wipe = std::make_shared<Wipe>(first);
    wipe->SetLoops(times(5));
    auto doubleTap = std::make_shared<DoubleTap>(first, false);
    doubleTap->SetLoops(times(-1));

    // Each factory call makes a separate gesture, so the two interval entries share no callbacks
    // or tween. The shake, wipe and double tap appear once and are built directly above.
    std::vector<FingerTutorial::Primitive> chain = {drag(PathType::Linear, -1, LoopType::Restart),
                                                    drag(PathType::Linear, -1, LoopType::Yoyo),
                                                    drag(PathType::CatmullRom, 3, LoopType::Restart),
                                                    dragNDrop(PathType::Linear),
                                                    dragNDrop(PathType::CatmullRom),
                                                    interval(),
                                                    tap(false),
                                                    tap(true),
                                                    interval(),
                                                    swipe(Directions::Left),
                                                    swipe(Directions::Right),
                                                    swipe(Directions::Up),
                                                    swipe(Directions::Down),
                                                    twist(RotationType::ClockWise),
                                                    shake,
                                                    twist(RotationType::CounterClockWise),
                                                    point(Directions::Right),
                                                    point(Directions::Left),
                                                    point(Directions::Up),
                                                    point(Directions::Down),
                                                    wipe,
                                                    doubleTap};
    finger = std::make_shared<FingerTutorial>(std::move(chain));
    // The callbacks are attached before Play, so they are in place when the first gesture starts.
    // Check is driven by the tutorial's updates, not by an update method of this component.
    finger->SetLoops(onePass ? 1 : 1000).OnUpdate([this] { Check(); });
    if (onePass) finger->OnComplete([] { eng::Log::Info("Test: the chain has ended"); });
    finger->Play();
}

void Test::Check() {
    if (!finger) return;
    // A touch satisfies both conditions below: in the same call it first toggles the hint and then
    // moves to the next gesture. The mouse buttons keep the two actions apart.
    const bool touching = eng::Input::TouchCount() > 0;
    if (eng::Input::GetMouseButtonDown(0) || touching) {
        // No separate visibility flag is kept; the tutorial's own playing state decides between
        // hiding and showing.
        if (finger->IsPlaying())
            finger->Hide();
        else
            finger->Show();
    }
    if (eng::Input::GetMouseButtonDown(1) || touching) finger->NextStep();
}
