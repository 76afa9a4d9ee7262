/*
 * Follows commands through the main frame: what starts and ends them, on which case they end, and
 * what becomes of the edits made in their dialogs. The fixture puts TestCommand in place of three
 * real commands, and its Begin and End write to g_log, which the tests compare with the expected
 * order. TitleDialog changes a single field, so a test can tell an edit that was kept from one
 * that was dropped. Further tests use the same set-up for snapping to points and for the scaffold
 * reset after a placement dialog. The overrides and the log outlive a test, so SetUp and TearDown
 * have to clear them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>

#include "app/ChildFrame.h"
#include "app/CommandTable.h"
#include "app/MainFrame.h"
#include "dialogs/CommandIds.h"
#include "dialogs/DlgSiteSetting.h"
#include "dialogs/EditDialog.h"
#include "tests/app/AppFixture.h"
#include "tests/support/TableRow.h"

namespace {

// What the commands of a test did, in order.
std::vector<std::string> g_log;

// A command dialog that edits the title of its case as soon as its field is left.
class TitleDialog : public CEditDialog {
public:
    TitleDialog(Dataset::CCase* c, QWidget* parent) : CEditDialog(c, Rules{IDD_PLACEMENT}, parent)
    {
        title = new QLineEdit(this);
        other = new QLineEdit(this);
        ok = new QPushButton(QStringLiteral("OK"), this);
        cancel = new QPushButton(QStringLiteral("キャンセル"), this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(title);
        layout->addWidget(other);
        layout->addWidget(ok);
        layout->addWidget(cancel);
        SetButtons(ok, cancel);
        // editingFinished comes when the field loses the focus or Enter is pressed, but not on
        // setText.
        connect(title, &QLineEdit::editingFinished, this, [this] { Apply(); });
    }
    void Apply()
    {
        // Leaving the field without a change must not mark the case. It also makes a second Apply
        // with the same text harmless.
        if (EditedCase()->title != title->text().toStdString()) {
            EditedCase()->title = title->text().toStdString();
            SetModified();
        }
    }
    QLineEdit* title;
    QLineEdit* other;
    QPushButton* ok;
    QPushButton* cancel;
};

// A command as the real ones are made: its dialog lives from Begin to End.
class TestCommand : public Command::CommandBase {
public:
    explicit TestCommand(bool finishAtOnce = false) : finishAtOnce_(finishAtOnce) {}
    void Begin() override
    {
        g_log.push_back("Begin " + std::to_string(id) + " " + GetCase()->caseName);
        if (finishAtOnce_) {
            // No dialog has been made at this point, so End runs with a null `dialog`. The log
            // still gets both lines.
            Finish();
            return;
        }
        dialog = new TitleDialog(GetCase(), GetMainWindow());
        dialog->show();
    }
    void End() override
    {
        // The case is still open while its command ends.
        const auto cases = GetApp()->GetCaseList();
        // Only the pointer is compared. The case name is read below just when the case is still in
        // the list, so a freed case would show up in the log as "(case gone)" instead of being
        // read.
        const bool open = std::find(cases.begin(), cases.end(), GetCase()) != cases.end();
        g_log.push_back("End " + std::to_string(id) + (open ? " " + GetCase()->caseName : " (case gone)"));
        CEditDialog::Destroy(dialog);
        dialog = nullptr;
    }
    // Null when no command runs or the running one is not a TestCommand.
    static TitleDialog* Dialog()
    {
        auto* command = dynamic_cast<TestCommand*>(GetMainFrame()->GetCommand());
        return command ? command->dialog : nullptr;
    }

private:
    bool finishAtOnce_;
    TitleDialog* dialog = nullptr;
};

class CommandTest : public AppFixture {
protected:
    void SetUp() override
    {
        // The log is global and would otherwise still hold the lines of the test before.
        g_log.clear();
        for (unsigned id : {ID_SET_PLACEMENT, ID_SET_STRATUM})
            OverrideCommand(id, [] { return std::make_unique<TestCommand>(); });
        OverrideCommand(ID_CHECK, [] { return std::make_unique<TestCommand>(true); });
        // Start needs this answer, so it is prepared beforehand. The overrides above are also in
        // place by then.
        AnswerSiteDialog();
        Start();
    }
    void TearDown() override
    {
        for (unsigned id : {ID_SET_PLACEMENT, ID_SET_STRATUM, ID_CHECK})
            OverrideCommand(id, {});
    }

    void Run(unsigned id)
    {
        // Dispatch says false for a disabled command. The ASSERT leaves only this helper, so the
        // calling test goes on with its next line.
        ASSERT_TRUE(Frame().Dispatch(id)) << "command " << id << " is disabled";
        Pump();
    }
    void AddCase(const char* name)
    {
        // The site dialog opens during the Run below, so the function that fills in the name has
        // to be waiting already.
        AnswerSiteDialog([name](DlgSiteSetting& d) { d.FieldEdit(DlgSiteSetting::CASE_NAME)->setText(QString::fromUtf8(name)); });
        Run(ID_ADD_CASE);
    }
    void Activate(int n)
    {
        Frame().MdiArea()->setActiveSubWindow(Tab(n));
        Pump();
    }
    // 0 stands for no command, as it does in SwitchCommand.
    unsigned Running() const { return Frame().GetCommand() ? Frame().GetCommand()->id : 0; }
    Dataset::CCase& Case(int n) { return *app->GetCaseList().at(n); }
    void EditTitle(const char* text)
    {
        TitleDialog* dialog = TestCommand::Dialog();
        ASSERT_NE(dialog, nullptr);
        dialog->title->setText(QString::fromUtf8(text));
        // setText does not send editingFinished, so the edit is carried into the case by hand.
        dialog->Apply();
    }

    using Log = std::vector<std::string>;
};

TEST_F(CommandTest, ChoosingTheRunningCommandAgainEndsIt)
{
    Run(ID_SET_PLACEMENT);
    EXPECT_EQ(Running(), ID_SET_PLACEMENT);
    ASSERT_NE(TestCommand::Dialog(), nullptr);
    EXPECT_TRUE(TestCommand::Dialog()->isVisible());
    Run(ID_SET_PLACEMENT);
    EXPECT_EQ(Running(), 0u);
    EXPECT_EQ(g_log, (Log{"Begin 32781 ケース 1", "End 32781 ケース 1"}));
}

TEST_F(CommandTest, AnotherCommandEndsTheRunningOneFirst)
{
    Run(ID_SET_PLACEMENT);
    Run(ID_SET_STRATUM);
    EXPECT_EQ(Running(), ID_SET_STRATUM);
    // The log shows the ids as numbers: 32781 is ID_SET_PLACEMENT and 32779 is ID_SET_STRATUM. The
    // End must come before the second Begin.
    EXPECT_EQ(g_log, (Log{"Begin 32781 ケース 1", "End 32781 ケース 1", "Begin 32779 ケース 1"}));
}

TEST_F(CommandTest, ACommandThatFinishesInBeginIsGone)
{
    Run(ID_CHECK);
    EXPECT_EQ(Running(), 0u);
    EXPECT_EQ(g_log, (Log{"Begin 32800 ケース 1", "End 32800 ケース 1"}));
}

// Ways a command ends without its dialog's OK or Cancel.
enum EndedBy { OTHER_TAB, CLOSED_TAB, REMOVED_CASE, NEW_PROJECT, SITE_DIALOG_OK, PROGRAM_CLOSED };

struct EndRow : table::Row {
    EndedBy by;
};

class CommandEnd : public CommandTest, public testing::WithParamInterface<EndRow> {};

TEST_P(CommandEnd, TheCommandEndsOnItsOwnCaseAndItsEditsStayMarked)
{
    AddCase("ケース B");
    // Takes away any mark left from adding the case, so that a 1 found later could only come from
    // the command on the other case.
    Case(1).SetModified(0);
    Activate(0);
    Run(ID_SET_PLACEMENT);
    EditTitle("A の題");
    // Drops the Begin line, so exactly one End line is expected below, whatever ended the command.
    g_log.clear();
    switch (GetParam().by) {
    case OTHER_TAB: Activate(1); break;
    case CLOSED_TAB:
        answers.Button(QMessageBox::Yes);
        Tab(0)->close();
        Pump();
        break;
    // There is no Pump here: the command has to end within this call, while its case still exists.
    case REMOVED_CASE: app->RemoveCase(0); break;
    case NEW_PROJECT:
        // The edit has marked the case, so the question about saving comes first and the site
        // dialog of the new project after it.
        answers.Button(QMessageBox::No);
        AnswerSiteDialog();
        Run(ID_FILE_NEW);
        break;
    case SITE_DIALOG_OK:
        AnswerSiteDialog();
        Run(ID_SITE_INFO);
        break;
    case PROGRAM_CLOSED:
        answers.Button(QMessageBox::No);
        EXPECT_TRUE(Close());
        break;
    }
    EXPECT_EQ(Running(), 0u);
    EXPECT_EQ(g_log, Log{"End 32781 ケース 1"}) << "the command ended after its case or on another case";
    // In these two rows the edited case surely stays in the project under index 0. The others
    // close, remove or replace it, or close the program.
    if (GetParam().by == OTHER_TAB || GetParam().by == SITE_DIALOG_OK) {
        EXPECT_EQ(Case(0).title, "A の題");
        EXPECT_EQ(Case(0).modified, 1) << "closing the program would lose the edits without a question";
        EXPECT_EQ(Case(1).title, "");
        EXPECT_EQ(Case(1).modified, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, CommandEnd,
                         testing::Values(EndRow{"AnotherTabLeavesItRunning", OTHER_TAB},
                                         EndRow{"ClosingItsTabLeavesItOnAFreedCase", CLOSED_TAB},
                                         EndRow{"RemovingItsCaseLeavesItOnAFreedCase", REMOVED_CASE},
                                         EndRow{"ANewProjectLeavesItRunning", NEW_PROJECT},
                                         EndRow{"TheSiteDialogsOkLeavesItRunning", SITE_DIALOG_OK},
                                         EndRow{"ClosingTheProgramLeavesItRunning", PROGRAM_CLOSED}),
                         table::RowName());

TEST_F(CommandTest, ClosingTheProgramAsksWhenARunningCommandEditedTheCase)
{
    Run(ID_SET_PLACEMENT);
    EditTitle("未保存");
    answers.Button(QMessageBox::Cancel);
    // Cancel stops the closing, so the command must go on as if nothing had happened.
    EXPECT_FALSE(Close());
    EXPECT_EQ(answers.LastSeen(), "データの内容が更新されています。保存しますか？");
    EXPECT_EQ(Running(), ID_SET_PLACEMENT);
}

TEST_F(CommandTest, TheCommandsDialogStaysOnItsCaseWhenAnotherTabComesFirst)
{
    AddCase("ケース B");
    Activate(0);
    Run(ID_SET_PLACEMENT);
    // Activate ends the command and with it the dialog, so a plain pointer would dangle in the
    // check below.
    QPointer<TitleDialog> dialog = TestCommand::Dialog();
    Activate(1);
    EXPECT_TRUE(dialog.isNull()) << "the dialog outlived its command";
    EXPECT_EQ(Case(1).title, "");
}

struct CloseRow : table::Row {
    bool edited;
    bool ok;      // the OK button, else Cancel (its question answered OK)
    const char* title;
    int modified;
};

class CommandDialogClose : public CommandTest, public testing::WithParamInterface<CloseRow> {};

TEST_P(CommandDialogClose, TheDialogsButtonEndsTheCommandAfterItsHandler)
{
    const CloseRow& row = GetParam();
    Run(ID_SET_PLACEMENT);
    if (row.edited)
        EditTitle("新しい題");
    // Only Cancel after an edit asks a question. Its OK gives the edits up, so the title is empty
    // again and the mark is back at 0.
    if (row.edited && !row.ok)
        answers.Button(QMessageBox::Ok);
    QPointer<TitleDialog> dialog = TestCommand::Dialog();
    (row.ok ? dialog->ok : dialog->cancel)->click();
    // The notice is queued: the handler has returned before the command ends.
    EXPECT_EQ(Running(), ID_SET_PLACEMENT);
    // Delivers the queued notice, which ends the command and destroys the dialog.
    Pump();
    EXPECT_EQ(Running(), 0u);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(Case(0).title, row.title);
    EXPECT_EQ(Case(0).modified, row.modified);
}

INSTANTIATE_TEST_SUITE_P(Rows, CommandDialogClose,
                         testing::Values(CloseRow{"OkWithoutEditsMarksTheCase", false, true, "", 0},
                                         CloseRow{"OkLosesTheEdits", true, true, "新しい題", 1},
                                         CloseRow{"CancelWithoutEditsChangesTheCase", false, false, "", 0},
                                         CloseRow{"CancelKeepsTheEdits", true, false, "", 0}),
                         table::RowName());

TEST_F(CommandTest, EscAndEnterInTheCommandsDialogKeepItRunning)
{
    Run(ID_SET_PLACEMENT);
    TitleDialog* dialog = TestCommand::Dialog();
    dialog->activateWindow();
    // The focus check at the end needs an active window, since focusWidget() is null without one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    dialog->title->setFocus();
    QTest::keyClick(dialog->title, Qt::Key_Escape);
    Pump();
    EXPECT_EQ(Running(), ID_SET_PLACEMENT);
    QTest::keyClick(dialog->title, Qt::Key_Return);
    Pump();
    EXPECT_EQ(Running(), ID_SET_PLACEMENT);
    // Enter moved on to the next field instead of pressing the OK button.
    EXPECT_EQ(QApplication::focusWidget(), dialog->other);
}

struct SnapRow : table::Row {
    std::vector<std::vector<Dataset::CVertex>> lines;  // lines 0, 1 ...
    std::vector<double> pileXs;                        // piles of one range, ground at 50
    Dataset::CVertex p;
    double x, y;
    const char* label;
};

class CommandSnap : public CommandTest, public testing::WithParamInterface<SnapRow> {};

TEST_P(CommandSnap, SnapsToTheNearestPointEarlierOnesFirst)
{
    const SnapRow& row = GetParam();
    Dataset::CCase& c = Case(0);
    for (size_t i = 0; i < row.lines.size(); ++i)
        c.lines[i].points = row.lines[i];
    if (!row.pileXs.empty()) {
        c.placement.placements.resize(1);
        // The piles stand on ground at 50, and that is the point a snap returns: the pile at x =
        // 20 gives (20, 50).
        for (double x : row.pileXs)
            c.placement.placements[0].piles.emplace_back(x, 50, 49, 1);
    }
    // SnapToVertex belongs to the running command, so one has to be started even though its dialog
    // plays no part.
    Run(ID_SET_PLACEMENT);
    const Dataset::CVertex snapped = Frame().GetCommand()->SnapToVertex(row.p);
    EXPECT_EQ(snapped.x, row.x);
    EXPECT_EQ(snapped.y, row.y);
    EXPECT_EQ(snapped.label, row.label);
}

Dataset::CVertex V(double x, double y, const char* label = "")
{
    Dataset::CVertex v(x, y);
    v.label = label;
    return v;
}

// From (8, 1) the squared distance is 5 to (10, 0) and 65 to (0, 0), so (10, 0) wins. (1, 0) is 1
// away from both lines' points and goes to the earlier line. (10, 45) is 5 away from the vertex at
// 40 and from the pile's ground at 50, and goes to the vertex. With no points at all, both
// coordinates are UNSET_VALUE.
INSTANTIATE_TEST_SUITE_P(
    Rows, CommandSnap,
    testing::Values(SnapRow{"ACaseWithoutPointsSnapsSomewhere", {}, {}, V(3, 4), UNSET_VALUE, UNSET_VALUE, ""},
                    SnapRow{"TheNearerVertexLoses", {{V(0, 0), V(10, 0, "端")}}, {}, V(8, 1), 10, 0, "端"},
                    SnapRow{"ATieGoesToTheLaterLine", {{V(0, 0, "前")}, {V(2, 0, "後")}}, {}, V(1, 0), 0, 0, "前"},
                    SnapRow{"APileNearerThanAnyVertexIsMissed", {{V(0, 0)}}, {20}, V(19, 49), 20, 50, ""},
                    SnapRow{"ATieGoesToThePileOverTheLine", {{V(10, 40)}}, {10}, V(10, 45), 10, 40, ""}),
    table::RowName());

}  // namespace

namespace {

struct ScaffoldRow : table::Row {
    bool withAreas;
    bool pilesRemoved;
    int dialogId;
    bool reset;
};

class CommandScaffoldReset : public CommandTest, public testing::WithParamInterface<ScaffoldRow> {};

TEST_P(CommandScaffoldReset, PlacementOkResetsScaffoldsThatNoLongerFit)
{
    const ScaffoldRow& row = GetParam();
    Dataset::CCase& c = Case(0);
    c.placement.placements.resize(1);
    for (double x : {5.0, 10.0, 15.0})
        c.placement.placements[0].piles.emplace_back(x, 50, 49, 1);
    Dataset::CScaffold span;
    // Range and pile count from 0, so the span runs from the second pile to the third.
    span.SetStart(c.placement, 0, 1);
    span.SetEnd(c.placement, 0, 2);
    c.scaffolds.scaffolds = {span};
    if (row.withAreas)
        c.scaffolds.scaffold_hatch.resize(1);
    Run(ID_SET_PLACEMENT);
    // Only the first pile is left, so both ends of the span now point past the last one.
    if (row.pilesRemoved)
        c.placement.placements[0].piles.resize(1);
    // The answer is prepared only where the message is expected to appear.
    if (row.reset)
        answers.Button(QMessageBox::Ok);
    // The notice is given directly instead of through a button, so that a row can report another
    // dialog's id while the same command runs.
    Frame().OnDialogClosed(row.dialogId, IDOK);
    Pump();
    EXPECT_EQ(Running(), 0u);
    EXPECT_EQ(c.scaffolds.scaffolds.empty(), row.reset);
    if (row.reset) {
        EXPECT_EQ(answers.LastSeen(), "杭の配置に変更があったため、足場配置をリセットします。");
    }
}

// A reset needs three things together: areas, a span that no longer fits and the OK of the
// placement dialog. Each of the last three rows lacks one of them.
INSTANTIATE_TEST_SUITE_P(
    Rows, CommandScaffoldReset,
    testing::Values(ScaffoldRow{"SpansPastTheLastPileSurvive", true, true, IDD_PLACEMENT, true},
                    ScaffoldRow{"FittingSpansAreReset", true, false, IDD_PLACEMENT, false},
                    ScaffoldRow{"SpansWithoutAreasAreReset", false, true, IDD_PLACEMENT, false},
                    ScaffoldRow{"AnotherDialogResetsTheScaffolds", true, true, IDD_SET_STRATUM, false}),
    table::RowName());

}  // namespace
