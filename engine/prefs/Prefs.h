#pragma once
// Key-value stored settings: int, float and text values. Writes stay in memory until saved.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

using PrefValue = std::variant<int, float, std::string>;
using PrefMap = std::map<std::string, PrefValue, std::less<>>;

// Where the values live between runs.
class PrefsBackend {
public:
    virtual ~PrefsBackend() = default;
    // The stored values; a missing store is empty. A broken store is reported and read as empty.
    virtual PrefMap Load() = 0;
    // True when the values are safely stored.
    virtual bool Store(const PrefMap& values) = 0;
};

class MemoryPrefsBackend : public PrefsBackend {
public:
    PrefMap Load() override { return stored; }
    bool Store(const PrefMap& values) override {
        stored = values;
        ++saves;
        return true;
    }
    PrefMap stored;
    int saves = 0;
};

// A file written whole to "<file>.tmp", flushed, then renamed over the old one, so a crash leaves the
// old or the new file, never a torn one. A file that cannot be read or parsed is renamed to
// "<file>.corrupt" (logged) and reads as empty; a leftover "<file>.tmp" is never read and is
// replaced by the next save.
class FilePrefsBackend : public PrefsBackend {
public:
    explicit FilePrefsBackend(std::filesystem::path file) : file_(std::move(file)) {}
    PrefMap Load() override;
    // Makes the folder when it is missing.
    bool Store(const PrefMap& values) override;
    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
};

// The stored-settings file inside the data folder.
inline constexpr std::string_view kPrefsFileName = "prefs.json";

// Parses the text of a stored-settings file; none when it is not a valid one (any value of the
// wrong kind or out of range makes the whole file invalid). Reads outside input: never throws.
std::optional<PrefMap> ParsePrefsText(std::string_view text);
// Text that ParsePrefsText reads back as the same values (text that is not UTF-8 is stored with
// replacement characters).
std::string SerializePrefs(const PrefMap& values);

class Prefs {
public:
    explicit Prefs(std::unique_ptr<PrefsBackend> backend);

    // A value stored under another type reads as the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    // A value that is not finite is refused (logged, the old value kept): the file cannot hold it.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes to the backend now. False when the backend failed (the values stay in memory).
    bool Save();
    // Asks for one save at the end of the frame, however often it is asked.
    void RequestSave() { saveRequested_ = true; }
    bool SaveRequested() const { return saveRequested_; }
    // Frame loop: saves once if asked.
    void FlushRequested();
    // Re-reads the backend, dropping unsaved changes.
    void Reload();
    const PrefMap& Values() const { return values_; }
    PrefsBackend& Backend() { return *backend_; }

private:
    std::unique_ptr<PrefsBackend> backend_;
    PrefMap values_;
    bool saveRequested_ = false;
    bool dirty_ = false;
};

// The user's data folder for this game: $XDG_DATA_HOME (when absolute), else ~/.local/share, then
// the app's folder.
std::filesystem::path DefaultDataDirectory(std::string_view appFolder);

}  // namespace eng
