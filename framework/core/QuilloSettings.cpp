/*
 * Builds the project settings from a JSON record and keeps them for the run. The first call of
 * settings() runs Init, which loads the resource and passes it to FromJson; there a Reader
 * overwrites the code defaults field by field. Each Read overload returns an error text, empty on
 * success, and Take turns that into either an assignment or a log line, so one bad field does not
 * affect the others. The rest derives the asset version from the record, serves the hidden menu's
 * toggle and resets the state for a new run.
 */
#include "framework/core/QuilloSettings.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <type_traits>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/KeyCode.h"
#include "framework/core/AwakeStatic.h"
#include "framework/devmenu/AccessCodeHash.h"

namespace Quillo {

namespace {

// Reads the fields of one record, logging each field that cannot be read.
class Reader {
public:
    // Neither the document nor the source name is copied, so both must outlive the reader.
    Reader(const nlohmann::json& doc, std::string_view source) : doc_(doc), source_(source) {}

    template <class V>
    void Field(const char* name, V& out) {
        auto it = doc_.find(name);
        // A missing field keeps its default without a log. A JSON null is not missing: it goes to
        // Read, which refuses it.
        if (it == doc_.end()) return;
        // Read works on a copy, so a failed read cannot leave the setting half changed.
        V value = out;
        Take(name, Read(*it, value), value, out);
    }
    // A number that must lie in [min, max] to make sense (a fade of 1e30 s never ends).
    template <class V>
    requires std::is_arithmetic_v<V>
    void Field(const char* name, V& out, V min, V max) {
        auto it = doc_.find(name);
        if (it == doc_.end()) return;
        V value = out;
        // A value outside the range is not clamped to it: a transition_duration of 12 is logged
        // and the default 0.5 stays.
        Take(name, Read(*it, value, min, max), value, out);
    }

    // A field whose value must also pass `check` (an error text, empty when it passes).
    template <class V, class Check>
    requires std::is_invocable_r_v<std::string, Check, const V&>
    void Field(const char* name, V& out, Check check) {
        auto it = doc_.find(name);
        if (it == doc_.end()) return;
        V value = out;
        std::string error = Read(*it, value);
        // The check runs only on a value that was read without error, and the first error found is
        // the one logged.
        if (error.empty()) error = check(value);
        Take(name, error, value, out);
    }

private:
    // The error text continues the sentence begun here, as in "ProjectSettings.json: field
    // 'transition_duration' is out of range (12; from 0 to 10); the default is used".
    template <class V>
    void Take(const char* name, const std::string& error, V& value, V& out) {
        if (error.empty())
            out = std::move(value);
        else
            eng::Log::Error(std::string(source_) + ": field '" + name + "' " + error +
                            "; the default is used");
    }

    template <class V>
    static std::string Read(const nlohmann::json& j, V& out, V min, V max) {
        // Compared as read, before it is narrowed to the field's type.
        if (j.is_number() &&
            !(j.get<double>() >= static_cast<double>(min) && j.get<double>() <= static_cast<double>(max))) {
            std::ostringstream range;
            range << "is out of range (" << j.dump() << "; from " << min << " to " << max << ")";
            return range.str();
        }
        // Values that are not numbers also come here, so the error names the wrong type and not
        // the range. For a whole-number field 3.5 may pass the range test and is refused here.
        return Read(j, out);
    }
    static std::string Read(const nlohmann::json& j, std::string& out) {
        if (!j.is_string()) return "must be a text";
        out = j.get<std::string>();
        return {};
    }
    static std::string Read(const nlohmann::json& j, bool& out) {
        if (!j.is_boolean()) return "must be true or false";
        out = j.get<bool>();
        return {};
    }
    static std::string Read(const nlohmann::json& j, float& out) {
        // Whole numbers count too, so a record may write 1 for 1.0.
        if (!j.is_number()) return "must be a number";
        // Beyond the float range the conversion would be undefined.
        if (std::fabs(j.get<double>()) > static_cast<double>(std::numeric_limits<float>::max()))
            return "is out of range";
        out = j.get<float>();
        return {};
    }
    static std::string Read(const nlohmann::json& j, int& out) {
        if (!j.is_number_integer()) return "must be a whole number";
        // Read in a wider type first, so 3000000000 is reported as out of range and not narrowed
        // to another number.
        const auto v = j.get<long long>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return "is out of range";
        out = static_cast<int>(v);
        return {};
    }
    static std::string Read(const nlohmann::json& j, std::uint32_t& out) {
        if (!j.is_number_integer()) return "must be a whole number";
        // The JSON parser stores whole numbers from 0 up as unsigned, so a signed one from a
        // parsed record is negative. The largest value allowed, 4294967295, is the "all bits set"
        // mark of custom_global_assets_version.
        if (j.is_number_unsigned()) {
            const auto v = j.get<unsigned long long>();
            if (v > 0xFFFFFFFFull) return "is out of range";
            out = static_cast<std::uint32_t>(v);
            return {};
        }
        return "must not be negative";
    }
    // Enumerations by member name or by number; either must name a member.
    template <class E>
    requires std::is_enum_v<E>
    static std::string Read(const nlohmann::json& j, E& out) {
        // The name must match exactly. For a TransitionMethod both "Tween" and 1 give Tween, but
        // the text "1" matches nothing.
        for (const auto& [value, name] : eng::EnumNames<E>::Get()) {
            if ((j.is_string() && j.get<std::string>() == name) ||
                (j.is_number_integer() && j.get<long long>() == static_cast<long long>(value))) {
                out = value;
                return {};
            }
        }
        return std::string("names no member: ").append(j.dump());
    }
    static std::string Read(const nlohmann::json& j, AudioGroupSettings& out) {
        if (!j.is_object()) return "must be a record";
        // Starts from the struct's own defaults, not from the group that `out` held:
        // {"volume_multiplier": 0.5} gives 0.5 with both flags false. Unknown keys are ignored,
        // and one bad key refuses the whole record.
        AudioGroupSettings v;
        for (const auto& [key, field] : j.items()) {
            std::string e;
            if (key == "isMusicLike")
                e = Read(field, v.isMusicLike);
            else if (key == "isSoloGroup")
                e = Read(field, v.isSoloGroup);
            else if (key == "volume_multiplier")
                e = Read(field, v.volume_multiplier, 0.0f, 1.0f);
            if (!e.empty()) return std::string(".").append(key).append(" ").append(e);
        }
        out = v;
        return {};
    }
    static std::string Read(const nlohmann::json& j, PathInfo& out) {
        if (!j.is_object()) return "must be a record";
        // As with audio groups, keys left out do not keep the setting's default: a
        // localized_text_path that gives only a postfix loses the prefix "LanguageText/Text".
        PathInfo v;
        for (const auto& [key, field] : j.items()) {
            std::string e;
            if (key == "prefix")
                e = Read(field, v.prefix);
            else if (key == "postfix")
                e = Read(field, v.postfix);
            if (!e.empty()) return std::string(".").append(key).append(" ").append(e);
        }
        out = v;
        return {};
    }
    template <class T>
    static std::string Read(const nlohmann::json& j, std::vector<T>& out) {
        if (!j.is_array()) return "must be a list";
        // The list replaces the default one as a whole, so an audio_groups list with one entry
        // leaves one group, not three, and an empty list is accepted. One bad item refuses the
        // whole list, and its index leads the error: "[2] .volume_multiplier is out of range (1.5;
        // from 0 to 1)".
        std::vector<T> v;
        for (std::size_t i = 0; i < j.size(); ++i) {
            T item{};
            std::string e = Read(j[i], item);
            if (!e.empty()) return std::string("[").append(std::to_string(i)).append("] ").append(e);
            v.push_back(std::move(item));
        }
        out = std::move(v);
        return {};
    }

    const nlohmann::json& doc_;
    std::string_view source_;
};

}  // namespace

QuilloSettingsData QuilloSettingsData::FromJson(const nlohmann::json& doc, std::string_view source) {
    QuilloSettingsData d;
    // Without this test a list or a text would pass for a record with no fields, because `find`
    // finds nothing in it, and no error would be logged.
    if (!doc.is_object()) {
        eng::Log::Error(std::string(source) +
                        ": the settings record must be a JSON object; the defaults are used");
        return d;
    }
    Reader r(doc, source);
    r.Field("android_policy_url", d.android_policy_url);
    r.Field("ios_policy_url", d.ios_policy_url);
    r.Field("android_terms_url", d.android_terms_url);
    r.Field("ios_terms_url", d.ios_terms_url);
    r.Field("click_btn_sound", d.click_btn_sound);
    r.Field("audio_controller_debug", d.audio_controller_debug);
    r.Field("audio_standard_lang", d.audio_standard_lang);
    r.Field("audio_groups", d.audio_groups);
    r.Field("scene_loader_debug", d.scene_loader_debug);
    r.Field("transition_duration", d.transition_duration, 0.0f, kMaxTransitionSeconds);
    // The launch scene hands over to this one: naming it (or no scene) would keep the game there.
    r.Field("first_scene_name", d.first_scene_name, [](const std::string& v) {
        return v.empty() || v == "InitScene" || v == "None"
                   ? "must name the scene the launch scene InitScene hands over to, not \"" + v + "\""
                   : std::string();
    });
    r.Field("video_player_scene_name", d.video_player_scene_name);
    r.Field("transition_method", d.transition_method);
    r.Field("available_languages", d.available_languages);
    r.Field("localized_local_storage", d.localized_local_storage);
    r.Field("locale_text_format", d.locale_text_format);
    r.Field("localized_text_path", d.localized_text_path);
    r.Field("asset_bundle_storage_enabled", d.asset_bundle_storage_enabled);
    r.Field("global_bundle_storage_path", d.global_bundle_storage_path);
    r.Field("custom_global_assets_version", d.custom_global_assets_version);
    r.Field("asssetbundle_pathes", d.asssetbundle_pathes);
    r.Field("experimental_logic", d.experimental_logic);
    r.Field("portrait_orientation_only", d.portrait_orientation_only);
    r.Field("static_awake_initialization", d.static_awake_initialization);
    // Both limits are inclusive, hence the - 1.
    r.Field("resized_capture_hotkey", d.resized_capture_hotkey, 0, eng::kKeyCodeLimit - 1);
    r.Field("locking_capture_aspects", d.locking_capture_aspects);
    // This error does not quote the refused value, unlike the one for first_scene_name, so a code
    // typed in plain text does not reach the log through it. The default hash then stays in force.
    r.Field("hidden_menu_access_code", d.hidden_menu_access_code, [](const std::string& v) {
        return AccessCodeHash::IsHash(v)
                   ? std::string()
                   : std::string(
                         "must be the code's hash made by tools/access_code_hash, never "
                         "the code itself");
    });
    // Only the type is checked here; the length is checked when an EncryptionTool is made with the
    // key.
    r.Field("encryption_key", d.encryption_key);
    return d;
}

std::uint32_t VersionNumberOf(std::string_view versionText) {
    std::string digits;
    for (char c : versionText)
        if (c >= '0' && c <= '9') digits += c;
    std::uint32_t value = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Leading zeros do no harm: "0.9.1" becomes "091" and gives 91. A number such as 4294967296 no
    // longer fits, so from_chars reports an error and the result is 1.
    if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size()) return 1;
    return value;
}

std::uint32_t QuilloSettingsData::global_assets_version() const {
    if (custom_global_assets_version == 0xFFFFFFFFu) return 1;
    // With 0 in the record, an application version of "2.1.7" gives 217; a record value of 42 is
    // used as it is.
    if (custom_global_assets_version == 0) return VersionNumberOf(eng::Engine::Current().App().facts.version);
    return custom_global_assets_version;
}

std::string QuilloSettingsData::global_assets_version_folder() const {
    // The mark is tested here as well, because global_assets_version turns it into 1, which could
    // not be told from a real version 1.
    if (custom_global_assets_version == 0xFFFFFFFFu) return {};
    return std::to_string(global_assets_version());
}

// The reference stays valid for the whole run, but Init and ResetForNewRun assign to the same
// object, so text views taken from its fields must not be kept across them.
const QuilloSettingsData& QuilloSettings::settings() {
    if (!loaded_) Init();
    return container_;
}

void QuilloSettings::Init() {
    // Set before loading, so a settings() call made while the record loads returns the present
    // values and does not start Init again. A failed load is not retried either.
    loaded_ = true;
    eng::Resources& assets = eng::Engine::Current().Assets();
    if (!assets.Exists("ProjectSettings")) {
        container_ = QuilloSettingsData{};
    } else if (const nlohmann::json* doc = assets.LoadJson("ProjectSettings")) {
        container_ = QuilloSettingsData::FromJson(*doc, "ProjectSettings.json");
    } else {
        // The resource is there but is not valid JSON (the resource loader has logged where).
        eng::Log::Error("ProjectSettings: the settings record cannot be read; the defaults are used");
        container_ = QuilloSettingsData{};
    }
    // Runs after every branch, so the gate follows the default when there is no usable record.
    AwakeStatic::enabled = container_.static_awake_initialization;
}

void QuilloSettings::AddUnlockProgressToHiddenMenu(eng::RectTransform& row) {
    // The toggle starts from the current value, so a menu built again shows the state chosen
    // earlier in the run.
    CanvasConstructor::AddToggle(&row, "Unlock progress", isUnlockedProgress,
                                 &ToggleUnlockProgressInHiddenMenu);
}

void QuilloSettings::ToggleUnlockProgressInHiddenMenu(CanvasConstructor::ChangeToggle&, bool enabled) {
    isUnlockedProgress = enabled;
}

void QuilloSettings::ResetForNewRun() {
    container_ = QuilloSettingsData{};
    // Makes the next settings() call load the record again; until then the start gate below stands
    // at true, the default of static_awake_initialization.
    loaded_ = false;
    isUnlockedProgress = false;
    AwakeStatic::enabled = true;
}

}  // namespace Quillo
