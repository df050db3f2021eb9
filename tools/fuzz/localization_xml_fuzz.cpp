// Fuzz target: the XML reader of the language texts (packed or downloaded over https; no document
// type, so no entity of the file's own). Besides not crashing, an accepted table written back as XML
// reads back the same.
// fuzz-sources: framework/localization/LocalizationText.cpp engine/core/Log.cpp
// fuzz-libraries: pugixml
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include <pugixml.hpp>

#include "engine/core/Log.h"
#include "framework/localization/LocalizationText.h"

using Quillo::TextFormat;
using Quillo::Localization::LocalizationText;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (eng::Log::SetConsoleEnabled(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    LocalizationText table;
    std::string error;
    if (!LocalizationText::TryParse(text, TextFormat::XmlSingleRoot, table, "English", &error)) {
        if (!table.data.empty() || error.empty()) std::abort();  // a refusal leaves no entries, says why
        return 0;
    }
    pugi::xml_document doc;
    pugi::xml_node list = doc.append_child("LocalizationText").append_child("data");
    for (const auto& e : table.data) {
        pugi::xml_node item = list.append_child("String");
        item.append_attribute("key") = e.key.c_str();
        item.append_attribute("text") = e.text.c_str();
    }
    std::ostringstream written;
    doc.save(written, "", pugi::format_raw);
    LocalizationText again;
    if (!LocalizationText::TryParse(written.str(), TextFormat::XmlSingleRoot, again, "English") ||
        again.data != table.data)
        std::abort();
    return 0;
}
