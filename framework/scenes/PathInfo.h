#pragma once
// Where a family of loadable files lives: a root (none, a folder or web address of its own, or "main",
// the shared root of the project settings) and a tail put after the language's folder. Gives the path
// of a language's resource and of a downloadable bundle for a platform and version.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Application.h"
#include "framework/localization/Languages.h"

namespace Quillo {

// A 128-bit version hash of a downloaded bundle; its text form is 32 lower-case hex digits.
struct Hash128 {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    std::string ToString() const;
    bool operator==(const Hash128&) const = default;
};

struct PathInfo {
    static constexpr std::string_view postfix_bundles = "Bundles";
    static constexpr std::string_view osx_standalone_unified = "StandaloneOSX";
    static constexpr std::string_view windows_standalone_unified = "StandaloneWindows";
    static constexpr std::string_view android_unified = "Android";
    static constexpr std::string_view ios_unified = "iOS";
    static constexpr std::string_view separator = "/";
    static constexpr std::string_view main_project_folder = "main";
    static constexpr std::uint32_t without_version_folder = 0xFFFFFFFFu;

    // Empty (no root), "main" (the settings' global_bundle_storage_path) or a root of its own, which
    // ends with "/".
    std::string prefix;
    std::string postfix;

    PathInfo() = default;
    PathInfo(std::string prefix_, std::string postfix_)
        : prefix(std::move(prefix_)), postfix(std::move(postfix_)) {}
    // unique: no root; otherwise the shared root. (A template, so that a text literal never picks it.)
    template <std::same_as<bool> B>
    PathInfo(std::string postfix_, B unique)
        : prefix(unique ? "" : main_project_folder), postfix(std::move(postfix_)) {}

    bool IsUnique() const { return prefix != main_project_folder; }
    void SetUnique(bool unique) { prefix = unique ? "" : std::string(main_project_folder); }

    // None when allow_local_lang is set and the language is stored locally; else the shared root for
    // "main", else the prefix (which may be empty).
    std::optional<std::string> GetRoot(Languages::Language lang, bool allow_local_lang) const;
    // The root exists and begins with "https://".
    bool IsHttps(Languages::Language lang, bool allow_local_lang) const;
    bool IsLocal(Languages::Language lang, bool allow_local_lang) const {
        return !IsHttps(lang, allow_local_lang);
    }
    // The root; for a locally stored language (or force_local) only its last folder ("a/b/c/" gives
    // "c/"). None without a root.
    std::optional<std::string> GetRootForResource(Languages::Language lang, bool allow_local_lang,
                                                  bool force_local) const;
    // Root for resources, the language's name in lower case (none for None), then the postfix.
    std::string PathResource(Languages::Language lang, bool allow_local_lang, bool force_local) const;

    // With a root: root + platform/ + version/; without one: local_root/ + platform/ (no version).
    // Then the language in lower case (not for None) and the postfix. allow_editor_redirect does nothing.
    std::string Path(Languages::Language lang, std::string_view local_root, std::string_view platform,
                     std::string_view version, bool allow_editor_redirect, bool allow_local_lang) const;
    // The packed content folder, the running platform's folder and the settings' version folder.
    std::string Path(Languages::Language lang) const;
    std::string Path(Languages::Language lang, std::string_view platform, std::string_view version,
                     bool allow_editor_redirect) const;

    // "StandaloneOSX", "StandaloneWindows", "iOS", "Android" or the platform's name, then "Bundles".
    static std::string GetPlatformFolderName(eng::RuntimePlatform platform);
    static std::string GetPlatformFolderName();

    // The download cache keeps each version of a bundle file in the temporary-cache folder, as
    // <bundle file>/<version hash>. Drops every version of the bundle (only the last component of
    // `bundle` counts) except `keep`.
    static void ClearOtherCachedVersions(std::string_view bundle, const Hash128& keep);

    // The root (when any) followed by the postfix.
    std::string ToString() const;

    bool operator==(const PathInfo&) const = default;
};

}  // namespace Quillo

template <>
struct std::hash<Quillo::PathInfo> {
    std::size_t operator()(const Quillo::PathInfo& p) const noexcept {
        const std::size_t a = std::hash<std::string>{}(p.prefix);
        const std::size_t b = std::hash<std::string>{}(p.postfix);
        return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
    }
};
