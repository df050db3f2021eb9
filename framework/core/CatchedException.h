#pragma once
// The wrapper through which the framework logs what it catches: the tag, the caught exception's type
// name and message, and its stack text trimmed of the runtime's empty location markers.
#include <exception>
#include <string>
#include <string_view>

namespace Quillo {

// An exception that carries a stack text and a source (the platform's exceptions do; C++ ones have none).
class TracedException : public std::exception {
public:
    virtual const std::string& StackTrace() const = 0;
    virtual const std::string& Source() const = 0;
};

class CatchedException : public TracedException {
public:
    // message = prefix + " " + the caught exception's short type name + " - " + its message.
    CatchedException(std::string_view prefix, const std::exception& caught);

    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const { return message_; }
    // The caught stack text without " (at <000...>:0)" markers, followed by "\n^^^".
    const std::string& StackTrace() const override { return stack_; }
    const std::string& Source() const override { return source_; }
    // The caught exception's type name and message, as copied when this was made.
    const std::string& InnerTypeName() const { return innerType_; }

    static std::string TrimStackTrace(std::string stack);

private:
    std::string message_;
    std::string stack_;
    std::string source_;
    std::string innerType_;
};

}  // namespace Quillo
