#pragma once
// Calls to static methods of named Android classes (the native plug-ins). On this desktop build the
// classes are stand-ins registered by name; every call is recorded. Failures are result values, never
// exceptions: the class is missing, or the call failed with a text (what a thrown Java exception
// would say). Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

// One argument: a 64-bit integer, an array of them, or a text.
using NativeArg = std::variant<std::int64_t, std::vector<std::int64_t>, std::string>;

struct NativeResult {
    enum class Status { Ok, ClassMissing, CallFailed };
    Status status = Status::Ok;
    std::optional<std::string> value;  // a method that returns a text; none for one that returns nothing
    std::string error;                 // ClassMissing and CallFailed

    bool Ok() const { return status == Status::Ok; }
    static NativeResult Done(std::optional<std::string> v = std::nullopt) { return {Status::Ok, std::move(v), {}}; }
    static NativeResult Failed(std::string text) { return {Status::CallFailed, std::nullopt, std::move(text)}; }
};

struct NativeCall {
    std::string className;
    std::string method;
    bool withActivity = false;  // the current activity was passed before the arguments
    std::vector<NativeArg> args;
    NativeResult::Status status = NativeResult::Status::Ok;  // how it ended
};

// The arguments of a call, read by type; a wrong kind or a missing argument reads as none.
std::optional<std::int64_t> NativeInt(const NativeCall& call, std::size_t index);
std::optional<std::string> NativeText(const NativeCall& call, std::size_t index);
std::optional<std::vector<std::int64_t>> NativeIntArray(const NativeCall& call, std::size_t index);

class NativeBridge {
public:
    using Method = std::function<NativeResult(const NativeCall&)>;

    struct MethodDef {
        bool takesActivity = false;  // a call with the other form fails, as a wrong signature would
        Method body;
    };

    // Registers (or replaces) a stand-in class with its static methods.
    void DefineClass(std::string className, std::map<std::string, MethodDef, std::less<>> methods);

    // The static method, receiving only its own arguments.
    NativeResult CallStatic(std::string_view className, std::string_view method, std::vector<NativeArg> args = {});
    // The static method with the current activity passed first.
    NativeResult CallStaticWithActivity(std::string_view className, std::string_view method,
                                        std::vector<NativeArg> args = {});

    // Tests: makes a registered class unknown (or known again).
    void SetClassMissing(std::string_view className, bool missing);

    // Every call in order, failed ones included.
    const std::vector<NativeCall>& Calls() const { return calls_; }
    std::vector<NativeCall> CallsOf(std::string_view className) const;
    void ClearCalls() { calls_.clear(); }

private:
    NativeResult Call(std::string_view className, std::string_view method, bool withActivity,
                      std::vector<NativeArg> args);

    std::map<std::string, std::map<std::string, MethodDef, std::less<>>, std::less<>> classes_;
    std::set<std::string, std::less<>> missing_;
    std::vector<NativeCall> calls_;
};

}  // namespace eng
