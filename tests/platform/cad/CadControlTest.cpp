// How the control records what the drawing context sends.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/cad/CT_Lm4Gen7.h"
#include "tests/platform/cad/SampleDrawing.h"
#include "tests/support/TableRow.h"

namespace {

using namespace cad;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Two pens and two layers, pen 1 and group 7 selected.
void Declare(CT_Lm4Gen7& c)
{
    // The array ends with this function, yet a later test still reads 2.0 and 0.5 from pen b, so
    // AddPen has to copy the values. The 2 in that call is the array's length.
    const double dashes[] = {2.0, 0.5};
    c.AddPen("a", 0, 1, 0.25, 0x000000, 0xFFFFFF, 0, nullptr);
    c.AddPen("b", 1, 5, 0.5, 0x0000FF, 0x0000FF, 2, dashes);
    c.AddLayer(3, "x", "D-A");
    c.AddLayer(7, "y", "D-B");
    // Layers are selected by group number and pens by position. Elements record the position in
    // both cases, so group 7 appears as layer 1 and group 3 as layer 0.
    c.SelectLayer(7);
    c.SelectPen(1);
}

// Each row sends its calls after Declare, so a layer and a pen are already selected and cannot be
// the reason why an element is missing.
struct RecordRow : table::Row {
    std::function<void(CT_Lm4Gen7&)> send;
    size_t elements;  // recorded after the calls
};

class Recording : public testing::TestWithParam<RecordRow> {};

TEST_P(Recording, KeepsOnlyDrawableElements)
{
    CT_Lm4Gen7 c;
    Declare(c);
    GetParam().send(c);
    // The row in which a text ends an open polyline sends no EndElement of its own and still
    // expects 2, so the count is taken after EndDrawing.
    c.EndDrawing();
    EXPECT_EQ(c.Drawing().elements.size(), GetParam().elements);
}

// A polyline needs two points and a hatch three. A coordinate that is not finite drops the whole
// element, not just the point: in the NaN row (0,0) and (2,2) would still be enough for a line,
// yet 0 is expected. The same holds for sizes, as the dimension row shows. Stray points are
// ignored without harming the element before them.
INSTANTIATE_TEST_SUITE_P(
    Elements, Recording,
    testing::Values(
        RecordRow{"two_point_polyline", [](CT_Lm4Gen7& c) { c.BeginPolyline(); c.AddPoint(0, 0); c.AddPoint(1, 1); c.EndElement(); }, 1},
        RecordRow{"one_point_polyline_is_dropped", [](CT_Lm4Gen7& c) { c.BeginPolyline(); c.AddPoint(0, 0); c.EndElement(); }, 0},
        RecordRow{"two_point_hatch_has_no_area", [](CT_Lm4Gen7& c) { c.BeginHatch(2, 0, 0.5, 0); c.AddPoint(0, 0); c.AddPoint(1, 1); c.EndElement(); }, 0},
        RecordRow{"point_without_a_number_drops_its_polyline",
                  [](CT_Lm4Gen7& c) { c.BeginPolyline(); c.AddPoint(0, 0); c.AddPoint(NaN, 1); c.AddPoint(2, 2); c.EndElement(); }, 0},
        RecordRow{"infinite_text_position_is_dropped", [](CT_Lm4Gen7& c) { c.AddText("a", INFINITY, 0, 1, 1, 0, 0, 0); c.EndElement(); }, 0},
        RecordRow{"empty_text_is_dropped", [](CT_Lm4Gen7& c) { c.AddText("", 0, 0, 1, 1, 0, 0, 0); c.EndElement(); }, 0},
        RecordRow{"text_of_no_height_is_dropped", [](CT_Lm4Gen7& c) { c.AddText("a", 0, 0, 0, 1, 0, 0, 0); c.EndElement(); }, 0},
        RecordRow{"dimension_with_nan_size_is_dropped",
                  [](CT_Lm4Gen7& c) { c.AddDimension(0, 0, 0, 1, 1, 0, 1, 1, 2, 1, 66, 0.2, 0.2, 1, 0, NaN); c.EndElement(); }, 0},
        RecordRow{"opening_an_element_ends_the_open_one",
                  [](CT_Lm4Gen7& c) { c.BeginPolyline(); c.AddPoint(0, 0); c.AddPoint(1, 0); c.AddText("t", 0, 0, 1, 1, 0, 0, 0); }, 2},
        RecordRow{"point_without_open_element_is_ignored", [](CT_Lm4Gen7& c) { c.AddPoint(0, 0); c.EndElement(); }, 0},
        RecordRow{"points_after_a_text_are_ignored",
                  [](CT_Lm4Gen7& c) { c.AddText("t", 0, 0, 1, 1, 0, 0, 0); c.AddPoint(5, 5); c.EndElement(); }, 1}),
    table::RowName());

// The polyline opens under group 7 and pen 1 and must keep them, although both selections change
// before its first point arrives.
TEST(CadControl, ElementsTakeTheLayerAndPenSelectedWhenOpened)
{
    CT_Lm4Gen7 c;
    Declare(c);
    c.BeginPolyline();
    c.SelectLayer(3);  // while open: only for the next element
    c.SelectPen(0);
    c.AddPoint(0, 0);
    c.AddPoint(1, 0);
    // Opening the text ends the polyline, so this is the first element to take group 3 and pen 0.
    c.AddText("t", 0, 0, 1, 1, 0, 0, 0);
    c.EndElement();
    const auto& elements = c.Drawing().elements;
    // ASSERT rather than EXPECT, because the lines below index both elements.
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].layer, 1);
    EXPECT_EQ(elements[0].pen, 1);
    EXPECT_EQ(elements[1].layer, 0);
    EXPECT_EQ(elements[1].pen, 0);
}

// Group 42 was not declared, and pen 2 is one past the last of the two pens. Both calls have to
// replace the valid selection with -1; leaving group 7 and pen 1 in force would draw the text with
// attributes nobody asked for.
TEST(CadControl, UndeclaredPenOrGroupSelectsNone)
{
    CT_Lm4Gen7 c;
    Declare(c);
    c.SelectLayer(42);
    c.SelectPen(2);
    c.AddText("t", 0, 0, 1, 1, 0, 0, 0);
    c.EndElement();
    EXPECT_EQ(c.Drawing().elements[0].layer, -1);
    EXPECT_EQ(c.Drawing().elements[0].pen, -1);
}

TEST(CadControl, PenKeepsWhatTheContextDeclares)
{
    CT_Lm4Gen7 c;
    Declare(c);
    const CadPen& pen = c.Drawing().pens[1];
    EXPECT_EQ(pen.name, "b");
    EXPECT_EQ(pen.lineKind, 1);
    EXPECT_EQ(pen.penNumber, 5);
    EXPECT_DOUBLE_EQ(pen.widthMm, 0.5);
    EXPECT_EQ(pen.colour, 0x0000FFu);
    EXPECT_EQ(pen.dashes, (std::vector<double>{2.0, 0.5}));
    EXPECT_EQ(c.Drawing().layers[1], (CadLayer{7, "y", "D-B"}));
}

// The label is sent three times: with nothing open, inside the dimension and while a text is open.
// Just the middle one may arrive. The last must change neither the open text nor the dimension
// closed before it.
TEST(CadControl, DimensionTextBelongsToTheOpenDimension)
{
    CT_Lm4Gen7 c;
    c.SetDimensionText(1, 0, "lost", 1, 0, 0);  // nothing open
    c.AddDimension(0, 0, 0, 8, 1, 0, 1, 8, 2, 1, 66, 0.2, 0.2, 1.0, 0.0, 1.8);
    c.SetDimensionText(1, 0, "8.0", 1, 0, 0);
    c.EndElement();
    c.AddText("t", 0, 0, 1, 1, 0, 0, 0);
    c.SetDimensionText(1, 0, "ignored", 1, 0, 0);
    c.EndElement();
    const auto& d = std::get<CadDimension>(c.Drawing().elements[0].shape);
    EXPECT_EQ(d.label.text, "8.0");
    EXPECT_EQ(d.label.mode, 1);
    EXPECT_EQ(d.flags, 66);
    EXPECT_EQ(std::get<CadText>(c.Drawing().elements[1].shape).text, "t");
}

TEST(CadControl, ResetLayersAndClearAll)
{
    CT_Lm4Gen7 c;
    RecordSampleDrawing(c, false);
    EXPECT_EQ(c.Drawing().pens.size(), 15u);
    EXPECT_EQ(c.Drawing().layers.size(), 10u);
    // Pens go together with the layers, while the recorded elements stay.
    c.ResetLayers();
    EXPECT_TRUE(c.Drawing().pens.empty());
    EXPECT_TRUE(c.Drawing().layers.empty());
    EXPECT_FALSE(c.Drawing().elements.empty());
    // A pen index kept from before the reset would point into an empty list, so the next element
    // has to record -1.
    c.AddText("t", 0, 0, 1, 1, 0, 0, 0);
    c.EndElement();
    EXPECT_EQ(c.Drawing().elements.back().pen, -1) << "the selection went with the pens";
    // Comparing with a new CadDrawing covers the settings of the sample as well as its lists.
    c.ClearAll();
    EXPECT_EQ(c.Drawing(), CadDrawing());
}

TEST(CadControl, SettingsAsTheExportPassesThem)
{
    CT_Lm4Gen7 c;
    RecordSampleDrawing(c, false);
    const CadDrawing& d = c.Drawing();
    EXPECT_EQ(d.paper, (CadPaper{1, 1, 10.0, 0, 0}));
    // The last two numbers are the drawing point that lands on the sheet point given by the two
    // before them: (15, 5) goes to (420.5, 297).
    EXPECT_EQ(d.origin, (CadOrigin{1, 420.5, 297, 15, 5}));
    EXPECT_EQ(d.scale, 250);
    EXPECT_DOUBLE_EQ(d.textRatio, 0.83);
    EXPECT_DOUBLE_EQ(d.saveFactor, 1.0);
    EXPECT_EQ(d.drawMode, 1);
    // The sheet centre lies at the origin; a CAD metre is 4 mm at 1:250.
    EXPECT_EQ(d.ToSheet({15, 5}), (CadPoint{420.5, 297}));
    EXPECT_EQ(d.ToSheet({16, 5}), (CadPoint{424.5, 297}));
}

// The first call comes before a listener is set and must not be saved up for it: the count is 1
// after the second call, not 2.
TEST(CadControl, UpdateViewTellsTheView)
{
    CT_Lm4Gen7 c;
    int repaints = 0;
    c.UpdateView();  // no view: nothing happens
    c.SetViewListener([&] { ++repaints; });
    c.UpdateView();
    EXPECT_EQ(repaints, 1);
}

// The expected text position is in drawing units, like the points, while the gap inside the
// dimension is in paper millimetres.
struct DimensionRow : table::Row {
    CadDimension dimension;
    double measurement;
    double textAngleDegrees;
    CadPoint textAt;
};

class DimensionLayout : public testing::TestWithParam<DimensionRow> {};

// The text stands beyond the line, away from the measured points (as the
// screen draws the same dimensions).
TEST_P(DimensionLayout, MeasuresAndPlacesItsText)
{
    const DimensionRow& row = GetParam();
    // 0.25 is the length of one paper millimetre in drawing units. The row with a gap of 2.0
    // therefore moves its text by 0.5, from y 9 to 9.5.
    const DimensionGeometry g = LayOutDimension(row.dimension, 0.25);
    EXPECT_NEAR(g.measurement, row.measurement, 1e-12);
    // acos(-1) is pi; the layout gives radians and the rows hold degrees.
    EXPECT_NEAR(g.textAngle * 180 / std::acos(-1.0), row.textAngleDegrees, 1e-9);
    EXPECT_NEAR(g.textAt.x, row.textAt.x, 1e-12);
    EXPECT_NEAR(g.textAt.y, row.textAt.y, 1e-12);
    EXPECT_EQ(g.extensions.size(), 2u);
}

// The first two points are the ends of the dimension line, the other two the points it measures.
// The label is left empty, so the layout works from the geometry alone.
CadDimension Dim(CadPoint from, CadPoint to, CadPoint a, CadPoint b, double textGap = 0)
{
    return {from, to, a, b, 2, 1, 66, {0.2, 0.2, 1.0, textGap, 1.8}, {}};
}

// The side of the line decides how the text reads: at x = 9, left of points at x = 10, it turns by
// 90 degrees, and at x = 11 by -90. The measurement runs along the dimension line: (0,0) and (4,3)
// are 5 apart, but a horizontal line measures 4.
INSTANTIATE_TEST_SUITE_P(
    Sides, DimensionLayout,
    testing::Values(DimensionRow{"left_of_the_points_reads_upwards", Dim({9, 0}, {9, 8}, {10, 0}, {10, 8}), 8, 90, {9, 4}},
                    DimensionRow{"right_of_the_points_reads_downwards", Dim({11, 0}, {11, 8}, {10, 0}, {10, 8}), 8, -90, {11, 4}},
                    DimensionRow{"above_the_points_reads_along", Dim({0, 9}, {20, 9}, {0, 1}, {20, 1.5}), 20, 0, {10, 9}},
                    DimensionRow{"text_gap_in_paper_mm", Dim({0, 9}, {20, 9}, {0, 1}, {20, 1.5}, 2.0), 20, 0, {10, 9.5}},
                    DimensionRow{"slanted_points_measure_their_projection", Dim({0, 5}, {4, 5}, {0, 0}, {4, 3}), 4, 0, {2, 5}}),
    table::RowName());

// A drawing is recorded first, so the 0 comes from the file name and not from having nothing to
// save. The names cover two extensions that are refused and a name without one.
TEST(CadControl, SaveFileRefusesFormatsItCannotWrite)
{
    CT_Lm4Gen7 c;
    RecordSampleDrawing(c, true);
    EXPECT_EQ(c.SaveFile("/tmp/never-written.dwf"), 0);
    EXPECT_EQ(c.SaveFile("/tmp/never-written.txt"), 0);
    EXPECT_EQ(c.SaveFile("/tmp/no-extension"), 0);
}

}  // namespace
