/*
 * Maps animation and direction values to names by using each value as an index into a table, and
 * picks a directional animation by adding a direction to the first member of its family. Both
 * methods depend on order: the enums, the name tables and the direction families must be changed
 * together. The functions are constexpr, so they can also run at compile time.
 */
#pragma once
// The finger's animations and directions. A member's name is the name of an animation in the finger's
// skeleton data; gestures build names by joining a prefix and a member name.
#include <array>
#include <string_view>

namespace Quillo_Tutorials {

// The values run from 0 without gaps because they index kFingerAnimationNames. A member inserted
// in the middle shifts those after it, and its name must go into the table at the same place.
enum class FingerAnimations {
    Tap_Down = 0,
    Tap = 1,
    Tap_Up = 2,
    Tap_Down_Idle = 3,
    Idle = 4,
    Zoom_In = 5,
    Zoom_Out = 6,
    Double_Tap = 7,
    Tap_Scaling = 8,
    // The four Point members follow the order of Directions, which PointAnimation relies on.
    Point_Up = 9,
    Point_Down = 10,
    Point_Left = 11,
    Point_Right = 12,
    // Same order again, for SwipeAnimation.
    Swipe_Up = 13,
    Swipe_Down = 14,
    Swipe_Left = 15,
    Swipe_Right = 16,
    // Each stationary swipe is four above its plain one: Swipe_Left is 15 and
    // Swipe_Left_Stationary is 19.
    Swipe_Up_Stationary = 17,
    Swipe_Down_Stationary = 18,
    Swipe_Left_Stationary = 19,
    Swipe_Right_Stationary = 20,
    Twist_ClockWise = 21,
    Twist_AntiClockWise = 22,
    Shake = 23,
    Clean = 24,
    Wipe = 25,
    None = 26,  // no animation: as a second animation it means there is none
};

// The values serve both as indexes into kDirectionNames and as steps within a family, so
// reordering them would pick wrong animations as well as wrong names.
enum class Directions { Up = 0, Down = 1, Left = 2, Right = 3 };

// The size is the value of the last member plus one, 26 + 1. Too many names fail to compile, but
// too few leave empty names at the end without an error.
inline constexpr std::array<std::string_view, 27> kFingerAnimationNames = {"Tap_Down",
                                                                           "Tap",
                                                                           "Tap_Up",
                                                                           "Tap_Down_Idle",
                                                                           "Idle",
                                                                           "Zoom_In",
                                                                           "Zoom_Out",
                                                                           "Double_Tap",
                                                                           "Tap_Scaling",
                                                                           "Point_Up",
                                                                           "Point_Down",
                                                                           "Point_Left",
                                                                           "Point_Right",
                                                                           "Swipe_Up",
                                                                           "Swipe_Down",
                                                                           "Swipe_Left",
                                                                           "Swipe_Right",
                                                                           "Swipe_Up_Stationary",
                                                                           "Swipe_Down_Stationary",
                                                                           "Swipe_Left_Stationary",
                                                                           "Swipe_Right_Stationary",
                                                                           "Twist_ClockWise",
                                                                           "Twist_AntiClockWise",
                                                                           "Shake",
                                                                           "Clean",
                                                                           "Wipe",
                                                                           "None"};

// The member name (also the animation name).
constexpr std::string_view MemberName(FingerAnimations a) {
    // A negative value becomes a huge unsigned number, so the single comparison below covers both
    // ends: 26 gives "None", while 27 and -1 give an empty name.
    const auto i = static_cast<std::size_t>(a);
    return i < kFingerAnimationNames.size() ? kFingerAnimationNames[i] : std::string_view();
}

inline constexpr std::array<std::string_view, 4> kDirectionNames = {"Up", "Down", "Left", "Right"};

constexpr std::string_view MemberName(Directions d) {
    // The same conversion and check as for animations: 2 gives "Left" and 4 gives an empty name.
    const auto i = static_cast<std::size_t>(d);
    return i < kDirectionNames.size() ? kDirectionNames[i] : std::string_view();
}

// "<prefix><member name of d>" as the animation of that name: "Swipe_" and "Point_" families.
constexpr FingerAnimations SwipeAnimation(Directions d) {
    // Left is 2, so 13 + 2 gives 15, Swipe_Left. The direction must be one of the four, as the sum
    // is not checked: a 4 would land on 17, Swipe_Up_Stationary.
    return static_cast<FingerAnimations>(static_cast<int>(FingerAnimations::Swipe_Up) + static_cast<int>(d));
}
constexpr FingerAnimations PointAnimation(Directions d) {
    // Right is 3, so 9 + 3 gives 12, Point_Right. A value of 4 would run on into the swipes, at
    // 13.
    return static_cast<FingerAnimations>(static_cast<int>(FingerAnimations::Point_Up) + static_cast<int>(d));
}

}  // namespace Quillo_Tutorials
