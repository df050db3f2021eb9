#include "framework/dialogs/ServiceMessage.h"

#include "engine/ui/RectTransform.h"

namespace Quillo {

namespace {
constexpr const char* kHideMethod = "HideMessage";
}

ServiceMessage* ServiceMessage::Instance() {
    if (CheckUIAgent(prefab_path, false)) return Agent();
    ServiceMessage* empty = ServiceContainer::AddComponent<ServiceMessage>();
    empty->is_empty_prefab = true;
    return empty;
}

ServiceMessage* ServiceMessage::Show(const std::string& text, float duration) {
    ServiceMessage* instance = Instance();
    if (!instance->is_empty_prefab) instance->gameObject().SetActive(true);
    instance->SetMessage(text);
    // Without this, a text shown for 5 seconds would vanish after 1 if an earlier hide was due
    // then.
    instance->CancelInvoke(kHideMethod);
    if (duration > 0) instance->Invoke(kHideMethod, duration);
    return instance;
}

void ServiceMessage::Hide(float delay) {
    ServiceMessage* instance = Agent();
    if (!instance || instance->is_empty_prefab) return;
    if (delay > 0)
        instance->Invoke(kHideMethod, delay);
    else
        instance->HideMessage();
}

void ServiceMessage::HideMessage() {
    if (!is_empty_prefab) gameObject().SetActive(false);
}

ServiceMessage* ServiceMessage::SetPosition(eng::TextAnchor anchor) {
    if (is_empty_prefab) return this;
    eng::Text* text = message.Get();
    eng::RectTransform* rect = text ? text->Rect() : nullptr;
    if (!rect) return this;
    const int a = static_cast<int>(anchor);
    // The anchor's value is split into column and row. For 5, the column 5 % 3 = 2 gives x 1 and
    // the row 5 / 3 = 1 gives y 0.5: the middle of the right edge.
    const eng::Vector2 p{static_cast<float>(a % 3) * 0.5f, 1.0f - static_cast<float>(a / 3) * 0.5f};
    rect->pivot = p;
    rect->SetAnchors(p, p);
    return this;
}

ServiceMessage* ServiceMessage::SetAlligment(eng::TextAnchor anchor) {
    if (is_empty_prefab) return this;
    if (eng::Text* text = message.Get()) text->alignment = anchor;
    return this;
}

ServiceMessage* ServiceMessage::SetMessage(const std::string& text) {
    if (is_empty_prefab) return this;
    if (eng::Text* t = message.Get()) t->text = text;
    return this;
}

}  // namespace Quillo
