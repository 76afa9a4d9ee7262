/*
 * Tests the report layer from its calls to the finished xlsx file. NewWorkbook writes one large
 * workbook on first use, and the CellTest and NewWorkbookTest cases read its JSON dump, so their
 * expected values depend on the calls in Write. The other tests build their own reports:
 * FailingCallTest checks that a refused call reports an error and leaves a workbook that can still
 * be written, and the rest cover style sharing, starting, handles and a page left open.
 */
#include <gtest/gtest.h>

#include "tests/support/TableRow.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XlsxCheck.h"
#include "tests/platform/xlsx/XlsxTestReport.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

using nlohmann::json;

// One workbook written once through the exports; the tests below read it back
// with openpyxl.
class NewWorkbook {
public:
    // The static local runs Write once, at the first call, whichever test that is, so a single
    // test can also be run alone. The returned reference stays valid for later tests.
    static const json& Dump()
    {
        static const json dump = Write();
        return dump;
    }
    static const json& Sheet(const std::string& title) { return xlsxcheck::SheetOf(Dump(), title); }

private:
    // The steps use EXPECT because ASSERT needs a function that returns void. A failure here shows
    // up in whichever test asked for the dump first.
    static json Write()
    {
        TestReport r;
        CXlsxReport& x = r.xlsx;
        EXPECT_TRUE(x.start.Create(2013));
        EXPECT_TRUE(x.option.PutExcelMode(1));
        // Set before any sheet exists; the first sheet must still open with B2 as its active cell.
        EXPECT_TRUE(x.option.PutDefaultCellW("B2"));
        EXPECT_TRUE(x.printer.PutPrintQuality(600));
        EXPECT_TRUE(x.option.PutProgressDialog(0));

        EXPECT_TRUE(x.page.Begin("配置の最終チェック", "1"));
        EXPECT_TRUE(r.Text("A1", "杭番号"));
        // PutOverReturn(1) turns on wrapping, which CellTest reads back as "wrap":true.
        EXPECT_TRUE(r.Text("A2", "根入れ長の\n確保") && x.cell.attr.PutOverReturn(1));
        EXPECT_TRUE(r.Text("A3", "  両端に空白  "));
        EXPECT_TRUE(r.Select("B1") && x.cell.PutValueLong(42));
        EXPECT_TRUE(r.Number("B2", 2.5) && x.cell.attr.PutFormat("###0.0"));
        EXPECT_TRUE(r.Number("B3", 6.88));
        // The sum is not exactly 0.3 in binary; RawXml expects its shortest round-trip text,
        // 0.30000000000000004.
        EXPECT_TRUE(r.Number("B4", 0.1 + 0.2));
        EXPECT_TRUE(r.Number("B5", 1e21));
        EXPECT_TRUE(r.Select("B6") && x.cell.PutValueLong(-7) && x.cell.attr.PutFormat("#,##0;-#,##0;\"\""));
        EXPECT_TRUE(r.Text("C1", "=B1*2"));
        // Colours are COLORREF values with blue in the high byte, so 0x800000 reads back as the
        // ARGB value FF000080, a dark blue.
        EXPECT_TRUE(r.Text("C2", "OK") && x.cell.attr.PutFontName("ＭＳ ゴシック") && x.cell.attr.PutFontPoint(9) &&
                    x.cell.attr.PutFontColor(0x800000));
        EXPECT_TRUE(r.Text("C3", "NG") && x.cell.attr.PutFontColor(0x0000FF));
        // 0x80000008 is the Windows system colour for window text, not an RGB value; it reads back
        // as no explicit colour.
        EXPECT_TRUE(r.Text("C4", "-") && x.cell.attr.PutFontColor(0x80000008));
        EXPECT_TRUE(r.Select("D1") && x.cell.attr.PutBackColor(0xFFFF));
        // Horizontal and vertical codes are numbered separately: 22 and 2 both centre, 21 and 1
        // are left and top, 23 and 3 are right and bottom.
        EXPECT_TRUE(r.Select("D2") && x.cell.attr.PutPosHorz(22) && x.cell.attr.PutPosVert(2));
        EXPECT_TRUE(r.Select("D3") && x.cell.attr.PutPosHorz(21) && x.cell.attr.PutPosVert(1));
        EXPECT_TRUE(r.Select("D4") && x.cell.attr.PutPosHorz(23) && x.cell.attr.PutPosVert(3));
        // The box code draws a lattice rather than an outline: E1 and F2, at opposite corners, are
        // both expected to have lines on four sides.
        EXPECT_TRUE(r.Select("E1:F2") && x.cell.attr.PutBox(0x1000000, 1, 0x80000008));
        EXPECT_TRUE(r.Text("G1", "結合") && r.Select("G1:H2") && x.cell.attr.PutJoint(1));
        // Corners given backwards on both axes; the merge must be stored as I1:J2.
        EXPECT_TRUE(r.Select("J2:I1") && x.cell.attr.PutJoint(1));
        EXPECT_TRUE(r.Select("D9:C8") && x.cell.attr.PutPosVert(2));  // corners given backwards
        EXPECT_TRUE(r.Select("A") && x.cell.PutColWidth(15));
        EXPECT_TRUE(r.Select("C:F") && x.cell.PutColWidth(10));
        EXPECT_TRUE(r.Select("G") && x.cell.PutColWidth(6.88));
        EXPECT_TRUE(r.Select("H") && x.cell.PutColWidth(8.38));
        // A single cell is enough to set the width of its column, here I.
        EXPECT_TRUE(r.Select("I5") && x.cell.PutColWidth(13.25));
        EXPECT_TRUE(r.Select("1") && x.cell.PutRowHeight(13.5));
        // Row 1 already has a height of 13.5; the later call wins, so SheetLayout expects 36.
        EXPECT_TRUE(r.Select("A1:F1") && x.cell.PutRowHeight(36));
        EXPECT_TRUE(r.Select("A5") && x.cell.PutRowHeight(29.25));
        EXPECT_TRUE(r.Select("3:4") && x.cell.PutRowHeight(20));
        // Written out of order on purpose, row 5 before row 1, so that RawXml can check the
        // sorting in the file.
        EXPECT_TRUE(r.Text("K5", "last") && r.Text("K1", "first") && r.Text("L3", "middle"));
        // Millimetres, in the order left, right, top, bottom, header, footer.
        EXPECT_TRUE(x.page.attr.Margin(24, 10, 19, 14, 8, 5));
        EXPECT_TRUE(x.page.attr.Size(1, 80, 9));
        // Zero-based and column first: columns 0 to 5 and rows 0 to 9 become $A$1:$F$10.
        EXPECT_TRUE(x.page.attr.PrintArea(0, 0, 5, 9));
        EXPECT_TRUE(x.page.End());

        // Page blocks. Without margins set, A4 portrait leaves 733.9 pt of
        // height: the 900 pt block must shrink the sheet to 81 %.
        EXPECT_TRUE(x.page.Begin("Sheet2", "1"));
        // Set under the first sheet name on purpose; the stored area has to carry the name given
        // on the next line.
        EXPECT_TRUE(x.page.attr.PrintArea(0, 0, 1, 6));
        EXPECT_TRUE(x.page.Name("数量's"));
        // Fit code 2 lets the layer reduce the given 100 %; the first sheet's code 1 keeps its 80
        // % as given.
        EXPECT_TRUE(x.page.attr.Size(2, 100, 9));
        // The first argument is the number by which the block's top row is addressed, the second
        // its fixed count of rows, with -1 letting the content decide.
        EXPECT_TRUE(x.page.Start(1, -1));
        EXPECT_TRUE(r.Text("A1", "block 1 row 1") && r.Text("A3", "block 1 row 3"));
        // Three rows of 300 pt make the 900 pt block: 733.9 / 900 = 0.815, expected as a whole 81
        // %.
        EXPECT_TRUE(r.Select("1:3") && x.cell.PutRowHeight(300));
        // Next(1) closes the block with a page break below it; Next(0) closes it without one.
        EXPECT_TRUE(x.page.Next(1));
        EXPECT_TRUE(x.page.Start(1, -1));
        EXPECT_TRUE(r.Text("A1", "block 2 row 1"));
        EXPECT_TRUE(x.page.Next(1));
        EXPECT_TRUE(x.page.Start(1, -1));  // an empty block takes no row and no break
        EXPECT_TRUE(x.page.Next(1));
        EXPECT_TRUE(x.page.Start(2, -1));  // rows numbered from 2
        EXPECT_TRUE(r.Text("A2", "block 3 row 2"));
        // Row 1 lies above this block's first row, 2, so the selection fails and adds the first of
        // the two expected errors.
        EXPECT_FALSE(r.Select("A1"));
        EXPECT_TRUE(x.page.Next(0));
        EXPECT_TRUE(x.page.Start(1, 2));  // a block of two rows
        EXPECT_TRUE(r.Text("A1", "block 4 row 1"));
        // Only rows 1 and 2 exist in this block; this is the second expected error.
        EXPECT_FALSE(r.Select("A3"));
        EXPECT_TRUE(x.page.Next(1));
        EXPECT_TRUE(r.Select("B1") && x.cell.PutValueLong(1));  // outside blocks: rows of the sheet
        EXPECT_TRUE(x.page.End());

        // The folder has to outlive the Dump call in the return statement, which reads the file
        // from it.
        const TempFolder folder;
        const std::string path = folder.File("new.xlsx");
        EXPECT_TRUE(x.out.File(path, kXlsxOutReplace));
        EXPECT_TRUE(x.out.Cancel());
        EXPECT_TRUE(x.Release());
        // The exact count also catches a call that returns true but still reports an error.
        EXPECT_EQ(r.errors.size(), 2u);  // the two selections outside their blocks
        return xlsxcheck::Dump(path);
    }
};

struct CellCase : table::Row {
    const char* cell;
    // Only the members named here are compared, so a row can test one property and ignore the
    // cell's others.
    const char* expected;  // members of the dump that must match
};

class CellTest : public testing::TestWithParam<CellCase> {};

TEST_P(CellTest, ReadsBack)
{
    const json& cells = NewWorkbook::Sheet("配置の最終チェック")["cells"];
    const CellCase& c = GetParam();
    // Checked first because reading a missing key from a const json object is undefined.
    ASSERT_TRUE(cells.contains(c.cell)) << c.cell;
    // Kept in a variable because items() refers to the object while the loop runs.
    const json expected = json::parse(c.expected);
    for (const auto& [key, value] : expected.items())
        EXPECT_EQ(cells[c.cell][key], value) << c.cell << " " << key;
}

constexpr const char* kThin = R"({"style":"thin","color":"indexed:64"})";
// The rows below keep only the c_str() pointer, so the string needs static lifetime to be there
// when the tests run.
const std::string kBoxed = std::string(R"({"border":{"left":)") + kThin + R"(,"right":)" + kThin +
                           R"(,"top":)" + kThin + R"(,"bottom":)" + kThin + "}}";

// A1 and similar cells may appear in several rows, one per property. C3 and C4 set only a colour,
// so their name and size show that the default font's other properties survive the change.
INSTANTIATE_TEST_SUITE_P(Cases, CellTest, testing::Values(
    CellCase{"JapaneseText", "A1", R"({"value":"杭番号","type":"s","format":"General"})"},
    CellCase{"LineBreakKeptAndWrapped", "A2", R"({"value":"根入れ長の\n確保","wrap":true})"},
    CellCase{"OuterSpacesKept", "A3", R"({"value":"  両端に空白  "})"},
    CellCase{"IntegerStaysInteger", "B1", R"({"value":42,"type":"n"})"},
    CellCase{"DoubleWithFormat", "B2", R"({"value":2.5,"format":"###0.0"})"},
    CellCase{"FormatWithEmptyZeroSection", "B6", R"({"value":-7,"format":"#,##0;-#,##0;\"\""})"},
    CellCase{"FormulaWithoutEquals", "C1", R"({"value":"=B1*2","type":"f"})"},
    CellCase{"FontNameSizeColour", "C2",
             R"({"font":{"name":"ＭＳ ゴシック","size":9.0,"color":"FF000080"}})"},
    CellCase{"ColorrefRedIsRgbRed", "C3", R"({"font":{"name":"ＭＳ Ｐゴシック","size":11.0,"color":"FFFF0000"}})"},
    CellCase{"WindowTextIsAutomatic", "C4", R"({"font":{"name":"ＭＳ Ｐゴシック","size":11.0,"color":null}})"},
    CellCase{"ColorrefYellowFill", "D1", R"({"fill":"FFFFFF00"})"},
    CellCase{"Code22CentresAnd2CentresVertically", "D2", R"({"horizontal":"center","vertical":"center"})"},
    CellCase{"Code21IsLeftAnd1Top", "D3", R"({"horizontal":"left","vertical":"top"})"},
    CellCase{"Code23IsRightAnd3Bottom", "D4", R"({"horizontal":"right","vertical":"bottom"})"},
    CellCase{"BoxLatticeFirstCell", "E1", kBoxed.c_str()},
    CellCase{"BoxLatticeInnerCell", "F2", kBoxed.c_str()},
    CellCase{"BackwardsRangeIsNormalised", "C9", R"({"vertical":"center"})"},
    CellCase{"UntouchedStyleStaysDefault", "A1",
             R"({"font":{"name":"ＭＳ Ｐゴシック","size":11.0,"color":null},"horizontal":null,"fill":null})"}),
    table::RowName());

TEST(NewWorkbookTest, SheetLayout)
{
    const json& s = NewWorkbook::Sheet("配置の最終チェック");
    // Both merges are stored from the top left corner, although the second was selected as J2:I1.
    EXPECT_EQ(s["merges"], json::parse(R"(["G1:H2","I1:J2"])"));
    // Excel's file widths: (characters × 8 px + 5 px) / 8 px, in 1/256.
    EXPECT_EQ(s["widths"]["A"], 15.625);
    // Ten characters give (10 * 8 + 5) / 8 = 85 / 8 = 10.625.
    EXPECT_EQ(s["widths"]["C"], 10.625);
    // 6.88 gives (55.04 + 5) / 8 = 7.505, which in whole 256ths is 1921 / 256 = 7.50390625.
    EXPECT_EQ(s["widths"]["G"], 7.50390625);
    EXPECT_EQ(s["widths"]["H"], 9.00390625);
    EXPECT_EQ(s["widths"]["I"], 13.875);
    EXPECT_EQ(s["heights"]["1"], 36.0);
    EXPECT_EQ(s["heights"]["3"], 20.0);
    EXPECT_EQ(s["heights"]["4"], 20.0);
    EXPECT_EQ(s["heights"]["5"], 29.25);
    // The file stores margins in inches, hence the division by 25.4.
    EXPECT_DOUBLE_EQ(s["margins"]["left"], 24 / 25.4);
    EXPECT_DOUBLE_EQ(s["margins"]["right"], 10 / 25.4);
    EXPECT_DOUBLE_EQ(s["margins"]["top"], 19 / 25.4);
    EXPECT_DOUBLE_EQ(s["margins"]["bottom"], 14 / 25.4);
    EXPECT_DOUBLE_EQ(s["margins"]["header"], 8 / 25.4);
    EXPECT_DOUBLE_EQ(s["margins"]["footer"], 5 / 25.4);
    EXPECT_EQ(s["paper"], 9);
    EXPECT_EQ(s["scale"], 80);
    // The print quality was set before the first page began and must still reach the sheet.
    EXPECT_EQ(s["dpi"], 600);
    EXPECT_EQ(s["printArea"], "'配置の最終チェック'!$A$1:$F$10");
    EXPECT_EQ(s["activeCell"], "B2");
    // This sheet used no page blocks, so nothing asked for a break.
    EXPECT_EQ(s["rowBreaks"], json::array());
}

TEST(NewWorkbookTest, PageBlocksFollowEachOther)
{
    const json& s = NewWorkbook::Sheet("数量's");
    const json& cells = s["cells"];
    EXPECT_EQ(cells["A1"]["value"], "block 1 row 1");
    EXPECT_EQ(cells["A3"]["value"], "block 1 row 3");
    // Block 1 takes rows 1 to 3 because its heights and texts reach row 3, so row 1 of block 2
    // lands on row 4.
    EXPECT_EQ(cells["A4"]["value"], "block 2 row 1");
    // The empty third block takes no row. The next one counts from 2, so its A2 is its top row and
    // lands on row 5.
    EXPECT_EQ(cells["A5"]["value"], "block 3 row 2");
    // Block 4 holds rows 6 and 7 although only one has text; its fixed size also puts the last
    // break below row 7.
    EXPECT_EQ(cells["A6"]["value"], "block 4 row 1");
    // Selected after the last block was closed, so row 1 means the sheet's own first row.
    EXPECT_EQ(cells["B1"]["value"], 1);
    // A break below every block that asked for one; the fixed block ends at row 7.
    EXPECT_EQ(s["rowBreaks"], json::parse("[3, 4, 7]"));
    EXPECT_EQ(s["scale"], 81);
    EXPECT_EQ(s["paper"], 9);
    // The print area was set before the rename and follows it.
    EXPECT_EQ(s["printArea"], "'数量''s'!$A$1:$B$7");
}

TEST(NewWorkbookTest, SheetsInOrderOfBeginning)
{
    // An ASSERT, because the lines below index both entries.
    ASSERT_EQ(NewWorkbook::Dump()["sheets"].size(), 2u);
    EXPECT_EQ(NewWorkbook::Dump()["sheets"][0]["title"], "配置の最終チェック");
    EXPECT_EQ(NewWorkbook::Dump()["sheets"][1]["title"], "数量's");
}

TEST(NewWorkbookTest, RawXml)
{
    // These checks look at the XML itself, since number spelling, element order and cached results
    // are lost once a reader has turned cells into values.
    const json& raw = NewWorkbook::Dump()["raw"]["xl/worksheets/sheet1.xml"];
    // Shortest round-trip texts, not 17 digits.
    EXPECT_EQ(raw["numbers"]["B3"], "6.88");
    EXPECT_EQ(raw["numbers"]["B4"], "0.30000000000000004");
    EXPECT_EQ(raw["numbers"]["B5"], "1e+21");
    EXPECT_EQ(raw["numbers"]["B1"], "42");
    // No cached result, so that the spreadsheet computes the formula on opening.
    EXPECT_EQ(raw["formulas"]["C1"], json::parse(R"({"text":"B1*2","cached":false})"));
    EXPECT_TRUE(NewWorkbook::Dump()["fullCalcOnLoad"]);
    // The worksheet schema prescribes a fixed order of child elements. "cols" and "mergeCells"
    // appear only here, since the second sheet sets no width and merges nothing.
    EXPECT_EQ(raw["children"], json::parse(R"(["dimension","sheetViews","sheetFormatPr","cols","sheetData",
        "mergeCells","pageMargins","pageSetup"])"));
    EXPECT_EQ(NewWorkbook::Dump()["raw"]["xl/worksheets/sheet2.xml"]["children"],
              json::parse(R"(["dimension","sheetViews","sheetFormatPr","sheetData","pageMargins","pageSetup",
        "rowBreaks"])"));
    // Rows ascending and cells ascending within each row, whatever order they came in.
    std::vector<std::string> order = raw["cellOrder"];
    // K1 was written after cells of lower rows but must come straight after G1. The slice needs at
    // least ten cells in the list.
    const std::vector<std::string> firstRow(order.begin(), order.begin() + 10);
    EXPECT_EQ(firstRow, (std::vector<std::string>{"A1", "B1", "C1", "D1", "E1", "F1", "G1", "K1", "A2", "B2"}));
    // D9 is last because the backwards range D9:C8 gave a style to cells down to row 9, though
    // they hold no value.
    EXPECT_EQ(order.back(), "D9");
}

TEST(XlsxReportTest, EachStyleCombinationIsAddedOnce)
{
    TestReport r;
    CXlsxReport& x = r.xlsx;
    // NewPage leaves the page open, so cells can be selected at once.
    r.NewPage("styles");
    // The same four changes in two orders over two ranges, and again on a cell
    // already carrying them, give one cell style.
    EXPECT_TRUE(r.Select("A1:F43") && x.cell.attr.PutPosVert(2) && x.cell.attr.PutPosHorz(22) &&
                x.cell.attr.PutFontPoint(9) && x.cell.attr.PutBox(0x1000000, 1, 0x80000008) &&
                x.cell.attr.PutFormat("###0.0"));
    // The exact reverse of the order above. Cells pass through different partial styles on the
    // way, and none of those may remain in the file.
    EXPECT_TRUE(r.Select("H1:H5") && x.cell.attr.PutFormat("###0.0") && x.cell.attr.PutBox(0x1000000, 1, 0x80000008) &&
                x.cell.attr.PutFontPoint(9) && x.cell.attr.PutPosHorz(22) && x.cell.attr.PutPosVert(2));
    EXPECT_TRUE(r.Select("C3") && x.cell.attr.PutFontPoint(9));
    const TempFolder folder;
    const std::string path = folder.File("styles.xlsx");
    ASSERT_TRUE(x.out.File(path, kXlsxOutReplace));
    const json dump = xlsxcheck::Dump(path);
    // Each count of 2 for fonts, borders and cellXfs is the default entry plus the one made here.
    // The two fills are the ones a stylesheet starts with, as no cell gets a fill.
    EXPECT_EQ(dump["styleCounts"], json::parse(R"({"numFmts":1,"fonts":2,"fills":2,"borders":2,"cellXfs":2})"));
    EXPECT_EQ(xlsxcheck::SheetOf(dump, "styles")["cells"]["H5"]["font"]["size"], 9.0);
}

// Calls that must fail, each on a new workbook with the page "p" begun.
struct FailCase : table::Row {
    // Returns the result of the call under test. Where calls are joined with &&, the earlier ones
    // are setup that should succeed and the last is the one that should fail.
    std::function<bool(TestReport&)> call;
};

class FailingCallTest : public testing::TestWithParam<FailCase> {};

TEST_P(FailingCallTest, FailsAndSaysWhy)
{
    TestReport r;
    r.NewPage("p");
    // The page must start without errors; otherwise the check after the call could pass because of
    // an older message.
    ASSERT_TRUE(r.errors.empty());
    EXPECT_FALSE(GetParam().call(r));
    EXPECT_FALSE(r.errors.empty());
    // The workbook is still whole.
    EXPECT_TRUE(r.xlsx.out.File(TempFolder().File("after.xlsx"), kXlsxOutReplace));
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Several rows sit just past a limit: 32768 characters where a cell holds 32767, a sheet name of
// 32 where 31 are allowed, a row height of 410 above 409, and print area column 16384 where the
// zero-based last one is 16383.
INSTANTIATE_TEST_SUITE_P(Cases, FailingCallTest, testing::Values(
    FailCase{"PutWithoutSelection", [](TestReport& r) { return r.xlsx.cell.PutValueLong(1); }},
    FailCase{"RowZero", [](TestReport& r) { return r.Select("A0"); }},
    FailCase{"FailedSelectionForgetsTheOldOne", [](TestReport& r) {
        // Checked separately rather than joined with &&, because the failing selection would end
        // the chain before PutValueLong ran.
        EXPECT_TRUE(r.Select("A1"));
        EXPECT_FALSE(r.Select("A1:"));
        return r.xlsx.cell.PutValueLong(1);
    }},
    FailCase{"ShiftOutOfTheSheet", [](TestReport& r) { return r.xlsx.cell.Select("A1", -1, 0); }},
    FailCase{"ValueIntoWholeColumn", [](TestReport& r) { return r.Text("A", "x"); }},
    FailCase{"StyleOfWholeRow", [](TestReport& r) { return r.Select("1") && r.xlsx.cell.attr.PutFontPoint(9); }},
    FailCase{"WidthOfWholeRow", [](TestReport& r) { return r.Select("1") && r.xlsx.cell.PutColWidth(5); }},
    FailCase{"HeightOfWholeColumn", [](TestReport& r) { return r.Select("A") && r.xlsx.cell.PutRowHeight(5); }},
    FailCase{"TooManyCellsAtOnce", [](TestReport& r) { return r.Text("A1:Z100000", "x"); }},
    FailCase{"NaN", [](TestReport& r) { return r.Number("A1", kNaN); }},
    FailCase{"Infinity", [](TestReport& r) { return r.Number("A1", std::numeric_limits<double>::infinity()); }},
    FailCase{"BrokenUtf8", [](TestReport& r) { return r.Text("A1", "\xE6\x9D"); }},
    FailCase{"BareEquals", [](TestReport& r) { return r.Text("A1", "="); }},
    FailCase{"TooLongText", [](TestReport& r) { return r.Text("A1", std::string(32768, 'x')); }},
    FailCase{"OverlappingMerge", [](TestReport& r) {
        // The two ranges share only B2, which is enough to refuse the second merge.
        return r.Select("A1:B2") && r.xlsx.cell.attr.PutJoint(1) && r.Select("B2:C3") && r.xlsx.cell.attr.PutJoint(1);
    }},
    FailCase{"UnknownMergeCode", [](TestReport& r) { return r.Select("A1:B2") && r.xlsx.cell.attr.PutJoint(0); }},
    FailCase{"HorizontalCode24", [](TestReport& r) { return r.Select("A1") && r.xlsx.cell.attr.PutPosHorz(24); }},
    FailCase{"VerticalCode0", [](TestReport& r) { return r.Select("A1") && r.xlsx.cell.attr.PutPosVert(0); }},
    FailCase{"WrapCode2", [](TestReport& r) { return r.Select("A1") && r.xlsx.cell.attr.PutOverReturn(2); }},
    FailCase{"ColourBeyondColorref", [](TestReport& r) { return r.Select("A1") && r.xlsx.cell.attr.PutFontColor(0x1000000); }},
    FailCase{"SystemColourAsFill", [](TestReport& r) { return r.Select("A1") && r.xlsx.cell.attr.PutBackColor(0x80000008); }},
    FailCase{"UnknownBoxLines", [](TestReport& r) { return r.Select("A1") && r.xlsx.cell.attr.PutBox(1, 1, 0); }},
    FailCase{"UnknownBoxStyle", [](TestReport& r) { return r.Select("A1") && r.xlsx.cell.attr.PutBox(0x1000000, 2, 0); }},
    FailCase{"EmptyFormat", [](TestReport& r) { return r.Select("A1") && r.xlsx.cell.attr.PutFormat(""); }},
    FailCase{"FontSizeZero", [](TestReport& r) { return r.Select("A1") && r.xlsx.cell.attr.PutFontPoint(0); }},
    FailCase{"NegativeWidth", [](TestReport& r) { return r.Select("A") && r.xlsx.cell.PutColWidth(-1); }},
    FailCase{"HeightBeyond409", [](TestReport& r) { return r.Select("1") && r.xlsx.cell.PutRowHeight(410); }},
    FailCase{"SheetNameWithSlash", [](TestReport& r) { return r.xlsx.page.Name("a/b"); }},
    FailCase{"SheetNameTooLong", [](TestReport& r) { return r.xlsx.page.Name(std::string(32, 'x')); }},
    FailCase{"EmptySheetName", [](TestReport& r) { return r.xlsx.page.Name(""); }},
    FailCase{"SheetNameInQuotes", [](TestReport& r) { return r.xlsx.page.Name("'q'"); }},
    FailCase{"DuplicateSheetIgnoringCase", [](TestReport& r) {
        // "P" differs from the existing sheet "p" only in case, and sheet names must be unique
        // regardless of case.
        return r.xlsx.page.End() && r.xlsx.page.Begin("Other", "1") && r.xlsx.page.Name("P");
    }},
    FailCase{"BeginWhileAPageIsOpen", [](TestReport& r) { return r.xlsx.page.Begin("q", "1"); }},
    FailCase{"BeginASheetTwice",
             [](TestReport& r) { return r.xlsx.page.End() && r.xlsx.page.Begin("p", "1"); }},
    FailCase{"SecondCopyOfASheet", [](TestReport& r) { return r.xlsx.page.End() && r.xlsx.page.Begin("q", "2"); }},
    FailCase{"PutAfterPageEnd", [](TestReport& r) { return r.xlsx.page.End() && r.Select("A1"); }},
    FailCase{"NextWithoutStart", [](TestReport& r) { return r.xlsx.page.Next(1); }},
    FailCase{"StartTwice", [](TestReport& r) { return r.xlsx.page.Start(1, -1) && r.xlsx.page.Start(1, -1); }},
    FailCase{"StartAtRowZero", [](TestReport& r) { return r.xlsx.page.Start(0, -1); }},
    FailCase{"UnknownBlockEnd", [](TestReport& r) { return r.xlsx.page.Start(1, -1) && r.xlsx.page.Next(2); }},
    FailCase{"NegativeMargin", [](TestReport& r) { return r.xlsx.page.attr.Margin(-1, 0, 0, 0, 0, 0); }},
    FailCase{"UnknownPaper", [](TestReport& r) { return r.xlsx.page.attr.Size(1, 100, 999); }},
    FailCase{"ScaleBelowTen", [](TestReport& r) { return r.xlsx.page.attr.Size(1, 9, 9); }},
    FailCase{"UnknownFitCode", [](TestReport& r) { return r.xlsx.page.attr.Size(3, 100, 9); }},
    FailCase{"PrintAreaBeyondSheet", [](TestReport& r) { return r.xlsx.page.attr.PrintArea(0, 0, 16384, 0); }},
    FailCase{"SecondStart", [](TestReport& r) { return r.xlsx.start.Create(2013); }},
    FailCase{"UnknownOutMode", [](TestReport& r) { return r.xlsx.out.File(TempFolder().File("x.xlsx"), 1); }},
    FailCase{"UnknownExcelMode", [](TestReport& r) { return r.xlsx.option.PutExcelMode(2); }},
    FailCase{"DefaultCellNotACell", [](TestReport& r) { return r.xlsx.option.PutDefaultCellW("A1:B2"); }},
    FailCase{"PrintQualityZero", [](TestReport& r) { return r.xlsx.printer.PutPrintQuality(0); }}),
    table::RowName());

TEST(XlsxReportTest, StartFailures)
{
    TestReport r;
    EXPECT_FALSE(r.xlsx.start.Create(2003));  // binary workbooks are not written
    EXPECT_FALSE(r.xlsx.page.Begin("p", "1"));
    EXPECT_FALSE(r.xlsx.start.File());  // no template named
    // Naming the template only records the path; the missing file is noticed by File on the next
    // line.
    EXPECT_TRUE(r.xlsx.start.PutFileName("/nonexistent/quantity.xlsx"));
    EXPECT_FALSE(r.xlsx.start.File());
    const TempFolder folder;
    EXPECT_FALSE(r.xlsx.out.File(folder.File("none.xlsx"), kXlsxOutReplace));
    // The failed starts above must leave the report able to start. After a successful start, a
    // further Create is refused, as the SecondStart row checks.
    EXPECT_TRUE(r.xlsx.start.Create(2013));
    // A new workbook without a sheet is no workbook.
    EXPECT_FALSE(r.xlsx.out.File(folder.File("none.xlsx"), kXlsxOutReplace));
    // One message for each of the six calls expected to fail, and none for the two that succeed.
    EXPECT_EQ(r.errors.size(), 6u);
}

TEST(XlsxReportTest, NothingWorksWithoutAHandle)
{
    // Uses the report class directly, so that the calls run before Create and again after Release;
    // in both states they must return false.
    CXlsxReport x;
    EXPECT_FALSE(x.start.Create(2013));
    EXPECT_FALSE(x.page.Begin("p", "1"));
    EXPECT_FALSE(x.out.Cancel());
    EXPECT_FALSE(x.Release());
    // A null argument is accepted, and the report then works as usual.
    ASSERT_TRUE(x.Create(nullptr));
    EXPECT_FALSE(x.Create(nullptr));  // one handle at a time
    EXPECT_TRUE(x.start.Create(2013));
    EXPECT_TRUE(x.Release());
    EXPECT_FALSE(x.page.Begin("p", "1"));
    EXPECT_FALSE(x.cell.Select("A1", 0, 0));
}

TEST(XlsxReportTest, PageEndCanBeLeftToOutFile)
{
    TestReport r;
    // The page is begun but not ended; writing the file must still include its cells.
    r.NewPage("open");
    EXPECT_TRUE(r.Text("A1", "kept"));
    const TempFolder folder;
    const std::string path = folder.File("open.xlsx");
    ASSERT_TRUE(r.xlsx.out.File(path, kXlsxOutReplace));
    EXPECT_EQ(xlsxcheck::SheetOf(xlsxcheck::Dump(path), "open")["cells"]["A1"]["value"], "kept");
}

}  // namespace
