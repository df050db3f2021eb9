#pragma once
// Contributions of the game's own layers to the hidden developer menu. Each layer declares its
// extension functions explicitly, in its per-run set-up (after Quillo::SetupFramework), with a kind
// and a priority; the menu gathers the declared ones each time it opens, highest priority first, and
// calls each kind at its place in the window.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/reflect/Registry.h"

namespace eng {
class RectTransform;
}

namespace Quillo {

enum class HiddenMenuExtension : int {
    BuildInfo = 0,  // appends lines to the project info text
    Utility = 1,    // adds buttons or toggles to the current control row
    GUILine = 2,    // adds one line (70 units) to the column of control lines
    GUIBlock = 3,   // places a block at a height in the scroll content and returns the height below it
    OnClosed = 4,   // told when "Close" is pressed, before the left scene is loaded again
};

// The mark of an extension function: its kind and priority (higher runs earlier).
struct HiddenMenuExtensionAttribute {
    HiddenMenuExtension type = HiddenMenuExtension::BuildInfo;
    int priority = 0;
};

// The argument lists, by kind. Utility and GUILine take the row or the column they add to.
using BuildInfoExtension = std::function<void(std::string& text)>;
using ControlsExtension = std::function<void(eng::RectTransform& rowOrColumn)>;
using BlockExtension = std::function<float(eng::RectTransform& content, float height)>;
using ClosedExtension = std::function<void()>;
// A function whose argument list does not fit its kind fails when it is called, and is logged.
using ExtensionMethod = std::variant<BuildInfoExtension, ControlsExtension, BlockExtension, ClosedExtension>;

struct DeclaredExtension {
    HiddenMenuExtensionAttribute mark;
    std::string className;     // full name of the declaring class: "Quillo.QuilloSettings"
    std::string functionName;  // "AddUnlockProgressToHiddenMenu"
    ExtensionMethod method;
};

class HiddenMenuExtensions {
public:
    // Declares an extension. The class and function names identify it: declaring the same function
    // again replaces the earlier declaration.
    static void Declare(HiddenMenuExtensionAttribute mark, std::string className, std::string functionName,
                        ExtensionMethod method);
    static void Withdraw(std::string_view className, std::string_view functionName);
    // In declaration order.
    static const std::vector<DeclaredExtension>& Declared() { return declared_; }

    static void ResetForNewRun() { declared_.clear(); }

private:
    static inline std::vector<DeclaredExtension> declared_;
};

}  // namespace Quillo

template <>
struct eng::EnumNames<Quillo::HiddenMenuExtension> {
    static const std::vector<std::pair<Quillo::HiddenMenuExtension, std::string_view>>& Get() {
        using K = Quillo::HiddenMenuExtension;
        static const std::vector<std::pair<K, std::string_view>> names = {{K::BuildInfo, "BuildInfo"},
                                                                          {K::Utility, "Utility"},
                                                                          {K::GUILine, "GUILine"},
                                                                          {K::GUIBlock, "GUIBlock"},
                                                                          {K::OnClosed, "OnClosed"}};
        return names;
    }
};
