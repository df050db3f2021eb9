// Fuzz target: the XML reader of the language texts (packed or downloaded over https; no document
// type, so no entity of the file's own). Besides not crashing, an accepted table written back as XML
// reads back the same.
// fuzz-sources: framework/localization/LocalizationText.cpp engine/core/Log.cpp
// fuzz-libraries: pugixml
#include <sstream>

#include <pugixml.hpp>

#include "tools/fuzz/LanguageTextFuzz.h"

using Quillo::TextFormat;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto table = fuzz::ReadTable(fuzz::InputText(data, size), TextFormat::XmlSingleRoot);
    if (!table) return 0;
    pugi::xml_document doc;
    pugi::xml_node list = doc.append_child("LocalizationText").append_child("data");
    for (const auto& e : table->data) {
        pugi::xml_node item = list.append_child("String");
        item.append_attribute("key") = e.key.c_str();
        item.append_attribute("text") = e.text.c_str();
    }
    std::ostringstream written;
    doc.save(written, "", pugi::format_raw);
    const auto again = fuzz::ReadTable(written.str(), TextFormat::XmlSingleRoot);
    if (!again || again->data != table->data) std::abort();
    return 0;
}
