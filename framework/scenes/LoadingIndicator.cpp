/*
 * Passes a transition's load progress on to an image, a text or a rectangle. The base class
 * subscribes while enabled and forwards each report to the virtual OnProgress; the subclasses look
 * up their target in Awake if none was set, and skip updates without one.
 */
#include "framework/scenes/LoadingIndicator.h"

#include <fmt/format.h>

#include "framework/scenes/SceneLoaderBase.h"

namespace Quillo::SceneManagement {

void LoadProgressDisplay::OnEnable() {
    // Resets the display before subscribing, so the start value cannot overwrite a report.
    ShowStart();
    SceneLoaderBase::OnLoadProgressChange += eng::Bind(this, &LoadProgressDisplay::Report);
}

void LoadProgressDisplay::OnDisable() {
    SceneLoaderBase::OnLoadProgressChange -= eng::Bind(this, &LoadProgressDisplay::Report);
}

void LoadingIndicator::Awake() {
    if (!indicator) indicator = GetComponent<eng::Image>();
}

void LoadingIndicator::UpdateIndicator(float p) {
    if (eng::Image* image = indicator.Get()) image->SetFillAmount(p);
}

void LoadingPercent::Awake() {
    if (!percent_field) percent_field = GetComponent<eng::Text>();
}

void LoadingPercent::ShowStart() {
    if (eng::Text* text = percent_field.Get()) text->text.clear();
}

void LoadingPercent::UpdatePercent(float p) {
    // The invariant number format: the point as decimal separator, a blank before the percent sign.
    if (eng::Text* text = percent_field.Get())
        text->text = fmt::format("{:.1f} %", static_cast<double>(p) * 100.0);
}

void LoadingProgressRect::Awake() {
    if (!transform_) transform_ = GetComponent<eng::RectTransform>();
}

void LoadingProgressRect::OnLoadProgressChange(float p) {
    // Only the upper anchor moves; the lower one is passed back unchanged.
    if (eng::RectTransform* rect = transform_.Get()) rect->SetAnchors(rect->anchorMin, {p, 1});
}

}  // namespace Quillo::SceneManagement
