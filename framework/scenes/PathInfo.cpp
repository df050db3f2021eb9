#include "framework/scenes/PathInfo.h"

#include <algorithm>

#include "engine/Engine.h"
#include "framework/core/QuilloSettings.h"

namespace Quillo {

namespace {

// The member's name in lower case; empty for None (and for a value that is no member).
std::string LanguageFolder(Languages::Language lang) {
    if (lang == Languages::Language::None) return {};
    for (const auto& [value, name] : eng::EnumNames<Languages::Language>::Get())
        if (value == lang) {
            std::string lower(name);
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
                return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            });
            return lower;
        }
    return {};
}

void AppendFolder(std::string& out, std::string_view folder) {
    if (folder.empty()) return;
    out += folder;
    out += PathInfo::separator;
}

}  // namespace

std::optional<std::string> PathInfo::GetRoot(Languages::Language lang, bool allow_local_lang) const {
    if (allow_local_lang && Languages::IsLocalStorage(lang)) return std::nullopt;
    if (prefix == main_project_folder) return QuilloSettings::settings().global_bundle_storage_path;
    return prefix;
}

bool PathInfo::IsHttps(Languages::Language lang, bool allow_local_lang) const {
    const std::optional<std::string> root = GetRoot(lang, allow_local_lang);
    return root && root->starts_with("https://");
}

std::optional<std::string> PathInfo::GetRootForResource(Languages::Language lang, bool allow_local_lang,
                                                        bool force_local) const {
    if (prefix.empty()) return std::nullopt;
    std::string root =
        prefix == main_project_folder ? QuilloSettings::settings().global_bundle_storage_path : prefix;
    if (!force_local && !(allow_local_lang && Languages::IsLocalStorage(lang))) return root;
    // The root's last folder: what follows the next-to-last "/".
    const std::size_t last = root.rfind('/');
    if (last == std::string::npos || last == 0) return root;
    const std::size_t before = root.rfind('/', last - 1);
    if (before == std::string::npos) return root;
    return root.substr(before + 1);
}

std::string PathInfo::PathResource(Languages::Language lang, bool allow_local_lang, bool force_local) const {
    std::string out = GetRootForResource(lang, allow_local_lang, force_local).value_or("");
    out += LanguageFolder(lang);
    out += postfix;
    return out;
}

std::string PathInfo::Path(Languages::Language lang, std::string_view local_root, std::string_view platform,
                           std::string_view version, bool /*allow_editor_redirect*/,
                           bool allow_local_lang) const {
    const std::optional<std::string> root = GetRoot(lang, allow_local_lang);
    std::string out;
    if (root && !root->empty()) {
        // A root ends with its own "/", so none is put after it.
        out = *root;
        AppendFolder(out, platform);
        AppendFolder(out, version);
    } else {
        AppendFolder(out, local_root);
        AppendFolder(out, platform);
    }
    out += LanguageFolder(lang);
    out += postfix;
    return out;
}

namespace {
std::string StreamingFolder() {
    return eng::Engine::HasCurrent() ? eng::Engine::Current().Assets().Root().generic_string()
                                     : std::string();
}
}  // namespace

std::string PathInfo::Path(Languages::Language lang) const {
    return Path(lang, StreamingFolder(), GetPlatformFolderName(),
                QuilloSettings::settings().global_assets_version_folder(), false, true);
}

std::string PathInfo::Path(Languages::Language lang, std::string_view platform, std::string_view version,
                           bool /*allow_editor_redirect*/) const {
    return Path(lang, StreamingFolder(), platform, version, false, true);
}

std::string PathInfo::GetPlatformFolderName(eng::RuntimePlatform platform) {
    std::string name;
    switch (platform) {
        case eng::RuntimePlatform::OSXPlayer:
            name = osx_standalone_unified;
            break;
        case eng::RuntimePlatform::WindowsPlayer:
            name = windows_standalone_unified;
            break;
        case eng::RuntimePlatform::IPhonePlayer:
            name = ios_unified;
            break;
        case eng::RuntimePlatform::Android:
            name = android_unified;
            break;
        default:
            name = eng::PlatformName(platform);
            break;
    }
    return name + std::string(postfix_bundles);
}

std::string PathInfo::GetPlatformFolderName() {
    const eng::RuntimePlatform platform = eng::Engine::HasCurrent()
                                              ? eng::Engine::Current().App().facts.platform
                                              : eng::RuntimePlatform::LinuxPlayer;
    return GetPlatformFolderName(platform);
}

std::string PathInfo::ToString() const {
    return Path(Languages::Language::None, {}, {}, {}, false, true);
}

}  // namespace Quillo
