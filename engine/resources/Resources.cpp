/*
 * Finds content by relative path across several base folders and returns it as text, parsed JSON
 * or listings. Locate walks the search order and the first regular file wins; the text readers
 * look at the in-memory overrides before asking it. LoadJson keeps what it parsed under the
 * resource path, so later file changes go unseen until ForgetJson or Override drops the entry.
 * Locate and ListFiles see only the disk, whereas ListFolder and Exists count overrides too.
 */
#include "engine/resources/Resources.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

std::optional<std::string> ReadFile(const std::filesystem::path& p) {
    return ReadWholeFile(p).bytes;
}

// Resource paths stay inside the assets folder: no absolute paths, no "..".
bool SafeRelative(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        const auto end = path.find('/', start);
        // The last segment has no slash after it: end is npos, which substr takes as up to the
        // end. Only a whole segment of two dots is refused, so a..b passes while a/../b does not.
        const std::string_view seg = path.substr(start, end == std::string_view::npos ? end : end - start);
        if (seg == "..") return false;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return true;
}

}  // namespace

// searchOrder_ copies root_, which is ready by then because it is declared first.
Resources::Resources(std::filesystem::path root) : root_(std::move(root)), searchOrder_{root_} {}

void Resources::AddOverlay(std::filesystem::path dir) {
    searchOrder_.insert(searchOrder_.begin(), std::move(dir));
}

std::optional<std::filesystem::path> Resources::Locate(
    std::string_view path, std::initializer_list<std::string_view> extensions) const {
    if (!SafeRelative(path)) return std::nullopt;
    std::error_code ec;
    // Folders are the outer loop, so a folder's rank beats the extension's: an overlay's x.json
    // wins over the root's x.txt even when .txt is listed first.
    for (const auto& base : searchOrder_) {
        for (std::string_view ext : extensions) {
            std::filesystem::path p = base / std::string(path);
            // Appends to the text without adding a separator or replacing anything: a.b with .json
            // becomes a.b.json.
            p += std::string(ext);
            if (std::filesystem::is_regular_file(p, ec)) return p;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) const {
    if (auto it = overrides_.find(path); it != overrides_.end()) return it->second;
    const auto file = Locate(path, {".txt", ".json", ".xml", ""});
    if (!file) return std::nullopt;
    return ReadFile(*file);
}

std::optional<std::string> Resources::ReadJsonText(std::string_view path, std::string* where) const {
    if (where) *where = std::string(path);
    if (auto it = overrides_.find(path); it != overrides_.end()) return it->second;
    const auto file = Locate(path, {".json"});
    if (!file) return std::nullopt;
    if (where) *where = file->string();
    return ReadFile(*file);
}

const nlohmann::json* Resources::LoadJson(std::string_view path) {
    if (auto it = jsonCache_.find(path); it != jsonCache_.end()) return &it->second;
    std::string where;
    const std::optional<std::string> text = ReadJsonText(path, &where);
    if (!text) return nullptr;
    // The false turns exceptions off: bad text yields a discarded value, tested below. A failure
    // is not cached, so the next call reads and logs again.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        Log::Error("Resources: " + where + " is not valid JSON");
        return nullptr;
    }
    return &jsonCache_.emplace(std::string(path), std::move(doc)).first->second;
}

void Resources::ForgetJson(std::string_view path) {
    // Erasing destroys the document, so a pointer LoadJson gave out for this path must not be used
    // afterwards.
    if (auto it = jsonCache_.find(path); it != jsonCache_.end()) jsonCache_.erase(it);
}

std::vector<std::string> Resources::ListFolder(std::string_view folder) const {
    std::vector<std::string> out;
    std::string prefix(folder);
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    if (!prefix.empty() && !SafeRelative(prefix)) return out;
    for (const auto& base : searchOrder_) {
        std::error_code ec;
        for (std::filesystem::directory_iterator it(base / prefix, ec), end; !ec && it != end;
             it.increment(ec)) {
            if (!it->is_regular_file()) continue;
            // Just the last extension goes: a.b.ogg is listed as a.b.
            const std::string stem = it->path().stem().string();
            out.push_back(prefix.empty() ? stem : prefix + "/" + stem);
        }
    }
    for (const auto& [path, text] : overrides_) {
        const auto slash = path.rfind('/');
        const std::string parent = slash == std::string::npos ? std::string() : path.substr(0, slash);
        if (parent == prefix) out.push_back(path);
    }
    std::sort(out.begin(), out.end());
    // unique drops only equal neighbours, hence the sort first; repeats come from a name present
    // in several folders or under several extensions.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

StringMap<Resources::FolderFile> Resources::ListFiles(std::string_view folder) const {
    StringMap<FolderFile> out;
    std::string prefix(folder);
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    if (!prefix.empty() && !SafeRelative(prefix)) return out;
    for (const auto& base : searchOrder_) {
        const std::filesystem::path dir = prefix.empty() ? base : base / prefix;
        DIR* d = ::opendir(dir.c_str());
        if (!d) continue;
        const std::string& dirText = dir.native();
        while (const dirent* e = ::readdir(d)) {
            const std::string_view name = e->d_name;
            if (name == "." || name == ".." || out.contains(name)) continue;  // an earlier folder's wins
            std::string path;
            path.reserve(dirText.size() + 1 + name.size());
            path.append(dirText).append(1, '/').append(name);
            unsigned char type = e->d_type;
            if (type == DT_UNKNOWN) {  // some file systems leave the type to a look-up
                struct stat st {};
                if (::lstat(path.c_str(), &st) != 0) continue;
                // DT_DIR here stands for anything that is neither a regular file nor a link; the
                // test below skips it.
                type = S_ISREG(st.st_mode) ? DT_REG : S_ISLNK(st.st_mode) ? DT_LNK : DT_DIR;
            }
            bool link = false;
            if (type == DT_LNK) {
                // Locate follows a link: one to a regular file hides the later folders' file.
                struct stat st {};
                // stat looks at the link's target, so broken links and links to folders are
                // skipped.
                if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
                link = true;
            } else if (type != DT_REG) {
                continue;
            }
            out.emplace(std::string(name), FolderFile{std::move(path), link});
        }
        ::closedir(d);
    }
    return out;
}

bool Resources::Exists(std::string_view path) const {
    return overrides_.contains(path) || Locate(path, {".json", ".txt", ".xml", ""}).has_value();
}

void Resources::Override(std::string path, std::string text) {
    // Must come before path is moved from. Without it LoadJson would keep returning the document
    // parsed earlier.
    ForgetJson(path);
    overrides_[std::move(path)] = std::move(text);
}

}  // namespace eng
