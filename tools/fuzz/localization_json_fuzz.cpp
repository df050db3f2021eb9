// Fuzz target: the JSON reader of the language texts, which reads packed tables and tables downloaded
// over https. Besides not crashing, an accepted table written back as JSON reads back the same.
// fuzz-sources: framework/localization/LocalizationText.cpp engine/core/Log.cpp
// fuzz-libraries: pugixml
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "framework/localization/LocalizationText.h"

using Quillo::TextFormat;
using Quillo::Localization::LocalizationText;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (eng::Log::SetConsoleEnabled(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (TextFormat format : {TextFormat::JsonSingleRoot, TextFormat::JsonSeveralRoot}) {
        LocalizationText table;
        std::string error;
        if (!LocalizationText::TryParse(text, format, table, "English", &error)) {
            if (!table.data.empty() || error.empty()) std::abort();  // a refusal leaves no entries, says why
            continue;
        }
        nlohmann::json entries = nlohmann::json::array();
        for (const auto& e : table.data) entries.push_back({{"key", e.key}, {"text", e.text}});
        const std::string written = nlohmann::json{{"data", entries}}.dump();
        LocalizationText again;
        if (written.size() <= LocalizationText::kMaxContentBytes &&
            (!LocalizationText::TryParse(written, format, again, "English") || again.data != table.data))
            std::abort();
    }
    return 0;
}
