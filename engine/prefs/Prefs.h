#pragma once
// Key-value stored settings: int, float and text values. Writes stay in memory until saved.
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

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

// A file written whole to a temporary file of its own beside it, flushed, then renamed over the old
// one, so a crash leaves the old or the new file, never a torn one. Leftover temporary files are never
// read and are removed at the next load.
//
// One writer per data folder: the backend holds an advisory lock on the file's folder from its first
// load or save on. When another instance holds it, this one says so, reads the file as it is and
// keeps its values in memory (saves return false), so it never writes over the other's settings.
//
// A value of a form the game never writes is logged by its key, and that key alone reads as missing.
// Each file read whole is kept as "<file>.bak" (replaced atomically). A file that cannot be parsed,
// or is larger than kMaxPrefsFileBytes, is set aside as "<file>.corrupt" (logged; earlier copies move
// to "<file>.corrupt.1", ".2", the oldest dropped) and reads as the ".bak" copy, or as empty without
// one. A file that is there but cannot be opened or read (permissions, a disk error) is logged and
// left as it is: it reads as empty and this run keeps its values in memory.
//
// While another instance holds the folder, the lock is tried again before each save.
class FilePrefsBackend : public PrefsBackend {
public:
    explicit FilePrefsBackend(std::filesystem::path file) : file_(std::move(file)) {}
    ~FilePrefsBackend() override;
    FilePrefsBackend(const FilePrefsBackend&) = delete;
    FilePrefsBackend& operator=(const FilePrefsBackend&) = delete;

    PrefMap Load() override;
    // Makes the folder when it is missing.
    bool Store(const PrefMap& values) override;
    const std::filesystem::path& File() const { return file_; }
    // False while this run keeps its values in memory (the folder's lock is another instance's, or
    // the file could not be read).
    bool Writable() const { return lock_ != Lock::HeldElsewhere && !unreadable_; }

private:
    enum class Lock { NotTried, Held, HeldElsewhere, Unsupported };
    // Takes the folder's lock unless tried already; false when another instance holds it. A folder
    // that does not exist yet is tried again at the next call.
    bool TakeLock();
    void RemoveLeftoverTempFiles() const;
    // `next` says what the load goes on with ("starting with defaults").
    void SetAside(const std::string& problem, const std::string& next) const;
    std::optional<PrefMap> ReadBackup() const;
    void KeepBackup(std::string_view text) const;

    std::filesystem::path file_;
    Lock lock_ = Lock::NotTried;
    int lockFd_ = -1;
    bool unreadable_ = false;
};

// The largest stored-settings file that is read or written. Real files hold a few hundred bytes; the
// cap keeps a huge file (reading it costs many times its size in memory) from stopping the start.
inline constexpr std::size_t kMaxPrefsFileBytes = 1u << 20;
// The corrupt files kept: "<file>.corrupt" (the newest), then "<file>.corrupt.1" and so on.
inline constexpr int kKeptCorruptCopies = 3;

// The stored-settings file inside the data folder.
inline constexpr std::string_view kPrefsFileName = "prefs.json";

// Parses the text of a stored-settings file; none when it is not a valid one (not JSON, not the
// format, or longer than kMaxPrefsFileBytes). A value that cannot be read as its kind (wrong kind,
// out of range) is left out and its key added to `unreadKeys` when given. Reads outside input:
// never throws.
std::optional<PrefMap> ParsePrefsText(std::string_view text, std::vector<std::string>* unreadKeys = nullptr);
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
    // Writes to the backend now. False when the backend failed (the values stay in memory). Nothing is
    // written when no value changed since the last save that succeeded (the first save of a run, and
    // the first after a Reload, always write).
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
    bool dirty_ = true;  // values changed since the last save that succeeded
};

// The user's data folder for this game: $XDG_DATA_HOME (when absolute), else ~/.local/share, then
// the app's folder.
std::filesystem::path DefaultDataDirectory(std::string_view appFolder);

}  // namespace eng
