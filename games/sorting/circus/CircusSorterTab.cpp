/*
 * Builds the panel's rows by cloning a template row inside its grid, then tweens the outline frame
 * and the panel itself. The constructor looks up the scene objects and fills the row list once.
 * After that the moves by name and by plain index both end in the overload that takes an ease,
 * which records the current index. That index, not the position of the frame on screen, decides
 * which row is reported as current. Scene objects are held through references that are checked at
 * each use, so a missing one skips its visual step while the stored data still changes.
 */
#include "games/sorting/circus/CircusSorterTab.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "games/sorting/circus/CircusSorterTypes.h"

namespace {
constexpr const char* kTag = "CircusCooking";
}  // namespace

CircusSorterTab::Item::Item(eng::RectTransform* transform, Info info) : _transform(transform), _info(std::move(info)) {
    if (transform) {
        eng::GameObject& row = transform->gameObject();
        _backgroundImage = row.GetComponent<eng::Image>();
        if (eng::GameObject* icon = row.FindChild("FoodIcon")) _iconImage = icon->GetComponent<eng::Image>();
        if (eng::GameObject* text = row.FindChild("Text")) _text = text->GetComponent<eng::Text>();
    }
    // The parameter hides the method of the same name, hence the explicit this. The setter takes
    // its argument by value, so _info is copied before it is moved back into itself.
    this->info(_info);
}

void CircusSorterTab::Item::info(Info value) {
    _info = std::move(value);
    if (eng::Text* t = _text.Get()) t->text = _info.name;
    if (eng::Image* i = _iconImage.Get()) i->sprite = _info.icon;
}

void CircusSorterTab::Item::name(std::string value) {
    _info.name = std::move(value);
    if (eng::Text* t = _text.Get()) t->text = _info.name;
}

void CircusSorterTab::Item::icon(std::string value) {
    _info.icon = std::move(value);
    if (eng::Image* i = _iconImage.Get()) i->sprite = _info.icon;
}

CircusSorterTab::CircusSorterTab(eng::RectTransform* transform, const std::vector<Item::Info>& itemsInfo)
    : _transform(transform) {
    eng::GameObject* grid = transform ? transform->gameObject().FindChild("Grid_Food") : nullptr;
    // Returning here or at the next check leaves the row list empty: later moves only log a
    // warning and the current row is null.
    if (!grid) {
        eng::Log::Error("the recipe tab has no \"Grid_Food\"", kTag);
        return;
    }
    _grid = grid->GetComponent<eng::GridLayoutGroup>();
    eng::GameObject* prefab = grid->FindChild("Item_Prefab");
    eng::GameObject* outline = grid->FindChild("Image_Outline");
    _itemPrefab = prefab ? prefab->GetComponent<eng::RectTransform>() : nullptr;
    _outline = outline ? outline->GetComponent<eng::RectTransform>() : nullptr;
    if (!prefab || !outline) {
        eng::Log::Error("the recipe tab needs \"Item_Prefab\" and \"Image_Outline\" in its grid", kTag);
        return;
    }
    _items.reserve(itemsInfo.size());
    for (const Item::Info& info : itemsInfo) {
        eng::GameObject* row = eng::Instantiate(prefab, grid);
        row->SetName(info.name);
        _items.emplace_back(row->GetComponent<eng::RectTransform>(), info);
    }
    // Hidden only after the loop, so the rows are cloned from the template as the scene set it up.
    prefab->SetActive(false);
    outline->transform().SetSiblingIndex(grid->ChildCount() - 1);  // drawn over the rows
    if (eng::GridLayoutGroup* g = _grid.Get()) g->Rebuild(true);
}

void CircusSorterTab::MoveOutlineAt(int index) {
    const int last = static_cast<int>(_items.size()) - 1;
    // With five rows, 0 and 4 take OutCubic and 1 to 3 take outlineEaseType. An empty list gives
    // last = -1, and the overload called here rejects every index.
    MoveOutlineAt(index, index == 0 || index == last ? eng::Ease::OutCubic : outlineEaseType, outlineMoveDuration);
}

void CircusSorterTab::MoveOutlineAt(int index, eng::Ease ease, float /*duration*/) {
    if (index < 0 || index >= static_cast<int>(_items.size())) {
        eng::Log::Warning("the recipe tab has no row " + std::to_string(index), kTag);
        return;
    }
    // Recorded before the tween starts, so the new row counts as current while the frame is still
    // travelling, or when there is no frame.
    _currentIndex = index;
    _lastEase = ease;
    eng::RectTransform* outline = _outline.Get();
    eng::RectTransform* row = _items[static_cast<std::size_t>(index)].transform();
    if (!outline || !row) return;
    // The layout is brought up to date first, because the row's position is read right after it.
    if (eng::GridLayoutGroup* g = _grid.Get()) g->Rebuild();
    // The outline's rect drives its local position, so it moves by its anchored position: with its
    // anchors at the grid's centre, that is the row's local position.
    const eng::Vector3 at = row->transform().LocalPosition();
    eng::tween::AnchorPosition(*outline, {0, at.y}, outlineMoveDuration).SetEase(ease).SetLink(&outline->gameObject());
}

// Both sides are lowered when case is ignored. For rows A, B, A the name A stops at row 0, so row
// 2 can be reached only by index.
void CircusSorterTab::MoveOutlineAt(std::string_view itemName, bool caseIgnored) {
    const std::string wanted = caseIgnored ? CircusSorterWords::Lower(itemName) : std::string(itemName);
    for (std::size_t i = 0; i < _items.size(); ++i) {
        const std::string& name = _items[i].name();
        if ((caseIgnored ? CircusSorterWords::Lower(name) : name) == wanted) {
            MoveOutlineAt(static_cast<int>(i));
            return;
        }
    }
    eng::Log::Warning("the recipe tab has no row named '" + std::string(itemName) + "'", kTag);
}

// The frame is shrunk to nothing and whitened while the panel slides for one second, then springs
// back to its saved scale as it turns red.
void CircusSorterTab::RollOut() {
    eng::RectTransform* panel = _transform.Get();
    eng::RectTransform* outline = _outline.Get();
    if (!panel) return;
    eng::Ref<eng::RectTransform> heldOutline = outline;
    eng::Vector3 scale{1, 1, 1};
    if (outline) {
        if (auto* image = outline->gameObject().GetComponent<eng::Image>()) image->color = eng::Color::White();
        scale = outline->transform().LocalScale();
        outline->transform().SetLocalScale({0, 0, 0});
    }
    // The callback captures a reference and the scale, not the tab, and checks that the outline
    // still exists once the slide ends.
    eng::tween::AnchorPositionX(*panel, kRolledOutX, 1).SetLink(&panel->gameObject()).OnComplete([heldOutline, scale] {
        eng::RectTransform* o = heldOutline.Get();
        if (!o) return;
        eng::tween::Scale(o->transform(), scale, 0.5f).SetEase(eng::Ease::OutElastic).SetLink(&o->gameObject());
        if (auto* image = o->gameObject().GetComponent<eng::Image>())
            eng::tween::GraphicColor(*image, eng::Color::Red(), 0.5f).SetLink(&o->gameObject());
    });
}

void CircusSorterTab::RollBack() {
    if (eng::RectTransform* panel = _transform.Get())
        eng::tween::AnchorPositionX(*panel, kRolledBackX, 1).SetLink(&panel->gameObject());
}

// Before any move this is the first row, as the index starts at 0. The pointer leads into the
// tab's own list, so it must not outlive the tab.
const CircusSorterTab::Item* CircusSorterTab::GetCurrentInfo() const {
    if (_currentIndex < 0 || _currentIndex >= static_cast<int>(_items.size())) return nullptr;
    return &_items[static_cast<std::size_t>(_currentIndex)];
}
