/*
 * Drives the joint editing dialog over a case of three piles and checks what it lists, colours,
 * highlights and writes back. The fixture fills the case, opens the dialog and clicks it as a user
 * does; tests then change the piles in the case directly and call Refresh with the new length, as
 * an edit elsewhere would. The expected rows follow from the segment lengths between a pile's top,
 * its joints and its bottom. The services object replays queued answers to questions and records
 * messages and closing notices.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "dialogs/CommandIds.h"
#include "dialogs/DlgEditJoint.h"
#include "dialogs/GridCell.h"
#include "model/CaseListServices.h"
#include "tests/support/ImageInk.h"
#include "tests/support/TableRow.h"

namespace {

using J = DlgEditJoint;

Dataset::CPile Pile(double x, std::vector<double> joints, double bottom)
{
    Dataset::CPile p(x, 30.5, 30, bottom);
    p.joint = std::move(joints);
    return p;
}

// Three piles whose segments are 1.5 and 2.5; 5.5 and 6.0; 1.5, 5.5 and 6.0.
class EditJointDialogTest : public testing::Test {
protected:
    EditJointDialogTest() : c(*services.NewCaseDocument())
    {
        c.placement.AddRange();
        c.placement.placements[0].piles = {Pile(10, {28.5}, 26), Pile(12, {24.5}, 18.5), Pile(14, {28.5, 23}, 17)};
        // Starts from an unmodified case, so the later values of c.modified, 0 after Cancel and 1
        // after OK, come from the dialog.
        c.SetModified(0);
    }
    // Call this first in a test: Grid, Cell, ClickCell and Press go through `dialog`, which is
    // null until then. Tests that need other piles at opening change the case before the call.
    DlgEditJoint& Open()
    {
        dialog = std::make_unique<DlgEditJoint>(&c, nullptr);
        dialog->show();
        // The Esc test needs keyboard focus, which only an active window has. EXPECT is used
        // because ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return *dialog;
    }
    GridControl& Grid() const { return *dialog->Grid(); }
    std::string Cell(int col, int row) const { return GridGetText(Grid(), col, row); }
    // A click on a cell, as the user makes it.
    void ClickCell(int col, int row)
    {
        // Columns and rows count from 1 here and from 0 in the item model.
        const QRect cell = Grid().visualRect(Grid().model()->index(row - 1, col - 1));
        QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, cell.center());
        QApplication::processEvents();
    }
    void Press(int id)
    {
        QTest::mouseClick(qobject_cast<QPushButton*>(dialog->GetControl(id)), Qt::LeftButton);
        QApplication::processEvents();
    }

    // The order of these members matters: `c` is bound to a document obtained from `services`, and
    // the dialog, which was given a pointer to that document, is destroyed first.
    ScopedCaseListServices services;
    Dataset::CCase& c;
    std::unique_ptr<DlgEditJoint> dialog;
};

struct LengthRow : table::Row {
    int row;
    const char* length;
    const char* count;
    COLORREF colour;
};

class EditJointRows : public EditJointDialogTest, public testing::WithParamInterface<LengthRow> {};

TEST_P(EditJointRows, EveryLengthOnceInAscendingOrderColouredByItsClass)
{
    Open();
    const LengthRow& row = GetParam();
    EXPECT_EQ(Cell(J::COL_LENGTH, row.row), row.length);
    EXPECT_EQ(Cell(J::COL_COUNT, row.row), row.count);
    EXPECT_EQ(Grid().BackColor(J::COL_LENGTH, row.row), row.colour);
    // The first character is zero for an empty length, so the row without a length expects a plain
    // cell in place of a check box.
    EXPECT_EQ(Grid().CellType(J::COL_HIGHLIGHT, row.row), *row.length ? GridCellType::Check : GridCellType::Static);
}

// The piles have seven segments: 1.5 twice, 2.5 once, 5.5 twice and 6.0 twice. The last one shows
// that exactly 6 belongs to the upper class.
INSTANTIATE_TEST_SUITE_P(Lengths, EditJointRows, testing::Values(
    LengthRow{"UnderTwoMetres", 1, "1.5000", "2", 0xff80ff},
    LengthRow{"TwoToThree", 2, "2.5000", "1", 0x8c8cff},
    LengthRow{"ThreeToSix", 3, "5.5000", "2", 0x8cffff},
    LengthRow{"SixAndMore", 4, "6.0000", "2", 0x80ff80},
    LengthRow{"EmptyRowIsWhiteWithoutACheckBox", 5, "", "", 0xffffff}
), table::RowName());

TEST_F(EditJointDialogTest, TheTotalCountsEveryJointOfTheCase)
{
    Open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("継手位置の調整"));
    // One joint in each of the first two piles and two in the third make 4; segments are not what
    // is counted here.
    EXPECT_EQ(qobject_cast<QLineEdit*>(dialog->GetControl(J::IDC_JOINT_TOTAL))->text(), QStringLiteral("4"));
    EXPECT_FALSE(dialog->IsModified());
    EXPECT_EQ(Grid().MaxRows(), J::MIN_ROWS);
}

TEST_F(EditJointDialogTest, MoreLengthsThanRowsAreAllListed)
{
    std::vector<Dataset::CPile>& piles = c.placement.placements[0].piles;
    // The lengths run from 1.0 to 3.1 in steps of 0.1. Two of the 22, 1.5 and 2.5, are listed
    // already, so 22 + 4 - 2 = 24 rows, with 6.0 still last.
    for (int i = 0; i < 22; ++i)
        piles.push_back(Pile(20 + i, {}, 30 - (1 + 0.1 * i)));
    Open();
    EXPECT_EQ(Grid().MaxRows(), 24);
    EXPECT_EQ(Cell(J::COL_LENGTH, 24), "6.0000");
}

TEST_F(EditJointDialogTest, AHighlightMarksItsLengthAndSurvivesARefill)
{
    Open();
    ClickCell(J::COL_HIGHLIGHT, 1);
    EXPECT_EQ(Cell(J::COL_HIGHLIGHT, 1), "1");
    EXPECT_TRUE(dialog->IsHighlighted(1.5));
    // Lengths are matched with a tolerance, since they come from subtracting levels.
    EXPECT_TRUE(dialog->IsHighlighted(1.5 + 1e-6));
    EXPECT_FALSE(dialog->IsHighlighted(2.5));
    EXPECT_FALSE(dialog->IsHighlighted(3.0)) << "a length that is not listed";

    // A drag made a new length of 2.0 m, which now comes first.
    c.placement.placements[0].piles[0].joint = {28};
    // The joint at 28 cuts the first pile into 30 - 28 = 2.0 and 28 - 26 = 2.0. That leaves 1.5
    // only in the third pile, and 2.0 takes row 2 from the vanished 2.5, without a mark.
    dialog->Refresh(2.0);
    EXPECT_EQ(Cell(J::COL_LENGTH, 1), "1.5000");
    EXPECT_EQ(Cell(J::COL_COUNT, 1), "1");
    EXPECT_EQ(Cell(J::COL_LENGTH, 2), "2.0000");
    EXPECT_EQ(Cell(J::COL_COUNT, 2), "2");
    EXPECT_TRUE(dialog->IsHighlighted(1.5));
    EXPECT_FALSE(dialog->IsHighlighted(2.0));
    EXPECT_EQ(Cell(J::COL_HIGHLIGHT, 2), "0");
    EXPECT_EQ(Grid().ActiveRow(), 2) << "the new length is the current row";
    EXPECT_EQ(Grid().ActiveCol(), J::COL_COUNT);
    EXPECT_TRUE(dialog->IsModified());

    // Once no segment has 1.5 m, its mark is gone with its row.
    c.placement.placements[0].piles[2].joint = {28, 23};
    // With the top raised, the first segment is 30.5 - 28 = 2.5; from 30 it would be another 2.0.
    // The others are 5.0 and 6.0, so 1.5 is gone.
    c.placement.placements[0].piles[2].top = 30.5;
    dialog->Refresh(2.5);
    EXPECT_FALSE(dialog->IsHighlighted(1.5));
    EXPECT_FALSE(dialog->IsHighlighted(2.0));
}

TEST_F(EditJointDialogTest, ARefillWithoutAChangeLeavesTheDialogUnchanged)
{
    Open();
    // False means the refill is no edit, yet 5.5 still becomes the current row, the third after
    // 1.5 and 2.5.
    dialog->Refresh(5.5, false);
    EXPECT_FALSE(dialog->IsModified());
    EXPECT_EQ(Grid().ActiveRow(), 3);
    Press(J::IDC_CANCEL);
    EXPECT_TRUE(services.messages.empty()) << "nothing to lose, nothing to ask";
    EXPECT_EQ(services.closingNotices, (std::vector<std::pair<int, int>>{{IDD_EDIT_JOINT, IDCANCEL}}));
}

TEST_F(EditJointDialogTest, CancelAsksAndPutsThePlacementBack)
{
    Open();
    c.placement.placements[0].piles[1].joint = {25};
    dialog->Refresh(5.0);
    // Queued before the click, because the question is asked and answered while the click is
    // handled.
    services.answers.push_back(IDCANCEL);
    Press(J::IDC_CANCEL);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "編集内容を破棄して閉じます\nよろしいですか？");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(c.placement.placements[0].piles[1].joint, std::vector<double>{25});

    // Confirming brings back the joint of 24.5 that the case had at opening. The first Cancel sent
    // no closing notice, so just one is recorded.
    services.answers.push_back(IDOK);
    Press(J::IDC_CANCEL);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(c.placement.placements[0].piles[1].joint, std::vector<double>{24.5});
    EXPECT_EQ(c.modified, 0);
    EXPECT_EQ(services.closingNotices, (std::vector<std::pair<int, int>>{{IDD_EDIT_JOINT, IDCANCEL}}));
}

TEST_F(EditJointDialogTest, OkKeepsTheEditsMarkedAndEscDoesNotClose)
{
    Open();
    c.placement.placements[0].piles[1].joint = {25};
    dialog->Refresh(5.0);
    dialog->GetControl(J::IDC_OK)->setFocus();
    // Without the focus on a control of this dialog, the Esc below would prove nothing.
    ASSERT_EQ(QApplication::focusWidget(), dialog->GetControl(J::IDC_OK));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    Press(J::IDC_OK);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(c.placement.placements[0].piles[1].joint, std::vector<double>{25});
    EXPECT_EQ(c.modified, 1);
    EXPECT_EQ(services.closingNotices, (std::vector<std::pair<int, int>>{{IDD_EDIT_JOINT, IDOK}}));
}

TEST_F(EditJointDialogTest, LooksRight)
{
    Open();
    ClickCell(J::COL_HIGHLIGHT, 3);
    // A label narrower than its size hint would cut off its text.
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    ink::SaveForLooking(dialog->grab().toImage(), "edit-joint-dialog.png");
}

}  // namespace
