// Fuzz target: the JSON reader of the language texts, which reads packed tables and tables downloaded
// over https. Besides not crashing, an accepted table written back as JSON reads back the same.
// fuzz-sources: framework/localization/LocalizationText.cpp engine/core/Log.cpp
// fuzz-libraries: pugixml
#include <nlohmann/json.hpp>

#include "tools/fuzz/LanguageTextFuzz.h"

using Quillo::TextFormat;
using Quillo::Localization::LocalizationText;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::InputText(data, size);
    for (TextFormat format : {TextFormat::JsonSingleRoot, TextFormat::JsonSeveralRoot}) {
        const auto table = fuzz::ReadTable(text, format);
        if (!table) continue;
        nlohmann::json entries = nlohmann::json::array();
        for (const auto& e : table->data) entries.push_back({{"key", e.key}, {"text", e.text}});
        const std::string written = nlohmann::json{{"data", entries}}.dump();
        if (written.size() > LocalizationText::kMaxContentBytes) continue;
        const auto again = fuzz::ReadTable(written, format);
        if (!again || again->data != table->data) std::abort();
    }
    return 0;
}
