// The device context keeps what a Windows device context keeps: fixed dash
// lengths in pixels, hatches of lines, text alignment and colour of their
// own, and font sizes by cell height and half-width.

#include <gtest/gtest.h>

#include <vector>

#include "platform/dc/DeviceContext.h"
#include "tests/support/ImageInk.h"
#include "tests/support/TableRow.h"

namespace {

// Lengths of the alternating runs of ink and gap along row y from x0, ink first.
std::vector<int> Runs(const QImage& image, int y, int x0, int x1, const std::function<bool(QRgb)>& isInk)
{
    std::vector<int> runs;
    // Starting in ink keeps even indexes for ink and odd ones for gaps. If the pixel at x0 is not
    // ink, a run of length 0 is pushed first and the later runs keep their places.
    bool inInk = true;
    int length = 0;
    for (int x = x0; x < x1; ++x) {
        const bool here = isInk(image.pixel(x, y));
        if (here == inInk) {
            ++length;
        } else {
            runs.push_back(length);
            inInk = here;
            length = 1;
        }
    }
    // No change of colour ends the last run, so it is pushed here, cut off at x1. An unbroken line
    // read from 0 to 120 gives the single run 120.
    runs.push_back(length);
    return runs;
}

struct PenRow : table::Row {
    DcPen pen;
    double dpi;
    std::vector<int> runs;  // the first runs along the line, ink first
};

class Pens : public testing::TestWithParam<PenRow> {};

TEST_P(Pens, DashesHaveFixedPixelLengths)
{
    QImage image = ink::White(200, 20, GetParam().dpi);
    {
        // The block ends the context's life before the image is read, here and in the other
        // drawing tests.
        DeviceContext dc(image);
        dc.SelectPen(GetParam().pen);
        // Gaps must stay the white of the image, or Runs could not tell them from the dashes.
        dc.SetBkMode(TRANSPARENT);
        dc.MoveTo(0, 10);
        dc.LineTo(199, 10);
    }
    const std::vector<int> runs = Runs(image, 10, 0, 120, ink::IsInk);
    // Stops the test before the loop can index past the measured runs. More runs than expected are
    // fine, as only the leading ones are compared.
    ASSERT_GE(runs.size(), GetParam().runs.size());
    for (size_t i = 0; i < GetParam().runs.size(); ++i)
        EXPECT_NEAR(runs[i], GetParam().runs[i], 1) << "run " << i;
}

// Pens are given as style, width and colour. The lengths at 192 dpi are those at 96 dpi times 192
// / 96: 18 and 6 become 36 and 12. Only the first whole runs are listed, since the scan stops at x
// = 120.
INSTANTIATE_TEST_SUITE_P(
    Styles, Pens,
    testing::Values(PenRow{"solid_pen_has_no_gap", {PS_SOLID, 1, 0}, 96, {120}},
                    PenRow{"dash_is_18_on_6_off", {PS_DASH, 1, 0}, 96, {18, 6, 18, 6}},
                    PenRow{"dot_is_3_on_3_off", {PS_DOT, 1, 0}, 96, {3, 3, 3, 3}},
                    PenRow{"dash_dot_is_9_6_3_6", {PS_DASHDOT, 1, 0}, 96, {9, 6, 3, 6, 9}},
                    PenRow{"dashes_grow_with_the_device_resolution_only", {PS_DASH, 1, 0}, 192, {36, 12, 36}},
                    PenRow{"wide_dashed_pen_draws_solid_as_on_windows", {PS_DASH, 2, 0}, 96, {120}}),
    table::RowName());

TEST(DeviceContext, OpaqueBackgroundFillsTheGapsOfADashedPen)
{
    QImage image = ink::White(100, 20);
    {
        DeviceContext dc(image);
        dc.SelectPen({PS_DASH, 1, 0x000000});
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(0x0000FF);  // red
        dc.MoveTo(0, 10);
        dc.LineTo(99, 10);
    }
    // The first dash covers x 0 to 17 and the first gap x 18 to 23. The limits ask for at least 4
    // of 6 red pixels and 16 of 18 black ones, which leaves room for a pixel lost at the borders.
    EXPECT_GT(ink::Count(image, QRect(18, 10, 6, 1), ink::Near(Qt::red)), 3);
    EXPECT_GT(ink::Count(image, QRect(0, 10, 18, 1), ink::Near(Qt::black)), 15);
}

TEST(DeviceContext, RectangleCoversLeftTopButNotRightBottom)
{
    QImage image = ink::White(40, 40);
    {
        DeviceContext dc(image);
        // Colours are written as 0x00BBGGRR, like a Windows COLORREF: 0x0000FF is red and 0xFF0000
        // is blue.
        dc.SelectBrush(DcBrush::Solid(0x0000FF));
        dc.Rectangle(20, 25, 10, 10);  // corners in any order
    }
    const QRect outline = ink::Bounds(image, image.rect());
    // The corners sort to 10..20 across and 10..25 down. With the right and bottom edges left out,
    // the last pixel is (19, 24). A QRect made from two points includes both of them.
    EXPECT_EQ(outline, QRect(QPoint(10, 10), QPoint(19, 24)));
    EXPECT_TRUE(ink::Near(Qt::black)(image.pixel(10, 10)));
    EXPECT_TRUE(ink::Near(Qt::red)(image.pixel(15, 17)));
}

TEST(DeviceContext, EllipseKeepsInsideItsBox)
{
    QImage image = ink::White(40, 40);
    {
        DeviceContext dc(image);
        dc.Ellipse(5, 5, 25, 15);
    }
    // Equality asks for more than staying inside: the ellipse must also touch all four sides of
    // the box, whose last pixel is (24, 14).
    EXPECT_EQ(ink::Bounds(image, image.rect()), QRect(QPoint(5, 5), QPoint(24, 14)));
}

struct HatchRow : table::Row {
    int hatch;
    double dpi;
    int bkMode;
    QPoint onLine, offLine;  // inside the area
    QColor gap;              // what lies between the lines
};

class Hatches : public testing::TestWithParam<HatchRow> {};

TEST_P(Hatches, AreLinesClippedToTheArea)
{
    const HatchRow& row = GetParam();
    QImage image = ink::White(120, 120, row.dpi);
    {
        DeviceContext dc(image);
        // Without an outline, all that is drawn comes from the brush, so an edge cannot pass for a
        // hatch line.
        dc.SelectPen({PS_NULL, 1, 0});
        dc.SelectBrush(DcBrush::Hatched(row.hatch, 0x808080));
        dc.SetBkMode(row.bkMode);
        dc.SetBkColor(0x00FFFF);  // yellow
        const PixelPoint area[] = {{20, 20}, {90, 20}, {90, 90}, {20, 90}};
        dc.Polygon(area);
    }
    EXPECT_TRUE(ink::Near(QColor(128, 128, 128))(image.pixel(row.onLine))) << "no line at the hatch grid";
    EXPECT_TRUE(ink::Near(row.gap, 10)(image.pixel(row.offLine))) << "the gap is not the background";
    // The area ends at x = 90 and starts at y = 20. The strips checked begin a few pixels beyond
    // the right side and stop one row short of the top.
    EXPECT_EQ(ink::Count(image, QRect(95, 0, 25, 120)), 0) << "the hatch leaves its area";
    EXPECT_EQ(ink::Count(image, QRect(0, 0, 120, 19)), 0) << "the hatch leaves its area";
}

// The grid counts from the image's corner, not the area's: y = 32 is 4 * 8, though 12 below the
// area's top. At 192 dpi the spacing is 16, so y = 40 is a gap there while it would be a line at a
// spacing of 8. On the forward diagonal x - y is a multiple of 8: 41 - 33 = 8 is on a line, 41 -
// 37 = 4 lies midway. A diagonal the other way would miss the first point, as 41 + 33 = 74.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Hatches,
    testing::Values(HatchRow{"cross_lines_every_8_pixels", HS_CROSS, 96, TRANSPARENT, {30, 32}, {27, 29}, Qt::white},
                    HatchRow{"cross_vertical_lines_every_8_pixels", HS_CROSS, 96, TRANSPARENT, {40, 29}, {43, 29}, Qt::white},
                    HatchRow{"opaque_hatch_fills_its_gaps", HS_CROSS, 96, OPAQUE, {30, 32}, {27, 29}, Qt::yellow},
                    HatchRow{"finer_device_spaces_lines_by_its_scale", HS_HORIZONTAL, 192, TRANSPARENT, {50, 32}, {50, 40}, Qt::white},
                    HatchRow{"forward_diagonal_runs_down_to_the_right", HS_FDIAGONAL, 96, TRANSPARENT, {41, 33}, {41, 37}, Qt::white}),
    table::RowName());

struct ClipRow : table::Row {
    std::vector<QRect> clips;  // pushed in order, as (left, top, right, bottom)
    QRect ink;                 // where a fill of the whole picture lands; null for nowhere
};

class Clips : public testing::TestWithParam<ClipRow> {};

TEST_P(Clips, KeepDrawingInsideAndPenAfterwards)
{
    QImage image = ink::White(60, 60);
    {
        DeviceContext dc(image);
        dc.SelectPen(DcPen::Solid(1, 0xFF0000));  // blue
        dc.SelectBrush(DcBrush::Solid(0x0000FF));
        // The QRect only carries two corners here. Built from two points it hands them back
        // unchanged, even reversed, so {30, 30}, {10, 10} reaches PushClipRect in that order.
        for (const QRect& c : GetParam().clips)
            dc.PushClipRect(c.left(), c.top(), c.right(), c.bottom());
        dc.Rectangle(0, 0, 50, 50);
        // One pop for each push, so the line below is drawn with no clip left.
        for (size_t i = 0; i < GetParam().clips.size(); ++i)
            dc.PopClip();
        // The pen selected before the clips draws as it did.
        dc.MoveTo(0, 55);
        // Ending at x = 60, one past the last column, makes the line cover all 60 columns even
        // though the end point itself is not drawn.
        dc.LineTo(60, 55);
    }
    // Only rows 0 to 50 are searched, which keeps the line at y = 55 out of the bounds.
    EXPECT_EQ(ink::Bounds(image, QRect(0, 0, 60, 51)), GetParam().ink);
    EXPECT_EQ(ink::Count(image, QRect(0, 55, 60, 1), ink::Near(Qt::blue)), 60) << "the pen is lost after the clip";
}

// Nested clips intersect: left is max(10, 20) = 20, top max(10, 0) = 10, right and bottom min(30,
// 40) = 30, so the last pixel is (29, 29). The far clip is 4000000000 wide, more than a 32-bit int
// holds, so its width cannot be worked out in int.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, Clips,
    testing::Values(
        ClipRow{"no_clip_draws_everywhere", {}, QRect(QPoint(0, 0), QPoint(49, 49))},
        ClipRow{"draws_only_inside_leaving_right_and_bottom_out", {QRect(QPoint(10, 10), QPoint(30, 30))},
                QRect(QPoint(10, 10), QPoint(29, 29))},
        ClipRow{"corners_in_any_order", {QRect(QPoint(30, 30), QPoint(10, 10))}, QRect(QPoint(10, 10), QPoint(29, 29))},
        ClipRow{"nested_clip_stays_inside_the_one_before",
                {QRect(QPoint(10, 10), QPoint(30, 30)), QRect(QPoint(20, 0), QPoint(40, 40))},
                QRect(QPoint(20, 10), QPoint(29, 29))},
        ClipRow{"clip_of_no_width_draws_nothing", {QRect(QPoint(10, 10), QPoint(10, 30))}, QRect()},
        ClipRow{"clip_far_beyond_any_surface_draws_inside",
                {QRect(QPoint(-2000000000, -2000000000), QPoint(2000000000, 2000000000))},
                QRect(QPoint(0, 0), QPoint(49, 49))}),
    table::RowName());

// A text drawn at (150, 100) in a 40-pixel cell, half-width 20.
struct AlignRow : table::Row {
    unsigned align;
    // In tenths of a degree counter-clockwise, as in a Windows LOGFONT: 900 is a quarter turn.
    int escapement;
    // Where the ink lies relative to the anchor: the edges that must be near it.
    int nearLeft, nearRight, nearTop, nearBottom;  // 1: that edge lies within `slack` of the anchor
};

class TextAlignment : public testing::TestWithParam<AlignRow> {};

constexpr QPoint ANCHOR(150, 100);

// Draws the text at ANCHOR on a fresh image and returns the bounds of its ink, not of its cell.
// Two half-width letters fill a 40 by 40 cell, which fits in the image on any side of the anchor.
// E and H have flat tops and feet and no descender, so their ink shows clearly where the cell
// stands.
QRect InkOfText(unsigned align, int escapement, const std::string& text = "EH")
{
    QImage image = ink::White(300, 200);
    {
        DeviceContext dc(image);
        dc.SelectFont({"ＭＳ ゴシック", 40, 20, escapement});
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextAlign(align);
        dc.TextOut(ANCHOR.x(), ANCHOR.y(), text);
    }
    return ink::Bounds(image, image.rect());
}

TEST_P(TextAlignment, PutsTheInkOnTheAlignedSideOfThePoint)
{
    const AlignRow& row = GetParam();
    const QRect box = InkOfText(row.align, row.escapement);
    // The edges of a null box mean nothing, so a text that left no ink stops here.
    ASSERT_FALSE(box.isNull());
    const int slack = 10;  // side bearings and the cell above the capitals
    // A flag of 0 leaves its edge unchecked; it does not claim that the edge is far away. A set
    // flag allows one pixel beyond the anchor and up to slack on the text's own side.
    if (row.nearLeft) {
        EXPECT_GE(box.left(), ANCHOR.x() - 1);
        EXPECT_LE(box.left(), ANCHOR.x() + slack);
    }
    if (row.nearRight) {
        EXPECT_LE(box.right(), ANCHOR.x() + 1);
        EXPECT_GE(box.right(), ANCHOR.x() - slack);
    }
    if (row.nearTop) {
        EXPECT_GE(box.top(), ANCHOR.y() - 1);
        EXPECT_LE(box.top(), ANCHOR.y() + slack);
    }
    if (row.nearBottom) {
        EXPECT_LE(box.bottom(), ANCHOR.y() + 1);
        EXPECT_GE(box.bottom(), ANCHOR.y() - slack);
    }
    // No side flag means centred only for level text. Turned text would have to be measured along
    // y.
    if (!row.nearLeft && !row.nearRight && row.escapement == 0) {
        EXPECT_NEAR(box.center().x(), ANCHOR.x(), 2) << "centred text is off centre";
    }
}

// The four flags stand for left, right, top and bottom. Bottom and baseline rows expect the same,
// because the descent of about 7 pixels is within slack; the next test tells them apart.
INSTANTIATE_TEST_SUITE_P(
    Flags, TextAlignment,
    testing::Values(AlignRow{"left_top", TA_LEFT | TA_TOP, 0, 1, 0, 1, 0},
                    AlignRow{"right_top", TA_RIGHT | TA_TOP, 0, 0, 1, 1, 0},
                    AlignRow{"centre_top", TA_CENTER | TA_TOP, 0, 0, 0, 1, 0},
                    AlignRow{"left_bottom", TA_LEFT | TA_BOTTOM, 0, 1, 0, 0, 1},
                    AlignRow{"right_bottom", TA_RIGHT | TA_BOTTOM, 0, 0, 1, 0, 1},
                    AlignRow{"centre_bottom", TA_CENTER | TA_BOTTOM, 0, 0, 0, 0, 1},
                    AlignRow{"left_baseline", TA_LEFT | TA_BASELINE, 0, 1, 0, 0, 1},
                    AlignRow{"centre_baseline", TA_CENTER | TA_BASELINE, 0, 0, 0, 0, 1},
                    // Turned a quarter counter-clockwise the text reads upwards: its
                    // start lies at the bottom and its cell's bottom faces right.
                    AlignRow{"left_bottom_turned_reads_up_from_the_point", TA_LEFT | TA_BOTTOM, 900, 0, 1, 0, 1},
                    AlignRow{"right_bottom_turned_ends_at_the_point", TA_RIGHT | TA_BOTTOM, 900, 0, 1, 1, 0}),
    table::RowName());

TEST(DeviceContext, BaselineTextStandsOnItsPointAndBottomTextAboveIt)
{
    const QRect baseline = InkOfText(TA_LEFT | TA_BASELINE, 0);
    const QRect bottom = InkOfText(TA_LEFT | TA_BOTTOM, 0);
    EXPECT_NEAR(baseline.bottom(), ANCHOR.y() - 1, 1);
    // The descent of the 40-pixel cell lies between the capitals and the point.
    EXPECT_NEAR(ANCHOR.y() - bottom.bottom(), 40 * 1.9578 / 10.756, 2);
}

TEST(DeviceContext, FontSizeIsTheCellHeightAndTheHalfWidth)
{
    QImage image = ink::White(10, 10);
    DeviceContext dc(image);
    dc.SelectFont({"ＭＳ ゴシック", 40, 20});
    // A half-width letter takes one width and a full-width character two, so "AB" and "杭" both
    // measure 40. The height stays the cell's 40 whatever the width. The size of the image, 10 by
    // 10, plays no part.
    EXPECT_EQ(dc.GetTextExtent("AB"), (PixelSize{40, 40}));
    EXPECT_EQ(dc.GetTextExtent("杭"), (PixelSize{40, 40}));
    dc.SelectFont({"ＭＳ ゴシック", 40, 10});
    EXPECT_EQ(dc.GetTextExtent("杭縦"), (PixelSize{40, 40})) << "a narrower width must narrow the text";
    dc.SelectFont({"ＭＳ ゴシック", 7, 3});
    // Ten letters of 3 pixels make 30. The long string adds up any error in a single letter's
    // width until it shows.
    EXPECT_EQ(dc.GetTextExtent("ABCDEFGHIJ"), (PixelSize{30, 7})) << "small sizes must not round to whole pixels of em";
}

TEST(DeviceContext, TextTakesItsColourNotThePens)
{
    QImage image = ink::White(300, 200);
    {
        DeviceContext dc(image);
        dc.SelectPen(DcPen::Solid(1, 0x0000FF));
        dc.SetTextColor(0xFF0000);
        dc.SelectFont({"ＭＳ ゴシック", 40, 20});
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(10, 10, "杭縦断図");
    }
    // The pen is red and the text colour blue, so a text drawn with the pen would fail both
    // counts. The tolerance of 60 takes in pixels whose colour is not quite pure.
    EXPECT_GT(ink::Count(image, image.rect(), ink::Near(Qt::blue, 60)), 100);
    EXPECT_EQ(ink::Count(image, image.rect(), ink::Near(Qt::red, 60)), 0);
}

TEST(DeviceContext, OpaqueTextFillsItsCellWithTheBackground)
{
    for (int mode : {OPAQUE, TRANSPARENT}) {
        QImage image = ink::White(300, 100);
        {
            DeviceContext dc(image);
            dc.SelectFont({"ＭＳ ゴシック", 40, 20});
            dc.SetBkMode(mode);
            dc.SetBkColor(0x00FFFF);
            dc.TextOut(10, 10, "AB");
        }
        const QRect yellow = ink::Bounds(image, image.rect(), ink::Near(Qt::yellow, 10));
        if (mode == OPAQUE) {
            // The cell is two half-widths of 20 by the height of 40, starting at the point given
            // to TextOut. The bounds show that the background reaches all four sides.
            EXPECT_EQ(yellow, QRect(10, 10, 40, 40));
        } else {
            EXPECT_TRUE(yellow.isNull());
        }
    }
}

// A shape drawn in opaque mode leaves the painter opaque; a text after it
// must still stand where it is drawn, on its own background.
TEST(DeviceContext, OpaqueTextAfterAnOpaqueShapeStandsOnItsBackground)
{
    QImage image = ink::White(400, 200);
    {
        DeviceContext dc(image);
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(0x00FFFF);
        dc.SelectPen(DcPen::Solid(3, 0));
        dc.SelectBrush(DcBrush::Solid(0x00FF00));
        dc.Ellipse(10, 10, 20, 20);
        dc.SelectFont({"ＭＳ ゴシック", 40, 20});
        dc.SetTextColor(0xFF0000);
        dc.TextOut(200, 100, "AB");
    }
    const QRect blue = ink::Bounds(image, image.rect(), ink::Near(Qt::blue, 60));
    ASSERT_FALSE(blue.isNull());
    // The ellipse is green with a black outline, so blue can only come from the letters. Its place
    // far from the text makes a misplaced text easy to notice.
    EXPECT_TRUE(QRect(200, 100, 40, 40).contains(blue)) << "the text stands at " << blue.x() << "," << blue.y();
}

TEST(DeviceContext, DeviceOfNoSizeDrawsNothing)
{
    // A default QImage is null and has no pixels to paint on. The calls below cover lines, shapes
    // and text; the test passes if they all return and the size reads as zero.
    QImage empty;
    DeviceContext dc(empty);
    dc.LineTo(10, 10);
    dc.Rectangle(0, 0, 5, 5);
    const PixelPoint triangle[] = {{0, 0}, {5, 0}, {0, 5}};
    dc.Polygon(triangle);
    dc.SelectFont({"ＭＳ ゴシック", 12, 6});
    dc.TextOut(0, 0, "杭");
    EXPECT_EQ(dc.GetSize(), (PixelSize{0, 0}));
}

TEST(DeviceContext, BackgroundStartsTransparent)
{
    QImage image = ink::White(10, 10);
    // Differs from a new Windows device context, which starts OPAQUE. Code that wants filled gaps
    // has to ask for them.
    EXPECT_EQ(DeviceContext(image).GetBkMode(), TRANSPARENT);
}

TEST(DeviceContext, PixelScaleFollowsTheDeviceResolution)
{
    QImage screen = ink::White(10, 10, 96), print = ink::White(10, 10, 600);
    EXPECT_DOUBLE_EQ(DeviceContext(screen).GetPixelScale(), 1.0);
    // 600 / 96 is 6.25. QImage keeps its resolution in whole dots per metre, so the ratio is
    // allowed a small error, while 96 dpi must give exactly 1.
    EXPECT_NEAR(DeviceContext(print).GetPixelScale(), 6.25, 0.01);
}

}  // namespace

// The view draws the case on one context and a command's overlay on another.
TEST(DeviceContext, AStateCarriedToAnotherContextDrawsAsTheFirstWouldHave)
{
    // Sets each kind of state that the drawing below relies on, including the current position. A
    // value that GetState or SetState dropped would show as a difference between the pictures.
    const auto setUp = [](DeviceContext& dc) {
        dc.SelectPen({PS_DASH, 1, 0x0000FF});
        dc.SelectBrush(DcBrush::Hatched(HS_CROSS, 0x00FF00));
        dc.SelectFont({"ＭＳ ゴシック", 30, 15});
        dc.SetTextColor(0xFF0000);
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(0x00FFFF);
        dc.SetTextAlign(TA_RIGHT | TA_BOTTOM);
        dc.MoveTo(20, 180);
    };
    const auto draw = [](DeviceContext& dc) {
        // Starts from the position left by setUp, (20, 180), so the line shows whether that
        // position was carried along.
        dc.LineTo(280, 150);
        dc.Rectangle(30, 30, 120, 110);
        dc.TextOut(280, 120, "杭A");
    };
    QImage oneGo = ink::White(300, 200), carried = ink::White(300, 200);
    {
        DeviceContext dc(oneGo);
        setUp(dc);
        draw(dc);
    }
    // Declared outside the blocks because it has to outlive the first context and its image, both
    // gone by the time the state is set on the second.
    DcState state;
    {
        QImage first = ink::White(300, 200);
        DeviceContext dc(first);
        setUp(dc);
        state = dc.GetState();
    }
    {
        DeviceContext dc(carried);
        dc.SetState(state);
        draw(dc);
    }
    // Two blank images would be equal too, so this first makes sure that something was drawn.
    ASSERT_GT(ink::Count(oneGo, oneGo.rect()), 1000);
    EXPECT_EQ(carried, oneGo);
}
