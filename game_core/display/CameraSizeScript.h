#pragma once
// Sets its camera's orthographic size once, when created, from the screen's aspect ratio: one entry of
// a five-entry table per supported aspect. A later turn or resize of the screen changes nothing.
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

enum class Resolution { _16x9 = 0, _16x10 = 1, _4x3 = 2, _18x9 = 3, _37x18 = 4 };

// One row of the table. The row is chosen by its position; `m_Resolution` is only a label.
struct ResolutionSettings {
    Resolution m_Resolution = Resolution::_16x9;
    float m_OrthographicSize = 5;
    ResolutionSettings() = default;
    ResolutionSettings(Resolution resolution, float size)
        : m_Resolution(resolution), m_OrthographicSize(size) {}
};

class CameraSizeScript : public eng::Component {
public:
    // Scene data field; the default table when the scene gives none.
    std::vector<ResolutionSettings> m_ResolutionSetting = DefaultTable();
    eng::Ref<eng::Camera> m_MainCamera;  // the camera on this object, taken when created

    static std::vector<ResolutionSettings> DefaultTable();
    // The table row for a screen of that aspect (width / height): 16:9, 16:10, 4:3, 18:9 and 37:18
    // within 0.01 give rows 0 to 4; any other aspect row 0.
    static int EntryForAspect(float aspect);

    void Awake() override;
    void Config();
};

template <>
struct eng::EnumNames<Resolution> {
    static const std::vector<std::pair<Resolution, std::string_view>>& Get();
};

namespace eng::detail {
template <>
struct RecordFields<ResolutionSettings> {
    static std::string Read(ResolutionSettings& r, const nlohmann::json& j, FieldContext& ctx);
};
}  // namespace eng::detail
