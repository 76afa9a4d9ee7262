/*
 * Checks the step button by painting it into an image and reading pixels, and by sending it mouse
 * events. StepButton supplies a button of fixed size in toggle style, so frame, face and caption
 * lie at known positions; RingIs, HasColour and InkBox then examine the picture. Tables cover the
 * looks, the shades derived from one colour, double clicks and multi-line captions. Colours are
 * COLORREF values, with red in the lowest byte.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QTest>

#include <cstdio>
#include <vector>

#include "dialogs/ExpButton.h"
#include "tests/dialogs/StepPictures.h"
#include "tests/support/TableRow.h"

namespace {

constexpr int WIDTH = 152, HEIGHT = 36;

// The step look with its preset colours.
struct StepButton {
    // The size is fixed before painting because the tests address single pixels counted from the
    // edges.
    explicit StepButton(const char* text = "杭配置") : button(QString::fromUtf8(text))
    {
        button.resize(WIDTH, HEIGHT);
        button.SetToggleStyle();
    }
    CExpButton button;
};

// Every pixel of the one-pixel ring `inset` pixels in has `colour`.
testing::AssertionResult RingIs(const QImage& image, int inset, COLORREF colour)
{
    // QRect::right() and bottom() are the last pixels inside the rectangle, so the loops below
    // include them. Inset 0 on a 152 by 36 image covers x 0 to 151 and y 0 to 35.
    const QRect ring = image.rect().adjusted(inset, inset, -inset, -inset);
    std::vector<QPoint> points;
    for (int x = ring.left(); x <= ring.right(); ++x)
        points.insert(points.end(), {{x, ring.top()}, {x, ring.bottom()}});
    for (int y = ring.top(); y <= ring.bottom(); ++y)
        points.insert(points.end(), {{ring.left(), y}, {ring.right(), y}});
    for (const QPoint& p : points) {
        // Stops at the first wrong pixel and reports its place and colour. The hex digits read
        // blue, green, red.
        if (At(image, p.x(), p.y()) != colour) {
            char text[96];
            std::snprintf(text, sizeof text, "ring %d at (%d, %d) is %06x, not %06x", inset, p.x(), p.y(),
                           At(image, p.x(), p.y()), colour);
            return testing::AssertionFailure() << text;
        }
    }
    return testing::AssertionSuccess();
}

struct LookRow : table::Row {
    bool enabled;
    bool checked;
    bool highlight;
    bool down;
    COLORREF frame;
    COLORREF inner;  // the two rings inside the frame
    COLORREF face;
    std::vector<COLORREF> text;  // colours the caption shows
};

class StepLook : public testing::TestWithParam<LookRow> {};

// Works from the edge inwards: ring 0 is the frame, rings 1 and 2 are the inner frame or plain
// face, and from ring 3 on it is face and caption.
TEST_P(StepLook, PaintsItsColoursWhereTheyBelong)
{
    const LookRow& row = GetParam();
    StepButton step;
    step.button.setEnabled(row.enabled);
    step.button.SetChecked(row.checked);
    step.button.SetHighlight(row.highlight);
    step.button.setDown(row.down);
    const QImage image = Picture(step.button);
    ASSERT_EQ(image.size(), QSize(WIDTH, HEIGHT));
    EXPECT_TRUE(RingIs(image, 0, row.frame));
    EXPECT_TRUE(RingIs(image, 1, row.inner));
    EXPECT_TRUE(RingIs(image, 2, row.inner));
    EXPECT_TRUE(RingIs(image, 3, row.face));
    // The text box begins 4 pixels in; its corners hold no ink.
    EXPECT_EQ(At(image, 6, 6), row.face);
    EXPECT_EQ(At(image, WIDTH - 7, HEIGHT - 7), row.face);
    // Covers x 4 to 146 and y 4 to 30, which keeps the frame rings out of the search. This matters
    // for the disabled current step, whose inner rings have the very colour that its text must not
    // show.
    const QRect textBox(4, 4, WIDTH - 9, HEIGHT - 9);
    for (COLORREF colour : row.text)
        EXPECT_TRUE(HasColour(image, textBox, colour, 8)) << std::hex << colour;
    if (!row.enabled) {
        EXPECT_FALSE(HasColour(image, textBox, 0xa00000)) << "disabled text is embossed, not in the text colour";
    }
}

// Each state changes its own part: the highlight changes the face, the checked state fills rings 1
// and 2, and disabling replaces frame, face and text colours. In combination, pressed and disabled
// both win over the highlight.
INSTANTIATE_TEST_SUITE_P(
    Looks, StepLook,
    testing::Values(
        LookRow{"normal_face_in_a_one_pixel_frame", true, false, false, false, 0xa00000, 0xffbca3, 0xffbca3,
                {0xa00000}},
        LookRow{"cursor_over_takes_the_highlight_face", true, false, true, false, 0xa00000, 0xefe2b7, 0xefe2b7,
                {0xa00000}},
        LookRow{"current_step_has_two_more_frame_pixels", true, true, false, false, 0xa00000, 0xa00000, 0xffbca3,
                {0xa00000}},
        LookRow{"current_step_under_the_cursor", true, true, true, false, 0xa00000, 0xa00000, 0xefe2b7, {0xa00000}},
        LookRow{"pressed_drops_the_highlight", true, false, true, true, 0xa00000, 0xffbca3, 0xffbca3, {0xa00000}},
        LookRow{"disabled_face_and_frame_in_the_shades", false, false, false, false, 0x808080, 0xd0d0d0, 0xd0d0d0,
                {0xffffff, 0xb4a791}},
        LookRow{"disabled_ignores_the_highlight", false, false, true, false, 0x808080, 0xd0d0d0, 0xd0d0d0,
                {0xffffff, 0xb4a791}},
        LookRow{"disabled_current_step_keeps_its_inner_frame_colour", false, true, false, false, 0x808080, 0xa00000,
                0xd0d0d0, {0xffffff, 0xb4a791}}),
    table::RowName());

TEST(StepButton, PressedTextMovesOnePixelRightAndDown)
{
    StepButton step;
    // Leaves out the three frame rings, so whatever differs from the face colour in this area is
    // caption ink.
    const QRect inside(3, 3, WIDTH - 6, HEIGHT - 6);
    const QRect up = InkBox(Picture(step.button), inside, 0xffbca3);
    step.button.setDown(true);
    const QRect down = InkBox(Picture(step.button), inside, 0xffbca3);
    // Two empty boxes would say nothing about the caption's movement.
    ASSERT_FALSE(up.isEmpty());
    EXPECT_EQ(down, up.translated(1, 1));
}

TEST(StepButton, PressingClearsTheHighlightUntilTheOwnerSetsItAgain)
{
    StepButton step;
    step.button.SetHighlight(true);
    step.button.setDown(true);
    // Painting happens before the check, so the flag is read after a complete press and repaint.
    Picture(step.button);
    EXPECT_FALSE(step.button.IsHighlighted());
}

struct ShadeRow : table::Row {
    int r, g, b;
    COLORREF shade1, shade2, shade3, shade4;
};

class StepShades : public testing::TestWithParam<ShadeRow> {};

// The first two shades go halfway and three quarters of the way to white, the last two to a half
// and a quarter of the colour. For 140 these are 255 - 115 / 2 = 198 (c6), 255 - 115 / 4 = 227
// (e3), 140 / 2 = 70 (46) and 140 / 4 = 35 (23), in whole numbers.
TEST_P(StepShades, FollowFromOneColour)
{
    const ShadeRow& row = GetParam();
    StepButton step;
    step.button.SetShadeColors(row.r, row.g, row.b, true);
    const CExpButton::Colours& c = step.button.GetColours();
    EXPECT_EQ(c.shadeColor1, row.shade1);
    EXPECT_EQ(c.shadeColor2, row.shade2);
    EXPECT_EQ(c.shadeColor3, row.shade3);
    EXPECT_EQ(c.shadeColor4, row.shade4);
}

// The row with three different components catches a swap of red and blue: 200, 100, 50 halves to
// 100, 50, 25, written 0x193264. In the last row -20 counts as 0 and 300 as 255 before the shades
// are worked out.
INSTANTIATE_TEST_SUITE_P(
    Shades, StepShades,
    testing::Values(ShadeRow{"grey_of_the_work_flow_pane", 140, 140, 140, 0xc6c6c6, 0xe3e3e3, 0x464646, 0x232323},
                    ShadeRow{"black_gives_greys_and_black", 0, 0, 0, 0x808080, 0xc0c0c0, 0, 0},
                    ShadeRow{"white_stays_white_towards_white", 255, 255, 255, 0xffffff, 0xffffff, 0x7f7f7f,
                             0x3f3f3f},
                    ShadeRow{"red_green_blue_keep_their_places", 200, 100, 50, 0x99b2e4, 0xccd9f2, 0x193264,
                             0x0c1932},
                    ShadeRow{"components_out_of_range_are_clamped", -20, 300, 140, 0xc6ff80, 0xe3ffc0, 0x467f00,
                             0x233f00}),
    table::RowName());

// Counts the button's paints.
struct PaintCounter : QObject {
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The comparison adds 1 for a paint event and 0 for others. Returning false lets the event
        // go on to the button.
        paints += event->type() == QEvent::Paint;
        return false;
    }
    int paints = 0;
};

TEST(StepButton, SameHighlightTwiceRepaintsOnce)
{
    StepButton step;
    step.button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&step.button));
    PaintCounter counter;
    // Installed after the window is exposed, so that the paints of its first appearance stay out
    // of the count.
    step.button.installEventFilter(&counter);
    step.button.SetHighlight(true);
    // A widget's update request is carried out by the event loop, so events must run before each
    // count is read.
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);
    step.button.SetHighlight(true);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);
    step.button.SetHighlight(false);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 2);
}

struct DoubleClickRow : table::Row {
    bool toggle;
    int clicks;
    int doubleClicks;
};

class StepDoubleClick : public testing::TestWithParam<DoubleClickRow> {};

// Sends the events of a user's double click: press, release, double-click press, release. In
// toggle mode the second half gives another click, so 2 and 0; a plain button reports it as a
// double click, so 1 and 1.
TEST_P(StepDoubleClick, CountsAsTwoPressesOnlyInToggleMode)
{
    const DoubleClickRow& row = GetParam();
    // Built by hand because StepButton turns the toggle style on in its constructor.
    CExpButton button(QStringLiteral("杭配置"));
    button.resize(WIDTH, HEIGHT);
    if (row.toggle)
        button.SetToggleStyle();
    int clicks = 0, doubleClicks = 0;
    QObject::connect(&button, &CExpButton::clicked, [&] { ++clicks; });
    QObject::connect(&button, &CExpButton::doubleClicked, [&] { ++doubleClicks; });
    const QPoint centre = button.rect().center();
    QTest::mousePress(&button, Qt::LeftButton, {}, centre);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, centre);
    QTest::mouseDClick(&button, Qt::LeftButton, {}, centre);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, centre);
    EXPECT_EQ(clicks, row.clicks);
    EXPECT_EQ(doubleClicks, row.doubleClicks);
}

INSTANTIATE_TEST_SUITE_P(DoubleClick, StepDoubleClick,
                         testing::Values(DoubleClickRow{"toggle_mode_reports_a_second_click", true, 2, 0},
                                         DoubleClickRow{"plain_button_reports_a_double_click", false, 1, 1}),
                         table::RowName());

struct LinesRow : table::Row {
    const char* text;
    int lines;
};

class StepMultiLine : public testing::TestWithParam<LinesRow> {};

// Compares the top of the caption's ink with a place worked out from the font, so the test does
// not depend on which font is installed.
TEST_P(StepMultiLine, FirstLineStartsBelowTheBoxTop)
{
    const LinesRow& row = GetParam();
    StepButton step(row.text);
    step.button.SetMultiLine(true);
    step.button.resize(WIDTH, 60);
    const QImage image = Picture(step.button);
    const QRect ink = InkBox(image, QRect(4, 4, WIDTH - 9, 60 - 9), 0xffbca3);

    // Where the glyph's ink starts in a line of its own.
    const QFontMetrics metrics(step.button.font());
    // Two line heights leave room for the whole glyph, drawn from the top. The first inked row is
    // then the gap between the top of a line and the glyph itself.
    QImage line(40, metrics.height() * 2, QImage::Format_RGB32);
    line.fill(Qt::white);
    QPainter painter(&line);
    painter.setFont(step.button.font());
    painter.setPen(Qt::black);
    painter.drawText(line.rect(), Qt::AlignTop | Qt::AlignHCenter, QStringLiteral("杭"));
    // The painter must be finished with the image before its pixels are read.
    painter.end();
    const int glyphTop = InkBox(line, line.rect(), 0xffffff).top();

    const int h = metrics.height();
    // Each part is divided on its own and rounds down: a height of 19 gives 19 / 4 + 19 / 2 = 4 +
    // 9 = 13, where 3 * 19 / 4 would give 14.
    const int lead = row.lines == 2 ? h / 4 + h / 2 : h / 4;
    EXPECT_EQ(ink.top(), 4 + lead + glyphTop);
}

INSTANTIATE_TEST_SUITE_P(MultiLine, StepMultiLine,
                         testing::Values(LinesRow{"one_line_a_quarter_line_down", "杭", 1},
                                         LinesRow{"two_lines_three_quarters_down", "杭\n杭", 2}),
                         table::RowName());

}  // namespace
