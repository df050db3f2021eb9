#pragma once
// The quit question on the back key: the first press opens a box (accept quits, cancel or a background
// click closes it), the next press closes it.
#include <string>

#include "engine/scene/Component.h"
#include "framework/dialogs/WarningPanel.h"

namespace Quillo {

class QuitMenu : public eng::Component {
public:
    std::string localizationKey = "quit_dialogue";         // the text key of the question
    std::string defaultMessage = "Do you want to quit ?";  // when no text table holds the key
    eng::Ref<WarningPanel> panel;                          // the open box (closing counts); held as a handle

    void OnEnable() override;
    void OnDisable() override;

    // Opens the box, or closes it when it is there.
    void ShowQuitDialogue();
    // The same, for the back key only.
    void ShowQuitDialogue(int key);
    // For buttons: closes and forgets the box.
    void HideDialogue();

private:
    void Quit();
    eng::Delegate<int> KeyHandler();
};

namespace Linker {
// Kept so that older scenes that name this type still load; behaves as its base.
class QuitMenu : public Quillo::QuitMenu {};
}  // namespace Linker

}  // namespace Quillo
