/*
 * Describes the UI components to the type registry. The first part gives the enumerators of the UI
 * enums their text names, and a reader for RectOffset handles its four sides as a JSON object.
 * RegisterUiTypes then adds each component under a string name with pointers to its registered
 * members. The specialisations stand ahead of that function because a template must be specialised
 * before its first use that would instantiate it.
 */
#include "engine/ui/UiTypes.h"

#include "engine/reflect/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace eng {

// Each of these tables is a function-local static: it is built on the first call, and later calls
// return a reference to the same vector. The names are views of string literals, so they stay
// valid for the whole run.
template <>
struct EnumNames<CanvasRenderMode> {
    static const std::vector<std::pair<CanvasRenderMode, std::string_view>>& Get() {
        static const std::vector<std::pair<CanvasRenderMode, std::string_view>> n{
            {CanvasRenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
            {CanvasRenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"},
            {CanvasRenderMode::WorldSpace, "WorldSpace"}};
        return n;
    }
};
// ScaleMode is nested in CanvasScaler, so the specialisation names it through its class. A new
// enumerator needs its own pair here, as the compiler does not check the list for completeness.
template <>
struct EnumNames<CanvasScaler::ScaleMode> {
    static const std::vector<std::pair<CanvasScaler::ScaleMode, std::string_view>>& Get() {
        static const std::vector<std::pair<CanvasScaler::ScaleMode, std::string_view>> n{
            {CanvasScaler::ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
            {CanvasScaler::ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"}};
        return n;
    }
};
// A separate table from the one for ScaleMode, since the specialisation is chosen by the enum type
// even though both belong to CanvasScaler.
template <>
struct EnumNames<CanvasScaler::MatchMode> {
    static const std::vector<std::pair<CanvasScaler::MatchMode, std::string_view>>& Get() {
        static const std::vector<std::pair<CanvasScaler::MatchMode, std::string_view>> n{
            {CanvasScaler::MatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
            {CanvasScaler::MatchMode::Expand, "Expand"},
            {CanvasScaler::MatchMode::Shrink, "Shrink"}};
        return n;
    }
};
// Three rows by three columns. Each value is paired with its name explicitly, so the table does
// not depend on the numeric order of the enumerators.
template <>
struct EnumNames<TextAnchor> {
    static const std::vector<std::pair<TextAnchor, std::string_view>>& Get() {
        static const std::vector<std::pair<TextAnchor, std::string_view>> n{
            {TextAnchor::UpperLeft, "UpperLeft"},     {TextAnchor::UpperCenter, "UpperCenter"},
            {TextAnchor::UpperRight, "UpperRight"},   {TextAnchor::MiddleLeft, "MiddleLeft"},
            {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
            {TextAnchor::LowerLeft, "LowerLeft"},     {TextAnchor::LowerCenter, "LowerCenter"},
            {TextAnchor::LowerRight, "LowerRight"}};
        return n;
    }
};
// The text is spelled exactly like the enumerator. Renaming an enumerator does not change the
// string, so stored names can stay stable across such a rename.
template <>
struct EnumNames<Image::Type> {
    static const std::vector<std::pair<Image::Type, std::string_view>>& Get() {
        static const std::vector<std::pair<Image::Type, std::string_view>> n{{Image::Type::Simple, "Simple"},
                                                                           {Image::Type::Sliced, "Sliced"},
                                                                           {Image::Type::Tiled, "Tiled"},
                                                                           {Image::Type::Filled, "Filled"}};
        return n;
    }
};
template <>
struct EnumNames<Image::FillMethod> {
    static const std::vector<std::pair<Image::FillMethod, std::string_view>>& Get() {
        static const std::vector<std::pair<Image::FillMethod, std::string_view>> n{
            {Image::FillMethod::Horizontal, "Horizontal"}, {Image::FillMethod::Vertical, "Vertical"},
            {Image::FillMethod::Radial90, "Radial90"},     {Image::FillMethod::Radial180, "Radial180"},
            {Image::FillMethod::Radial360, "Radial360"}};
        return n;
    }
};
template <>
struct EnumNames<GridLayoutGroup::Constraint> {
    static const std::vector<std::pair<GridLayoutGroup::Constraint, std::string_view>>& Get() {
        static const std::vector<std::pair<GridLayoutGroup::Constraint, std::string_view>> n{
            {GridLayoutGroup::Constraint::Flexible, "Flexible"},
            {GridLayoutGroup::Constraint::FixedColumnCount, "FixedColumnCount"},
            {GridLayoutGroup::Constraint::FixedRowCount, "FixedRowCount"}};
        return n;
    }
};
// Covers the four content types that InputField::Type switches over. A new type needs a pair here
// as well as a case there; without a case, the switch would let every character through.
template <>
struct EnumNames<InputField::ContentType> {
    static const std::vector<std::pair<InputField::ContentType, std::string_view>>& Get() {
        static const std::vector<std::pair<InputField::ContentType, std::string_view>> n{
            {InputField::ContentType::Standard, "Standard"},
            {InputField::ContentType::IntegerNumber, "IntegerNumber"},
            {InputField::ContentType::DecimalNumber, "DecimalNumber"},
            {InputField::ContentType::Pin, "Pin"}};
        return n;
    }
};
// Lists the four directions in the order Scrollbar declares them.
template <>
struct EnumNames<Scrollbar::Direction> {
    static const std::vector<std::pair<Scrollbar::Direction, std::string_view>>& Get() {
        static const std::vector<std::pair<Scrollbar::Direction, std::string_view>> n{
            {Scrollbar::Direction::LeftToRight, "LeftToRight"},
            {Scrollbar::Direction::RightToLeft, "RightToLeft"},
            {Scrollbar::Direction::BottomToTop, "BottomToTop"},
            {Scrollbar::Direction::TopToBottom, "TopToBottom"}};
        return n;
    }
};

namespace detail {
template <>
struct RecordFields<RectOffset> {
    // Returns an empty string on success and a message otherwise. Sides missing from the object
    // keep the value they had, and unknown keys are ignored, so {"left": 4} changes only the left
    // side.
    static std::string Read(RectOffset& r, const nlohmann::json& j, FieldContext& ctx) {
        if (!j.is_object()) return KindError("{left, right, top, bottom}", j);
        // Pairs each key with a member pointer so that one loop serves all four sides. Reading
        // stops at the first failure, with the key put in front of the message, as in "top: ...".
        // Sides read before it have already been written.
        for (auto [key, member] : {std::pair{"left", &RectOffset::left}, std::pair{"right", &RectOffset::right},
                                   std::pair{"top", &RectOffset::top}, std::pair{"bottom", &RectOffset::bottom}})
            if (auto it = j.find(key); it != j.end())
                if (auto e = ReadValue(r.*member, *it, ctx); !e.empty()) return std::string(key) + ": " + e;
        return {};
    }
};
}  // namespace detail

// Fields are bound as plain data members, so a write through such a pointer skips the class's
// setters and raises no event. The comments below note where that matters. The string names are
// separate from the C++ names: renaming a member leaves its registered name as it was.
void RegisterUiTypes(Registry& r) {
    // Writing these members directly does not move the transform; Apply does that, from Awake and
    // from the layout pass. drivenByCanvas is left out of the list, as it is state that the canvas
    // controls.
    r.Add<RectTransform>("RectTransform", {.priority = -100, .onePerObject = true})
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
    // Declares that a canvas goes together with a RectTransform, as Image and Text do below.
    r.Add<Canvas>("Canvas", {.onePerObject = true})
        .Requires<RectTransform>()
        .Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("sortingLayerName", &Canvas::sortingLayerName)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("planeDistance", &Canvas::planeDistance);
    // uiScaleMode and screenMatchMode are the enum settings here, with their names in the tables
    // above.
    r.Add<CanvasScaler>("CanvasScaler", {.onePerObject = true})
        .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("scaleFactor", &CanvasScaler::scaleFactor);
    // Passes no options, so unlike the canvas types above it does not ask for onePerObject.
    r.Add<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    r.Add<Image>("Image", {.onePerObject = true})
        .Requires<RectTransform>()
        .Field("color", &Image::color)
        .Field("raycastTarget", &Image::raycastTarget)
        .Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount)
        .Field("preserveAspect", &Image::preserveAspect);
    r.Add<Text>("Text", {.onePerObject = true})
        .Requires<RectTransform>()
        .Field("color", &Text::color)
        .Field("raycastTarget", &Text::raycastTarget)
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("richText", &Text::richText)
        .Field("bestFit", &Text::bestFit)
        .Field("minSize", &Text::minSize)
        .Field("maxSize", &Text::maxSize);
    // interactable and targetGraphic are inherited, so &Button::interactable has the type bool
    // Selectable::*, and Field has to accept pointers to base class members. Press is the one
    // method registered in this function; it repeats the interactable check, so calling it by name
    // cannot click a disabled button.
    r.Add<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("targetGraphic", &Button::targetGraphic)
        .Field("onClick", &Button::onClick)
        .Method("Press", &Button::Press);
    r.Add<ToggleGroup>("ToggleGroup").Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    // A direct write to isOn bypasses Set, so neither the group nor onValueChanged hears of it.
    // Awake then shows or hides the graphic to match the value.
    r.Add<Toggle>("Toggle")
        .Field("interactable", &Toggle::interactable)
        .Field("isOn", &Toggle::isOn)
        .Field("group", &Toggle::group)
        .Field("graphic", &Toggle::graphic)
        .Field("targetGraphic", &Toggle::targetGraphic)
        .Field("onValueChanged", &Toggle::onValueChanged);
    // A value written here is taken as it is; clamping to the limits and rounding to whole numbers
    // happen in Slider::Set.
    r.Add<Slider>("Slider")
        .Field("interactable", &Slider::interactable)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("value", &Slider::value)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("onValueChanged", &Slider::onValueChanged);
    // For a bar assigned to a ScrollRect, value is overwritten on each LateUpdate, and size too
    // whenever the content has a height, so values given here matter mainly for bars used on their
    // own.
    r.Add<Scrollbar>("Scrollbar")
        .Field("direction", &Scrollbar::direction)
        .Field("value", &Scrollbar::value)
        .Field("size", &Scrollbar::size)
        .Field("handleRect", &Scrollbar::handleRect);
    r.Add<Mask>("Mask").Field("showMaskGraphic", &Mask::showMaskGraphic);
    // The normalized positions are not fields, because they are computed from the content's
    // anchored position. The viewport may be left empty, in which case the object's own rect
    // serves as the view.
    r.Add<ScrollRect>("ScrollRect")
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("verticalScrollbar", &ScrollRect::verticalScrollbar)
        .Field("autoHideVerticalScrollbar", &ScrollRect::autoHideVerticalScrollbar);
    // Text set through this field does not pass the content type filter or the character limit,
    // which apply only in Type. Focus is private runtime state and is not registered.
    r.Add<InputField>("InputField")
        .Field("interactable", &InputField::interactable)
        .Field("text", &InputField::text)
        .Field("contentType", &InputField::contentType)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit);
    r.Add<LayoutElement>("LayoutElement").Field("ignoreLayout", &LayoutElement::ignoreLayout);
    r.Add<HorizontalLayoutGroup>("HorizontalLayoutGroup")
        .Field("padding", &HorizontalLayoutGroup::padding)
        .Field("spacing", &HorizontalLayoutGroup::spacing)
        .Field("childAlignment", &HorizontalLayoutGroup::childAlignment);
    r.Add<VerticalLayoutGroup>("VerticalLayoutGroup")
        .Field("padding", &VerticalLayoutGroup::padding)
        .Field("spacing", &VerticalLayoutGroup::spacing)
        .Field("childAlignment", &VerticalLayoutGroup::childAlignment);
    r.Add<GridLayoutGroup>("GridLayoutGroup")
        .Field("padding", &GridLayoutGroup::padding)
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount)
        .Field("childAlignment", &GridLayoutGroup::childAlignment);
    // Registered by name only, with no fields to set.
    r.Add<EventSystem>("EventSystem", {.onePerObject = true});
}

}  // namespace eng
