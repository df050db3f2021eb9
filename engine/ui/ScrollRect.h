#pragma once
// Scroll views, rectangular masks and input fields.
#include <string>

#include "engine/reflect/SceneEvent.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace eng {

class RectTransform;

// Children are visible and hit only inside this rect.
class Mask : public Component {
public:
    bool showMaskGraphic = true;
};

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public ICancelsClickOnDrag {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // none: this object is its own viewport
    bool horizontal = true;
    bool vertical = true;
    Ref<Scrollbar> verticalScrollbar;
    bool autoHideVerticalScrollbar = false;

    // 0 = bottom (or left), 1 = top (or right), of the content's overflow.
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData&) override {}
    void LateUpdate() override;  // keeps the scrollbar in step

private:
    RectTransform* View() const;
    Vector2 Overflow() const;  // content size beyond the view, never negative
};

class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Pin };
    std::string text;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // 0 = none
    SceneEvent<std::string> onValueChanged;
    SceneEvent<std::string> onEndEdit;

    bool IsFocused() const { return focused_; }
    void Focus() { focused_ = IsInteractable(); }
    // Typed text (UTF-8); characters the content type does not allow are dropped.
    void Type(std::string_view typed);
    void Backspace();
    // Ends the edit (submit or leaving the field): raises onEndEdit.
    void Submit();
    void SetTextWithoutNotify(std::string t) { text = std::move(t); }
    void OnPointerClick(PointerEventData&) override { Focus(); }

private:
    bool focused_ = false;
};

}  // namespace eng
