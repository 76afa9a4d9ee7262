// The sheet outline, a hatched area and Japanese texts of every alignment
// drawn through the context onto an image: ink where the mappings put it.
// The picture is written beside the test's build files for a person to look at.

#include <gtest/gtest.h>

#include "tests/draw/SectionPicture.h"
#include "tests/support/TableRow.h"

namespace {

using Dataset::CVertex;

const QColor GREY(128, 128, 128);

struct Picture : SectionPicture {
    // A strip one pixel high with both ends counted, hence the + 1. The tolerance of 10 admits
    // slightly blended greys.
    int GreyAlongRow(int y, int x0, int x1) { return ink::Count(image, QRect(x0, y, x1 - x0 + 1, 1), ink::Near(GREY, 10)); }
    int GreyAlongColumn(int x, int y0, int y1) { return ink::Count(image, QRect(x, y0, 1, y1 - y0 + 1), ink::Near(GREY, 10)); }
};

TEST(RenderedSheet, OutlineDotsTheDrawingTheBandAndTheStrip)
{
    Picture p;
    p.ctx.DrawSheetOutline();
    // Paper y runs up and screen y runs down: a is the lower left corner with the larger y, b the
    // upper right with the smaller, so the height is a.y - b.y.
    const PixelPoint a = p.ctx.PaperToScreen(CVertex(0, 0)), b = p.ctx.PaperToScreen(p.ctx.size),
                     band = p.ctx.PaperToScreen(CVertex(p.ctx.size.x, p.ctx.margin.y)),
                     strip = p.ctx.PaperToScreen(p.ctx.margin);
    ink::SaveForLooking(p.image, "sheet_outline.png");
    const int width = b.x - a.x, height = a.y - b.y;
    // A dotted line is ink every other pixel.
    EXPECT_GT(p.GreyAlongColumn(a.x, b.y, a.y), height * 2 / 5) << "left edge of the drawing";
    EXPECT_GT(p.GreyAlongColumn(b.x, b.y, a.y), height * 2 / 5) << "right edge of the drawing";
    EXPECT_GT(p.GreyAlongRow(b.y + 1, a.x, b.x), width * 2 / 5) << "top edge of the drawing";
    EXPECT_GT(p.GreyAlongRow(band.y + 1, a.x, b.x), width * 2 / 5) << "top of the bottom band";
    EXPECT_GT(p.GreyAlongColumn(strip.x, b.y, strip.y), (strip.y - b.y) * 2 / 5) << "right edge of the scale strip";
    // Begins 3 pixels under the top of the band and ends 2 above the lower edge, so that the lines
    // crossing there are not counted.
    EXPECT_LT(p.GreyAlongColumn(strip.x, band.y + 3, a.y - 2), 3) << "the strip stops at the band";
    EXPECT_EQ(p.GreyAlongRow(b.y - 3, 0, 999), 0) << "nothing above the drawing";
    // Nothing was selected before the call, so the default pen must be back.
    EXPECT_EQ(p.dc.GetPen(), DcPen{}) << "the previous pen is put back";
}

TEST(RenderedSheet, HatchIsCrossedLinesInsideTheArea)
{
    Picture p;
    p.dc.SelectPen(DcPen::Solid(1, 0x808080));
    p.dc.SelectBrush(DcBrush::Hatched(HS_CROSS, 0x808080));
    // Leaves the gaps between the hatch lines unpainted, so they keep the white of the picture.
    p.dc.SetBkMode(TRANSPARENT);
    const std::vector<CVertex> area{{20, 5}, {60, 5}, {60, 20}, {20, 20}, {20, 5}};
    // The corners are in metres of the section, so world mode has to be set before the hatch is
    // drawn.
    p.ctx.SetWorldMode(MODE_WORLD);
    p.ctx.DrawHatch(area);
    const PixelPoint lo = p.ctx.WorldToScreen(area[0]), hi = p.ctx.WorldToScreen(area[2]);
    // Drawn in 2 pixels on each side to leave out the border of the area. The top comes from hi
    // and the bottom from lo, as screen y runs down.
    const QRect inside(QPoint(lo.x + 2, hi.y + 2), QPoint(hi.x - 2, lo.y - 2));
    const int grey = ink::Count(p.image, inside, ink::Near(GREY, 10));
    // Two lines every 8 pixels cover about a quarter of the area.
    EXPECT_GT(grey, inside.width() * inside.height() / 6);
    EXPECT_LT(grey, inside.width() * inside.height() / 3);
    EXPECT_EQ(ink::Count(p.image, QRect(QPoint(hi.x + 2, 0), QPoint(999, 699))), 0) << "the hatch leaves its area";
    EXPECT_EQ(ink::Count(p.image, QRect(QPoint(0, lo.y + 2), QPoint(999, 699))), 0) << "the hatch leaves its area";
    ink::SaveForLooking(p.image, "sheet_hatch.png");
}

struct TextRow : table::Row {
    unsigned align;
    // In tenths of a degree, counterclockwise: 900 reads upwards, -900 downwards.
    int angle;
    int side;      // where the ink lies from the anchor across: -1 left, 0 around, 1 right
    int vertical;  // -1 above, 0 around, 1 below
};

class RenderedText : public testing::TestWithParam<TextRow> {};

TEST_P(RenderedText, StandsOnTheAlignedSideOfItsPoint)
{
    Picture p;
    p.dc.SetBkMode(TRANSPARENT);
    // The drawing is 560 by 392 mm, so this point leaves room for the text on every side.
    const CVertex at(280, 196);  // paper: the middle of the picture
    p.ctx.DrawText(at, "杭縦断図", CVertex(10, 5), GetParam().angle, GetParam().align, true);
    const PixelPoint s = p.ctx.PaperToScreen(at);
    // The text is the only thing drawn, so the bounds of all ink are the bounds of the text.
    const QRect box = ink::Bounds(p.image, p.image.rect());
    ASSERT_FALSE(box.isNull()) << "no ink: the text was not drawn";
    // Used once per axis with the extent of the ink and the anchor. One pixel of overlap is
    // allowed on the aligned side; 0 asks for ink on both sides of the anchor.
    auto check = [&](int where, int lo, int hi, int anchor, const char* axis) {
        if (where < 0) {
            EXPECT_LE(hi, anchor + 1) << axis;
        } else if (where > 0) {
            EXPECT_GE(lo, anchor - 1) << axis;
        } else {
            EXPECT_TRUE(lo < anchor && hi > anchor) << axis;
        }
    };
    check(GetParam().side, box.left(), box.right(), s.x, "across");
    check(GetParam().vertical, box.top(), box.bottom(), s.y, "up and down");
}

// Alignment turns with the text. At 900 the right end is the upper one, so the ink hangs below the
// anchor, and the bottom of the letters faces right, so it lies to the left: -1, 1. At -900 the
// bottom faces left and the ink lies to the right.
INSTANTIATE_TEST_SUITE_P(
    Alignments, RenderedText,
    testing::Values(TextRow{"left_top", TA_LEFT | TA_TOP, 0, 1, 1}, TextRow{"centre_top", TA_CENTER | TA_TOP, 0, 0, 1},
                    TextRow{"right_top", TA_RIGHT | TA_TOP, 0, -1, 1},
                    TextRow{"left_bottom", TA_LEFT | TA_BOTTOM, 0, 1, -1},
                    TextRow{"centre_bottom_as_the_pile_numbers", TA_CENTER | TA_BOTTOM, 0, 0, -1},
                    TextRow{"right_bottom_as_the_scale_labels", TA_RIGHT | TA_BOTTOM, 0, -1, -1},
                    TextRow{"left_baseline", TA_LEFT | TA_BASELINE, 0, 1, -1},
                    TextRow{"right_bottom_upwards_as_the_band_values", TA_RIGHT | TA_BOTTOM, 900, -1, 1},
                    TextRow{"left_bottom_at_45_degrees_as_the_flags", TA_LEFT | TA_BOTTOM, 450, 0, -1},
                    TextRow{"centre_bottom_downwards", TA_CENTER | TA_BOTTOM, -900, 1, 0}),
    table::RowName());

// All alignments in one picture, each anchor marked, for a person to look at.
TEST(RenderedSheet, AlignmentSamplerIsWrittenForLooking)
{
    Picture p;
    p.dc.SetBkMode(TRANSPARENT);
    const unsigned horizontal[] = {TA_LEFT, TA_CENTER, TA_RIGHT};
    const unsigned vertical[] = {TA_TOP, TA_BOTTOM, TA_BASELINE};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // A grid of nine anchors at x 100, 280, 460 and y 350, 240, 130, far enough apart for
            // the texts not to run into each other.
            const CVertex at(100 + 180 * i, 350 - 110 * j);
            p.ctx.DrawText(at, "杭縦断図 Ag", CVertex(8, 4), 0, horizontal[i] | vertical[j], false);
            p.ctx.DrawDot(at, 2, 0x0000FF);
        }
    }
    // Below the grid, with two turned texts sharing one anchor: one ends there reading upwards,
    // the other starts there at 45 degrees.
    const CVertex turned(280, 40);
    p.ctx.DrawText(turned, "12.35", CVertex(5, 2.5), 900, TA_RIGHT | TA_BOTTOM, false);
    p.ctx.DrawText(turned, "旗上げ", CVertex(5, 2.5), 450, TA_LEFT | TA_BOTTOM, false);
    p.ctx.DrawDot(turned, 2, 0x0000FF);
    EXPECT_TRUE(ink::SaveForLooking(p.image, "sheet_text_alignments.png"));
}

}  // namespace
