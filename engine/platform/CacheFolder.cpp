/*
 * Reads, writes and removes files below one root folder, addressed by relative names. Every disk
 * operation first goes through PathOf, so a refused name or an absent root ends the call before
 * the disk is touched. Failures come back as false or an empty optional, and the filesystem calls
 * take an error_code so that they report errors without throwing.
 */
#include "engine/platform/CacheFolder.h"

#include <system_error>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace eng {
namespace fs = std::filesystem;

bool CacheFolder::IsSafeName(std::string_view name) {
    if (name.empty() || name.size() > 1024 || name.front() == '/' || name.back() == '/') return false;
    std::size_t start = 0;
    // Walks the segments between slashes: "a/b" gives "a", then "b", and start ends at 4, past the
    // size of 3. "a/../b" is refused at its second segment, while "a..b" passes as an ordinary
    // name.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view segment = name.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        for (const char ch : segment) {
            // Where char is signed, the bytes of non-ASCII UTF-8 letters are negative and would
            // count as control characters without this cast.
            const auto c = static_cast<unsigned char>(ch);
            if (c < 0x20 || c == 0x7f || c == '\\') return false;
        }
        start = end + 1;
    }
    return true;
}

fs::path CacheFolder::Root() const { return facts_.temporaryCacheDirectory; }

std::optional<fs::path> CacheFolder::PathOf(std::string_view name) const {
    if (!IsSafeName(name)) {
        Log::Error("Cache: refused the file name \"" + std::string(name) + "\"");
        return std::nullopt;
    }
    // Joining a name to an empty root would give a path relative to the working directory.
    if (Root().empty()) {
        Log::Error("Cache: there is no temporary-cache folder");
        return std::nullopt;
    }
    return Root() / fs::path(std::string(name));
}

bool CacheFolder::Exists(std::string_view name) const {
    const auto path = PathOf(name);
    std::error_code ec;
    return path && fs::exists(*path, ec);
}

std::optional<std::string> CacheFolder::ReadText(std::string_view name, std::size_t maxBytes) const {
    const auto path = PathOf(name);
    if (!path) return std::nullopt;
    FileRead read = ReadWholeFile(*path, maxBytes);
    if (!read.bytes && !read.missing) Log::Error("Cache: " + read.problem);
    return std::move(read.bytes);
}

bool CacheFolder::WriteText(std::string_view name, std::string_view text) const {
    const auto path = PathOf(name);
    if (!path) return false;
    const std::string problem = WriteFileAtomically(*path, text);
    if (!problem.empty()) Log::Error("Cache: " + problem);
    return problem.empty();
}

bool CacheFolder::Delete(std::string_view name) const {
    const auto path = PathOf(name);
    if (!path) return false;
    std::error_code ec;
    // Removing a missing file sets no error, but a folder that still has content does.
    fs::remove(*path, ec);
    if (ec) Log::Error("Cache: cannot delete " + path->string() + ": " + ec.message());
    return !ec;
}

bool CacheFolder::CreateFolder(std::string_view name) const {
    const auto path = PathOf(name);
    if (!path) return false;
    std::error_code ec;
    // Makes missing parents too; a folder that already exists is no error.
    fs::create_directories(*path, ec);
    if (ec) Log::Error("Cache: cannot create the folder " + path->string() + ": " + ec.message());
    return !ec;
}

}  // namespace eng
