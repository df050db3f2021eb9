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

// A file written whole to a temporary file, flushed, then renamed over the old one.
class FilePrefsBackend : public PrefsBackend {
public:
    explicit FilePrefsBackend(std::filesystem::path file) : file_(std::move(file)) {}
    PrefMap Load() override;
    bool Store(const PrefMap& values) override;
    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
};

// Parses the text of a stored-settings file; none when it is not a valid one.
std::optional<PrefMap> ParsePrefsText(std::string_view text);
std::string SerializePrefs(const PrefMap& values);

class Prefs {
public:
    explicit Prefs(std::unique_ptr<PrefsBackend> backend);

    // A value stored under another type reads as the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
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

// The user's data folder for this game: $XDG_DATA_HOME, else ~/.local/share, then the app's folder.
std::filesystem::path DefaultDataDirectory(std::string_view appFolder);

}  // namespace eng
