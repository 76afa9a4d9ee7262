#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"
#include "tests/support/XlsxCheck.h"
#include "tests/platform/xlsx/XlsxFixture.h"
#include "tests/platform/xlsx/XlsxTestReport.h"

namespace {

// LibreOffice opens what the layer writes and computes its formulas: the
// values below are LibreOffice's, shown with the cells' formats.
TEST(XlsxFormulaTest, LibreOfficeComputesOnOpening)
{
    const TempFolder temp;
    const std::string& folder = temp.Path();
    const std::string templatePath = folder + "/template.xlsx";
    TempFolder::Write(templatePath, xlsxfixture::ZipFolder(xlsxfixture::TemplateFolder()));
    TestReport r;
    CXlsxReport& x = r.xlsx;
    ASSERT_TRUE(x.start.PutFileName(templatePath) && x.start.File());

    ASSERT_TRUE(x.page.Begin("#総括表", "1") && x.page.Name("総括表"));
    EXPECT_TRUE(r.Text("A3", "=INDIRECT(\"数量表!S4\")"));
    EXPECT_TRUE(r.Text("B3", "=INDIRECT(\"数量表!B4\")") && x.cell.attr.PutFormat("#,##0;-#,##0;\"\""));
    EXPECT_TRUE(r.Text("C3", "=INDIRECT(\"数量表!A6\")"));
    EXPECT_TRUE(x.page.End());

    ASSERT_TRUE(x.page.Begin("#数量表", "1") && x.page.Name("数量表"));
    for (const char* cell : {"D4", "E4", "F4"})
        EXPECT_TRUE(r.Number(cell, 10.04) && x.cell.attr.PutFormat("###0.0"));
    // Each pile rounded as shown before the sum: 30.0, not 30.1.
    EXPECT_TRUE(r.Text("S4", "=SUMPRODUCT(ROUND(D4:F4,1))") && x.cell.attr.PutFormat("###0.0"));
    EXPECT_TRUE(r.Text("S5", "=SUM(D4:F4)") && x.cell.attr.PutFormat("###0.0"));
    EXPECT_TRUE(r.Text("A6", "杭材(L=6.0～12.0)"));
    EXPECT_TRUE(r.Text("A7", std::string("制御\x01文字")));
    EXPECT_TRUE(r.Text("A8", "_x0041_ stays literal"));
    EXPECT_TRUE(r.Text("A9", "a & b < c \"quoted\""));
    EXPECT_TRUE(x.page.End());

    const std::string path = folder + "/computed.xlsx";
    ASSERT_TRUE(x.out.File(path, kXlsxOutReplace));
    const auto sheets = xlsxcheck::ComputeWithLibreOffice(path);
    ASSERT_TRUE(sheets.count("総括表") && sheets.count("数量表"));
    const auto& quantity = sheets.at("数量表");
    const auto& summary = sheets.at("総括表");
    EXPECT_EQ(xlsxcheck::CsvField(quantity, "S4"), "30.0");
    EXPECT_EQ(xlsxcheck::CsvField(quantity, "S5"), "30.1");
    // LibreOffice lends the result the format of the cell it came from.
    EXPECT_EQ(xlsxcheck::CsvField(summary, "A3"), "30.0");
    EXPECT_EQ(xlsxcheck::CsvField(summary, "B3"), "");  // an empty cell shows no 0
    EXPECT_EQ(xlsxcheck::CsvField(summary, "C3"), "杭材(L=6.0～12.0)");
    EXPECT_EQ(xlsxcheck::CsvField(quantity, "A7"), "制御\x01文字");
    EXPECT_EQ(xlsxcheck::CsvField(quantity, "A8"), "_x0041_ stays literal");
    EXPECT_EQ(xlsxcheck::CsvField(quantity, "A9"), "a & b < c \"quoted\"");
    EXPECT_EQ(xlsxcheck::CsvField(quantity, "B2"), "1200");  // the template's own cells
    EXPECT_EQ(xlsxcheck::CsvField(summary, "E2"), "2");
}

}  // namespace
