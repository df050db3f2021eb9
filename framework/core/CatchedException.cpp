/*
 * Copies what is worth logging out of a caught exception, so the wrapper stays usable after the
 * original is gone.
 */
#include "framework/core/CatchedException.h"

#include "engine/core/TypeName.h"

namespace Quillo {

namespace {
constexpr std::string_view kEmptyLocation = " (at <00000000000000000000000000000000>:0)";
}

CatchedException::CatchedException(std::string_view prefix, const std::exception& caught)
    : innerType_(eng::ExceptionTypeName(caught)) {
    message_.append(prefix).append(" ").append(innerType_).append(" - ").append(caught.what());
    std::string stack;
    if (const auto* traced = dynamic_cast<const TracedException*>(&caught)) {
        stack = traced->StackTrace();
        source_ = traced->Source();
    }
    stack_ = TrimStackTrace(std::move(stack));
}

std::string CatchedException::TrimStackTrace(std::string stack) {
    // Each search resumes at the erase position, because the text behind a removed marker moves
    // there; two adjacent markers are therefore both removed.
    for (auto pos = stack.find(kEmptyLocation); pos != std::string::npos;
         pos = stack.find(kEmptyLocation, pos))
        stack.erase(pos, kEmptyLocation.size());
    stack += "\n^^^";
    return stack;
}

}  // namespace Quillo
