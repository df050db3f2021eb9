#include "engine/ui/DebugGui.h"

#include <algorithm>

namespace eng {
namespace {
bool Inside(const Rect& r, Vector2 p) { return p.x >= r.x && p.x < r.xMax() && p.y >= r.y && p.y < r.yMax(); }
}  // namespace

void DebugGui::BeginFrame(const PointerSample& pointer, float screenHeight) {
    commands_.clear();
    scrolls_.clear();
    lastPointer_ = pointer_;
    pointer_ = {pointer.position.x, screenHeight - pointer.position.y};
    down_ = pointer.down;
    held_ = pointer.held;
    up_ = pointer.up;
    if (down_) pressAt_ = pointer_;
}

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

void DebugGui::Push(DebugGuiCommand::Kind kind, Rect placed, std::string_view text, float value, bool on) {
    if (!Visible(placed)) return;
    commands_.push_back({kind, placed, std::string(text), value, on, fontSize});
}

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
    const bool next = (Visible(placed) && Clicked(placed)) ? !value : value;
    Push(DebugGuiCommand::Kind::Toggle, placed, text, 0, next);
    return next;
}

void DebugGui::Label(Rect r, std::string_view text) { Push(DebugGuiCommand::Kind::Label, Place(r), text); }

void DebugGui::Box(Rect r, std::string_view text) { Push(DebugGuiCommand::Kind::Box, Place(r), text); }

float DebugGui::HorizontalSlider(Rect r, float value, float min, float max) {
    const Rect placed = Place(r);
    if (Visible(placed) && (held_ || down_) && Inside(placed, pressAt_) && placed.width > 0) {
        const float t = math::Clamp01((pointer_.x - placed.x) / placed.width);
        value = min + (max - min) * t;
    }
    value = std::clamp(value, std::min(min, max), std::max(min, max));
    Push(DebugGuiCommand::Kind::Slider, placed, {}, value);
    return value;
}

Vector2 DebugGui::BeginScrollView(Rect view, Vector2 scroll, Rect content) {
    const Rect placed = Place(view);
    if (held_ && !down_ && Inside(placed, pressAt_)) scroll = scroll - (pointer_ - lastPointer_);
    scroll.x = std::clamp(scroll.x, 0.0f, std::max(0.0f, content.width - view.width));
    scroll.y = std::clamp(scroll.y, 0.0f, std::max(0.0f, content.height - view.height));
    Push(DebugGuiCommand::Kind::ScrollView, placed, {});
    scrolls_.push_back({placed, scroll});
    return scroll;
}

void DebugGui::EndScrollView() {
    if (!scrolls_.empty()) scrolls_.pop_back();
}

}  // namespace eng
