/*
 * Writes the final check of the current case's pile placement to a workbook, one row per pile and
 * a closing row with the overall results. Run opens the report, WriteSheet fills it and FinishRun
 * receives the outcome code. Rows are numbered afresh on each page, and a page is formatted only
 * once its last row is known. The overall results are gathered while the piles are written, so the
 * closing row must come last.
 */
#include "output/CheckReport.h"

#include <cstdint>
#include <string>

#include "model/Case.h"
#include "util/Runtime.h"
#include "model/Services.h"
#include "platform/xlsx/CXlsxReport.h"

namespace {

constexpr int kFirstPageRows = 43;  // the header and 42 piles
constexpr int kPageRows = 44;

constexpr std::uint32_t kBorderColour = 0x80000008;

struct ResultLook {
    const char* text;
    std::uint32_t colour;
};
// By check result: OK, NG, none.
constexpr ResultLook kResults[] = {{"OK", 0x800000}, {"NG", 0x0000FF}, {"-", 0x808080}};

const char* const kHeader[] = {"杭番号", "杭長", "根入れ長の\n確保", "継手-すべり\n線の離れ", "継手-隣杭の\n継手の離れ",
                               "継手-弱線の\n離れ"};

// Handles single-letter columns only: column C and row 5 give "C5".
std::string Cell(char column, int row) { return std::string(1, column) + std::to_string(row); }

}  // namespace

CCheckReport::CCheckReport() : sheetname("配置の最終チェック") { Reset(); }

bool CCheckReport::Run()
{
    if (!CheckWritableNew(GetFileName(), sheetname))
        return false;
    // Zero means success; a failed opening skips the sheet but its code still reaches FinishRun.
    int r = OpenNew();
    if (r == 0)
        r = WriteSheet();
    return FinishRun(r);
}

// Expects the rows of the page to be filled already, as lastRow bounds the borders and row
// heights. Row 1 is included, so a header's own height has to be set afterwards.
void CCheckReport::FormatPage(int lastRow)
{
    CXlsxReport& x = *Report();
    const std::string n = std::to_string(lastRow);
    if (Select("A1:F" + n))
        x.cell.attr.PutPosVert(2);
    if (Select("C1:F" + n))
        x.cell.attr.PutPosHorz(22);
    if (Select("A1:F" + n)) {
        x.cell.attr.PutFontPoint(9);
        x.cell.attr.PutBox(0x1000000, 1, kBorderColour);
        x.cell.PutRowHeight(18.5);
    }
}

int CCheckReport::WriteSheet()
{
    Dataset::CCase* c = Services().GetCurrentCase();
    CXlsxReport* report = Report();
    if (!c || !report)
        return 1;
    CXlsxReport& x = *report;
    x.page.Begin(sheetname, "1");
    x.page.attr.Margin(24, 10, 19, 14, 8, 5);
    x.printer.PutPrintQuality(600);
    x.page.attr.Size(2, 100, 9);

    const std::pair<const char*, double> widths[] = {{"A", 15}, {"B", 10}, {"C:F", 10}};
    for (const auto& [columns, width] : widths)
        if (Select(columns))
            x.cell.PutColWidth(width);

    x.page.Start(1, -1);
    if (Select("1"))
        x.cell.PutRowHeight(13.5);
    for (int k = 0; k < 6; ++k)
        PutString(Cell(static_cast<char>('A' + k), 1), kHeader[k]);

    auto putResult = [&](int column, int row, int result) {
        // A result outside 0 to 2 is shown as no result instead of reading past the table.
        const ResultLook& look = kResults[result >= 0 && result <= 2 ? result : Dataset::CHECK_NONE];
        PutString(Cell(static_cast<char>('A' + column), row), look.text);
        x.cell.attr.PutFontColor(look.colour);
    };

    int overall[4] = {Dataset::CHECK_NONE, Dataset::CHECK_NONE, Dataset::CHECK_NONE, Dataset::CHECK_NONE};
    int pageRows = kFirstPageRows;
    int row = 2;
    // Set when a full page has been closed; the next page is started only when there is something
    // to write on it, either another pile or the overall row.
    bool pending = false;
    Dataset::CPlacement& placement = c->placement;
    for (int i = 0; i < placement.GetRangeCount(); ++i) {
        const int piles = static_cast<int>(placement.placements[static_cast<size_t>(i)].piles.size());
        for (int j = 0; j < piles; ++j) {
            PumpMessages();
            if (pending) {
                x.page.Start(1, -1);
                row = 1;
                pageRows = kPageRows;
                pending = false;
            }
            PutString(Cell('A', row), placement.GetPileLabel(i, j));
            PutNumber(Cell('B', row), placement.placements[static_cast<size_t>(i)].piles[static_cast<size_t>(j)].GetLength(),
                      UNSET_VALUE);
            if (Select(Cell('B', row)))
                x.cell.attr.PutFormat("###0.0");

            // Reset for each pile, so a check that leaves its entry unwritten counts as none and
            // not as the previous pile's result.
            int results[4] = {Dataset::CHECK_NONE, Dataset::CHECK_NONE, Dataset::CHECK_NONE, Dataset::CHECK_NONE};
            c->CheckPile(i, j, results);
            for (int k = 0; k < 4; ++k) {
                // Results 0 to 3 go to columns C to F, after the label and the length.
                putResult(k + 2, row, results[k]);
                // NG sticks, and OK replaces only none: the sequence none, OK, none gives OK,
                // while OK, NG, OK gives NG. A column stays at none when no pile yields a result.
                if (results[k] == Dataset::CHECK_NG)
                    overall[k] = Dataset::CHECK_NG;
                else if (overall[k] == Dataset::CHECK_NONE)
                    overall[k] = results[k];
            }
            // The first page is full at row 43, after 42 piles, and later ones at row 44. With 86
            // piles two pages are filled exactly.
            if (row % pageRows == 0) {
                FormatPage(row);
                x.page.Next(1);
                // The increment below turns this into 2, but the pending branch puts it back to 1
                // before the next write.
                row = 1;
                pending = true;
            }
            ++row;
        }
    }
    // Reached with a full last page, for example after exactly 42 piles: the overall row then
    // stands alone on a new page. Without piles it goes to row 2, right under the header, with "-"
    // in each result column.
    if (pending) {
        x.page.Start(1, -1);
        row = 1;
    }
    for (int k = 0; k < 4; ++k)
        putResult(k + 2, row, overall[k]);
    // The overall row has no length, so its label spans columns A and B.
    if (Select(Cell('A', row) + ":" + Cell('B', row)))
        x.cell.attr.PutJoint(1);
    PutString(Cell('A', row), "総合");
    x.cell.attr.PutPosHorz(22);
    FormatPage(row);
    x.page.Next(1);

    // Comes after FormatPage, which would otherwise set the header row back to 18.5; the taller
    // row makes room for headings that contain line breaks.
    if (Select("A1:F1")) {
        x.cell.attr.PutPosHorz(22);
        x.cell.attr.PutFontPoint(9);
        x.cell.PutRowHeight(36);
        x.cell.attr.PutOverReturn(1);
    }
    x.page.End();
    return Write(GetFileName());
}
