#pragma once
// The independent readers of the workbooks our code writes: Debian's python3
// with openpyxl (tests/support/xlsx_dump.py) and LibreOffice headless, which
// computes the formulas. Both fail the calling test when they cannot read.

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace xlsxcheck {

// What xlsx_dump.py tells of the workbook; null when it could not read it.
nlohmann::json Dump(const std::string& workbook);
// The sheet called `title` of a dump; null when there is none.
const nlohmann::json& SheetOf(const nlohmann::json& dump, const std::string& title);

// Every sheet's values as LibreOffice computes and shows them, by sheet name;
// empty when LibreOffice could not read the file.
using Csv = std::vector<std::vector<std::string>>;
std::map<std::string, Csv> ComputeWithLibreOffice(const std::string& workbook);
// One field of a CSV by cell name ("B3"); empty when the row or column is absent.
std::string CsvField(const Csv& csv, const std::string& cell);

}  // namespace xlsxcheck
