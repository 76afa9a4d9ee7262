/*
 * Runs CCheckReport on small prepared cases and compares the workbook it saves with the expected
 * cells, formats and page setup. A test opens the services, builds a case with reportcases, lets
 * WriteCheckWorkbook run the writer, and then reads the JSON dump of the result. The services
 * object has to be there before the run, because the writer takes its piles from the current case
 * and is never handed them. The parameterised test covers layout and page breaks and the next one
 * mixed results; the last two check that a failed run leaves the folder as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/CheckReport.h"
#include "tests/output/ReportCases.h"
#include "tests/support/TableRow.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XlsxCheck.h"

namespace {

using nlohmann::json;
using reportcases::HandPile;

constexpr const char* kSheet = "配置の最終チェック";
const json kThin = json::parse(R"({"style":"thin","color":"indexed:64"})");
constexpr const char* kOkColour = "FF000080";
constexpr const char* kNgColour = "FFFF0000";
constexpr const char* kNoneColour = "FF808080";

// Builds the A1 style key under which the dump lists a cell, so ('C', 2) gives "C2". It takes a
// single column letter, which is enough for the sheet's columns A to F.
std::string Cell(char column, int row) { return std::string(1, column) + std::to_string(row); }

// Runs the writer on the current case into a fresh folder; the dump of what it wrote.
json WriteCheckWorkbook()
{
    const TempFolder temp;
    const std::string& folder = temp.Path();
    CCheckReport report;
    report.SetFolder(folder);
    report.SetFileName("check");
    // EXPECT rather than ASSERT, since the fatal macros need a function returning void. A failed
    // run therefore still goes on to the dump, with the writer's own error text in the log.
    EXPECT_TRUE(report.Run()) << report.GetErrorText();
    // The name was given without a suffix and the file must end in .xlsx. The listing puts ";"
    // after each entry, so this also proves that no working file stays behind.
    EXPECT_EQ(temp.Listing(), "check.xlsx;");
    return xlsxcheck::Dump(folder + "/check.xlsx");
}

// The cell is taken by value because operator[] on a non-const json adds the keys it misses. A
// cell without a border then fails the comparison, and the caller's sheet stays unchanged.
void ExpectBoxedNine(json cell, const std::string& where)
{
    EXPECT_EQ(cell["font"]["size"], 9.0) << where;
    EXPECT_EQ(cell["vertical"], "center") << where;
    for (const char* side : {"left", "right", "top", "bottom"})
        EXPECT_EQ(cell["border"][side], kThin) << where << " " << side;
}

// Piles at 1 m spacing, each 16 m and a little more, every one deep enough and
// without joints: [OK, -, -, -].
struct PageCase : table::Row {
    int piles;
    std::vector<int> breaks;  // sheet rows that end a printed page
    int scale;                // the sheet shrinks until its tallest page fits A4
};

class CheckPagesTest : public testing::TestWithParam<PageCase> {};

TEST_P(CheckPagesTest, PagesAndRows)
{
    const int n = GetParam().piles;
    ScopedCaseListServices services;
    Dataset::CCase& c = reportcases::FlatSection(services);
    std::vector<Dataset::CPile> piles;
    // Each pile is 1 cm longer than the one before: k = 0 gives 16.00 m, k = 85 gives 16.85 m. A
    // pile on the wrong row thus shows in the length column as well as in its name.
    for (int k = 0; k < n; ++k)
        piles.push_back(HandPile(1 + k, 30, 14 - 0.01 * k));
    reportcases::AddRange(c, piles, "P");

    const json dump = WriteCheckWorkbook();
    ASSERT_EQ(dump["sheets"].size(), 1u);
    json s = xlsxcheck::SheetOf(dump, kSheet);  // a copy: absent cells read as null
    json& cells = s["cells"];

    const char* const header[] = {"杭番号", "杭長", "根入れ長の\n確保", "継手-すべり\n線の離れ", "継手-隣杭の\n継手の離れ",
                                  "継手-弱線の\n離れ"};
    for (int k = 0; k < 6; ++k) {
        json& h = cells[Cell(static_cast<char>('A' + k), 1)];
        EXPECT_EQ(h["value"], header[k]);
        EXPECT_EQ(h["horizontal"], "center");
        EXPECT_TRUE(h["wrap"]);
        ExpectBoxedNine(h, "header");
    }
    EXPECT_EQ(s["heights"]["1"], 36.0);

    // Page blocks follow one another on the sheet: pile k is on row k + 2.
    for (int k = 0; k < n; ++k) {
        const int row = k + 2;
        SCOPED_TRACE(row);
        EXPECT_EQ(cells[Cell('A', row)]["value"], "P" + std::to_string(k + 1));
        EXPECT_NEAR(cells[Cell('B', row)]["value"].get<double>(), 16 + 0.01 * k, 1e-9);
        EXPECT_EQ(cells[Cell('B', row)]["format"], "###0.0");
        for (char column = 'C'; column <= 'F'; ++column) {
            json& r = cells[Cell(column, row)];
            EXPECT_EQ(r["value"], column == 'C' ? "OK" : "-");
            EXPECT_EQ(r["font"]["color"], column == 'C' ? kOkColour : kNoneColour);
            EXPECT_EQ(r["horizontal"], "center");
        }
        for (char column = 'A'; column <= 'F'; ++column)
            ExpectBoxedNine(cells[Cell(column, row)], Cell(column, row));
        EXPECT_EQ(s["heights"][std::to_string(row)], 18.5);
    }

    // The header takes row 1 and the piles rows 2 to n + 1, so 42 piles put the total on row 44.
    // Without piles it directly follows the header, on row 2.
    const int total = n + 2;
    EXPECT_EQ(cells[Cell('A', total)]["value"], "総合");
    EXPECT_EQ(cells[Cell('A', total)]["horizontal"], "center");
    EXPECT_EQ(s["merges"], json::array({Cell('A', total) + ":" + Cell('B', total)}));
    // An overall result needs at least one pile with a result, so an empty section gives "-" in
    // column C too.
    const char* const overall[] = {n > 0 ? "OK" : "-", "-", "-", "-"};
    for (int k = 0; k < 4; ++k) {
        json& r = cells[Cell(static_cast<char>('C' + k), total)];
        EXPECT_EQ(r["value"], overall[k]);
        EXPECT_EQ(r["font"]["color"], std::string(overall[k]) == "OK" ? kOkColour : kNoneColour);
    }
    for (char column : {'A', 'C', 'D', 'E', 'F'})  // openpyxl shows nothing of B under the merge
        ExpectBoxedNine(cells[Cell(column, total)], "総合 " + std::string(1, column));
    EXPECT_EQ(s["heights"][std::to_string(total)], 18.5);
    // contains() is needed here, as cells[...] would create the entry it is asked about.
    EXPECT_FALSE(cells.contains(Cell('A', total + 1)));

    // The last expected break is the total's own row, so the final page is closed as well: 43
    // piles break after row 43 (header and 42 piles) and after row 45 (pile 43 and the total).
    EXPECT_EQ(s["rowBreaks"], json(GetParam().breaks));
    // File widths of 15 and 10 characters: (characters × 8 px + 5 px) / 8 px.
    EXPECT_EQ(s["columnSpans"], json::parse("[[1, 1, 15.625], [2, 2, 10.625], [3, 6, 10.625]]"));
    // The margins are thought of in millimetres but stored in inches: 24 mm is read back as about
    // 0.945.
    const double inch = 25.4;
    EXPECT_NEAR(s["margins"]["left"].get<double>(), 24 / inch, 1e-9);
    EXPECT_NEAR(s["margins"]["right"].get<double>(), 10 / inch, 1e-9);
    EXPECT_NEAR(s["margins"]["top"].get<double>(), 19 / inch, 1e-9);
    EXPECT_NEAR(s["margins"]["bottom"].get<double>(), 14 / inch, 1e-9);
    EXPECT_NEAR(s["margins"]["header"].get<double>(), 8 / inch, 1e-9);
    EXPECT_NEAR(s["margins"]["footer"].get<double>(), 5 / inch, 1e-9);
    EXPECT_EQ(s["paper"], 9);
    EXPECT_EQ(s["dpi"], 600);
    // The percentage is cut down, not rounded, so that the tallest page still fits: 748.3 / 813 is
    // 92.04 % and gives 92, 748.3 / 814 is 91.93 % and gives 91. A short sheet is not enlarged
    // beyond 100.
    EXPECT_EQ(s["scale"], GetParam().scale);
    EXPECT_EQ(s["activeCell"], "A1");
}

// A4 portrait leaves 264 mm (748.3 pt) between the margins: the header and 42
// piles take 813 pt, 44 piles 814 pt.
INSTANTIATE_TEST_SUITE_P(Cases, CheckPagesTest, testing::Values(
    PageCase{"NoPilesHeaderAndTotalOnly", 0, {2}, 100},
    PageCase{"FortyTwoFillTheFirstPageTotalStartsTheSecond", 42, {43, 44}, 92},
    PageCase{"FortyThirdPileStartsTheSecondPage", 43, {43, 45}, 92},
    PageCase{"EightySixTotalAloneOnTheThirdPage", 86, {43, 87, 88}, 91}),
    table::RowName());

// Results come from the final check; the overall result is NG when any pile is
// NG, else OK when any is OK, else none.
TEST(CheckReport, ResultsAndTheirOverall)
{
    ScopedCaseListServices services;
    Dataset::CCase& c = reportcases::FlatSection(services);
    // The first pile is 16 m long and passes. The second is 14 m long and fails in column C, while
    // its joint 3 m below the head gives column D something to judge. With an empty prefix and the
    // start number 5 they are named "5" and "6".
    reportcases::AddRange(c, {HandPile(1, 30, 14), HandPile(2, 30, 16, {3})}, "", 5);

    const json dump = WriteCheckWorkbook();
    json cells = xlsxcheck::SheetOf(dump, kSheet)["cells"];
    const std::vector<std::vector<const char*>> rows = {
        {"5", "OK", "-", "-", "-"},
        {"6", "NG", "OK", "-", "-"},
        {"総合", "NG", "OK", "-", "-"},
    };
    // The last entry is the total, which follows the piles directly and is therefore checked by
    // the same loop.
    for (size_t r = 0; r < rows.size(); ++r) {
        const int row = static_cast<int>(r) + 2;
        EXPECT_EQ(cells[Cell('A', row)]["value"], rows[r][0]);
        for (int k = 0; k < 4; ++k) {
            json& cell = cells[Cell(static_cast<char>('C' + k), row)];
            const std::string text = rows[r][k + 1];
            EXPECT_EQ(cell["value"], text) << Cell(static_cast<char>('C' + k), row);
            EXPECT_EQ(cell["font"]["color"], text == "OK" ? kOkColour : text == "NG" ? kNgColour : kNoneColour);
        }
    }
}

TEST(CheckReport, AFailedRunLeavesThePreviousWorkbook)
{
    const TempFolder temp;
    const std::string& folder = temp.Path();
    TempFolder::Write(folder + "/check.xlsx", "the previous workbook");
    ScopedCaseListServices services;  // no case is open: the sheet cannot be written
    CCheckReport report;
    report.SetFolder(folder);
    report.SetFileName("check.xlsx");
    EXPECT_FALSE(report.Run());
    // This is the general text for a run that fails after the pre-check; a target that cannot be
    // written gives the longer text expected in the next test.
    EXPECT_EQ(report.GetErrorText(), "Excel出力に失敗しました。");
    EXPECT_EQ(TempFolder::Read(folder + "/check.xlsx"), "the previous workbook");
    EXPECT_EQ(temp.Listing(), "check.xlsx;");
}

TEST(CheckReport, ATargetOpenElsewhereIsReportedBeforeAnythingIsWritten)
{
    const TempFolder temp;
    const std::string& folder = temp.Path();
    // LibreOffice marks an open document with a lock file of this name beside it. The report is
    // given only "check", so the lock is found only if the suffix is added before looking.
    TempFolder::Write(folder + "/.~lock.check.xlsx#", "LibreOffice has it open");
    ScopedCaseListServices services;
    // The case itself is complete, which leaves the lock as the one reason for the run to fail.
    reportcases::AddRange(reportcases::FlatSection(services), {HandPile(1, 30, 14)}, "P");
    CCheckReport report;
    report.SetFolder(folder);
    report.SetFileName("check");
    EXPECT_FALSE(report.Run());
    EXPECT_EQ(report.GetErrorText(),
              "Excelが出力できませんでした。\n出力済みのExcelが開いている可能性があります。\n"
              "Excelを全て閉じてから再度お試しください。\n\ncheck.xlsx");
    EXPECT_EQ(temp.Listing(), ".~lock.check.xlsx#;");
}

}  // namespace
