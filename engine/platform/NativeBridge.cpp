#include "engine/platform/NativeBridge.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"

namespace eng {

std::optional<std::int64_t> NativeInt(const NativeCall& call, std::size_t index) {
    if (index >= call.args.size()) return std::nullopt;
    // get_if gives null for another kind of argument, where std::get would throw.
    if (const auto* v = std::get_if<std::int64_t>(&call.args[index])) return *v;
    return std::nullopt;
}

std::optional<std::string> NativeText(const NativeCall& call, std::size_t index) {
    if (index >= call.args.size()) return std::nullopt;
    if (const auto* v = std::get_if<std::string>(&call.args[index])) return *v;
    return std::nullopt;
}

std::optional<std::vector<std::int64_t>> NativeIntArray(const NativeCall& call, std::size_t index) {
    if (index >= call.args.size()) return std::nullopt;
    // A single integer is not taken as an array of one.
    if (const auto* v = std::get_if<std::vector<std::int64_t>>(&call.args[index])) return *v;
    return std::nullopt;
}

void NativeBridge::DefineClass(std::string className, std::map<std::string, MethodDef, std::less<>> methods) {
    // The whole method table is replaced, not merged, and a class marked missing stays missing
    // after it is defined again.
    classes_[std::move(className)] = std::move(methods);
}

void NativeBridge::SetClassMissing(std::string_view className, bool missing) {
    if (missing) {
        // The mark is kept apart from the definitions, so lifting it brings the class back with
        // its methods intact.
        missing_.emplace(className);
    } else if (auto it = missing_.find(className); it != missing_.end()) {
        missing_.erase(it);
    }
}

std::vector<NativeCall> NativeBridge::CallsOf(std::string_view className) const {
    // Copies, so the result stays usable after ClearCalls.
    std::vector<NativeCall> out;
    for (const NativeCall& c : calls_)
        if (c.className == className) out.push_back(c);
    return out;
}

NativeResult NativeBridge::CallStatic(std::string_view className, std::string_view method, std::vector<NativeArg> args) {
    return Call(className, method, false, std::move(args));
}

NativeResult NativeBridge::CallStaticWithActivity(std::string_view className, std::string_view method,
                                                  std::vector<NativeArg> args) {
    return Call(className, method, true, std::move(args));
}

NativeResult NativeBridge::Call(std::string_view className, std::string_view method, bool withActivity,
                                std::vector<NativeArg> args) {
    // Comes before any shared state is read, as the maps and the call list have no lock. A call
    // refused here is logged but not added to the recorded calls.
    if (!Log::IsMainThread()) {
        Log::Error("NativeBridge: " + std::string(className) + "." + std::string(method) +
                   " called off the main thread; refused");
        return NativeResult::Failed("native calls are made on the main thread only");
    }
    NativeCall call{std::string(className), std::string(method), withActivity, std::move(args), {}};
    NativeResult result;
    const auto cls = classes_.find(className);
    if (cls == classes_.end() || missing_.count(className) != 0) {
        result = {NativeResult::Status::ClassMissing, std::nullopt, "class " + call.className + " not found"};
    } else if (const auto m = cls->second.find(method); m == cls->second.end()) {
        result = NativeResult::Failed("no static method " + call.method + " in " + call.className);
    } else if (m->second.takesActivity != withActivity) {
        // The text names the form the method expects: a call with the activity to a method without
        // it says "takes no activity".
        result = NativeResult::Failed("method " + call.method + " of " + call.className +
                                      (withActivity ? " takes no activity" : " takes the activity first"));
    } else {
        // A stand-in that throws is reported like a thrown Java exception: a failed call.
        try {
            result = m->second.body(call);
        } catch (const std::exception& e) {
            result = NativeResult::Failed(e.what());
        } catch (...) {
            result = NativeResult::Failed("unknown exception");
        }
    }
    // Recorded only after the body has run, because the status is known then. A call that a body
    // makes through the same bridge therefore comes before the outer one in the list.
    call.status = result.status;
    calls_.push_back(std::move(call));
    return result;
}

}  // namespace eng
