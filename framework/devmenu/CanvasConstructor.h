#pragma once
// Simple UI built from code at run time, without packed templates: canvases, rows and columns, texts,
// buttons, toggles, a scroll view and an input field, each with fixed layout numbers and colours. The
// developer menu and its access gate are built with it.
//
// Every builder makes objects that carry a UI rectangle and parents them under the given parent keeping
// their local values. The engine's layout groups place children but do not size them, so controls
// come with a size of their own (a control fits a 70-unit row with its 5-unit margins).
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Delegate.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace Quillo {

// Anchors as fractions of the parent: (xMin, yMin) to (xMax, yMax).
struct AnchorBox {
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

class CanvasConstructor {
public:
    // The look and event of a constructed toggle: the flag covers the left half in green when on and
    // the right half in red when off.
    class ChangeToggle {
    public:
        using Handler = eng::Delegate<ChangeToggle&, bool>;

        ChangeToggle(eng::Image* background, eng::Text* label, eng::Toggle* toggle);

        // Held as handles, not owned.
        eng::Ref<eng::Image> background;  // the flag
        eng::Ref<eng::Text> label;
        eng::Ref<eng::Toggle> toggle;
        // Raised after the look changed. A handler that throws ends the raise and reaches the toggle's
        // event, which logs it.
        eng::Event<ChangeToggle&, bool> OnChangeEvent;

        void OnChange(bool isOn);
        void AddOnChangeEvent(Handler handler) { OnChangeEvent.Add(std::move(handler)); }
        void RemoveOnChangeEvent(const Handler& handler) { OnChangeEvent.Remove(handler); }
    };

    // Flag colours (RGBA 0..255) and the button's colour.
    static constexpr eng::Color32 kToggleOnColor{150, 220, 160, 255};
    static constexpr eng::Color32 kToggleOffColor{215, 160, 160, 255};
    static constexpr eng::Color32 kButtonColor{255, 255, 255, 175};
    // The size controls get, in canvas units.
    static constexpr eng::Vector2 kControlSize{160, 60};

    // Makes the window object `nameObj` under the canvas, stretched over it.
    CanvasConstructor(std::string nameObj, eng::RectTransform* canvasRect);
    virtual ~CanvasConstructor() = default;
    CanvasConstructor(const CanvasConstructor&) = delete;
    CanvasConstructor& operator=(const CanvasConstructor&) = delete;

    // The window object and its rectangle; held as handles (the scene owns them).
    eng::Ref<eng::GameObject> baseObject;
    eng::Ref<eng::RectTransform> baseTran;

    // The font resource of every constructed text.
    static inline std::string defaultFont = "Arial.ttf";

    // Object `nameObj` with a canvas in `renderMode`, a scaler that scales with the screen size (expand)
    // and a raycaster; `rectTransform` receives its rectangle. The object joins the active scene.
    static eng::Canvas* CreateCanvas(std::string nameObj, eng::CanvasRenderMode renderMode,
                                     eng::RectTransform*& rectTransform);
    // "SimpleCanvas": an overlay at sorting order -500, reference resolution 700 x 700.
    static eng::RectTransform* CreateSimpleCanvas();

    static eng::GameObject* AddObject(std::string name, eng::RectTransform* parent,
                                      eng::RectTransform*& rectTran);
    // Then pivot, anchors, anchored position (rect.x, rect.y) and size (rect.width, rect.height).
    static eng::GameObject* AddObject(std::string name, eng::RectTransform* parent,
                                      eng::RectTransform*& rectTran, AnchorBox anchors, eng::Rect rect,
                                      float pivotX, float pivotY);
    static eng::GameObject* AddObject(std::string name, eng::RectTransform* parent, AnchorBox anchors,
                                      eng::Rect rect, float pivotX, float pivotY);

    // "Horizontal": a row with spacing 10 and margins 5, as wide as its parent and 70 high.
    static eng::RectTransform* AddHorizontal(eng::RectTransform* parent);
    // The same placed across the top of its parent: pivot (0.5, 1), anchors (0, 1) to (1, 1),
    // position (0, -positionY), size (0, height).
    static eng::RectTransform* AddHorizontal(eng::RectTransform* parent, float height, float positionY);
    // "Vertical": a column with a vertical layout group at its defaults.
    static eng::RectTransform* AddVertical(eng::RectTransform* parent);

    // "Text" placed as by AddObject: the default font, best fit, black, middle centre.
    static eng::Text* AddText(eng::RectTransform* parent, AnchorBox anchors, eng::Rect rect, float pivotX,
                              float pivotY);
    static eng::Text* AddText(eng::RectTransform* parent, eng::Vector2 anchorMin, eng::Vector2 anchorMax,
                              float height);
    // A line across the parent's width at (0, -positionY), `height` high.
    static eng::Text* AddText(std::string label, eng::RectTransform* parent, float height, float positionY);

    // "Button": an almost white image, a button and a label stretched over it. A click calls `onClick`.
    static eng::Button* AddButton(eng::RectTransform* parent, std::string label, eng::Delegate<> onClick);
    // "Toggle" with its flag and label; `onChange` hears the changes the user makes, not the initial state.
    static eng::Toggle* AddToggle(eng::RectTransform* parent, std::string label, bool isOn,
                                  ChangeToggle::Handler onChange);
    // "RectView": a vertical scroll view that is its own viewport, with a mask and the content
    // "Content" (`contentHeight` high) across its top. Returns the content; `viewTran` receives the view.
    static eng::RectTransform* AddRectView(eng::RectTransform* parent, float contentHeight,
                                           eng::RectTransform*& viewTran);
    // "InputField": an image and an input field whose text is a stretched text with rich text off.
    static eng::InputField* AddInputField(eng::RectTransform* parent);

    // The toggle's look and event made by AddToggle (null for other toggles).
    static std::shared_ptr<ChangeToggle> ChangeToggleOf(const eng::Toggle* toggle);

    // Keeps `window` alive as long as its window object (its callbacks are bound to that object).
    static void KeepWithObject(std::shared_ptr<CanvasConstructor> window);
};

}  // namespace Quillo
