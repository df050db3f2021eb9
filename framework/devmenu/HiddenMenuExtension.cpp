/*
 * Keeps the list of declared menu extensions, one entry per pair of class and function name, which
 * the menu window copies and sorts when it opens.
 */
#include "framework/devmenu/HiddenMenuExtension.h"

#include <algorithm>

namespace Quillo {

void HiddenMenuExtensions::Declare(HiddenMenuExtensionAttribute mark, std::string className,
                                   std::string functionName, ExtensionMethod method) {
    DeclaredExtension entry{mark, std::move(className), std::move(functionName), std::move(method)};
    for (DeclaredExtension& e : declared_)
        if (e.className == entry.className && e.functionName == entry.functionName) {
            // Replaced in place, so the entry keeps its turn among extensions of equal priority.
            e = std::move(entry);
            return;
        }
    declared_.push_back(std::move(entry));
}

void HiddenMenuExtensions::Withdraw(std::string_view className, std::string_view functionName) {
    std::erase_if(declared_, [&](const DeclaredExtension& e) {
        return e.className == className && e.functionName == functionName;
    });
}

}  // namespace Quillo
