#pragma once
// The quantity workbook of the current case, made from the template
// Systems/quantity.xlsx beside the program: 数量表 with one row per work item
// and one column per pile, each row closed by a 合計 formula over the pile
// values rounded as shown, and 総括表, which pulls the rows that count for the
// summary out of 数量表 by formulas.

#include <string>

#include "model/QuantityRows.h"
#include "output/ExcelReportBase.h"

class CQuantityReport : public CExcelReportBase {
public:
    explicit CQuantityReport(WindowHandle owner);

    // Empties the row list, then the base.
    void Reset();

    static std::string GetTemplatePath();
    int OpenTemplateFile();
    bool CheckWritable(const std::string& name);
    // The whole output for the current case; false with the error text set
    // (no current case sets none).
    bool Run();
    // Open, build, write both sheets, save: 0 written, 1 not.
    int Generate();

    // The rows for the current case.
    void BuildRows();
    // Each sheet of the open template for the current case: 0, or 1 without a
    // case or without the template sheet.
    int WriteSummarySheet();
    int WriteQuantitySheet();

private:
    std::string templatesheets[2];  // the summary's and the quantity sheet's
    QuantityRowList rows;           // rebuilt by every run
};
