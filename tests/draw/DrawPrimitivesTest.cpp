// What each drawing primitive sends to the CAD control, in order, and what
// it leaves on the device context.

#include <gtest/gtest.h>

#include <functional>

#include "platform/cad/CT_Lm4Gen7.h"
#include "tests/draw/SectionPicture.h"
#include "tests/support/CadRecord.h"
#include "tests/support/ImageInk.h"
#include "tests/support/TableRow.h"

namespace {

using Dataset::CVertex;

// A CAD rendering of the 100 m by 30 m section: 0.2 m per paper millimetre,
// the paper point (60, 222) is the world point (0, 0), no paper offset.
struct CadTarget : SectionPicture {
    CT_Lm4Gen7 control;

    CadTarget() : SectionPicture({400, 300})
    {
        // The order matters: the control is attached before Layout and SetupCadLayers, and the
        // layers exist before one of them is selected by name. The selected row gives the "L3 P8"
        // at the start of the expected lines.
        ctx.SetCadControl(&control);
        ctx.Layout();
        ctx.SetupCadLayers();
        ctx.SelectLayer("旗上げ");
    }
};

// An aggregate: the string that opens each initializer goes to the table::Row base, and
// table::RowName() names the tests from the rows. An empty elements list means the control must
// receive nothing.
struct PrimitiveRow : table::Row {
    int mode;
    std::function<void(CDrawContext&)> draw;
    std::vector<std::string> elements;  // cadrecord lines, on layer 3 with pen 8
};

class CadOutput : public testing::TestWithParam<PrimitiveRow> {};

TEST_P(CadOutput, SendsTheElementsInOrder)
{
    CadTarget t;
    t.ctx.SetWorldMode(GetParam().mode);
    GetParam().draw(t.ctx);
    t.control.EndDrawing();
    EXPECT_EQ(cadrecord::Elements(t.control.Drawing()), GetParam().elements);
}

using V = CVertex;
// Left open, with no repeat of the first point, so the rows can show that neither polyline nor
// polygon adds a closing point. It is 10 m wide, which keeps its hatch at level 0.
const std::vector<CVertex> kTriangle{{10, 0}, {20, 0}, {15, 5}};

// Paper points convert as x = (px - 60) * 0.2 and y = (py - 222) * 0.2, so (110, 272) becomes (10,
// 10). The offset of the length dimension is added in metres: 10 - 3 puts the dimension line at x
// = 7. The last number of a text line combines its TA_ flags, such as TA_RIGHT (2) and TA_BOTTOM
// (8) for 10.
INSTANTIATE_TEST_SUITE_P(
    Primitives, CadOutput,
    testing::Values(
        PrimitiveRow{"line_in_paper_mode_goes_through_world", MODE_PAPER,
                     [](CDrawContext& c) { c.DrawLine(V(60, 222), V(110, 272)); }, {"L3 P8 polyline (0,0) (10,10)"}},
        PrimitiveRow{"line_in_world_mode", MODE_WORLD, [](CDrawContext& c) { c.DrawLine(V(1, 2), V(3, 4)); },
                     {"L3 P8 polyline (1,2) (3,4)"}},
        PrimitiveRow{"dot_stays_on_the_screen", MODE_WORLD, [](CDrawContext& c) { c.DrawDot(V(1, 2), 3, 0xFF); }, {}},
        PrimitiveRow{"rectangle_is_a_closed_polyline_of_five", MODE_PAPER,
                     [](CDrawContext& c) { c.DrawRect(V(60, 222), V(110, 272)); },
                     {"L3 P8 polyline (0,0) (10,0) (10,10) (0,10) (0,0)"}},
        PrimitiveRow{"polyline_of_one_point_sends_nothing", MODE_WORLD,
                     [](CDrawContext& c) { c.DrawPolyline(std::vector<V>{V(1, 1)}, true); }, {}},
        PrimitiveRow{"polyline_without_its_flag_sends_nothing", MODE_WORLD,
                     [](CDrawContext& c) { c.DrawPolyline(kTriangle, false); }, {}},
        PrimitiveRow{"polyline_is_not_closed", MODE_WORLD, [](CDrawContext& c) { c.DrawPolyline(kTriangle, true); },
                     {"L3 P8 polyline (10,0) (20,0) (15,5)"}},
        PrimitiveRow{"polygon_of_a_triangle_sends_three_points", MODE_WORLD,
                     [](CDrawContext& c) { c.DrawPolygon(kTriangle); }, {"L3 P8 polyline (10,0) (20,0) (15,5)"}},
        PrimitiveRow{"hatch_over_45_m_has_level_2_then_its_outline", MODE_WORLD,
                     [](CDrawContext& c) { c.DrawHatch(std::vector<V>{V(0, 0), V(45, 0), V(45, 5), V(0, 5)}); },
                     {"L3 P8 hatch 2 2 0.5 0 (0,0) (45,0) (45,5) (0,5)", "L3 P8 polyline (0,0) (45,0) (45,5) (0,5)"}},
        PrimitiveRow{"hatch_under_20_m_has_level_0", MODE_WORLD, [](CDrawContext& c) { c.DrawHatch(kTriangle); },
                     {"L3 P8 hatch 2 0 0.5 0 (10,0) (20,0) (15,5)", "L3 P8 polyline (10,0) (20,0) (15,5)"}},
        PrimitiveRow{"paper_text_takes_the_cad_factor_and_twice_its_width", MODE_PAPER,
                     [](CDrawContext& c) {
                         // The height is 5 * 0.8 = 4; the width is doubled and takes the same
                         // factor, 2.5 * 2 * 0.8 = 4.
                         c.cadTextFactor = 0.8;
                         c.DrawText(V(110, 272), "杭", V(5, 2.5), 0, TA_BOTTOM | TA_CENTER, true);
                     },
                     {"L3 P8 text \"杭\" (10,10) 4 4 0 0 14"}},
        PrimitiveRow{"world_text_keeps_its_size", MODE_WORLD,
                     [](CDrawContext& c) {
                         // The factor is set here as well to show that world mode leaves it out:
                         // the height stays 3.5 instead of 2.8, while the width still doubles from
                         // 1.75 to 3.5. The angle 900 is in tenths of a degree and goes out as pi
                         // / 2 radians.
                         c.cadTextFactor = 0.8;
                         c.DrawText(V(10, 10), "A=72.5m2", V(3.5, 1.75), 900, TA_BOTTOM | TA_LEFT, true);
                     },
                     {"L3 P8 text \"A=72.5m2\" (10,10) 3.5 3.5 0 1.570796327 8"}},
        PrimitiveRow{"text_without_its_flag_stays_on_the_screen", MODE_WORLD,
                     [](CDrawContext& c) { c.DrawText(V(10, 10), "x", V(3.5, 1.75), 0, 0, false); }, {}},
        PrimitiveRow{"number_rounds_value_and_size", MODE_WORLD,
                     [](CDrawContext& c) { c.DrawNumber(V(1, 2), 3.14159, 2, V(2.504, 1.2549), 0, TA_RIGHT | TA_BOTTOM); },
                     {"L3 P8 text \"3.14\" (1,2) 2.5 2.5 0 0 10"}},
        PrimitiveRow{"unset_number_draws_nothing", MODE_WORLD,
                     [](CDrawContext& c) { c.DrawNumber(V(1, 2), UNSET_VALUE, 2, V(2.5, 1.25), 0, 0); }, {}},
        PrimitiveRow{"length_dimension", MODE_PAPER,
                     [](CDrawContext& c) { c.DrawDimension(V(110, 222), V(110, 272), -3.0, "10.0", V(2.4, 1.2)); },
                     {"L3 P8 dimension (7,0)-(7,10) (10,0) (10,10) 2 1 66 0.2 0.2 1 0 1.8 \"10.0\" 1 0 1 0 0"}},
        PrimitiveRow{"pitch_dimension_in_world_mode", MODE_WORLD,
                     [](CDrawContext& c) { c.DrawDimensionW(V(10, 5), V(20, 6), 12, "5@2000=10000mm", V(3.5, 3.5)); },
                     {"L3 P8 dimension (10,12)-(20,12) (10,5) (20,6) 2 1 66 2.5 5.5 2 0 3.5 \"5@2000=10000mm\" 1 0 1 0 0"}},
        PrimitiveRow{"pitch_dimension_in_paper_mode", MODE_PAPER,
                     [](CDrawContext& c) { c.DrawDimensionW(V(110, 222), V(160, 222), 272, "t", V(5, 2.5)); },
                     {"L3 P8 dimension (10,10)-(20,10) (10,0) (20,0) 2 1 66 2.5 5.5 2 0 2.5 \"t\" 1 0 1 0 0"}}),
    table::RowName());

TEST(DrawPrimitives, DimensionsGoToTheCadOutputOnly)
{
    CadTarget t;
    t.ctx.DrawDimension(CVertex(110, 222), CVertex(110, 272), -3.0, "10.0", CVertex(2.4, 1.2));
    t.ctx.DrawDimensionW(CVertex(110, 222), CVertex(160, 222), 272, "t", CVertex(5, 2.5));
    // Ink adds up on the one image, so this count has to come before the line below, which proves
    // that the image can take ink at all.
    EXPECT_EQ(ink::Count(t.image, t.image.rect()), 0);
    t.ctx.DrawLine(CVertex(110, 222), CVertex(160, 272));
    EXPECT_GT(ink::Count(t.image, t.image.rect()), 0) << "other primitives draw on both targets";
}

// A screen of 1 mm per pixel: paper (x, y) is the pixel (x, 300 - y).
struct Screen {
    CDrawContext ctx;
    // Declared before dc, because dc is built on it and members are initialised in declaration
    // order.
    QImage image = ink::White(400, 300);
    DeviceContext dc{image};

    Screen()
    {
        ctx.SetDC(&dc);
        ctx.clientSize = {400, 300};
        ctx.zoom = 1;
        ctx.centre = CVertex(200, 150);
    }
};

TEST(DrawPrimitives, DimensionOnTheScreenTurnsItsTextByTheSideOfTheOffset)
{
    // The measured line is vertical at x = 200, so the offsets put the dimension line at x = 180
    // and x = 220. Each time the text is expected on the side away from the measured line.
    for (const double offset : {-20.0, 20.0}) {
        Screen s;
        s.dc.SetBkMode(TRANSPARENT);
        s.ctx.DrawDimension(CVertex(200, 100), CVertex(200, 200), offset, "10.0", CVertex(12, 6));
        const int lineX = 200 + static_cast<int>(offset);
        EXPECT_GT(ink::Count(s.image, QRect(lineX, 101, 1, 98)), 90) << "no dimension line at " << offset;
        // Bottom-aligned on the line: turned up (offset < 0) the text lies left
        // of it, turned down right of it.
        const QRect side = offset < 0 ? QRect(0, 110, lineX - 1, 80) : QRect(lineX + 2, 110, 400, 80);
        // Both strips skip the pixel columns next to the line and cover rows 110 to 189 only, so
        // neither the line itself nor anything drawn at the end rows 100 and 200 counts as text.
        const QRect other = offset < 0 ? QRect(lineX + 2, 110, 400, 80) : QRect(0, 110, lineX - 1, 80);
        EXPECT_GT(ink::Count(s.image, side), 20) << offset;
        EXPECT_EQ(ink::Count(s.image, other), 0) << offset;
    }
}

TEST(DrawPrimitives, TextBelowOnePixelStillMarksItsPlace)
{
    Screen s;
    s.ctx.zoom = 100;  // 100 mm per pixel: a 3.5 mm text is far below a pixel
    s.ctx.centre = CVertex(20000, 15000);
    s.ctx.DrawText(CVertex(20000, 15000), "杭杭杭杭杭杭", CVertex(3.5, 1.75), 0, TA_LEFT | TA_TOP, false);
    EXPECT_EQ(s.dc.GetFont().height, 0) << "the font is put back";
    DcFont used;
    used.face = "ＭＳ ゴシック";
    used.height = 1;
    used.width = 1;
    s.dc.SelectFont(used);
    EXPECT_EQ(s.dc.GetTextExtent("AB").cx, 2) << "one pixel per half-width character";
}

// Unlike the font and the brush, the alignment is not put back after drawing. Whoever writes text
// on the same device context afterwards has to set its own.
TEST(DrawPrimitives, TextAlignmentIsLeftOnTheDeviceContext)
{
    Screen s;
    s.ctx.DrawText(CVertex(10, 10), "a", CVertex(5, 2.5), 0, TA_RIGHT | TA_BASELINE, false);
    EXPECT_EQ(s.dc.GetTextAlign(), TA_RIGHT | TA_BASELINE);
}

TEST(DrawPrimitives, DotIsFilledWithItsColourAndLeavesTheBrush)
{
    Screen s;
    // Colours are COLORREF values with red in the low byte, so 0x0000FF is red. Paper (100, 100)
    // is the pixel (100, 300 - 100 = 200), the middle of the dot.
    s.ctx.DrawDot(CVertex(100, 100), 4, 0x0000FF);
    EXPECT_TRUE(ink::Near(Qt::red)(s.image.pixel(100, 200)));
    EXPECT_EQ(s.dc.GetBrush(), DcBrush{}) << "the previous brush is put back";
}

}  // namespace
