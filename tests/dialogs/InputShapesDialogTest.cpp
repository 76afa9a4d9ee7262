/*
 * Drives the dialog for a case's lines as a user would, by clicks, keys, menu items and picked
 * points, and checks what arrives in the case. The dialog works directly on `edited`: a typed row
 * is stored in the current line when the active cell moves to another row, when the tab changes or
 * at OK. Stored edits set the case's `modified` mark, and Cancel puts the lines back. Boundary
 * lines start at index 4 of `edited.lines`, after the fixed ones. Message boxes take their answers
 * from `services` and the name dialog from `answers`, so a test sets these before the click that
 * asks.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <memory>
#include <ostream>

#include "dialogs/DlgInputName.h"
#include "dialogs/DlgInputShapes.h"
#include "model/CaseListServices.h"
#include "tests/support/GridUser.h"
#include "tests/support/ImageInk.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/TableRow.h"

namespace {

using Dataset::CVertex;
using Shapes = DlgInputShapes;

// A point as the grid shows it: x, elevation, flag label.
struct P {
    double x, y;
    std::string label;
    // Numbers are compared exactly, which lets the tests see digits that the grid hides.
    bool operator==(const P&) const = default;
};
// GoogleTest finds this through the argument's type and uses it to print the points of a failed
// comparison.
[[maybe_unused]] void PrintTo(const P& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ", \"" << p.label << "\")"; }

// Plan coordinates are left out, so a test about planX or planY has to look at the vertex itself.
std::vector<P> Points(const Dataset::CLine& line)
{
    std::vector<P> points;
    for (const CVertex& v : line.points)
        points.push_back({v.x, v.y, v.label});
    return points;
}

std::vector<CVertex> Vertices(const std::vector<P>& points)
{
    std::vector<CVertex> vertices;
    for (const P& p : points) {
        CVertex v(p.x, p.y);
        v.label = p.label;
        vertices.push_back(v);
    }
    return vertices;
}

constexpr double U = UNSET_VALUE;

class InputShapesTest : public testing::Test {
protected:
    // Gives the case its starting lines: the fixed ones at 0 to 3 and one boundary line, 地層境界-1,
    // at 4.
    InputShapesTest() { edited.InitLines(); }

    void Open()
    {
        dialog = std::make_unique<Shapes>(&edited, nullptr);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }
    GridControl& Grid() const { return *dialog->Grid(); }
    Dataset::CLine& Line(int i) { return edited.lines.at(i); }
    void ShowTab(int tab)
    {
        dialog->Tabs()->setCurrentIndex(tab);
        QApplication::processEvents();
    }
    // Types one row as a user does: click a cell, type, Enter, the next cell.
    void TypeRow(int row, const char* x, const char* y, const char* label = nullptr)
    {
        griduser::ClickCell(Grid(), Shapes::COL_X, row);
        ASSERT_TRUE(griduser::Type(Grid(), QString::fromUtf8(x)));
        griduser::ClickCell(Grid(), Shapes::COL_Y, row);
        ASSERT_TRUE(griduser::Type(Grid(), QString::fromUtf8(y)));
        if (label) {
            griduser::ClickCell(Grid(), Shapes::COL_LABEL, row);
            ASSERT_TRUE(griduser::Commit(Grid(), QString::fromUtf8(label)));
        }
    }
    void Click(const char* button)
    {
        // The name is the button's object name, not its caption, and click() does nothing on a
        // disabled button. A modal window that the button opens runs inside click(), so code after
        // this line is too late to answer it.
        dialog->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        QApplication::processEvents();
    }
    void MenuItem(const char* name)
    {
        dialog->RowMenu()->findChild<QAction*>(QString::fromLatin1(name))->trigger();
        QApplication::processEvents();
    }
    // The next modal window is the name dialog: it must propose `proposed`; `name` is typed, then OK.
    void AnswerName(const char* proposed, const char* name)
    {
        // The lambda runs later, while the dialog is open, and keeps the two pointers as they are.
        // They must stay valid until then, as string literals do.
        answers.Add([proposed, name](QWidget* w) {
            auto* d = qobject_cast<DlgInputName*>(w);
            ASSERT_NE(d, nullptr) << "expected the name dialog";
            EXPECT_EQ(d->NameEdit()->text().toStdString(), proposed);
            d->NameEdit()->setText(QString::fromUtf8(name));
            d->accept();
        });
    }

    ScopedCaseListServices services;
    ModalAnswers answers;
    Dataset::CCase edited;
    // Declared after `edited` and so destroyed before it: the dialog points to the case and must
    // not outlive it.
    std::unique_ptr<Shapes> dialog;
};

TEST_F(InputShapesTest, TypedPointsGoIntoThePlannedTerrain)
{
    Open();
    TypeRow(1, "0", "100", "BP");
    TypeRow(2, "10.5", "104.25");
    TypeRow(3, "20", "103");
    // Leaving row 3 is what stores the third point; without this click the line would still hold
    // two.
    griduser::ClickCell(Grid(), Shapes::COL_X, 4);
    EXPECT_EQ(Points(Line(0)), (std::vector<P>{{0, 100, "BP"}, {10.5, 104.25, ""}, {20, 103, ""}}));
    EXPECT_EQ(Grid().Text(Shapes::COL_Y, 2), QStringLiteral("104.250"));
    EXPECT_EQ(edited.modified, 1);
    Click("ok");
    EXPECT_EQ(services.closingNotices, (std::vector<std::pair<int, int>>{{311, IDOK}}));
    EXPECT_EQ(edited.modified, 1);
}

TEST_F(InputShapesTest, OkReadsTheRowStillBeingTypedAsAnEdit)
{
    Open();
    TypeRow(1, "0", "100");
    // The row is complete but still active, so nothing has reached the case yet. OK has to read it
    // before closing and count it as an edit.
    ASSERT_EQ(edited.modified, 0);
    Click("ok");
    EXPECT_EQ(Points(Line(0)), (std::vector<P>{{0, 100, ""}}));
    EXPECT_EQ(edited.modified, 1) << "a point read at OK left the case unmodified";
}

struct MoveRow : table::Row {
    int from;
    int to;
    bool allowed;
};

class InputShapesMoves : public InputShapesTest, public testing::WithParamInterface<MoveRow> {};

TEST_P(InputShapesMoves, OnlyPointRowsAndTheFirstEmptyRowCanBeReached)
{
    // Three points fill rows 1 to 3, so row 4 is the first empty row and row 5 lies beyond it.
    Line(0).points = Vertices({{0, 100, ""}, {10, 105, ""}, {20, 103, ""}});
    Open();
    griduser::ClickCell(Grid(), Shapes::COL_X, GetParam().from);
    ASSERT_EQ(Grid().ActiveRow(), GetParam().from);
    griduser::ClickCell(Grid(), Shapes::COL_X, GetParam().to);
    EXPECT_EQ(Grid().ActiveRow(), GetParam().allowed ? GetParam().to : GetParam().from);
    EXPECT_EQ(Line(0).points.size(), 3u);
}

// Going back to a point or on to the first empty row works, even in one jump: 4 to 1 and 1 to 4.
// Row 5 is refused from row 3 and from row 4 alike, so no gap can open between the last point and
// a new one.
INSTANTIATE_TEST_SUITE_P(Rows, InputShapesMoves,
                         testing::Values(MoveRow{"TheEmptyRowAfterTheLastPointIsRefused", 3, 4, true},
                                         MoveRow{"TwoRowsPastTheLastPointAreReached", 3, 5, false},
                                         MoveRow{"FromTheEmptyRowOneFurtherIsReached", 4, 5, false},
                                         MoveRow{"AnEarlierPointIsRefused", 4, 1, true},
                                         MoveRow{"TheFirstPointToTheEmptyRowIsRefused", 1, 4, true}),
                         table::RowName());

TEST_F(InputShapesTest, ARowWithOnlyXIsNoPoint)
{
    Line(0).points = Vertices({{0, 100, ""}});
    Open();
    griduser::ClickCell(Grid(), Shapes::COL_X, 2);
    ASSERT_TRUE(griduser::Type(Grid(), "10"));
    // Row 2 has x but no elevation, so leaving it adds no point. It stays the first row without a
    // point, which is why row 3 is refused next.
    griduser::ClickCell(Grid(), Shapes::COL_X, 1);
    EXPECT_EQ(Line(0).points.size(), 1u);
    griduser::ClickCell(Grid(), Shapes::COL_X, 3);
    EXPECT_EQ(Grid().ActiveRow(), 1) << "a row past a half-typed row was reached";
}

TEST_F(InputShapesTest, MovingWithTheKeyboardIsRefusedAlike)
{
    Line(0).points = Vertices({{0, 100, ""}});
    Open();
    // The dialog opens with the first empty row active, here row 2 after one point. Down would go
    // past it and is refused.
    ASSERT_EQ(Grid().ActiveRow(), 2);
    griduser::Key(Grid(), Qt::Key_Down);
    EXPECT_EQ(Grid().ActiveRow(), 2);
    griduser::Key(Grid(), Qt::Key_Up);
    EXPECT_EQ(Grid().ActiveRow(), 1);
}

struct WideRow : table::Row {
    const char* x;
    const char* y;
    P expected;
};

class InputShapesFullWidth : public InputShapesTest, public testing::WithParamInterface<WideRow> {};

TEST_P(InputShapesFullWidth, NumbersOfAJapaneseInputMethodReadAsTyped)
{
    Open();
    griduser::ClickCell(Grid(), Shapes::COL_X, 1);
    ASSERT_TRUE(griduser::Commit(Grid(), QString::fromUtf8(GetParam().x)));
    griduser::ClickCell(Grid(), Shapes::COL_Y, 1);
    ASSERT_TRUE(griduser::Commit(Grid(), QString::fromUtf8(GetParam().y)));
    griduser::ClickCell(Grid(), Shapes::COL_X, 2);
    EXPECT_EQ(Points(Line(0)), (std::vector<P>{GetParam().expected}));
}

// Besides full-width digits, a leading "ー" counts as a minus and "。" as the decimal point: "ー４"
// gives -4 and "１００。５" gives 100.5.
INSTANTIATE_TEST_SUITE_P(Rows, InputShapesFullWidth,
                         testing::Values(WideRow{"FullWidthDigitsAndPointReadAsZero", "１２．５", "１０３", {12.5, 103, ""}},
                                         WideRow{"FullWidthMinusIsLost", "－３．２５", "　９８．７５", {-3.25, 98.75, ""}},
                                         WideRow{"KanaModeSignAndPointAreLost", "ー４", "１００。５", {-4, 100.5, ""}}),
                         table::RowName());

TEST_F(InputShapesTest, ASpreadsheetBlockPastesAsPointsWithLabels)
{
    Open();
    griduser::ClickCell(Grid(), Shapes::COL_X, 1);
    // Tabs part the cells and CR LF ends a row. The second row ends in a tab, which makes its
    // label empty, and the line end after the third row adds no fourth point.
    QApplication::clipboard()->setText(QString::fromUtf8("0\t100\tBP\r\n10.5\t104.25\t\r\n20\t103\tNo.1\r\n"));
    griduser::Key(Grid(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Points(Line(0)), (std::vector<P>{{0, 100, "BP"}, {10.5, 104.25, ""}, {20, 103, "No.1"}}));
    EXPECT_EQ(Grid().Text(Shapes::COL_X, 4), QString()) << "the block was pasted twice";
    EXPECT_TRUE(dialog->IsModified());
}

TEST_F(InputShapesTest, APasteStopsAtItsFirstRowWithoutBothNumbers)
{
    Open();
    griduser::ClickCell(Grid(), Shapes::COL_X, 1);
    // The second row has no elevation, so taking points stops there: the line gets one point
    // although the third row is complete.
    QApplication::clipboard()->setText(QStringLiteral("0\t100\n10\t\n20\t103\n"));
    MenuItem("paste");
    EXPECT_EQ(Points(Line(0)), (std::vector<P>{{0, 100, ""}}));
    // What was not taken stays in the grid to be finished.
    EXPECT_EQ(Grid().Text(Shapes::COL_X, 3), QStringLiteral("20"));
    griduser::ClickCell(Grid(), Shapes::COL_Y, 2);
    ASSERT_TRUE(griduser::Type(Grid(), "102"));
    // With 102 filled in, OK reads on past row 2 and takes row 3 along.
    Click("ok");
    EXPECT_EQ(Points(Line(0)), (std::vector<P>{{0, 100, ""}, {10, 102, ""}, {20, 103, ""}}));
}

TEST_F(InputShapesTest, CopyPutsTheBlockOnTheClipboardAsASpreadsheetTakesIt)
{
    Line(0).points = Vertices({{0, 100, "BP"}, {10, 105, ""}});
    Open();
    // The block is given as first column, first row, last column, last row: columns 1 to 3 of rows
    // 1 and 2.
    Grid().SetSelectedBlock({1, 1, 3, 2});
    griduser::Key(Grid(), Qt::Key_C, Qt::ControlModifier);
    // Numbers are copied as shown, with three decimals. An empty label still has its tab before
    // it, and the last row ends in CR LF too.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("0.000\t100.000\tBP\r\n10.000\t105.000\t\r\n"));
}

TEST_F(InputShapesTest, InsertedRowIsAnUnsetPointUntilFilled)
{
    Line(0).points = Vertices({{0, 100, ""}, {10, 105, ""}, {20, 103, ""}});
    Open();
    griduser::ClickCell(Grid(), Shapes::COL_X, 2);
    // The new row goes in before the active one, so (10, 105) moves from row 2 to row 3. The unset
    // point is in the line at once and shows as empty cells.
    MenuItem("insertRow");
    EXPECT_EQ(Points(Line(0)), (std::vector<P>{{0, 100, ""}, {U, U, ""}, {10, 105, ""}, {20, 103, ""}}));
    EXPECT_EQ(Grid().ActiveRow(), 2);
    EXPECT_EQ(Grid().Text(Shapes::COL_X, 2), QString());
    EXPECT_EQ(Grid().Text(Shapes::COL_X, 3), QStringLiteral("10.000"));
    TypeRow(2, "5", "102");
    griduser::ClickCell(Grid(), Shapes::COL_X, 3);
    EXPECT_EQ(Points(Line(0))[1], (P{5, 102, ""}));
}

TEST_F(InputShapesTest, ARightClickOffersTheRowMenu)
{
    Line(0).points = Vertices({{0, 100, ""}});
    Open();
    griduser::RightClickCell(Grid(), Shapes::COL_Y, 1);
    ASSERT_TRUE(dialog->RowMenu()->isVisible());
    QStringList items;
    for (const QAction* action : dialog->RowMenu()->actions())
        items.append(action->text());
    EXPECT_EQ(items, (QStringList{"挿入", "削除", "コピー", "貼り付け"}));
    dialog->RowMenu()->hide();
}

TEST_F(InputShapesTest, InsertingAtTheEmptyRowAppends)
{
    Line(0).points = Vertices({{0, 100, ""}});
    Open();
    // No cell is clicked first: the dialog opened with row 2, the empty one, active, so the new
    // point lands after the last.
    MenuItem("insertRow");
    EXPECT_EQ(Points(Line(0)), (std::vector<P>{{0, 100, ""}, {U, U, ""}}));
}

TEST_F(InputShapesTest, InsertingKeepsTheGridWhereItWasScrolled)
{
    std::vector<P> many;
    for (int i = 0; i < 200; ++i)
        many.push_back({i * 1.0, 100, ""});
    Line(0).points = Vertices(many);
    Open();
    Grid().SetTopRow(150);
    griduser::ClickCell(Grid(), Shapes::COL_X, 160);
    // The insertion moves the points from row 160 down by one, yet neither the first row in view
    // nor the active row may jump.
    MenuItem("insertRow");
    EXPECT_EQ(Grid().TopRow(), 150);
    EXPECT_EQ(Grid().ActiveRow(), 160);
}

struct DeleteRow : table::Row {
    GridBlock block;
    std::vector<P> left;
};

class InputShapesDelete : public InputShapesTest, public testing::WithParamInterface<DeleteRow> {};

TEST_P(InputShapesDelete, DeleteRemovesTheSelectedPoints)
{
    Line(0).points = Vertices({{0, 100, "a"}, {10, 105, "b"}, {20, 103, "c"}});
    Open();
    griduser::ClickCell(Grid(), Shapes::COL_X, 1);
    Grid().SetSelectedBlock(GetParam().block);
    griduser::Key(Grid(), Qt::Key_Delete);
    EXPECT_EQ(Points(Line(0)), GetParam().left);
}

struct DeleteKeyRow : table::Row {
    Qt::KeyboardModifiers modifiers;
};

class InputShapesDeleteKey : public InputShapesTest, public testing::WithParamInterface<DeleteKeyRow> {};

TEST_P(InputShapesDeleteKey, EveryDeleteKeyDeletesTheRows)
{
    Line(0).points = Vertices({{0, 100, "a"}, {10, 105, "b"}});
    Open();
    griduser::ClickCell(Grid(), Shapes::COL_X, 1);
    // Keypad and Shift presses of Delete carry a modifier, so a check for the bare key would miss
    // them. The clicked row is the one that goes.
    griduser::Key(Grid(), Qt::Key_Delete, GetParam().modifiers);
    EXPECT_EQ(Points(Line(0)), (std::vector<P>{{10, 105, "b"}}));
}

INSTANTIATE_TEST_SUITE_P(Rows, InputShapesDeleteKey,
                         testing::Values(DeleteKeyRow{"TheKeypadDeleteKeepsThePoint", Qt::KeypadModifier},
                                         DeleteKeyRow{"ShiftDeleteKeepsThePoint", Qt::ShiftModifier}),
                         table::RowName());

// The block's rows count, not its columns: {2, 1, 2, 2} covers column 2 alone, yet points 1 and 2
// go whole. A block that reaches past the last point deletes nothing, as {1, 2, 1, 4} does with
// three points. Rows of -1 stand for whole columns and remove the three points.
INSTANTIATE_TEST_SUITE_P(
    Rows, InputShapesDelete,
    testing::Values(DeleteRow{"MiddleRowStays", {1, 2, 3, 2}, {{0, 100, "a"}, {20, 103, "c"}}},
                    DeleteRow{"TwoRowsStay", {2, 1, 2, 2}, {{20, 103, "c"}}},
                    DeleteRow{"ABlockPastTheLastPointDeletes", {1, 2, 1, 4}, {{0, 100, "a"}, {10, 105, "b"}, {20, 103, "c"}}},
                    DeleteRow{"WholeColumnsKeepPoints", {1, -1, 1, -1}, {}}),
    table::RowName());

TEST_F(InputShapesTest, DeleteInAnEditorDeletesTextNotPoints)
{
    Line(0).points = Vertices({{0, 100, ""}, {10, 105, ""}});
    Open();
    griduser::ClickCell(Grid(), Shapes::COL_X, 1);
    Grid().edit(Grid().currentIndex());
    QLineEdit* editor = griduser::OpenLineEditor(Grid());
    ASSERT_NE(editor, nullptr);
    // The cursor stands before the first digit, so Delete turns "0.000" into ".000". The key is
    // sent to the open editor; on the grid it would delete the point.
    editor->setCursorPosition(0);
    QTest::keyClick(editor, Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(Line(0).points.size(), 2u);
    EXPECT_EQ(editor->text(), QStringLiteral(".000"));
}

TEST_F(InputShapesTest, TheTabLeftIsReadBeforeTheNextShows)
{
    Open();
    TypeRow(1, "0", "100");
    // Row 1 is still active when the tab changes. It has to be read while the terrain is the
    // current line; read after the switch, the point would land in the slip line.
    ShowTab(Shapes::TAB_SLIP);
    EXPECT_EQ(Points(Line(0)), (std::vector<P>{{0, 100, ""}}));
    EXPECT_TRUE(Line(1).points.empty());
    EXPECT_EQ(Grid().Text(Shapes::COL_X, 1), QString());
    TypeRow(1, "0", "92");
    ShowTab(Shapes::TAB_TERRAIN);
    EXPECT_EQ(Points(Line(1)), (std::vector<P>{{0, 92, ""}}));
    EXPECT_EQ(Grid().Text(Shapes::COL_Y, 1), QStringLiteral("100.000"));
}

enum Ending { BY_OK, BY_CANCEL, BY_ANOTHER_COMMAND };

struct BrowseRow : table::Row {
    Ending ending;
    int modified;   // the case's mark afterwards
    bool question;  // Cancel asked before it closed
};

class InputShapesBrowsing : public InputShapesTest, public testing::WithParamInterface<BrowseRow> {};

TEST_P(InputShapesBrowsing, LookingThroughTheTabsChangesNothing)
{
    Line(1).points = Vertices({{0, 92, ""}});
    Open();
    ShowTab(Shapes::TAB_SLIP);
    ShowTab(Shapes::TAB_TERRAIN);
    switch (GetParam().ending) {
    case BY_OK: Click("ok"); break;
    case BY_CANCEL: Click("cancel"); break;
    // release() gives the dialog up to Destroy, so the fixture's unique_ptr no longer owns it and
    // can't delete it a second time.
    case BY_ANOTHER_COMMAND: CEditDialog::Destroy(dialog.release()); break;
    }
    EXPECT_EQ(edited.modified, GetParam().modified);
    EXPECT_EQ(services.messages.size(), GetParam().question ? 1u : 0u);
}

// Changing tabs is no edit, but OK still sets the mark to 1. Cancel leaves it at 0 and asks once
// before closing; Destroy leaves it at 0 and asks nothing.
INSTANTIATE_TEST_SUITE_P(Rows, InputShapesBrowsing,
                         testing::Values(BrowseRow{"OkLeavesTheCaseUnmarked", BY_OK, 1, false},
                                         BrowseRow{"CancelAsksNothing", BY_CANCEL, 0, true},
                                         BrowseRow{"AnotherCommandMarksTheCase", BY_ANOTHER_COMMAND, 0, false}),
                         table::RowName());

enum LineEdit { INSERT_ROW, DELETE_ROWS, COPY_SLIP, ADD_LINE, DELETE_LINE };

struct LineEditRow : table::Row {
    LineEdit edit;
};

class InputShapesLineEdits : public InputShapesTest, public testing::WithParamInterface<LineEditRow> {};

TEST_P(InputShapesLineEdits, AnEditMarksTheCaseHoweverTheDialogEnds)
{
    Line(1).points = Vertices({{0, 92, ""}});
    Line(2).points = Vertices({{0, 80, ""}, {10, 78, ""}});
    Open();
    ShowTab(Shapes::TAB_EMBEDMENT);
    switch (GetParam().edit) {
    case INSERT_ROW: MenuItem("insertRow"); break;
    case DELETE_ROWS:
        griduser::ClickCell(Grid(), Shapes::COL_X, 1);
        MenuItem("deleteRows");
        break;
    case COPY_SLIP: Click("copySlip"); break;
    case ADD_LINE:
        ShowTab(Shapes::TAB_BOUNDARY);
        AnswerName("地層境界-2", "下面");
        Click("addStratum");
        break;
    case DELETE_LINE:
        ShowTab(Shapes::TAB_BOUNDARY);
        Click("deleteStratum");
        break;
    }
    // Neither OK nor Cancel is pressed, so the mark has to come from the edit itself and not from
    // the closing.
    CEditDialog::Destroy(dialog.release());
    EXPECT_EQ(edited.modified, 1) << "the program would close without asking to save the edit";
}

INSTANTIATE_TEST_SUITE_P(Rows, InputShapesLineEdits,
                         testing::Values(LineEditRow{"AnInsertedRowIsLost", INSERT_ROW},
                                         LineEditRow{"ADeletedRowIsLost", DELETE_ROWS},
                                         LineEditRow{"TheCopiedSlipLineIsLost", COPY_SLIP},
                                         LineEditRow{"AnAddedLineIsLost", ADD_LINE},
                                         LineEditRow{"TheDeletedLineIsLost", DELETE_LINE}),
                         table::RowName());

TEST_F(InputShapesTest, EachTabShowsItsLineAndItsButtons)
{
    // Line i gets the elevation 100 + i, so the text in the grid tells which line is shown.
    for (int i = 0; i < 5; ++i)
        Line(i).points = Vertices({{0, 100.0 + i, ""}});
    Open();
    const int lineOfTab[] = {0, 4, 1, 2, 3};
    for (int tab = 0; tab < Shapes::TAB_COUNT; ++tab) {
        ShowTab(tab);
        EXPECT_EQ(dialog->GetCurrentLineIndex(), lineOfTab[tab]) << "tab " << tab;
        EXPECT_EQ(Grid().Text(Shapes::COL_Y, 1), QString::number(100.0 + lineOfTab[tab], 'f', 3)) << "tab " << tab;
        EXPECT_EQ(dialog->findChild<QPushButton*>("addStratum")->isVisible(), tab == Shapes::TAB_BOUNDARY);
        EXPECT_EQ(dialog->findChild<QPushButton*>("copySlip")->isVisible(), tab == Shapes::TAB_EMBEDMENT);
        EXPECT_EQ(dialog->findChild<QPushButton*>("planCoord")->isVisible(), tab == Shapes::TAB_TERRAIN);
    }
}

TEST_F(InputShapesTest, BoundaryLinesAddedRenamedAndDeletedComeBackOnCancel)
{
    Line(4).points = Vertices({{0, 90, ""}, {40, 80, ""}});
    const std::vector<Dataset::CLine> before = edited.lines;
    Open();
    ShowTab(Shapes::TAB_BOUNDARY);

    AnswerName("地層境界-2", "粘性土下面");
    Click("addStratum");
    ASSERT_EQ(edited.lines.size(), 6u);
    EXPECT_EQ(Line(5).name, "粘性土下面");
    EXPECT_EQ(Line(5).type, Dataset::LINE_STRATUM_BOUNDARY);
    EXPECT_EQ(Line(5).colour, 0x787878u);
    EXPECT_EQ(dialog->StratumList()->currentText(), QStringLiteral("粘性土下面"));
    EXPECT_EQ(dialog->GetCurrentLineIndex(), 5);
    TypeRow(1, "0", "85");
    griduser::ClickCell(Grid(), Shapes::COL_X, 2);

    dialog->StratumList()->setCurrentIndex(0);
    // QComboBox emits activated when a user picks an entry, not on setCurrentIndex, so the test
    // has to emit it.
    emit dialog->StratumList()->activated(0);
    QApplication::processEvents();
    EXPECT_EQ(Grid().Text(Shapes::COL_Y, 2), QStringLiteral("80.000"));
    AnswerName("地層境界-1", "砂礫下面");
    Click("rename");
    EXPECT_EQ(Line(4).name, "砂礫下面");
    EXPECT_EQ(dialog->StratumList()->itemText(0), QStringLiteral("砂礫下面"));

    Click("deleteStratum");
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "砂礫下面を削除します");
    ASSERT_EQ(edited.lines.size(), 5u);
    EXPECT_EQ(Line(4).name, "粘性土下面") << "the line after the deleted first one is shown";
    EXPECT_EQ(dialog->StratumList()->currentIndex(), 0);
    EXPECT_EQ(Points(Line(4)), (std::vector<P>{{0, 85, ""}}));

    // Cancel asks because there are edits, which makes a second message after the deletion's.
    // Agreed to, it drops the added line and brings the deleted one back under its old name.
    Click("cancel");
    ASSERT_EQ(services.messages.size(), 2u);
    EXPECT_EQ(services.messages[1].text, "編集内容を破棄して閉じます\nよろしいですか？");
    ASSERT_EQ(edited.lines.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(edited.lines[i].name, before[i].name);
        EXPECT_EQ(Points(edited.lines[i]), Points(before[i]));
    }
    EXPECT_EQ(edited.modified, 0);
    EXPECT_EQ(services.closingNotices, (std::vector<std::pair<int, int>>{{311, IDCANCEL}}));
}

TEST_F(InputShapesTest, CancelPutsBackTheLinesAndNothingElse)
{
    Open();
    TypeRow(1, "0", "100");
    griduser::ClickCell(Grid(), Shapes::COL_X, 2);
    // As the table settings, open beside the running command, store their OK.
    edited.tables.style = Dataset::TABLE_PILE_BAND;
    // The style was changed from outside while the dialog was open, so Cancel may put back the
    // lines but not an earlier copy of the whole case.
    Click("cancel");
    EXPECT_TRUE(Line(0).points.empty());
    EXPECT_EQ(edited.tables.style, Dataset::TABLE_PILE_BAND) << "Cancel undid another dialog's change";
}

TEST_F(InputShapesTest, CancelledNameDialogAddsNothing)
{
    Open();
    ShowTab(Shapes::TAB_BOUNDARY);
    answers.Cancel();
    Click("addStratum");
    EXPECT_EQ(edited.lines.size(), 5u);
}

TEST_F(InputShapesTest, TheOnlyBoundaryLineLosesItsPointsButStays)
{
    Line(4).points = Vertices({{0, 90, ""}, {40, 80, ""}});
    Open();
    ShowTab(Shapes::TAB_BOUNDARY);
    // This answers the first question. The second click sets no answer of its own, and its
    // question counts as agreed to.
    services.answers = {IDCANCEL};
    Click("deleteStratum");
    EXPECT_EQ(Line(4).points.size(), 2u) << "the question's Cancel deleted";
    Click("deleteStratum");
    ASSERT_EQ(services.messages.size(), 2u);
    EXPECT_EQ(services.messages[1].text, "地層境界-1の座標を削除します");
    ASSERT_EQ(edited.lines.size(), 5u);
    EXPECT_TRUE(Line(4).points.empty());
    EXPECT_EQ(Grid().Text(Shapes::COL_X, 1), QString());
}

TEST_F(InputShapesTest, ACaseWithoutBoundaryLinesEditsNoOtherLine)
{
    // Cuts the case down to its fixed lines, so the boundary tab has nothing to show and the
    // current line is null.
    edited.lines.resize(Dataset::FIXED_LINE_COUNT);
    Line(0).points = Vertices({{0, 100, ""}});
    Open();
    ShowTab(Shapes::TAB_BOUNDARY);
    EXPECT_EQ(dialog->GetCurrentLine(), nullptr);
    EXPECT_FALSE(Grid().isEnabled());
    EXPECT_FALSE(dialog->findChild<QPushButton*>("rename")->isEnabled());
    EXPECT_FALSE(dialog->findChild<QPushButton*>("deleteStratum")->isEnabled());
    dialog->MouseInput()->setChecked(true);
    dialog->AddPoint(CVertex(5, 5));
    dialog->DeleteRows();
    EXPECT_EQ(Points(Line(0)), (std::vector<P>{{0, 100, ""}}));

    AnswerName("地層境界-1", "地層境界-1");
    Click("addStratum");
    ASSERT_EQ(edited.lines.size(), 5u);
    EXPECT_TRUE(Grid().isEnabled());
    EXPECT_EQ(dialog->GetCurrentLineIndex(), 4);
}

TEST_F(InputShapesTest, TheSlipLineCopiedOntoTheEmbedmentLine)
{
    Line(1).points = Vertices({{0, 92, "S1"}, {20, 88, ""}, {40, 84, "S3"}});
    Line(2).points = Vertices({{5, 70, "old"}});
    Open();
    ShowTab(Shapes::TAB_EMBEDMENT);
    Click("copySlip");
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, "すべり線座標を根入れ線にコピーします");
    EXPECT_EQ(Points(Line(2)), Points(Line(1)));
    EXPECT_EQ(Grid().Text(Shapes::COL_LABEL, 3), QStringLiteral("S3"));
}

TEST_F(InputShapesTest, TheCopyQuestionsCancelCopiesNothing)
{
    Line(1).points = Vertices({{0, 92, ""}});
    Open();
    ShowTab(Shapes::TAB_EMBEDMENT);
    services.answers = {IDCANCEL};
    Click("copySlip");
    EXPECT_TRUE(Line(2).points.empty());
}

TEST_F(InputShapesTest, TypingOverAPointKeepsItsPlanCoordinates)
{
    Line(0).points = Vertices({{0, 100, ""}, {10, 105, "IP1"}});
    // Plan coordinates have no cell in the row. Reading the row back therefore has to update the
    // existing vertex; a new one built from x, elevation and label would lose them.
    Line(0).points[1].planY = 40;
    Line(0).points[1].planX = 30;
    Open();
    griduser::ClickCell(Grid(), Shapes::COL_Y, 2);
    ASSERT_TRUE(griduser::Type(Grid(), "106.5"));
    griduser::ClickCell(Grid(), Shapes::COL_X, 1);
    EXPECT_EQ(Line(0).points[1].y, 106.5);
    EXPECT_EQ(Line(0).points[1].planY, 40);
    EXPECT_EQ(Line(0).points[1].planX, 30);
}

TEST_F(InputShapesTest, LeavingACellKeepsTheDigitsItDoesNotShow)
{
    // The cells show 1.235 and 100.000. Moving through them reads the row back, and taking the
    // shown text as the value would round the stored numbers and count as an edit.
    Line(0).points = Vertices({{1.23456, 100.00049, ""}});
    Open();
    griduser::ClickCell(Grid(), Shapes::COL_X, 1);
    griduser::ClickCell(Grid(), Shapes::COL_Y, 1);
    griduser::ClickCell(Grid(), Shapes::COL_X, 2);
    Click("ok");
    EXPECT_EQ(Points(Line(0)), (std::vector<P>{{1.23456, 100.00049, ""}}));
    EXPECT_FALSE(dialog->IsModified());
}

// A point picked in the view: where the active row is and what the pick brings.
struct PickRow : table::Row {
    bool mouseInput;
    int activeRow;
    CVertex picked;
    std::vector<P> points;
    int nextRow;
    double planNorthOfPoint1;
};

// A picked vertex that brings its own label and plan coordinates, unlike one made from x and y
// alone.
CVertex Snapped(double x, double y, double north)
{
    CVertex v(x, y);
    v.label = "snap";
    v.planY = north;
    v.planX = 0;
    return v;
}

class InputShapesPick : public InputShapesTest, public testing::WithParamInterface<PickRow> {};

TEST_P(InputShapesPick, APickEntersThePointOfTheActiveRow)
{
    const PickRow& row = GetParam();
    Line(0).points = Vertices({{0, 100, ""}, {10, 105, "IP1"}});
    Line(0).points[1].planY = 40;
    Line(0).points[1].planX = 30;
    Open();
    dialog->MouseInput()->setChecked(row.mouseInput);
    griduser::ClickCell(Grid(), Shapes::COL_X, row.activeRow);
    dialog->AddPoint(row.picked);
    EXPECT_EQ(Points(Line(0)), row.points);
    EXPECT_EQ(Grid().ActiveRow(), row.nextRow);
    EXPECT_EQ(Line(0).points[1].planY, row.planNorthOfPoint1);
    EXPECT_EQ(dialog->IsModified(), row.mouseInput);
}

// With mouse input off a pick changes nothing. On row 3, the empty one, it appends a point and
// moves on to row 4. Over row 2 it replaces x, y and label, so "IP1" goes, but planY stays 40
// unless the picked vertex brings its own, as the snapped one does with 55.
INSTANTIATE_TEST_SUITE_P(
    Rows, InputShapesPick,
    testing::Values(
        PickRow{"WithoutMouseInputAPickEnters", false, 3, CVertex(20, 101), {{0, 100, ""}, {10, 105, "IP1"}}, 3, 40},
        PickRow{"APickOnTheEmptyRowDoesNotAppend", true, 3, CVertex(20, 101),
                {{0, 100, ""}, {10, 105, "IP1"}, {20, 101, ""}}, 4, 40},
        PickRow{"APickOverAPointDropsItsPlanCoordinates", true, 2, CVertex(12, 104), {{0, 100, ""}, {12, 104, ""}}, 3, 40},
        PickRow{"ASnappedVertexBringsNoPlanCoordinates", true, 2, Snapped(12, 104, 55),
                {{0, 100, ""}, {12, 104, "snap"}}, 3, 55}),
    table::RowName());

TEST_F(InputShapesTest, SuccessivePicksEnterSuccessivePoints)
{
    Open();
    dialog->MouseInput()->setChecked(true);
    // The active row moves on after a pick, so three picks without a click between them fill rows
    // 1 to 3 in order.
    for (int i = 0; i < 3; ++i)
        dialog->AddPoint(CVertex(i * 10.0, 100.0 + i));
    EXPECT_EQ(Points(Line(0)), (std::vector<P>{{0, 100, ""}, {10, 101, ""}, {20, 102, ""}}));
    EXPECT_EQ(Grid().Text(Shapes::COL_X, 3), QStringLiteral("20.000"));
    EXPECT_EQ(dialog->GetSelectedVertex(), 3);
}

TEST_F(InputShapesTest, ALineLongerThanTheGridKeepsItsLastPoints)
{
    std::vector<P> many;
    // The grid holds 1000 points, so the last five, with x from 1000 to 1004, have no row.
    for (int i = 0; i < 1005; ++i)
        many.push_back({i * 1.0, 100, ""});
    Line(0).points = Vertices(many);
    Open();
    ASSERT_TRUE(dialog->LongLineNote()->isVisible()) << "the user is not told that points are hidden";
    EXPECT_TRUE(dialog->LongLineNote()->text().contains(QStringLiteral("1005")));
    ink::SaveForLooking(dialog->grab().toImage(), "input_shapes_long_line.png");
    griduser::ClickCell(Grid(), Shapes::COL_Y, 1);
    ASSERT_TRUE(griduser::Type(Grid(), "99"));
    // Whole columns cover the grid's 1000 rows, and their points go. The five past the grid must
    // survive the typed edit, this deletion and the reading at OK.
    Grid().SetSelectedBlock({1, -1, 1, -1});
    dialog->DeleteRows();
    Click("ok");
    ASSERT_EQ(Line(0).points.size(), 5u) << "points past the grid were deleted with the columns";
    EXPECT_EQ(Line(0).points[0].x, 1000);
    EXPECT_EQ(Line(0).points[4].x, 1004);
}

TEST_F(InputShapesTest, AShortLineHasNoNote)
{
    Line(0).points = Vertices({{0, 100, ""}});
    Open();
    EXPECT_FALSE(dialog->LongLineNote()->isVisible());
}

TEST_F(InputShapesTest, Picture)
{
    Line(0).points = Vertices({{0, 100, "BP"}, {10.5, 104.25, ""}, {20, 103, "No.1"}});
    Open();
    QApplication::processEvents();
    // The pictures are for a person to look at; nothing in them is compared, and the test just
    // requires that they could be saved.
    EXPECT_TRUE(ink::SaveForLooking(dialog->grab().toImage(), "input_shapes_terrain.png"));
    ShowTab(Shapes::TAB_BOUNDARY);
    EXPECT_TRUE(ink::SaveForLooking(dialog->grab().toImage(), "input_shapes_boundary.png"));
}

}  // namespace
