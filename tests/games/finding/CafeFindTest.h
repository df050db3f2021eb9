#pragma once
// Fixture of the cafe lost and found's tests: the shipped scene opened for an age, its controller,
// spawner and calling client, and the child's moves (call a client over, give a thing by tap or drag).
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/audio/AudioSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/Touch.h"
#include "game_core/GameCoreTest.h"
#include "game_core/progress/AgeController.h"
#include "games/finding/Finding.h"
#include "games/finding/cafe/AnimalCafeFindBehavior.h"
#include "games/finding/cafe/CafeFindClientsSpawner.h"
#include "games/finding/cafe/CafeFindController.h"

class CafeFindTest : public GameCoreTest {
protected:
    using State = Pastelle::Controllers::AnimalCafeFindState;
    using Client = Pastelle::Objects::AnimalCafeFindBehavior;
    static constexpr int kSecond = 60;  // frames

    CafeFindTest() { Quillo::SetupFinding(h.engine()); }

    void Open(Age age = Age::AGE_TWO_PLUS) {
        h.engine().Settings().SetInt(AgeController::AGE_PREFERENCES, static_cast<int>(age));
        h.DefineScene("LevelSelection", {{"objects", nlohmann::json::array({{{"name", "Wheel"}}})}});
        h.Start("CafeFind");
        h.Step();
        controller = Pastelle::Controllers::CafeFindController::Instance.Get();
        ASSERT_NE(controller, nullptr);
        spawner = controller->spawner();
        ASSERT_NE(spawner, nullptr);
    }
    Client* client() const { return spawner->activeClient.Get(); }
    bool WaitState(State s, int seconds = 15) {
        return h.StepUntil([&] { return controller->currStateCafeFind == s; }, seconds * kSecond);
    }
    // The calling client tapped, and waiting at the counter for its things.
    void ClientWaits() {
        ASSERT_TRUE(WaitState(State::STATE_CHOICE_CLIENT, 20));
        ASSERT_TRUE(eng::testing::TapObject(h, &client()->gameObject()));
        ASSERT_TRUE(WaitState(State::STATE_MOVE_THING_TO_CLIENT, 10));
    }
    // Under "cafe_find", hidden objects included.
    eng::GameObject* Obj(const std::string& path) {
        eng::GameObject* found = h.Find("cafe_find")->FindChild(path);
        EXPECT_NE(found, nullptr) << path;
        return found;
    }
    // The shelf thing of that name still on the shelf (of two look-alikes, the first).
    eng::GameObject* OnShelf(std::string_view name) const {
        eng::GameObject* shelf = controller->lostThings();
        for (int i = 0; shelf && i < shelf->ChildCount(); ++i)
            if (shelf->Child(i)->Name() == name && shelf->Child(i)->ActiveSelf()) return shelf->Child(i);
        return nullptr;
    }
    eng::GameObject* Wanted(int i = 0) const {
        return OnShelf(client()->thingsInCloud().at(static_cast<std::size_t>(i))->Name());
    }
    eng::GameObject* NotWanted() const {
        eng::GameObject* shelf = controller->lostThings();
        for (int i = 0; i < shelf->ChildCount(); ++i)
            if (shelf->Child(i)->ActiveSelf() && !client()->CheckSelectedThing(shelf->Child(i)))
                return shelf->Child(i);
        return nullptr;
    }
    eng::Vector2 ClientOnScreen() const {
        eng::Vector2 p;
        EXPECT_TRUE(eng::testing::ScreenPointOf(client()->character(), p));
        return p;
    }
    // A two-plus child taps it; an older child drags it onto the client.
    void Give(eng::GameObject* thing) {
        ASSERT_NE(thing, nullptr);
        if (controller->swipeOff)
            ASSERT_TRUE(eng::testing::TapObject(h, thing));
        else
            ASSERT_TRUE(eng::testing::DragObject(h, thing, ClientOnScreen(), 20));
    }
    // Both wanted things given; returns when the client has taken the second.
    void Serve() {
        ClientWaits();
        Client* c = client();
        Give(Wanted(0));
        ASSERT_TRUE(h.StepUntil([&] { return c->receivedThings() == 1; }, 2 * kSecond));
        ASSERT_TRUE(WaitState(State::STATE_MOVE_THING_TO_CLIENT, 2));
        Give(Wanted(0));
        ASSERT_TRUE(h.StepUntil([&] { return c->receivedThings() == 2; }, 2 * kSecond));
    }
    int Plays(std::string_view clip) const {
        int n = 0;
        for (const eng::AudioCall& c : eng::AudioSystem::Find()->Headless().Calls())
            if (c.kind == eng::AudioCallKind::Play && c.clip == clip) ++n;
        return n;
    }
    static int Order(const eng::GameObject* o) {
        return o->GetComponent<eng::SpriteRenderer>()->sortingOrder;
    }
    static eng::Vector2 Where(const eng::GameObject* o) {
        const eng::Vector3 p = o->transform().Position();
        return {p.x, p.y};
    }

    Pastelle::Controllers::CafeFindController* controller = nullptr;
    Pastelle::Spawners::CafeFindClientsSpawner* spawner = nullptr;
};
