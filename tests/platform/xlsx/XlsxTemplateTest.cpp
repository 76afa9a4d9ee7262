/*
 * Opens a template workbook through the report handle, edits it, writes a copy and checks that
 * copy through a dump read back from the file. One suite does a single edit up front, and its
 * tests then only compare the dumps of the template and the result. A separate test covers finding
 * and naming sheets. The last suite damages one part of the template, or replaces the whole file,
 * and states whether opening, beginning a page or nothing at all is expected to fail. Calls run in
 * a fixed order: file name, open, begin a page, edit, write.
 */
#include <gtest/gtest.h>

#include "tests/support/TableRow.h"
#include "tests/support/AllocationLimit.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XlsxCheck.h"
#include "tests/platform/xlsx/XlsxFixture.h"
#include "tests/platform/xlsx/XlsxTestReport.h"

#include <optional>

namespace {

using nlohmann::json;

// The template fixture zipped into `folder`, with `changes` to its parts.
std::string TemplateFile(const TempFolder& folder,
                         const std::map<std::string, std::optional<std::string>>& changes = {})
{
    const std::string path = folder.File("template.xlsx");
    TempFolder::Write(path, xlsxfixture::ZipFolder(xlsxfixture::TemplateFolder(), changes));
    return path;
}

// The template fixture edited the way the quantity workbook edits its
// template: both pattern sheets begun and renamed, the third left alone.
class TemplateEdit : public testing::Test {
protected:
    // Runs once for the whole suite, so a wrong call here shows up in several tests. The checks do
    // not stop at a failure, which lets both dumps still be made for the tests to read.
    static void SetUpTestSuite()
    {
        const TempFolder folder;
        const std::string templatePath = TemplateFile(folder);
        const std::string templateBytes = TempFolder::Read(templatePath);
        TestReport r;
        CXlsxReport& x = r.xlsx;
        EXPECT_TRUE(x.start.PutFileName(templatePath) && x.start.File());
        EXPECT_TRUE(x.option.PutExcelMode(1) && x.option.PutDefaultCellW("A1") && x.printer.PutPrintQuality(600));

        EXPECT_TRUE(x.page.Begin("#総括表", "1") && x.page.Name("総括表"));
        EXPECT_TRUE(r.Select("C") && x.cell.PutColWidth(20));
        // Text that starts with "=" has to arrive as a formula; FormulasComputeOnOpening looks for
        // C3 among the formulas of the sheet.
        EXPECT_TRUE(r.Text("C3", "=INDIRECT(\"数量表!B2\")"));
        EXPECT_TRUE(r.Select("A3:C3") && x.cell.attr.PutFontPoint(11));
        EXPECT_TRUE(x.page.End());

        EXPECT_TRUE(x.page.Begin("#数量表", "1") && x.page.Name("数量表"));
        EXPECT_TRUE(r.Text("D3", "No.1"));
        EXPECT_TRUE(r.Select("D2:F2") && x.cell.attr.PutJoint(1));
        EXPECT_FALSE(r.Select("B1:B2") && x.cell.attr.PutJoint(1));  // the template merges A1:C1
        EXPECT_TRUE(x.page.Start(1, -1) && r.Text("A5", "row 5") && x.page.Next(1));
        // The arguments count from zero, column before row: 0, 0 is A1, and 17, 16 is column R,
        // row 17. SheetsRenamedEverywhere expects this as $A$1:$R$17 under the new sheet name.
        EXPECT_TRUE(x.page.attr.PrintArea(0, 0, 17, 16));
        EXPECT_TRUE(x.page.End());

        const std::string output = folder.File("edited.xlsx");
        EXPECT_TRUE(x.out.File(output, kXlsxOutReplace));
        // The one error is the refused merge of B1:B2. Another failing call added above would
        // raise this count even if its own result were ignored.
        EXPECT_EQ(r.errors.size(), 1u);
        EXPECT_EQ(TempFolder::Read(templatePath), templateBytes);  // the template itself is only read
        before_ = new json(xlsxcheck::Dump(templatePath));
        after_ = new json(xlsxcheck::Dump(output));
    }
    static void TearDownTestSuite()
    {
        delete before_;
        delete after_;
    }
    // Looks only in the written workbook, so the title must be the one after renaming.
    static const json& Sheet(const std::string& title) { return xlsxcheck::SheetOf(*after_, title); }

    static json* before_;
    static json* after_;
};

json* TemplateEdit::before_ = nullptr;
json* TemplateEdit::after_ = nullptr;

TEST_F(TemplateEdit, UntouchedPartsKeepTheirBytes)
{
    for (const char* part : {"_rels/.rels", "docProps/core.xml", "xl/sharedStrings.xml",
                             "xl/printerSettings/printerSettings1.bin", "xl/worksheets/_rels/sheet1.xml.rels",
                             "xl/worksheets/sheet3.xml"}) {
        // Checked before comparing because operator[] on a non-const json adds a null for a key
        // that is not there; a part absent from both dumps would otherwise compare equal.
        ASSERT_TRUE((*after_)["parts"].contains(part)) << part;
        EXPECT_EQ((*after_)["parts"][part], (*before_)["parts"][part]) << part;
    }
    EXPECT_EQ(Sheet("メモ")["cells"]["A1"]["value"], "このシートには誰も触れない");
}

TEST_F(TemplateEdit, SheetsRenamedEverywhere)
{
    std::vector<std::string> titles;
    for (const json& s : (*after_)["sheets"])
        titles.push_back(s["title"]);
    EXPECT_EQ(titles, (std::vector<std::string>{"総括表", "数量表", "メモ"}));
    EXPECT_EQ((*after_)["titles"], json::parse(R"(["総括表","数量表","メモ","'数量表'!Print_Area"])"));
    // The reference in the first name follows the sheet to its new title. The second holds the old
    // title inside a string literal, which is text and must stay as it was.
    EXPECT_EQ((*after_)["definedNames"],
              json::parse(R"([["単価",null,"'数量表'!$B$2"],["説明",null,"\"'#数量表'!A1 stays text\""]])"));
    EXPECT_EQ(Sheet("数量表")["printArea"], "'数量表'!$A$1:$R$17");
}

TEST_F(TemplateEdit, FormulasComputeOnOpening)
{
    EXPECT_FALSE((*after_)["parts"].contains("xl/calcChain.xml"));
    // Shows that the template did have a calculation chain, so its absence from the result is the
    // work of the edit.
    EXPECT_TRUE((*before_)["parts"].contains("xl/calcChain.xml"));
    // The new formula in C3 is written without a stored result, so the workbook has to ask for a
    // full calculation when it is opened.
    EXPECT_TRUE((*after_)["fullCalcOnLoad"]);
    const json& raw = (*after_)["raw"]["xl/worksheets/sheet1.xml"];
    EXPECT_EQ(raw["formulas"]["C3"]["cached"], false);
    EXPECT_EQ(raw["formulas"]["E2"], json::parse(R"({"text":"1+1","cached":true})"));  // the template's own
}

TEST_F(TemplateEdit, EditedSheetKeepsTheTemplatesSettings)
{
    // The raw view holds what stands in the sheet's XML, while Sheet() below gives the dump's view
    // of the same sheet by title. The 600 dpi expected here was set through PutPrintQuality.
    const json& raw = (*after_)["raw"]["xl/worksheets/sheet1.xml"];
    EXPECT_EQ(raw["footer"], "&C&P / &N");
    EXPECT_EQ(raw["pageSetup"]["id"], "rId1");  // the printer settings stay attached
    EXPECT_EQ(raw["pageSetup"]["horizontalDpi"], "600");
    EXPECT_EQ(raw["pane"]["state"], "frozen");
    const json& s = Sheet("総括表");
    EXPECT_TRUE(s["fitToPage"]);
    EXPECT_EQ(s["activeCell"], "A1");  // in the frozen pane's selection
    EXPECT_EQ(s["cells"]["A1"]["value"], "総括表");
    EXPECT_EQ(s["cells"]["A1"]["font"]["size"], 14.0);
    EXPECT_EQ(s["heights"]["1"], 24.0);
    // The template's A:E widths split around the new width of C.
    EXPECT_EQ(s["widths"]["A"], 12.625);
    // The width of 20 put on column C is stored as 20.625, while its neighbours keep the 12.625 of
    // the template. If the A:E range were not split, A and D would change along with C.
    EXPECT_EQ(s["widths"]["C"], 20.625);
    EXPECT_EQ(s["widths"]["D"], 12.625);
    EXPECT_EQ(s["cells"]["B3"]["font"]["size"], 11.0);
}

TEST_F(TemplateEdit, MergesAndBreaksJoinTheTemplates)
{
    const json& s = Sheet("数量表");
    // A1:C1 comes from the template and D2:F2 from the edit. The refused B1:B2 must leave no
    // trace, since it shares B1 with the first.
    EXPECT_EQ(s["merges"], json::parse(R"(["A1:C1","D2:F2"])"));
    EXPECT_EQ(s["rowBreaks"], json::parse("[5, 10]"));
    // The edit never writes B2, so this is the template's own value, and the cell that the
    // INDIRECT formula on the summary sheet points to.
    EXPECT_EQ(s["cells"]["B2"]["value"], 1200);
    EXPECT_EQ(s["cells"]["D2"]["value"], "杭No.");
    EXPECT_EQ(s["cells"]["D3"]["value"], "No.1");
}

TEST(XlsxTemplateTest, PageBeginOnlyFindsTemplateSheets)
{
    TestReport r;
    const TempFolder folder;
    EXPECT_TRUE(r.xlsx.start.PutFileName(TemplateFile(folder)) && r.xlsx.start.File());
    EXPECT_FALSE(r.xlsx.page.Begin("#ない", "1"));
    // Succeeds right after a failed Begin: an unknown sheet name must not spoil the handle for the
    // next call.
    EXPECT_TRUE(r.xlsx.page.Begin("#数量表", "1"));
    EXPECT_FALSE(r.xlsx.page.Name("メモ"));  // taken by another sheet
    // A page may be given the name it already has, so the check for taken names must leave out the
    // page itself.
    EXPECT_TRUE(r.xlsx.page.Name("#数量表"));
    EXPECT_EQ(r.errors.size(), 2u);
}

// Damaged templates must fail where they are read, not crash or write.
enum class Fails { AtStart, AtBegin, Never };

struct DamageCase : table::Row {
    const char* part;  // "" replaces the whole file
    // Needs a value when `part` is "", because the test then writes it as the whole file. With a
    // part named, nullopt serves the cases where that part is missing.
    std::optional<std::string> data;
    Fails fails;
    size_t memory = 0;  // the largest allocation that succeeds while the template opens; 0: any
};

class DamagedTemplateTest : public testing::TestWithParam<DamageCase> {};

// Each step is compared with the expected one before the early return, so a case ends early only
// where it was meant to fail. Cases marked Never go on through editing and writing.
TEST_P(DamagedTemplateTest, FailsCleanly)
{
    const DamageCase& c = GetParam();
    const TempFolder folder;
    std::string path;
    if (*c.part == '\0') {
        path = folder.File("damaged.xlsx");
        TempFolder::Write(path, *c.data);
    } else {
        path = TemplateFile(folder, {{c.part, c.data}});
    }
    TestReport r;
    // The limit covers opening alone. The file is built before it is set, and it is lifted before
    // the checks, so neither runs short. In PartTooLargeForMemory a part of 24 MiB meets a limit
    // of 16 MiB.
    std::optional<ScopedAllocationLimit> limit;
    if (c.memory)
        limit.emplace(c.memory);
    const bool started = r.xlsx.start.PutFileName(path) && r.xlsx.start.File();
    limit.reset();
    ASSERT_EQ(started, c.fails != Fails::AtStart);
    if (!started)
        return;
    // Rows, cells, columns and merges of a sheet are judged here and not at opening, so damage
    // inside sheet2.xml passes the step above. A sheet2.xml that is missing altogether already
    // fails there.
    const bool begun = r.xlsx.page.Begin("#数量表", "1");
    ASSERT_EQ(begun, c.fails != Fails::AtBegin);
    if (!begun)
        return;
    // Adds a cell and restyles a block that overlaps the damaged spots, A2 with its style index 99
    // among them, so the writer has to cope with what it let through.
    EXPECT_TRUE(r.Text("A9", "x") && r.Select("A1:C3") && r.xlsx.cell.attr.PutFontPoint(9) &&
                r.xlsx.cell.attr.PutBox(0x1000000, 1, 0x80000008));
    const std::string out = folder.File("out.xlsx");
    ASSERT_TRUE(r.xlsx.out.File(out, kXlsxOutReplace));
    EXPECT_EQ(xlsxcheck::SheetOf(xlsxcheck::Dump(out), "#数量表")["cells"]["A2"]["font"]["size"], 9.0);
}

const std::string kSheetHead = R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";
// A zip keeps its central directory at the end, so the first half has entries but no list of them.
const std::string kHalfZip = [] {
    const std::string zip = xlsxfixture::ZipFolder(xlsxfixture::TemplateFolder());
    return zip.substr(0, zip.size() / 2);
}();

// The sheet cases each break one rule: row 5 before row 2, B1 before A1, A2 inside row 1, a column
// range from 5 to 2, ranges 1-3 and 3-4 that share column 3, and a merge "A1:" with no second
// corner. Missing row and cell numbers are accepted.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedTemplateTest, testing::Values(
    DamageCase{"NotAZip", "", "PK but not a zip", Fails::AtStart},
    DamageCase{"EmptyFile", "", "", Fails::AtStart},
    DamageCase{"TruncatedZip", "", kHalfZip, Fails::AtStart},
    DamageCase{"NoContentTypes", "[Content_Types].xml", std::nullopt, Fails::AtStart},
    DamageCase{"NoPackageRelationships", "_rels/.rels", std::nullopt, Fails::AtStart},
    DamageCase{"NoWorkbookRelationship", "_rels/.rels",
               R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"/>)",
               Fails::AtStart},
    DamageCase{"WorkbookNotXml", "xl/workbook.xml", "<workbook", Fails::AtStart},
    DamageCase{"PartTooLargeForMemory", "docProps/core.xml", std::string(24 << 20, ' '), Fails::AtStart, 16 << 20},
    DamageCase{"WorkbookWithPrefix", "xl/workbook.xml",
               R"(<x:workbook xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"/>)",
               Fails::AtStart},
    DamageCase{"WorksheetMissing", "xl/worksheets/sheet2.xml", std::nullopt, Fails::AtStart},
    DamageCase{"StylesMissing", "xl/styles.xml", std::nullopt, Fails::AtStart},
    DamageCase{"StylesNotXml", "xl/styles.xml", "\x01\x02", Fails::AtStart},
    DamageCase{"WorksheetNotXml", "xl/worksheets/sheet2.xml", "<worksheet><sheetData>", Fails::AtBegin},
    DamageCase{"RowsOutOfOrder", "xl/worksheets/sheet2.xml",
               kSheetHead + R"(<sheetData><row r="5"/><row r="2"/></sheetData></worksheet>)", Fails::AtBegin},
    DamageCase{"CellsOutOfOrder", "xl/worksheets/sheet2.xml",
               kSheetHead + R"(<sheetData><row r="1"><c r="B1"/><c r="A1"/></row></sheetData></worksheet>)",
               Fails::AtBegin},
    DamageCase{"CellInAnotherRow", "xl/worksheets/sheet2.xml",
               kSheetHead + R"(<sheetData><row r="1"><c r="A2"/></row></sheetData></worksheet>)", Fails::AtBegin},
    DamageCase{"RowNumberNotANumber", "xl/worksheets/sheet2.xml",
               kSheetHead + R"(<sheetData><row r="x"/></sheetData></worksheet>)", Fails::AtBegin},
    DamageCase{"ColumnsBackwards", "xl/worksheets/sheet2.xml",
               kSheetHead + R"(<cols><col min="5" max="2" width="9"/></cols><sheetData/></worksheet>)",
               Fails::AtBegin},
    DamageCase{"ColumnsOverlap", "xl/worksheets/sheet2.xml",
               kSheetHead + R"(<cols><col min="1" max="3"/><col min="3" max="4"/></cols><sheetData/></worksheet>)",
               Fails::AtBegin},
    DamageCase{"MergeNotARange", "xl/worksheets/sheet2.xml",
               kSheetHead + R"(<sheetData/><mergeCells><mergeCell ref="A1:"/></mergeCells></worksheet>)",
               Fails::AtBegin},
    // Damage that a sound workbook can still be written from.
    DamageCase{"RowsAndCellsWithoutNumbers", "xl/worksheets/sheet2.xml",
               kSheetHead + R"(<sheetData><row><c t="inlineStr"><is><t>a</t></is></c><c/></row><row/></sheetData></worksheet>)",
               Fails::Never},
    DamageCase{"StyleIndexBeyondTheList", "xl/worksheets/sheet2.xml",
               kSheetHead + R"(<sheetData><row r="2"><c r="A2" s="99"/></row></sheetData></worksheet>)",
               Fails::Never},
    DamageCase{"StylesWithoutLists", "xl/styles.xml",
               R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"/>)", Fails::Never}),
    table::RowName());

}  // namespace
