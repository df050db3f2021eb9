#pragma once
// Fits the camera's size once to screens wider or narrower than the default aspect, before the
// scene's other components are created (so placement done at creation sees the fitted camera), then
// removes itself.
#include <vector>

#include "engine/reflect/Registry.h"
#include "engine/scene/Component.h"

namespace Quillo {

class SmartAspectRatio : public eng::Component {
public:
    struct Aspect {
        int x = 0;
        int y = 0;
        // The share of the width fit: 0 keeps the camera size (the view's height), 2 keeps the width
        // of the default aspect, 1 lands halfway.
        float type = 0;
    };

    int defaultAspectX = 16;
    int defaultAspectY = 9;
    // Checked in order, widest first; the first row not wider than the screen is used.
    std::vector<Aspect> aspects = {{13, 6, 1},  {37, 18, 1}, {18, 9, 1}, {16, 9, 0},
                                   {17, 10, 2}, {16, 10, 2}, {3, 2, 1},  {4, 3, 1}};

    void Awake() override;

    // The orthographic size that fits `size` at the camera aspect `aspect` (width / height) for the
    // share `fraction`, against `defaultAspect` (width / height in the current orientation).
    static float SizeForAspect(float size, float aspect, float fraction, float defaultAspect);
};

namespace Linker {
// Kept so that older scenes that name this type still load; behaves as its base.
class SmartAspectRatio : public Quillo::SmartAspectRatio {};
}  // namespace Linker

}  // namespace Quillo

namespace eng::detail {
template <>
struct RecordFields<Quillo::SmartAspectRatio::Aspect> {
    static std::string Read(Quillo::SmartAspectRatio::Aspect& a, const nlohmann::json& j, FieldContext& ctx);
};
}  // namespace eng::detail
