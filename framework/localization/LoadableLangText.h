#pragma once
// The loader of one language's text table: from the package, or from an https address with a copy in
// the temporary-cache folder ("CachedText/<file name><app version>.t"), written only once the
// downloaded text has parsed, so a broken download never replaces a good cache.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "framework/core/QuilloSettings.h"
#include "framework/localization/Languages.h"
#include "framework/localization/LocalizationText.h"
#include "framework/scenes/LoadableObject.h"
#include "framework/scenes/PathInfo.h"

namespace Quillo::Localization {

class LoadableLangText : public LoadableObject {
public:
    static constexpr std::string_view cacheFolder = "/CachedText/";

    // (the table or none, whether it loaded, the language it was asked for)
    using LoadResult = std::function<void(std::optional<LocalizationText>, bool, Languages::Language)>;

    // The identifier is the language's resource path of `path`. The forms none and Obsolete are
    // refused with an error: such a loader reads nothing and reports nothing.
    LoadableLangText(const PathInfo& path, TextFormat format, LoadResult onDone,
                     Languages::Language language);

    // A sign of activity only: the fractional part of the game time in seconds.
    float progress() const override;
    std::shared_ptr<eng::IRoutine> GetInstruction() override;

    // The identifier is fetched from the web: an https address (or, while the web client's test switch
    // allows it, a loopback http one).
    bool IsWebAddress() const;
    // The cache file's name inside the temporary-cache folder; none when the identifier has no file name.
    std::optional<std::string> CacheName() const;

    TextFormat format = TextFormat::none;
    Languages::Language targetLang = Languages::Language::None;
    LoadResult onDone;
    std::optional<LocalizationText> result;

private:
    static eng::Co Load(std::shared_ptr<LoadableLangText> self);
    static eng::Co LoadWeb(std::shared_ptr<LoadableLangText> self);
    // Parses into `result`; logs why when it fails (`source` names where the text came from).
    bool Parse(std::string_view text, std::string_view source, eng::LogType failureLevel);
    void Report(bool ok);
};

}  // namespace Quillo::Localization
