/*
 * Drives the joint adjusting command with mouse and key events on the pile view and checks the
 * result in three places: the pile data, the dialog's grid and the painted picture. SetUp() starts
 * the command, and the helpers turn elevations into screen points on the middle pile, so a test
 * reads in metres. A press selects a pile and may start a drag, insert or delete; a release ends
 * it. The parameterized suites run one gesture over a table of distances, limits or clearances.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <numeric>

#include "app/CommandAdjustJoint.h"
#include "dialogs/CommandIds.h"
#include "dialogs/DlgEditJoint.h"
#include "dialogs/GridCell.h"
#include "dialogs/JointCursors.h"
#include "tests/app/PileViewFixture.h"
#include "tests/support/ImageInk.h"
#include "tests/support/TableRow.h"

namespace {

using J = DlgEditJoint;
constexpr double X = 12;  // the middle pile

class JointCommandTest : public PileViewFixture {
protected:
    void SetUp() override
    {
        // The view must be ready before the command starts on it. A failed ASSERT here skips the
        // test body, so the tests may use Command() and Dialog() without a null check.
        PileViewFixture::SetUp();
        Run(ID_ADJUST_JOINT);
        ASSERT_NE(Command(), nullptr);
        ASSERT_NE(Dialog(), nullptr);
    }
    Command::CommandAdjustJoint* Command() const
    {
        // Gives null both when no command runs and when a different one does.
        return dynamic_cast<Command::CommandAdjustJoint*>(Frame().GetCommand());
    }
    DlgEditJoint* Dialog() const { return Command() ? Command()->GetDialog() : nullptr; }

    // The screen point of an elevation on the middle pile, `dy` pixels lower.
    QPoint At(double y, int dy = 0) const { return ScreenOf({X, y}) + QPoint(0, dy); }
    void Press(const QPoint& p, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mousePress(view, Qt::LeftButton, modifiers, p);
        Pump();
    }
    void Move(const QPoint& p)
    {
        QTest::mouseMove(view, p);
        Pump();
    }
    void Release(const QPoint& p, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseRelease(view, Qt::LeftButton, modifiers, p);
        Pump();
    }
    // A press on `from`, a move and a release `metres` higher.
    void Drag(const QPoint& from, double metres)
    {
        // Screen y grows downwards, so a positive distance is subtracted. The target is rounded to
        // a whole pixel, and the joint still lands exactly because it moves in steps of 0.5 m.
        const QPoint to = from - QPoint(0, static_cast<int>(std::lround(metres / MetresPerPixelDown())));
        Press(from);
        Move(to);
        Release(to);
    }
    // Selects the middle pile without touching its joints.
    void Select()
    {
        // 25.6 lies on the top segment, between the head at 27.1 and the joint at 22.1, and 3.5 m
        // from that joint, so the press starts no drag.
        Press(At(25.6));
        Release(At(25.6));
        ASSERT_EQ(Command()->GetSelectedPile(), (Dataset::PileIndex{0, 1}));
    }
    double DrilledLength(const Dataset::CPile& pile) const
    {
        // The start value has to be 0.0: with a plain 0 the sum would be kept as an int and lose
        // its fractions.
        return std::accumulate(pile.sakuko.begin(), pile.sakuko.end(), 0.0,
                               [](double sum, const Dataset::CDrillLength& d) { return sum + d.noroundlen; });
    }
    std::string Cell(int col, int row) const { return GridGetText(*Dialog()->Grid(), col, row); }
};

// The two ranges differ by one pixel: at 10 pixels the sizing cursor shows but a press does not
// drag, and at 11 neither happens.
struct GrabRow : table::Row {
    int pixels;   // from the joint, down the view
    bool drags;   // a press there drags the joint
    bool sizing;  // the cursor there is the sizing cursor
};

class JointGrab : public JointCommandTest, public testing::WithParamInterface<GrabRow> {};

TEST_P(JointGrab, APressNearAJointDragsItAndTheCursorSaysSo)
{
    const GrabRow& row = GetParam();
    Select();
    const QPoint near = At(22.1, row.pixels);
    Move(near);
    EXPECT_EQ(view->cursor().shape(), row.sizing ? Qt::SizeVerCursor : Qt::ArrowCursor);
    Press(near);
    // Joints are numbered from the head down, so 0 is the one at 22.1; -1 means that no drag is
    // under way.
    EXPECT_EQ(Command()->GetDraggedJoint(), row.drags ? 0 : -1);
    if (row.drags) {
        EXPECT_EQ(view->cursor().shape(), Qt::SizeVerCursor);
    }
    // The release is on the joint itself, not where the press was, so a drag begun 9 pixels away
    // ends with no change.
    Release(At(22.1));
    EXPECT_EQ(Command()->GetDraggedJoint(), -1);
    EXPECT_EQ(Pile(1).joint, (std::vector<double>{22.1, 18.1})) << "a release where the joint is moves nothing";
    EXPECT_FALSE(Dialog()->IsModified());
}

INSTANTIATE_TEST_SUITE_P(Pixels, JointGrab, testing::Values(
    GrabRow{"OnTheJoint", 0, true, true},
    GrabRow{"NinePixelsBelow", 9, true, true},
    GrabRow{"NinePixelsAbove", -9, true, true},
    GrabRow{"TenPixelsAwayDoesNotDrag", 10, false, true},
    GrabRow{"ElevenPixelsAwayIsNoJoint", 11, false, false}
), table::RowName());

struct DragRow : table::Row {
    double from;    // elevation of the joint or toe pressed
    double metres;  // how far up the mouse goes
    std::vector<double> joints;
    double bottom;
};

class JointDrag : public JointCommandTest, public testing::WithParamInterface<DragRow> {};

TEST_P(JointDrag, TheJointMovesInWholeStepsAndNoSegmentGrowsPastTheStandardLength)
{
    // The pile starts with its head at 27.1, joints at 22.1 and 18.1 and its toe at 15.1, which
    // gives segments of 5, 4 and 3 m. The standard length is 6 m, so the upper joint can go no
    // higher than 18.1 + 6 = 24.1 and no lower than 27.1 - 6 = 21.1, and the toe no lower than
    // 18.1 - 6 = 12.1.
    const DragRow& row = GetParam();
    Drag(At(row.from), row.metres);
    ASSERT_EQ(Pile(1).joint.size(), row.joints.size());
    for (size_t i = 0; i < row.joints.size(); ++i)
        EXPECT_NEAR(Pile(1).joint[i], row.joints[i], 1e-9) << "joint " << i;
    EXPECT_NEAR(Pile(1).bottom, row.bottom, 1e-9);
    EXPECT_NEAR(DrilledLength(Pile(1)), Pile(1).ground - Pile(1).bottom, 1e-6) << "the drilling follows the toe";
    EXPECT_TRUE(Dialog()->IsModified());
    // The case counts as modified right after the drag, before the dialog is closed with OK.
    EXPECT_EQ(c->modified, 1);
}

INSTANTIATE_TEST_SUITE_P(Drags, JointDrag, testing::Values(
    DragRow{"UpThreeSteps", 22.1, 1.5, {23.6, 18.1}, 15.1},
    DragRow{"DownTwoSteps", 18.1, -1.0, {22.1, 17.1}, 15.1},
    DragRow{"PastTheHeadStopsAStandardLengthAboveTheNextJoint", 22.1, 10, {24.1, 18.1}, 15.1},
    DragRow{"PastTheNextJointStopsAStandardLengthBelowTheHead", 22.1, -10, {21.1, 18.1}, 15.1},
    DragRow{"TheToeDownTwoSteps", 15.1, -1.0, {22.1, 18.1}, 14.1},
    DragRow{"TheToePastTheStandardLength", 15.1, -10, {22.1, 18.1}, 12.1}
), table::RowName());

TEST_F(JointCommandTest, ADragAndBackLeavesThePileAsItWasAndListsTheLengths)
{
    Drag(At(22.1), 1.5);
    // The upper joint at 23.6 makes the middle pile 3.5, 5.5 and 3 m. Its 4 m segment is gone, and
    // the new 3.5 m takes row 2 with a count of 1, because the grid lists lengths from the
    // shortest.
    EXPECT_EQ(Cell(J::COL_LENGTH, 1), "3.0000");
    EXPECT_EQ(Cell(J::COL_LENGTH, 2), "3.5000");
    EXPECT_EQ(Cell(J::COL_COUNT, 2), "1");
    EXPECT_EQ(Dialog()->CurrentLength(), 3.5) << "the segment above the dragged joint";
    // Has to start at 23.6, where the first drag left the joint. Going back restores the 4 m row,
    // shared again by all three piles.
    Drag(At(23.6), -1.5);
    EXPECT_NEAR(Pile(1).joint[0], 22.1, 1e-9);
    EXPECT_EQ(Cell(J::COL_LENGTH, 2), "4.0000");
    EXPECT_EQ(Cell(J::COL_COUNT, 2), "3");
}

struct InsertRow : table::Row {
    double clicked;  // elevation of the Ctrl+click, near the upper joint
    std::vector<double> joints;
};

class JointInsert : public JointCommandTest, public testing::WithParamInterface<InsertRow> {};

TEST_P(JointInsert, CtrlClickInsertsAJointOnTheSideClickedWhereTheReleaseLandsIt)
{
    // The side clicked decides the order and the 0.5 m step the place: 21.8 is 0.3 m under the
    // joint and lands at 22.1 - 0.5 = 21.6, while 22.4 lands at 22.6. A click on the joint itself
    // cannot put a second one at the same height, so it goes one step up.
    const QPoint p = At(GetParam().clicked);
    Press(p, Qt::ControlModifier);
    // The press already inserts the joint and starts dragging it; the release then sets its final
    // place.
    EXPECT_GE(Command()->GetDraggedJoint(), 0);
    Release(p, Qt::ControlModifier);
    const std::vector<double>& expected = GetParam().joints;
    ASSERT_EQ(Pile(1).joint.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(Pile(1).joint[i], expected[i], 1e-9) << "joint " << i;
    // The 4 are the joints of the two other piles, two each, so three joints on this pile make a
    // total of 7.
    EXPECT_EQ(qobject_cast<QLineEdit*>(Dialog()->GetControl(J::IDC_JOINT_TOTAL))->text(),
              QString::number(4 + static_cast<int>(expected.size())));
}

INSTANTIATE_TEST_SUITE_P(Clicks, JointInsert, testing::Values(
    InsertRow{"BelowTheJointGoesUnderIt", 21.8, {22.1, 21.6, 18.1}},
    InsertRow{"AboveTheJointGoesOverIt", 22.4, {22.6, 22.1, 18.1}},
    InsertRow{"OnTheJointGoesAStepAboveIt", 22.1, {22.6, 22.1, 18.1}}
), table::RowName());

TEST_F(JointCommandTest, CtrlShiftClickDeletesTheJointAndCapsTheSegments)
{
    // Without the joint at 18.1 the last segment would run from 22.1 to 15.1, which is 7 m. The
    // toe rises to 22.1 - 6 = 16.1 to keep the standard length, and the drilling is shortened with
    // it.
    Press(At(18.1), Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Command()->GetDraggedJoint(), -1) << "no drag after a delete";
    Release(At(18.1), Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Pile(1).joint, std::vector<double>{22.1});
    EXPECT_NEAR(Pile(1).bottom, 16.1, 1e-9) << "7 m below the joint are cut to 6";
    EXPECT_NEAR(DrilledLength(Pile(1)), Pile(1).ground - 16.1, 1e-6);
    EXPECT_TRUE(Dialog()->IsModified());

    // A pile without joints loses nothing.
    Pile(1).joint.clear();
    // With the head at 27.1 this is a single segment of 5 m, under the 6 m limit, so a toe that
    // moved could not be put down to the cap.
    Pile(1).bottom = 22.1;
    Press(At(24), Qt::ControlModifier | Qt::ShiftModifier);
    Release(At(24), Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(Pile(1).joint.empty());
    EXPECT_EQ(Pile(1).bottom, 22.1);
}

TEST_F(JointCommandTest, AClickBesideEveryPileSelectsNone)
{
    // A pile is selected first, so that the empty selection afterwards comes from the click; x =
    // 11 is halfway between the piles at 10 and 12.
    Select();
    Press(ScreenOf({11, 20}));
    Release(ScreenOf({11, 20}));
    EXPECT_EQ(Command()->GetSelectedPile(), Dataset::NO_PILE);
    Move(ScreenOf({11, 20}));
    EXPECT_NE(view->cursor().shape(), Qt::SizeVerCursor);
}

TEST_F(JointCommandTest, CtrlAndShiftShowTheCursorsOfInsertAndDelete)
{
    const auto shows = [this](JointCursorKind kind) {
        const QCursor shown = view->cursor();
        // QImage equality also compares the pixel format, so both pictures are brought to the same
        // one first.
        const QImage expected = JointCursorPicture(kind).toImage().convertToFormat(QImage::Format_ARGB32);
        return shown.shape() == Qt::BitmapCursor && shown.hotSpot() == QPoint(1, 1) &&
               shown.pixmap().toImage().convertToFormat(QImage::Format_ARGB32) == expected;
    };
    Move(At(25));
    // One key at a time, with the state the keyboard reports (QTest would
    // release every modifier with the last key).
    const auto key = [this](QEvent::Type type, int k, Qt::KeyboardModifiers held) {
        QKeyEvent event(type, k, held);
        QApplication::sendEvent(view, &event);
    };
    key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_TRUE(shows(JointCursorKind::Insert));
    key(QEvent::KeyPress, Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(shows(JointCursorKind::Delete));
    // Control is still held, so the cursor has to fall back to inserting and not to the plain
    // arrow.
    key(QEvent::KeyRelease, Qt::Key_Shift, Qt::ControlModifier);
    EXPECT_TRUE(shows(JointCursorKind::Insert));
    key(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    EXPECT_NE(view->cursor().shape(), Qt::BitmapCursor);
    ink::SaveForLooking(JointCursorPicture(JointCursorKind::Insert).toImage().scaled(128, 128), "joint-cursor-insert.png");
    ink::SaveForLooking(JointCursorPicture(JointCursorKind::Delete).toImage().scaled(128, 128), "joint-cursor-delete.png");
}

TEST_F(JointCommandTest, CancelPutsEveryPileBackAndEndsTheCommand)
{
    // Two different edits: the drag puts the upper joint at 23.6, and the delete then cuts the 8.5
    // m below it to 6, with the toe at 17.6. Cancel has to undo the joint positions, the joint
    // count and the toe.
    Drag(At(22.1), 1.5);
    Press(At(18.1), Qt::ControlModifier | Qt::ShiftModifier);
    Release(At(18.1));
    // The answer is queued before the click that brings up the message box.
    answers.Button(QMessageBox::Ok);
    qobject_cast<QPushButton*>(Dialog()->GetControl(J::IDC_CANCEL))->click();
    Pump();
    EXPECT_EQ(Running(), 0u);
    EXPECT_EQ(Pile(1).joint, (std::vector<double>{22.1, 18.1}));
    EXPECT_NEAR(Pile(1).bottom, 15.1, 1e-9);
    EXPECT_EQ(c->modified, 0);
    Picture();  // the view draws the case put back, with no command
}

// What the overlay shows while a joint is dragged, as pixels of its dots.
struct OverlayRow : table::Row {
    // Required clearances in metres: avoid0 towards the slip or weak line, avoid1 towards the
    // neighbours' joints.
    double avoid0, avoid1;
    int useWeak;
    double weakdepth;
    double reference;     // where the distance to the slip or weak line ends
    bool referenceRed;    // that clearance is not kept
    bool neighboursRed;
};

class JointOverlay : public JointCommandTest, public testing::WithParamInterface<OverlayRow> {};

TEST_P(JointOverlay, TheDistancesOfTheDraggedJointAreRedWhereTheClearanceIsNotKept)
{
    const OverlayRow& row = GetParam();
    Dataset::CPlaceRange& range = c->placement.placements[0];
    range.avoid_0 = row.avoid0;
    range.avoid_1 = row.avoid1;
    range.useWeakdepth = row.useWeak;
    range.weakdepth = row.weakdepth;
    // The button stays down while the picture is taken, because the distances are drawn only
    // during a drag. The joint is 3.0 m above 19.1, so a clearance of 1 is kept and 3.5 is not.
    // Both neighbouring joints are 0.5 m higher or lower, so 0.4 is kept and 0.6 is not.
    Press(At(22.1));
    ASSERT_EQ(Command()->GetDraggedJoint(), 0);
    const QImage picture = Picture();
    ink::SaveForLooking(picture, std::string("joint-overlay-") + row.name + ".png");
    const auto colourAt = [&](const Dataset::CVertex& w) {
        const QPoint p = ScreenOf(w);
        return QColor(picture.pixel(p.x(), p.y()));
    };
    const QColor red(255, 0, 0), green(0, 255, 0);
    const auto is = [](QColor expected, QColor seen) { return ink::Near(expected)(seen.rgb()); };
    EXPECT_TRUE(is(row.referenceRed ? red : green, colourAt({X, row.reference}))) << colourAt({X, row.reference}).name().toStdString();
    // The neighbours' nearest joints: 22.6 m on the left, 21.6 m on the right.
    EXPECT_TRUE(is(row.neighboursRed ? red : green, colourAt({10, 22.6})));
    EXPECT_TRUE(is(row.neighboursRed ? red : green, colourAt({14, 21.6})));
    Release(At(22.1));
}

INSTANTIATE_TEST_SUITE_P(Clearances, JointOverlay, testing::Values(
    OverlayRow{"AllKept", 1, 0.4, 0, 0, 19.1, false, false},
    OverlayRow{"SlipLineTooClose", 3.5, 0.4, 0, 0, 19.1, true, false},
    OverlayRow{"NeighboursTooClose", 1, 0.6, 0, 0, 19.1, false, true},
    OverlayRow{"TheNearerWeakLineIsJudgedByItsOwnClearance", 3.5, 0.4, 1, 2.5, 21.6, true, false}
), table::RowName());

TEST_F(JointCommandTest, WithOneNeighbourOneLineAndWithoutAShortLineAcrossThePile)
{
    const auto black = ink::Near(QColor(Qt::black), 60);
    // 0.25 m from the axis is the edge of the pile, and 15 pixels more is a point that the short
    // line still covers.
    const auto beside = [this](int side) { return ScreenOf({X + side * 0.25, 22.1}).x() + side * 15; };
    // Removes the right neighbour, so the middle pile keeps its index 1.
    c->placement.placements[0].piles.pop_back();
    Press(At(22.1));
    QImage picture = Picture();
    ink::SaveForLooking(picture, "joint-overlay-one-neighbour.png");
    EXPECT_FALSE(black(picture.pixel(beside(1), At(22.1).y()))) << "one neighbour: no short line";
    EXPECT_TRUE(black(picture.pixel(beside(-1), At(22.1).y()))) << "the line to the left neighbour";
    Release(At(22.1));

    // Removes the left neighbour too, which makes the middle pile index 0; Pile(1) must not be
    // used from here on. The drag was ended before the list changed.
    c->placement.placements[0].piles.erase(c->placement.placements[0].piles.begin());
    Press(At(22.1));
    ASSERT_EQ(Command()->GetDraggedJoint(), 0);
    picture = Picture();
    ink::SaveForLooking(picture, "joint-overlay-no-neighbour.png");
    EXPECT_TRUE(black(picture.pixel(beside(1), At(22.1).y())));
    EXPECT_TRUE(black(picture.pixel(beside(-1), At(22.1).y())));
    EXPECT_FALSE(black(picture.pixel(beside(-1) - 10, At(22.1).y()))) << "20 pixels past the pile, no more";
    Release(At(22.1));
}

TEST_F(JointCommandTest, AHighlightedLengthIsPaintedGreenOnEveryPileAndStaysAfterADrag)
{
    // Row 3 lists 5 m: the top segment of every pile.
    ASSERT_EQ(Cell(J::COL_LENGTH, 3), "5.0000");
    GridControl& grid = *Dialog()->Grid();
    // The model counts rows from 0 and Cell() one higher, so row 3 of the list is model row 2.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(2, 2)).center());
    Pump();
    ASSERT_TRUE(Dialog()->IsHighlighted(5.0));
    const QColor green(0, 255, 0);
    QImage picture = Picture();
    for (const double x : {10.0, 14.0}) {
        const double top = Pile(x == 10 ? 0 : 2).top;
        // 2.5 m under the head is the middle of the 5 m segment; 7 m under it is the middle of the
        // 4 m segment that follows, which must keep its own colour.
        EXPECT_EQ(QColor(picture.pixel(ScreenOf({x, top - 2.5}))), green) << x;
        EXPECT_NE(QColor(picture.pixel(ScreenOf({x, top - 7}))), green) << x;
    }
    // The drag makes new lengths of 4.5 and 2.5 m; 5 m stays marked.
    Drag(At(18.1), -0.5);
    EXPECT_TRUE(Dialog()->IsHighlighted(5.0));
    EXPECT_FALSE(Dialog()->IsHighlighted(4.5));
    picture = Picture();
    ink::SaveForLooking(picture, "joint-highlight.png");
    EXPECT_EQ(QColor(picture.pixel(ScreenOf({10, Pile(0).top - 2.5}))), green);
}

TEST_F(JointCommandTest, OkMarksTheCaseAndTheViewDrawsNoOverlayAfterwards)
{
    Drag(At(22.1), 1.5);
    // The counterpart of Cancel: the command ends here as well, but the moved joint and the
    // modified mark stay.
    qobject_cast<QPushButton*>(Dialog()->GetControl(J::IDC_OK))->click();
    Pump();
    EXPECT_EQ(Running(), 0u);
    EXPECT_NEAR(Pile(1).joint[0], 23.6, 1e-9);
    EXPECT_EQ(c->modified, 1);
    EXPECT_TRUE(app->IsModified());
}

}  // namespace
