/*
 * Adapts an orthographic camera to the screen's shape. Awake compares the screen with the default
 * aspect, finds the first matching row in `aspects` and passes that row's share to SizeForAspect.
 * The reader at the end fills one such row from JSON.
 */
#include "framework/widgets/SmartAspectRatio.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace Quillo {

void SmartAspectRatio::Awake() {
    const auto& facts = eng::Engine::Current().App().facts;
    const float w = static_cast<float>(facts.screenWidth), h = static_cast<float>(facts.screenHeight);
    const float defaultWide = static_cast<float>(defaultAspectX) / static_cast<float>(defaultAspectY);
    float d = 0, r = 0;
    // `r` is the long side over the short one in both orientations, so one table serves both. `d`
    // is width over height: 16/9 in landscape, 9/16 in portrait. A square screen takes the second
    // branch.
    if (h < w) {
        d = defaultWide;
        r = w / h;
    } else {
        d = static_cast<float>(defaultAspectY) / static_cast<float>(defaultAspectX);
        r = h / w;
    }
    if (eng::math::Approximately(r, defaultWide)) return;

    const float rounded = static_cast<float>(eng::math::RoundToInt(r * 100)) / 100.0f;
    const Aspect* row = nullptr;
    for (const Aspect& a : aspects) {
        if (a.y == 0) continue;  // a row without a height matches no screen
        // The row's ratio is cut to two decimals while the screen's is rounded, so an exact match
        // never falls just below its row: 16:9 is 1.77 here and 1.78 for the screen.
        const float t =
            static_cast<float>(static_cast<int>(static_cast<float>(a.x) / static_cast<float>(a.y) * 100)) /
            100.0f;
        if (rounded > t || eng::math::Approximately(rounded, t)) {
            row = &a;
            break;
        }
    }
    // With no matching row, or a share of 0, the camera keeps its size.
    if (row && row->type != 0) {
        if (eng::Camera* camera = GetComponent<eng::Camera>())
            camera->orthographicSize =
                SizeForAspect(camera->orthographicSize, camera->Aspect(), row->type, d);
        else
            eng::Log::Warning("SmartAspectRatio: '" + gameObject().Name() + "' has no camera to fit");
    }
    eng::Destroy(this);
}

float SmartAspectRatio::SizeForAspect(float size, float aspect, float fraction, float defaultAspect) {
    // Share 0 reduces to `size`, share 2 to size * defaultAspect / aspect. For size 5, default
    // 16/9 and aspect 4/3, share 2 gives about 6.67 and share 1 about 5.71.
    return size * defaultAspect / (aspect + (1 - fraction / 2) * (defaultAspect - aspect));
}

}  // namespace Quillo

namespace eng::detail {
// An empty result means success. Missing keys keep the row's present values; the first bad one
// ends the read with its key in front of the message.
std::string RecordFields<Quillo::SmartAspectRatio::Aspect>::Read(Quillo::SmartAspectRatio::Aspect& a,
                                                                 const nlohmann::json& j, FieldContext& ctx) {
    if (!j.is_object()) return KindError("{x, y, type}", j);
    if (auto it = j.find("x"); it != j.end())
        if (auto e = ReadValue(a.x, *it, ctx); !e.empty()) return "x: " + e;
    if (auto it = j.find("y"); it != j.end())
        if (auto e = ReadValue(a.y, *it, ctx); !e.empty()) return "y: " + e;
    if (auto it = j.find("type"); it != j.end())
        if (auto e = ReadValue(a.type, *it, ctx); !e.empty()) return "type: " + e;
    return {};
}
}  // namespace eng::detail
