#pragma once
// The project's configuration: one authored record packed as the resource "ProjectSettings", loaded
// once on first use. Every field has a code default, which applies wherever the record does not set it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/reflect/Registry.h"
#include "framework/devmenu/CanvasConstructor.h"
#include "framework/localization/Languages.h"
#include "framework/scenes/PathInfo.h"

namespace Quillo {

// How the language texts are written (8 bits).
enum class TextFormat : std::uint8_t {
    none = 0,
    JsonSingleRoot = 1,
    XmlSingleRoot = 2,
    Obsolete = 3,
    JsonSeveralRoot = 4,
    XmlSeveralRoot = 5,
};

// Obsolete: how a transition fades when a switch asks for Default.
enum class TransitionMethod : int { Default = 0, Tween = 1, None = 2 };

// The audio library's record of one group.
struct AudioGroupSettings {
    bool isMusicLike = false;
    bool isSoloGroup = false;
    float volume_multiplier = 1.0f;  // 0 to 1
    bool operator==(const AudioGroupSettings&) const = default;
};

// The longest fade a record may set: the screen stays dark while it runs.
inline constexpr float kMaxTransitionSeconds = 10.0f;

// The hash of the default access code "7392".
inline constexpr std::string_view kDefaultAccessCodeHash =
    "pbkdf2-sha256$600000$ff2c12f77ea6f5107648e60021e4da2a$"
    "5211d9d96b6906ff1fc4d5d524e6f2ff53a6bfddb5efa2f5bd768e368726d6fe";

struct QuilloSettingsData {
    // Empty addresses hide the link buttons; the shipped record leaves them empty until the app has
    // policy pages of its own.
    std::string android_policy_url;
    std::string ios_policy_url;
    std::string android_terms_url;
    std::string ios_terms_url;
    std::string click_btn_sound = "Button - Click";
    bool audio_controller_debug = false;
    Languages::Language audio_standard_lang = Languages::Language::Russian;
    // In the order of the audio groups: FX, VOICE, MUSIC.
    std::vector<AudioGroupSettings> audio_groups = {
        {false, false, 0.8f}, {false, false, 1.0f}, {true, true, 0.3f}};
    bool scene_loader_debug = false;
    float transition_duration = 0.5f;  // seconds, each fade; 0 to kMaxTransitionSeconds
    std::string first_scene_name = "MainMenu";
    std::string video_player_scene_name = "VideoPlayer";
    TransitionMethod transition_method = TransitionMethod::Tween;
    std::vector<Languages::Language> available_languages = {Languages::Language::English,
                                                            Languages::Language::Russian};
    std::vector<Languages::Language> localized_local_storage;
    TextFormat locale_text_format = TextFormat::none;
    PathInfo localized_text_path = {"LanguageText/Text", ""};
    bool asset_bundle_storage_enabled = false;
    std::string global_bundle_storage_path;
    std::uint32_t custom_global_assets_version = 0xFFFFFFFFu;  // all bits set: no version folder
    std::vector<PathInfo> asssetbundle_pathes;                 // obsolete, not read
    bool experimental_logic = false;
    bool portrait_orientation_only = false;
    bool static_awake_initialization = true;
    int resized_capture_hotkey = 293;  // F12; a key code below eng::kKeyCodeLimit
    bool locking_capture_aspects = false;
    // The hidden developer menu's access code, as its salted hash (AccessCodeHash; made by
    // tools/access_code_hash), never the code itself. The default is the hash of "7392".
    std::string hidden_menu_access_code = std::string(kDefaultAccessCodeHash);
    // The string cipher's key: 32 ASCII characters (256 bits). Empty: the cipher refuses to work.
    std::string encryption_key;

    // The custom version when it is neither all bits set nor 0; 1 when all bits are set; the
    // application's numeric version when 0.
    std::uint32_t global_assets_version() const;
    // Empty when the custom version is all bits set, else the decimal text of global_assets_version.
    std::string global_assets_version_folder() const;

    // Reads the fields a JSON object sets; each problem is logged with the field's name and that field
    // keeps its default.
    static QuilloSettingsData FromJson(const nlohmann::json& doc, std::string_view source);
};

// The decimal digits of a version text read as one number ("2.1.7" gives 217); 1 when there are none
// or they do not fit an unsigned 32-bit number.
std::uint32_t VersionNumberOf(std::string_view versionText);

class QuilloSettings {
public:
    // The loaded record (loaded at the first call).
    static const QuilloSettingsData& settings();
    // Loads the record from "ProjectSettings"; a missing record gives the defaults without a log, a
    // malformed one logs an error and gives the defaults for what could not be read. Then copies
    // `static_awake_initialization` into the start gate.
    static void Init();
    static bool AllowedAssetBundles() { return settings().asset_bundle_storage_enabled; }

    // A developer switch of the hidden menu; for the run only.
    static inline bool isUnlockedProgress = false;
    // The hidden menu's "Unlock progress" toggle (a Utility extension of priority 0), and its change:
    // `isUnlockedProgress` follows it for the rest of the run (it is not stored).
    static void AddUnlockProgressToHiddenMenu(eng::RectTransform& row);
    static void ToggleUnlockProgressInHiddenMenu(CanvasConstructor::ChangeToggle& toggle, bool enabled);

    static void ResetForNewRun();

private:
    static inline QuilloSettingsData container_;
    static inline bool loaded_ = false;
};

}  // namespace Quillo

template <>
struct eng::EnumNames<Quillo::TextFormat> {
    static const std::vector<std::pair<Quillo::TextFormat, std::string_view>>& Get() {
        using F = Quillo::TextFormat;
        static const std::vector<std::pair<F, std::string_view>> names = {
            {F::none, "none"},
            {F::JsonSingleRoot, "JsonSingleRoot"},
            {F::XmlSingleRoot, "XmlSingleRoot"},
            {F::Obsolete, "Obsolete"},
            {F::JsonSeveralRoot, "JsonSeveralRoot"},
            {F::XmlSeveralRoot, "XmlSeveralRoot"}};
        return names;
    }
};

template <>
struct eng::EnumNames<Quillo::TransitionMethod> {
    static const std::vector<std::pair<Quillo::TransitionMethod, std::string_view>>& Get() {
        using M = Quillo::TransitionMethod;
        static const std::vector<std::pair<M, std::string_view>> names = {
            {M::Default, "Default"}, {M::Tween, "Tween"}, {M::None, "None"}};
        return names;
    }
};
