// The coordinate mappings, the sheet layout and fitting, zoom and pan, and the
// paper-and-scale labels of the drawing context.

#include <gtest/gtest.h>

#include <cmath>

#include "draw/DrawContext.h"
#include "platform/cad/CT_Lm4Gen7.h"
#include "tests/support/TableRow.h"

namespace {

using Dataset::CVertex;

// The 100 m by 30 m section of several cases below: scale 200, drawing
// 560 by 392 mm, 0.2 m per paper millimetre, band 222 mm high.
CDrawContext Section100By30(PixelSize client = {800, 600})
{
    // The order matters: SetWorldRange works out the drawing size, and Fit needs that size and the
    // client size for its zoom. In numbers, 100 m at 0.2 m per millimetre is 500 mm, plus the left
    // margin of 60 makes 560. The 30 m of height take 150 mm above the band, from 222 to 372,
    // which leaves 20 mm at the top.
    CDrawContext ctx;
    ctx.clientSize = client;
    ctx.SetWorldRange(CVertex(0, 0), CVertex(100, 30));
    ctx.Fit();
    return ctx;
}

// The CopySettings test further down compares against several of these values to tell what was not
// copied, so changing a default here affects it too.
TEST(DrawContext, FreshContextHasTheConstructionValues)
{
    const CDrawContext ctx;
    EXPECT_EQ(ctx.scale, 10);
    EXPECT_EQ(ctx.scaleIndex, -1);
    EXPECT_EQ(ctx.paper, PAPER_A1);
    EXPECT_EQ(ctx.size.x, 702);
    EXPECT_EQ(ctx.size.y, 440);
    EXPECT_EQ(ctx.margin.x, 60);
    EXPECT_EQ(ctx.margin.y, 140);
    EXPECT_EQ(ctx.zoom, 1.0);
    EXPECT_EQ(ctx.mode, MODE_PAPER);
    EXPECT_EQ(ctx.layerPrefix, 1);
    EXPECT_EQ(ctx.cadOriginX, 50.0);
    EXPECT_EQ(ctx.quantityTitleWidth, 120.0);
    EXPECT_EQ(ctx.dc, nullptr);
    EXPECT_EQ(ctx.cadControl, nullptr);
    for (int on : ctx.layerOn)
        EXPECT_EQ(on, 1);
    // Range and centre stay unset until SetWorldRange and Fit have run.
    EXPECT_FALSE(ctx.worldMin.IsValid());
    EXPECT_FALSE(ctx.centre.IsValid());
}

struct ScaleRow : table::Row {
    double width;  // of the world range, m
    int paper;
    double scale;
};

class ChooseScale : public testing::TestWithParam<ScaleRow> {};

TEST_P(ChooseScale, TakesTheFirstStepAboveTheNeededScale)
{
    CDrawContext ctx;
    // The range is written straight into the fields so that the layout of SetWorldRange plays no
    // part in the result.
    ctx.worldMin = CVertex(0, 0);
    ctx.worldMax = CVertex(GetParam().width, 10);
    // The tolerance covers the rounded row of the table: 2200 m over 841 mm is 2615.93, entered as
    // 2615.9.
    EXPECT_NEAR(ctx.ChooseScale(GetParam().paper), GetParam().scale, 0.05);
}

// The needed scale is the width over the paper width. On A1, 100 m over 0.841 m is 118.9, so 200
// is the first step above it. The step must be greater, not equal: 841 m needs exactly 1000 and
// gets 2500. Zero width needs 0 and so gets the first step, 10.
INSTANTIATE_TEST_SUITE_P(
    Sections, ChooseScale,
    testing::Values(ScaleRow{"hundred_metres_on_a1_is_1_to_200", 100, PAPER_A1, 200},
                    ScaleRow{"exactly_1_to_1000_takes_the_next_step", 841, PAPER_A1, 2500},
                    ScaleRow{"beyond_the_list_keeps_the_needed_scale", 2200, PAPER_A1, 2615.9},
                    ScaleRow{"exactly_1_to_10_takes_1_to_20", 8.41, PAPER_A1, 20},
                    ScaleRow{"a4_is_narrower", 100, PAPER_A4, 500},
                    ScaleRow{"no_width_is_1_to_10", 0, PAPER_A1, 10}),
    table::RowName());

struct LayoutRow : table::Row {
    CVertex lowerLeft, upperRight;
    bool cad;
    CVertex size, margin, paperOffset, cadOffset;
};

class Layout : public testing::TestWithParam<LayoutRow> {};

TEST_P(Layout, SizesTheDrawingFromTheA1Scale)
{
    const LayoutRow& row = GetParam();
    CT_Lm4Gen7 control;
    CDrawContext ctx;
    ctx.paper = PAPER_A3;  // the layout ignores the paper
    // The control has to be set before SetWorldRange, because the layout picks its offsets by
    // whether there is a CAD target.
    if (row.cad)
        ctx.SetCadControl(&control);
    ctx.SetWorldRange(row.lowerLeft, row.upperRight);
    EXPECT_NEAR(ctx.size.x, row.size.x, 1e-9);
    EXPECT_NEAR(ctx.size.y, row.size.y, 1e-9);
    EXPECT_NEAR(ctx.margin.x, row.margin.x, 1e-9);
    EXPECT_NEAR(ctx.margin.y, row.margin.y, 1e-9);
    EXPECT_NEAR(ctx.paperOffset.x, row.paperOffset.x, 1e-9);
    EXPECT_NEAR(ctx.paperOffset.y, row.paperOffset.y, 1e-9);
    // Compared exactly because these are either plain constants or the unset value, which is a
    // marker and not a measurement.
    EXPECT_EQ(ctx.cadOffset.x, row.cadOffset.x);
    EXPECT_EQ(ctx.cadOffset.y, row.cadOffset.y);
    EXPECT_EQ(ctx.scale, 10) << "the layout must not write the CAD scale";
}

const double U = UNSET_VALUE;
// Without a CAD target the drawing is centred on A1, 841 by 594 mm: (841 - 560) / 2 = 140.5 and
// (594 - 392) / 2 = 101, and the CAD offset stays unset. In the tall section 60 m take 300 of the
// 392 mm, which leaves too little for the band, so its minimum of 140 applies.
INSTANTIATE_TEST_SUITE_P(
    Ranges, Layout,
    testing::Values(LayoutRow{"hundred_by_thirty", {0, 0}, {100, 30}, false, {560, 392}, {60, 222}, {140.5, 101}, {U, U}},
                    LayoutRow{"tall_section_keeps_a_band_of_140", {0, 0}, {100, 60}, false, {560, 392}, {60, 140}, {140.5, 101}, {U, U}},
                    LayoutRow{"cad_target_puts_no_offset_on_paper", {0, 0}, {100, 30}, true, {560, 392}, {60, 222}, {0, 0}, {50, 10}},
                    LayoutRow{"offset_range_is_sized_by_its_extent", {1000, 200}, {1100, 230}, false, {560, 392}, {60, 222}, {140.5, 101}, {U, U}}),
    table::RowName());

TEST(DrawContext, FitShowsTheWholeDrawingWithATenthToSpare)
{
    const CDrawContext ctx = Section100By30({800, 600});
    // Zoom is in paper millimetres per pixel, so the larger quotient, 0.7 against 0.653, is the
    // one that makes both directions fit. With the tenth added, 560 mm take about 727 of the 800
    // pixels.
    EXPECT_DOUBLE_EQ(ctx.zoom, 1.1 * 0.7);  // 560 / 800 is tighter than 392 / 600
    EXPECT_EQ(ctx.centre.x, 280);
    EXPECT_EQ(ctx.centre.y, 196);
    EXPECT_FALSE(ctx.IsZoomed());
}

TEST(DrawContext, FitOnASurfaceOfNoSizeSendsEveryPointToTheMiddle)
{
    CDrawContext ctx = Section100By30({0, 0});
    // Dividing the drawing size by a zero client size gives infinity. Any finite distance from the
    // centre divided by that is zero, so each point falls on half the client size, here 0.
    EXPECT_TRUE(std::isinf(ctx.zoom));
    ctx.clientSize = {0, 0};
    EXPECT_EQ(ctx.PaperToScreen(CVertex(12, 34)), (PixelPoint{0, 0}));
}

struct MappingRow : table::Row {
    CVertex paper;
    PixelPoint screen;
};

class PaperToScreen : public testing::TestWithParam<MappingRow> {};

// Surface 801 by 600 (odd width), zoom 0.5 mm per pixel, centre (351, 220).
CDrawContext HalfMillimetrePixels()
{
    CDrawContext ctx = Section100By30({801, 600});
    // Set after the fit on purpose: zoom and centre from Fit are replaced by round values that
    // make the expected pixels easy to work out by hand.
    ctx.zoom = 0.5;
    ctx.centre = CVertex(351, 220);
    return ctx;
}

TEST_P(PaperToScreen, TruncatesEachQuotientTowardZero)
{
    const CDrawContext ctx = HalfMillimetrePixels();
    EXPECT_EQ(ctx.PaperToScreen(GetParam().paper), GetParam().screen);
}

INSTANTIATE_TEST_SUITE_P(
    Points, PaperToScreen,
    testing::Values(MappingRow{"centre_is_the_middle_pixel", {351, 220}, {400, 300}},
                    MappingRow{"paper_y_up_is_screen_y_down", {361, 230}, {420, 280}},
                    MappingRow{"small_negative_offset_truncates_to_zero", {350.7, 219.7}, {400, 300}},
                    MappingRow{"negative_quotient_truncates_up", {349.2, 221.2}, {397, 298}},
                    MappingRow{"lower_left_corner", {0, 0}, {-302, 740}}),
    table::RowName());

TEST(DrawContext, ScreenToPaperUsesExactHalves)
{
    const CDrawContext ctx = HalfMillimetrePixels();
    const CVertex p = ctx.ScreenToPaper({400, 300});
    // Pixel 400 is half a pixel left of the exact middle, and half a pixel is 0.25 mm at this
    // zoom. The way to the screen uses 400 as the middle instead, so the two mappings are not
    // exact inverses on an odd width.
    EXPECT_DOUBLE_EQ(p.x, 351 - 0.25);  // 801 / 2 is 400.5
    EXPECT_DOUBLE_EQ(p.y, 220);
}

// The bound adds up two errors: truncation loses up to one pixel, and the odd width shifts x by
// another half. The uneven steps run over both sides of the centre and so hit many different
// fractions.
TEST(DrawContext, PaperToScreenAndBackStaysWithinOneAndAHalfPixels)
{
    const CDrawContext ctx = HalfMillimetrePixels();
    for (double x = -50; x < 800; x += 13.37) {
        for (double y = -20; y < 500; y += 17.71) {
            const CVertex back = ctx.ScreenToPaper(ctx.PaperToScreen(CVertex(x, y)));
            EXPECT_LT(std::abs(back.x - x), 1.5 * ctx.zoom) << x << "," << y;
            EXPECT_LT(std::abs(back.y - y), 1.5 * ctx.zoom) << x << "," << y;
        }
    }
}

TEST(DrawContext, WorldAndPaperMapWithoutVerticalExaggeration)
{
    const CDrawContext ctx = Section100By30();
    EXPECT_DOUBLE_EQ(ctx.GetWorldPerPaper(), 0.2);
    const CVertex p = ctx.WorldToPaper(CVertex(50, 15));
    // 50 m are 250 mm, plus the left margin of 60; on y, 15 m are 75 mm, plus the band of 222.
    EXPECT_DOUBLE_EQ(p.x, 310);
    EXPECT_DOUBLE_EQ(p.y, 297);
    const CVertex w = ctx.PaperToWorld(p);
    EXPECT_DOUBLE_EQ(w.x, 50);
    EXPECT_DOUBLE_EQ(w.y, 15);
    const CVertex c = ctx.PaperToCad(CVertex(60, 222));
    // The lower left corner of the section, right of the margin and on top of the band, is the
    // origin in CAD coordinates.
    EXPECT_DOUBLE_EQ(c.x, 0);
    EXPECT_DOUBLE_EQ(c.y, 0);
    CVertex labelled(3, 4);
    labelled.label = "A";
    EXPECT_EQ(ctx.WorldToCad(labelled).label, "A") << "the CAD point of a world point is the point itself";
    EXPECT_EQ(ctx.WorldToScreen(CVertex(50, 15)), ctx.PaperToScreen(p));
}

TEST(DrawContext, WorldRangeOfNoWidthGivesWorldPointsNoPlaceOnTheSurface)
{
    CDrawContext ctx;
    ctx.clientSize = {800, 600};
    ctx.SetWorldRange(CVertex(5, 0), CVertex(5, 30));
    ctx.Fit();
    const PixelPoint s = ctx.WorldToScreen(CVertex(5, 10));
    // Either axis may be the one that runs off, since it only matters that the point cannot land
    // on the visible surface.
    EXPECT_TRUE(s.x < -100000 || s.x > 100000 || s.y < -100000 || s.y > 100000) << s.x << "," << s.y;
    // The centre has no offset from itself, so it falls on half of 800 by 600 whatever the world
    // range is.
    EXPECT_EQ(ctx.PaperToScreen(ctx.centre), (PixelPoint{400, 300})) << "paper content still has its place";
}

TEST(DrawContext, ZoomKeepsThePointUnderTheCursor)
{
    CDrawContext ctx = Section100By30();
    const double start = ctx.zoom;
    // Away from the middle of the surface on purpose: there the centre has to move with the zoom
    // to hold the point under the cursor.
    const PixelPoint cursor{123, 456};
    const CVertex under = ctx.ScreenToPaper(cursor);
    ctx.ZoomAt(120, cursor);
    EXPECT_DOUBLE_EQ(ctx.zoom, start / 1.128);
    EXPECT_NEAR(ctx.ScreenToPaper(cursor).x, under.x, 1e-9);
    EXPECT_NEAR(ctx.ScreenToPaper(cursor).y, under.y, 1e-9);
    ctx.ZoomAt(-120, cursor);
    // The factors 1.128 and 0.888 multiply to about 1.0017, so a notch each way leaves the zoom
    // slightly smaller than it was.
    EXPECT_NEAR(ctx.zoom, start / (1.128 * 0.888), 1e-12) << "a notch back does not undo a notch forward";
    EXPECT_NEAR(ctx.ScreenToPaper(cursor).x, under.x, 1e-9);
    EXPECT_NEAR(ctx.ScreenToPaper(cursor).y, under.y, 1e-9);
    EXPECT_TRUE(ctx.IsZoomed());
}

TEST(DrawContext, AccumulatedWheelDeltaNeverTurnsTheZoomOver)
{
    for (short delta : {short(-1008), short(-5000), short(-32768)}) {
        CDrawContext ctx = Section100By30();
        ctx.ZoomAt(delta, {10, 10});
        EXPECT_GT(ctx.zoom, 0) << delta;
        EXPECT_TRUE(std::isfinite(ctx.zoom)) << delta;
    }
}

// BeginPan has no effect while the fitted view is unchanged, so the Pan after it must not move the
// centre.
TEST(DrawContext, PanNeedsAZoomFirst)
{
    CDrawContext ctx = Section100By30();
    const CVertex centre = ctx.centre;
    ctx.BeginPan({100, 100});
    ctx.Pan({150, 150});
    EXPECT_FALSE(ctx.IsPanning());
    EXPECT_EQ(ctx.centre.x, centre.x);
    EXPECT_EQ(ctx.centre.y, centre.y);
}

TEST(DrawContext, PannedPictureFollowsTheCursor)
{
    CDrawContext ctx = Section100By30();
    // Without this step BeginPan would be ignored, as the test above shows.
    ctx.ZoomAt(120, {400, 300});
    const CVertex grabbed = ctx.ScreenToPaper({100, 100});
    ctx.BeginPan({100, 100});
    ctx.Pan({130, 80});
    EXPECT_TRUE(ctx.IsPanning());
    // The paper point grabbed at (100, 100) has to be under the cursor at its new place, so the
    // centre moves against the drag, by 30 pixels' worth of paper on x.
    EXPECT_NEAR(ctx.ScreenToPaper({130, 80}).x, grabbed.x, 1e-9);
    EXPECT_NEAR(ctx.ScreenToPaper({130, 80}).y, grabbed.y, 1e-9);
    ctx.EndPan({130, 80});
    EXPECT_FALSE(ctx.IsPanning());
    const CVertex kept = ctx.centre;
    // A far jump of the cursor, so that a pan still going on would shift the centre visibly.
    ctx.Pan({0, 0});
    EXPECT_EQ(ctx.centre.x, kept.x) << "no pan after its end";
}

struct LabelRow : table::Row {
    int paper;
    int scaleIndex;
    double scale;
    const char* label;
    double textScale;
};

class PaperScaleLabel : public testing::TestWithParam<LabelRow> {};

TEST_P(PaperScaleLabel, NamesPaperAndScale)
{
    CDrawContext ctx;
    ctx.paper = GetParam().paper;
    ctx.scaleIndex = GetParam().scaleIndex;
    ctx.scale = GetParam().scale;
    EXPECT_EQ(ctx.GetPaperScaleLabel(), GetParam().label);
    EXPECT_DOUBLE_EQ(ctx.GetTextScale(), GetParam().textScale);
}

// The text scale is the scale over 100, so 1:250 gives 2.5. A valid index wins over the scale
// value, as the first row shows with 1000 beside it. An unknown scale falls back to 1.0. The
// scales known here include 5000, although ChooseScale does not offer it: it returns 2615.9 for
// 2200 m.
INSTANTIATE_TEST_SUITE_P(
    Settings, PaperScaleLabel,
    testing::Values(LabelRow{"index_names_the_scale", PAPER_A2, 2, 1000, "(A2)S=1:250", 2.5},
                    LabelRow{"without_index_the_scale_value", PAPER_A1, -1, 2000, "(A1)S=1:2000", 20},
                    LabelRow{"scale_outside_the_list_gives_the_paper_only", PAPER_A1, -1, 300, "(A1)", 1.0},
                    LabelRow{"paper_outside_the_list_gives_the_scale_only", 7, 8, 10, "S=1:10", 0.1},
                    LabelRow{"a4_at_1_to_5000", PAPER_A4, -1, 5000, "(A4)S=1:5000", 50}),
    table::RowName());

TEST(DrawContext, AnnotationScaleIsAtMostOne)
{
    CDrawContext ctx = Section100By30();
    EXPECT_DOUBLE_EQ(ctx.GetAnnotationScale(), 1.0);  // 0.2 * 560 / 100 = 1.12
    ctx.SetWorldRange(CVertex(0, 0), CVertex(1000, 30));
    // For 1000 m the layout takes 1:2500, so the drawing is 400 + 60 = 460 mm wide and the factor
    // is 0.2 * 460 / 1000 = 0.092, well under the limit of one.
    EXPECT_NEAR(ctx.GetAnnotationScale(), 0.2 * ctx.size.x / 1000, 1e-12);
    EXPECT_LT(ctx.GetAnnotationScale(), 1.0);
}

// Each source field is given a value that differs from the construction value, so a copied field
// and one left alone cannot look the same in the target. A new field in the context needs a
// decision on which group it belongs to.
TEST(DrawContext, CopySettingsLeavesModeTargetsTableAndPanning)
{
    CT_Lm4Gen7 control;
    CDrawContext source = Section100By30();
    source.paper = PAPER_A3;
    source.scale = 500;
    source.scaleIndex = 1;
    source.cadTextFactor = 0.4;
    source.layerOn[3] = 0;
    source.layerPrefix = 3;
    source.mode = MODE_WORLD;
    source.cadOriginX = 77;
    source.SetCadControl(&control);
    source.panning = true;
    source.layerTable.formatCode = FORMAT_DXF;

    CDrawContext target;
    target.CopySettings(source);
    EXPECT_EQ(target.size.x, source.size.x);
    EXPECT_EQ(target.zoom, source.zoom);
    EXPECT_EQ(target.centre.x, source.centre.x);
    EXPECT_EQ(target.clientSize, source.clientSize);
    EXPECT_EQ(target.paper, PAPER_A3);
    EXPECT_EQ(target.scale, 500);
    EXPECT_EQ(target.cadTextFactor, 0.4);
    EXPECT_EQ(target.layerOn[3], 0);
    EXPECT_EQ(target.layerPrefix, 3);
    EXPECT_EQ(target.paperOffset.x, source.paperOffset.x);

    // From here on the target must still hold its construction values.
    EXPECT_EQ(target.mode, MODE_PAPER);
    EXPECT_EQ(target.cadOriginX, 50);
    EXPECT_EQ(target.cadControl, nullptr);
    EXPECT_FALSE(target.panning);
    // As the index stays behind, the target goes by the copied scale value when it names its
    // scale.
    EXPECT_EQ(target.scaleIndex, -1);
    EXPECT_EQ(target.layerTable.formatCode, FORMAT_LMV);

    // The copy constructor, unlike CopySettings, takes the mode and the target pointers too, so
    // both contexts then draw into the same control.
    const CDrawContext copy(source);
    EXPECT_EQ(copy.cadControl, &control) << "a copy draws to the same targets";
    EXPECT_EQ(copy.mode, MODE_WORLD);
}

TEST(DrawContext, SetWorldModeReturnsThePreviousMode)
{
    CDrawContext ctx;
    EXPECT_EQ(ctx.SetWorldMode(MODE_WORLD), MODE_PAPER);
    EXPECT_EQ(ctx.SetWorldMode(MODE_PAPER), MODE_WORLD);
    {
        // The guard puts back the mode it found when the block ends, so world mode cannot leak
        // into what follows.
        ScopedMode world(ctx, MODE_WORLD);
        EXPECT_EQ(ctx.mode, MODE_WORLD);
    }
    EXPECT_EQ(ctx.mode, MODE_PAPER);
}

}  // namespace
