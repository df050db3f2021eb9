#pragma once
// The one place where engine-to-game calls catch what game code throws: the error is logged with
// its context and ends only the current step.
#include <exception>
#include <string_view>
#include <utility>

namespace eng {

// Logs the exception being handled (call from a catch block) as an exception-level message:
// "<where>: <type> - <message> (object '<object>', component '<component>')".
void ReportCurrentException(std::string_view where, std::string_view objectName = {},
                            std::string_view componentType = {});

// Runs f; true when it returned normally.
template <class F>
bool GuardedCall(std::string_view where, std::string_view objectName, std::string_view componentType, F&& f) {
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        ReportCurrentException(where, objectName, componentType);
        return false;
    }
}

}  // namespace eng
