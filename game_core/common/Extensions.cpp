/*
 * Helpers for walking transform trees, fading and ordering sprites, converting colours and
 * throwing an object along an arc. The tree helpers recurse through child transforms and act on a
 * node's sprite only where it has one. Fades and throws outlast the call that starts them, so they
 * hold the object through a Ref and check it again before touching it. The rest are plain
 * calculations without shared state.
 */
#include "game_core/common/Extensions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/Utf8.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/Tweens.h"

namespace Extensions {
namespace {

// Null for a node without a sprite of its own; callers test for that, so pure grouping nodes are
// passed over.
eng::SpriteRenderer* SpriteOf(const eng::Transform& node) {
    return node.gameObject().GetComponent<eng::SpriteRenderer>();
}

void ShiftOwnSprite(eng::Transform& node, int value) {
    if (eng::SpriteRenderer* sprite = SpriteOf(node)) sprite->SetSortingOrder(sprite->SortingOrder() + value);
}

// All direct children are tested first, in order; only then are the subtrees searched, from the
// last child back to the first. If children A and B each hold a match one level down, the one
// under B is returned. The starting node itself is not tested.
template <class Matches>
eng::Transform* FindBelow(const eng::Transform& node, const Matches& matches) {
    const int count = node.ChildCount();
    for (int i = 0; i < count; ++i)
        if (matches(*node.GetChild(i))) return node.GetChild(i);
    for (int i = count - 1; i >= 0; --i)
        if (eng::Transform* found = FindBelow(*node.GetChild(i), matches)) return found;
    return nullptr;
}

void FadeSprites(eng::Transform& node, float endValue, float duration, std::optional<float> startValue) {
    if (eng::SpriteRenderer* sprite = SpriteOf(node)) {
        // Without a start value the fade begins at whatever alpha the sprite has now.
        if (startValue) {
            eng::Color c = sprite->GetColor();
            c.a = *startValue;
            sprite->SetColor(c);
        }
        eng::tween::SpriteFade(*sprite, endValue, duration);
    }
    for (int i = 0; i < node.ChildCount(); ++i)
        FadeSprites(*node.GetChild(i), endValue, duration, startValue);
}

std::uint8_t HexByte(std::string_view text, std::size_t at) {
    std::uint8_t value = 0;
    const char* first = text.data() + at;
    const auto [end, error] = std::from_chars(first, first + 2, value, 16);
    // from_chars stops quietly at the first bad character, so "1G" yields 1 without an error;
    // comparing the end pointer catches that. The caller guarantees two characters at this
    // position.
    if (error != std::errc() || end != first + 2)
        throw std::invalid_argument("Could not find any recognizable digits in \"" + std::string(text) +
                                    "\".");
    return value;
}

// The parameters are held by value because the coroutine outlives the call that made it.
eng::Co Throw(eng::Ref<eng::Transform> node, eng::Vector2 target, eng::Vector2 offset, bool changeScale,
              std::function<void()> nextAction) {
    const eng::Vector3 start = node->Position();
    const float dx = target.x - start.x;
    const float dy = target.y - start.y;
    // Through degrees and back, in single precision, as the throw was tuned.
    const float angle = std::atan2(dy, dx) * eng::kRad2Deg;
    const float theta = angle * eng::kDeg2Rad;
    const float g = eng::Physics2D::Gravity().Length();
    // Solves the level-ground range formula dx = v * v * sin(2 * theta) / g for v. With dx = 4, dy
    // = 4 and g = 10, theta is 45 degrees, v is about 6.32, vx about 4.47 and, with no offset, the
    // flight time about 0.89 s. For a target up and to the left, dx and the sine are both
    // negative, so the root still exists.
    const float v = std::sqrt(dx * g / std::sin(2.0f * theta));
    const float vx = v * std::cos(theta) + offset.x;
    const float vy = offset.y + dy + v * std::sin(theta);
    const float flightTime = dx / vx;

    // NaN (a target lower than the start), an infinity or a non-positive time would never land.
    if (std::isfinite(flightTime) && flightTime > 0) {
        if (changeScale) {
            // The scaling takes a fixed 1.2 s whatever the flight time, so it can finish after the
            // coroutine has; hence the callback's own Ref.
            eng::tween::Scale(*node, eng::Vector3{0.6f, 0.6f, 0}, 1.2f)
                .OnComplete(eng::Delegate<>::Keyed(
                    node.Get(),
                    [node] {
                        if (eng::Transform* t = node.Get()) t->SetLocalScale({0.25f, 0.25f, 0});
                    },
                    node.Get()));
        }
        float elapsed = 0;
        while (elapsed < flightTime) {
            eng::Transform* t = node.Get();
            // A node destroyed in flight ends the throw without calling nextAction.
            if (!t) co_return;
            const float dt = eng::Time().DeltaTime();
            const eng::Vector3 local{vx * dt, dt * (vy - g * elapsed), 0};
            t->SetPosition(t->Position() + t->TransformDirection(local));
            elapsed += dt;
            co_yield eng::Wait::NextFrame();
        }
    }
    // Also reached at once when the flight was skipped, so a caller waiting for nextAction is not
    // left hanging.
    if (nextAction) nextAction();
}

}  // namespace

// Counts down: 3 gives 2, 1, 0. Zero or a negative count gives an empty list.
std::vector<int> Extensions::ToListOfIntegers(int count) {
    std::vector<int> out;
    if (count <= 0) return out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = count - 1; i >= 0; --i) out.push_back(i);
    return out;
}

int Extensions::CyclicIndex(int count, int indexOrigin, int deltaIndexes) {
    if (count <= 0) {
        eng::Log::Error("Extensions: GetCyclicIndexByDelta on an empty list has no index");
        return -1;
    }
    // With indexOrigin within 0 to count - 1, one addition is enough to lift a negative result.
    // For count 5, origin 0 and delta -7, the remainder is -2 and the index 3.
    int r = indexOrigin + deltaIndexes % count;
    if (r < 0) r += count;
    return r % count;
}

std::vector<eng::Transform*> Extensions::ChildrenToList(const eng::Transform& parent) {
    std::vector<eng::Transform*> out;
    out.reserve(static_cast<std::size_t>(parent.ChildCount()));
    for (int i = 0; i < parent.ChildCount(); ++i) out.push_back(parent.GetChild(i));
    return out;
}

void Extensions::ChangeOrderRecursively(eng::Transform& node, int value) {
    for (int i = 0; i < node.ChildCount(); ++i) ChangeOrderRecursively(*node.GetChild(i), value);
    ShiftOwnSprite(node, value);
}

void Extensions::ChangeOrderRecursively(eng::Transform& node, int value,
                                        const std::vector<eng::Transform*>& ignoreList) {
    for (int i = 0; i < node.ChildCount(); ++i) {
        eng::Transform* child = node.GetChild(i);
        // An ignored child is left out together with everything below it. The list is compared
        // with direct children only, since the recursion takes the overload without one.
        if (std::find(ignoreList.begin(), ignoreList.end(), child) != ignoreList.end()) continue;
        ChangeOrderRecursively(*child, value);
    }
    ShiftOwnSprite(node, value);
}

eng::Transform* Extensions::FindByNamePartInChildren(const eng::Transform& node,
                                                     std::string_view nameContains) {
    return FindBelow(node, [nameContains](const eng::Transform& child) {
        return child.gameObject().Name().find(nameContains) != std::string::npos;
    });
}

// Only the object names are lowered, so the search text has to be lower case already. One buffer
// is reused for all names to spare allocations.
eng::Transform* Extensions::FindByNamePartToLowerInChildren(const eng::Transform& node,
                                                            std::string_view nameContainsToLower) {
    std::string lowered;
    return FindBelow(node, [nameContainsToLower, &lowered](const eng::Transform& child) {
        lowered.clear();
        eng::Utf8::AppendLower(child.gameObject().Name(), lowered);
        return lowered.find(nameContainsToLower) != std::string::npos;
    });
}

eng::Tween Extensions::FadeRecursively(eng::Transform& node, float endValue, float duration,
                                       std::optional<float> startValue) {
    FadeSprites(node, endValue, duration, startValue);
    // The returned tween is a separate timer of the same length, giving callers one thing to wait
    // on for the whole tree.
    return eng::tween::DelayedCall(duration, {}, eng::TimeMode::Scaled);
}

// Descendants are always passed true; only the top node's object gets the requested state, and
// only if it has a sprite.
void Extensions::FadeToActiveRecursively(eng::Transform& node, float endValue, float duration, bool active) {
    for (int i = 0; i < node.ChildCount(); ++i)
        FadeToActiveRecursively(*node.GetChild(i), endValue, duration, true);
    eng::SpriteRenderer* sprite = SpriteOf(node);
    if (!sprite) return;
    const float formerAlpha = sprite->GetColor().a;
    const eng::Ref<eng::SpriteRenderer> target(sprite);
    eng::tween::SpriteFade(*sprite, endValue, duration)
        .OnComplete(eng::Delegate<>::Keyed(
            sprite,
            [target, formerAlpha, active] {
                eng::SpriteRenderer* s = target.Get();
                if (!s) return;
                eng::Color c = s->GetColor();
                // The alpha from before the fade is put back, so a deactivated object is visible
                // again when it is next activated.
                c.a = formerAlpha;
                s->SetColor(c);
                s->gameObject().SetActive(active);
            },
            sprite));
}

void Extensions::KillIfPlaying(const eng::TweenHandle& tween, bool complete) {
    // A paused tween is left as it is.
    if (!tween.IsNone() && tween.IsActive() && tween.IsPlaying()) tween.Kill(complete);
}

float Extensions::GetCurrentClipLength(const eng::Animator* animator, std::string_view clipName) {
    if (!animator) return 0;
    for (const eng::AnimationClip& clip : animator->Clips())
        if (clip.name == clipName) return clip.length;
    return 0;
}

eng::Color Extensions::HexToColor(std::string_view hex) {
    std::string clean;
    clean.reserve(hex.size());
    for (std::size_t i = 0; i < hex.size();) {
        if (hex.compare(i, 2, "0x") == 0) {
            i += 2;
        } else if (hex[i] == '#') {
            ++i;
        } else {
            clean.push_back(hex[i]);
            ++i;
        }
    }
    if (clean.size() < 6)
        throw std::invalid_argument("Index and length must refer to a location within the string: \"" +
                                    std::string(hex) + "\".");
    const std::uint8_t r = HexByte(clean, 0), g = HexByte(clean, 2), b = HexByte(clean, 4);
    // Alpha is read only from exactly eight digits; otherwise the colour is opaque. "#FF8000"
    // becomes 255, 128, 0 with alpha 255.
    const std::uint8_t a = clean.size() == 8 ? HexByte(clean, 6) : 255;
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

std::string Extensions::ColorToHex(eng::Color32 color) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    // Alpha is dropped, so a translucent colour does not survive a round trip through HexToColor.
    for (const std::uint8_t byte : {color.r, color.g, color.b}) {
        out.push_back(kDigits[byte >> 4]);
        out.push_back(kDigits[byte & 0xF]);
    }
    return out;
}

// Not a coroutine itself: it turns the reference into a Ref before the coroutine starts, so no
// bare reference is kept across frames.
eng::Co Extensions::ProjectileMotion(eng::Transform& node, eng::Vector2 target, eng::Vector2 offset,
                                     bool changeScale, std::function<void()> nextAction) {
    return Throw(eng::Ref<eng::Transform>(&node), target, offset, changeScale, std::move(nextAction));
}

}  // namespace Extensions
