/*
 * Checks the quantity template installed in the program's Systems folder. Most tests read one
 * shared dump of it for sheet names, headings, borders, fonts and page setup. The last opens the
 * template with the report handle, renames both sheets and dumps the copy it wrote.
 */
#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"
#include "tests/support/XlsxCheck.h"

#include <string>

#include "util/Runtime.h"
#include "platform/xlsx/CXlsxReport.h"

namespace {

using nlohmann::json;

std::string TemplatePath() { return GetProgramFolder() + "Systems/quantity.xlsx"; }

// Dumped at the first call and kept for the later tests. The reference is const, so a looked-up
// key has to exist: nlohmann's const operator[] does not add it.
const json& Dump()
{
    static const json dump = xlsxcheck::Dump(TemplatePath());
    return dump;
}

constexpr const char* kThin = R"({"style":"thin","color":"indexed:64"})";

// Compares style and colour together on all four sides; `where` names the cell in the failure
// message.
void ExpectBoxed(const json& cell, const std::string& where)
{
    for (const char* side : {"left", "right", "top", "bottom"})
        EXPECT_EQ(cell["border"][side], json::parse(kThin)) << where << " " << side;
}

TEST(QuantityTemplateTest, HasBothPatternSheetsInOrder)
{
    // Stops the test if the count is wrong, since the lines below index both sheets.
    ASSERT_EQ(Dump()["sheets"].size(), 2u);
    EXPECT_EQ(Dump()["sheets"][0]["title"], "#総括表");
    EXPECT_EQ(Dump()["sheets"][1]["title"], "#数量表");
}

TEST(QuantityTemplateTest, SummaryHeadingsAndRuledRows)
{
    const json& s = xlsxcheck::SheetOf(Dump(), "#総括表");
    EXPECT_EQ(s["cells"]["A1"]["value"], "総括表");
    EXPECT_EQ(s["cells"]["A1"]["font"]["name"], "ＭＳ ゴシック");
    const char* const headings[] = {"工種", "規格", "単位", "数量", "備考"};
    for (int c = 0; c < 5; ++c) {
        // Runs from A2 to E2; c = 2 gives "C2", the heading 単位.
        const std::string cell = std::string(1, static_cast<char>('A' + c)) + "2";
        EXPECT_EQ(s["cells"][cell]["value"], headings[c]);
        EXPECT_EQ(s["cells"][cell]["horizontal"], "center");
        EXPECT_EQ(s["cells"][cell]["font"]["name"], "ＭＳ ゴシック");
        ExpectBoxed(s["cells"][cell], cell);
    }
    // The corners and one middle cell stand for the ruled block A3:E32. A33 must not exist, so the
    // block ends at row 32.
    for (const char* cell : {"A3", "E3", "C17", "A32", "E32"}) {
        ExpectBoxed(s["cells"][cell], cell);
        EXPECT_EQ(s["cells"][cell]["font"]["name"], "ＭＳ ゴシック");
    }
    EXPECT_FALSE(s["cells"].contains("A33"));
    EXPECT_EQ(s["heights"]["1"], 27.0);
    EXPECT_EQ(s["heights"]["32"], 22.5);
    EXPECT_EQ(s["paper"], 9);
    EXPECT_EQ(s["orientation"], "portrait");
    EXPECT_TRUE(s["fitToPage"]);
    EXPECT_EQ(s["fitToWidth"], 1);
    EXPECT_EQ(s["fitToHeight"], 0);
}

TEST(QuantityTemplateTest, QuantityHeadingAboveThePileColumns)
{
    const json& s = xlsxcheck::SheetOf(Dump(), "#数量表");
    EXPECT_EQ(s["cells"]["A1"]["value"], "数量表");
    EXPECT_EQ(s["cells"]["D2"]["value"], "杭No.");
    EXPECT_EQ(s["cells"]["D2"]["horizontal"], "center");
    EXPECT_EQ(s["cells"]["D2"]["vertical"], "center");
    EXPECT_EQ(s["cells"]["D2"]["font"], json::parse(R"({"name":"ＭＳ ゴシック","size":11.0,"color":null})"));
    ExpectBoxed(s["cells"]["A2"], "A2");
    EXPECT_EQ(s["merges"], json::array());  // the writer merges D2 over as many piles as there are
    for (const char* row : {"2", "5", "8"})
        EXPECT_EQ(s["heights"][row], 20.25) << row;
    EXPECT_EQ(s["paper"], 8);
    EXPECT_EQ(s["orientation"], "landscape");
    EXPECT_TRUE(s["fitToPage"]);
}

// What the quantity writer does first with the template.
TEST(QuantityTemplateTest, OpensAsATemplateAndItsSheetsTakeTheirNames)
{
    CXlsxReport x;
    ASSERT_TRUE(x.Create(nullptr));
    ASSERT_TRUE(x.start.PutFileName(TemplatePath()) && x.start.File());
    for (const char* name : {"#総括表", "#数量表"}) {
        EXPECT_TRUE(x.page.Begin(name, "1")) << name;
        // The "#" is a single byte in UTF-8, so name + 1 is the title without it.
        EXPECT_TRUE(x.page.Name(name + 1));
        EXPECT_TRUE(x.page.End());
    }
    const TempFolder folder;
    const std::string out = folder.File("renamed.xlsx");
    // Written to a temporary folder, under another name than the installed template.
    ASSERT_TRUE(x.out.File(out, kXlsxOutReplace));
    const json dump = xlsxcheck::Dump(out);
    EXPECT_EQ(dump["sheets"][0]["title"], "総括表");
    EXPECT_EQ(dump["sheets"][1]["title"], "数量表");
}

}  // namespace
