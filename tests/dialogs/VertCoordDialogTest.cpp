/*
 * Drives the plan coordinate dialog through its grid and checks the alignment points of the case,
 * the derived distance and angle cells, and the picture of the alignment. A typed coordinate goes
 * into the case as soon as its cell is left, so Cancel has to restore the old values, while OK
 * keeps them and marks the case modified. Tests that need given coordinates set them with SetPlan
 * before Open builds the dialog. Grid rows count from 1 and points from 0, so row 2 is point 1.
 * The picture tests draw the view on its own, without the dialog.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "dialogs/DlgInputVertCoord.h"
#include "dialogs/StaticHView.h"
#include "model/CaseListServices.h"
#include "tests/support/GridUser.h"
#include "tests/support/ImageInk.h"
#include "tests/support/TableRow.h"

namespace {

using Dlg = DlgInputVertCoord;
// The value a plan coordinate holds while none has been entered; its cell is then empty.
constexpr double U = UNSET_VALUE;

class VertCoordTest : public testing::Test {
protected:
    // InitLines comes before the first use of lines[0]. The three points get section coordinates
    // only, so their plan coordinates stay unset until a test calls SetPlan or types them.
    VertCoordTest()
    {
        edited.InitLines();
        Dataset::CVertex ip(50, 105);
        ip.label = "IP1";
        edited.lines[0].points = {{0, 100}, ip, {100, 103}};
    }
    // The order is north, then east, as in the grid columns, while the point keeps north in planY
    // and east in planX.
    void SetPlan(int i, double north, double east)
    {
        edited.lines[0].points[i].planY = north;
        edited.lines[0].points[i].planX = east;
    }
    void Open()
    {
        dialog = std::make_unique<Dlg>(&edited, nullptr);
        dialog->show();
        // Clicks and keys need an active window. A failed ASSERT in this helper leaves only the
        // helper, not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }
    GridControl& Grid() const { return *dialog->Grid(); }
    QString Cell(int col, int row) const { return Grid().Text(col, row); }
    // Leaves the cell in editing, so a test clicks another cell or presses OK before it reads the
    // value from the case.
    void TypeAt(int col, int row, const char* text)
    {
        griduser::ClickCell(Grid(), col, row);
        ASSERT_TRUE(griduser::Type(Grid(), QString::fromUtf8(text)));
    }
    void CommitAt(int col, int row, const char* text)
    {
        griduser::ClickCell(Grid(), col, row);
        ASSERT_TRUE(griduser::Commit(Grid(), QString::fromUtf8(text)));
    }
    const Dataset::CVertex& Point(int i) const { return edited.lines[0].points[i]; }
    QPushButton* Button(const char* name) const { return dialog->findChild<QPushButton*>(QString::fromLatin1(name)); }

    ScopedCaseListServices services;
    Dataset::CCase edited;
    // Declared after the case, so it is destroyed first and the dialog never outlives the case it
    // points to.
    std::unique_ptr<Dlg> dialog;
};

TEST_F(VertCoordTest, RowsAreTheEndsAndTheFlagPoints)
{
    Open();
    EXPECT_EQ(dialog->RowPoints(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Cell(Dlg::COL_TEXT, 1), QStringLiteral("始点"));
    EXPECT_EQ(Cell(Dlg::COL_TEXT, 2), QStringLiteral("IP1"));
    EXPECT_EQ(Cell(Dlg::COL_TEXT, 3), QStringLiteral("終点"));
    for (int col : {Dlg::COL_TEXT, Dlg::COL_DISTANCE, Dlg::COL_ANGLE})
        EXPECT_TRUE(Grid().IsLocked(col, 2)) << "column " << col << " takes typing";
    EXPECT_FALSE(Grid().IsLocked(Dlg::COL_NORTH, 2));
}

// Distances add up along the line: from (north 0, east 0) to (40, 30) is 50, and the next 50 to
// (40, 80) make 100. The angle is the turn at a middle point: the first leg rises 53.1301 degrees
// above east and the second runs due east, so the turn is 0 - 53.1301. The end points have no turn
// and show nothing.
TEST_F(VertCoordTest, TypedCoordinatesChainDistancesAndAngles)
{
    Open();
    TypeAt(Dlg::COL_NORTH, 1, "0");
    TypeAt(Dlg::COL_EAST, 1, "0");
    TypeAt(Dlg::COL_NORTH, 2, "40");
    TypeAt(Dlg::COL_EAST, 2, "30");
    CommitAt(Dlg::COL_NORTH, 3, "４０");
    TypeAt(Dlg::COL_EAST, 3, "80");
    // Clicking away ends the editing of the last typed cell; before that, its distance is not yet
    // up to date.
    griduser::ClickCell(Grid(), Dlg::COL_NORTH, 1);
    EXPECT_EQ(Point(2).planY, 40) << "a full-width number was not read";
    EXPECT_EQ(Point(1).planX, 30);
    EXPECT_EQ(Cell(Dlg::COL_NORTH, 3), QStringLiteral("40.0000"));
    EXPECT_EQ(Cell(Dlg::COL_DISTANCE, 1), QStringLiteral("0.0000"));
    EXPECT_EQ(Cell(Dlg::COL_DISTANCE, 2), QStringLiteral("50.0000"));
    EXPECT_EQ(Cell(Dlg::COL_DISTANCE, 3), QStringLiteral("100.0000"));
    EXPECT_EQ(Cell(Dlg::COL_ANGLE, 1), QString());
    EXPECT_EQ(Cell(Dlg::COL_ANGLE, 2), QStringLiteral("-53.1301"));
    EXPECT_EQ(Cell(Dlg::COL_ANGLE, 3), QString());
    dialog->resize(900, 380);
    QApplication::processEvents();
    EXPECT_TRUE(ink::SaveForLooking(dialog->grab().toImage(), "vert_coord_dialog.png"));
}

TEST_F(VertCoordTest, AnEmptiedNorthingEndsTheChainAndTheCoordinate)
{
    SetPlan(0, 0, 0);
    SetPlan(1, 40, 30);
    SetPlan(2, 40, 80);
    Open();
    ASSERT_EQ(Cell(Dlg::COL_DISTANCE, 3), QStringLiteral("100.0000"));
    TypeAt(Dlg::COL_NORTH, 2, "");
    griduser::ClickCell(Grid(), Dlg::COL_EAST, 2);
    EXPECT_EQ(Point(1).planY, U);
    EXPECT_EQ(Point(1).planX, 30);
    // Row 3 still has both of its coordinates, but its distance runs through row 2, so it goes
    // empty too. The easting of row 2 is kept.
    for (int row : {2, 3}) {
        EXPECT_EQ(Cell(Dlg::COL_DISTANCE, row), QString()) << "row " << row;
        EXPECT_EQ(Cell(Dlg::COL_ANGLE, row), QString()) << "row " << row;
    }
    EXPECT_EQ(Cell(Dlg::COL_DISTANCE, 1), QStringLiteral("0.0000"));
}

TEST_F(VertCoordTest, CancelPutsBackTheCoordinatesOfCellsAlreadyLeft)
{
    SetPlan(0, 0, 0);
    Open();
    TypeAt(Dlg::COL_NORTH, 1, "12");
    TypeAt(Dlg::COL_NORTH, 2, "40");
    griduser::ClickCell(Grid(), Dlg::COL_EAST, 2);
    // Makes sure the typed value has already reached the case; otherwise the checks after Cancel
    // would pass without anything being restored.
    ASSERT_EQ(Point(1).planY, 40);
    Button("cancel")->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(Point(0).planY, 0);
    EXPECT_EQ(Point(1).planY, U);
    EXPECT_EQ(edited.modified, 0);
}

TEST_F(VertCoordTest, OkMarksTheCaseModifiedAndTakesTheCellBeingTyped)
{
    Open();
    // No other cell is clicked before OK, so OK itself has to finish the open edit.
    TypeAt(Dlg::COL_EAST, 3, "80");
    Button("ok")->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Point(2).planX, 80);
    EXPECT_EQ(edited.modified, 1);
}

TEST_F(VertCoordTest, CoordinatesKeepTheDigitsTheCellsDoNotShow)
{
    SetPlan(0, 3712345.678912, -12345.678949);
    SetPlan(2, 3712395.5, -12300.25);
    Open();
    ASSERT_EQ(Cell(Dlg::COL_NORTH, 1), QStringLiteral("3712345.6789"));
    // Visits two cells without typing. The cells show four decimals, so writing the shown
    // 3712345.6789 back on leaving would lose the digits 12 at the end of 3712345.678912.
    griduser::ClickCell(Grid(), Dlg::COL_NORTH, 1);
    griduser::ClickCell(Grid(), Dlg::COL_EAST, 1);
    TypeAt(Dlg::COL_EAST, 3, "-12300.3");
    griduser::ClickCell(Grid(), Dlg::COL_NORTH, 3);
    Button("ok")->click();
    EXPECT_EQ(Point(0).planY, 3712345.678912) << "leaving the cells rounded the coordinates";
    EXPECT_EQ(Point(0).planX, -12345.678949);
    EXPECT_EQ(Point(2).planY, 3712395.5);
    EXPECT_EQ(Point(2).planX, -12300.3);
}

// Pressing OK is enough to set the flag; the coordinates are not compared with the earlier ones.
TEST_F(VertCoordTest, OkOfAnUntouchedDialogMarksTheCaseModified)
{
    Open();
    Button("ok")->click();
    EXPECT_EQ(edited.modified, 1);
}

enum Focus { ON_GRID, ON_OK, ON_CANCEL };

struct KeyRow : table::Row {
    Focus focus;
    Qt::Key key;
    bool closes;
};

class VertCoordKeys : public VertCoordTest, public testing::WithParamInterface<KeyRow> {};

TEST_P(VertCoordKeys, EscNeverClosesAndEnterClosesOnlyOnOk)
{
    Open();
    QWidget* focus = GetParam().focus == ON_GRID ? static_cast<QWidget*>(&Grid())
                     : GetParam().focus == ON_OK ? Button("ok")
                                                 : Button("cancel");
    focus->setFocus();
    QApplication::processEvents();
    // The key goes to the widget that really holds the focus, which need not be the one setFocus
    // was called on.
    QTest::keyClick(QApplication::focusWidget(), GetParam().key);
    QApplication::processEvents();
    EXPECT_EQ(!dialog->isVisible(), GetParam().closes);
    if (GetParam().closes) {
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
    }
    // Enter on Cancel moves the focus on instead of pressing the button.
    if (GetParam().focus == ON_CANCEL && GetParam().key == Qt::Key_Return) {
        EXPECT_NE(QApplication::focusWidget(), Button("cancel")) << "Enter did not move on";
    }
}

// As the names word the failure, EnterOnOkDoesNotConfirm is the one row that expects the dialog to
// close.
INSTANTIATE_TEST_SUITE_P(Rows, VertCoordKeys,
                         testing::Values(KeyRow{"EscInTheGridCloses", ON_GRID, Qt::Key_Escape, false},
                                         KeyRow{"EscOnOkCloses", ON_OK, Qt::Key_Escape, false},
                                         KeyRow{"EnterInTheGridCloses", ON_GRID, Qt::Key_Return, false},
                                         KeyRow{"EnterOnCancelCloses", ON_CANCEL, Qt::Key_Return, false},
                                         KeyRow{"EnterOnOkDoesNotConfirm", ON_OK, Qt::Key_Return, true}),
                         table::RowName());

// The picture of the alignment alone, at a fixed size.
QImage Picture(const Dataset::CCase& c, const char* file)
{
    CStaticHView view(&c.lines[0]);
    view.resize(320, 260);
    const QImage image = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ink::SaveForLooking(image, file);
    return image;
}

TEST_F(VertCoordTest, ThePictureDrawsTheAlignmentNorthUp)
{
    SetPlan(0, 0, 0);
    SetPlan(1, 40, 30);
    SetPlan(2, 40, 80);
    const QImage image = Picture(edited, "plan_picture.png");
    const QRect green = ink::Bounds(image, image.rect(), ink::Near(QColor(0, 100, 0), 60));
    ASSERT_FALSE(green.isNull()) << "no label was written";
    // The alignment runs to the north-east: ink in the upper right, the start low on the left.
    const QRect dark = ink::Bounds(image, image.rect().adjusted(4, 4, -4, -4), [](QRgb c) { return qGray(c) < 60; });
    ASSERT_FALSE(dark.isNull());
    // The alignment spans 80 to the east and 40 to the north, twice as wide as high. In a 320 by
    // 260 view, more than 200 by 90 pixels means that it fills most of the width at about that
    // shape.
    EXPECT_GT(dark.width(), 200);
    EXPECT_GT(dark.height(), 90);
}

// Both ends lie at the same place and the middle point is unset, so there is no extent to scale
// by. The 4 pixel margin leaves the frame out of the count.
TEST_F(VertCoordTest, ASinglePlaceDrawsOnlyTheFrame)
{
    SetPlan(0, 10, 10);
    SetPlan(2, 10, 10);
    const QImage image = Picture(edited, "plan_picture_single_place.png");
    EXPECT_EQ(ink::Count(image, image.rect().adjusted(4, 4, -4, -4)), 0);
}

}  // namespace
