#pragma once
// The recipe tab of the circus cooking scene: a UI panel that slides in from the side with one row
// per step of the order (bottom bun, sauce, each ingredient, top bun) and an outline frame that marks
// the current row and jumps from row to row as the child goes on. Plain objects driving the scene's
// UI objects; the cooking controller reads the current row's name to check the child's choice.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/tween/Tween.h"

namespace eng {
class GridLayoutGroup;
class Image;
class RectTransform;
class Text;
}  // namespace eng

class CircusSorterTab {
public:
    class Item {
    public:
        struct Info {
            std::string name;
            std::string icon;  // sprite name
            Info(std::string name, std::string icon) : name(std::move(name)), icon(std::move(icon)) {}
        };

        Item(eng::RectTransform* transform, Info info);
        eng::RectTransform* transform() const { return _transform.Get(); }
        const Info& info() const { return _info; }
        void info(Info value);
        const std::string& name() const { return _info.name; }
        void name(std::string value);
        const std::string& icon() const { return _info.icon; }
        void icon(std::string value);

    private:
        eng::Ref<eng::RectTransform> _transform;
        eng::Ref<eng::Text> _text;
        eng::Ref<eng::Image> _iconImage;
        eng::Ref<eng::Image> _backgroundImage;
        Info _info;
    };

    static constexpr float kRolledOutX = 360;
    static constexpr float kRolledBackX = -2000;

    CircusSorterTab(eng::RectTransform* transform, const std::vector<Item::Info>& itemsInfo);

    eng::RectTransform* transform() const { return _transform.Get(); }
    eng::RectTransform* outlineTransform() const { return _outline.Get(); }
    const std::vector<Item>& items() const { return _items; }
    int currentIndex() const { return _currentIndex; }
    float outlineMoveDuration = 0.5f;
    eng::Ease outlineEaseType = eng::Ease::OutElastic;

    // Moves the outline to a row: OutCubic for the first and the last row, the step ease between.
    void MoveOutlineAt(int index);
    // The duration argument is not used: the move always takes outlineMoveDuration.
    void MoveOutlineAt(int index, eng::Ease ease, float duration);
    // The first row of that name (compared in lower case when caseIgnored); an unknown name is logged
    // and leaves the outline where it is.
    void MoveOutlineAt(std::string_view itemName, bool caseIgnored);
    void RollOut();
    void RollBack();
    // The row the outline marks; none when the tab has no rows.
    const Item* GetCurrentInfo() const;
    // The ease of the last outline move (for the tests).
    eng::Ease lastEase() const { return _lastEase; }

private:
    eng::Ref<eng::RectTransform> _transform;
    eng::Ref<eng::RectTransform> _outline;
    eng::Ref<eng::RectTransform> _itemPrefab;
    eng::Ref<eng::GridLayoutGroup> _grid;
    std::vector<Item> _items;
    int _currentIndex = 0;
    eng::Ease _lastEase = eng::Ease::OutCubic;
};
