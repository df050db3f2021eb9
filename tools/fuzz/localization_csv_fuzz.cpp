// Fuzz target: the old CSV table form of the language texts (packed or downloaded over https).
// Properties: a row holds only cells under the header's titles, never more rows than lines, and an
// accepted table has one entry per row.
// fuzz-sources: framework/localization/LocalizationText.cpp engine/core/Log.cpp
// fuzz-libraries: pugixml
#include "tools/fuzz/LanguageTextFuzz.h"

using Quillo::TextFormat;
using Quillo::Localization::CSVReader;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::InputText(data, size);
    const auto rows = CSVReader::Read(text);
    std::size_t breaks = 0;
    for (char c : text) breaks += c == '\n' || c == '\r';
    if (rows.size() > breaks) std::abort();
    const std::string_view header = text.substr(0, text.find_first_of("\r\n"));
    for (const auto& row : rows)
        for (const auto& [title, value] : row) {
            if (header.find(title) == std::string_view::npos) std::abort();
            (void)CSVReader::ToText(value);
        }
    const auto table = fuzz::ReadTable(text, TextFormat::Obsolete);
    if (table && table->data.size() != rows.size()) std::abort();
    return 0;
}
