#pragma once
// Immediate-mode drawing for developer overlays: widgets are declared every frame in OnGUI() and
// answer from the pointer of that frame. Rectangles are screen pixels with the origin at the top left.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

struct DebugGuiCommand {
    enum class Kind { Box, Button, Toggle, Label, Slider, ScrollView };
    Kind kind = Kind::Box;
    Rect rect{};  // screen pixels, origin top left, after scrolling
    std::string text;
    float value = 0;  // slider value
    float min = 0, max = 1;  // slider range
    bool on = false;  // toggle state
    int fontSize = 14;  // pixels
    Rect clip{};  // the scroll view it is drawn in (same space as `rect`); width 0: none
};

struct DrawList;

class DebugGui {
public:
    // Called by the UI module before the OnGUI hooks of a frame.
    void BeginFrame(const PointerSample& pointer, float screenHeight);

    bool Button(Rect r, std::string_view text);
    // Returns the new state (flipped when clicked).
    bool Toggle(Rect r, bool value, std::string_view text);
    void Label(Rect r, std::string_view text);
    void Box(Rect r, std::string_view text = {});
    float HorizontalSlider(Rect r, float value, float min, float max);
    // Widgets until EndScrollView are offset by -scroll and clipped to `view`; dragging inside the view
    // scrolls (within the content). Returns the new scroll position.
    Vector2 BeginScrollView(Rect view, Vector2 scroll, Rect content);
    void EndScrollView();

    int fontSize = 14;
    // This frame's widgets in declaration order; valid until the next BeginFrame.
    std::span<const DebugGuiCommand> Commands() const { return {commands_.data(), count_}; }
    // This frame's widgets as screen-space draw items above the overlay canvases (their texts point
    // into the commands). `screenHeight` in pixels turns the top-left origin into the bottom-left one.
    void CollectDrawItems(DrawList& list, float screenHeight) const;
    // True when the pointer went up inside the rect this frame, having gone down inside it.
    bool Clicked(Rect r) const;

private:
    Rect Place(Rect r) const;
    bool Visible(const Rect& placed) const;
    DebugGuiCommand& Push(DebugGuiCommand::Kind kind, Rect placed, std::string_view text, float value = 0,
                          bool on = false);

    // Entries past count_ are kept from earlier frames, so that their strings' storage is reused.
    std::vector<DebugGuiCommand> commands_;
    std::size_t count_ = 0;
    DebugGuiCommand dropped_;  // what Push returns for a widget scrolled out of view
    Vector2 pointer_{};       // top-left origin
    Vector2 pressAt_{};       // where the current press began
    Vector2 lastPointer_{};
    bool down_ = false, held_ = false, up_ = false;
    struct ScrollState {
        Rect view;
        Vector2 scroll;
    };
    std::vector<ScrollState> scrolls_;
};

}  // namespace eng
