#pragma once
// Whole-file reads and durable writes, shared by the stored settings and the cache folder. Errors
// come back as text (empty on success) for the caller to log in its own words.
#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Writes the bytes to `path` through a temporary file of its own in the same folder (`path` +
// ".tmp." and six random characters, created exclusively, so that two writers never share one and a
// link planted there is never followed), flushed, then renamed over the old file, and flushes the
// folder: a crash leaves the old or the new file, never a torn one. Creates missing folders.
std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Appends one line (a newline is added) and flushes it; creates the file and its folders.
std::string AppendLineDurably(const std::filesystem::path& path, std::string_view line);

// Appends the bytes as they are, in one write, without waiting for the disk (they survive the process
// ending, not a power cut); the same checks as AppendLineDurably, and a write cut short is undone.
std::string AppendToFile(const std::filesystem::path& path, std::string_view bytes);

struct FileRead {
    std::optional<std::string> bytes;  // none when the file could not be read
    bool missing = false;              // it does not exist (no error worth logging)
    std::string problem;               // why it could not be read, a sentence naming the file
    std::string reason;                // the same, in a few words ("Permission denied")
    bool tooLarge = false;             // refused for its size, not for a failed read
};

// The whole of a regular file, refused when it is no regular file (a pipe would block) or larger
// than `maxBytes`.
FileRead ReadWholeFile(const std::filesystem::path& path,
                       std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

}  // namespace eng
