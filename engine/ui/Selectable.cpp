/*
 * Implements the state changes of buttons, toggles, sliders and scrollbars. Pointer handlers check
 * that the control is interactable and then go through the same setters that code calls. Those
 * setters return early when nothing changes, so events are raised only for real changes. Toggles
 * and their group call each other: a toggle turning on tells the group, which turns the others off
 * through their own setters.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng {

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && GroupInteractable(gameObject());
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

// Brings the graphic in line with the initial isOn without raising an event.
void Toggle::Awake() {
    if (graphic) graphic->gameObject().SetActive(isOn);
}

// Register ignores a toggle it already holds, so enabling again adds no duplicate. Membership
// lasts until OnDestroy; disabling does not end it.
void Toggle::OnEnable() {
    if (ToggleGroup* g = group.Get()) g->Register(*this);
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group.Get()) g->Unregister(*this);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    // Also ends the mutual calls between toggle and group, since a toggle already in the wanted
    // state does nothing.
    if (isOn == on) return;
    ToggleGroup* g = group.Get();
    // A group that does not allow switching off keeps its last toggle on.
    if (!on && g && !g->allowSwitchOff && IsActiveAndEnabled()) {
        bool otherOn = false;
        std::vector<Toggle*> active;
        g->ActiveToggles(active);
        for (Toggle* t : active) otherOn |= t != this;
        if (!otherOn) return;
    }
    // Must be set before the group is notified. When the group then turns the previous toggle off,
    // that toggle's check above finds this one on and allows the change.
    isOn = on;
    if (Graphic* gr = graphic.Get()) gr->gameObject().SetActive(on);
    // The others switch off before this toggle's own event, so its listeners see the group already
    // settled.
    if (on && g) g->NotifyToggleOn(*this, notify);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

void ToggleGroup::Register(Toggle& t) {
    for (const auto& r : toggles_)
        if (r.Get() == &t) return;
    toggles_.push_back(&t);
}

void ToggleGroup::Unregister(Toggle& t) {
    // Handles that no longer refer to a toggle are swept out at the same time.
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return r.Get() == &t || !r; });
}

void ToggleGroup::NotifyToggleOn(Toggle& on, bool notify) {
    for (const auto& r : toggles_) {
        Toggle* t = r.Get();
        if (!t || t == &on || !t->isOn) continue;
        if (notify) t->SetIsOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (const auto& r : toggles_)
        if (const Toggle* t = r.Get(); t && t->isOn) return true;
    return false;
}

// Appends without clearing `out`. "Active" here means isOn, not the state of the game object.
void ToggleGroup::ActiveToggles(std::vector<Toggle*>& out) const {
    for (const auto& r : toggles_)
        if (Toggle* t = r.Get(); t && t->isOn) out.push_back(t);
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool previous = allowSwitchOff;
    // Without this, Set would refuse to turn off the last toggle that is on. The previous setting
    // is restored afterwards.
    allowSwitchOff = true;
    for (const auto& r : toggles_)
        if (Toggle* t = r.Get()) notify ? t->SetIsOn(false) : t->SetIsOnWithoutNotify(false);
    allowSwitchOff = previous;
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    // Accepts limits given in reverse order, which std::clamp does not allow.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = static_cast<float>(math::RoundToInt(v));
    // Compared after rounding, so with whole numbers a drag from 3.6 to 3.9 stays at 4 and raises
    // no further event.
    if (v == value) return;
    value = v;
    if (notify) onValueChanged.Invoke(v);
}

float Slider::NormalizedValue() const {
    return minValue == maxValue ? 0 : math::InverseLerp(minValue, maxValue, value);
}

// Maps the pointer's place along the rect's width to the value range. With a rect from x = -50,
// width 100, a local x of 25 gives 0.75, or 7.5 in a range of 0 to 10. Working in local space
// takes the slider's own rotation and scale into account.
void Slider::FromPointer(const PointerEventData& data) {
    if (!IsInteractable()) return;
    const RectTransform* rt = GetComponent<RectTransform>();
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    if (!rt || !canvas) return;
    const Vector3 local = transform().InverseTransformPoint(canvas->ScreenToWorld(data.position));
    const Rect r = rt->GetRect();
    if (r.width <= 0) return;
    SetValue(minValue + (maxValue - minValue) * math::Clamp01((local.x - r.x) / r.width));
}

void Slider::OnPointerDown(PointerEventData& data) { FromPointer(data); }
void Slider::OnDrag(PointerEventData& data) { FromPointer(data); }

void Scrollbar::SetValue(float v) {
    v = math::Clamp01(v);
    if (v == value) return;
    value = v;
    onValueChanged.Invoke(v);
}

}  // namespace eng
