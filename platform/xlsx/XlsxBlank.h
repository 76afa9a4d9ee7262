#pragma once
// The small blank workbook that new workbooks start from, built into the
// program: no sheets yet, and a style sheet that gets its defaults when opened.

#include <string>
#include <utility>
#include <vector>

namespace xlsx {

// Part name and XML of each part of the blank package.
std::vector<std::pair<std::string, std::string>> BlankPackageParts();
// A new empty worksheet.
std::string BlankWorksheet();

}  // namespace xlsx
