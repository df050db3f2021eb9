/*
 * Fetches one language's text table and hands it to a callback. GetInstruction wraps Load in a
 * coroutine; Load reads the packed text itself or passes the loader on to LoadWeb, which tries the
 * cache folder before the server. Both routes end in Parse, which fills `result`, and Report,
 * which gives that result away. The coroutines hold a shared_ptr to the loader, so it stays alive
 * across their waits without any other owner.
 */
#include "framework/localization/LoadableLangText.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/WebRequest.h"
#include "framework/core/Utils.h"
#include "framework/localization/LocalizationManager.h"

namespace Quillo::Localization {
namespace {

constexpr std::string_view kTag = "LoadableLangText";

std::string Tagged(std::string_view text) {
    return std::string(kTag) + ": " + std::string(text);
}

std::string FormatName(TextFormat format) {
    for (const auto& [value, name] : eng::EnumNames<TextFormat>::Get())
        if (value == format) return std::string(name);
    return std::to_string(static_cast<int>(format));
}

}  // namespace

// A refused format leaves the member `format` at none, which is what makes GetInstruction return
// no routine.
LoadableLangText::LoadableLangText(const PathInfo& path, TextFormat format_, LoadResult onDone_,
                                   Languages::Language language)
    : LoadableObject(path.PathResource(language, true, false)) {
    if (format_ == TextFormat::none || format_ == TextFormat::Obsolete) {
        eng::Log::Error(Tagged("are not supported text format ") + FormatName(format_));
        return;
    }
    format = format_;
    targetLang = language;
    onDone = std::move(onDone_);
}

float LoadableLangText::progress() const {
    const double t = eng::Engine::HasCurrent() ? eng::Engine::Current().Time().Time() : 0.0;
    return static_cast<float>(t - std::floor(t));
}

bool LoadableLangText::IsWebAddress() const {
    if (IsValidURL()) return true;
    eng::WebClient& web = eng::Web();
    return web.settings.allowLoopbackHttp && web.CheckUrl(identifier_).empty();
}

// The app version is part of the name, so a new version of the app does not pick up a copy stored
// by an older one. With version 1.2, an identifier ending in "/texts/menu" gives
// "CachedText/menu1.2.t"; one ending in a slash gives none.
std::optional<std::string> LoadableLangText::CacheName() const {
    const auto slash = identifier_.rfind('/');
    const std::string file = slash == std::string::npos ? identifier_ : identifier_.substr(slash + 1);
    if (file.empty()) return std::nullopt;
    return std::string(cacheFolder.substr(1)) + file + eng::Engine::Current().App().facts.version + ".t";
}

std::shared_ptr<eng::IRoutine> LoadableLangText::GetInstruction() {
    if (format == TextFormat::none) return nullptr;
    auto self = std::static_pointer_cast<LoadableLangText>(Self("GetInstruction"));
    if (!self) return nullptr;
    return std::make_shared<eng::Co>(Load(std::move(self)));
}

// `failureLevel` is Warning for a cached copy, since a download follows, and Error where the
// failure is final. A failed parse also drops an earlier `result`.
bool LoadableLangText::Parse(std::string_view text, std::string_view source, eng::LogType failureLevel) {
    LocalizationText table;
    std::string why;
    if (!LocalizationText::TryParse(text, format, table, Languages::NameOf(targetLang), &why)) {
        eng::Log::Write({.type = failureLevel,
                         .text = Tagged(std::string(source) + " is not a " + FormatName(format) +
                                        " text table: " + why)});
        result.reset();
        return false;
    }
    result = std::move(table);
    return true;
}

void LoadableLangText::Report(bool ok) {
    if (!onDone) return;
    onDone(ok ? std::move(result) : std::nullopt, ok, targetLang);
    // Moving out of an optional leaves it engaged with a moved-from table, so it is emptied
    // explicitly.
    result.reset();
}

eng::Co LoadableLangText::Load(std::shared_ptr<LoadableLangText> self) {
    if (self->IsWebAddress()) {
        // `self` is moved away here, so this coroutine must not touch it after the yield.
        co_yield LoadWeb(std::move(self));
        co_return;
    }
    std::optional<std::string> text;
    try {
        text = eng::Engine::Current().Assets().LoadText(self->identifier_);
    } catch (const std::exception& e) {
        // A failed read is logged and leaves `text` empty, so the callback still hears of it
        // through Report(false).
        Utils::LogException(e, Tagged("could not read resources ") + self->identifier_ + "\n");
    }
    const bool ok = text && self->Parse(*text, "the packed text " + self->identifier_, eng::LogType::Error);
    self->Report(ok);
}

eng::Co LoadableLangText::LoadWeb(std::shared_ptr<LoadableLangText> self) {
    eng::CacheFolder& cache = eng::Cache();
    std::optional<std::string> cacheName = self->CacheName();
    if (!cacheName) {
        eng::Log::Error(
            Tagged("the address " + self->identifier_ + " has no file name, so its text is not cached"));
    } else if (!cache.CreateFolder(cacheFolder.substr(1, cacheFolder.size() - 2))) {
        eng::Log::Error(Tagged("could not make the cache folder; the text is not cached"));
        // Without a name both the cache lookup and the later write are skipped; the download
        // itself goes on.
        cacheName.reset();
    }

    // A cached copy of this version is used without asking the server.
    if (cacheName && cache.Exists(*cacheName)) {
        const std::optional<std::string> cached =
            cache.ReadText(*cacheName, LocalizationText::kMaxContentBytes);
        if (!cached) {
            eng::Log::Error(Tagged("Read cache error: " + *cacheName + " could not be read"));
        } else if (!cached->empty() &&
                   self->Parse(*cached, "the cached text " + *cacheName, eng::LogType::Warning)) {
            self->Report(true);
            co_return;
        }
        // Reached when the copy is unreadable, empty or does not parse; it is removed and the text
        // is downloaded as if there had been none.
        if (!cache.Delete(*cacheName))
            eng::Log::Error(Tagged("Delete cache error: " + *cacheName + " could not be deleted"));
    }

    // The extension belongs to the request alone: the cache name comes from the bare identifier.
    const std::string url = self->identifier_ + std::string(LocalizationManager::FileExtension(self->format));
    std::shared_ptr<eng::WebRequest> request =
        eng::Web().Get(eng::WebRequestDef{.url = url, .maxBodyBytes = LocalizationText::kMaxContentBytes});
    co_yield eng::Wait::For(std::shared_ptr<const eng::IAsyncOperation>(request));

    bool parsed = false;
    if (request->Result() != eng::WebResult::Success) {
        eng::Log::Error(Tagged("could not download " + url + ": " +
                               (request->Error().empty() ? std::string("no answer") : request->Error())));
    } else if (request->Text().empty()) {
        eng::Log::Error(Tagged("the download from " + url + " is empty"));
    } else {
        parsed = self->Parse(request->Text(), "the download from " + url, eng::LogType::Error);
    }
    self->Report(parsed);

    // The callback has the table by now; the disk write waits for the next frame. It stores the
    // raw text held by `request`, as Report has already given the parsed table away.
    co_yield eng::Wait::NextFrame();
    // Only a text that parsed is kept, so a broken download never replaces a good copy.
    if (parsed && cacheName && !cache.WriteText(*cacheName, request->Text()))
        eng::Log::Error(Tagged("Write cache error: " + *cacheName + " could not be written"));
}

}  // namespace Quillo::Localization
