/*
 * Hands a workbook to two outside programs and turns their answers into values a test can compare.
 * Dump runs a Python script and parses the JSON it prints, and SheetOf then picks one sheet out of
 * that result. ComputeWithLibreOffice converts the workbook to one CSV per sheet in a temporary
 * folder, reads each through ParseCsv, and CsvField looks up a cell by its name. Failures are
 * recorded with ADD_FAILURE, which lets the test go on, so the functions still return a null or
 * empty value that the next call accepts.
 */
#include "tests/support/XlsxCheck.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>

#include "tests/support/ShellRun.h"
#include "tests/support/TempFolder.h"

namespace xlsxcheck {

namespace {

namespace fs = std::filesystem;

using shellrun::Quote;
using shellrun::Run;

// A small state machine: inside quotes, commas and line breaks are plain text; outside they end a
// field or a row. For example, `"a,b",c` gives one row with the fields `a,b` and `c`.
Csv ParseCsv(const std::string& text)
{
    Csv rows;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // A doubled quote inside a quoted field stands for one quote; this test must come
            // before the closing-quote test.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row.push_back(field);
            field.clear();
        } else if (c == '\n' || c == '\r') {
            // CR LF counts as one row end; without the skip each such line would add an empty row.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            row.push_back(field);
            rows.push_back(row);
            row.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    // The last row may lack a line break; text that ends with one leaves both empty and adds no
    // extra row.
    if (!field.empty() || !row.empty()) {
        row.push_back(field);
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

nlohmann::json Dump(const std::string& workbook)
{
    const std::string script = std::string(VANTRELLA_SOURCE_DIR) + "/tests/support/xlsx_dump.py";
    std::string output;
    if (!Run(std::string(VANTRELLA_DEBIAN_PYTHON) + " " + Quote(script) + " " + Quote(workbook), output)) {
        ADD_FAILURE() << "openpyxl could not read " << workbook;
        return nullptr;
    }
    return nlohmann::json::parse(output);
}

const nlohmann::json& SheetOf(const nlohmann::json& dump, const std::string& title)
{
    // Returned by reference, so it must outlive the call. A null dump from a failed Dump also ends
    // here, as is_object is false for it.
    static const nlohmann::json none;
    if (dump.is_object())
        for (const nlohmann::json& sheet : dump["sheets"])
            if (sheet["title"] == title)
                return sheet;
    ADD_FAILURE() << "no sheet " << title;
    return none;
}

std::map<std::string, Csv> ComputeWithLibreOffice(const std::string& workbook)
{
    // The profile and the output both live here and go with it, so the run does not touch the
    // user's own LibreOffice profile.
    const ::TempFolder temp;
    const std::string& folder = temp.Path();
    const std::string filter = "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1";
    const std::string command = "soffice -env:UserInstallation=file://" + folder + "/profile --headless --convert-to " +
                                Quote(filter) + " --outdir " + Quote(folder + "/out") + " " + Quote(workbook) +
                                " 2>&1";
    std::string output;
    std::map<std::string, Csv> sheets;
    if (!Run(command, output)) {
        ADD_FAILURE() << "LibreOffice failed: " << output;
        return sheets;
    }
    const std::string stem = fs::path(workbook).stem().string() + "-";
    std::error_code error;
    // With the error code a missing output folder gives an empty loop instead of an exception, and
    // the check for no sheets reports it.
    for (const auto& entry : fs::directory_iterator(folder + "/out", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(stem, 0) != 0 || entry.path().extension() != ".csv")
            continue;
        // Cuts the sheet name out of the file name: for book.xlsx, `book-Sum.csv` loses the 5
        // characters of `book-` and the 4 of `.csv`, leaving `Sum`.
        sheets[name.substr(stem.size(), name.size() - stem.size() - 4)] = ParseCsv(::TempFolder::Read(entry.path().string()));
    }
    if (sheets.empty())
        ADD_FAILURE() << "LibreOffice wrote no sheet: " << output;
    return sheets;
}

// Letters are read as base-26 digits with A = 1, then the rest as the row: `AB12` is column 1 * 26
// + 2 = 28, row 12. The mask 0x1F makes upper and lower case equal. Whatever follows the letters
// must be digits.
std::string CsvField(const Csv& csv, const std::string& cell)
{
    size_t i = 0;
    int column = 0, row = 0;
    while (i < cell.size() && std::isalpha(static_cast<unsigned char>(cell[i])))
        column = column * 26 + (cell[i++] & 0x1F);
    while (i < cell.size())
        row = row * 10 + (cell[i++] - '0');
    if (row < 1 || column < 1 || static_cast<size_t>(row) > csv.size())
        return {};
    const auto& fields = csv[static_cast<size_t>(row - 1)];
    return static_cast<size_t>(column) <= fields.size() ? fields[static_cast<size_t>(column - 1)] : std::string();
}

}  // namespace xlsxcheck
