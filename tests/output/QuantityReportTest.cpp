/*
 * Checks the workbook of CQuantityReport, whose sheet 数量表 holds a column for each pile and whose
 * sheet 総括表 points at its totals. Four tests set up a case, let Written run the writer, and
 * compare the dump with the expected rows through the two layout helpers. They then have
 * LibreOffice calculate the saved file, because the formulas carry no results of their own. The
 * column positions follow from the number of piles, so the helpers take that number and work out
 * the rest. Two further tests make the run fail and look at the message and the output folder.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "util/Runtime.h"
#include "util/TextUtil.h"
#include "output/ExcelReportBase.h"
#include "output/QuantityReport.h"
#include "platform/xlsx/XlsxBook.h"
#include "platform/xlsx/XlsxFile.h"
#include "tests/output/ReportCases.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XlsxCheck.h"

namespace {

using nlohmann::json;
using reportcases::HandPile;

const json kThin = json::parse(R"({"style":"thin","color":"indexed:64"})");
constexpr const char* kYellow = "FFFFFF00";
// 数量表 is the template's second sheet.
constexpr const char* kQuantityPart = "xl/worksheets/sheet2.xml";

// Needed beyond column Z: with 27 piles the last one is in column 30, AD.
std::string Column(int n) { return CExcelReportBase::ColumnLetters(n); }

// The writer run on the current case into a fresh folder, kept for the
// readers, and the dump of what it wrote. Sheets are handed out as copies, in
// which a cell or key that is absent reads as null.
struct Written {
    // Members are initialised in the order they are declared, and path asks folder for its value,
    // so folder has to stay first. It also keeps the file at hand for LibreOffice, which reads it
    // from path after the run.
    TempFolder folder;
    std::string path = folder.File("数量表_ケース.xlsx");
    json dump;

    Written()
    {
        CQuantityReport report(nullptr);
        report.SetFolder(folder.Path());
        report.SetFileName("数量表_ケース");
        // The fatal macros cannot be used in a constructor, so a failed run is noted here and the
        // dump is still attempted.
        EXPECT_TRUE(report.Run()) << report.GetErrorText();
        EXPECT_EQ(folder.Listing(), "数量表_ケース.xlsx;");
        dump = xlsxcheck::Dump(path);
    }
    json Sheet(const std::string& title) const { return xlsxcheck::SheetOf(dump, title); }
};

// One row of 数量表 as "title|spec|unit|decimals".
struct SheetRow {
    std::string title, spec, unit;
    // Used twice: as the digits in the cells' number format and as the digits to which the total
    // rounds each pile.
    int decimals;
};

// Turns the short notation into rows. The empty fields must survive the split: "上杭長||m|1" gives an
// empty spec, the unit m and 1 decimal. A description with fewer than four fields makes at() throw
// instead of shifting the values.
std::vector<SheetRow> Rows(const std::vector<std::string>& described)
{
    std::vector<SheetRow> rows;
    for (const std::string& d : described) {
        const std::vector<std::string> f = SplitString(d, "|");
        rows.push_back({f.at(0), f.at(1), f.at(2), std::stoi(f.at(3))});
    }
    return rows;
}

// The position in the table is the number of decimals, so only 0 to 3 may be passed; the index is
// not checked.
const char* FormatOf(int decimals)
{
    static const char* const formats[] = {"####", "###0.0", "###0.00", "###0.000"};
    return formats[decimals];
}

// What every 数量表 shows, whatever its numbers: the heading block, the rows
// from row 3, the 合計 formulas, widths, heights, print area, font and borders.
void ExpectQuantityLayout(const Written& w, int piles, const std::vector<SheetRow>& rows)
{
    json s = w.Sheet("数量表");
    json& cells = s["cells"];
    json formulas = w.dump["raw"][kQuantityPart]["formulas"];
    // Columns A to C hold title, spec and unit, the piles start at D, and 合計 and 備考 follow. Three
    // piles take D to F, with the total in G and the remark in H; without piles the total is in D.
    const std::string last = Column(piles + 3), total = Column(piles + 4), remark = Column(piles + 5);
    // The first entry of rows is the heading on row 3, so 18 entries end on row 20.
    const int lastRow = static_cast<int>(rows.size()) + 2;

    EXPECT_EQ(cells[total + "2"]["value"], "合計");
    EXPECT_EQ(cells[remark + "2"]["value"], "備考");
    json merges = json::array({total + "2:" + total + "3", remark + "2:" + remark + "3"});
    if (piles > 0)
        merges.push_back("D2:" + last + "2");
    // The merges are compared in text order, which changes with the column letters: three piles
    // give D2:F2, G2:G3, H2:H3, but with 27 piles AE2:AE3 and AF2:AF3 come before D2:AD2.
    std::vector<std::string> sorted = merges;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(s["merges"], json(sorted));
    for (const std::string& cell : {total + "2", remark + "2"}) {
        EXPECT_EQ(cells[cell]["horizontal"], "center") << cell;
        EXPECT_EQ(cells[cell]["vertical"], "center") << cell;
    }
    for (int c = 4; c <= piles + 5; ++c) {
        for (int r = 2; r <= 3; ++r) {
            // openpyxl shows nothing of the cells a merge hides
            const bool hidden = (r == 2 && c > 4 && c <= piles + 3) || (r == 3 && c > piles + 3);
            // For three piles the skipped cells are E2 and F2, under the pile heading, and G3 and
            // H3, under 合計 and 備考.
            if (!hidden) {
                EXPECT_EQ(cells[Column(c) + std::to_string(r)]["fill"], kYellow) << Column(c) << r;
            }
        }
    }
    if (piles > 0) {
        EXPECT_EQ(cells["D2"]["value"], "杭No.");
        EXPECT_EQ(cells["D2"]["vertical"], "center");
        EXPECT_EQ(cells[last + "3"]["horizontal"], "center");
    }

    for (size_t i = 0; i < rows.size(); ++i) {
        const SheetRow& row = rows[i];
        const std::string t = std::to_string(i + 3);
        SCOPED_TRACE("row " + t + " " + row.title);
        EXPECT_EQ(cells["A" + t]["value"], row.title);
        // Without a spec the cell must have no value at all, not an empty text.
        if (row.spec.empty()) {
            EXPECT_EQ(cells["B" + t]["value"], nullptr);
        } else {
            EXPECT_EQ(cells["B" + t]["value"], row.spec);
            EXPECT_EQ(cells["B" + t]["horizontal"], "left");
        }
        EXPECT_EQ(cells["C" + t]["value"], row.unit.empty() ? json() : json(row.unit));
        // The greater height starts with the seventh entry, on sheet row 9.
        if (i > 5) {
            EXPECT_EQ(s["heights"][t], 29.25);
        }
        // The heading row's total too, hidden under the merged 合計 heading.
        json& formula = formulas[total + t];
        // The formulas come from the raw XML, where they have no leading "=". Three piles and 3
        // decimals on row 8 give SUMPRODUCT(ROUND(D8:F8,3)): each pile is rounded before adding,
        // so the total agrees with the figures a reader sees. Without piles there is no range to
        // add and no formula.
        if (piles > 0) {
            EXPECT_EQ(formula["text"], "SUMPRODUCT(ROUND(D" + t + ":" + last + t + "," +
                                           std::to_string(row.decimals) + "))");
            if (i > 0) {
                EXPECT_EQ(cells[total + t]["format"], FormatOf(row.decimals));
            }
        } else {
            EXPECT_TRUE(formula.is_null());
        }
        // The heading row is left out, since its pile columns hold names instead of numbers.
        for (int c = 4; i > 0 && c <= piles + 3; ++c)
            EXPECT_EQ(cells[Column(c) + t]["format"], FormatOf(row.decimals)) << Column(c);
        for (int c = 1; c <= piles + 5; ++c) {
            const std::string cell = Column(c) + t;
            if (i == 0 && c > piles + 3)
                continue;  // under the merged 合計 and 備考 headings
            EXPECT_EQ(cells[cell]["font"]["name"], "ＭＳ ゴシック") << cell;
            EXPECT_EQ(cells[cell]["vertical"], "center") << cell;
            for (const char* side : {"left", "right", "top", "bottom"})
                EXPECT_EQ(cells[cell]["border"][side], kThin) << cell << " " << side;
        }
    }
    // The loop above reads column A only down to lastRow, so this entry cannot have been created
    // by a lookup.
    EXPECT_FALSE(cells.contains("A" + std::to_string(lastRow + 1)));
    // The area starts at A1 to include the title and ends with the remark column: three piles and
    // 18 entries give $A$1:$H$20.
    EXPECT_EQ(s["printArea"], "'数量表'!$A$1:$" + remark + "$" + std::to_string(lastRow));

    // File widths of 6.88, 8.38 and 13.25 characters; A to C are the template's.
    json spans = json::parse("[[1, 1, 22.625], [2, 2, 26.625], [3, 3, 6.625]]");
    // With no piles the span would run from column 4 back to column 3, so it is left out. The
    // stored widths add 5/8 of a character and go in steps of 1/256: 6.88 becomes 7.505 and is
    // kept as 1921/256, that is 7.50390625.
    if (piles > 0)
        spans.push_back({4, piles + 3, 7.50390625});
    spans.push_back({piles + 4, piles + 4, 9.00390625});
    spans.push_back({piles + 5, piles + 5, 13.875});
    EXPECT_EQ(s["columnSpans"], spans);
}

// 総括表 row k + 3 points at 数量表 row listRows[k] + 3.
void ExpectSummaryLayout(json s, int piles, const std::vector<int>& listRows, int listLength)
{
    json& cells = s["cells"];
    const std::string total = Column(piles + 4), remark = Column(piles + 5);
    // With listRows[0] = 4 and three piles, summary row 3 refers to row 7: A7, B7 and C7 for the
    // texts, G7 for the total and H7 for the remark. The last two letters move with the number of
    // piles.
    for (size_t k = 0; k < listRows.size(); ++k) {
        const std::string d = std::to_string(k + 3), from = std::to_string(listRows[k] + 3);
        SCOPED_TRACE("summary row " + d);
        EXPECT_EQ(cells["A" + d]["value"], "=INDIRECT(\"数量表!A" + from + "\")");
        EXPECT_EQ(cells["B" + d]["value"], "=INDIRECT(\"数量表!B" + from + "\")");
        EXPECT_EQ(cells["C" + d]["value"], "=INDIRECT(\"数量表!C" + from + "\")");
        EXPECT_EQ(cells["D" + d]["value"], "=INDIRECT(\"数量表!" + total + from + "\")");
        EXPECT_EQ(cells["E" + d]["value"], "=INDIRECT(\"数量表!" + remark + from + "\")");
        // INDIRECT returns 0 for an empty cell. The empty third section of this format hides that
        // zero, so that a missing spec or remark does not show as 0.
        EXPECT_EQ(cells["B" + d]["format"], "#,##0;-#,##0;\"\"");
        EXPECT_EQ(cells["E" + d]["format"], "#,##0;-#,##0;\"\"");
    }
    const std::string after = std::to_string(listRows.size() + 3);
    // The first row after the last reference must be blank, which catches an entry too many.
    EXPECT_EQ(cells["A" + after]["value"], nullptr);
    // The formatting runs to the quantity list's length + 3 whatever the summary holds.
    for (int r = 3; r <= listLength + 3; ++r) {
        const std::string t = std::to_string(r);
        for (const char* c : {"A", "B", "C", "D"})
            EXPECT_EQ(cells[c + t]["vertical"], "center") << c << t;
        for (const char* c : {"A", "B", "C"})
            EXPECT_EQ(cells[c + t]["font"]["size"], 11.0) << c << t;
        for (const char* c : {"D", "E"})
            EXPECT_EQ(cells[c + t]["font"]["size"], 9.0) << c << t;
    }
    // For 18 entries the formatting ends on row 21, and row 22 is the first one that must look as
    // in the template.
    const std::string beyond = std::to_string(listLength + 4);
    EXPECT_EQ(cells["D" + beyond]["font"]["size"], 11.0) << "the template's own font below";
    EXPECT_EQ(s["printArea"], nullptr);
}

// The cells LibreOffice computes, as it shows them.
void ExpectComputed(const xlsxcheck::Csv& csv, const std::map<std::string, std::string>& expected)
{
    for (const auto& [cell, text] : expected)
        EXPECT_EQ(xlsxcheck::CsvField(csv, cell), text) << cell;
}

// The generated section, every switch on, mortar and core concrete: three
// piles of 15.0 m in pieces of 3.0, 6.0 and 6.0 m. Pipe d 500 t 10 weighs
// 0.120834 t/m: 12 m make 1.450008 t, 3 m 0.362502 t; the mortar around the
// pipe (0.55² - 0.5²) π/4 × 15 × 1.1 = 0.680351 m3, the core π/4 × 0.5² × 15 ×
// 1.02 = 3.004148 m3.
TEST(QuantityReport, ThreeGeneratedPilesEverySwitch)
{
    ScopedCaseListServices services;
    Dataset::CCase& c = reportcases::GeneratedThreePiles(services);
    // The three switches add the rows for lifting holes and fittings, for the injection pipe and
    // its parts, and for the filling material. They have to be set before Written, whose
    // constructor does the run.
    for (int key : {Dataset::ROW_HANGING, Dataset::ROW_INJECTION, Dataset::ROW_FILLING})
        c.tables.switches[key] = true;
    // Belongs to the core concrete row 充填材料（中詰）, the last one expected below. The test without
    // piles has ROW_FILLING on but no range, and lists only the mortar.
    c.placement.placements[0].zai.fill = 1;

    const Written w;
    ASSERT_EQ(w.dump["sheets"].size(), 2u);
    EXPECT_EQ(w.dump["sheets"][0]["title"], "総括表");
    EXPECT_EQ(w.dump["sheets"][1]["title"], "数量表");
    // Since the formulas are stored without results, as the loop below confirms, the file must ask
    // the program that opens it to calculate everything.
    EXPECT_TRUE(w.dump["fullCalcOnLoad"]);
    for (const auto& [part, raw] : w.dump["raw"].items())
        for (const auto& [cell, formula] : raw["formulas"].items())
            EXPECT_FALSE(formula["cached"]) << part << " " << cell;

    // Two joints make three pieces, so there is a single middle row and it carries no number. The
    // steel is split by piece length: the two 6.0 m pieces go to the first steel row and the 3.0 m
    // piece to the second.
    const std::vector<SheetRow> rows = Rows({
        "工種|規格|単位|0", "上杭長||m|1", "中杭長||m|1", "下杭長||m|1", "杭全長||m|1",
        "杭材(L=6.0～12.0)|d500.0 t10.0|t|3", "杭材(L=3.0～5.9)|d500.0 t10.0|t|3", "継手||箇所|0",
        "吊り穴加工||箇所|0", "吊り金具||枚|0", "注入管||m|1", "注入管、エルボ||ケ|0", "注入管、ソケット||ケ|0",
        "大口径ボーリング工|φ550 崖錐|m|1", "大口径ボーリング工|φ550 岩盤|m|1", "削孔全長||m|1",
        "充填材料|モルタル|m3|3", "充填材料（中詰）|コンクリート|m3|3"});
    json q = w.Sheet("数量表");
    ExpectQuantityLayout(w, 3, rows);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(q["cells"][Column(k + 4) + "3"]["value"], "No." + std::to_string(k + 1));
    EXPECT_EQ(q["cells"]["A1"]["value"], "数量表") << "the template's title stays";
    // The numbers are positions in rows. Left out are the heading (0), the three piece lengths (1
    // to 3) and the total drilled length (15); the summary closes up over the gaps.
    ExpectSummaryLayout(w.Sheet("総括表"), 3, {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17},
                        static_cast<int>(rows.size()));

    const auto computed = xlsxcheck::ComputeWithLibreOffice(w.path);
    // Checked with ASSERT because at() below would throw for a sheet that LibreOffice did not
    // return.
    ASSERT_TRUE(computed.count("数量表") && computed.count("総括表"));
    // Each total is the sum of the pile values as they are shown: 3 × 0.363 is
    // 1.089 where the values themselves sum to 1.088, 3 × 0.680 is 2.040, not 2.041.
    ExpectComputed(computed.at("数量表"), {
        {"D3", "No.1"}, {"F3", "No.3"},
        {"D4", "3.0"}, {"G4", "9.0"}, {"E5", "6.0"}, {"G5", "18.0"}, {"F6", "6.0"}, {"G6", "18.0"},
        {"D7", "15.0"}, {"G7", "45.0"},
        {"D8", "1.450"}, {"G8", "4.350"}, {"D9", "0.363"}, {"G9", "1.089"},
        {"D10", "2"}, {"G10", "6"}, {"D11", "2"}, {"G11", "6"}, {"D12", "4"}, {"G12", "12"},
        {"D13", "30.0"}, {"G13", "90.0"}, {"D14", "2"}, {"G14", "6"}, {"D15", "4"}, {"G15", "12"},
        {"D16", "4.3"}, {"G16", "12.9"}, {"D17", "10.7"}, {"G17", "32.1"}, {"D18", "15.0"}, {"G18", "45.0"},
        {"D19", "0.680"}, {"G19", "2.040"}, {"D20", "3.004"}, {"G20", "9.012"},
        {"H4", ""}, {"A21", ""}});
    // The totals arrive here with the decimals of their rows in 数量表, as in "45.0", "4.350" and
    // "6". B3 and E3 are the hidden zeros of an empty spec and an empty remark.
    ExpectComputed(computed.at("総括表"), {
        {"A3", "杭全長"}, {"B3", ""}, {"C3", "m"}, {"D3", "45.0"}, {"E3", ""},
        {"A4", "杭材(L=6.0～12.0)"}, {"B4", "d500.0 t10.0"}, {"C4", "t"}, {"D4", "4.350"},
        {"A5", "杭材(L=3.0～5.9)"}, {"D5", "1.089"},
        {"A6", "継手"}, {"C6", "箇所"}, {"D6", "6"},
        {"A7", "吊り穴加工"}, {"D7", "6"}, {"A8", "吊り金具"}, {"C8", "枚"}, {"D8", "12"},
        {"A9", "注入管"}, {"D9", "90.0"}, {"A10", "注入管、エルボ"}, {"D10", "6"},
        {"A11", "注入管、ソケット"}, {"C11", "ケ"}, {"D11", "12"},
        {"A12", "大口径ボーリング工"}, {"B12", "φ550 崖錐"}, {"D12", "12.9"},
        {"A13", "大口径ボーリング工"}, {"B13", "φ550 岩盤"}, {"D13", "32.1"},
        {"A14", "充填材料"}, {"B14", "モルタル"}, {"C14", "m3"}, {"D14", "2.040"},
        {"A15", "充填材料（中詰）"}, {"B15", "コンクリート"}, {"D15", "9.012"},
        {"A16", ""}, {"D16", ""}});
}

// 27 piles in two ranges, J = 3, every switch off, two strata. Range 0 (pipe
// d 500 t 10, 0.120834 t/m) has 20 piles, range 1 (d 318.5 t 6.9, 0.0530200
// t/m) 7; each pile runs 10.04 m from 30.04 to 20.0 and drills 4.0 m and
// 6.0 m. Most have joints 1, 4 and 7 m below the head (pieces 1.0, 3.0, 3.0
// and 3.04); pile A-6 has one joint 6 m down (pieces 6.0 and 4.04); pile
// A-11 drills all 10.0 m in the upper stratum.
TEST(QuantityReport, TwentySevenPilesThreeJointsSwitchesOff)
{
    ScopedCaseListServices services;
    Dataset::CCase& c = reportcases::FlatSection(services, {"崖錐", "岩盤"});
    // Joints are depths below the head. The first argument moves with k, so that the piles stand
    // at different places.
    auto pile = [](int k, std::vector<double> joints, std::vector<Dataset::CDrillLength> drilling) {
        return HandPile(2 + k, 30.04, 20, joints, drilling);
    };
    // The first number selects the stratum. The second ones add up to 10.0 m, the third ones to
    // the pile's full 10.04 m.
    const std::vector<Dataset::CDrillLength> both = {{0, 4.0, 4.0}, {1, 6.0, 6.04}};
    std::vector<Dataset::CPile> first, second;
    for (int k = 0; k < 20; ++k)
        first.push_back(pile(k, k == 5 ? std::vector<double>{6} : std::vector<double>{1, 4, 7},
                             k == 10 ? std::vector<Dataset::CDrillLength>{{0, 10.0, 10.04}} : both));
    for (int k = 20; k < 27; ++k)
        second.push_back(pile(k, {1, 4, 7}, both));
    reportcases::AddRange(c, first, "A-");
    Dataset::CPlaceRange& r1 = reportcases::AddRange(c, second, "B-");
    // The second range gets the lighter pipe, so its piles weigh less for the same pieces: 9.0 m
    // make 0.477 t against 1.088 t in the first range.
    r1.zai.d = 318.5;
    r1.zai.t = 6.9;

    const Written w;
    // The pile with the most joints sets the rows: three joints make four pieces, hence two
    // numbered middle rows. The steel rows show the first range's pipe, though their totals cover
    // both ranges. The 1.0 m upper pieces are too short for either steel row.
    const std::vector<SheetRow> rows = Rows({
        "工種|規格|単位|0", "上杭長||m|1", "中杭長 1||m|1", "中杭長 2||m|1", "下杭長||m|1", "杭全長||m|1",
        "杭材(L=6.0～12.0)|d500.0 t10.0|t|3", "杭材(L=3.0～5.9)|d500.0 t10.0|t|3", "継手||箇所|0",
        "大口径ボーリング工|φ550 崖錐|m|1", "大口径ボーリング工|φ550 岩盤|m|1", "削孔全長||m|1"});
    json q = w.Sheet("数量表");
    ExpectQuantityLayout(w, 27, rows);
    // The 27th pile is the seventh of the second range, whose numbering starts again at 1.
    EXPECT_EQ(q["cells"]["AD3"]["value"], "B-7");
    EXPECT_EQ(q["cells"]["AE2"]["value"], "合計");
    EXPECT_EQ(q["cells"]["AF2"]["value"], "備考");
    // The pile with one joint: its pieces under 上杭長 and 下杭長, nothing in between.
    EXPECT_EQ(q["cells"]["I4"]["value"], 6);
    // Null, not 0: a middle piece that the pile does not have leaves its cell unwritten, unlike
    // the stratum it misses, which is checked a few lines below.
    EXPECT_EQ(q["cells"]["I5"]["value"], nullptr);
    EXPECT_EQ(q["cells"]["I6"]["value"], nullptr);
    EXPECT_NEAR(q["cells"]["I7"]["value"].get<double>(), 4.04, 1e-9);
    EXPECT_EQ(q["cells"]["N13"]["value"], 0) << "a stratum the pile misses gets a written zero";
    // The rows before position 5 are the heading and the four piece lengths. Position 11, the
    // total drilled length, is left out as well.
    ExpectSummaryLayout(w.Sheet("総括表"), 27, {5, 6, 7, 8, 9, 10}, static_cast<int>(rows.size()));

    const auto computed = xlsxcheck::ComputeWithLibreOffice(w.path);
    ASSERT_TRUE(computed.count("数量表") && computed.count("総括表"));
    // 杭全長: 27 × 10.0 = 270.0 where the lengths sum to 271.08. 下杭長: 26 × 3.0
    // + 4.0. Steel of 6 m and more: A-6's 0.725 alone; of 3 to 6 m: 19 × 1.088
    // + 0.483 (A-6's 4.0 m) + 7 × 0.477.
    ExpectComputed(computed.at("数量表"), {
        {"D3", "A-1"}, {"W3", "A-20"}, {"X3", "B-1"},
        {"D4", "1.0"}, {"I4", "6.0"}, {"AE4", "32.0"}, {"D5", "3.0"}, {"I5", ""}, {"AE5", "78.0"},
        {"AE6", "78.0"}, {"I7", "4.0"}, {"D7", "3.0"}, {"AE7", "82.0"}, {"D8", "10.0"}, {"AE8", "270.0"},
        {"D9", ""}, {"I9", "0.725"}, {"AE9", "0.725"}, {"D10", "1.088"}, {"I10", "0.483"}, {"X10", "0.477"}, {"AE10", "24.494"},
        {"D11", "3"}, {"I11", "1"}, {"AE11", "79"},
        {"D12", "4.0"}, {"N12", "10.0"}, {"AE12", "114.0"}, {"N13", "0.0"}, {"D13", "6.0"}, {"AE13", "156.0"},
        {"D14", "10.0"}, {"AE14", "270.0"}});
    // 79 joints are 26 × 3 + 1. The upper stratum has 26 × 4.0 + 10.0 = 114.0 m and the lower one
    // 26 × 6.0 = 156.0 m, because A-11 adds nothing there.
    ExpectComputed(computed.at("総括表"), {
        {"A3", "杭全長"}, {"D3", "270.0"}, {"A4", "杭材(L=6.0～12.0)"}, {"D4", "0.725"},
        {"A5", "杭材(L=3.0～5.9)"}, {"D5", "24.494"}, {"A6", "継手"}, {"D6", "79"},
        {"A7", "大口径ボーリング工"}, {"B7", "φ550 崖錐"}, {"D7", "114.0"},
        {"A8", "大口径ボーリング工"}, {"B8", "φ550 岩盤"}, {"D8", "156.0"}, {"A9", ""}});
}

// Without piles 合計 and 備考 move to D and E and the pile heading is not
// merged: D2:C2 would overlap 合計's D2:D3 and make the file damaged.
TEST(QuantityReport, NoPiles)
{
    ScopedCaseListServices services;
    Dataset::CCase& c = reportcases::FlatSection(services, {"崖錐", "岩盤"});
    for (int key : {Dataset::ROW_HANGING, Dataset::ROW_FILLING})
        c.tables.switches[key] = true;

    const Written w;
    // With no range there is no pipe, so the steel rows are missing and the drilling rows name
    // only the stratum, without a diameter. The upper and lower piece rows remain even though
    // nothing is divided.
    const std::vector<SheetRow> rows = Rows({
        "工種|規格|単位|0", "上杭長||m|1", "下杭長||m|1", "杭全長||m|1", "継手||箇所|0", "吊り穴加工||箇所|0",
        "吊り金具||枚|0", "大口径ボーリング工|崖錐|m|1", "大口径ボーリング工|岩盤|m|1", "削孔全長||m|1",
        "充填材料|モルタル|m3|3"});
    json q = w.Sheet("数量表");
    ExpectQuantityLayout(w, 0, rows);
    // D3 now lies under the merged 合計 heading D2:D3 and must not hold a pile name.
    EXPECT_TRUE(q["cells"]["D3"]["value"].is_null());
    ExpectSummaryLayout(w.Sheet("総括表"), 0, {3, 4, 5, 6, 7, 8, 10}, static_cast<int>(rows.size()));

    const auto computed = xlsxcheck::ComputeWithLibreOffice(w.path);
    ASSERT_TRUE(computed.count("総括表"));
    // D3 shows "0" because it refers to a total cell without a formula, and the total column lacks
    // the format that hides zeros in B and E.
    ExpectComputed(computed.at("総括表"), {
        {"A3", "杭全長"}, {"D3", "0"}, {"A4", "継手"}, {"A5", "吊り穴加工"}, {"A6", "吊り金具"},
        {"A7", "大口径ボーリング工"}, {"B7", "崖錐"}, {"A8", "大口径ボーリング工"}, {"B8", "岩盤"},
        {"A9", "充填材料"}, {"B9", "モルタル"}, {"C9", "m3"}, {"A10", ""}});
}

// J = 0: each pile's length under 上杭長 and 杭全長, nothing under 下杭長.
TEST(QuantityReport, NoJointsWholeLengthUnderTheUpperRow)
{
    ScopedCaseListServices services;
    Dataset::CCase& c = reportcases::FlatSection(services);
    // The lengths are 30 - 22.5 = 7.5 and 30 - 21.25 = 8.75. Both are exact in binary, which is
    // why they can be compared with EXPECT_EQ below.
    reportcases::AddRange(c, {HandPile(1, 30, 22.5), HandPile(2, 30, 21.25)}, "P");

    const Written w;
    // Both steel rows are listed although the two piles have only pieces longer than 6 m; the
    // second row simply stays without values.
    const std::vector<SheetRow> rows = Rows({
        "工種|規格|単位|0", "上杭長||m|1", "下杭長||m|1", "杭全長||m|1", "杭材(L=6.0～12.0)|d500.0 t10.0|t|3",
        "杭材(L=3.0～5.9)|d500.0 t10.0|t|3", "継手||箇所|0", "削孔全長||m|1"});
    json q = w.Sheet("数量表");
    ExpectQuantityLayout(w, 2, rows);
    json& cells = q["cells"];
    EXPECT_EQ(cells["D4"]["value"], 7.5);
    EXPECT_EQ(cells["E4"]["value"], 8.75);
    EXPECT_EQ(cells["D5"]["value"], nullptr);
    EXPECT_EQ(cells["E5"]["value"], nullptr);
    EXPECT_EQ(cells["D6"]["value"], 7.5);
    EXPECT_EQ(cells["E6"]["value"], 8.75);
    EXPECT_NEAR(cells["D7"]["value"].get<double>(), 7.5 * 0.120834, 1e-12) << "7.5 m is one long piece";
    EXPECT_EQ(cells["D8"]["value"], nullptr) << "no 3 to 6 m piece";
    // The number of joints is a count and is written even when it is zero, whereas the steel row
    // above stays blank when no piece belongs to it.
    EXPECT_EQ(cells["D9"]["value"], 0) << "no joints";
    EXPECT_EQ(cells["D10"]["value"], 7.5) << "drilled from the ground to the toe";
    ExpectSummaryLayout(w.Sheet("総括表"), 2, {3, 4, 5, 6}, static_cast<int>(rows.size()));
}

// A template with the summary sheet only: the pre-check passes, the quantity
// sheet then cannot be begun.
void WriteSummaryOnlyTemplate(const std::string& path)
{
    xlsx::Book book;
    std::string bytes, error;
    ASSERT_TRUE(book.OpenBlank(error)) << error;
    // AddSheet returns a negative number on failure, so 0 already counts as success.
    ASSERT_GE(book.AddSheet("#総括表", error), 0) << error;
    ASSERT_TRUE(book.Save(bytes, error)) << error;
    ASSERT_TRUE(xlsx::WriteFileReplacing(path, bytes, false, error)) << error;
}

// Directs the program folder to a test's own folder for as long as the object lives, so that the
// report takes its template from there. The setting is global, so the destructor has to replace
// it, or later tests would still look in this folder. The path is passed with a closing slash.
struct ProgramFolder {
    explicit ProgramFolder(const std::string& folder) { SetProgramFolderOverride(folder + "/"); }
    ~ProgramFolder() { SetProgramFolderOverride(""); }
};

TEST(QuantityReport, AFailedRunLeavesThePreviousWorkbook)
{
    const TempFolder programFolder, outFolder;
    const std::string &program = programFolder.Path(), &out = outFolder.Path();
    // The report looks for its template under Systems in the program folder, so this folder must
    // exist before the template is written.
    ASSERT_TRUE(std::filesystem::create_directory(program + "/Systems"));
    WriteSummaryOnlyTemplate(program + "/Systems/quantity.xlsx");
    // The object needs a name: an unnamed one would be destroyed at the end of this statement,
    // before the report runs.
    ProgramFolder folder(program);
    TempFolder::Write(out + "/数量表.xlsx", "the previous workbook");
    ScopedCaseListServices services;
    // A complete case is open, so the missing 数量表 in the template is what makes the run fail.
    reportcases::GeneratedThreePiles(services);

    CQuantityReport report(nullptr);
    report.SetFolder(out);
    report.SetFileName("数量表.xlsx");
    EXPECT_FALSE(report.Run());
    EXPECT_EQ(report.GetErrorText(), "Excel出力に失敗しました。");
    // The old content must survive a failure that comes after the pre-check, when the report is
    // already being built. The listing then shows that nothing was left beside it.
    EXPECT_EQ(TempFolder::Read(out + "/数量表.xlsx"), "the previous workbook");
    EXPECT_EQ(outFolder.Listing(), "数量表.xlsx;");
}

TEST(QuantityReport, MissingTemplateOrCaseWritesNothing)
{
    const TempFolder programFolder, outFolder;
    const std::string &program = programFolder.Path(), &out = outFolder.Path();
    ScopedCaseListServices services;
    {
        CQuantityReport report(nullptr);
        report.SetFolder(out);
        report.SetFileName("数量表");
        // Without a case this report stops with no message at all, unlike CCheckReport, which
        // gives the general failure text in the same situation.
        EXPECT_FALSE(report.Run()) << "no case is open";
        EXPECT_EQ(report.GetErrorText(), "");
    }
    // From here on a case is open, so the second run gets past the first obstacle and fails on the
    // template, as the program folder set next is empty.
    reportcases::GeneratedThreePiles(services);
    ProgramFolder folder(program);
    CQuantityReport report(nullptr);
    report.SetFolder(out);
    report.SetFileName("数量表");
    // Confirms where the template is expected, so that the failure below comes from this absent
    // file.
    EXPECT_EQ(report.GetTemplatePath(), program + "/Systems/quantity.xlsx");
    EXPECT_FALSE(report.Run());
    // The message names the output file with its added suffix, although it is the template that
    // cannot be read.
    EXPECT_EQ(report.GetErrorText(),
              "Excelが出力できませんでした。\n出力済みのExcelが開いている可能性があります。\n"
              "Excelを全て閉じてから再度お試しください。\n\n数量表.xlsx");
    // Covers both runs, since they share the output folder.
    EXPECT_EQ(outFolder.Listing(), "");
}

}  // namespace
