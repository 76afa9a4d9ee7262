#pragma once
// The final-check workbook: a new workbook with one sheet that lists every
// pile of the current case with its length and its four check results, and a
// closing row 総合 with the overall result of each check. Pages of 42 piles
// under the header, then 44 piles each.

#include <string>

#include "output/ExcelReportBase.h"

class CCheckReport : public CExcelReportBase {
public:
    CCheckReport();

    // The whole output into folder/filename; false with the error text set.
    bool Run();
    // Writes the sheet into the open new workbook and saves it: 0 written, 1 not.
    int WriteSheet();

private:
    void FormatPage(int lastRow);

    std::string sheetname;
};
