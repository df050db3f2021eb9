#pragma once
// Packed content read by path under assets/ (forward slashes, no extension). Overlay folders (content the
// build generates, such as the placeholder sounds) are searched before the root for every file.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/StringMap.h"

namespace eng {

class Resources {
public:
    explicit Resources(std::filesystem::path root);

    const std::filesystem::path& Root() const { return root_; }
    // A folder searched before the root (and before earlier overlays) for files; a missing folder is fine.
    void AddOverlay(std::filesystem::path dir);
    // The file for a resource path: the path itself, else with one of the known extensions.
    std::optional<std::filesystem::path> Locate(std::string_view path,
                                                std::initializer_list<std::string_view> extensions) const;
    // Whole text of "<path>.txt", ".json", ".xml" or the exact file. None when missing (no log).
    std::optional<std::string> LoadText(std::string_view path) const;
    // The text of "<path>.json" (or its override), and in `where` its file for messages. None when missing.
    std::optional<std::string> ReadJsonText(std::string_view path, std::string* where = nullptr) const;
    // "<path>.json" parsed. None when missing (no log) or malformed (logged, with the file). A document
    // already parsed is found without allocating.
    const nlohmann::json* LoadJson(std::string_view path);
    // Lets go of a parsed "<path>.json" (the next LoadJson reads it again): for big documents used
    // once, such as a scene's, which would otherwise stay parsed for the whole run.
    void ForgetJson(std::string_view path);
    bool HoldsJson(std::string_view path) const { return jsonCache_.contains(path); }
    // Resource paths of the files directly in a folder, without extension, sorted by name.
    std::vector<std::string> ListFolder(std::string_view folder) const;
    // What Locate(folder + "/" + name, {""}) finds for every name in a folder, from one listing of the
    // folder in each search-order folder instead of a file-system look-up per name: by file name, the
    // first entry that is a regular file or a link to one (`link` says which). Empty for a path Locate
    // refuses.
    struct FolderFile {
        std::string path;  // as text: building a path object for each of hundreds of files costs more
        bool link = false;
    };
    StringMap<FolderFile> ListFiles(std::string_view folder) const;
    bool Exists(std::string_view path) const;
    // Test seam: a resource served from memory instead of a file.
    void Override(std::string path, std::string text);

private:
    std::filesystem::path root_;
    std::vector<std::filesystem::path> searchOrder_;  // overlays, newest first, then the root
    StringMap<nlohmann::json> jsonCache_;
    StringMap<std::string> overrides_;
};

}  // namespace eng
