/*
 * Finds scene children by name, and reads or writes the alpha and draw order of objects that may
 * carry a sprite or a UI image. The lookups see direct children only, in child order, while a draw
 * order goes down the whole subtree.
 */
#include "games/sorting/forest/ForestSorterTypes.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

namespace forest_sorter {

eng::GameObject* FirstChildWith(const eng::GameObject* parent, std::string_view part) {
    for (int i = 0; parent && i < parent->ChildCount(); ++i)
        if (Contains(parent->Child(i)->Name(), part)) return parent->Child(i);
    return nullptr;
}

eng::GameObject* ExactChild(const eng::GameObject* parent, std::string_view name) {
    for (int i = 0; parent && i < parent->ChildCount(); ++i)
        if (parent->Child(i)->Name() == name) return parent->Child(i);
    return nullptr;
}

float AlphaOf(const eng::GameObject* object) {
    if (!object) return -1;
    // The sprite is asked first here and in SetAlpha, so on an object with both, a written alpha
    // is read back from the same component.
    if (const auto* sprite = object->GetComponent<eng::SpriteRenderer>()) return sprite->GetColor().a;
    if (const auto* image = object->GetComponent<eng::Image>()) return image->color.a;
    return -1;
}

bool SetAlpha(eng::GameObject* object, float alpha) {
    if (!object) return false;
    if (auto* sprite = object->GetComponent<eng::SpriteRenderer>()) {
        eng::Color c = sprite->GetColor();
        c.a = alpha;
        sprite->SetColor(c);
        return true;
    }
    if (auto* image = object->GetComponent<eng::Image>()) {
        image->SetAlpha(alpha);
        return true;
    }
    return false;
}

void SetOrder(eng::GameObject* object, int order) {
    if (!object) return;
    if (auto* sprite = object->GetComponent<eng::SpriteRenderer>()) sprite->sortingOrder = order;
    // Children lose their own order: a parent at 3 and a child at 5 both end at the passed 10.
    for (int i = 0; i < object->ChildCount(); ++i) SetOrder(object->Child(i), order);
}

}  // namespace forest_sorter
