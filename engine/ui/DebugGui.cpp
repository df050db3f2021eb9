/*
 * Records the widgets declared in a frame as commands, answers them at once from that frame's
 * pointer, and later turns the commands into draw items. BeginFrame must come first, since it
 * resets the list and samples the pointer. A widget call then places its rectangle in the
 * innermost scroll view, tests the pointer against it and pushes a command. CollectDrawItems reads
 * those commands afterwards without changing them, so it can run again for a redraw.
 */
#include "engine/ui/DebugGui.h"

#include <algorithm>

#include "engine/render/DrawList.h"

namespace eng {
namespace {
// Half-open, so a point on the edge shared by two adjoining rectangles belongs to one of them
// only.
bool Inside(const Rect& r, Vector2 p) { return p.x >= r.x && p.x < r.xMax() && p.y >= r.y && p.y < r.yMax(); }
}  // namespace

void DebugGui::BeginFrame(const PointerSample& pointer, float screenHeight) {
    count_ = 0;
    // A scroll view left open in the last frame must not offset this frame's widgets.
    scrolls_.clear();
    // Saved before pointer_ is overwritten: the difference is the drag movement that
    // BeginScrollView applies.
    lastPointer_ = pointer_;
    // Flips y to the top-left origin: 100 from the bottom of a 600 pixel screen becomes 500.
    pointer_ = {pointer.position.x, screenHeight - pointer.position.y};
    down_ = pointer.down;
    held_ = pointer.held;
    up_ = pointer.up;
    // Kept after the press frame, so that clicks, sliders and scroll drags can ask where the press
    // began.
    if (down_) pressAt_ = pointer_;
}

// With a view at (100, 50) scrolled by (0, 30), a widget at (10, 40) lands at (110, 60). The
// stored view is already placed, so the innermost entry is enough for nested views.
Rect DebugGui::Place(Rect r) const {
    if (scrolls_.empty()) return r;
    const ScrollState& s = scrolls_.back();
    return {s.view.x + r.x - s.scroll.x, s.view.y + r.y - s.scroll.y, r.width, r.height};
}

bool DebugGui::Visible(const Rect& placed) const {
    if (scrolls_.empty()) return true;
    const Rect& v = scrolls_.back().view;
    return placed.xMax() > v.x && placed.x < v.xMax() && placed.yMax() > v.y && placed.y < v.yMax();
}

// The reference holds only until the next Push, which may grow the vector and move its entries.
// For a widget out of view it is dropped_, so callers can write to the result without a check.
DebugGuiCommand& DebugGui::Push(DebugGuiCommand::Kind kind, Rect placed, std::string_view text, float value, bool on) {
    if (!Visible(placed)) return dropped_;
    if (count_ == commands_.size()) commands_.emplace_back();
    DebugGuiCommand& c = commands_[count_++];
    c.kind = kind;
    c.rect = placed;
    c.text.assign(text);
    c.value = value;
    // Entries are reused between frames, so a former slider's range has to be reset.
    c.min = 0;
    c.max = 1;
    c.on = on;
    c.fontSize = fontSize;
    c.clip = scrolls_.empty() ? Rect{} : scrolls_.back().view;
    return c;
}

// Expects a rectangle that is already placed. Both press and release must lie inside it, so
// sliding onto a button or off it does not click.
bool DebugGui::Clicked(Rect placed) const {
    if (!up_ || !Inside(placed, pointer_) || !Inside(placed, pressAt_)) return false;
    // Inside a scroll view the pointer must also be inside the view.
    return scrolls_.empty() || Inside(scrolls_.back().view, pointer_);
}

bool DebugGui::Button(Rect r, std::string_view text) {
    const Rect placed = Place(r);
    Push(DebugGuiCommand::Kind::Button, placed, text);
    return Visible(placed) && Clicked(placed);
}

bool DebugGui::Toggle(Rect r, bool value, std::string_view text) {
    const Rect placed = Place(r);
    // Worked out before the push, so the new state is drawn in the same frame as the click.
    const bool next = (Visible(placed) && Clicked(placed)) ? !value : value;
    Push(DebugGuiCommand::Kind::Toggle, placed, text, 0, next);
    return next;
}

void DebugGui::Label(Rect r, std::string_view text) { Push(DebugGuiCommand::Kind::Label, Place(r), text); }

void DebugGui::Box(Rect r, std::string_view text) { Push(DebugGuiCommand::Kind::Box, Place(r), text); }

float DebugGui::HorizontalSlider(Rect r, float value, float min, float max) {
    const Rect placed = Place(r);
    // Tests where the press began, not where the pointer is, so a drag keeps hold after leaving
    // the rectangle. The width test guards the division.
    if (Visible(placed) && (held_ || down_) && Inside(placed, pressAt_) && placed.width > 0) {
        // For x 100, width 200 and the pointer at 150, t is 0.25; a range of 0 to 10 then gives
        // 2.5.
        const float t = math::Clamp01((pointer_.x - placed.x) / placed.width);
        value = min + (max - min) * t;
    }
    // A reversed range (min above max) is allowed, but std::clamp needs ordered bounds. This also
    // limits a value passed in from outside the range.
    value = std::clamp(value, std::min(min, max), std::max(min, max));
    DebugGuiCommand& c = Push(DebugGuiCommand::Kind::Slider, placed, {}, value);
    c.min = min;
    c.max = max;
    return value;
}

Vector2 DebugGui::BeginScrollView(Rect view, Vector2 scroll, Rect content) {
    const Rect placed = Place(view);
    // The press frame is left out because lastPointer_ still holds the position before the press,
    // and the content would jump. Subtracting makes the content follow the pointer: moving up 20
    // pixels adds 20 to scroll.y.
    if (held_ && !down_ && Inside(placed, pressAt_)) scroll = scroll - (pointer_ - lastPointer_);
    // Content 500 wide in a view of 300 scrolls from 0 to 200; content smaller than the view stays
    // at 0.
    scroll.x = std::clamp(scroll.x, 0.0f, std::max(0.0f, content.width - view.width));
    scroll.y = std::clamp(scroll.y, 0.0f, std::max(0.0f, content.height - view.height));
    // Pushed before its own scroll state, so the view itself is clipped by the enclosing one.
    Push(DebugGuiCommand::Kind::ScrollView, placed, {});
    scrolls_.push_back({placed, scroll});  // a few levels at most; kept capacity after the first frame
    return scroll;
}

void DebugGui::EndScrollView() {
    // An unmatched call is ignored.
    if (!scrolls_.empty()) scrolls_.pop_back();
}

namespace {

// The default skin: dark translucent boxes and buttons, white text.
constexpr Color kBox{0.1f, 0.1f, 0.1f, 0.7f};
constexpr Color kButton{0.32f, 0.32f, 0.34f, 0.92f};
constexpr Color kTrack{0.45f, 0.45f, 0.47f, 0.9f};
constexpr Color kThumb{0.85f, 0.85f, 0.87f, 1.0f};
constexpr Color kInk = Color::White();

enum Anchor : std::uint8_t { UpperLeft = 0, UpperCenter = 1, MiddleLeft = 3, MiddleCenter = 4 };

struct GuiItems {
    DrawList& list;
    float screenHeight;
    std::uint64_t sequence = 0;

    // On a 600 pixel screen a rectangle at y 10 with height 20 spans 570 to 590 from the bottom.
    // The corners run bottom left, bottom right, top right, top left. The returned reference holds
    // only until the next item is added.
    DrawItem& Add(const Rect& r, const Rect& clip, Color color) {
        DrawItem& item = list.items.emplace_back();
        item.kind = DrawKind::Custom;
        // Top-left rows to bottom-up pixels.
        const float y0 = screenHeight - r.yMax(), y1 = screenHeight - r.y;
        item.corners = {Vector2{r.x, y0}, Vector2{r.xMax(), y0}, Vector2{r.xMax(), y1}, Vector2{r.x, y1}};
        item.color = color;
        item.sortingLayerRank = OverlayRank::DebugGui;
        item.creationOrder = sequence++;
        // Zero width means no clip, so the item's own default stays.
        if (clip.width > 0) item.clip = {clip.x, screenHeight - clip.yMax(), clip.width, clip.height};
        return item;
    }
    void Text(const Rect& r, const Rect& clip, std::string_view text, int size, std::uint8_t anchor) {
        if (text.empty()) return;
        DrawItem& item = Add(r, clip, kInk);
        item.text = text;
        item.fontSize = size;
        item.richText = true;
        item.textAnchor = anchor;
    }
};

}  // namespace

void DebugGui::CollectDrawItems(DrawList& list, float screenHeight) const {
    GuiItems out{list, screenHeight};
    for (const DebugGuiCommand& c : Commands()) {
        const Rect& r = c.rect;
        switch (c.kind) {
            case DebugGuiCommand::Kind::Box:
                out.Add(r, c.clip, kBox);
                out.Text(r, c.clip, c.text, c.fontSize, UpperCenter);
                break;
            case DebugGuiCommand::Kind::Button:
                out.Add(r, c.clip, kButton);
                out.Text(r, c.clip, c.text, c.fontSize, MiddleCenter);
                break;
            case DebugGuiCommand::Kind::Toggle: {
                // The check box is a centred square of at most 16 pixels: in a row 30 high it
                // starts 7 pixels down.
                const float side = std::min(r.height, 16.0f);
                const Rect check{r.x, r.y + (r.height - side) / 2, side, side};
                out.Add(check, c.clip, kButton);
                // The mark is half the box's size, inset by a quarter on each side.
                if (c.on) out.Add({check.x + side / 4, check.y + side / 4, side / 2, side / 2}, c.clip, kThumb);
                out.Text({r.x + side + 4, r.y, std::max(0.0f, r.width - side - 4), r.height}, c.clip, c.text,
                         c.fontSize, MiddleLeft);
                break;
            }
            case DebugGuiCommand::Kind::Label: out.Text(r, c.clip, c.text, c.fontSize, UpperLeft); break;
            case DebugGuiCommand::Kind::Slider: {
                out.Add({r.x, r.y + r.height / 2 - 2, r.width, 4}, c.clip, kTrack);
                const float span = c.max - c.min;
                // An empty range puts the thumb at the start instead of dividing by zero. A
                // reversed one works, as both differences change sign.
                const float t = span != 0 ? math::Clamp01((c.value - c.min) / span) : 0;
                const float thumb = std::min(10.0f, r.width);
                // The thumb travels the width less its own, so it stays inside the rectangle: at
                // width 200 and t 0.5 it starts 95 pixels in.
                out.Add({r.x + t * (r.width - thumb), r.y, thumb, r.height}, c.clip, kThumb);
                break;
            }
            case DebugGuiCommand::Kind::ScrollView: break;  // only its contents show
        }
    }
}

}  // namespace eng
