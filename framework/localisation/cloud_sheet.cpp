/*
 * Turns a table's JSON list and its CSV files into sheets of rows of keyed cells, and reads cells
 * as typed values. Load parses the list, then hands each file's text to ParseCsv, which pulls
 * records one at a time from ReadRecord and pairs their fields with the header's names. The
 * lookups return pointers into the owning vectors, so these hold only while the CloudSheet lives
 * and those vectors are not resized.
 */
#include "framework/localisation/cloud_sheet.h"

#include <fmt/format.h>
#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "engine/core/debug.h"
#include "engine/core/exceptions.h"

namespace Quorvin::CloudSheets {

namespace {

constexpr std::string_view kFolder = "localization/";

std::string_view Trim(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// std::from_chars accepts neither leading blanks nor a plus sign, so both are stripped first. The
// whole text must be consumed: read as an int, "42.5" stops at the dot and fails, as does a number
// too large for T. `value` is written only on success.
template <class T>
bool ParseNumber(std::string_view text, T& value) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    T parsed{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return false;
    value = parsed;
    return true;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// With duplicate keys the earliest item wins; FindAll reaches the others. No match gives null.
template <class Item>
Item* FindFirst(std::vector<Item>& items, std::string_view key) {
    for (Item& item : items)
        if (item.key == key) return &item;
    return nullptr;
}

template <class Item>
std::vector<Item*> FindAll(std::vector<Item>& items, std::string_view key) {
    std::vector<Item*> found;
    for (Item& item : items)
        if (item.key == key) found.push_back(&item);
    return found;
}

// One record (line) of CSV fields at `pos`; false at the end of the text.
bool ReadRecord(std::string_view text, size_t& pos, int& line, std::vector<std::string>& fields,
                std::string_view source) {
    fields.clear();
    if (pos >= text.size()) return false;
    // Kept apart because `line` moves on at line breaks inside quotes; the error names the line
    // where the record began.
    const int startLine = line;
    std::string field;
    bool quoted = false;
    while (pos < text.size()) {
        const char c = text[pos++];
        if (quoted) {
            if (c == '"') {
                // A doubled quote stands for one literal quote, so "a""b" yields a"b. A single one
                // ends the quoted part, after which commas and line breaks separate again.
                if (pos < text.size() && text[pos] == '"') {
                    field += '"';
                    ++pos;
                } else {
                    quoted = false;
                }
            } else {
                if (c == '\n') ++line;
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.push_back(std::move(field));
            field.clear();
        } else if (c == '\n') {
            ++line;
            // The break is already consumed, so the next call starts on the following line. A line
            // break that ends the text therefore adds no extra record.
            break;
        } else if (c != '\r') {
            field += c;
        }
    }
    if (quoted)
        throw engine::Exception(fmt::format("{0}:{1}: a quoted field is never closed", source, startLine));
    // The last field has no comma after it and is added here, so a line "a," gives two fields, the
    // second one empty.
    fields.push_back(std::move(field));
    return true;
}

}  // namespace

bool Cell::TryGetInt(int& value) const {
    return ParseNumber(data, value);
}

bool Cell::TryGetBool(bool& value) const {
    const std::string_view text = Trim(data);
    if (EqualsIgnoringCase(text, "true")) {
        value = true;
        return true;
    }
    if (EqualsIgnoringCase(text, "false")) {
        value = false;
        return true;
    }
    return false;
}

bool Cell::TryGetFloat(float& value) {
    if (hasCachedFloat) {
        value = cachedFloat;
        return true;
    }
    // A failed parse leaves cachedFloat alone and is tried again on the next call. After a
    // success, later changes to `data` are not seen.
    if (!ParseNumber(data, cachedFloat)) return false;
    hasCachedFloat = true;
    value = cachedFloat;
    return true;
}

Cell* Row::GetCell(std::string_view cellKey) {
    return FindFirst(cells, cellKey);
}
std::vector<Cell*> Row::GetCells(std::string_view cellKey) {
    return FindAll(cells, cellKey);
}
Row* Sheet::GetRow(std::string_view rowKey) {
    return FindFirst(rows, rowKey);
}
std::vector<Row*> Sheet::GetRows(std::string_view rowKey) {
    return FindAll(rows, rowKey);
}
Sheet* CloudSheet::GetSheet(std::string_view sheetKey) {
    return FindFirst(sheets, sheetKey);
}
std::vector<Sheet*> CloudSheet::GetSheets(std::string_view sheetKey) {
    return FindAll(sheets, sheetKey);
}

std::vector<Row> CloudSheet::ParseCsv(std::string_view text, std::string_view source) {
    std::vector<Row> rows;
    std::vector<std::string> header;
    std::vector<std::string> fields;
    size_t pos = 0;
    int line = 1;
    if (text.starts_with("\xEF\xBB\xBF")) pos = 3;  // spreadsheet exports often start with a BOM
    while (ReadRecord(text, pos, line, fields, source)) {
        // A blank line comes back as one empty field. Testing for it before the header keeps
        // leading blank lines from being taken for the column names.
        if (fields.size() == 1 && fields[0].empty()) continue;
        if (header.empty()) {
            header = std::move(fields);
            fields = {};
            continue;
        }
        Row& row = rows.emplace_back();
        row.key = std::move(fields[0]);
        // Fields beyond the header have no column name and are dropped. A header of 3 and a line
        // of 5 give 2 cells, since field 0 is the row key.
        const size_t count = std::min(fields.size(), header.size());
        for (size_t i = 1; i < count; ++i) row.cells.push_back(Cell{header[i], std::move(fields[i])});
    }
    return rows;
}

std::unique_ptr<CloudSheet> CloudSheet::Load(std::string_view table) {
    const std::string listPath = fmt::format("{0}{1}.json", kFolder, table);
    nlohmann::json list;
    try {
        list = nlohmann::json::parse(engine::Assets::ReadText(listPath));
    } catch (const nlohmann::json::exception& e) {
        throw engine::Exception(fmt::format("{0}: {1}", listPath, e.what()));
    }
    const auto sheets = list.find("sheets");
    if (sheets == list.end() || !sheets->is_array())
        throw engine::Exception(fmt::format("{0}: \"sheets\" is not a list", listPath));

    auto loaded = std::make_unique<CloudSheet>();
    for (const nlohmann::json& entry : *sheets) {
        const std::string file = entry.value("file", std::string{});
        const std::string sheetPath = fmt::format("{0}{1}", kFolder, file);
        try {
            Sheet sheet;
            sheet.key = entry.at("key").get<std::string>();
            sheet.dataURL = entry.value("dataURL", std::string{});
            sheet.rows = ParseCsv(engine::Assets::ReadText(sheetPath), sheetPath);
            // Reached only once the key and all rows are in, so a sheet that fails on the way is
            // never listed half filled.
            loaded->sheets.push_back(std::move(sheet));
        } catch (const std::exception& e) {
            engine::Debug::LogError(fmt::format("{0}: sheet left out: {1}", listPath, e.what()));
        }
    }
    return loaded;
}

}  // namespace Quorvin::CloudSheets
