#pragma once
// Finds a button or toggle of a window built at run time by the text of its label.
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Graphic.h"

// The parent of the first loaded text that reads exactly `label`; none when there is no such text.
inline eng::GameObject* ControlLabelled(eng::testing::Harness& h, const std::string& label) {
    std::vector<eng::Text*> texts;
    h.engine().Scenes().FindComponents(texts, eng::FindScope::LoadedScenes);
    for (eng::Text* t : texts)
        if (t->text == label) return t->gameObject().Parent();
    return nullptr;
}
