// Cloud sheets: a table of named sheets of rows of named cells, exported from the team's online
// spreadsheets. The localisation table "Localization" has one sheet per language.
//
// On disk, a table is content/localization/<table>.json listing its sheets in order:
//   {"sheets": [{"key": "english", "file": "english.csv", "dataURL": "<where the sheet is edited>"}]}
// and each sheet is a CSV file (RFC 4180: commas, fields with commas, quotes or line breaks in double
// quotes, "" for a quote inside them). The first line names the columns; the first column holds the
// row key and every further column is a cell of that name ("value" for a text). A line with fewer
// fields than the header lacks the trailing cells; blank lines are skipped.
//
// Sections: records · loading
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvin::CloudSheets {

// --- records -------------------------------------------------------------------------------------

struct ColumnDefinition {
    enum class Type { Bool = 0, Int = 1, Float = 2, String = 3 };
    std::string key;
    Type type = Type::String;
};

struct Cell {
    std::string key;
    std::string data;

    // Whole numbers in the C locale, as "42" or "-7"; false for anything else.
    bool TryGetInt(int& value) const;
    // "true" or "false", any letter case, as the sheets' tools write them.
    bool TryGetBool(bool& value) const;
    // The first successful parse is kept, so later calls skip the parsing.
    bool TryGetFloat(float& value);
    bool TryGetString(std::string& value) const {
        value = data;
        return true;
    }

    bool hasCachedFloat = false;
    float cachedFloat = 0.0f;
};

// Lookups below compare keys exactly (case matters) and search in list order.
struct Row {
    std::string key;
    std::vector<Cell> cells;

    Cell* GetCell(std::string_view cellKey);
    Cell* operator[](std::string_view cellKey) { return GetCell(cellKey); }
    std::vector<Cell*> GetCells(std::string_view cellKey);
};

struct Sheet {
    std::string key;
    std::string dataURL;  // for the authoring tools only
    std::vector<Row> rows;
    std::vector<ColumnDefinition> collectCollumns;  // for the authoring tools only

    Row* GetRow(std::string_view rowKey);
    Row* operator[](std::string_view rowKey) { return GetRow(rowKey); }
    std::vector<Row*> GetRows(std::string_view rowKey);
};

struct CloudSheet {
    std::vector<Sheet> sheets;

    Sheet* GetSheet(std::string_view sheetKey);
    Sheet* operator[](std::string_view sheetKey) { return GetSheet(sheetKey); }
    std::vector<Sheet*> GetSheets(std::string_view sheetKey);

    // --- loading ---------------------------------------------------------------------------------

    // Reads a table afresh from the content folder; the caller owns it and drops it when done, so
    // only what it keeps stays in memory. A table whose list cannot be read throws engine::Exception
    // naming the file; a sheet whose file cannot be read or parsed is left out with an error line
    // naming the file, so one broken language does not take the others with it.
    static std::unique_ptr<CloudSheet> Load(std::string_view table);

    // The rows of one CSV text; throws engine::Exception naming `source` and the line of an open quote.
    static std::vector<Row> ParseCsv(std::string_view text, std::string_view source);
};

}  // namespace Quorvin::CloudSheets
