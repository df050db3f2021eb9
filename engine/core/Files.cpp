#include "engine/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace eng {
namespace fs = std::filesystem;
namespace {

std::string ErrnoText() {
    return std::strerror(errno);
}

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

// A rename is only durable once the folder's entry is on the disk too.
void SyncFolder(const fs::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string MakeParents(const fs::path& path) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    return ec ? "cannot create the folder " + path.parent_path().string() + ": " + ec.message()
              : std::string();
}

}  // namespace

std::string WriteFileAtomically(const fs::path& path, std::string_view bytes) {
    if (std::string problem = MakeParents(path); !problem.empty()) return problem;
    std::string name = path.string() + ".tmp.XXXXXX";
    // O_EXCL underneath, mode 0600: a new file every time, never an existing one or a link's target.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return "cannot create a temporary file beside " + path.string() + ": " + ErrnoText();
    const fs::path temp(name);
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

namespace {

// One write call with O_APPEND, so the bytes land whole at the end of the file; `sync` flushes them to
// the disk before returning. A write cut short (a full disk) is undone, so that no broken line is read
// back later.
std::string Append(const fs::path& path, std::string_view bytes, bool sync) {
    if (std::string problem = MakeParents(path); !problem.empty()) return problem;
    // A pipe or a device planted under the name would block the game for good, and a link would carry
    // the line elsewhere: only a regular file of this name is opened, without waiting.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        if (errno == ELOOP) return "cannot open " + path.string() + ": it is a link, which is not followed";
        return "cannot open " + path.string() + ": " + ErrnoText();
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return "cannot append to " + path.string() + ": not a regular file";
    }
    const bool ok = WriteAll(fd, bytes) && (!sync || ::fsync(fd) == 0);
    const std::string error = ok ? std::string() : ErrnoText();
    if (!ok && ::ftruncate(fd, st.st_size) == 0 && sync) ::fsync(fd);
    ::close(fd);
    return ok ? std::string() : "cannot append to " + path.string() + ": " + error;
}

}  // namespace

std::string AppendLineDurably(const fs::path& path, std::string_view line) {
    std::string whole(line);
    whole.push_back('\n');
    return Append(path, whole, true);
}

std::string AppendToFile(const fs::path& path, std::string_view bytes) {
    if (bytes.empty()) return {};
    return Append(path, bytes, false);
}

FileRead ReadWholeFile(const fs::path& path, std::size_t maxBytes) {
    FileRead result;
    // O_NONBLOCK: opening a FIFO must not wait for a writer; the type check below refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        result.missing = errno == ENOENT;
        result.reason = ErrnoText();
        result.problem = "cannot open " + path.string() + ": " + result.reason;
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        result.reason = "not a regular file";
        result.problem = path.string() + " is not a file";
        return result;
    }
    std::string bytes;
    char chunk[16384];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            result.reason = ErrnoText();
            result.problem = "cannot read " + path.string() + ": " + result.reason;
            ::close(fd);
            return result;
        }
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            result.tooLarge = true;
            result.reason = "larger than " + std::to_string(maxBytes) + " bytes";
            result.problem = path.string() + " is " + result.reason;
            ::close(fd);
            return result;
        }
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    result.bytes = std::move(bytes);
    return result;
}

}  // namespace eng
