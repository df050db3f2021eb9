#include "engine/prefs/Prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace eng {
namespace {

// Writes all bytes and flushes them to the disk before returning.
bool WriteDurably(const std::filesystem::path& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            ::close(fd);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

void SyncDirectory(const std::filesystem::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// The file: {"format": 1, "values": {"key": {"int": 3} | {"float": 0.5} | {"text": "..."}}}
std::optional<PrefMap> ParsePrefsText(std::string_view text) {
    const nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    const auto values = doc.find("values");
    if (values == doc.end() || !values->is_object()) return std::nullopt;
    PrefMap out;
    for (const auto& [key, v] : values->items()) {
        if (!v.is_object() || v.size() != 1) return std::nullopt;
        const auto& [kind, value] = *v.items().begin();
        if (kind == "int" && value.is_number_integer()) {
            const auto n = value.get<long long>();
            if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
            out.emplace(key, static_cast<int>(n));
        } else if (kind == "float" && value.is_number()) {
            out.emplace(key, value.get<float>());
        } else if (kind == "text" && value.is_string()) {
            out.emplace(key, value.get<std::string>());
        } else {
            return std::nullopt;
        }
    }
    return out;
}

std::string SerializePrefs(const PrefMap& values) {
    nlohmann::json v = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value)) v[key] = {{"int", *i}};
        else if (const float* f = std::get_if<float>(&value)) v[key] = {{"float", *f}};
        else v[key] = {{"text", std::get<std::string>(value)}};
    }
    nlohmann::json doc = {{"format", 1}, {"values", v}};
    // Replacement characters instead of an exception for text that is not valid UTF-8.
    return doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

PrefMap FilePrefsBackend::Load() {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return {};
    std::ifstream in(file_, std::ios::binary);
    std::stringstream buffer;
    if (in) buffer << in.rdbuf();
    if (!in) {
        Log::Error("Stored settings: cannot read " + file_.string() + "; starting with defaults");
        return {};
    }
    if (auto values = ParsePrefsText(buffer.str())) return *values;
    // Keep the broken file for inspection, then start empty rather than crash or refuse to start.
    std::filesystem::path aside = file_;
    aside += ".corrupt";
    std::filesystem::rename(file_, aside, ec);
    Log::Error("Stored settings: " + file_.string() + " is corrupt; kept as " + aside.string() +
               " and starting with defaults");
    return {};
}

bool FilePrefsBackend::Store(const PrefMap& values) {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::filesystem::path temp = file_;
    temp += ".tmp";
    if (!WriteDurably(temp, SerializePrefs(values))) {
        Log::Error("Stored settings: cannot write " + temp.string());
        return false;
    }
    // rename() replaces the old file atomically: a crash leaves the old or the new file, never a torn one.
    if (std::rename(temp.c_str(), file_.c_str()) != 0) {
        Log::Error("Stored settings: cannot replace " + file_.string());
        return false;
    }
    SyncDirectory(file_.parent_path());
    return true;
}

Prefs::Prefs(std::unique_ptr<PrefsBackend> backend) : backend_(std::move(backend)) { values_ = backend_->Load(); }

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

void Prefs::SetInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), value);
    dirty_ = true;
}

void Prefs::SetFloat(std::string_view key, float value) {
    values_.insert_or_assign(std::string(key), value);
    dirty_ = true;
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
    dirty_ = true;
}

bool Prefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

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
    if (!backend_->Store(values_)) return false;
    dirty_ = false;
    return true;
}

void Prefs::FlushRequested() {
    if (saveRequested_) Save();
}

void Prefs::Reload() {
    values_ = backend_->Load();
    dirty_ = false;
}

std::filesystem::path DefaultDataDirectory(std::string_view appFolder) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / appFolder;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / appFolder;
    return std::filesystem::current_path() / appFolder;
}

}  // namespace eng
