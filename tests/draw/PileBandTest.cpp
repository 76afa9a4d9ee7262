// The elevation scale and the pile band: ticks and labels, the band's rows,
// and what each pile's column shows, read back from the CAD output.

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <map>

#include "model/Case.h"
#include "model/CaseListServices.h"
#include "tests/draw/CadProbe.h"
#include "tests/output/ReportCases.h"
#include "tests/support/TableRow.h"

namespace {

using Dataset::CVertex;
using reportcases::AddRange;
using reportcases::HandPile;

struct ScaleRow : table::Row {
    double low, high;
    int ticks;
    std::vector<std::string> labels;
};

class Scale : public testing::TestWithParam<ScaleRow> {};

TEST_P(Scale, TicksEveryMetreAndLabelsEveryFive)
{
    CadProbe probe(CVertex(0, GetParam().low), CVertex(100, GetParam().high));
    Dataset::CTableSetting().DrawScale(probe.ctx);
    EXPECT_EQ(probe.TextStrings(), GetParam().labels);
    // The scale line is a polyline as well, hence the minus one below; it comes out even for an
    // unset or inverted range.
    int ticks = 0;
    for (const auto& e : probe.Elements())
        ticks += std::holds_alternative<cad::CadPolyline>(e.shape);
    EXPECT_EQ(ticks - 1, GetParam().ticks) << "besides the scale line";
    EXPECT_EQ(probe.ctx.mode, MODE_PAPER) << "the scale leaves paper mode set";
}

// Ticks sit on the whole metres in the range: 13 to 31 makes 19, -7 to 3 makes 11. Labels stand on
// multiples of five, and only the lowest gets the DL= prefix. For -0.3 the first metre rounds up
// to zero, which must not print as -0.
INSTANTIATE_TEST_SUITE_P(
    Ranges, Scale,
    testing::Values(ScaleRow{"from_12_3_to_31", 12.3, 31.0, 19, {"DL=15", "20", "25", "30"}},
                    ScaleRow{"below_zero", -7.2, 3, 11, {"DL=-5", "0"}},
                    ScaleRow{"just_below_zero_has_no_minus_zero", -0.3, 4, 5, {"DL=0"}},
                    ScaleRow{"upside_down_range_has_only_the_line", 40, 30, 0, {}},
                    ScaleRow{"unset_range_has_only_the_line", UNSET_VALUE, UNSET_VALUE, 0, {}}),
    table::RowName());

TEST(Scale, LongTicksAreTwentyMillimetresAndShortOnesFive)
{
    CadProbe probe(CVertex(0, 12.3), CVertex(100, 31.0));
    Dataset::CTableSetting().DrawScale(probe.ctx);
    const auto& e = probe.Elements();
    const double left = probe.ctx.margin.x;
    auto tick = [&](size_t i) {
        const auto& points = std::get<cad::CadPolyline>(e.at(i).shape).points;
        return std::pair{probe.Paper(points[0]), probe.Paper(points[1])};
    };
    // Element 0 is the scale line, 1 to 3 are the ticks at 13, 14 and 15 m, and 4 is the label of
    // 15 m. Reaches are measured from the margin while the ticks start 1 mm left of it, so the
    // drawn lengths are 4 and 19 mm.
    const auto [lineFrom, lineTo] = tick(0);
    EXPECT_NEAR(lineFrom.x, left - 1, 1e-9);
    EXPECT_NEAR(lineFrom.y, probe.ctx.margin.y, 1e-9);
    EXPECT_NEAR(lineTo.y, probe.ctx.size.y, 1e-9);
    const auto [shortFrom, shortTo] = tick(1);  // 13 m
    EXPECT_NEAR(shortFrom.x, left - 1, 1e-9);
    EXPECT_NEAR(shortTo.x, left - 5, 1e-9);
    const auto [longFrom, longTo] = tick(3);  // 15 m, then its label
    EXPECT_NEAR(longTo.x, left - 20, 1e-9);
    const auto& label = std::get<cad::CadText>(e.at(4).shape);
    EXPECT_NEAR(probe.Paper(label.at).x, left - 6, 1e-9);
    EXPECT_NEAR(probe.Paper(label.at).y, longFrom.y, 1e-9);
    EXPECT_EQ(label.alignment, TA_RIGHT | TA_BOTTOM);
}

// The band read back: for each row from the top its title, and for each pile
// column (by its distance) what it shows.
struct Band {
    std::vector<std::string> titles;
    std::map<double, std::vector<std::string>> columns;  // pile x -> one text per row, "" for none
    std::vector<cad::CadText> texts;
};

Band ReadBand(CadProbe& probe, const Dataset::CCase& c)
{
    c.tables.DrawPileTable(probe.ctx, c);
    Band band;
    const double left = probe.ctx.margin.x, bottom = probe.ctx.margin.y;
    std::vector<std::pair<double, cad::CadText>> values;
    for (const cad::CadText& t : probe.Texts()) {
        const CVertex at = probe.Paper(t.at);
        // Titles are told from values by place alone: they are centred in the strip left of the
        // scale line. Values stand 1.7 mm to the right of their pile, which is taken off before
        // the paper x is turned back into a distance.
        if (std::abs(at.x - (left - 1) / 2) < 1e-6)
            band.titles.push_back(t.text);
        else
            values.emplace_back(probe.ctx.PaperToWorld(CVertex(at.x - 1.7, 0)).x, t);
        band.texts.push_back(t);
    }
    // The row height needs the number of titles, so the values wait in a list until all texts have
    // been seen.
    const double h = bottom / static_cast<double>(band.titles.size());
    for (const auto& [x, t] : values) {
        const double key = std::round(x * 1000) / 1000;
        auto& column = band.columns[key];
        column.resize(band.titles.size());
        // A value is anchored 1.5 mm below the top of its row, and rows count downwards. With a
        // band of 140 mm and rows of 7 mm, y = 131.5 gives (140 - 1.5 - 131.5) / 7 = 1, the second
        // row. A row outside the band makes at() throw instead of writing past the column.
        const int row = static_cast<int>(std::lround((bottom - 1.5 - probe.Paper(t.at).y) / h));
        column.at(static_cast<size_t>(row)) = t.text;
    }
    return band;
}

TEST(PileBand, RowsFollowTheLargestJointCountAndTheStrata)
{
    ScopedCaseListServices services;
    const std::vector<std::string> fixed = {"杭No.", "地盤高", "杭頭高", "継手箇所"};
    struct Case {
        std::vector<double> joints;
        std::vector<std::string> segments;
    };
    // No joint still gives an upper and a lower row. Beyond one joint there are joints - 1 middle
    // rows, numbered only when there are several.
    for (const Case& k : {Case{{}, {"上杭長", "下杭長"}}, Case{{6, 12}, {"上杭長", "中杭長", "下杭長"}},
                          Case{{3, 6, 9, 12}, {"上杭長", "中杭長 1", "中杭長 2", "中杭長 3", "下杭長"}}}) {
        Dataset::CCase& c = reportcases::FlatSection(services, {"崖錐", "岩盤"});
        AddRange(c, {HandPile(10, 30, 15, k.joints)}, "No.");
        c.tables.switches[Dataset::ROW_PLAN_COORDS] = true;
        CadProbe probe;
        std::vector<std::string> expected = fixed;
        expected.insert(expected.end(), k.segments.begin(), k.segments.end());
        for (const char* rest : {"杭全長", "崖錐", "岩盤", "削孔長全長", "平面 X 座標", "平面 Y 座標"})
            expected.push_back(rest);
        EXPECT_EQ(ReadBand(probe, c).titles, expected) << k.joints.size() << " joints";
    }
}

TEST(PileBand, ColumnsShowEachPilesValuesAtItsDistance)
{
    ScopedCaseListServices services;
    Dataset::CCase& c = reportcases::FlatSection(services, {"崖錐", "岩盤"});
    c.lines[Dataset::LINE_PLANNED_TERRAIN].points = {{0, 30}, {60, 30}};
    for (Dataset::CVertex& p : c.lines[Dataset::LINE_PLANNED_TERRAIN].points) {
        // 0.6 and 0.8 make the plan line as long as the section, so a distance means the same on
        // both. At 10 m that is planX 1006 and planY 2008; the X row shows planY and the Y row
        // planX.
        p.planX = 1000 + 0.6 * p.x;
        p.planY = 2000 + 0.8 * p.x;
    }
    // Pile at 10 m: three joints, drilled through both strata; at 20 m: one
    // joint, through 岩盤 only; at 70 m: no joint, no drilling, beyond the plan line.
    AddRange(c,
             {HandPile(10, 30, 14, {4, 8, 12}, {{0, 4.0, 4.0}, {1, 12.0, 12.0}}),
              HandPile(20, 30, 20.5, {5}, {{1, 9.5, 9.5}}), HandPile(70, 30, 25)},
             "No.");
    Dataset::CScaffold span;
    c.scaffolds.scaffolds = {span};
    Dataset::CPolygon area;
    area.points = {{5, 30}, {5, 33}, {25, 33}, {25, 30}, {5, 30}};
    // Filled by hand instead of by CalcAreas. Its top at 33 m is what the scaffold row reads for
    // the piles at 10 and 20 m; 70 m lies outside it and stays blank.
    c.scaffolds.scaffold_hatch = {area};
    c.tables.SetMode(Dataset::TABLE_PILE_BAND);
    c.tables.switches[Dataset::ROW_SCAFFOLD] = true;
    c.tables.switches[Dataset::ROW_PLAN_COORDS] = true;

    CadProbe probe;
    const Band band = ReadBand(probe, c);
    ASSERT_EQ(band.titles.size(), 15u);
    using Column = std::vector<std::string>;
    // 杭No. 地盤高 杭頭高 継手箇所 上杭長 中杭長1 中杭長2 下杭長 杭全長 崖錐 岩盤 削孔長全長 足場高 X Y
    EXPECT_EQ(band.columns.at(10), (Column{"No.1", "30.00", "30.00", "3", "4.0", "4.0", "4.0", "4.0", "16.0", "4.0",
                                           "12.0", "16.0", "33.000", "2008.000", "1006.000"}));
    // One joint at 5 m splits 9.5 m into 5.0 and 4.5. The remainder goes to the lower row, and the
    // middle rows, needed by the pile with three joints, stay blank.
    EXPECT_EQ(band.columns.at(20), (Column{"No.2", "30.00", "30.00", "1", "5.0", "", "", "4.5", "9.5", "", "9.5", "9.5",
                                           "33.000", "2016.000", "1012.000"}));
    // Without a joint the whole 5.0 m counts as the upper segment. The drilling total shows 5.0
    // too, although no stratum has a length.
    EXPECT_EQ(band.columns.at(70), (Column{"No.3", "30.00", "30.00", "0", "5.0", "", "", "", "5.0", "", "", "5.0", "",
                                           "", ""}));
    for (const cad::CadText& t : band.texts) {
        const bool title = std::find(band.titles.begin(), band.titles.end(), t.text) != band.titles.end();
        EXPECT_NEAR(t.angle, title ? 0 : M_PI / 2, 1e-12) << t.text << ": values read upwards, titles across";
    }
}

TEST(PileBand, ManyRowsShrinkTheNumbersButNotTheTitles)
{
    ScopedCaseListServices services;
    std::vector<std::string> strata;
    for (int i = 1; i <= 12; ++i)
        strata.push_back("層" + std::to_string(i));
    Dataset::CCase& c = reportcases::FlatSection(services, strata);
    AddRange(c, {HandPile(10, 30, 20)}, "No.");
    CadProbe probe(CVertex(0, 0), CVertex(100, 60));  // a band of 140 mm: 20 rows of 7 mm
    // The sizes below rest on this height: 4 fixed rows, 2 segments, the total, 12 strata and the
    // drilling total make 20 rows, and 140 / 20 = 7 mm.
    ASSERT_EQ(probe.ctx.margin.y, 140);
    const Band band = ReadBand(probe, c);
    ASSERT_EQ(band.titles.size(), 20u);
    for (const cad::CadText& t : band.texts) {
        if (t.text == "30.00") {
            EXPECT_DOUBLE_EQ(t.height, 1.4);  // 3.5 x 7 / 17.5
            EXPECT_DOUBLE_EQ(t.width, 1.4);
        }
        if (t.text == "地盤高") {
            EXPECT_DOUBLE_EQ(t.height, 5.0);
            EXPECT_DOUBLE_EQ(t.width, 5.0);
        }
        if (t.text == "No.1") {
            EXPECT_DOUBLE_EQ(t.height, 3.5) << "pile names keep their size";
        }
    }
}

TEST(PileBand, WithoutRangesTheBandHasBoxesAndTitlesOnly)
{
    ScopedCaseListServices services;
    Dataset::CCase& c = reportcases::FlatSection(services, {"崖錐"});
    CadProbe probe;
    const Band band = ReadBand(probe, c);
    EXPECT_EQ(band.titles, (std::vector<std::string>{"杭No.", "地盤高", "杭頭高", "継手箇所", "上杭長", "下杭長",
                                                     "杭全長", "崖錐", "削孔長全長"}));
    EXPECT_TRUE(band.columns.empty());
    EXPECT_EQ(probe.Count(-1, "polyline"), 2 * 9) << "two boxes a row and no tick";
}

TEST(TableDrawing, SwitchedOffTableLayerLeavesScaleAndTableOutOfTheCadOutputOnly)
{
    ScopedCaseListServices services;
    Dataset::CCase& c = reportcases::FlatSection(services, {"崖錐"});
    // Both styles hang on the same layer row, so each has to be shown empty in the CAD output. The
    // second picture has a context of its own without a CAD control, and proves that the style has
    // something to draw.
    for (int style : {Dataset::TABLE_QUANTITY, Dataset::TABLE_PILE_BAND}) {
        c.tables.SetMode(style);
        CadProbe probe;
        probe.ctx.layerOn[LAYER_TABLE] = 0;
        c.tables.Draw(probe.ctx, c);
        EXPECT_TRUE(probe.Elements().empty()) << style;

        SectionPicture screen;
        c.tables.Draw(screen.ctx, c);
        EXPECT_GT(ink::Count(screen.image, screen.image.rect()), 0) << style;
    }
}

}  // namespace
