// The quantity table under the section: its rows, its columns over the
// piles, the values, their sizes and the totals as printed, read back from
// the CAD output.

#include <gtest/gtest.h>

#include <cmath>

#include "model/Case.h"
#include "model/CaseListServices.h"
#include "tests/draw/CadProbe.h"
#include "tests/output/ReportCases.h"

namespace {

using Dataset::CVertex;
using reportcases::AddRange;
using reportcases::HandPile;

// The table read back: each row's title, spec and unit, its numbers from
// left to right (the total last) and their text heights.
struct Row {
    std::string title, spec, unit;
    std::vector<std::string> numbers;
    // Runs parallel to numbers: heights[i] belongs to numbers[i].
    std::vector<double> heights;
};

struct Table {
    std::vector<Row> rows;
    std::vector<double> verticals;  // x of the full-height lines, paper mm
    // Rows can share a title, one per stratum for example, so nth picks among them from the top,
    // starting at 0. The count goes down only on a matching title: with nth 1 the first match
    // lowers it to 0 and the second is returned. A missing row records a failure and yields an
    // empty static row, so the reference stays valid and the test runs on.
    const Row& Titled(const std::string& title, int nth = 0) const
    {
        for (const Row& r : rows)
            if (r.title == title && nth-- == 0)
                return r;
        static const Row none;
        ADD_FAILURE() << "no row " << title;
        return none;
    }
};

// Paper millimetres to a micrometre: what the round trip through CAD keeps.
double Micrometres(double mm) { return std::round(mm * 1000) / 1000; }

// Rounding both the values read and the values expected lets whole vectors be compared with
// EXPECT_EQ.
std::vector<double> Micrometres(std::vector<double> mm)
{
    for (double& v : mm)
        v = Micrometres(v);
    return mm;
}

Table ReadTable(CadProbe& probe, const Dataset::CCase& c)
{
    // Everything the probe holds is read as part of the table, so it should come in with nothing
    // drawn on it yet.
    c.tables.DrawQuantityTable(probe.ctx, c);
    const double bottom = probe.ctx.margin.y, q = probe.ctx.quantityTitleWidth;
    Table table;
    std::vector<std::pair<double, cad::CadText>> texts;
    for (const cad::CadText& t : probe.Texts())
        texts.emplace_back(probe.Paper(t.at).x, t);
    // Sorted from left to right first, because the numbers are later appended in this order and
    // the total must come last.
    std::sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Titles stand at x 2 or 12; their text lines give the rows.
    std::vector<double> lines;
    for (const auto& [x, t] : texts) {
        // The angle test keeps turned texts that happen to stand at these distances from opening a
        // row.
        if ((std::abs(x - 2) < 1e-6 || std::abs(x - 12) < 1e-6) && t.angle == 0) {
            lines.push_back(probe.Paper(t.at).y);
            table.rows.push_back({t.text, "", "", {}, {}});
        }
    }
    // Titles were met by x, not by height. Sorting indices instead of the rows keeps each row
    // paired with its line; paper y grows upwards, so the largest y is the top row.
    std::vector<size_t> order(lines.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return lines[a] > lines[b]; });
    std::vector<Row> sorted;
    std::vector<double> sortedLines;
    for (size_t i : order) {
        sorted.push_back(table.rows[i]);
        sortedLines.push_back(lines[i]);
    }
    table.rows = sorted;
    for (const auto& [x, t] : texts) {
        const double y = probe.Paper(t.at).y;
        for (size_t r = 0; r < sortedLines.size(); ++r) {
            // A text belongs to the row whose title stands at the same height; texts at other
            // heights, such as the pile numbers, find no row and are dropped.
            if (std::abs(y - sortedLines[r]) > 1e-6)
                continue;
            Row& row = table.rows[r];
            // Within a row the distance from the left decides the column: spec 2 mm right of the
            // middle of the title block, unit 5 mm before its end, numbers beyond it. The title
            // itself matches none of these.
            if (std::abs(x - (q / 2 + 2)) < 1e-6)
                row.spec = t.text;
            else if (std::abs(x - (q - 5)) < 1e-6)
                row.unit = t.text;
            else if (x > q) {
                row.numbers.push_back(t.text);
                row.heights.push_back(t.height);
            }
        }
    }
    for (const auto& e : probe.Elements()) {
        const auto* line = std::get_if<cad::CadPolyline>(&e.shape);
        if (!line)
            continue;
        const CVertex a = probe.Paper(line->points.front()), b = probe.Paper(line->points.back());
        // Counts a line only if it runs from the paper's lower edge up to the top of the band;
        // shorter lines and lines drawn downwards are passed over.
        if (std::abs(a.x - b.x) < 1e-6 && std::abs(a.y) < 1e-6 && std::abs(b.y - bottom) < 1e-6)
            table.verticals.push_back(Micrometres(a.x));
    }
    return table;
}

TEST(QuantityTable, CaseWithoutPilesHasItsRowsAndZeroTotals)
{
    ScopedCaseListServices services;
    Dataset::CCase& c = reportcases::FlatSection(services, {"崖錐", "岩盤"});
    // Adds the filling row, expected last in the list of titles.
    c.tables.switches[Dataset::ROW_FILLING] = true;
    CadProbe probe;
    const Table table = ReadTable(probe, c);
    std::vector<std::string> titles;
    for (const Row& r : table.rows)
        titles.push_back(r.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"工種", "上杭長", "下杭長", "杭全長", "継手", "大口径ボーリング工",
                                                "大口径ボーリング工", "削孔全長", "充填材料"}));
    EXPECT_EQ(table.Titled("大口径ボーリング工").spec, "崖錐") << "no pile: no bore size beside the soil name";
    // Starts at 1 because the heading row carries no total. The other rows hold a single number,
    // the total, as there are no pile columns.
    for (size_t r = 1; r < table.rows.size(); ++r)
        EXPECT_EQ(table.rows[r].numbers, std::vector<std::string>{"0"}) << table.rows[r].title;
    const double w = probe.ctx.size.x, q = probe.ctx.quantityTitleWidth;
    // The last 20 mm are the column of totals. Without piles there is no line at q, where the pile
    // columns would begin.
    EXPECT_EQ(table.verticals, Micrometres({0, q / 2, q - 10, q - 0.2, w - 20, w}));
}

TEST(QuantityTable, TotalsAreTheSumOfTheNumbersAsPrinted)
{
    ScopedCaseListServices services;
    Dataset::CCase& c = reportcases::FlatSection(services, {"崖錐", "岩盤"});
    // Three piles of one piece of 10.04 m, drilled through 岩盤 only.
    std::vector<Dataset::CPile> piles;
    // The length is 30 - 19.96 = 10.04 m, printed as 10.0. Three times 10.04 is 30.12 and would
    // print as 30.1, while the sum of the printed numbers is 30.0; the test tells the two apart.
    for (double x : {10.0, 12.0, 14.0})
        piles.push_back(HandPile(x, 30, 19.96, {}, {{1, 10.0, 10.04}}));
    AddRange(c, piles, "No.");
    CadProbe probe;
    const Table table = ReadTable(probe, c);
    EXPECT_EQ(table.Titled("上杭長").numbers, (std::vector<std::string>{"10.0", "10.0", "10.0", "30.0"}));
    EXPECT_EQ(table.Titled("杭全長").numbers, (std::vector<std::string>{"10.0", "10.0", "10.0", "30.0"}));
    EXPECT_EQ(table.Titled("下杭長").numbers, std::vector<std::string>{"0"}) << "no joint: nothing below";
    // Joints print a 0 under every pile, whereas the lower length above leaves the pile columns
    // empty and prints its total alone.
    EXPECT_EQ(table.Titled("継手").numbers, (std::vector<std::string>{"0", "0", "0", "0"}));
    EXPECT_EQ(table.Titled("大口径ボーリング工", 0).numbers, std::vector<std::string>{"0"})
        << "a stratum no pile crosses";
    // Both drilling rows carry the same title, so 1 asks for the second stratum, the one the piles
    // are drilled through.
    EXPECT_EQ(table.Titled("大口径ボーリング工", 1).numbers, (std::vector<std::string>{"10.0", "10.0", "10.0", "30.0"}));
    EXPECT_EQ(table.Titled("大口径ボーリング工", 1).spec, "φ550 岩盤");
    const Row& steel = table.Titled("杭材(L=6.0～12.0)");
    EXPECT_EQ(steel.spec, "d500.0 t10.0");
    EXPECT_EQ(steel.numbers.size(), 4u);
    // Searched by hand, since Titled would report the absence wanted here as a failure.
    for (const Row& r : table.rows)
        EXPECT_NE(r.title, "杭材(L=3.0～5.9)") << "no pile has a piece of 3 to 6 m";
}

TEST(QuantityTable, SteelRowWithoutWeightsTotalsZeroWithItsDecimals)
{
    ScopedCaseListServices services;
    Dataset::CCase& c = reportcases::FlatSection(services);
    AddRange(c, {HandPile(10, 30, 25)}, "No.");  // one piece of 5 m: no piece of 6 m or more
    CadProbe probe;
    const Table table = ReadTable(probe, c);
    // The row is kept though no piece falls in its range, and its zero shows the three decimals of
    // a weight.
    EXPECT_EQ(table.Titled("杭材(L=6.0～12.0)").numbers, std::vector<std::string>{"0.000"});
    EXPECT_EQ(table.Titled("杭材(L=3.0～5.9)").numbers.size(), 2u);
}

TEST(QuantityTable, NarrowColumnsShrinkTheNumbersOfManyDecimals)
{
    ScopedCaseListServices services;
    Dataset::CCase& c = reportcases::FlatSection(services);
    c.tables.switches[Dataset::ROW_INJECTION] = true;
    c.tables.switches[Dataset::ROW_HANGING] = true;
    std::vector<Dataset::CPile> piles;
    // Even piles are 30 - 19 = 11.0 m long, odd ones 30 - 18.9 = 11.1 m, so two lengths alternate
    // along the row.
    for (int i = 0; i < 40; ++i)
        piles.push_back(HandPile(2 + 3 * i, 30, i % 2 ? 18.9 : 19, {6}));  // 11.1 m and 11.0 m
    AddRange(c, piles, "No.");
    CadProbe probe(CVertex(0, 0), CVertex(128.4, 30));  // a drawing 702 mm wide
    // The column width, and with it the text heights below, rests on this: 128.4 m at 0.2 m per
    // millimetre is 642 mm, and 60 mm beside it make 702.
    ASSERT_NEAR(probe.ctx.size.x, 702, 1e-9);
    const Table table = ReadTable(probe, c);
    // 40 piles and the total; asserted because the checks that follow index into the row.
    ASSERT_EQ(table.Titled("杭全長").heights.size(), 41u);
    EXPECT_DOUBLE_EQ(table.Titled("杭全長").heights[0], 3.5) << "one decimal fits 14.05 mm";
    EXPECT_DOUBLE_EQ(table.Titled("杭材(L=6.0～12.0)").heights[0], 2.8) << "0.80 of 3.5 for three decimals";
    EXPECT_DOUBLE_EQ(table.Titled("杭材(L=6.0～12.0)").heights.back(), 3.5) << "totals keep the full size";
    EXPECT_DOUBLE_EQ(table.Titled("継手").heights[0], 3.5);
    const Row& sockets = table.Titled("注入管、ソケット");
    EXPECT_EQ(sockets.numbers[0], "2") << "11.0 m";
    EXPECT_EQ(sockets.numbers[1], "4") << "11.1 m";
    // 20 piles with 2 and 20 with 4 give 40 + 80 = 120.
    EXPECT_EQ(sockets.numbers.back(), "120");
    EXPECT_EQ(table.Titled("吊り金具").numbers.back(), "80");
}

TEST(QuantityTable, UnnamedPipeOfTheFirstRangeNamesTheSteelRows)
{
    ScopedCaseListServices services;
    Dataset::CCase& c = reportcases::FlatSection(services);
    Dataset::CPlaceRange& r = AddRange(c, {HandPile(10, 30, 18, {6})}, "No.");
    // Set before the next AddRange, which may move the ranges; r is not used after it.
    r.zai.d = 318.5;
    r.zai.t = 6.9;
    AddRange(c, {HandPile(20, 30, 18, {6})}, "No.").zai.name = "他の鋼管";
    CadProbe probe;
    const Table table = ReadTable(probe, c);
    // The sizes of the first range name the row, and the name given to the second does not appear
    // in it.
    EXPECT_EQ(table.Titled("杭材(L=6.0～12.0)").spec, "d318.5 t6.9");
    EXPECT_EQ(table.Titled("杭材(L=6.0～12.0)").numbers.size(), 3u) << "a column per pile of every range";
}

TEST(QuantityTable, PileColumnsDivideTheRoomBetweenTitlesAndTotals)
{
    ScopedCaseListServices services;
    Dataset::CCase& c = reportcases::FlatSection(services);
    AddRange(c, {HandPile(10, 30, 18), HandPile(12, 30, 18)}, "No.");
    AddRange(c, {HandPile(40, 30, 18)}, "P");
    CadProbe probe;
    const Table table = ReadTable(probe, c);
    // Three piles of two ranges share the width evenly, whatever their distances on the ground; 20
    // mm are kept for the totals. The lines between single piles are not full height and so are
    // absent from verticals.
    const double w = probe.ctx.size.x, q = probe.ctx.quantityTitleWidth, column = (w - q - 20) / 3;
    EXPECT_EQ(table.verticals, Micrometres({0, q / 2, q - 10, q - 0.2, q, q + 3 * column, w}));
    std::vector<std::string> names;
    // The pile numbers are picked by alignment and place; their heading fits both and has to be
    // left out by its text.
    for (const cad::CadText& t : probe.Texts())
        if (t.alignment == (TA_BOTTOM | TA_CENTER) && probe.Paper(t.at).x > q && t.text != "杭No.")
            names.push_back(t.text);
    // The order is that of drawing, range by range, and the number starts again at 1 in the second
    // range.
    EXPECT_EQ(names, (std::vector<std::string>{"No.1", "No.2", "P1"}));
}

}  // namespace
