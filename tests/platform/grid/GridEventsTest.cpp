// What the grid reports of the user: typed text, moves that a handler may
// refuse, clicks on check boxes, buttons and combos, right clicks, blocks and
// keys; and that the program's own writes report nothing.

#include <gtest/gtest.h>

#include "tests/platform/grid/GridFixture.h"

#include <QComboBox>
#include <QContextMenuEvent>

#include <string>
#include <vector>

namespace {

// Every signal of the grid as one line of text, in the order they came.
class GridEventsTest : public GridFixture {
protected:
    // Filled by the handlers connected in SetUp. A test that wants only part of its setup left out
    // clears it.
    std::vector<std::string> log;
    // The default lies above the row counts used here, so moves are allowed until a test lowers
    // it.
    int refuseRowsAfter = 1000;  // leaveCell refuses moves to rows past this

    void SetUp() override
    {
        GridFixture::SetUp();
        // The handlers below copy add and n, because both are locals that are gone when SetUp
        // returns, long before the first signal.
        auto add = [this](std::string line) { log.push_back(std::move(line)); };
        auto n = [](int v) { return std::to_string(v); };
        QObject::connect(&grid, &GridControl::textChanged, [=](int c, int r) { add("text " + n(c) + "," + n(r)); });
        QObject::connect(&grid, &GridControl::cellClicked, [=](int c, int r) { add("click " + n(c) + "," + n(r)); });
        QObject::connect(&grid, &GridControl::buttonClicked,
                         [=](int c, int r, int down) { add("button " + n(c) + "," + n(r) + " " + n(down)); });
        QObject::connect(&grid, &GridControl::comboChosen, [=](int c, int r) { add("combo " + n(c) + "," + n(r)); });
        // Captures this so that refuseRowsAfter is read when the signal comes; tests change it
        // after SetUp. The answer goes back to the grid through cancel.
        QObject::connect(&grid, &GridControl::leaveCell, [=, this](int c, int r, int nc, int nr, bool* cancel) {
            *cancel = nr > refuseRowsAfter;
            add("leave " + n(c) + "," + n(r) + " to " + n(nc) + "," + n(nr) + (*cancel ? " refused" : ""));
        });
        QObject::connect(&grid, &GridControl::blockSelectionChanged,
                         [=](int c1, int r1, int c2, int r2, int ac, int ar) {
                             add("block " + n(c1) + "," + n(r1) + " " + n(c2) + "," + n(r2) + " at " + n(ac) + "," +
                                 n(ar));
                         });
        // The two last arguments are left out of the line, so the tests do not depend on them.
        QObject::connect(&grid, &GridControl::rightClicked,
                         [=](int kind, int c, int r, int, int) { add("right " + n(kind) + " " + n(c) + "," + n(r)); });
        // A move made by the program reports nothing, so each test starts at (1,1) with an empty
        // log.
        grid.SetActiveCell(1, 1);
    }

    std::vector<std::string> Only(const std::string& prefix) const
    {
        std::vector<std::string> lines;
        for (const std::string& line : log)
            if (line.rfind(prefix, 0) == 0)
                lines.push_back(line);
        return lines;
    }
    using Lines = std::vector<std::string>;
};

TEST_F(GridEventsTest, TypedTextReportsOneChange)
{
    grid.SetActiveCell(1, 2);
    TypeIntoActiveCell("12.5");
    EXPECT_TRUE(grid.IsEditing());
    PressEnterInEditor();
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(grid.Text(1, 2), "12.5");
    EXPECT_EQ(Only("text"), Lines({"text 1,2"}));
}

TEST_F(GridEventsTest, RetypingTheSameTextReportsNothing)
{
    grid.SetText(1, 2, "7");
    grid.SetActiveCell(1, 2);
    TypeIntoActiveCell("7");
    PressEnterInEditor();
    // The editor was opened and closed with Enter, but the cell held "7" before and after, so
    // there is no change to report.
    EXPECT_TRUE(Only("text").empty());
}

TEST_F(GridEventsTest, ProgramWritesReportNothing)
{
    grid.SetText(1, 1, "a");
    grid.SetText(2, 0, "header");
    grid.SetCellType(3, 1, GridCellType::Check);
    grid.SetText(3, 1, "1");
    grid.SetActiveCell(2, 4);
    grid.SetSelectedBlock({1, 1, 2, 3});
    grid.SetMaxRows(3);
    grid.ClearBlock(1, 1, 3, 3);
    // The message is built only when the check fails, and then the log has at least one line, so
    // front() is valid.
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(GridEventsTest, JapaneseInputMethodTextIsTyped)
{
    grid.SetActiveCell(3, 2);
    CommitInputMethodText("地層１");
    PressEnterInEditor();
    EXPECT_EQ(grid.Text(3, 2), "地層１");
    EXPECT_EQ(Only("text"), Lines({"text 3,2"}));
}

TEST_F(GridEventsTest, InputMethodOnTheGridStartsEditing)
{
    grid.SetActiveCell(2, 3);
    // Both events go to the grid and not to an editor, since none is open yet: an input method
    // must be able to start editing just as a plain key does.
    QInputMethodEvent preedit(QStringLiteral("ちそう"), {});
    QApplication::sendEvent(&grid, &preedit);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("地層"));
    QApplication::sendEvent(&grid, &commit);
    QApplication::processEvents();
    // The test does not insist on an editor still being open at this point; if there is one,
    // Return commits its text.
    if (QLineEdit* editor = OpenLineEditor()) {
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
    EXPECT_EQ(grid.Text(2, 3), "地層");
}

TEST_F(GridEventsTest, KeyboardMoveAskedFirstAndRefusable)
{
    refuseRowsAfter = 3;
    grid.SetActiveCell(1, 2);
    Key(Qt::Key_Down);
    EXPECT_EQ(grid.ActiveRow(), 3);
    Key(Qt::Key_Down);
    EXPECT_EQ(grid.ActiveRow(), 3) << "the handler refused row 4";
    Key(Qt::Key_Right);
    EXPECT_EQ(grid.ActiveCol(), 2);
    // With the limit at 3, the move to row 3 passes and the one to row 4 is refused. The move to
    // the right stays in row 3, so it passes and starts from the cell the refusal left active.
    EXPECT_EQ(Only("leave"), Lines({"leave 1,2 to 1,3", "leave 1,3 to 1,4 refused", "leave 1,3 to 2,3"}));
}

TEST_F(GridEventsTest, HandlerMayMakeTheNewCellActiveItself)
{
    // As the scaffold dialog does, reading the active row afterwards.
    int seenRow = 0;
    QObject::connect(&grid, &GridControl::leaveCell, [&](int, int, int nc, int nr, bool*) {
        // The program's own move asks no leaveCell, so the handler does not call itself. When it
        // returns, the grid completes its move to the same cell, and the result must be as if the
        // handler had done nothing.
        grid.SetActiveCell(nc, nr);
        seenRow = grid.ActiveRow();
    });
    grid.SetActiveCell(2, 2);
    Key(Qt::Key_Down);
    EXPECT_EQ(seenRow, 3);
    ClickCell(1, 5);
    EXPECT_EQ(seenRow, 5);
    EXPECT_EQ(grid.ActiveCol(), 1);
    EXPECT_EQ(grid.ActiveRow(), 5);
}

TEST_F(GridEventsTest, MoveFromNoActiveCellAsksNothing)
{
    // A limit of 0 refuses every data row, so the click can reach row 3 only because no question
    // is asked when there is no cell to leave.
    refuseRowsAfter = 0;
    grid.SetActiveCell(0, 0);
    ClickCell(2, 3);
    EXPECT_EQ(grid.ActiveRow(), 3);
    EXPECT_TRUE(Only("leave").empty());
}

TEST_F(GridEventsTest, TabInTheEditorCommitsAndAsksToMoveRight)
{
    grid.SetActiveCell(1, 2);
    TypeIntoActiveCell("5");
    // Sent to the editor, which has the typing; the commit and the move must both follow from this
    // one key.
    QTest::keyClick(OpenLineEditor(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(grid.Text(1, 2), "5");
    EXPECT_EQ(grid.ActiveCol(), 2);
    EXPECT_EQ(Only("leave"), Lines({"leave 1,2 to 2,2"}));
    // The change is reported ahead of the move, so a leaveCell handler already finds the new text.
    EXPECT_EQ(log.front(), "text 1,2");
}

TEST_F(GridEventsTest, ClickMoveRefusedKeepsCellAndBlock)
{
    refuseRowsAfter = 3;
    grid.SetActiveCell(2, 2);
    ClickCell(2, 5);
    EXPECT_EQ(grid.ActiveRow(), 2);
    // The press must not have started a selection at the refused cell either.
    EXPECT_EQ(grid.SelectedBlock(), (GridBlock{2, 2, 2, 2}));
    EXPECT_EQ(Only("leave"), Lines({"leave 2,2 to 2,5 refused"}));
    EXPECT_TRUE(Only("click").empty()) << "a refused press is no click";
    // A refusal must leave nothing behind: the next click, to an allowed row, works as usual.
    ClickCell(1, 3);
    EXPECT_EQ(grid.ActiveCol(), 1);
    EXPECT_EQ(grid.ActiveRow(), 3);
}

TEST_F(GridEventsTest, HeaderMoveRefusedLikeACellMove)
{
    refuseRowsAfter = 3;
    // A row header keeps the active column, so from (1,1) the move asked for is to (1,5).
    ClickHeader(Qt::Vertical, 5);
    EXPECT_EQ(grid.ActiveRow(), 1);
    EXPECT_EQ(grid.SelectedBlock(), (GridBlock{1, 1, 1, 1}));
    ClickHeader(Qt::Vertical, 3);
    EXPECT_EQ(grid.ActiveRow(), 3);
    // After an allowed header click the block is the whole row, with columns -1, while the active
    // cell is the single cell (1,3).
    EXPECT_EQ(grid.SelectedBlock(), (GridBlock{-1, 3, -1, 3}));
    EXPECT_EQ(Only("leave"), Lines({"leave 1,1 to 1,5 refused", "leave 1,1 to 1,3"}));
}

TEST_F(GridEventsTest, DragPastARefusedRowStopsTheBlock)
{
    refuseRowsAfter = 3;
    grid.SetActiveCell(1, 2);
    // The press lands on the cell that is already active, so the drag has its anchor without a
    // move.
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, CellCentre(1, 2));
    QTest::mouseMove(grid.viewport(), CellCentre(2, 3));
    // Row 5 is refused, so the block stays at (2,3), the last corner that was allowed, and does
    // not fall back to the anchor.
    QTest::mouseMove(grid.viewport(), CellCentre(2, 5));
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, CellCentre(2, 5));
    EXPECT_EQ(grid.SelectedBlock(), (GridBlock{1, 2, 2, 3}));
    EXPECT_LE(grid.ActiveRow(), 3);
}

TEST_F(GridEventsTest, TypedTextIsInTheCellBeforeTheMoveIsAsked)
{
    std::string seen;
    // Reads the cell at the moment the move is asked, which is when a dialog checks the value
    // being left.
    QObject::connect(&grid, &GridControl::leaveCell,
                     [&](int, int, int, int, bool*) { seen = grid.Text(1, 2).toStdString(); });
    grid.SetActiveCell(1, 2);
    TypeIntoActiveCell("7");
    ClickCell(1, 3);
    EXPECT_EQ(seen, "7");
    EXPECT_EQ(log.front(), "text 1,2") << "the change comes before the move";
    EXPECT_FALSE(grid.IsEditing());
}

TEST_F(GridEventsTest, HandlerRefillDuringTheMoveIsNotOverwritten)
{
    // As the terrain dialog does: read the row left, then refill the grid,
    // here with the point moved one row down.
    QObject::connect(&grid, &GridControl::leaveCell, [&](int c, int r, int, int, bool*) {
        const QString typed = grid.Text(c, r);
        grid.ClearBlock(1, 1, 3, 6);
        grid.SetText(c, r + 1, typed + ".0000");
    });
    grid.SetActiveCell(1, 2);
    TypeIntoActiveCell("40");
    ClickCell(2, 5);
    EXPECT_EQ(grid.Text(1, 2), "") << "the closed editor must not write its text back";
    EXPECT_EQ(grid.Text(1, 3), "40.0000");
    // The refill does not cancel the move; the grid still goes where the user clicked.
    EXPECT_EQ(grid.ActiveRow(), 5);
}

TEST_F(GridEventsTest, LineEditPassesUpAndDownToTheGrid)
{
    grid.SetActiveCell(1, 2);
    TypeIntoActiveCell("40");
    // A one-line editor has no use for Down, so the key commits the text and moves the active cell
    // as it would without an editor.
    QTest::keyClick(OpenLineEditor(), Qt::Key_Down);
    EXPECT_EQ(grid.Text(1, 2), "40");
    EXPECT_EQ(grid.ActiveRow(), 3);
    EXPECT_EQ(Only("leave"), Lines({"leave 1,2 to 1,3"}));
}

TEST_F(GridEventsTest, RefusedMoveStillKeepsTheTypedText)
{
    refuseRowsAfter = 2;
    grid.SetActiveCell(1, 2);
    TypeIntoActiveCell("3.5");
    // Committing the text and moving are separate steps: the first is done when the move is
    // refused.
    ClickCell(1, 4);
    EXPECT_EQ(grid.ActiveRow(), 2);
    EXPECT_EQ(grid.Text(1, 2), "3.5");
}

TEST_F(GridEventsTest, CheckBoxClickTogglesAndReportsTheNewState)
{
    grid.SetCellType(3, -1, GridCellType::Check);
    grid.SetText(3, 2, "0");
    // One click both makes the cell active and toggles it. The last number in the button line is
    // the state after the toggle, so going from "0" to "1" gives 1.
    ClickCell(3, 2);
    EXPECT_EQ(grid.Text(3, 2), "1");
    ClickCell(3, 2);
    EXPECT_EQ(grid.Text(3, 2), "0");
    EXPECT_EQ(Only("button"), Lines({"button 3,2 1", "button 3,2 0"}));
    EXPECT_EQ(Only("click"), Lines({"click 3,2", "click 3,2"}));
    Key(Qt::Key_Space);
    EXPECT_EQ(grid.Text(3, 2), "1") << "Space toggles the active check box";
}

TEST_F(GridEventsTest, LockedCheckBoxDoesNotToggle)
{
    grid.SetCellType(3, -1, GridCellType::Check);
    grid.SetText(3, 2, "1");
    grid.SetLock(3, 2, true);
    ClickCell(3, 2);
    EXPECT_EQ(grid.Text(3, 2), "1");
    EXPECT_TRUE(Only("button").empty());
    // The lock stops the change and its button report, but the click itself is still reported.
    EXPECT_EQ(Only("click"), Lines({"click 3,2"}));
}

TEST_F(GridEventsTest, ButtonCellReportsItsClick)
{
    grid.SetCellType(2, 4, GridCellType::Button);
    grid.SetText(2, 4, "・・・");
    ClickCell(2, 4);
    // A button has no state to keep: its click reports 1, and the cell keeps its caption.
    EXPECT_EQ(Only("button"), Lines({"button 2,4 1"}));
    EXPECT_EQ(grid.Text(2, 4), "・・・");
}

TEST_F(GridEventsTest, ComboChoiceReportedOnlyWhenTheUserChooses)
{
    grid.SetCellType(3, 2, GridCellType::Combo);
    grid.SetComboItems(3, 2, {"No.1", "No.2", "No.3"});
    // Chosen by the program, so it adds no combo line; the single line expected below is the
    // user's.
    grid.SetComboIndex(3, 2, 0);
    ClickCell(3, 2);
    auto* combo = grid.viewport()->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr) << "a click opens the list";
    // With the list closed, Down goes to the combo box itself and steps from item 0 to item 1,
    // which counts as a choice by the user.
    combo->hidePopup();
    QTest::keyClick(combo, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(grid.ComboIndex(3, 2), 1);
    EXPECT_EQ(grid.Text(3, 2), "No.2");
    EXPECT_FALSE(grid.IsEditing()) << "a choice closes the list";
    EXPECT_EQ(Only("combo"), Lines({"combo 3,2"}));
    // A choice has its own signal and is not reported as a text change as well.
    EXPECT_TRUE(Only("text").empty());
}

TEST_F(GridEventsTest, RightClickKeepsTheActiveCell)
{
    grid.SetActiveCell(1, 1);
    QContextMenuEvent onCell(QContextMenuEvent::Mouse, CellCentre(2, 3), grid.viewport()->mapToGlobal(CellCentre(2, 3)));
    QApplication::sendEvent(grid.viewport(), &onCell);
    // Near the lower edge of the viewport, below the last row but still within column 1, which is
    // why the report is column 1 with row -1.
    const QPoint belowRows(5, grid.viewport()->height() - 2);
    QContextMenuEvent below(QContextMenuEvent::Mouse, belowRows, grid.viewport()->mapToGlobal(belowRows));
    QApplication::sendEvent(grid.viewport(), &below);
    QHeaderView* header = grid.horizontalHeader();
    // Qt's section 1 is column 2, and the header reports itself as row 0.
    const QPoint onSection(header->sectionViewportPosition(1) + 5, header->height() / 2);
    QContextMenuEvent onHeader(QContextMenuEvent::Mouse, onSection, header->viewport()->mapToGlobal(onSection));
    QApplication::sendEvent(header->viewport(), &onHeader);
    EXPECT_EQ(Only("right"), Lines({"right 1 2,3", "right 1 1,-1", "right 1 2,0"}));
    EXPECT_EQ(grid.ActiveCol(), 1);
    EXPECT_EQ(grid.ActiveRow(), 1);
}

TEST_F(GridEventsTest, RightPressWhileEditingCommitsFirst)
{
    grid.SetActiveCell(2, 2);
    TypeIntoActiveCell("abc");
    // Only the press is sent before the checks, so the commit may not wait for the release.
    QTest::mousePress(grid.viewport(), Qt::RightButton, {}, CellCentre(2, 4));
    EXPECT_EQ(grid.Text(2, 2), "abc");
    EXPECT_FALSE(grid.IsEditing()) << "a menu command must not meet an open editor";
    QTest::mouseRelease(grid.viewport(), Qt::RightButton, {}, CellCentre(2, 4));
}

TEST_F(GridEventsTest, BlockReportedAsTheUserExtendsIt)
{
    grid.SetActiveCell(1, 2);
    // Shift keeps (1,2) as the anchor and moves the active cell to the clicked corner, so the
    // report ends "at 2,4".
    ClickCell(2, 4, Qt::ShiftModifier);
    EXPECT_EQ(grid.SelectedBlock(), (GridBlock{1, 2, 2, 4}));
    ASSERT_FALSE(Only("block").empty());
    // Only the last line is fixed; the number of reports on the way there is left open.
    EXPECT_EQ(Only("block").back(), "block 1,2 2,4 at 2,4");
    ClickHeader(Qt::Horizontal, 3);
    EXPECT_EQ(Only("block").back(), "block 3,-1 3,-1 at 3,1") << "a whole column has rows -1";
    EXPECT_EQ(Only("click").back(), "click 3,0") << "a header click is a click on row 0";
    // A plain click ends the column block, and the single cell that remains is reported as a block
    // too.
    ClickCell(1, 1);
    EXPECT_EQ(Only("block").back(), "block 1,1 1,1 at 1,1");
}

TEST_F(GridEventsTest, ColumnHeaderClickMovesToTheFirstRowShown)
{
    grid.SetMaxRows(100);
    grid.SetTopRow(40);
    grid.SetActiveCell(1, 41);
    // Set again so that row 40 is on top whatever activating row 41 did to the scrolling.
    grid.SetTopRow(40);
    log.clear();
    ClickHeader(Qt::Horizontal, 2);
    // The target row is the top row, 40. It is neither row 1, which would scroll the view, nor the
    // active row 41.
    EXPECT_EQ(Only("leave"), Lines({"leave 1,41 to 2,40"}));
    EXPECT_EQ(grid.ActiveRow(), 40);
}

TEST_F(GridEventsTest, KeyDownReportedOnceAndChangeable)
{
    std::vector<int> keys;
    // Negative means that the handler only listens; 0 or more is written back as the key.
    int replaceWith = -1;
    QObject::connect(&grid, &GridControl::keyDown, [&](int* key, Qt::KeyboardModifiers) {
        keys.push_back(*key);
        if (replaceWith >= 0)
            *key = replaceWith;
    });
    grid.SetActiveCell(1, 3);
    Key(Qt::Key_Delete);
    EXPECT_EQ(keys, std::vector<int>({Qt::Key_Delete}));

    replaceWith = 0;
    Key(Qt::Key_Down);
    EXPECT_EQ(grid.ActiveRow(), 3) << "a key set to 0 is swallowed";
    replaceWith = Qt::Key_Up;
    // Down is replaced by Up, so the active cell goes from row 3 to row 2 and not to row 4.
    Key(Qt::Key_Down);
    EXPECT_EQ(grid.ActiveRow(), 2) << "the replaced key is the one handled";

    replaceWith = -1;
    // Drops the keys of the earlier steps, so the list below holds only what was typed into the
    // cell and its editor.
    keys.clear();
    TypeIntoActiveCell("x");
    QTest::keyClick(OpenLineEditor(), Qt::Key_V, Qt::ControlModifier);
    // QTest presses Ctrl as a key of its own before V, hence three entries. A key sent to the
    // editor must not be counted again if it reaches the grid as well.
    EXPECT_EQ(keys, std::vector<int>({Qt::Key_X, Qt::Key_Control, Qt::Key_V})) << "keys typed into the editor, once each";
}

TEST_F(GridEventsTest, CtrlModifierReportedForCtrlV)
{
    Qt::KeyboardModifiers seen;
    QObject::connect(&grid, &GridControl::keyDown, [&](int*, Qt::KeyboardModifiers m) { seen = m; });
    // The grid's own paste is turned off, leaving the key to the handler, which needs the modifier
    // to recognise the shortcut.
    grid.SetAutoClipboard(false);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(seen, Qt::ControlModifier);
}

TEST_F(GridEventsTest, BlockedEventsStayQuietButTheGridWorks)
{
    // Row 5 lies past this limit, so the click below would be refused if leaveCell were still
    // sent.
    refuseRowsAfter = 2;
    grid.SetCellType(3, -1, GridCellType::Check);
    int qtClicks = 0;
    QObject::connect(&grid, &QAbstractItemView::clicked, [&] { ++qtClicks; });
    {
        GridEventBlocker quiet(grid);
        ClickCell(3, 5);
        EXPECT_EQ(grid.Text(3, 5), "1");
        EXPECT_EQ(grid.ActiveRow(), 5) << "no handler is asked, so nothing refuses";
        // The inner blocker ends first while the outer one is still in force; events must be
        // unblocked once both are gone.
        GridEventBlocker nested(grid);
    }
    EXPECT_FALSE(grid.EventsBlocked());
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_EQ(qtClicks, 0) << "Qt's own signals are blocked too";
    // Row 1 is within the limit, since from here on leaveCell is asked again and could refuse the
    // move.
    ClickCell(3, 1);
    EXPECT_FALSE(Only("button").empty()) << "events come back after the fill";
}

}  // namespace
