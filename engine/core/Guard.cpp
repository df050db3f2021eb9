/*
 * Turns the exception being handled into one line of text and logs it.
 */
#include "engine/core/Guard.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace eng {

void ReportCurrentException(std::string_view where, std::string_view objectName, std::string_view componentType) {
    std::string text(where);
    text += ": ";
    try {
        // Rethrows only to recover the type; with no exception being handled this calls
        // std::terminate.
        throw;
    } catch (const std::exception& e) {
        text += ExceptionTypeName(e);
        text += " - ";
        text += e.what();
    } catch (...) {
        // A thrown int, for example, has no what() to read.
        text += "Exception - unknown error";
    }
    // One name suffices; the other prints as ''.
    if (!objectName.empty() || !componentType.empty()) {
        text += " (object '";
        text += objectName;
        text += "', component '";
        text += componentType;
        text += "')";
    }
    Log::Exception(text);
}

}  // namespace eng
