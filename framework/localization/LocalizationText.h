#pragma once
// The UI texts of one language: key and text pairs in file order, read from JSON, XML or (the old
// form) a CSV table with one column per language. Text files come from the package or from a
// download, so the readers treat them as outside input: size-capped, no DTD, never throwing.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "framework/core/QuilloSettings.h"
#include "framework/localization/Languages.h"

namespace Quillo::Localization {

struct LocalTextData {
    std::string key;
    std::string text;
    bool operator==(const LocalTextData&) const = default;
};

struct LocalizationText {
    // The text given for a missing key when the caller has no default.
    static constexpr std::string_view empty = "####";
    // A larger text file is refused: the tables are small sets of UI texts.
    static constexpr std::size_t kMaxContentBytes = 2u << 20;

    // The language the table was loaded for; not part of the file.
    Languages::Language loaded_lang = Languages::Language::None;
    std::vector<LocalTextData> data;

    // The text of the first entry whose key is exactly `key` (even when empty). Missing: the default
    // when it is not empty, else an error line and "####".
    std::string operator()(std::string_view key, std::string_view defaultValue) const;

    // Reads a file's content in the given form. JSON: {"data": [{"key": .., "text": ..}]}; XML: the
    // root "LocalizationText" holding "data" with "String" elements whose attributes are "key" and
    // "text"; Obsolete (CSV): the "Keys" column and the column titled `lang_key`. An absent "data"
    // is a table without entries. False, with the reason in `error` when given, for content that does
    // not read as a table.
    static bool TryParse(std::string_view content, TextFormat format, LocalizationText& result,
                         std::string_view lang_key, std::string* error = nullptr);
};

// The old table form: a header line of column titles, then one line per row.
class CSVReader {
public:
    // A cell separator is a comma followed, up to the end of the line, by an even number of
    // double-quote characters (a comma inside quotes is part of its cell).
    static constexpr std::string_view SPLIT_RE = R"(,(?=(?:[^"]*"[^"]*")*(?![^"]*")))";
    static constexpr std::string_view LINE_SPLIT_RE = R"(\r\n|\n\r|\n|\r)";

    using Value = std::variant<int, float, std::string>;
    using Row = std::map<std::string, Value, std::less<>>;

    // Rows in file order, each a map from column title to value: a 32-bit integer when the cell reads
    // as one, else a floating-point number when it reads as one, else the text. Quotes are stripped
    // from both ends of a cell and every backslash is removed; rows whose first cell is empty are
    // skipped; with at most one line there are no rows.
    static std::vector<Row> Read(std::string_view data);
    // A value through its text form (007 gives "7", 1.50 gives "1.5").
    static std::string ToText(const Value& value);
};

}  // namespace Quillo::Localization
