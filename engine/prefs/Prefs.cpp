#include "engine/prefs/Prefs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix) {
    std::filesystem::path p = file;
    p += suffix;
    return p;
}

std::optional<PrefValue> ParseValue(const nlohmann::json& v) {
    if (!v.is_object() || v.size() != 1) return std::nullopt;
    // Through a named iterator: a binding to *items().begin() would outlive the proxy it refers to.
    const auto only = v.begin();
    const std::string& kind = only.key();
    const nlohmann::json& value = only.value();
    if (kind == "int") {
        // Unsigned numbers are kept apart: read as signed, a huge one would wrap to a small value.
        if (value.is_number_unsigned()) {
            const auto n = value.get<std::uint64_t>();
            if (n > static_cast<std::uint64_t>(INT32_MAX)) return std::nullopt;
            return static_cast<int>(n);
        }
        if (!value.is_number_integer()) return std::nullopt;
        const auto n = value.get<std::int64_t>();
        if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
        return static_cast<int>(n);
    }
    if (kind == "float") {
        if (!value.is_number()) return std::nullopt;
        const double d = value.get<double>();
        // A double beyond the float range has no float value (the conversion would be undefined).
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
            return std::nullopt;
        return static_cast<float>(d);
    }
    if (kind == "text" && value.is_string()) return value.get<std::string>();
    return std::nullopt;
}

}  // namespace

// The file: {"format": 1, "values": {"key": {"int": 3} | {"float": 0.5} | {"text": "..."}}}
std::optional<PrefMap> ParsePrefsText(std::string_view text, std::vector<std::string>* unreadKeys) {
    if (text.size() > kMaxPrefsFileBytes) return std::nullopt;
    const nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    const auto format = doc.find("format");
    if (format == doc.end() || !format->is_number_integer() || *format != 1) return std::nullopt;
    const auto values = doc.find("values");
    if (values == doc.end() || !values->is_object()) return std::nullopt;
    PrefMap out;
    for (const auto& [key, v] : values->items()) {
        // One value of a form the game never writes (a hand edit) costs that key, not the whole file.
        if (std::optional<PrefValue> value = ParseValue(v))
            out.emplace(key, std::move(*value));
        else if (unreadKeys)
            unreadKeys->push_back(key);
    }
    return out;
}

std::string SerializePrefs(const PrefMap& values) {
    nlohmann::json v = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value))
            v[key] = {{"int", *i}};
        else if (const float* f = std::get_if<float>(&value))
            v[key] = {{"float", *f}};
        else
            v[key] = {{"text", std::get<std::string>(value)}};
    }
    nlohmann::json doc = {{"format", 1}, {"values", v}};
    // Replacement characters instead of an exception for text that is not valid UTF-8.
    return doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

FilePrefsBackend::~FilePrefsBackend() {
    if (lockFd_ >= 0) ::close(lockFd_);  // releases the folder's lock
}

bool FilePrefsBackend::TakeLock() {
    // Held elsewhere: tried again each time, so a second instance takes the folder once the first quits.
    if (lock_ != Lock::NotTried && lock_ != Lock::HeldElsewhere) return true;
    const bool waiting = lock_ == Lock::HeldElsewhere;
    const std::filesystem::path folder = FolderOf(file_);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) return true;  // nothing to guard yet: tried again when a save makes it
    int result = -1;
    if (fd >= 0) {
        do {
            result = ::flock(fd, LOCK_EX | LOCK_NB);
        } while (result != 0 && errno == EINTR);
    }
    if (result == 0) {
        lockFd_ = fd;
        lock_ = Lock::Held;
        if (waiting)
            Log::Info("Stored settings: the other instance has left the data folder " + folder.string() +
                      "; this one saves its settings there from now on");
        return true;
    }
    const int error = errno;
    if (fd >= 0) ::close(fd);
    if (error == EWOULDBLOCK) {
        if (waiting) return false;  // said once
        lock_ = Lock::HeldElsewhere;
        Log::Warning("Stored settings: another instance of the game is using the data folder " +
                     folder.string() + "; this one keeps its settings in memory and saves nothing");
        return false;
    }
    // A file system without locks (some network mounts) must not cost the player every save.
    lock_ = Lock::Unsupported;
    Log::Warning("Stored settings: cannot lock the data folder " + folder.string() + " (" +
                 std::strerror(error) + "); saving without a guard against a second instance");
    return true;
}

void FilePrefsBackend::RemoveLeftoverTempFiles() const {
    // What a crash between writing a temporary file and renaming it leaves; only the lock holder
    // removes them, so no other writer's file in progress goes.
    const std::string prefix = file_.filename().string() + ".tmp";
    std::error_code ec;
    for (std::filesystem::directory_iterator it(FolderOf(file_), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code ignored;
        if (name.compare(0, prefix.size(), prefix) == 0 && !it->is_directory(ignored))
            std::filesystem::remove(it->path(), ignored);
    }
}

void FilePrefsBackend::SetAside(const std::string& problem, const std::string& next) const {
    const auto copy = [&](int n) {
        return WithSuffix(file_, n == 0 ? ".corrupt" : (".corrupt." + std::to_string(n)).c_str());
    };
    const auto present = [](const std::filesystem::path& p) {
        std::error_code ec;
        return std::filesystem::symlink_status(p, ec).type() != std::filesystem::file_type::not_found;
    };
    // Each kept copy moves one number up, oldest first, so only the oldest is written over. When one
    // cannot move, the rest stay where they are rather than overwrite it.
    std::error_code ec;
    for (int n = kKeptCorruptCopies - 1; n >= 1 && !ec; --n)
        if (present(copy(n - 1))) std::filesystem::rename(copy(n - 1), copy(n), ec);
    const std::filesystem::path aside = copy(0);
    if (!ec && present(aside)) ec = std::make_error_code(std::errc::file_exists);
    // Keep the file for inspection, so that the next save does not destroy it, then start empty
    // rather than crash or refuse to start.
    if (!ec) std::filesystem::rename(file_, aside, ec);
    if (ec) {
        Log::Error("Stored settings: " + problem + " and cannot be set aside (" + ec.message() + "); " + next);
    } else {
        Log::Error("Stored settings: " + problem + "; kept as " + aside.string() + " and " + next);
    }
}

std::optional<PrefMap> FilePrefsBackend::ReadBackup() const {
    const std::filesystem::path backup = WithSuffix(file_, ".bak");
    const FileRead read = ReadWholeFile(backup, kMaxPrefsFileBytes);
    if (!read.bytes) return std::nullopt;
    std::optional<PrefMap> values = ParsePrefsText(*read.bytes);
    if (!values) Log::Error("Stored settings: the last good copy " + backup.string() + " cannot be read either");
    return values;
}

void FilePrefsBackend::KeepBackup(std::string_view text) const {
    const std::filesystem::path backup = WithSuffix(file_, ".bak");
    // Most starts find the copy already holding this text: reading it costs far less than the two
    // flushes to disk of writing it again.
    if (const FileRead kept = ReadWholeFile(backup, kMaxPrefsFileBytes); kept.bytes && *kept.bytes == text) return;
    if (const std::string problem = WriteFileAtomically(backup, text); !problem.empty())
        Log::Warning("Stored settings: cannot keep the last good copy (" + problem + ")");
}

PrefMap FilePrefsBackend::Load() {
    unreadable_ = false;
    const bool owner = TakeLock();
    if (owner) RemoveLeftoverTempFiles();
    std::error_code ec;
    const auto status = std::filesystem::status(file_, ec);
    if (status.type() == std::filesystem::file_type::not_found) return {};
    // Only a regular file is opened: a pipe in its place would block the start for ever. What is
    // there instead is left alone (a save then replaces it, or fails when it is a folder).
    if (ec || !std::filesystem::is_regular_file(status)) {
        Log::Error("Stored settings: cannot read " + file_.string() + " (" +
                   (ec ? ec.message() : std::string("not a regular file")) + "); starting with defaults");
        return {};
    }
    std::string problem;
    const FileRead read = ReadWholeFile(file_, kMaxPrefsFileBytes);
    if (read.bytes) {
        std::vector<std::string> unread;
        if (auto values = ParsePrefsText(*read.bytes, &unread)) {
            for (const std::string& key : unread)
                Log::Error("Stored settings: the value of \"" + key + "\" in " + file_.string() +
                           " is not one the game stores; that key starts from its default");
            // A file read whole is the copy an unreadable one falls back to.
            if (unread.empty() && owner) KeepBackup(*read.bytes);
            return *values;
        }
        problem = file_.string() + " is corrupt";
    } else if (read.tooLarge) {
        problem = read.problem;
    } else if (read.missing) {
        return {};  // gone since it was looked at
    } else {
        // Nothing says the settings in it are bad: they stay for the player to mend the permissions.
        unreadable_ = true;
        Log::Error("Stored settings: cannot read " + file_.string() + " (" + read.reason +
                   "); it is left as it is and this run keeps its settings in memory");
        return {};
    }
    // One bad write or hand edit costs at most what changed since the last good read.
    std::optional<PrefMap> backup = ReadBackup();
    const std::string next = backup ? "starting from the last good copy " + WithSuffix(file_, ".bak").string()
                                    : std::string("starting with defaults");
    if (!owner)
        Log::Error("Stored settings: " + problem + "; left as it is while another instance uses the folder; " +
                   next);
    else
        SetAside(problem, next);
    return backup ? std::move(*backup) : PrefMap{};
}

bool FilePrefsBackend::Store(const PrefMap& values) {
    if (unreadable_) return false;  // logged at the load: the file there is not to be written over
    const std::string text = SerializePrefs(values);
    // The next start would set a larger file aside and lose everything in it.
    if (text.size() > kMaxPrefsFileBytes) {
        Log::Error("Stored settings: the values take " + std::to_string(text.size()) +
                   " bytes, more than the " + std::to_string(kMaxPrefsFileBytes) +
                   " a settings file may hold; not saved");
        return false;
    }
    const std::filesystem::path folder = FolderOf(file_);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Log::Error("Stored settings: cannot make the folder " + folder.string() + " (" + ec.message() + ")");
        return false;
    }
    if (!TakeLock()) return false;  // logged when it was found
    // Atomic replacement: a crash leaves the old or the new file, never a torn one.
    if (const std::string problem = WriteFileAtomically(file_, text); !problem.empty()) {
        Log::Error("Stored settings: " + problem);
        return false;
    }
    return true;
}

Prefs::Prefs(std::unique_ptr<PrefsBackend> backend) : backend_(std::move(backend)) {
    values_ = backend_->Load();
    // What was loaded may not be what the store holds (a file set aside, a last good copy read), so
    // the first save of a run always writes.
    dirty_ = true;
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

namespace {
// A key already stored keeps its entry (its name is not made again), so that storing a number under
// it, as a game does at every coin, allocates nothing.
template <class V>
void Store(PrefMap& values, std::string_view key, V value) {
    if (const auto it = values.find(key); it != values.end())
        it->second = value;
    else
        values.emplace(std::string(key), value);
}
}  // namespace

void Prefs::SetInt(std::string_view key, int value) {
    Store(values_, key, value);
    dirty_ = true;
}

void Prefs::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::Error("Stored settings: " + std::string(key) +
                   " cannot hold a value that is not finite; kept as it was");
        return;
    }
    Store(values_, key, value);
    dirty_ = true;
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    const auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), std::string(value));
    else if (std::string* text = std::get_if<std::string>(&it->second))
        text->assign(value);  // in the room the old text had
    else
        it->second = std::string(value);
    dirty_ = true;
}

bool Prefs::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Prefs::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void Prefs::DeleteAll() {
    values_.clear();
    dirty_ = true;
}

bool Prefs::Save() {
    saveRequested_ = false;
    // The store already holds these values: a quit right after a save, or a save asked for twice.
    if (!dirty_) return true;
    if (!backend_->Store(values_)) return false;
    dirty_ = false;
    return true;
}

void Prefs::FlushRequested() {
    if (saveRequested_) Save();
}

void Prefs::Reload() {
    values_ = backend_->Load();
    dirty_ = true;  // as at the start
}

std::filesystem::path DefaultDataDirectory(std::string_view appFolder) {
    // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory convention says.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / appFolder;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / appFolder;
    std::error_code ec;
    std::filesystem::path here = std::filesystem::current_path(ec);
    return (ec ? std::filesystem::path(".") : here) / appFolder;
}

}  // namespace eng
