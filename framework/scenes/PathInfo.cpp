/*
 * Builds paths by joining a root, a platform folder, a version folder, a language folder and a
 * postfix, and clears old versions from a bundle's cache folder. Path takes its root from GetRoot
 * and falls back to the local root when that is none or empty, while PathResource uses
 * GetRootForResource, which can cut the root down to its last folder. Building a path does not
 * check that it exists; ClearOtherCachedVersions is the part that deletes from disk.
 */
#include "framework/scenes/PathInfo.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/core/Log.h"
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
                // Converts only A to Z, so folder names do not depend on the process locale.
                return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            });
            return lower;
        }
    return {};
}

void AppendFolder(std::string& out, std::string_view folder) {
    // An empty part adds no separator either; otherwise a missing version would leave a double
    // slash in the path.
    if (folder.empty()) return;
    out += folder;
    out += PathInfo::separator;
}

}  // namespace

std::optional<std::string> PathInfo::GetRoot(Languages::Language lang, bool allow_local_lang) const {
    // None and an empty prefix stay distinct here, but Path treats both as having no root.
    if (allow_local_lang && Languages::IsLocalStorage(lang)) return std::nullopt;
    if (prefix == main_project_folder) return QuilloSettings::settings().global_bundle_storage_path;
    return prefix;
}

bool PathInfo::IsHttps(Languages::Language lang, bool allow_local_lang) const {
    const std::optional<std::string> root = GetRoot(lang, allow_local_lang);
    // The comparison is case-sensitive, and any other scheme or a folder counts as local.
    return root && root->starts_with("https://");
}

std::optional<std::string> PathInfo::GetRootForResource(Languages::Language lang, bool allow_local_lang,
                                                        bool force_local) const {
    // Unlike GetRoot, an empty prefix gives none here, not an empty string.
    if (prefix.empty()) return std::nullopt;
    std::string root =
        prefix == main_project_folder ? QuilloSettings::settings().global_bundle_storage_path : prefix;
    if (!force_local && !(allow_local_lang && Languages::IsLocalStorage(lang))) return root;
    // The root's last folder: what follows the next-to-last "/".
    const std::size_t last = root.rfind('/');
    // Without a slash, or with only a leading one, there is no folder to cut out. The test for 0
    // also keeps last - 1 from wrapping around.
    if (last == std::string::npos || last == 0) return root;
    const std::size_t before = root.rfind('/', last - 1);
    if (before == std::string::npos) return root;
    // For "a/b/c/" last is 5 and before is 3, so "c/" remains. The closing slash matters: "a/b/c"
    // would give "b/c".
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
    // Root "files/", platform "AndroidBundles", version "7", Russian and postfix ".x" give
    // "files/AndroidBundles/7/russian.x".
    if (root && !root->empty()) {
        // A root ends with its own "/", so none is put after it.
        out = *root;
        AppendFolder(out, platform);
        AppendFolder(out, version);
    } else {
        // The local root comes without a closing slash, as AppendFolder adds it: "data" gives
        // "data/AndroidBundles/russian.x" for the same input.
        AppendFolder(out, local_root);
        AppendFolder(out, platform);
    }
    out += LanguageFolder(lang);
    out += postfix;
    return out;
}

namespace {
std::string StreamingFolder() {
    // generic_string gives forward slashes on every platform, matching the separator used for the
    // other parts. Without an engine the path becomes relative.
    return eng::Engine::HasCurrent() ? eng::Engine::Current().Assets().Root().generic_string()
                                     : std::string();
}
}  // namespace

std::string PathInfo::Path(Languages::Language lang) const {
    // The last argument lets locally stored languages resolve to the content folder even when a
    // root is set.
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
    // Without an engine the Linux player is assumed, which takes its name from the default branch
    // of the switch.
    const eng::RuntimePlatform platform = eng::Engine::HasCurrent()
                                              ? eng::Engine::Current().App().facts.platform
                                              : eng::RuntimePlatform::LinuxPlayer;
    return GetPlatformFolderName(platform);
}

std::string Hash128::ToString() const {
    // Both halves are padded to 16 digits, so the text has a fixed length and can be compared with
    // folder names. A high of 1 and a low of 255 give fifteen zeros, "1", fourteen zeros and "ff".
    return fmt::format("{:016x}{:016x}", high, low);
}

void PathInfo::ClearOtherCachedVersions(std::string_view bundle, const Hash128& keep) {
    // Only the file name: a bundle name never reaches outside the cache folder.
    const std::size_t slash = bundle.find_last_of("/\\");
    const std::string name(slash == std::string_view::npos ? bundle : bundle.substr(slash + 1));
    // An empty name or "." would make the cache folder itself the target, and ".." its parent, so
    // their contents would be deleted.
    if (name.empty() || name == "." || name == "..") {
        eng::Log::Warning("PathInfo: no bundle file in \"" + std::string(bundle) +
                          "\"; no cached version cleared");
        return;
    }
    // Needs a current engine; unlike StreamingFolder, there is no fallback.
    const std::filesystem::path cache = eng::Engine::Current().App().facts.temporaryCacheDirectory;
    if (cache.empty()) return;
    const std::filesystem::path folder = cache / name;
    std::error_code ec;
    // A missing folder means that nothing is cached for this bundle, so it is passed over without
    // a warning.
    if (!std::filesystem::is_directory(folder, ec)) return;
    const std::string kept = keep.ToString();
    // Paths are collected before anything is deleted, because the standard leaves open whether a
    // directory iterator notices changes made during the walk.
    std::vector<std::filesystem::path> others;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().filename() != kept) others.push_back(entry.path());
    if (ec) eng::Log::Warning("PathInfo: could not read the cache of " + name + ": " + ec.message());
    for (const auto& path : others) {
        // A link is removed itself; what it points to stays.
        std::filesystem::remove_all(path, ec);
        // A version that cannot be removed is logged, and the loop goes on with the rest.
        if (ec)
            eng::Log::Warning("PathInfo: could not clear the cached version " + path.string() + ": " +
                              ec.message());
    }
}

std::string PathInfo::ToString() const {
    // Empty folder arguments add nothing and None has no language folder, which leaves the root
    // and the postfix.
    return Path(Languages::Language::None, {}, {}, {}, false, true);
}

}  // namespace Quillo
