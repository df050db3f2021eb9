/*
 * Picks one row of m_ResolutionSetting for the screen's aspect and writes its size to the camera.
 * Awake fetches the camera and, if there is one, calls Config, which computes width / height, asks
 * EntryForAspect for a row index and copies that row's size. The index ties three lists together
 * by position: the aspects in EntryForAspect, the rows of DefaultTable and any table given by
 * scene data. The two engine specialisations let the reflection code read such rows and name the
 * enum values.
 */
#include "game_core/display/CameraSizeScript.h"

#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

const std::vector<std::pair<Resolution, std::string_view>>& eng::EnumNames<Resolution>::Get() {
    static const std::vector<std::pair<Resolution, std::string_view>> names = {
        {Resolution::_16x9, "_16x9"},
        {Resolution::_16x10, "_16x10"},
        {Resolution::_4x3, "_4x3"},
        {Resolution::_18x9, "_18x9"},
        {Resolution::_37x18, "_37x18"}};
    // The static list is built on the first call and lives until the program ends, so the
    // reference stays valid for callers.
    return names;
}

std::string eng::detail::RecordFields<ResolutionSettings>::Read(ResolutionSettings& r,
                                                                const nlohmann::json& j, FieldContext& ctx) {
    if (!j.is_object()) return KindError("{m_Resolution, m_OrthographicSize}", j);
    // A missing key is no error and leaves the field as it was. An error gets the field name in
    // front, so nested messages read as a path.
    if (auto it = j.find("m_Resolution"); it != j.end())
        if (auto e = ReadValue(r.m_Resolution, *it, ctx); !e.empty()) return "m_Resolution: " + e;
    if (auto it = j.find("m_OrthographicSize"); it != j.end())
        if (auto e = ReadValue(r.m_OrthographicSize, *it, ctx); !e.empty()) return "m_OrthographicSize: " + e;
    // An empty string means success.
    return {};
}

std::vector<ResolutionSettings> CameraSizeScript::DefaultTable() {
    return {{Resolution::_16x9, 5},
            {Resolution::_16x10, 5},
            {Resolution::_4x3, 5},
            {Resolution::_18x9, 5},
            {Resolution::_37x18, 4.9f}};
}

int CameraSizeScript::EntryForAspect(float aspect) {
    static constexpr float kAspects[] = {1.7777778f, 1.6f, 1.3333334f, 2.0f, 2.0555556f};
    // The closest two aspects, 2.0 and 2.0556, lie further apart than twice the tolerance, so at
    // most one can match. 1366x768 gives 1.7786 and still counts as row 0; 2400x1080 gives 2.222,
    // matches none and falls back to row 0.
    for (int i = 0; i < 5; ++i)
        if (std::fabs(aspect - kAspects[i]) < 0.01f) return i;
    return 0;
}

void CameraSizeScript::Awake() {
    m_MainCamera = eng::Ref<eng::Camera>(GetComponent<eng::Camera>());
    if (m_MainCamera) Config();
}

// Needs m_MainCamera to be set, which Awake checks before calling.
void CameraSizeScript::Config() {
    const eng::ApplicationFacts& facts = eng::Engine::Current().App().facts;
    const float aspect = static_cast<float>(facts.screenWidth) / static_cast<float>(facts.screenHeight);
    const int entry = EntryForAspect(aspect);
    // A short table would index past its end: keep the camera's own size instead.
    if (entry >= static_cast<int>(m_ResolutionSetting.size())) {
        eng::Log::Error("CameraSizeScript on '" + gameObject().Name() + "': the resolution table has " +
                        std::to_string(m_ResolutionSetting.size()) + " entries, entry " +
                        std::to_string(entry) + " is needed; the camera keeps its size");
        return;
    }
    m_MainCamera->orthographicSize = m_ResolutionSetting[static_cast<std::size_t>(entry)].m_OrthographicSize;
}
