/*
 * Listens for the back key while enabled and keeps a handle to the question box it opened. That
 * handle decides whether a press opens a box or closes the present one.
 */
#include "framework/dialogs/QuitMenu.h"

#include "engine/Engine.h"
#include "framework/localization/LocalizationManager.h"
#include "framework/screen/KeyListener.h"

namespace Quillo {

// The cast picks the overload that takes a key. Adding and removing both build the delegate here,
// so the two match.
eng::Delegate<int> QuitMenu::KeyHandler() {
    return eng::Bind(this, static_cast<void (QuitMenu::*)(int)>(&QuitMenu::ShowQuitDialogue));
}

void QuitMenu::OnEnable() {
    KeyListener::AddKey(KeyListener::Escape, KeyHandler());
}

void QuitMenu::OnDisable() {
    KeyListener::OnKeyPressed -= KeyHandler();
}

void QuitMenu::ShowQuitDialogue(int key) {
    if (key == KeyListener::Escape) ShowQuitDialogue();
}

void QuitMenu::ShowQuitDialogue() {
    // A box that is closing still counts until it ends, so a quick second press does not reopen it.
    if (WarningPanel* box = panel.Get()) {
        box->HideMessage();
        return;
    }
    panel = WarningPanel::Show(LocalizationManager::GetString(localizationKey, defaultMessage), false, true)
                ->OnAccept(eng::Bind(this, &QuitMenu::Quit), false)
                ->OnCancel({}, true)
                ->OnFadeClick({}, true);
}

void QuitMenu::HideDialogue() {
    if (WarningPanel* box = panel.Get()) box->HideMessage();
    // Forgetting the box lets the next press open a new one even while this one is still closing.
    panel.Reset();
}

void QuitMenu::Quit() {
    eng::Engine::Current().App().RequestQuit();
}

}  // namespace Quillo
