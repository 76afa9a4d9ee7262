// Blocks of cells to and from the clipboard as a spreadsheet writes them:
// tab-separated columns, CR LF rows. A paste starts at the active cell and
// leaves locked cells and the cells past the grid alone.

#include <gtest/gtest.h>

#include "tests/platform/grid/GridFixture.h"
#include "tests/support/TableRow.h"

#include <QClipboard>

#include "platform/grid/GridBlockText.h"

namespace {

// The first string of each case initialises the table::Row base. The rest is the clipboard text
// and the block it must split into, one list of cells per row.
struct BlockTextCase : table::Row {
    QString text;
    GridTextBlock rows;
};

class BlockTextTest : public testing::TestWithParam<BlockTextCase> {};

TEST_P(BlockTextTest, Splits)
{
    // The blocks are compared whole, so the number of rows and the number of cells in each row
    // count as much as the texts.
    EXPECT_EQ(TextToBlock(GetParam().text), GetParam().rows);
}

// A line end closes a row and does not open another, so two rows come out with or without the
// final CR LF. A tab separates even when nothing stands beside it: "\t" is two empty cells. A line
// end alone closes one row of one empty cell, while empty text has no row at all.
INSTANTIATE_TEST_SUITE_P(Cases, BlockTextTest, testing::Values(
    BlockTextCase{"SpreadsheetCrLfRows", "1\t2\r\n3\t4\r\n", {{"1", "2"}, {"3", "4"}}},
    BlockTextCase{"LfRows", "1\t2\n3\t4\n", {{"1", "2"}, {"3", "4"}}},
    BlockTextCase{"LoneCrRows", "1\r2", {{"1"}, {"2"}}},
    BlockTextCase{"NoFinalLineEnd", "1\t2\r\n3\t4", {{"1", "2"}, {"3", "4"}}},
    BlockTextCase{"EmptyCellsKept", "\t\r\n5\t\r\n", {{"", ""}, {"5", ""}}},
    BlockTextCase{"OneValue", "12.5", {{"12.5"}}},
    BlockTextCase{"LineEndOnlyIsOneEmptyCell", "\r\n", {{""}}},
    BlockTextCase{"NothingIsNoRow", "", {}}),
    table::RowName());

TEST(BlockText, WritesWhatSpreadsheetsRead)
{
    // The last row gets its CR LF too, and an empty last cell keeps the tab before it, so each row
    // still has two columns when read back.
    EXPECT_EQ(BlockToText({{"X", "Y"}, {"1.5", ""}}), "X\tY\r\n1.5\t\r\n");
    // The tab, the CR and the LF each become one space, which is why "c\r\nd" comes out with two.
    EXPECT_EQ(BlockToText({{"a\tb", "c\r\nd"}}), "a b\tc  d\r\n") << "a cell cannot split the block";
    // The round trip covers an empty first cell, text outside ASCII and a minus sign.
    const GridTextBlock rows{{"地層", "1"}, {"", "-2.5"}};
    EXPECT_EQ(TextToBlock(BlockToText(rows)), rows);
}

// A 3 x 4 grid, row r column c holding "rc"; cell (2,3) locked.
struct PasteCase : table::Row {
    QString clipboard;
    // Both are 1-based; 0, 0 stands for no active cell.
    int col, row;                   // active cell
    // The first list is data row 1; the headers are not part of it.
    std::vector<QStringList> after;  // the grid's rows afterwards
    // Counts of cells of the pasted block. In each case the three add up to the size of the block,
    // so no cell is lost without being counted.
    int written, skipped, outside;
};

class GridPasteTest : public GridFixture, public testing::WithParamInterface<PasteCase> {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        FillNumbered(4);
        // Addresses are column first, while the cell texts are row first: column 2, row 3 is the
        // cell holding "32".
        grid.SetLock(2, 3, true);
    }
};

TEST_P(GridPasteTest, Pastes)
{
    const PasteCase& c = GetParam();
    // The paste takes its top left corner from the active cell, so this must come before
    // PasteBlock.
    grid.SetActiveCell(c.col, c.row);
    QApplication::clipboard()->setText(c.clipboard);
    const GridPasteResult result = grid.PasteBlock();
    EXPECT_EQ(Contents(), c.after);
    EXPECT_EQ(result.written, c.written);
    EXPECT_EQ(result.skipped, c.skipped);
    EXPECT_EQ(result.outside, c.outside);
}

// A skipped cell does not shift the ones after it: pasting x, y, z from column 2, row 2 puts x in
// row 2, loses y to the lock in row 3 and still puts z in row 4. Cells past the edge are counted
// and dropped, so of p, q, r from row 3 only r is outside. Empty cells in the block overwrite what
// was there. With no active cell the whole block counts as outside, here 2.
INSTANTIATE_TEST_SUITE_P(Cases, GridPasteTest, testing::Values(
    PasteCase{"SpreadsheetBlockAtActiveCell", "a\tb\r\nc\td\r\n", 1, 1,
              {{"a", "b", "13"}, {"c", "d", "23"}, {"31", "32", "33"}, {"41", "42", "43"}}, 4, 0, 0},
    PasteCase{"LfRowsLikeCrLf", "a\tb\nc\td\n", 2, 1,
              {{"11", "a", "b"}, {"21", "c", "d"}, {"31", "32", "33"}, {"41", "42", "43"}}, 4, 0, 0},
    PasteCase{"LockedCellSkipped", "x\r\ny\r\nz\r\n", 2, 2,
              {{"11", "12", "13"}, {"21", "x", "23"}, {"31", "32", "33"}, {"41", "z", "43"}}, 2, 1, 0},
    PasteCase{"PastLastRowDropped", "p\r\nq\r\nr\r\n", 1, 3,
              {{"11", "12", "13"}, {"21", "22", "23"}, {"p", "32", "33"}, {"q", "42", "43"}}, 2, 0, 1},
    PasteCase{"PastLastColumnDropped", "p\tq\tr\r\n", 2, 1,
              {{"11", "p", "q"}, {"21", "22", "23"}, {"31", "32", "33"}, {"41", "42", "43"}}, 2, 0, 1},
    PasteCase{"EmptyCellsEmptyTheGrid", "\t\r\n", 1, 4,
              {{"11", "12", "13"}, {"21", "22", "23"}, {"31", "32", "33"}, {"", "", "43"}}, 2, 0, 0},
    PasteCase{"NoActiveCellPastesNothing", "a\tb\r\n", 0, 0,
              {{"11", "12", "13"}, {"21", "22", "23"}, {"31", "32", "33"}, {"41", "42", "43"}}, 0, 0, 2}),
    table::RowName());

TEST_F(GridPasteTest, PasteReportsOnlyCellsItChanged)
{
    std::vector<std::pair<int, int>> changed;
    QObject::connect(&grid, &GridControl::textChanged, [&](int c, int r) { changed.emplace_back(c, r); });
    grid.SetActiveCell(1, 1);
    // Cell (1,1) already holds "11", so writing it again is no change, and only (2,1) is reported.
    grid.PasteText("11\tnew\r\n");
    EXPECT_EQ(changed, (std::vector<std::pair<int, int>>{{2, 1}}));
}

TEST_F(GridPasteTest, PasteIntoCheckBoxesAndCombos)
{
    // Row -1 sets the format of the whole column, so both pasted rows meet a check box in column
    // 3.
    grid.SetCellType(3, -1, GridCellType::Check);
    grid.SetCellType(1, 1, GridCellType::Combo);
    grid.SetComboItems(1, 1, {"A", "B"});
    grid.SetActiveCell(1, 1);
    // The block is two rows of three cells: B, empty, 1 and C, empty, yes. "B" picks the combo
    // item with that text, and "yes" is stored as "0" because it is not "1".
    const GridPasteResult result = grid.PasteText("B\t\t1\r\nC\t\tyes\r\n");
    EXPECT_EQ(grid.ComboIndex(1, 1), 1);
    EXPECT_EQ(grid.Text(3, 1), "1");
    EXPECT_EQ(grid.Text(3, 2), "0") << "a check box holds 1 or 0";
    EXPECT_EQ(grid.Text(1, 2), "C");
    // All six cells count as written, the two empty ones and the converted "yes" included.
    EXPECT_EQ(result.written, 6);
    grid.SetActiveCell(1, 1);
    // A text that matches no item is refused as a locked cell is: counted as skipped, with the
    // earlier choice "B" left standing. SetText in the same situation clears the choice.
    EXPECT_EQ(grid.PasteText("no such item\r\n").skipped, 1);
    EXPECT_EQ(grid.Text(1, 1), "B");
}

TEST_F(GridPasteTest, PasteWhileEditingIsNotOverwrittenByTheEditor)
{
    grid.SetActiveCell(1, 1);
    TypeIntoActiveCell("typed");
    grid.PasteText("p\r\n");
    // Lets any postponed closing of the editor run before the cell is read, so that a late write
    // of "typed" would show up here.
    QApplication::processEvents();
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(grid.Text(1, 1), "p");
}

TEST_F(GridPasteTest, CopyWritesTheBlockAsASpreadsheetDoes)
{
    // A block is first column, first row, last column, last row, both ends included.
    grid.SetSelectedBlock({1, 2, 2, 3});
    grid.CopyBlock();
    EXPECT_EQ(QApplication::clipboard()->text(), "21\t22\r\n31\t32\r\n");
    grid.SetSelectedBlock({3, -1, 3, -1});
    grid.CopyBlock();
    EXPECT_EQ(QApplication::clipboard()->text(), "13\r\n23\r\n33\r\n43\r\n") << "a whole column is every row";
}

TEST_F(GridPasteTest, CopiedBlockPastesBackElsewhere)
{
    grid.SetSelectedBlock({1, 1, 2, 2});
    grid.CopyBlock();
    grid.SetActiveCell(2, 3);
    // The target's corner is the cell SetUp locked; with the lock on, "11" would be skipped. The
    // other three cells are free already.
    grid.SetLock(2, 3, false);
    grid.PasteBlock();
    EXPECT_EQ(grid.Text(2, 3), "11");
    EXPECT_EQ(grid.Text(3, 3), "12");
    EXPECT_EQ(grid.Text(2, 4), "21");
    EXPECT_EQ(grid.Text(3, 4), "22");
}

TEST_F(GridPasteTest, CtrlKeysCopyAndPasteUnlessSwitchedOff)
{
    grid.SetActiveCell(1, 1);
    // With no larger block selected, the active cell alone is copied, as a block of one cell with
    // its line end.
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "11\r\n");
    grid.SetActiveCell(3, 4);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid.Text(3, 4), "11");

    grid.SetAutoClipboard(false);
    // The clipboard must differ from what the cell holds, or a paste that still happened would go
    // unseen.
    QApplication::clipboard()->setText("other");
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid.Text(3, 4), "11") << "the dialog pastes by itself";
}

}  // namespace
