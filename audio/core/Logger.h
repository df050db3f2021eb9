#pragma once
// The game code's log front. It is silent on purpose: the games pass their warnings and errors to
// it, and a child's device has no one to read them. What must be seen goes through eng::Log.
#include <string_view>

namespace eng {
class GameObject;
}

struct Logger {
    template <class Text>
    static void Message(const Text&, const eng::GameObject* = nullptr) {}
    template <class Text>
    static void Warning(const Text&, const eng::GameObject* = nullptr) {}
    template <class Text>
    static void Error(const Text&, const eng::GameObject* = nullptr) {}
};
