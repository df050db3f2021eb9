#include "engine/ui/Graphic.h"

#include "engine/render/RenderModule.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng {

Canvas* Graphic::GetCanvas() const { return gameObject().GetComponentInParent<Canvas>(); }

RectTransform* Graphic::Rect() const { return GetComponent<RectTransform>(); }

float Graphic::EffectiveAlpha() const { return color.a * GroupAlpha(gameObject()); }

std::shared_ptr<const Sprite> Image::ResolvedSprite() const {
    const std::string& name = ShownSprite();
    if (name != resolvedName_) {
        resolvedName_ = name;
        resolved_ = name.empty() ? nullptr : Sprites().Find(name);
    }
    return resolved_;
}

std::string Text::ShownText() const { return richText ? StripRichText(text) : text; }

std::string StripRichText(const std::string& text) {
    static const char* const kTags[] = {"b", "i", "color", "size"};
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string_view tag(text.data() + i + 1, close - i - 1);
                if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
                const std::string_view name = tag.substr(0, tag.find('='));
                bool known = false;
                for (const char* k : kTags) known |= name == k;
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}

}  // namespace eng
