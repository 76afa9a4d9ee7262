/*
 * Runs the terrain and strata commands over the case view and checks that grid, lines and picture
 * agree. Points come in by typing into the dialog's grid or by clicking in the view, and land in
 * the line being edited; the tests then read the case's lines or look for ink in the painted view.
 * A typed row reaches the line only when it is left or the command ends, so the tests move the
 * active cell before they count points. OK, Cancel, choosing the command again and choosing
 * another one are the ways the command ends here.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include "app/CommandInputShape.h"
#include "app/CommandSetStratum.h"
#include "app/MainFrame.h"
#include "app/VantrellaView.h"
#include "dialogs/CommandIds.h"
#include "dialogs/DlgInputShapes.h"
#include "dialogs/DlgSetStratum.h"
#include "tests/app/AppFixture.h"
#include "tests/support/GridUser.h"
#include "tests/support/ImageInk.h"

namespace {

using Shapes = DlgInputShapes;

class TerrainCommandTest : public AppFixture {
protected:
    void SetUp() override
    {
        view = StartWithTheView();
        ASSERT_NE(view, nullptr);
        c = app->GetCaseList().at(0);
    }
    void Run(unsigned id)
    {
        ASSERT_TRUE(Frame().Dispatch(id)) << "command " << id << " is disabled";
        Pump();
    }
    // Null when no command runs or a different one does, which is how the tests notice that the
    // terrain command took over.
    Shapes* Dialog() const
    {
        auto* command = dynamic_cast<Command::CommandInputShape*>(Frame().GetCommand());
        return command ? command->Dialog() : nullptr;
    }
    // Grid rows count from 1, so row 1 becomes points[0]. The y cell is still active on return and
    // the row not yet taken over; clicking a cell of another row does that.
    void TypeRow(int row, const char* x, const char* y)
    {
        GridControl& grid = *Dialog()->Grid();
        griduser::ClickCell(grid, Shapes::COL_X, row);
        ASSERT_TRUE(griduser::Type(grid, QString::fromLatin1(x)));
        griduser::ClickCell(grid, Shapes::COL_Y, row);
        ASSERT_TRUE(griduser::Type(grid, QString::fromLatin1(y)));
    }
    QPoint Screen(const Dataset::CVertex& p) const
    {
        const PixelPoint s = view->context.WorldToScreen(p);
        return {s.x, s.y};
    }
    // Repaints at once, without waiting for the event loop. The result refers to the view's own
    // picture, so checks on it belong before the next repaint.
    const QImage& Painted() const
    {
        view->repaint();
        return view->Picture();
    }
    // The corners of the square around a point, `half` pixels out (its right
    // and bottom edges one pixel in), and nothing just above it.
    static bool SquareAround(const QImage& image, QPoint s, int half)
    {
        // With half 2 the corners are probed at -2 and +1 and the pixel at (0, -4) has to be
        // empty. A square of half 4 has its top edge there, so the small and the large mark cannot
        // pass for each other.
        const auto at = [&](int dx, int dy) { return ink::IsInk(image.pixel(s.x() + dx, s.y() + dy)); };
        return at(-half, -half) && at(half - 1, -half) && at(-half, half - 1) && at(half - 1, half - 1) &&
               !at(0, -half - 2);
    }
    static bool InkNear(const QImage& image, QPoint p)
    {
        // Looks at 3 by 3 pixels, which leaves room for a line rounded to the neighbouring pixel.
        return !ink::Bounds(image, QRect(p - QPoint(1, 1), QSize(3, 3))).isNull();
    }
    void ClickView(QPoint at, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(view, Qt::LeftButton, modifiers, at);
        Pump();
    }

    CVantrellaView* view = nullptr;
    Dataset::CCase* c = nullptr;
};

TEST_F(TerrainCommandTest, TypedPointsShowInTheViewWithTheActiveOneLarger)
{
    Run(ID_INPUT_SHAPE);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Dialog()->isVisible());
    TypeRow(1, "10", "120");
    TypeRow(2, "50", "135");
    TypeRow(3, "90", "125");
    // Going back to row 2 takes over row 3, typed last, and makes points[1] the active point.
    griduser::ClickCell(*Dialog()->Grid(), Shapes::COL_X, 2);
    ASSERT_EQ(c->lines[0].points.size(), 3u);
    const QImage& image = Painted();
    ink::SaveForLooking(image, "terrain_command_view.png");
    EXPECT_TRUE(SquareAround(image, Screen(c->lines[0].points[0]), 2));
    EXPECT_TRUE(SquareAround(image, Screen(c->lines[0].points[1]), 4)) << "the active row's point is not marked";
    EXPECT_TRUE(SquareAround(image, Screen(c->lines[0].points[2]), 2));
    const QPoint middle = (Screen(c->lines[0].points[0]) + Screen(c->lines[0].points[1])) / 2;
    EXPECT_TRUE(InkNear(image, middle)) << "the line between the points is not drawn";

    Dialog()->findChild<QPushButton*>("ok")->click();
    Pump();
    EXPECT_EQ(Frame().GetCommand(), nullptr);
    EXPECT_EQ(c->modified, 1);
    const QImage& after = Painted();
    EXPECT_FALSE(SquareAround(after, Screen(c->lines[0].points[1]), 4)) << "the overlay outlived its command";
}

TEST_F(TerrainCommandTest, ClicksInTheViewEnterPointsOnlyWithMouseInput)
{
    Run(ID_INPUT_SHAPE);
    ClickView(QPoint(300, 300));
    EXPECT_TRUE(c->lines[0].points.empty());
    Dialog()->MouseInput()->setChecked(true);
    ClickView(QPoint(300, 300));
    ClickView(QPoint(500, 250));
    ASSERT_EQ(c->lines[0].points.size(), 2u);
    // The view has not moved since the click, so the same pixel converts to the same world point
    // and the values can be compared exactly.
    const Dataset::CVertex expected = view->context.ScreenToWorld({500, 250});
    EXPECT_DOUBLE_EQ(c->lines[0].points[1].x, expected.x);
    EXPECT_DOUBLE_EQ(c->lines[0].points[1].y, expected.y);
    // Two points fill rows 1 and 2, and the active row moves on to the next free one.
    EXPECT_EQ(Dialog()->Grid()->ActiveRow(), 3);
}

TEST_F(TerrainCommandTest, ShiftSnapsToTheNearestVertexOfAnyLine)
{
    Dataset::CVertex slip(40, 118);
    slip.label = "S1";
    c->lines[1].points = {{20, 122}, slip};
    Run(ID_INPUT_SHAPE);
    Dialog()->MouseInput()->setChecked(true);
    // 6 pixels right of the vertex and 5 above it, as screen y grows downwards. Both clicks use
    // this pixel, so only the Shift key makes the difference.
    const QPoint near = Screen(slip) + QPoint(6, -5);
    ClickView(near, Qt::ShiftModifier);
    ASSERT_EQ(c->lines[0].points.size(), 1u);
    EXPECT_EQ(c->lines[0].points[0].x, 40);
    EXPECT_EQ(c->lines[0].points[0].y, 118);
    ClickView(near);
    ASSERT_EQ(c->lines[0].points.size(), 2u);
    EXPECT_NE(c->lines[0].points[1].x, 40) << "a click without Shift snapped";
}

TEST_F(TerrainCommandTest, CancelAsksAndPutsTheLinesBack)
{
    Run(ID_INPUT_SHAPE);
    TypeRow(1, "10", "120");
    // Leaves row 1 so that its point is in the line and Cancel has something to take back.
    griduser::ClickCell(*Dialog()->Grid(), Shapes::COL_X, 2);
    ASSERT_EQ(c->lines[0].points.size(), 1u);
    // Set before the click, since the question comes up while the click is handled.
    answers.Button(QMessageBox::Ok);
    Dialog()->findChild<QPushButton*>("cancel")->click();
    Pump();
    EXPECT_EQ(answers.LastSeen(), "編集内容を破棄して閉じます\nよろしいですか？");
    EXPECT_EQ(Frame().GetCommand(), nullptr);
    EXPECT_TRUE(c->lines[0].points.empty());
    EXPECT_EQ(c->modified, 0);
}

TEST_F(TerrainCommandTest, AnotherCommandKeepsTheRowBeingTyped)
{
    Run(ID_INPUT_SHAPE);
    TypeRow(1, "10", "120");
    // Row 1 has not been left yet, so the point found below can only have come from the change of
    // command.
    ASSERT_TRUE(c->lines[0].points.empty());
    Run(ID_SET_STRATUM);
    ASSERT_EQ(c->lines[0].points.size(), 1u) << "the point typed last was lost";
    EXPECT_EQ(c->lines[0].points[0].y, 120);
    EXPECT_EQ(c->modified, 1);
}

TEST_F(TerrainCommandTest, PictureOfABoundaryEditedOverItsStrata)
{
    // The ground falls evenly from (0, 140) to (100, 110) in 11 points.
    for (int x = 0; x <= 100; x += 10)
        c->lines[0].points.emplace_back(x, 140 - x * 0.3);
    c->lines[0].points[0].label = "BP";
    c->lines[1].points = {{10, 128}, {50, 118}, {90, 104}};
    c->lines[4].points = {{0, 128}, {40, 122}, {100, 105}};
    // The picture needs several strata under the edited boundary, or it would show nothing of
    // interest.
    ASSERT_GT(c->RecognizeStrata(), 1);
    Run(ID_INPUT_SHAPE);
    Dialog()->Tabs()->setCurrentIndex(Shapes::TAB_BOUNDARY);
    Pump();
    griduser::ClickCell(*Dialog()->Grid(), Shapes::COL_X, 2);
    EXPECT_TRUE(ink::SaveForLooking(Painted(), "terrain_command_boundary.png"));
}

TEST_F(TerrainCommandTest, StrataCommandRunsItsDialog)
{
    Run(ID_SET_STRATUM);
    auto* command = dynamic_cast<Command::CommandSetStratum*>(Frame().GetCommand());
    ASSERT_NE(command, nullptr);
    ASSERT_NE(command->Dialog(), nullptr);
    EXPECT_TRUE(command->Dialog()->isVisible());
    EXPECT_EQ(command->Dialog()->windowTitle(), QStringLiteral("地層設定"));
    Run(ID_INPUT_SHAPE);
    EXPECT_NE(Dialog(), nullptr) << "the terrain command did not take over";
    // The same identifier started the command a moment ago; chosen while its command runs, it ends
    // it and starts no new one.
    Run(ID_INPUT_SHAPE);
    EXPECT_EQ(Frame().GetCommand(), nullptr) << "choosing the command again did not end it";
}

}  // namespace
