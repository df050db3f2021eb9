#pragma once
// The game code's log front. It is silent on purpose: the games pass their warnings and errors to
// it, and a child's device has no one to read them. What must be seen goes through eng::Log.
#include <string_view>

namespace eng {
class GameObject;
}

struct Logger {
    template <class Message>
    static void Message(const Message&, const eng::GameObject* = nullptr) {}
    template <class Message>
    static void Warning(const Message&, const eng::GameObject* = nullptr) {}
    template <class Message>
    static void Error(const Message&, const eng::GameObject* = nullptr) {}
};
