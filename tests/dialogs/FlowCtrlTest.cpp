/*
 * Checks the work flow dialog: nine step buttons in a column, each of which marks itself as the
 * current step and sends a command to the host. RecordingHost notes the commands and can run a
 * callback at the moment of sending, which shows the order of marking and sending. Mouse tests go
 * through the real window, so that hover and double clicks arrive by the usual route; colours are
 * read from a picture of the dialog.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QWindow>

#include <vector>

#include "dialogs/DlgFlowCtrl.h"
#include "dialogs/ExpButton.h"
#include "tests/dialogs/StepPictures.h"
#include "tests/support/TableRow.h"

namespace {

class FlowCtrlTest : public testing::Test {
protected:
    FlowCtrlTest() : dialog(host) {}

    // Shown, so the mouse reaches it as the window system delivers it.
    QWindow* Show()
    {
        // The window handle returned below is there only once the dialog has been shown.
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        return dialog.windowHandle();
    }
    // In the dialog's coordinates, which are also those of its window, so the point can go
    // straight to the mouse functions.
    QPoint CentreOf(int step) const { return dialog.Button(step)->geometry().center(); }
    // One entry per step, so a comparison also catches a highlight left on any other step.
    std::vector<bool> Highlights() const
    {
        std::vector<bool> on;
        for (int step = 0; step < DlgFlowCtrl::STEP_COUNT; ++step)
            on.push_back(dialog.Button(step)->IsHighlighted());
        return on;
    }

    // The host must come before the dialog, which is constructed with it and destroyed before it.
    RecordingHost host;
    DlgFlowCtrl dialog;
};

// Steps count from 0, so the fourth step in the row names is step 3.
struct StepRow : table::Row {
    int step;
    const char* caption;
    int top;  // pixels
    unsigned command;
};

class FlowSteps : public FlowCtrlTest, public testing::WithParamInterface<StepRow> {};

TEST_P(FlowSteps, StandInTheOrderOfTheWork)
{
    const StepRow& row = GetParam();
    CExpButton* button = dialog.Button(row.step);
    EXPECT_EQ(button->text(), QString::fromUtf8(row.caption));
    EXPECT_EQ(button->geometry(), QRect(27, row.top, 152, 36));
    EXPECT_EQ(DlgFlowCtrl::StepCommand(row.step), row.command);
    EXPECT_TRUE(button->IsToggle());
}

// The commands do not rise with the steps, so they cannot be computed from a step number. The tops
// are unevenly spaced too, with the widest distance, 414 to 488, making room for the arrow.
INSTANTIATE_TEST_SUITE_P(
    Steps, FlowSteps,
    testing::Values(StepRow{"site_information_opens_the_work", 0, "現場情報", 24, 32774},
                    StepRow{"terrain_second", 1, "地形座標の入力", 86, 32773},
                    StepRow{"strata_third", 2, "地層設定", 150, 32779},
                    StepRow{"placement_fourth", 3, "杭配置", 215, 32781},
                    StepRow{"joints_fifth", 4, "継手位置の調整", 281, 32782},
                    StepRow{"scaffolds_sixth", 5, "足場配置", 348, 32788},
                    StepRow{"final_check_last_of_the_edits", 6, "最終チェック", 414, 32800},
                    StepRow{"cad_file_below_the_arrow", 7, "CADファイル保存", 488, 32785},
                    StepRow{"quantity_workbook_last", 8, "数量表出力(Excel)", 553, 32793}),
    table::RowName());

TEST_F(FlowCtrlTest, ClicksMarkTheirStepThenSendItsCommand)
{
    std::vector<int> markedWhenSent;
    // Runs inside the send, so it sees which step is marked when the command goes out. A step
    // marked only afterwards would record the previous one, starting with -1.
    host.onSend = [&](unsigned) { markedWhenSent.push_back(dialog.CurrentStep()); };
    EXPECT_EQ(dialog.CurrentStep(), -1) << "no step is marked at start";
    for (int step = 0; step < DlgFlowCtrl::STEP_COUNT; ++step)
        QTest::mouseClick(dialog.Button(step), Qt::LeftButton, {}, dialog.Button(step)->rect().center());
    EXPECT_EQ(host.sent, (std::vector<unsigned>{32774, 32773, 32779, 32781, 32782, 32788, 32800, 32785, 32793}));
    EXPECT_EQ(markedWhenSent, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // After all nine clicks just the last step is checked, so each click also took the mark from
    // the step before.
    for (int step = 0; step < DlgFlowCtrl::STEP_COUNT; ++step)
        EXPECT_EQ(dialog.Button(step)->IsChecked(), step == 8) << step;
}

// Both presses count as clicks in toggle mode. The second one sends the command again and leaves
// the mark on instead of switching it off.
TEST_F(FlowCtrlTest, DoubleClickSendsTheCommandTwice)
{
    QTest::mouseDClick(Show(), Qt::LeftButton, {}, CentreOf(3));
    EXPECT_EQ(host.sent, (std::vector<unsigned>{32781, 32781}));
    EXPECT_EQ(dialog.CurrentStep(), 3);
}

struct MarkRow : table::Row {
    int step;
    int marked;
};

class FlowMark : public FlowCtrlTest, public testing::WithParamInterface<MarkRow> {};

TEST_P(FlowMark, FallsOnOneStepOrNone)
{
    // A mark is set first, so the rows out of range prove that it is removed and not merely left
    // unset.
    dialog.SetCurrentStep(4);
    dialog.SetCurrentStep(GetParam().step);
    int count = 0;
    // Counts the checked buttons themselves, as CurrentStep alone would not show a second one
    // still pressed in.
    for (int step = 0; step < DlgFlowCtrl::STEP_COUNT; ++step)
        count += dialog.Button(step)->IsChecked();
    EXPECT_EQ(dialog.CurrentStep(), GetParam().marked);
    EXPECT_EQ(count, GetParam().marked < 0 ? 0 : 1);
    EXPECT_TRUE(host.sent.empty()) << "marking a step runs nothing";
}

INSTANTIATE_TEST_SUITE_P(Marks, FlowMark,
                         testing::Values(MarkRow{"first_step", 0, 0}, MarkRow{"last_step", 8, 8},
                                         MarkRow{"below_the_steps_marks_none", -1, -1},
                                         MarkRow{"past_the_steps_marks_none", 9, -1}),
                         table::RowName());

// The moves build on one another: each starts with the highlight the previous one left, so their
// order must be kept.
TEST_F(FlowCtrlTest, HighlightFollowsTheCursorOverTheDialog)
{
    QWindow* window = Show();
    std::vector<bool> none(DlgFlowCtrl::STEP_COUNT, false), third = none, fourth = none;
    third[2] = true;
    fourth[3] = true;

    QTest::mouseMove(window, CentreOf(2));
    EXPECT_EQ(Highlights(), third);
    QTest::mouseMove(window, CentreOf(3));
    EXPECT_EQ(Highlights(), fourth) << "the step left behind loses it";
    // Button 3 spans x 27 to 178 and its centre is at 102, so 120 to the right is 222, past the
    // button but within the dialog.
    QTest::mouseMove(window, CentreOf(3) + QPoint(120, 0));
    EXPECT_EQ(Highlights(), none) << "the dialog's own background clears it";
    QTest::mouseMove(window, dialog.findChild<QLabel*>()->geometry().center());
    EXPECT_EQ(Highlights(), none) << "the arrow is no step";
}

// The four looks of a step with the dialog's colours, at pixel positions.
struct DialogLookRow : table::Row {
    bool checked;
    bool hover;
    bool enabled;
    COLORREF face;
    COLORREF frame;
    COLORREF inner;
};

class FlowLook : public FlowCtrlTest, public testing::WithParamInterface<DialogLookRow> {};

// Samples single pixels in place of whole rings: the corners for the frame, one and two pixels in
// for the inner frame, and three pixels in for the face. The step is marked, hovered and disabled
// as the row asks before the picture is taken.
TEST_P(FlowLook, StepColours)
{
    const DialogLookRow& row = GetParam();
    QWindow* window = Show();
    if (row.checked)
        dialog.SetCurrentStep(3);
    if (row.hover)
        QTest::mouseMove(window, CentreOf(3));
    dialog.Button(3)->setEnabled(row.enabled);
    const QImage image = Picture(dialog);
    const QRect r = dialog.Button(3)->geometry();
    EXPECT_EQ(At(image, r.left(), r.top()), row.frame);
    EXPECT_EQ(At(image, r.right(), r.bottom()), row.frame);
    EXPECT_EQ(At(image, r.left() + 1, r.center().y()), row.inner);
    EXPECT_EQ(At(image, r.right() - 2, r.center().y()), row.inner);
    EXPECT_EQ(At(image, r.left() + 3, r.top() + 3), row.face);
    EXPECT_EQ(At(image, r.left() + 3, r.center().y()), row.face);
    // The next step keeps the normal look.
    const QRect next = dialog.Button(4)->geometry();
    // The face colour one pixel in as well as three means that this step has no inner frame, so
    // neither mark nor highlight spread to it.
    EXPECT_EQ(At(image, next.left() + 3, next.top() + 3), 0xb9f5ffu);
    EXPECT_EQ(At(image, next.left() + 1, next.top() + 1), 0xb9f5ffu);
}

// The disabled colours are the lightened c6 and the quartered 23 that the shades of 140 give,
// unlike the preset disabled colours of a button on its own.
INSTANTIATE_TEST_SUITE_P(
    Looks, FlowLook,
    testing::Values(DialogLookRow{"normal", false, false, true, 0xb9f5ff, 0xa00000, 0xb9f5ff},
                    DialogLookRow{"under_the_cursor", false, true, true, 0xc8ffff, 0xa00000, 0xc8ffff},
                    DialogLookRow{"current_step", true, false, true, 0xb9f5ff, 0xa00000, 0xa00000},
                    DialogLookRow{"disabled_grey_of_the_shades", false, false, false, 0xc6c6c6, 0x232323, 0xc6c6c6}),
    table::RowName());

TEST_F(FlowCtrlTest, BackgroundIsLavenderWithTheArrowBetweenEditsAndOutputs)
{
    const QImage image = Picture(dialog);
    EXPECT_EQ(image.size(), QSize(524, 754));
    EXPECT_EQ(At(image, 5, 5), 0xf0e1e1u);
    EXPECT_EQ(At(image, 520, 750), 0xf0e1e1u);
    const QRect arrow = dialog.findChild<QLabel*>()->geometry();
    EXPECT_EQ(arrow, QRect(81, 458, 40, 18));
    // The arrow covers y 458 to 475, between the end of step 6 at 449 and the start of step 7 at
    // 488.
    EXPECT_GT(arrow.top(), dialog.Button(6)->geometry().bottom());
    EXPECT_LT(arrow.bottom(), dialog.Button(7)->geometry().top());
    EXPECT_TRUE(HasColour(image, arrow, 0x808080)) << "grey arrow";
    // A corner of the label shows the background, so the arrow brings no box of its own.
    EXPECT_EQ(At(image, arrow.left(), arrow.bottom()), 0xf0e1e1u) << "on the background colour";
}

}  // namespace
