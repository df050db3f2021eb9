#pragma once
// Controls: buttons, toggles and toggle groups, sliders, scrollbars.
#include <vector>

#include "engine/reflect/SceneEvent.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

class Selectable : public Component {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // held as a handle
    // Interactable, enabled, on an active object, and no canvas group above says otherwise.
    bool IsInteractable() const;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    SceneEvent<> onClick;
    void OnPointerClick(PointerEventData& data) override;
    // Clicks from code, with the same checks as a tap.
    void Press();
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn = true;
    Ref<ToggleGroup> group;
    Ref<Graphic> graphic;  // shown while on
    SceneEvent<bool> onValueChanged;

    // A change raises onValueChanged; setting the same value does nothing.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void OnPointerClick(PointerEventData& data) override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Set(bool on, bool notify);
};

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;
    // Called when a member turns on: the others turn off.
    void NotifyToggleOn(Toggle& toggle, bool notify);
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    bool AnyTogglesOn() const;
    void ActiveToggles(std::vector<Toggle*>& out) const;
    void SetAllTogglesOff(bool notify = true);

private:
    std::vector<Ref<Toggle>> toggles_;
};

class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    SceneEvent<float> onValueChanged;

    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

private:
    void Set(float v, bool notify);
    void FromPointer(const PointerEventData& data);
};

class Scrollbar : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    Direction direction = Direction::BottomToTop;
    float value = 0;  // 0..1
    float size = 0.2f;  // 0..1, the handle's share of the track
    Ref<RectTransform> handleRect;
    SceneEvent<float> onValueChanged;
    void SetValue(float v);
};

}  // namespace eng
