/*
 * Builds scene objects with a rectangle and UI components, and hands back plain pointers to them
 * while the scene keeps ownership. The builders rest on AddObject, which creates the object and
 * tells the parent's layout group about it, and many then set the rectangle through Place. Plain
 * C++ objects that must outlive the building call, such as a toggle's look or a whole window, are
 * held by small components on the object they serve. Callbacks reach UI parts through handles, or
 * through a pointer whose owner is such a component.
 */
#include "framework/devmenu/CanvasConstructor.h"

#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/LayoutGroup.h"

namespace Quillo {

namespace {

// A control of 60 units plus two margins of 5 gives 70, so a change to one of these numbers or to
// kControlSize has to be matched in the others.
constexpr float kRowHeight = 70;
constexpr float kRowSpacing = 10;
constexpr float kRowMargin = 5;

// Plain objects made by the builders live as long as the object that holds them.
class HeldByObject : public eng::Component {
public:
    // A shared_ptr<void> still destroys its object as the type it was made from, so one list can
    // hold unrelated types.
    std::vector<std::shared_ptr<void>> held;
};

// Owns the look of one toggle. Its presence is also how ChangeToggleOf tells a constructed toggle
// from any other.
class ToggleLook : public eng::Component {
public:
    std::shared_ptr<CanvasConstructor::ChangeToggle> look;
};

// Hands the keys of the keyboard to a focused constructed field: digits, letters and space are typed,
// Backspace deletes, Return ends the edit. (The engine's input has key codes, not typed text.)
class KeyboardEntry : public eng::Component {
public:
    void Update() override {
        auto* field = GetComponent<eng::InputField>();
        if (!field || !field->IsFocused() || !eng::Input::AnyKeyDown()) return;
        // The loop relies on the key codes for space, digits and letters having the same values as
        // the characters, and passes the code on as the character. Letters therefore arrive in
        // lower case, and codes in between, such as '-' or '[', are skipped.
        for (int code = static_cast<int>(eng::KeyCode::Space); code <= static_cast<int>(eng::KeyCode::Z);
             ++code) {
            const bool typed = code == ' ' || (code >= '0' && code <= '9') || (code >= 'a' && code <= 'z');
            if (!typed || !eng::Input::GetKeyDown(static_cast<eng::KeyCode>(code))) continue;
            const char c = static_cast<char>(code);
            field->Type(std::string_view(&c, 1));
        }
        // Characters are typed before these two keys are looked at, so a digit pressed in the same
        // frame as Return is still part of the submitted text.
        if (eng::Input::GetKeyDown(eng::KeyCode::Backspace)) field->Backspace();
        if (eng::Input::GetKeyDown(eng::KeyCode::Return)) field->Submit();
    }
};

eng::Color ColorOf(eng::Color32 c) {
    return c.ToColor();
}

// The size is relative to the span between the anchors: with anchors from 0 to 1, a size of 0
// means as large as the parent, which is what Stretch uses. The fields are written directly, so
// the closing Apply is needed to put them into effect together.
void Place(eng::RectTransform& rt, AnchorBox a, eng::Rect rect, float pivotX, float pivotY) {
    rt.pivot = {pivotX, pivotY};
    rt.anchorMin = {a.xMin, a.yMin};
    rt.anchorMax = {a.xMax, a.yMax};
    rt.anchoredPosition = {rect.x, rect.y};
    rt.sizeDelta = {rect.width, rect.height};
    rt.Apply();
}

void Stretch(eng::RectTransform& rt) {
    Place(rt, {0, 0, 1, 1}, {0, 0, 0, 0}, 0.5f, 0.5f);
}

// The width a child of `parent` gets to fill it (inside its layout margins).
float InnerWidth(const eng::RectTransform* parent) {
    if (!parent) return 0;
    float width = parent->Width();
    // A parent 300 units wide with margins of 5 on both sides leaves 290. Margins wider than the
    // parent give 0, not a negative width.
    if (const auto* g = parent->GetComponent<eng::LayoutGroup>()) width -= g->padding.left + g->padding.right;
    return width > 0 ? width : 0;
}

// Called when a child is added, so that a parent with a layout group places it. Parents without a
// group need nothing.
void MarkLayoutDirty(eng::RectTransform* parent) {
    if (!parent) return;
    if (auto* g = parent->GetComponent<eng::LayoutGroup>()) g->SetDirty();
}

}  // namespace

CanvasConstructor::ChangeToggle::ChangeToggle(eng::Image* background_, eng::Text* label_,
                                              eng::Toggle* toggle_)
    : background(background_), label(label_), toggle(toggle_) {}

void CanvasConstructor::ChangeToggle::OnChange(bool isOn) {
    // The flag is reached through a handle and may be gone; the event below is raised all the
    // same.
    if (eng::Image* flag = background.Get()) {
        if (eng::RectTransform* rt = flag->Rect()) {
            if (isOn)
                rt->SetAnchors({0, 0}, {0.5f, 1});
            else
                rt->SetAnchors({0.5f, 0}, {1, 1});
        }
        flag->color = ColorOf(isOn ? kToggleOnColor : kToggleOffColor);
    }
    if (!OnChangeEvent.Empty()) OnChangeEvent.Raise(*this, isOn);
}

CanvasConstructor::CanvasConstructor(std::string nameObj, eng::RectTransform* canvasRect) {
    eng::RectTransform* rt = nullptr;
    baseObject = AddObject(std::move(nameObj), canvasRect, rt);
    baseTran = rt;
    Stretch(*rt);
}

void CanvasConstructor::KeepWithObject(std::shared_ptr<CanvasConstructor> window) {
    // The object is fetched before the move at the end empties the pointer. The window refers to
    // its object only by handle, so holding the window there makes no ownership cycle, and the
    // hold ends with the object.
    eng::GameObject* object = window ? window->baseObject.Get() : nullptr;
    if (!object) return;
    auto* holder = object->GetComponent<HeldByObject>();
    if (!holder) holder = object->AddComponent<HeldByObject>();
    holder->held.push_back(std::move(window));
}

eng::Canvas* CanvasConstructor::CreateCanvas(std::string nameObj, eng::CanvasRenderMode renderMode,
                                             eng::RectTransform*& rectTransform) {
    eng::GameObject* object = eng::GameObject::Create(std::move(nameObj));
    rectTransform = object->AddComponent<eng::RectTransform>();
    auto* canvas = object->AddComponent<eng::Canvas>();
    canvas->renderMode = renderMode;
    auto* scaler = object->AddComponent<eng::CanvasScaler>();
    scaler->uiScaleMode = eng::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->screenMatchMode = eng::CanvasScaler::MatchMode::Expand;
    // The engine's UI hit-tests every canvas's graphics itself, so no raycaster component is needed.
    canvas->UpdateLayout();
    return canvas;
}

eng::RectTransform* CanvasConstructor::CreateSimpleCanvas() {
    eng::RectTransform* rt = nullptr;
    eng::Canvas* canvas = CreateCanvas("SimpleCanvas", eng::CanvasRenderMode::ScreenSpaceOverlay, rt);
    canvas->sortingOrder = -500;
    canvas->GetComponent<eng::CanvasScaler>()->referenceResolution = {700, 700};
    // CreateCanvas has already laid the canvas out without this reference resolution. A second
    // pass is needed because callers may measure at once, as AccessGateWindow does with its width
    // and height in its constructor.
    canvas->UpdateLayout();
    return rt;
}

eng::GameObject* CanvasConstructor::AddObject(std::string name, eng::RectTransform* parent,
                                              eng::RectTransform*& rectTran) {
    eng::GameObject* object =
        eng::GameObject::Create(std::move(name), parent ? &parent->gameObject() : nullptr);
    rectTran = object->AddComponent<eng::RectTransform>();
    MarkLayoutDirty(parent);
    return object;
}

eng::GameObject* CanvasConstructor::AddObject(std::string name, eng::RectTransform* parent,
                                              eng::RectTransform*& rectTran, AnchorBox anchors,
                                              eng::Rect rect, float pivotX, float pivotY) {
    // The rectangle is set only after the object exists under its parent, since the anchors are
    // fractions of that parent.
    eng::GameObject* object = AddObject(std::move(name), parent, rectTran);
    Place(*rectTran, anchors, rect, pivotX, pivotY);
    return object;
}

eng::GameObject* CanvasConstructor::AddObject(std::string name, eng::RectTransform* parent, AnchorBox anchors,
                                              eng::Rect rect, float pivotX, float pivotY) {
    eng::RectTransform* rt = nullptr;
    return AddObject(std::move(name), parent, rt, anchors, rect, pivotX, pivotY);
}

eng::RectTransform* CanvasConstructor::AddHorizontal(eng::RectTransform* parent) {
    eng::RectTransform* rt = nullptr;
    eng::GameObject* object = AddObject("Horizontal", parent, rt);
    // The width is read from the parent once, at this moment, so the parent must already have its
    // size.
    rt->sizeDelta = {InnerWidth(parent), kRowHeight};
    rt->Apply();
    auto* layout = object->AddComponent<eng::HorizontalLayoutGroup>();
    layout->spacing = kRowSpacing;
    layout->padding = {kRowMargin, kRowMargin, kRowMargin, kRowMargin};
    return rt;
}

eng::RectTransform* CanvasConstructor::AddHorizontal(eng::RectTransform* parent, float height,
                                                     float positionY) {
    eng::RectTransform* rt = AddHorizontal(parent);
    // Replaces the fixed width set by the shorter overload: anchors across the parent with a size
    // of 0 make the row span it. The pivot is at the top edge, so a positionY of 80 puts that edge
    // 80 units below the parent's top.
    Place(*rt, {0, 1, 1, 1}, {0, -positionY, 0, height}, 0.5f, 1);
    return rt;
}

eng::RectTransform* CanvasConstructor::AddVertical(eng::RectTransform* parent) {
    eng::RectTransform* rt = nullptr;
    AddObject("Vertical", parent, rt)->AddComponent<eng::VerticalLayoutGroup>();
    return rt;
}

eng::Text* CanvasConstructor::AddText(eng::RectTransform* parent, AnchorBox anchors, eng::Rect rect,
                                      float pivotX, float pivotY) {
    eng::GameObject* object = AddObject("Text", parent, anchors, rect, pivotX, pivotY);
    auto* text = object->AddComponent<eng::Text>();
    text->font = defaultFont;
    text->bestFit = true;
    text->color = eng::Color::Black();
    text->alignment = eng::TextAnchor::MiddleCenter;
    return text;
}

eng::Text* CanvasConstructor::AddText(eng::RectTransform* parent, eng::Vector2 anchorMin,
                                      eng::Vector2 anchorMax, float height) {
    // The rectangle has no width of its own, so the anchors alone decide it, and height is added
    // to the span between them. Anchors {0, 0} to {1, 1} with height 0, as the labels of buttons
    // use, cover the parent exactly.
    return AddText(parent, {anchorMin.x, anchorMin.y, anchorMax.x, anchorMax.y}, {0, 0, 0, height}, 0.5f,
                   0.5f);
}

eng::Text* CanvasConstructor::AddText(std::string label, eng::RectTransform* parent, float height,
                                      float positionY) {
    eng::Text* text = AddText(parent, {0, 1, 1, 1}, {0, -positionY, 0, height}, 0.5f, 1);
    text->text = std::move(label);
    return text;
}

eng::Button* CanvasConstructor::AddButton(eng::RectTransform* parent, std::string label,
                                          eng::Delegate<> onClick) {
    eng::RectTransform* rt = nullptr;
    eng::GameObject* object = AddObject("Button", parent, rt);
    rt->sizeDelta = kControlSize;
    rt->Apply();
    auto* image = object->AddComponent<eng::Image>();
    image->color = ColorOf(kButtonColor);
    auto* button = object->AddComponent<eng::Button>();
    button->targetGraphic = image;
    AddText(rt, {0, 0}, {1, 1}, 0)->text = std::move(label);
    // An empty delegate is not registered, so a button can be made without an action and given one
    // later.
    if (onClick) button->onClick.AddListener(std::move(onClick));
    return button;
}

eng::Toggle* CanvasConstructor::AddToggle(eng::RectTransform* parent, std::string label, bool isOn,
                                          ChangeToggle::Handler onChange) {
    eng::RectTransform* rt = nullptr;
    eng::GameObject* object = AddObject("Toggle", parent, rt);
    rt->sizeDelta = kControlSize;
    rt->Apply();
    // The flag covers only half of the toggle; this grey backing is what shows in the other half.
    object->AddComponent<eng::Image>()->color = {0.8f, 0.8f, 0.8f, 1};
    auto* toggle = object->AddComponent<eng::Toggle>();

    eng::RectTransform* flagRect = nullptr;
    eng::GameObject* flagObject = AddObject("Flag", rt, flagRect);
    Stretch(*flagRect);
    auto* flag = flagObject->AddComponent<eng::Image>();
    toggle->targetGraphic = flag;
    // Made after the flag, so that it is drawn over it.
    eng::Text* text = AddText(rt, {0, 0}, {1, 1}, 0);
    text->text = std::move(label);

    auto look = std::make_shared<ChangeToggle>(flag, text, toggle);
    auto* holder = object->AddComponent<ToggleLook>();
    // The component shares ownership of the look, which would otherwise be destroyed when this
    // method returns.
    holder->look = look;
    // The state is set before any listener is there, and the caller's handler comes after the look
    // is applied once, so that the initial state is not reported as a change.
    toggle->SetIsOnWithoutNotify(isOn);
    // The listener holds a plain pointer, valid because the holder owns the look; the listener is
    // bound to that same holder.
    ChangeToggle* raw = look.get();
    toggle->onValueChanged.AddListener(eng::Delegate<bool>::Keyed(
        raw, [raw](bool on) { raw->OnChange(on); }, holder));
    raw->OnChange(isOn);
    if (onChange) raw->AddOnChangeEvent(std::move(onChange));
    return toggle;
}

std::shared_ptr<CanvasConstructor::ChangeToggle> CanvasConstructor::ChangeToggleOf(
    const eng::Toggle* toggle) {
    if (!toggle) return nullptr;
    const auto* holder = toggle->GetComponent<ToggleLook>();
    // The caller receives a share of the ownership, so the look can outlast its toggle. Its
    // handles have to be tested before use then.
    return holder ? holder->look : nullptr;
}

eng::RectTransform* CanvasConstructor::AddRectView(eng::RectTransform* parent, float contentHeight,
                                                   eng::RectTransform*& viewTran) {
    eng::GameObject* view = AddObject("RectView", parent, viewTran);
    viewTran->SetPivot({0.5f, 1});
    auto* scroll = view->AddComponent<eng::ScrollRect>();
    scroll->horizontal = false;
    // No viewport of its own: the view is its own viewport.
    view->AddComponent<eng::Image>()->color = {0.8f, 0.8f, 0.8f, 0.3f};
    // The mask cuts the content off at the view's edges; without it, rows scrolled out of the view
    // would still be drawn.
    view->AddComponent<eng::Mask>();

    eng::RectTransform* content = nullptr;
    // The content hangs from the view's top edge and takes its width from the view. Its height is
    // not measured from the children, so the caller must pass enough for all of them: ten rows of
    // 70 without gaps need 700.
    AddObject("Content", viewTran, content, {0, 1, 1, 1}, {0, 0, 0, contentHeight}, 0.5f, 1);
    scroll->content = content;
    return content;
}

eng::InputField* CanvasConstructor::AddInputField(eng::RectTransform* parent) {
    eng::RectTransform* rt = nullptr;
    eng::GameObject* object = AddObject("InputField", parent, rt);
    rt->sizeDelta = kControlSize;
    rt->Apply();
    auto* image = object->AddComponent<eng::Image>();
    auto* field = object->AddComponent<eng::InputField>();
    field->targetGraphic = image;
    // KeyboardEntry looks for the field among the components of its own object, so it has to be
    // added here and not on the text below.
    object->AddComponent<KeyboardEntry>();
    eng::Text* text = AddText(rt, {0, 0}, {1, 1}, 0);
    // Entered text is shown as it stands and not read as markup.
    text->richText = false;
    // The shown text follows the field; a PIN shows one star per digit, never the digits.
    field->onValueChanged.AddListener(eng::Delegate<std::string>::Keyed(
        field,
        [t = eng::Ref<eng::Text>(text), f = eng::Ref<eng::InputField>(field)](std::string value) {
            // Both parts are held as handles, because the text or the field may be gone by the
            // time a change is reported.
            eng::Text* shown = t.Get();
            if (!shown) return;
            // The content type is read at each change, not when the field is built, so a field
            // that is made a PIN field afterwards, as the access gate does, is masked too. An
            // entry of 1234 shows as ****, while the field itself keeps the digits for the check.
            const eng::InputField* in = f.Get();
            if (in && in->contentType == eng::InputField::ContentType::Pin)
                shown->text.assign(value.size(), '*');
            else
                shown->text = std::move(value);
        },
        text));
    return field;
}

}  // namespace Quillo
