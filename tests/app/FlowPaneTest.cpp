/*
 * Clicks the step buttons of the flow pane through the window system and checks which command
 * runs, which step is marked and when the pane ignores the mouse. Steps 1 to 6 start commands of
 * the switcher that run until they are chosen again or another step takes over; steps 0, 7 and 8
 * open a dialog and are finished when it closes. Some tests replace a command with LoggedCommand,
 * which writes its start and end to g_log, while others run the registered commands and look for
 * their dialogs. The log and the replacements outlive a test, so the fixture resets them.
 */
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QTest>
#include <QWindow>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/ChildFrame.h"
#include "app/CommandTable.h"
#include "app/FlowView.h"
#include "app/MainFrame.h"
#include "dialogs/CommandIds.h"
#include "dialogs/DlgCheckCommand.h"
#include "dialogs/DlgEditJoint.h"
#include "dialogs/DlgInputShapes.h"
#include "dialogs/DlgPlacement.h"
#include "dialogs/DlgScaffold.h"
#include "dialogs/DlgSetStratum.h"
#include "dialogs/ExpButton.h"
#include "tests/app/AppFixture.h"
#include "tests/dialogs/ScaffoldSection.h"
#include "tests/dialogs/StepPictures.h"
#include "tests/support/SlopeSection.h"
#include "tests/support/TableRow.h"

namespace {

// Kept outside the command objects, because the factory hands those over and a record inside one
// would go when it is destroyed.
std::vector<std::string> g_log;

// Stands in for an edit command: opens nothing, says when it begins and ends.
class LoggedCommand : public Command::CommandBase {
public:
    // `id` belongs to the base class and is not set here, so it has to be filled in before Begin
    // runs for the log to show the right number.
    void Begin() override { g_log.push_back("Begin " + std::to_string(id)); }
    void End() override { g_log.push_back("End " + std::to_string(id)); }
};

// The steps that run as commands of the switcher.
constexpr unsigned INTERACTIVE[] = {ID_INPUT_SHAPE, ID_SET_STRATUM, ID_SET_PLACEMENT,
                                    ID_ADJUST_JOINT, ID_SET_SCAFFOLD, ID_CHECK};

class FlowPaneTest : public AppFixture {
protected:
    void SetUp() override
    {
        g_log.clear();
        AnswerSiteDialog();
        Start();
        // Clicks are sent to the native window, so the tests cannot start before it is on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
    }
    void TearDown() override
    {
        for (unsigned id : INTERACTIVE)
            OverrideCommand(id, {});
    }

    // Call it before the click that starts the command. The factory builds a new object for each
    // start.
    void StandIn(unsigned id)
    {
        OverrideCommand(id, [] { return std::make_unique<LoggedCommand>(); });
    }
    DlgFlowCtrl& Steps() const { return *Frame().FlowDock()->Steps(); }
    // The mouse events go to the frame's window, so the point has to be in the frame's coordinates
    // and not in the button's.
    QPoint CentreOf(int step) const
    {
        CExpButton* button = Steps().Button(step);
        return button->mapTo(&Frame(), button->rect().center());
    }
    // Through the window system, as a user clicks.
    void Click(int step)
    {
        QTest::mouseClick(Frame().windowHandle(), Qt::LeftButton, {}, CentreOf(step));
        Pump();
    }
    // Reaches the pane as two presses, so a step that toggles its command is started and ended by
    // one double click.
    void DoubleClick(int step)
    {
        QTest::mouseDClick(Frame().windowHandle(), Qt::LeftButton, {}, CentreOf(step));
        Pump();
    }
    // Zero stands for no running command, which lets a test compare ids without checking for null.
    unsigned Running() const { return Frame().GetCommand() ? Frame().GetCommand()->id : 0; }
    // Leaves the first case with exactly one placement that holds a pile, whatever number of
    // placements it had.
    void GivePiles()
    {
        Dataset::CCase& c = *app->GetCaseList().front();
        c.placement.placements.resize(1);
        c.placement.placements[0].piles.emplace_back(5, 10, 9, 1);
    }

    using Log = std::vector<std::string>;
};

// A step and the command id it sends.
struct StepRow : table::Row {
    int step;
    unsigned id;
};

class InteractiveStep : public FlowPaneTest, public testing::WithParamInterface<StepRow> {};

// The mark and the running command are separate: the second click ends the command, but the step
// stays marked.
TEST_P(InteractiveStep, AClickStartsTheCommandAndASecondEndsIt)
{
    const StepRow& row = GetParam();
    StandIn(row.id);
    GivePiles();  // or the scaffolds refuse to start
    const std::string id = std::to_string(row.id);

    Click(row.step);
    EXPECT_EQ(Running(), row.id) << "the click did not reach the command switcher";
    EXPECT_EQ(Steps().CurrentStep(), row.step);
    Click(row.step);
    EXPECT_EQ(Running(), 0u) << "choosing the running command again must end it";
    EXPECT_EQ(Steps().CurrentStep(), row.step) << "ending the command cleared the mark";
    // Comparing the whole log also rules out a second Begin, which would appear if the second
    // click restarted the command instead of ending it.
    EXPECT_EQ(g_log, (Log{"Begin " + id, "End " + id}));
}

INSTANTIATE_TEST_SUITE_P(Steps, InteractiveStep,
                         testing::Values(StepRow{"terrain_input", 1, ID_INPUT_SHAPE},
                                         StepRow{"strata", 2, ID_SET_STRATUM},
                                         StepRow{"placement", 3, ID_SET_PLACEMENT},
                                         StepRow{"joint_adjustment", 4, ID_ADJUST_JOINT},
                                         StepRow{"scaffolds", 5, ID_SET_SCAFFOLD},
                                         StepRow{"final_check", 6, ID_CHECK}),
                         table::RowName());

TEST_F(FlowPaneTest, TheStepsRunTheRegisteredCommandsWithTheirDialogs)
{
    Click(1);
    ASSERT_EQ(Running(), ID_INPUT_SHAPE);
    // A missing dialog counts as not shown, so the check holds whether an ended command has hidden
    // its dialog or already deleted it.
    const auto shown = [](auto* dialog) { return dialog && dialog->isVisible(); };
    EXPECT_TRUE(shown(Frame().findChild<DlgInputShapes*>()));
    // Chosen while step 1 still runs: one click has to end that command, close its dialog and
    // start the next one.
    Click(2);
    EXPECT_EQ(Running(), ID_SET_STRATUM) << "another step ends the running command and starts its own";
    EXPECT_FALSE(shown(Frame().findChild<DlgInputShapes*>()));
    EXPECT_TRUE(shown(Frame().findChild<DlgSetStratum*>()));
    Click(2);
    EXPECT_EQ(Running(), 0u);
    EXPECT_FALSE(shown(Frame().findChild<DlgSetStratum*>()));
}

// A step whose own command is registered, and whether that command's dialog is on screen.
struct RealStepRow : table::Row {
    int step;
    unsigned id;
    // A plain function pointer, so rows for different dialog classes fit in one table, each with
    // its own instance of Shown.
    bool (*shown)(const CMainFrame&);
    // What the command asks of the case before it opens its dialog.
    void (*prepare)(Dataset::CCase&) = SetSlopeSection;
};

// Looks through all dialogs of the class, because the first one found may be a hidden leftover
// while a newer one is on screen.
template <class Dialog>
bool Shown(const CMainFrame& frame)
{
    // An ended command's dialog may wait for its deletion, hidden.
    for (const Dialog* dialog : frame.findChildren<Dialog*>())
        if (dialog->isVisible())
            return true;
    return false;
}

class RealStep : public FlowPaneTest, public testing::WithParamInterface<RealStepRow> {};

TEST_P(RealStep, AClickOpensTheCommandsDialogAndASecondClosesIt)
{
    const RealStepRow& row = GetParam();
    // The section must be in the case before the click, since the command looks at it when it
    // starts. The scaffold row brings its own section in place of the default slope.
    row.prepare(*app->GetCaseList().front());

    Click(row.step);
    // Stops the test here, as the dialog checks would say nothing about this step if another
    // command were running.
    ASSERT_EQ(Running(), row.id) << "the step did not start its own command";
    EXPECT_TRUE(row.shown(Frame())) << "the command runs without its dialog";
    Click(row.step);
    EXPECT_EQ(Running(), 0u);
    EXPECT_FALSE(row.shown(Frame())) << "the ended command left its dialog open";
}

INSTANTIATE_TEST_SUITE_P(Steps, RealStep,
                         testing::Values(RealStepRow{"terrain_input", 1, ID_INPUT_SHAPE, Shown<DlgInputShapes>},
                                         RealStepRow{"strata", 2, ID_SET_STRATUM, Shown<DlgSetStratum>},
                                         RealStepRow{"placement", 3, ID_SET_PLACEMENT, Shown<DlgPlacement>},
                                         RealStepRow{"joints", 4, ID_ADJUST_JOINT, Shown<DlgEditJoint>},
                                         RealStepRow{"scaffolds", 5, ID_SET_SCAFFOLD, Shown<DlgScaffold>, SetScaffoldSection},
                                         RealStepRow{"final_check", 6, ID_CHECK, Shown<DlgCheckCommand>}),
                         table::RowName());

TEST_F(FlowPaneTest, ADoubleClickStartsTheCommandAndEndsItAtOnce)
{
    StandIn(ID_SET_PLACEMENT);
    DoubleClick(3);
    // The log holds ids as numbers, so 32781 has to be the value of ID_SET_PLACEMENT; renumbering
    // that id breaks this line.
    EXPECT_EQ(g_log, (Log{"Begin 32781", "End 32781"}));
    EXPECT_EQ(Running(), 0u);
    EXPECT_EQ(Steps().CurrentStep(), 3);
}

class DialogStep : public FlowPaneTest, public testing::WithParamInterface<StepRow> {};

TEST_P(DialogStep, AClickOpensTheDialogAndReturnsWhenItHasClosed)
{
    const StepRow& row = GetParam();
    // The site step keeps its real handler and dialog, while the output steps get a message box in
    // place of theirs.
    if (row.id == ID_SITE_INFO) {
        AnswerSiteDialog();
    } else {
        // The outputs' own handlers stand apart; a message box stands in for their dialogs.
        Frame().SetCommand(
            row.id, [this] { app->ShowMessage("出力", PROGRAM_DISPLAY_NAME, MB_OK); },
            [this, id = row.id] { return Frame().IsCommandEnabled(id); });
        answers.Button(QMessageBox::Ok);
    }
    answers.ClearSeen();
    // Sent without the Pump that Click adds, so the dialog must open and close within the click
    // itself. With Pump, a dialog opened later from the event queue would pass as well.
    QTest::mouseClick(Frame().windowHandle(), Qt::LeftButton, {}, CentreOf(row.step));
    EXPECT_EQ(answers.Pending(), 0u) << "the click returned before its dialog had shown and closed";
    // Exactly one window: a click that triggered the step twice would be caught here.
    EXPECT_EQ(answers.Seen().size(), 1u);
    EXPECT_EQ(Steps().CurrentStep(), row.step);
    EXPECT_EQ(Running(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Steps, DialogStep,
                         testing::Values(StepRow{"site_information", 0, ID_SITE_INFO},
                                         StepRow{"cad_file", 7, ID_SAVE_CAD},
                                         StepRow{"quantity_workbook", 8, ID_OUTPUT_QUANTITY}),
                         table::RowName());

TEST_F(FlowPaneTest, WithoutACaseWindowAClickMovesTheMarkAndOpensNothing)
{
    for (unsigned id : INTERACTIVE)
        StandIn(id);
    // Answers the question whether to delete the case, without which its tab stays open.
    answers.Button(QMessageBox::Yes);
    Tab(0)->close();
    Pump();
    ASSERT_TRUE(TabTitles().empty());
    // A modal window here fails the test through `answers`.
    for (int step = 0; step < DlgFlowCtrl::STEP_COUNT; ++step) {
        Click(step);
        EXPECT_EQ(Steps().CurrentStep(), step);
        EXPECT_EQ(Running(), 0u) << "step " << step;
    }
    EXPECT_TRUE(g_log.empty());
}

TEST_F(FlowPaneTest, TheStepsKeepTheirColoursInTheMainWindow)
{
    // The main window's style and palette must not reach the drawn buttons.
    Steps().SetCurrentStep(2);
    // Hovers a step other than the marked one, so the marked look and the hovered look can be
    // checked separately.
    QTest::mouseMove(Frame().windowHandle(), CentreOf(5));
    const QImage image = Picture(Steps());
    // Offsets count from the button's top left corner: 0 hits the outer frame, 1 the inner frame
    // that only the marked step has, and 3 the face.
    const auto at = [&](int step, int dx, int dy) {
        const QRect r = Steps().Button(step)->geometry();
        return At(image, r.left() + dx, r.top() + dy);
    };
    EXPECT_EQ(at(0, 3, 3), 0xb9f5ffu) << "normal face";
    EXPECT_EQ(at(0, 0, 0), 0xa00000u) << "frame";
    EXPECT_EQ(at(0, 1, 1), 0xb9f5ffu) << "an unmarked step has no inner frame";
    EXPECT_EQ(at(2, 1, 1), 0xa00000u) << "the current step's inner frame";
    EXPECT_EQ(at(2, 3, 3), 0xb9f5ffu);
    EXPECT_EQ(at(5, 3, 3), 0xc8ffffu) << "the face under the cursor";
    EXPECT_EQ(At(image, 5, 5), 0xf0e1e1u) << "the dialog's background";
    // The variable is the beginning of a file name, not a folder: with /tmp/flow the picture goes
    // to /tmp/flow-marked-and-hovered.png. Unset, nothing is written.
    if (const char* keep = std::getenv("VANTRELLA_FLOW_PNG"))
        image.save(QStringLiteral("%1-marked-and-hovered.png").arg(QString::fromLocal8Bit(keep)));
}

// What locks the pane, and what frees it again.
enum Lock { PREVIEW, UI, PANE };

// Each row locks the pane in its own way, and the test expects the same behaviour from all of
// them.
struct LockRow : table::Row {
    Lock lock;
};

class LockedPane : public FlowPaneTest, public testing::WithParamInterface<LockRow> {
protected:
    // Turns the row's lock on or off. The preview has no direct switch here, so it is opened and
    // closed through its commands. A failed ASSERT leaves only this function, and the calling test
    // goes on.
    void Apply(bool on)
    {
        switch (GetParam().lock) {
        case PREVIEW: ASSERT_TRUE(Frame().Dispatch(on ? ID_FILE_PRINT_PREVIEW : ID_PREVIEW_CLOSE)); break;
        case UI: Frame().LockUI(on); break;
        case PANE: Frame().LockFlowPane(on); break;
        }
        Pump();
    }
};

TEST_P(LockedPane, ClicksDoNothingAndTheButtonsLookAsBefore)
{
    StandIn(ID_SET_PLACEMENT);
    Steps().SetCurrentStep(2);
    // Step 4 is highlighted before the lock, so the picture taken next includes a hovered button
    // that the locked pane has to keep.
    QTest::mouseMove(Frame().windowHandle(), CentreOf(4));
    ASSERT_TRUE(Steps().Button(4)->IsHighlighted());
    const QImage before = Picture(*Frame().FlowDock());

    Apply(true);
    EXPECT_TRUE(Frame().IsFlowPaneLocked());
    EXPECT_TRUE(Picture(*Frame().FlowDock()) == before) << "locking changed the look of the pane";
    // The cursor really moves to step 3, yet the highlight must stay on step 4: a locked pane
    // ignores movement as well as clicks.
    QTest::mouseMove(Frame().windowHandle(), CentreOf(3));
    Click(3);
    DoubleClick(3);
    Click(0);  // the site dialog would fail the test through `answers`
    EXPECT_TRUE(g_log.empty()) << "a locked pane ran a command";
    EXPECT_EQ(Steps().CurrentStep(), 2);
    EXPECT_TRUE(Steps().Button(4)->IsHighlighted());
    EXPECT_TRUE(Picture(*Frame().FlowDock()) == before);

    Apply(false);
    EXPECT_FALSE(Frame().IsFlowPaneLocked());
    // The same click that did nothing under the lock now starts the command, which shows that the
    // lock stopped it and not a missed button.
    Click(3);
    EXPECT_EQ(Running(), ID_SET_PLACEMENT) << "the pane stayed locked";
    EXPECT_EQ(Steps().CurrentStep(), 3);
}

INSTANTIATE_TEST_SUITE_P(Locks, LockedPane,
                         testing::Values(LockRow{"print_preview", PREVIEW}, LockRow{"long_output", UI},
                                         LockRow{"pane_lock", PANE}),
                         table::RowName());

// The preview's lock is independent of the other two: releasing those while the preview is open
// must not free the pane.
TEST_F(FlowPaneTest, AnUnlockDuringAPreviewLeavesThePaneLocked)
{
    StandIn(ID_SET_PLACEMENT);
    ASSERT_TRUE(Frame().Dispatch(ID_FILE_PRINT_PREVIEW));
    Pump();
    // A print from the preview, or a workbook written meanwhile, ends with these.
    Frame().LockFlowPane(false);
    Frame().LockUI(true);
    // Ends the lock taken on the line before. If both shared one flag with the preview, this call
    // would unlock the pane too early.
    Frame().LockUI(false);
    EXPECT_TRUE(Frame().IsFlowPaneLocked());
    Click(3);
    EXPECT_TRUE(g_log.empty()) << "the pane ran a command during the preview";
    // No step has been marked since the start, and -1 is the value for that; the ignored click
    // must not change it.
    EXPECT_EQ(Steps().CurrentStep(), -1);
}

TEST_F(FlowPaneTest, ThePaneDocksOnTheLeftWithEveryStepInSight)
{
    CFlowView* pane = Frame().FlowDock();
    EXPECT_EQ(Frame().dockWidgetArea(pane), Qt::LeftDockWidgetArea);
    EXPECT_TRUE(pane->isVisible());
    EXPECT_EQ(pane->windowTitle(), QStringLiteral("作業フロー"));
    // Both rectangles are mapped into the frame's coordinates, because positions relative to
    // different parents could not be compared.
    const QRect mdi(Frame().MdiArea()->mapTo(&Frame(), QPoint(0, 0)), Frame().MdiArea()->size());
    const QRect dock(pane->mapTo(&Frame(), QPoint(0, 0)), pane->size());
    // QRect::right() is left + width - 1, so a pane at 0 that is 200 wide ends at 199 and a case
    // area starting at 200 passes.
    EXPECT_LE(dock.right(), mdi.left()) << "the case windows stand right of the pane";
    EXPECT_GE(pane->widget()->width(), 200);
    // Takes the pane's content without the dock's title bar, so a button hidden behind the title
    // counts as cut off.
    const QRect client(pane->widget()->mapTo(&Frame(), QPoint(0, 0)), pane->widget()->size());
    for (int step = 0; step < DlgFlowCtrl::STEP_COUNT; ++step) {
        CExpButton* button = Steps().Button(step);
        const QRect place(button->mapTo(&Frame(), QPoint(0, 0)), button->size());
        EXPECT_TRUE(client.contains(place)) << "step " << step << " is cut off at start";
    }
    // Uses the same file name beginning as the colour test but another ending, so the two pictures
    // do not overwrite each other.
    if (const char* keep = std::getenv("VANTRELLA_FLOW_PNG"))
        Frame().grab().save(QStringLiteral("%1-main-window.png").arg(QString::fromLocal8Bit(keep)));
}

}  // namespace
