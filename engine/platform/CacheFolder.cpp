#include "engine/platform/CacheFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace eng {
namespace fs = std::filesystem;
namespace {

std::string ErrnoText() { return std::strerror(errno); }

bool WriteAll(int fd, std::string_view bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

void SyncFolder(const fs::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string MakeParents(const fs::path& path) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    return ec ? "cannot create the folder " + path.parent_path().string() + ": " + ec.message() : std::string();
}

}  // namespace

std::string WriteFileAtomically(const fs::path& path, std::string_view bytes) {
    if (std::string problem = MakeParents(path); !problem.empty()) return problem;
    const fs::path temp = fs::path(path.string() + ".tmp");
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot create " + temp.string() + ": " + ErrnoText();
    const bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const std::string writeError = ok ? std::string() : ErrnoText();
    if (::close(fd) != 0 || !ok) {
        ::unlink(temp.c_str());
        return "cannot write " + temp.string() + ": " + (writeError.empty() ? ErrnoText() : writeError);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const std::string error = ErrnoText();
        ::unlink(temp.c_str());
        return "cannot replace " + path.string() + ": " + error;
    }
    SyncFolder(path.parent_path());
    return {};
}

std::string AppendLineDurably(const fs::path& path, std::string_view line) {
    if (std::string problem = MakeParents(path); !problem.empty()) return problem;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot open " + path.string() + ": " + ErrnoText();
    std::string whole(line);
    whole.push_back('\n');
    // One write call with O_APPEND: the line lands whole at the end of the file.
    const bool ok = WriteAll(fd, whole) && ::fsync(fd) == 0;
    const std::string error = ok ? std::string() : ErrnoText();
    ::close(fd);
    return ok ? std::string() : "cannot append to " + path.string() + ": " + error;
}

bool CacheFolder::IsSafeName(std::string_view name) {
    if (name.empty() || name.size() > 1024 || name.front() == '/' || name.back() == '/') return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view segment = name.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        for (const char ch : segment) {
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
    const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) Log::Error("Cache: cannot open " + path->string() + ": " + ErrnoText());
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        Log::Error("Cache: " + path->string() + " is not a file");
        return std::nullopt;
    }
    std::string bytes;
    char chunk[16384];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            Log::Error("Cache: cannot read " + path->string() + ": " + ErrnoText());
            ::close(fd);
            return std::nullopt;
        }
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            Log::Error("Cache: " + path->string() + " is larger than " + std::to_string(maxBytes) + " bytes");
            ::close(fd);
            return std::nullopt;
        }
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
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
    fs::remove(*path, ec);
    if (ec) Log::Error("Cache: cannot delete " + path->string() + ": " + ec.message());
    return !ec;
}

bool CacheFolder::CreateFolder(std::string_view name) const {
    const auto path = PathOf(name);
    if (!path) return false;
    std::error_code ec;
    fs::create_directories(*path, ec);
    if (ec) Log::Error("Cache: cannot create the folder " + path->string() + ": " + ec.message());
    return !ec;
}

}  // namespace eng
