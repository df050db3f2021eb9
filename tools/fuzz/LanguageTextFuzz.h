#pragma once
// Shared by the fuzz targets of the language text readers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "framework/localization/LocalizationText.h"

namespace fuzz {

// The fuzzer's bytes as text, with the log kept off the console (the readers log every refusal).
inline std::string_view InputText(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (eng::Log::SetConsoleEnabled(false), true);
    (void)quiet;
    return {reinterpret_cast<const char*>(data), size};
}

// The table read in `format`, or none when it is refused; a refusal must leave no entries and say why.
inline std::optional<Quillo::Localization::LocalizationText> ReadTable(std::string_view text,
                                                                       Quillo::TextFormat format) {
    Quillo::Localization::LocalizationText table;
    std::string error;
    if (Quillo::Localization::LocalizationText::TryParse(text, format, table, "English", &error))
        return table;
    if (!table.data.empty() || error.empty()) std::abort();
    return std::nullopt;
}

}  // namespace fuzz
