/*
 * Implements scrolling of a content rect inside a view, and text entry for input fields. The
 * scroll position is not stored separately: it is derived from the content's anchored position and
 * the overflow, so dragging, the setters and the scrollbar all read the same source. The input
 * field edits its text only while focused, and reports changes and the end of the edit through
 * events.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

// Content 500 high in a view 300 high overflows by 200. Content that fits, or a missing rect,
// gives 0, which callers treat as nothing to scroll.
Vector2 ScrollRect::Overflow() const {
    const RectTransform* c = content.Get();
    const RectTransform* v = View();
    if (!c || !v) return {};
    const Vector2 cs = c->Size(), vs = v->Size();
    return {std::max(0.0f, cs.x - vs.x), std::max(0.0f, cs.y - vs.y)};
}

// The content's position is measured by its anchored position: y = 0 shows its top, y = overflow its bottom
// (content anchored and pivoted at the top of the view, as scroll content is).
float ScrollRect::VerticalNormalizedPosition() const {
    const RectTransform* c = content.Get();
    const float over = Overflow().y;
    // Content that fits counts as being at the top; this also avoids dividing by zero. With an
    // overflow of 200, y = 50 gives 1 - 0.25 = 0.75.
    if (!c || over <= 0) return 1;
    return math::Clamp01(1 - c->anchoredPosition.y / over);
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
    RectTransform* c = content.Get();
    if (!c) return;
    const float over = Overflow().y;
    c->SetAnchoredPosition({c->anchoredPosition.x, over * (1 - math::Clamp01(v))});
}

float ScrollRect::HorizontalNormalizedPosition() const {
    const RectTransform* c = content.Get();
    const float over = Overflow().x;
    if (!c || over <= 0) return 0;
    // Content moves left to reveal its right side, so x runs from 0 down to -overflow and needs
    // the sign flipped: x = -50 of 200 gives 0.25.
    return math::Clamp01(-c->anchoredPosition.x / over);
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    RectTransform* c = content.Get();
    if (!c) return;
    c->SetAnchoredPosition({-Overflow().x * math::Clamp01(v), c->anchoredPosition.y});
}

void ScrollRect::OnBeginDrag(PointerEventData&) {}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* c = content.Get();
    if (!c) return;
    // Converts the pointer delta into the content's units: at scale 2, a delta of 10 moves it 5. A
    // zero scale falls back to 1 to avoid a division by zero.
    const float scale = transform().LossyScale().x != 0 ? transform().LossyScale().x : 1;
    Vector2 p = c->anchoredPosition;
    const Vector2 over = Overflow();
    if (horizontal) p.x = std::clamp(p.x + data.delta.x / scale, -over.x, 0.0f);
    if (vertical) p.y = std::clamp(p.y + data.delta.y / scale, 0.0f, over.y);
    c->SetAnchoredPosition(p);
}

void ScrollRect::LateUpdate() {
    Scrollbar* bar = verticalScrollbar.Get();
    if (!bar) return;
    const RectTransform* c = content.Get();
    const RectTransform* v = View();
    if (c && v && c->Height() > 0) bar->size = math::Clamp01(v->Height() / c->Height());
    // Writes the field rather than calling SetValue, so following the content does not raise the
    // bar's onValueChanged.
    bar->value = VerticalNormalizedPosition();
    if (autoHideVerticalScrollbar) bar->gameObject().SetActive(Overflow().y > 0);
}

void InputField::Type(std::string_view typed) {
    if (!focused_) return;
    const std::string before = text;
    for (char ch : typed) {
        // Unsigned, so that UTF-8 bytes from 0x80 up pass the control character test below instead
        // of comparing as negative.
        const auto c = static_cast<unsigned char>(ch);
        if (characterLimit > 0 && static_cast<int>(text.size()) >= characterLimit) break;
        const bool digit = c >= '0' && c <= '9';
        switch (contentType) {
            case ContentType::IntegerNumber:
                // Here `continue` drops the character and moves to the next one, while `break`
                // only leaves the switch and reaches the append. A minus is accepted only as the
                // first character.
                if (!digit && !(c == '-' && text.empty())) continue;
                break;
            case ContentType::DecimalNumber:
                if (!digit && c != '.' && !(c == '-' && text.empty())) continue;
                break;
            case ContentType::Pin:
                if (!digit) continue;
                break;
            case ContentType::Standard:
                if (c < 0x20 && c != '\t') continue;
                break;
        }
        text += ch;
    }
    // One event per call however many characters were typed, and none if all were dropped.
    if (text != before) onValueChanged.Invoke(text);
}

void InputField::Backspace() {
    if (!focused_ || text.empty()) return;
    // Remove a whole UTF-8 character.
    std::size_t cut = text.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.erase(cut);
    onValueChanged.Invoke(text);
}

void InputField::Submit() {
    if (!focused_) return;
    // Cleared before the event, so a listener that calls Submit again does not raise onEndEdit
    // twice.
    focused_ = false;
    onEndEdit.Invoke(text);
}

}  // namespace eng
