// The two small touch components beside the scene-controller base: the hook base that takes no touch,
// and the object that follows a drag keeping where it was grabbed.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "game_core/scenes/InputBase.h"
#include "game_core/scenes/MovableObject.h"
#include "tests/game_core/scenes/TouchSceneTest.h"

namespace {

class TouchComponentsTest : public TouchSceneTest {};

TEST_F(TouchComponentsTest, TheHookBaseTakesNoTouchAndIsNotFocused) {
    StartTouchScene();
    InputBase& hooks = AddController<InputBase>();
    const eng::Vector2 p = Screen(2, 0);
    EXPECT_FALSE(hooks.OnTouchDown(p));
    EXPECT_FALSE(hooks.OnTouchMove(p));
    EXPECT_FALSE(hooks.OnTouchUp(p));
    EXPECT_FALSE(hooks.OnTouchExit(p));
    EXPECT_FALSE(hooks.IsFocused());
}

TEST_F(TouchComponentsTest, ADraggedObjectFollowsThePointerAndKeepsItsGrabOffset) {
    StartTouchScene();
    eng::GameObject* plate = h.Find("plate");
    MovableObject* movable = plate->AddComponent<MovableObject>();
    EXPECT_EQ(MovableObject::dragInstanse(), movable);
    EXPECT_FLOAT_EQ(movable->startPosition.x, 2);

    eng::PointerEventData data;
    Down(Screen(2.5f, 0.5f));  // grabbed half a unit right of and above its centre
    h.Step();
    movable->OnBeginDrag(data);
    EXPECT_TRUE(movable->isDragging);
    Move(Screen(-1.5f, 2.5f));
    h.Step();
    movable->OnDrag(data);
    EXPECT_NEAR(plate->transform().Position().x, -2, 1e-3f);
    EXPECT_NEAR(plate->transform().Position().y, 2, 1e-3f);
    EXPECT_NEAR(plate->transform().Position().z, -2, 1e-3f);  // stays at its depth
    Up(Screen(-1.5f, 2.5f));
    h.Step();
    movable->OnEndDrag(data);
    EXPECT_FALSE(movable->isDragging);
    EXPECT_FLOAT_EQ(movable->startPosition.x, 2);
}

}  // namespace
