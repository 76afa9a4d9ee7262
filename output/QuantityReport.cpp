/*
 * Fills the quantity template for the current case and adds a summary sheet whose cells are
 * formulas over the quantity sheet. Run proves the target with a trial save, then Generate opens
 * the template afresh, builds the row list and writes both sheets from it. The sheets are tied
 * together by position: row i of the list stands in row i + 3 of the quantity sheet, and the total
 * and remark columns follow the last pile, so both writers must compute these places alike.
 */
#include "output/QuantityReport.h"

#include <cstdint>

#include "model/Case.h"
#include "util/Runtime.h"
#include "model/Services.h"
#include "platform/xlsx/CXlsxReport.h"

namespace {

constexpr std::uint32_t kBorderColour = 0x80000008;
constexpr std::uint32_t kHeadingBackground = 0x00FFFF;  // yellow

// The number format that shows a row's decimals; none for other counts.
const char* NumberFormat(int decimals)
{
    // Indexed by the number of decimals: 2 gives "###0.00", while -1 or 4 gives null and the
    // cell's format is left alone. With "####" a zero shows as blank.
    static const char* const formats[] = {"####", "###0.0", "###0.00", "###0.000"};
    return decimals >= 0 && decimals <= 3 ? formats[decimals] : nullptr;
}

}  // namespace

CQuantityReport::CQuantityReport(WindowHandle owner)
    : CExcelReportBase(owner), templatesheets{"#総括表", "#数量表"}
{
    Reset();
}

// Hides the base Reset, which is not virtual, so a call through a base reference would leave the
// rows in place.
void CQuantityReport::Reset()
{
    rows = QuantityRowList();
    CExcelReportBase::Reset();
}

std::string CQuantityReport::GetTemplatePath() { return GetProgramFolder() + "Systems/quantity.xlsx"; }

int CQuantityReport::OpenTemplateFile() { return OpenTemplate(GetTemplatePath()); }

bool CQuantityReport::CheckWritable(const std::string& name)
{
    return CheckWritableTemplate(GetTemplatePath(), name, templatesheets[0]);
}

bool CQuantityReport::Run()
{
    if (!Services().GetCurrentCase())
        return false;
    if (!CheckWritable(GetFileName()))
        return false;
    return FinishRun(Generate());
}

int CQuantityReport::Generate()
{
    int r = OpenTemplateFile();
    if (r != 0)
        return r;
    SetDefaultOptions();
    // Both sheet writers read rows, so it is filled before either runs. The summary can go first
    // because INDIRECT takes its reference as text.
    BuildRows();
    if ((r = WriteSummarySheet()) != 0)
        return r;
    if ((r = WriteQuantitySheet()) != 0)
        return r;
    PumpMessages();
    return Write(GetFileName());
}

void CQuantityReport::BuildRows()
{
    const Dataset::CCase* c = Services().GetCurrentCase();
    rows = c ? BuildQuantityRows(*c, QuantityRowsFor::Workbook) : QuantityRowList();
}

int CQuantityReport::WriteQuantitySheet()
{
    Dataset::CCase* c = Services().GetCurrentCase();
    if (!c)
        return 1;
    if (const int r = BeginSheet(templatesheets[1]); r != 0)
        return r;
    CXlsxReport& x = *Report();

    Dataset::CPlacement& placement = c->placement;
    const int piles = placement.GetPileCount();
    // Piles start at D, the fourth column. With 10 piles the last is M (13), the total N (14) and
    // the remark O (15).
    const std::string last = ColumnLetters(piles + 3);  // the last pile column
    const std::string total = ColumnLetters(piles + 4);
    const std::string remark = ColumnLetters(piles + 5);

    if (piles > 0 && Select("D:" + last))
        x.cell.PutColWidth(6.88);

    // Without piles the pile header would run from D back to C, across the
    // merged 合計 heading in D: an overlap that spreadsheets report as damage.
    if (piles > 0 && Select("D2:" + last + "2"))
        x.cell.attr.PutJoint(1);
    if (Select("D2:" + last + "3"))
        x.cell.attr.PutPosVert(2);
    if (Select("D3:" + last + "3"))
        x.cell.attr.PutPosHorz(22);
    PutString(total + "2", "合計");
    if (Select(total))
        x.cell.PutColWidth(8.38);
    if (Select(total + "2:" + total + "3"))
        x.cell.attr.PutJoint(1);
    PutString(remark + "2", "備考");
    if (Select(remark))
        x.cell.PutColWidth(13.25);
    if (Select(remark + "2:" + remark + "3"))
        x.cell.attr.PutJoint(1);
    if (Select(total + "2:" + remark + "3")) {
        x.cell.attr.PutPosVert(2);
        x.cell.attr.PutPosHorz(22);
    }
    if (Select("D2:" + remark + "3"))
        x.cell.attr.PutBackColor(kHeadingBackground);

    const int count = static_cast<int>(rows.rows.size());
    for (int i = 0; i < count; ++i) {
        const Dataset::CTableRow& row = rows.rows[static_cast<size_t>(i)].tablerow;
        // Row 0 lands on sheet row 3, the second heading row, which is why its pile cells get no
        // number format below.
        const std::string t = std::to_string(i + 3);
        const char* format = NumberFormat(row.decimals);
        PutString("A" + t, row.title);
        if (!row.spec.empty()) {
            PutString("B" + t, row.spec);
            // Acts on the cell that PutString has just selected.
            x.cell.attr.PutPosHorz(21);
        }
        if (!row.unit.empty())
            PutString("C" + t, row.unit);
        if (i > 5 && Select("A" + t))
            x.cell.PutRowHeight(29.25);
        if (piles > 0) {
            if (format && Select(total + t))
                x.cell.attr.PutFormat(format);
            // Each pile value is rounded before adding, so the total agrees with the figures
            // shown: 1.25 and 1.25 at one decimal give 1.3 + 1.3 = 2.6, not 2.5. SUMPRODUCT lets
            // ROUND work over the range without an array formula.
            PutString(total + t,
                      "=SUMPRODUCT(ROUND(D" + t + ":" + last + t + "," + std::to_string(row.decimals) + "))");
        }

        // Runs on across ranges: ranges of 3 and 2 piles fill D to F and G to H. The total column
        // stays clear only while GetPileCount equals the sum of the range sizes.
        int column = 4;
        for (int r = 0; r < placement.GetRangeCount(); ++r) {
            const Dataset::CPlaceRange& range = placement.placements[static_cast<size_t>(r)];
            Dataset::SetCurrentPipeMaterial(range.zai);
            for (int p = 0; p < static_cast<int>(range.piles.size()); ++p) {
                const std::string cell = ColumnLetters(column++) + t;
                double value;
                switch (PickQuantity(rows, i, range.piles[static_cast<size_t>(p)], value)) {
                case QuantityPick::Label: PutString(cell, placement.GetPileLabel(r, p)); break;
                case QuantityPick::Length:
                    if (value > 0)
                        PutNumber(cell, value, UNSET_VALUE);
                    break;
                case QuantityPick::Item:
                case QuantityPick::Drilling: PutNumber(cell, value, UNSET_VALUE); break;
                case QuantityPick::None: break;
                }
                // Selects again, since PutNumber may have returned without selecting and the
                // format would then land on another cell.
                if (i > 0 && format && Select(cell))
                    x.cell.attr.PutFormat(format);
            }
        }
    }

    const std::string end = remark + std::to_string(count + 2);
    if (Select("A2:" + end)) {
        x.cell.attr.PutPosVert(2);
        x.cell.attr.PutBox(0x1000000, 1, kBorderColour);
    }
    // Counted from 0, piles + 4 is the remark column and count + 1 is sheet row count + 2, the
    // same corner as end.
    x.page.attr.PrintArea(0, 0, piles + 4, count + 1);
    if (Select("A1:" + end))
        x.cell.attr.PutFontName("ＭＳ ゴシック");
    x.page.End();
    return 0;
}

int CQuantityReport::WriteSummarySheet()
{
    Dataset::CCase* c = Services().GetCurrentCase();
    if (!c)
        return 1;
    if (const int r = BeginSheet(templatesheets[0]); r != 0)
        return r;
    CXlsxReport& x = *Report();

    const int piles = c->placement.GetPileCount();
    const std::string total = ColumnLetters(piles + 4);
    const std::string remark = ColumnLetters(piles + 5);
    const std::string source = "=INDIRECT(\"" + templatesheets[1].substr(1) + "!";
    const int count = static_cast<int>(rows.rows.size());
    int k = 0;
    // Starts at 1 to pass over the heading row. Kept rows close up: if i = 4 is the first one
    // marked, summary row 3 reads quantity row 7, and A3 holds =INDIRECT("数量表!A7").
    for (int i = 1; i < count; ++i) {
        if (!rows.rows[static_cast<size_t>(i)].summary)
            continue;
        const std::string d = std::to_string(k + 3);
        const std::string s = std::to_string(i + 3);
        const std::pair<const char*, std::string> cells[] = {
            {"A", "A"}, {"B", "B"}, {"C", "C"}, {"D", total}, {"E", remark}};
        for (const auto& [column, from] : cells)
            PutString(column + d, source + from + s + "\")");
        // A reference to an empty cell yields 0, which the empty third section of the format
        // hides.
        for (const char* column : {"B", "E"})
            if (Select(column + d))
                x.cell.attr.PutFormat("#,##0;-#,##0;\"\"");
        ++k;
    }

    const std::string n = std::to_string(count + 3);
    if (Select("A3:D" + n))
        x.cell.attr.PutPosVert(2);
    if (Select("A3:C" + n))
        x.cell.attr.PutFontPoint(11);
    if (Select("D3:E" + n))
        x.cell.attr.PutFontPoint(9);
    x.page.End();
    return 0;
}
