#pragma once
// Whole-file text reads and writes in the temporary-cache folder (App().facts.temporaryCacheDirectory).
// Names are relative to that folder ("CachedText/english1.0.0.t") and are checked, because parts of
// them come from settings and downloads: no absolute path, no "." or ".." segment, no empty segment,
// no backslash and no control character. Writes are atomic: a temporary file, flushed to disk, then
// renamed over the old one, so a crash leaves the old or the new file, never a torn one.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Files.h"  // the atomic write callers of the cache also use

namespace eng {

struct ApplicationFacts;

class CacheFolder {
public:
    // Reads the folder from the facts at every call, so a test may point it elsewhere. Held, not owned.
    explicit CacheFolder(const ApplicationFacts& facts) : facts_(facts) {}

    static constexpr std::size_t kMaxReadBytes = 16u << 20;

    static bool IsSafeName(std::string_view relativeName);

    std::filesystem::path Root() const;
    // The full path of a safe name; none (and an error line) for a refused name.
    std::optional<std::filesystem::path> PathOf(std::string_view relativeName) const;

    bool Exists(std::string_view relativeName) const;
    // The whole file; none when it is missing (no log line) or cannot be read or is larger than
    // maxBytes (an error line).
    std::optional<std::string> ReadText(std::string_view relativeName, std::size_t maxBytes = kMaxReadBytes) const;
    // Creates the folders on the way. False (and an error line) when the file could not be replaced.
    bool WriteText(std::string_view relativeName, std::string_view text) const;
    // True when the file is gone afterwards (a missing file counts).
    bool Delete(std::string_view relativeName) const;
    bool CreateFolder(std::string_view relativeName) const;

private:
    const ApplicationFacts& facts_;
};

}  // namespace eng
