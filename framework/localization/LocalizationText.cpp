/*
 * Turns JSON, XML or comma-separated text into a list of key and text entries and looks texts up
 * in it. TryParse picks the parser by format; a parser that fails returns false with a reason and
 * leaves TryParse to discard what it had added. The comma-separated route has an extra stage:
 * CSVReader::Read splits the text into lines and cells and types each value, and ParseCsv turns
 * the values back to text with ToText. Entries keep file order, which decides between equal keys.
 */
#include "framework/localization/LocalizationText.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "engine/core/Log.h"

namespace Quillo::Localization {
namespace {

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

std::string_view Trimmed(std::string_view s) {
    constexpr std::string_view space = " \t\r\n\v\f";
    const auto first = s.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(space);
    return s.substr(first, last - first + 1);
}

bool ParseJson(std::string_view content, LocalizationText& out, std::string* error) {
    // The last argument turns exceptions off; a syntax error shows as a discarded value instead.
    const nlohmann::json doc = nlohmann::json::parse(content, nullptr, false);
    if (doc.is_discarded()) {
        SetError(error, "the text is not valid JSON");
        return false;
    }
    if (!doc.is_object()) {
        SetError(error, "the JSON text is not an object");
        return false;
    }
    const auto data = doc.find("data");
    if (data == doc.end() || data->is_null()) return true;  // no list: a table without entries
    if (!data->is_array()) {
        SetError(error, "\"data\" is not a list");
        return false;
    }
    out.data.reserve(data->size());
    for (std::size_t i = 0; i < data->size(); ++i) {
        const nlohmann::json& item = (*data)[i];
        if (!item.is_object()) {
            SetError(error, "entry " + std::to_string(i) + " of \"data\" is not an object");
            return false;
        }
        LocalTextData entry;
        // A member left out reads as empty, as for any plain record; one of another kind is an error.
        for (auto [name, field] : {std::pair{"key", &entry.key}, std::pair{"text", &entry.text}}) {
            const auto it = item.find(name);
            if (it == item.end() || it->is_null()) continue;
            if (!it->is_string()) {
                SetError(error, "entry " + std::to_string(i) + ": \"" + name + "\" is not a text");
                return false;
            }
            *field = it->get<std::string>();
        }
        out.data.push_back(std::move(entry));
    }
    return true;
}

bool ParseXml(std::string_view content, LocalizationText& out, std::string* error) {
    pugi::xml_document doc;
    // The document type is parsed only to be refused: no DTD, so no entity of the file's own (pugixml
    // never resolves external entities either).
    const unsigned flags = pugi::parse_default | pugi::parse_doctype;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(content.data(), content.size(), flags, pugi::encoding_auto);
    if (!parsed) {
        SetError(error, std::string("the text is not valid XML (") + parsed.description() + " at offset " +
                            std::to_string(parsed.offset) + ")");
        return false;
    }
    for (const pugi::xml_node node : doc.children())
        if (node.type() == pugi::node_doctype) {
            SetError(error, "the XML text has a document type declaration, which is not accepted");
            return false;
        }
    const pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "LocalizationText") {
        SetError(error, std::string("the XML root element is <") + root.name() + ">, not <LocalizationText>");
        return false;
    }
    // A missing "data" element gives a null node without children, so the result is an empty table
    // and success, as in JSON. A missing attribute reads as an empty text.
    const pugi::xml_node data = root.child("data");
    for (const pugi::xml_node item : data.children("String"))
        out.data.push_back({item.attribute("key").as_string(), item.attribute("text").as_string()});
    return true;
}

bool ParseCsv(std::string_view content, LocalizationText& out, std::string_view lang_key,
              std::string* error) {
    const std::vector<CSVReader::Row> rows = CSVReader::Read(content);
    if (rows.empty()) {
        SetError(error, "the table has no data row");
        return false;
    }
    // Read leaves out cells a row does not have, so this catches both a language without a column
    // and a first row too short to reach it.
    if (rows.front().find(lang_key) == rows.front().end()) {
        SetError(error, "the table has no value in the column " + std::string(lang_key));
        return false;
    }
    out.data.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto key = rows[i].find("Keys");
        const auto text = rows[i].find(lang_key);
        // One incomplete row fails the whole table. The number in the message counts from 1 over
        // the rows Read kept, not the lines of the text.
        if (key == rows[i].end() || text == rows[i].end()) {
            SetError(error, "data row " + std::to_string(i + 1) + " has no \"Keys\" cell or no " +
                                std::string(lang_key) + " cell");
            return false;
        }
        // Cells that looked like numbers come back in the number's own spelling: "+5" gives "5"
        // and "1.50" gives "1.5".
        out.data.push_back({std::string(Trimmed(CSVReader::ToText(key->second))),
                            std::string(Trimmed(CSVReader::ToText(text->second)))});
    }
    return true;
}

// Splits one line at the commas that have an even number of quotes after them on the line.
std::vector<std::string_view> SplitCells(std::string_view line) {
    // Counting all quotes first lets one pass tell inside from outside. In a,"b,c",d there are 2
    // quotes: the first comma has 2 after it and splits, the second has 1 and does not, the third
    // has 0 and splits. The cells are a, "b,c" and d, quotes still on.
    std::size_t quotesLeft = 0;
    for (char c : line)
        if (c == '"') ++quotesLeft;
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            --quotesLeft;
        } else if (line[i] == ',' && quotesLeft % 2 == 0) {
            cells.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    // The rest after the last comma is a cell too, so an empty line gives one empty cell.
    cells.push_back(line.substr(start));
    return cells;
}

// Quotes are not looked at, so a cell cannot run over a line break. Text ending in a break gives
// an empty last line, which Read skips.
std::vector<std::string_view> SplitLines(std::string_view data) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < data.size()) {
        const char c = data[i];
        if (c != '\n' && c != '\r') {
            ++i;
            continue;
        }
        lines.push_back(data.substr(start, i - start));
        // CR LF and LF CR are one break each.
        const bool pair =
            i + 1 < data.size() && (data[i + 1] == '\n' || data[i + 1] == '\r') && data[i + 1] != c;
        i += pair ? 2 : 1;
        start = i;
    }
    lines.push_back(data.substr(start));
    return lines;
}

// Outer quotes go first, then backslashes; the rest is tried as int, then float, and otherwise
// stays text. A quoted " 12 " becomes the int 12, while a text keeps its surrounding blanks for
// the caller to trim.
CSVReader::Value CellValue(std::string_view raw) {
    while (!raw.empty() && raw.front() == '"') raw.remove_prefix(1);
    while (!raw.empty() && raw.back() == '"') raw.remove_suffix(1);
    std::string text;
    text.reserve(raw.size());
    for (char c : raw)
        if (c != '\\') text.push_back(c);
    // Numbers as a number reader of the platform would take them: surrounding blanks and a leading
    // sign allowed.
    std::string_view number = Trimmed(text);
    if (!number.empty() && number.front() == '+') number.remove_prefix(1);
    if (!number.empty()) {
        const char* end = number.data() + number.size();
        int i = 0;
        // The whole of `number` must be used up: "1.5" stops at the point and goes on to the float
        // test, and "12abc" ends up as text.
        if (auto [p, ec] = std::from_chars(number.data(), end, i); ec == std::errc() && p == end) return i;
        float f = 0;
        // std::from_chars also reads words such as "inf" and "nan"; the finite test keeps those as
        // text.
        if (auto [p, ec] = std::from_chars(number.data(), end, f);
            ec == std::errc() && p == end && std::isfinite(f))
            return f;
    }
    return text;
}

}  // namespace

// A linear search with exact, case-sensitive keys; the first of equal keys wins. An entry whose
// text is empty counts as found, so neither the default nor the error applies to it.
std::string LocalizationText::operator()(std::string_view key, std::string_view defaultValue) const {
    for (const LocalTextData& entry : data)
        if (entry.key == key) return entry.text;
    if (!defaultValue.empty()) return std::string(defaultValue);
    eng::Log::Error("LocalizationManager: Text with key '" + std::string(key) + "'  does not exist .");
    return std::string(empty);
}

bool LocalizationText::TryParse(std::string_view content, TextFormat format, LocalizationText& result,
                                std::string_view lang_key, std::string* error) {
    result = LocalizationText{};
    if (content.size() > kMaxContentBytes) {
        SetError(error, "the text is larger than " + std::to_string(kMaxContentBytes) + " bytes");
        return false;
    }
    bool ok = false;
    switch (format) {
        case TextFormat::JsonSingleRoot:
        case TextFormat::JsonSeveralRoot:
            ok = ParseJson(content, result, error);
            break;
        case TextFormat::XmlSingleRoot:
        case TextFormat::XmlSeveralRoot:
            ok = ParseXml(content, result, error);
            break;
        case TextFormat::Obsolete:
            ok = ParseCsv(content, result, lang_key, error);
            break;
        case TextFormat::none:
            SetError(error, "no text format is set");
            break;
    }
    // A parser may fail at entry 5 with 0 to 4 already added; the caller then gets an empty table,
    // not a partial one.
    if (!ok) result = LocalizationText{};
    return ok;
}

std::vector<CSVReader::Row> CSVReader::Read(std::string_view data) {
    std::vector<Row> rows;
    const std::vector<std::string_view> lines = SplitLines(data);
    if (lines.size() <= 1) return rows;
    // Titles are taken as written: unlike cells, they keep quotes and blanks, and must equal
    // "Keys" or the language name to be found.
    const std::vector<std::string_view> titles = SplitCells(lines[0]);
    for (std::size_t l = 1; l < lines.size(); ++l) {
        const std::vector<std::string_view> cells = SplitCells(lines[l]);
        if (cells.empty() || cells[0].empty()) continue;
        Row row;
        // The shorter of the two sets the limit: cells without a title are dropped, and titles
        // without a cell are left out of the row. Of two equal titles the later cell wins.
        for (std::size_t j = 0; j < titles.size() && j < cells.size(); ++j)
            row.insert_or_assign(std::string(titles[j]), CellValue(cells[j]));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string CSVReader::ToText(const Value& value) {
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) {
        char buf[32];
        // Writes the shortest digits that read back as the same float, so 0.1 gives "0.1".
        const auto [p, ec] = std::to_chars(buf, buf + sizeof buf, *f);
        return ec == std::errc() ? std::string(buf, p) : std::string();
    }
    return std::get<std::string>(value);
}

}  // namespace Quillo::Localization
