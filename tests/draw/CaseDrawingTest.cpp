// The whole case in its order: what reaches the screen and what the CAD
// output, the auxiliary lines of the selected range, and that drawing takes
// everything from the case drawn and changes nothing in it.

#include <gtest/gtest.h>


#include "files/AppSetting.h"
#include "files/CaseJson.h"
#include "files/JsonWriter.h"
#include "model/Case.h"
#include "model/CaseListServices.h"
#include "tests/draw/CadProbe.h"
#include "tests/support/DrawingCases.h"
#include "tests/support/TableRow.h"

namespace {

// Every stored field of a case, as the document file writes it.
std::string CaseText(const Dataset::CCase& c)
{
    // Comparing two of these texts checks the whole case in one step, but a change in a field that
    // WriteCaseJson does not write would go unnoticed.
    JsonWriter w;
    WriteCaseJson(w, c);
    return w.Output();
}

using Dataset::CVertex;

// The same case goes to a picture and to the CAD probe because the rule depends on the target: the
// outlines of the strata replace the lines on the screen, while the CAD layers must still hold
// them.
TEST(CaseDrawing, StrataOnTheScreenHideTheTerrainAndBoundaryLinesTheirOutlinesShow)
{
    ScopedCaseListServices services;
    const Dataset::CCase& c = drawingcases::TwoRangesWithStrata(services);
    // Planned terrain in black would show over the grey outline of the top stratum.
    SectionPicture screen({1200, 840}, c.rangeMin, c.rangeMax);
    c.Draw(screen.ctx);
    const PixelPoint p = screen.ctx.WorldToScreen(CVertex(10, 60.5));  // on the planned terrain, left of the piles
    // QRect takes left, top, width and height, so this is the block of 3 by 5 pixels centred on p.
    // The slack allows for rounding and for the width of the line.
    const QRect around(p.x - 1, p.y - 2, 3, 5);
    EXPECT_EQ(ink::Count(screen.image, around, ink::Near(Qt::black, 30)), 0) << "terrain drawn as a line";
    EXPECT_GT(ink::Count(screen.image, around, ink::Near(QColor(128, 128, 128), 20)), 0) << "no stratum outline";

    CadProbe probe(c.rangeMin, c.rangeMax);
    c.Draw(probe.ctx);
    EXPECT_EQ(probe.Count(LAYER_PLANNED_TERRAIN, "polyline"), 1) << "the CAD output has every line";
    EXPECT_EQ(probe.Count(LAYER_STRATUM_BOUNDARY, "polyline"), 2);
    // A polyline with a negative pen counts as a fill here. Hatches are another shape type and
    // pass this check.
    for (const auto& e : probe.Elements())
        EXPECT_FALSE(e.pen < 0 && std::holds_alternative<cad::CadPolyline>(e.shape)) << "a fill went to CAD";
}

// Counterpart of the test above: the same world point, window and tolerance for black, but a case
// without strata, so here the black line has to be found.
TEST(CaseDrawing, WithoutStrataEveryLineIsDrawnOnTheScreen)
{
    ScopedCaseListServices services;
    const Dataset::CCase& c = drawingcases::OneRange(services);
    SectionPicture screen({1200, 840}, c.rangeMin, c.rangeMax);
    c.Draw(screen.ctx);
    const PixelPoint p = screen.ctx.WorldToScreen(CVertex(10, 60.5));
    EXPECT_GT(ink::Count(screen.image, QRect(p.x - 1, p.y - 2, 3, 5), ink::Near(Qt::black, 30)), 0);
}

struct AuxRow : table::Row {
    int selected;
    double avoid0;
    int useWeak;
    std::vector<double> rises;  // of the drawn copies over the slip line, in order
};

class AuxLines : public testing::TestWithParam<AuxRow> {};

// Each drawn copy is compared with the slip line at one vertex, the third, so the slip line of the
// case needs at least three points. The order of drawing matters as well, because rises are
// matched by index.
TEST_P(AuxLines, FollowTheSelectedRangesClearances)
{
    ScopedCaseListServices services;
    Dataset::CCase& c = drawingcases::OneRange(services);
    Dataset::CPlaceRange& r = c.placement.placements[0];
    c.placement.placeselect = GetParam().selected;
    r.avoid_0 = GetParam().avoid0;
    r.useWeakdepth = GetParam().useWeak;
    // Both weak line values are set in every row, so a row with useWeak 0 shows that the switch
    // decides and not the depth.
    r.weakdepth = 2.0;
    r.avoid_2 = 0.5;
    CadProbe probe(c.rangeMin, c.rangeMax);
    c.DrawAuxLines(probe.ctx);
    const auto& elements = probe.Elements();
    // Stops the test on a mismatch, since the loop below indexes the expected rises by the number
    // of drawn elements.
    ASSERT_EQ(elements.size(), GetParam().rises.size());
    const auto& slip = c.lines[Dataset::LINE_SLIP].points;
    for (size_t i = 0; i < elements.size(); ++i) {
        // std::get throws if the element is not a polyline, so a wrong shape type fails the test
        // here.
        const auto& points = std::get<cad::CadPolyline>(elements[i].shape).points;
        ASSERT_EQ(points.size(), slip.size());
        EXPECT_NEAR(points[2].y - slip[2].y, GetParam().rises[i], 1e-9) << i;
        EXPECT_EQ(elements[i].pen, LAYER_SLIP_AUXILIARY) << "drawn copies land on the auxiliary layer";
    }
}

// In the last row the slip line is copied 1.0 up and down, then comes the weak line at 2.0, then
// its own clearances at 2.0 + 0.5 = 2.5 and 2.0 - 0.5 = 1.5. The first row sets the same
// clearances but selects no range, so nothing may be drawn.
INSTANTIATE_TEST_SUITE_P(
    Ranges, AuxLines,
    testing::Values(AuxRow{"no_selected_range_no_lines", -1, 1.0, 1, {}},
                    AuxRow{"slip_clearances_above_and_below", 0, 1.0, 0, {1.0, -1.0}},
                    AuxRow{"weak_line_and_its_clearances", 0, 1.0, 1, {1.0, -1.0, 2.0, 2.5, 1.5}}),
    table::RowName());

TEST(CaseDrawing, WeakLinesAreMagentaOnTheScreen)
{
    ScopedCaseListServices services;
    Dataset::CCase& c = drawingcases::OneRange(services);
    Dataset::CPlaceRange& r = c.placement.placements[0];
    r.avoid_0 = 5;  // out of the way
    r.useWeakdepth = 1;
    r.weakdepth = 2.0;
    SectionPicture screen({1200, 840}, c.rangeMin, c.rangeMax);
    c.DrawAuxLines(screen.ctx);
    const double slip = c.lines[Dataset::LINE_SLIP].GetElevationAt(10);
    // The weak line lies weakdepth, 2 m, over the slip line at the same x.
    const PixelPoint p = screen.ctx.WorldToScreen(CVertex(10, slip + 2));
    // Asking for more than 10 pixels in a wide, flat window means a piece of a line is there and
    // not just a stray dot.
    EXPECT_GT(ink::Count(screen.image, QRect(p.x - 30, p.y - 3, 60, 7), ink::Near(Qt::magenta, 30)), 10);
}

TEST(CaseDrawing, ScaffoldSwitchHidesThemOnTheScreenOnly)
{
    ScopedCaseListServices services;
    CAppSetting setting;
    services.SetAppSetting(&setting);
    const Dataset::CCase& c = drawingcases::TwoRangesWithStrata(services);
    // With no hatches in the case the CAD count at the end would compare 0 with 0 and prove
    // nothing.
    ASSERT_FALSE(c.scaffolds.scaffold_hatch.empty());
    // The picture made here only serves the mapping. Its pixel stays valid below because each
    // later picture has the same size and world range.
    const PixelPoint inside = [&] {
        SectionPicture s({1200, 840}, c.rangeMin, c.rangeMax);
        return s.ctx.WorldToScreen(CVertex(34, 58.2));  // under the first scaffold, above the terrain
    }();
    // The switch is changed through the setting object that services points to, and each call
    // draws into a new picture, so no grey is left over from the call before.
    auto greyAround = [&](bool shown) {
        setting.show_scaffold = shown;
        SectionPicture screen({1200, 840}, c.rangeMin, c.rangeMax);
        c.Draw(screen.ctx);
        return ink::Count(screen.image, QRect(inside.x - 5, inside.y - 5, 11, 11), ink::Near(QColor(128, 128, 128), 5));
    };
    EXPECT_GT(greyAround(true), 10);
    // This call must stay the last one before the CAD drawing: it leaves show_scaffold off, and
    // the hatch count below then shows that the CAD output ignores the switch.
    EXPECT_EQ(greyAround(false), 0);
    CadProbe probe(c.rangeMin, c.rangeMax);
    c.Draw(probe.ctx);
    EXPECT_EQ(probe.Count(LAYER_SCAFFOLD, "hatch"), static_cast<int>(c.scaffolds.scaffold_hatch.size()));
}

// Two cases are needed: the one drawn is deliberately not the current one, so anything fetched
// from the current case would show in the texts of the table.
TEST(CaseDrawing, DrawsTheCaseItIsGivenAndChangesNothingInIt)
{
    ScopedCaseListServices services;
    Dataset::CCase& drawn = drawingcases::PileBandWithPlan(services);
    // The header gives the drawn piles names such as B1, which cannot be confused with the No.1 of
    // the current case.
    drawn.placement.placements[0].headerstr = "B";
    drawn.placement.placements[0].numcontinue = 1;  // range 0 never continues; drawing does not repair it
    Dataset::CCase& current = drawingcases::OneRange(services);
    ASSERT_EQ(services.GetCurrentCase(), &current);
    // Taken after all edits and right before drawing, so a difference afterwards can only come
    // from Draw.
    const std::string before = CaseText(drawn);
    CadProbe probe(drawn.rangeMin, drawn.rangeMax);
    drawn.Draw(probe.ctx);
    EXPECT_EQ(CaseText(drawn), before);
    const std::vector<std::string> texts = probe.TextStrings(LAYER_TABLE);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "B1"), texts.end()) << "the band names the drawn case's piles";
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "No.1"), texts.end()) << "not the current case's";
}

}  // namespace
