/*
 * Exercises CExcelReportBase without a real report: naming columns, choosing the target path,
 * putting cells, checking a target beforehand and turning a result number into an outcome. Probe
 * opens up the members the tests need. A workbook goes through OpenNew, BeginSheet, the Put calls
 * and Write, in that order; Write closes it, and BeginSheet or Write without an open workbook
 * returns 1. The pre-checks stand apart from that sequence: they leave no workbook open and report
 * trouble through the error text, which FinishRun later overwrites.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

#include "util/Vertex.h"
#include "output/ExcelReportBase.h"
#include "tests/support/TableRow.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XlsxCheck.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The file name with its suffix follows directly after the blank line, so the tests append it to
// this text.
const std::string kCannotWrite =
    "Excelが出力できませんでした。\n出力済みのExcelが開いている可能性があります。\n"
    "Excelを全て閉じてから再度お試しください。\n\n";

// Lets the tests turn a run's result into its outcome.
class Probe : public CExcelReportBase {
public:
    using CExcelReportBase::FinishRun;
    using CExcelReportBase::Report;
};

struct ColumnCase : table::Row {
    // Counted from 1, as in the sheet itself.
    int n;
    const char* letters;
};

class ColumnLettersTest : public testing::TestWithParam<ColumnCase> {};

TEST_P(ColumnLettersTest, NamesTheColumn)
{
    // The letters count in base 26 without a zero digit: 702 is 26 × 26 + 26, "ZZ", and 703 needs
    // a third letter, "AAA". 16384 is 24 × 676 + 6 × 26 + 4, which gives X, F, D. Numbers below 1
    // have no letters and give an empty text.
    EXPECT_EQ(CExcelReportBase::ColumnLetters(GetParam().n), GetParam().letters);
}

INSTANTIATE_TEST_SUITE_P(Cases, ColumnLettersTest, testing::Values(
    ColumnCase{"First", 1, "A"}, ColumnCase{"LastSingle", 26, "Z"}, ColumnCase{"FirstDouble", 27, "AA"},
    ColumnCase{"AZ", 52, "AZ"}, ColumnCase{"BA", 53, "BA"}, ColumnCase{"LastDouble", 702, "ZZ"},
    ColumnCase{"FirstTriple", 703, "AAA"}, ColumnCase{"LastOfTheSheet", 16384, "XFD"},
    ColumnCase{"NoColumnZero", 0, ""}, ColumnCase{"NoNegativeColumn", -3, ""}),
    table::RowName());

// Where Write puts the file: folder and name joined with "/", ".xlsx" added
// unless the name ends with it in any case.
struct TargetCase : table::Row {
    const char* folderSuffix;  // appended to the temporary folder; null: empty folder (current folder)
    const char* file;
    const char* written;
};

class WriteTargetTest : public testing::TestWithParam<TargetCase> {};

TEST_P(WriteTargetTest, SavesUnderFolderAndName)
{
    const TempFolder temp;
    const std::string& folder = temp.Path();
    // The current folder belongs to the whole process, so it is kept here and put back before the
    // result is read; other tests would otherwise run in the temporary folder.
    const std::string previous = fs::current_path().string();
    Probe report;
    // With a null suffix SetFolder is not called at all, and the file must land in the current
    // folder, which is made the temporary one so that the same listing check works.
    if (GetParam().folderSuffix) {
        report.SetFolder(folder + GetParam().folderSuffix);
    } else {
        ASSERT_EQ(::chdir(folder.c_str()), 0);
    }
    ASSERT_EQ(report.OpenNew(), 0);
    // The leading "#" is not part of the title: the sheet is found below as 一枚目.
    ASSERT_EQ(report.BeginSheet("#一枚目"), 0);
    report.PutString("A1", "中身");
    EXPECT_EQ(report.Write(GetParam().file), 0);
    EXPECT_EQ(report.Report(), nullptr) << "a written report is closed";
    EXPECT_EQ(report.Write(GetParam().file), 1) << "nothing is left to write";
    ASSERT_EQ(::chdir(previous.c_str()), 0);

    // The listing is compared as a whole, so a second file, for example one without the added
    // suffix, would fail here.
    EXPECT_EQ(temp.Listing(), std::string(GetParam().written) + ";");
    const json dump = xlsxcheck::Dump(folder + "/" + GetParam().written);
    EXPECT_EQ(xlsxcheck::SheetOf(dump, "一枚目")["cells"]["A1"]["value"], "中身");
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteTargetTest, testing::Values(
    TargetCase{"FolderAndName", "", "a.xlsx", "a.xlsx"},
    TargetCase{"FolderWithTrailingSlash", "/", "a.xlsx", "a.xlsx"},
    TargetCase{"EmptyFolderIsTheCurrentFolder", nullptr, "a.xlsx", "a.xlsx"},
    TargetCase{"NameWithoutSuffixGetsIt", "", "a", "a.xlsx"},
    TargetCase{"SuffixInCapitalsIsKept", "", "A.XLSX", "A.XLSX"},
    TargetCase{"OtherSuffixGetsXlsxAfterIt", "", "abc.txt", "abc.txt.xlsx"}),
    table::RowName());

TEST(ExcelReportBase, NumbersOnlyWhenSetAndIntegralAsIntegers)
{
    const TempFolder temp;
    const std::string& folder = temp.Path();
    Probe report;
    report.PutString("A1", "no report");  // does nothing
    // The number differs from its none value and would be written, so only the lack of an open
    // workbook holds it back.
    report.PutNumber("A1", 1, UNSET_VALUE);
    ASSERT_EQ(report.OpenNew(), 0);
    EXPECT_EQ(report.BeginSheet("#数量表"), 0);
    report.PutNumber("A1", UNSET_VALUE, UNSET_VALUE);
    report.PutNumber("A2", std::nan(""), UNSET_VALUE);
    report.PutNumber("A3", std::numeric_limits<double>::infinity(), UNSET_VALUE);
    // 1e-310 lies below the smallest normal double, about 2.2e-308, and is treated like a number
    // that is not set.
    report.PutNumber("A4", 1e-310, UNSET_VALUE);  // subnormal
    // None is whatever the caller passes as the last argument, not only UNSET_VALUE, so a 7 with
    // none 7 leaves the cell out.
    report.PutNumber("A5", 7, 7);                  // equal to the caller's none
    report.PutNumber("B1", 3.0, UNSET_VALUE);
    report.PutNumber("B2", 2.5, UNSET_VALUE);
    report.PutNumber("B3", -0.0, UNSET_VALUE);
    report.PutNumber("B4", 1e10, UNSET_VALUE);  // integral, beyond an int
    report.PutNumber("B5", 0.1 + 0.2, UNSET_VALUE);
    report.PutString("C1", "=B1+B2");
    report.PutString("C2", "二行の\nテキスト");
    // The folder may be set after the cells, since it is first needed by Write.
    report.SetFolder(folder);
    ASSERT_EQ(report.Write("numbers"), 0);

    const json dump = xlsxcheck::Dump(folder + "/numbers.xlsx");
    ASSERT_EQ(dump["sheets"].size(), 1u);
    const json& sheet = xlsxcheck::SheetOf(dump, "数量表");
    // contains() is used because the sheet is const here, and operator[] on a const json must not
    // be asked for a key that is absent.
    for (const char* cell : {"A1", "A2", "A3", "A4", "A5"})
        EXPECT_FALSE(sheet["cells"].contains(cell)) << cell;
    // The text in the sheet's XML is compared, since 3 and 3.0 are equal once parsed. It shows
    // that whole numbers lose their fraction, that -0.0 loses its sign, and that 0.1 + 0.2 keeps
    // the 17 digits needed to read back the same double.
    const json& raw = dump["raw"]["xl/worksheets/sheet1.xml"]["numbers"];
    EXPECT_EQ(raw["B1"], "3");
    EXPECT_EQ(raw["B2"], "2.5");
    EXPECT_EQ(raw["B3"], "0");
    EXPECT_EQ(raw["B4"], "1e+10");
    EXPECT_EQ(raw["B5"], "0.30000000000000004");
    EXPECT_EQ(sheet["cells"]["C1"]["value"], "=B1+B2");
    EXPECT_EQ(sheet["cells"]["C2"]["value"], "二行の\nテキスト");
}

// The pre-check proves the target writable and leaves it as it is, so a run
// that fails afterwards cannot have destroyed the user's previous workbook.
TEST(ExcelReportBase, PreCheckLeavesTheTargetAlone)
{
    const TempFolder temp;
    const std::string& folder = temp.Path();
    TempFolder::Write(folder + "/old.xlsx", "the user's previous workbook");
    Probe report;
    report.SetFolder(folder);
    EXPECT_TRUE(report.CheckWritableNew("old.xlsx", "配置の最終チェック"));
    // This target does not exist yet. The listing at the end proves that checking it leaves no
    // empty new.xlsx behind.
    EXPECT_TRUE(report.CheckWritableNew("new", "配置の最終チェック"));
    EXPECT_EQ(report.GetErrorText(), "");
    EXPECT_EQ(report.Report(), nullptr);
    EXPECT_EQ(TempFolder::Read(folder + "/old.xlsx"), "the user's previous workbook");
    EXPECT_EQ(temp.Listing(), "old.xlsx;");
}

struct PreCheckCase : table::Row {
    const char* folderSuffix;
    bool lockFile;      // the file is open in LibreOffice
    const char* templatePath;  // null: a new workbook
    const char* sheet;
    const char* file;
    // The name at the end of the message, which is the completed one: "a" is shown as "a.xlsx",
    // while "A.XLSX" stays as it is.
    const char* shownName;
};

class PreCheckFailureTest : public testing::TestWithParam<PreCheckCase> {};

TEST_P(PreCheckFailureTest, SaysTheFileCouldNotBeWritten)
{
    const PreCheckCase& c = GetParam();
    const TempFolder temp;
    const std::string& folder = temp.Path();
    if (c.lockFile)
        TempFolder::Write(folder + "/.~lock.a.xlsx#", "locked");
    Probe report;
    report.SetFolder(folder + c.folderSuffix);
    // The template comes first and the sheet last in both calls. The path "/." names the temporary
    // folder itself, something that exists but cannot be read as a workbook. Trouble with the
    // template gives the same message as a target that cannot be written, and it names the target.
    const bool ok = c.templatePath
                        ? report.CheckWritableTemplate(folder + c.templatePath, c.file, c.sheet)
                        : report.CheckWritableNew(c.file, c.sheet);
    EXPECT_FALSE(ok);
    EXPECT_EQ(report.GetErrorText(), kCannotWrite + c.shownName);
    EXPECT_EQ(report.Report(), nullptr);
    EXPECT_FALSE(fs::exists(folder + "/" + c.shownName));
}

INSTANTIATE_TEST_SUITE_P(Cases, PreCheckFailureTest, testing::Values(
    PreCheckCase{"MissingFolder", "/missing", false, nullptr, "配置の最終チェック", "a", "a.xlsx"},
    PreCheckCase{"OpenInLibreOffice", "", true, nullptr, "配置の最終チェック", "a.xlsx", "a.xlsx"},
    PreCheckCase{"MissingTemplate", "", false, "/missing.xlsx", "#総括表", "a", "a.xlsx"},
    PreCheckCase{"TemplateIsNotAWorkbook", "", false, "/.", "#総括表", "a", "a.xlsx"},
    PreCheckCase{"NameKeepsItsCapitalSuffix", "/missing", false, nullptr, "配置の最終チェック", "A.XLSX",
                 "A.XLSX"}),
    table::RowName());

// A text already set stays; the result of a run always replaces it.
TEST(ExcelReportBase, PreCheckKeepsAnEarlierTextARunReplacesIt)
{
    Probe report;
    const TempFolder temp;
    // The path is only named and never created, so both checks fail for the missing folder.
    report.SetFolder(temp.File("missing"));
    EXPECT_FALSE(report.CheckWritableNew("first", "配置の最終チェック"));
    EXPECT_FALSE(report.CheckWritableNew("second", "配置の最終チェック"));
    // The second failure must not replace the first text, so the message still names first.xlsx.
    EXPECT_EQ(report.GetErrorText(), kCannotWrite + "first.xlsx");
    EXPECT_FALSE(report.FinishRun(1));
    EXPECT_EQ(report.GetErrorText(), "Excel出力に失敗しました。");
}

// The numbers a run can end with: 0 and 3 count as success and leave the text empty, 1 is a
// failure, 2 a cancellation. Other values, negative ones included, are reported as abnormal.
struct ResultCase : table::Row {
    int result;
    bool ok;
    const char* text;
};

class RunResultTest : public testing::TestWithParam<ResultCase> {};

TEST_P(RunResultTest, TurnsTheResultIntoTheOutcome)
{
    // A new object for each result, so that the empty text expected on success is not left over
    // from an earlier case.
    Probe report;
    EXPECT_EQ(report.FinishRun(GetParam().result), GetParam().ok);
    EXPECT_EQ(report.GetErrorText(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, RunResultTest, testing::Values(
    ResultCase{"Written", 0, true, ""}, ResultCase{"AlsoSuccess", 3, true, ""},
    ResultCase{"Failed", 1, false, "Excel出力に失敗しました。"},
    ResultCase{"Cancelled", 2, false, "Excel出力がキャンセルされました。"},
    ResultCase{"UnknownResult", 4, false, "Excel出力:処理値が異常です。"},
    ResultCase{"NegativeResult", -1, false, "Excel出力:処理値が異常です。"}),
    table::RowName());

TEST(ExcelReportBase, OpeningAgainStartsAFreshWorkbookAndResetEmptiesAll)
{
    Probe report;
    report.SetFolder("/tmp");
    report.SetFileName("a.xlsx");
    // Fails on purpose, so that there is an error text for Reset to clear later on.
    EXPECT_FALSE(report.CheckWritableTemplate("/missing.xlsx", "a", "#総括表"));
    ASSERT_EQ(report.OpenNew(), 0);
    EXPECT_EQ(report.BeginSheet("#一枚目"), 0);
    // Opening again without Write drops the first workbook, which is why the same sheet can be
    // begun a second time.
    ASSERT_EQ(report.OpenNew(), 0);
    EXPECT_EQ(report.BeginSheet("#一枚目"), 0) << "each sheet is begun once per workbook";
    report.Reset();
    EXPECT_EQ(report.Report(), nullptr);
    EXPECT_EQ(report.GetFolder(), "");
    EXPECT_EQ(report.GetFileName(), "");
    EXPECT_EQ(report.GetErrorText(), "");
    // After Reset there is no workbook to begin a sheet in, so the call returns its failure value.
    EXPECT_EQ(report.BeginSheet("#一枚目"), 1);
}

}  // namespace
