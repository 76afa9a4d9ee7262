/*
 * Tests the pile placement command together with its dialog and the view, on a small slope. The
 * command puts up the dialog, the dialog edits the selected range of the case, and clicks in the
 * view reach the same range through the running command. A test therefore prepares the case first,
 * starts the command, works on dialog or view, and reads the result from the case. Choosing the
 * command again ends it, and the dialog can be reached only while it runs.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>

#include "app/CommandSetPlacement.h"
#include "app/MainFrame.h"
#include "app/VantrellaView.h"
#include "dialogs/CommandIds.h"
#include "dialogs/DlgPlacement.h"
#include "dialogs/GridCell.h"
#include "tests/app/SlopeViewFixture.h"
#include "tests/support/ImageInk.h"
#include "tests/support/TableRow.h"

namespace {

using D = DlgPlacement;

// The program with one case on the small slope, its view showing the slope.
class PlacementCommandTest : public SlopeViewFixture {
protected:
    // Shows 5 m more than the slope on either side, so that limits at 0 and 40 m lie inside the
    // picture.
    void SetUp() override { StartOnTheSlope({-5, 9}, {45, 32}); }

    // Null when no command or a different one is running, since the cast then fails. Tests that go
    // on to use the dialog rely on the command having started.
    DlgPlacement* Dialog() const
    {
        auto* command = dynamic_cast<Command::CommandSetPlacement*>(Frame().GetCommand());
        return command ? command->GetDialog() : nullptr;
    }
    // Used as the tolerance for clicks: a world point is rounded to a whole pixel on its way to
    // the screen.
    double MetresPerPixel() const { return view->context.zoom * view->context.GetWorldPerPaper(); }
    void ClickView(const Dataset::CVertex& world, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(view, Qt::LeftButton, modifiers, ScreenOf(world));
        Pump();
    }
};

TEST_F(PlacementCommandTest, WithoutTheEmbedmentLineNothingOpens)
{
    // The command needs this line before it starts. Without it there must be a message only, and
    // no range may be left in the case.
    c->lines[Dataset::LINE_EMBEDMENT].points.clear();
    answers.Button(QMessageBox::Ok);
    Run(ID_SET_PLACEMENT);
    EXPECT_EQ(answers.LastSeen(), "「地形座標の入力」 画面で、「根入れ線」を設定してください");
    EXPECT_EQ(Running(), 0u);
    EXPECT_TRUE(c->placement.placements.empty());
}

TEST_F(PlacementCommandTest, TheFirstRangeIsMadeAndShown)
{
    Run(ID_SET_PLACEMENT);
    EXPECT_EQ(Running(), ID_SET_PLACEMENT);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Dialog()->isVisible());
    EXPECT_EQ(Dialog()->windowTitle(), QStringLiteral("杭配置設定"));
    // The case had no range, so this one was made by starting the command.
    ASSERT_EQ(c->placement.GetRangeCount(), 1);
    EXPECT_EQ(c->placement.placements[0].name, "範囲 1");
    EXPECT_EQ(c->placement.placeselect, 0);
    auto* list = qobject_cast<QComboBox*>(Dialog()->GetControl(D::IDC_RANGE_LIST));
    EXPECT_EQ(list->currentText(), QStringLiteral("範囲 1"));
    // A second choice of the command ends it.
    Run(ID_SET_PLACEMENT);
    EXPECT_EQ(Running(), 0u);
}

TEST_F(PlacementCommandTest, OkRegeneratesMarksTheCaseAndEndsTheCommand)
{
    Run(ID_SET_PLACEMENT);
    // Starting has already added a range. Cleared here, the mark checked below can come only from
    // OK.
    c->SetModified(0);
    auto* pitch = qobject_cast<QLineEdit*>(Dialog()->GetControl(D::IDC_PITCH));
    pitch->setText(QStringLiteral("4"));
    qobject_cast<QPushButton*>(Dialog()->GetControl(D::IDC_OK))->click();
    Pump();
    EXPECT_EQ(Running(), 0u);
    // The range is 40 m wide, and 40 / 4 gives 10 piles.
    EXPECT_EQ(c->placement.placements[0].piles.size(), 10u);
    EXPECT_EQ(c->modified, 1);
    EXPECT_TRUE(app->IsModified());
}

// A click in the view, with and without マウス指定 and Shift.
struct ClickRow : table::Row {
    // Whether the dialog's check box for mouse input is turned on before the click.
    bool mouseInput;
    Qt::KeyboardModifiers modifiers;
    double x, y;  // where the click lands, m
    double left;  // the left limit afterwards
    bool exact;   // a snapped limit is the vertex's own distance
};

class PlacementClick : public PlacementCommandTest, public testing::WithParamInterface<ClickRow> {};

TEST_P(PlacementClick, AClickSetsTheLimitOfTheCurrentColumn)
{
    const ClickRow& row = GetParam();
    // The range and its piles are made before the command starts, because one row snaps to a pile.
    c->placement.AddRange();
    c->placement.placements[0].GeneratePiles();
    Run(ID_SET_PLACEMENT);
    ASSERT_NE(Dialog(), nullptr);
    if (row.mouseInput)
        qobject_cast<QCheckBox*>(Dialog()->GetControl(D::IDC_MOUSE_INPUT))->click();
    ClickView({row.x, row.y}, row.modifiers);
    const Dataset::CPlaceRange& range = c->placement.placements[0];
    // A snapped limit takes over the coordinate itself and must match exactly. A free one carries
    // the rounding of the click.
    if (row.exact)
        EXPECT_EQ(range.fieldleft, row.left);
    else
        EXPECT_NEAR(range.fieldleft, row.left, MetresPerPixel());
    EXPECT_EQ(range.fieldright, 40);
    // The grid must show the value the case holds. The small tolerance allows for the rounding of
    // the cell's text, and -1 is the fallback for a cell without a number.
    EXPECT_NEAR(GridGetDouble(*Dialog()->Grid(), 1, 1, -1), range.fieldleft, 1e-4);
    // An accepted click moves on from the left limit to the next column; an ignored one leaves
    // column 1 active.
    EXPECT_EQ(Dialog()->Grid()->ActiveCol(), row.mouseInput ? 2 : 1);
}

// Rows are named after the failure. Snapping has no maximum distance: the click at (20, 2) is far
// from everything, yet the limit becomes 40, the x of the nearest point.
INSTANTIATE_TEST_SUITE_P(Clicks, PlacementClick, testing::Values(
    ClickRow{"AClickWithoutMouseInputSetsALimit", false, {}, 12.3, 27, 0, true},
    ClickRow{"AClickMissesTheLimit", true, {}, 12.3, 27, 12.3, false},
    ClickRow{"ShiftMissesTheNearestVertex", true, Qt::ShiftModifier, 39.5, 11, 40, true},
    ClickRow{"ShiftMissesTheNearestPile", true, Qt::ShiftModifier, 13.2, 26.5, 13, true},
    ClickRow{"ShiftFarFromAnyPointDoesNotSnap", true, Qt::ShiftModifier, 20, 2, 40, true}
), table::RowName());

TEST_F(PlacementCommandTest, TheViewShowsTheSelectedRangesLimits)
{
    c->placement.AddRange();
    c->placement.placements[0].fieldleft = 10;
    c->placement.placements[0].fieldright = 30;
    c->placement.placements[0].GeneratePiles();
    Run(ID_SET_PLACEMENT);
    const QImage picture = Picture();
    ink::SaveForLooking(picture, "placement-view.png");
    // Clearly red pixels, with room for the softened edges of drawn lines.
    const auto red = [](QRgb p) { return qRed(p) > 150 && qGreen(p) < 130 && qBlue(p) < 130; };
    for (const double x : {10.0, 30.0}) {
        const QPoint top = ScreenOf({x, c->rangeMax.y}), bottom = ScreenOf({x, c->rangeMin.y});
        // Three pixels wide, so that the line is found even if rounding puts it one pixel to the
        // side.
        const QRect column(top.x() - 1, top.y(), 3, bottom.y() - top.y());
        // The line is dotted, so only a quarter of the height is asked for, not a full column.
        EXPECT_GT(ink::Count(picture, column, red), column.height() / 4) << "no dotted line at " << x;
        // The mark stands on the upper end of its line.
        const QRect mark(top.x() - 30, top.y() - 60, 60, 58);
        EXPECT_GT(ink::Count(picture, mark, red), 8) << "no mark over " << x;
    }
    // Ended, the command draws nothing: the sky over the terrain stays clear.
    Run(ID_SET_PLACEMENT);
    const QImage after = Picture();
    // Stops at 29 m, above the terrain, so that red parts of the slope or the piles are not
    // counted.
    const QPoint top = ScreenOf({10, c->rangeMax.y}), sky = ScreenOf({10, 29});
    EXPECT_EQ(ink::Count(after, QRect(top.x() - 1, top.y(), 3, sky.y() - top.y()), red), 0);
}

TEST_F(PlacementCommandTest, ARangeDeletedWithItsScaffoldSavesAndOpensAgain)
{
    // Two ranges that meet at 20 m, each with piles, so that deleting the second leaves a complete
    // first one.
    c->placement.AddRange();
    c->placement.placements[0].fieldright = 20;
    c->placement.placements[0].GeneratePiles();
    c->placement.AddRange();
    c->placement.placements[1].fieldleft = 20;
    c->placement.placements[1].GeneratePiles();
    c->scaffolds.CreateDefault(c->placement);
    c->scaffolds.InsertAt(0, c->placement);
    c->scaffolds.scaffolds[0].SetEnd(c->placement, 0, 9);
    // Both scaffolds are put at the same height before they are linked and their areas calculated,
    // since those steps work on the finished positions.
    c->scaffolds.scaffolds[1].y = c->scaffolds.scaffolds[0].y;
    c->scaffolds.Relink(c->placement);
    c->scaffolds.scaffold_extension_left = c->scaffolds.scaffold_extension_right = 0.5;
    c->scaffolds.CalcAreas(c->lines[0]);
    // Selects the second range, which is the one the delete button will remove.
    c->placement.placeselect = 1;
    Run(ID_SET_PLACEMENT);

    answers.Button(QMessageBox::Ok);
    qobject_cast<QPushButton*>(Dialog()->GetControl(D::IDC_DELETE_RANGE))->click();
    Pump();
    ASSERT_EQ(c->placement.GetRangeCount(), 1);
    // Saved while the command still runs, then after OK.
    const std::string during = folder.File("during.vnt"), after = folder.File("after.vnt");
    // Two states are saved: one right after the deletion with the dialog still open, one after OK
    // has regenerated the piles. Both must be valid files.
    answers.File(QString::fromStdString(during));
    Run(ID_FILE_SAVE_AS);
    qobject_cast<QPushButton*>(Dialog()->GetControl(D::IDC_OK))->click();
    Pump();
    EXPECT_EQ(Running(), 0u);
    ASSERT_EQ(c->scaffolds.scaffolds.size(), 1u) << "the scaffold on the remaining range was reset";
    answers.File(QString::fromStdString(after));
    Run(ID_FILE_SAVE_AS);

    for (const std::string& path : {during, after}) {
        SCOPED_TRACE(path);
        answers.File(QString::fromStdString(path));
        Run(ID_FILE_OPEN);
        // Checked before front() is used. The case is fetched from the program again, because
        // opening a file replaces the one the test began with.
        ASSERT_EQ(app->GetCaseList().size(), 1u);
        const Dataset::CCase& opened = *app->GetCaseList().front();
        EXPECT_EQ(opened.placement.GetRangeCount(), 1);
        ASSERT_EQ(opened.scaffolds.scaffolds.size(), 1u);
        // The scaffold must refer only to piles and ranges that still exist after the deletion.
        EXPECT_TRUE(opened.scaffolds.Validate(opened.placement));
        EXPECT_FALSE(opened.scaffolds.scaffold_hatch.empty());
    }
}

}  // namespace
