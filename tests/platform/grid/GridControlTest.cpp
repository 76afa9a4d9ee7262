// The grid's cells as the dialogs address them: 1-based data cells, headers
// at 0 and below -1, formats by cell and by column, combo items, clearing.

#include <gtest/gtest.h>

#include "tests/platform/grid/GridFixture.h"
#include "tests/support/TableRow.h"

#include <QComboBox>

namespace {

struct AddressCase : table::Row {
    // The address the text is written to, which may be a header or use kHeader.
    int col, row;
    QString text;
    int readCol, readRow;  // where the text must show
};

class GridAddressTest : public GridFixture, public testing::WithParamInterface<AddressCase> {};

TEST_P(GridAddressTest, TextLandsWhereAddressed)
{
    const AddressCase& c = GetParam();
    grid.SetText(c.col, c.row, c.text);
    EXPECT_EQ(grid.Text(c.readCol, c.readRow), c.text);
    // Nothing else in the first data row took it.
    for (int col = 1; col <= 3; ++col) {
        // Only the cell that was meant to take the text is left out. When the text went to a
        // header or to another row, all three cells of row 1 are checked.
        if (col != c.readCol || c.readRow != 1) {
            EXPECT_NE(grid.Text(col, 1), c.text) << "column " << col;
        }
    }
}

// kHeader and 0 name the same header, so text written through kHeader must be readable through 0.
// The number -1 cannot serve as a header because it stands for every column or every row.
INSTANTIATE_TEST_SUITE_P(Cases, GridAddressTest, testing::Values(
    AddressCase{"DataCellIsOneBased", 1, 1, "a", 1, 1},
    AddressCase{"LastDataCell", 3, 6, "z", 3, 6},
    AddressCase{"RowZeroIsColumnHeader", 2, 0, "地層名", 2, 0},
    AddressCase{"ColumnZeroIsRowHeader", 0, 2, "地表の Y", 0, 2},
    AddressCase{"HeaderNumberIsRowHeader", GridControl::kHeader, 1, "範囲 X", 0, 1},
    AddressCase{"HeaderNumberIsColumnHeader", 3, GridControl::kHeader, "幅 ②-①", 3, 0}),
    table::RowName());

TEST_F(GridFixture, AddressesOutsideTheGridAreIgnored)
{
    grid.SetText(4, 1, "past the last column");
    grid.SetText(1, 7, "past the last row");
    // SetLock and SetCellType accept -1 as a wildcard, but text does not: the write is dropped and
    // does not fill the row.
    grid.SetText(-1, 1, "every column is no text address");
    EXPECT_EQ(grid.Text(4, 1), "");
    EXPECT_EQ(grid.Text(1, 7), "");
    for (int col = 1; col <= 3; ++col)
        EXPECT_EQ(grid.Text(col, 1), "");
    // Queries past the grid answer with a neutral value: not locked, and -1 for no choice.
    EXPECT_FALSE(grid.IsLocked(9, 9));
    EXPECT_EQ(grid.ComboIndex(9, 9), -1);
}

TEST_F(GridFixture, HeadersDefaultToRowNumbersAndColumnLetters)
{
    EXPECT_EQ(grid.Text(0, 3), "3");
    EXPECT_EQ(grid.Text(2, 0), "B");
    // A header set to empty is different from one never set, so the default "3" must not come
    // back.
    grid.SetText(0, 3, "");
    EXPECT_EQ(grid.Text(0, 3), "") << "an emptied header stays empty";
    // Qt counts sections from 0, so section 2 is data row 3. This checks that the view is given
    // the same text as Text returns.
    EXPECT_EQ(grid.model()->headerData(2, Qt::Vertical).toString(), "");
}

TEST_F(GridFixture, RowCountShrinksAndGrowsWithEmptyRows)
{
    grid.SetText(1, 5, "kept?");
    // Row 5 is dropped with its contents; growing the grid again must not bring the old text back.
    grid.SetMaxRows(4);
    EXPECT_EQ(grid.MaxRows(), 4);
    EXPECT_EQ(grid.Text(1, 5), "");
    grid.SetMaxRows(8);
    EXPECT_EQ(grid.Text(1, 5), "") << "a row that comes back starts empty";
    // A negative count is taken as 0, and with no rows left TopRow is 0, which is no data row.
    grid.SetMaxRows(-3);
    EXPECT_EQ(grid.MaxRows(), 0);
    EXPECT_EQ(grid.TopRow(), 0);
}

TEST_F(GridFixture, ColumnFormatHoldsForRowsAddedLater)
{
    // Row -1 stores the lock with the column, so row 10, which does not exist yet, will be locked
    // when it is added.
    grid.SetLock(2, -1, true);
    grid.SetCellType(3, -1, GridCellType::Check);
    // This colour belongs to one cell, in contrast to the two column formats above.
    grid.SetBackColor(1, 2, 0x0000FF);
    grid.SetMaxRows(10);
    EXPECT_TRUE(grid.IsLocked(2, 1));
    EXPECT_TRUE(grid.IsLocked(2, 10));
    EXPECT_FALSE(grid.IsLocked(1, 10));
    EXPECT_EQ(grid.CellType(3, 9), GridCellType::Check);
    EXPECT_EQ(grid.BackColor(1, 2), 0x0000FFu);
    EXPECT_EQ(grid.BackColor(1, 8), 0xFFFFFFu) << "a single cell's colour is not the column's";
}

TEST_F(GridFixture, OneCellFormatLeavesTheColumnAlone)
{
    grid.SetLock(2, 3, true);
    EXPECT_TRUE(grid.IsLocked(2, 3));
    EXPECT_FALSE(grid.IsLocked(2, 2));
    // Column -1 reaches each column of row 4, but as formats of those cells and not of the
    // columns.
    grid.SetLock(-1, 4, true);
    for (int col = 1; col <= 3; ++col)
        EXPECT_TRUE(grid.IsLocked(col, 4)) << "column " << col;
    // The grid starts with 6 rows, so row 7 is new and shows what the columns hand on to it.
    grid.SetMaxRows(7);
    EXPECT_FALSE(grid.IsLocked(1, 7)) << "a whole row's lock is no column format";
}

TEST_F(GridFixture, LockedCellShowsTheLockColourUnlessItHasItsOwn)
{
    grid.SetLockBackColor(0xCFFFFF);
    grid.SetLock(1, 1, true);
    grid.SetLock(2, 1, true);
    // Locked as well, but with a colour of its own, which wins over the lock colour.
    grid.SetBackColor(2, 1, 0x80FF80);
    EXPECT_EQ(grid.BackColor(1, 1), 0xCFFFFFu);
    EXPECT_EQ(grid.BackColor(2, 1), 0x80FF80u);
    EXPECT_EQ(grid.BackColor(3, 1), 0xFFFFFFu);
    // Model index (0,0) is cell (1,1). The value 0xCFFFFF splits into blue CF, green FF and red
    // FF, while QColor takes red first: FF, FF, CF. Swapping the two orders would turn pale yellow
    // into pale blue.
    EXPECT_EQ(grid.model()->index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0xFF, 0xFF, 0xCF))
        << "COLORREF is blue, green, red from the top byte down";
}

TEST_F(GridFixture, BlockColourCoversExactlyTheBlock)
{
    // Corners come column first and both ends count: columns 2 to 3 and rows 1 to 4, so 8 of the
    // 18 cells.
    grid.SetBlockBackColor(2, 1, 3, 4, 0xCFFFFF);
    for (int row = 1; row <= 6; ++row)
        for (int col = 1; col <= 3; ++col)
            EXPECT_EQ(grid.BackColor(col, row), col >= 2 && row <= 4 ? 0xCFFFFFu : 0xFFFFFFu)
                << "cell " << col << "," << row;
}

TEST_F(GridFixture, LockedCellOpensNoEditor)
{
    grid.SetText(1, 2, "12");
    grid.SetLock(1, 2, true);
    grid.SetActiveCell(1, 2);
    // Asks the view directly, so the lock has to hold against a call from the program and not just
    // against keys.
    grid.edit(grid.currentIndex());
    EXPECT_FALSE(grid.IsEditing());
    Key(Qt::Key_5);
    EXPECT_EQ(grid.Text(1, 2), "12");
    grid.SetLock(1, 2, false);
    Key(Qt::Key_5);
    EXPECT_TRUE(grid.IsEditing()) << "typing starts editing an unlocked cell";
}

TEST_F(GridFixture, StaticCellIsNeverEdited)
{
    grid.SetCellType(2, -1, GridCellType::Static);
    // A static cell keeps the user out, not the program: SetText still writes to it.
    grid.SetText(2, 1, "～");
    grid.SetActiveCell(2, 1);
    Key(Qt::Key_A);
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(grid.Text(2, 1), "～");
}

TEST_F(GridFixture, ComboItemsAreWrittenByIndex)
{
    grid.SetCellType(3, 1, GridCellType::Combo);
    grid.SetComboItem(3, 1, 0, "No.1");
    grid.SetComboItem(3, 1, 1, "No.2");
    // Index 3 lies past the end of a list of two, so the list is filled up with an empty item at
    // index 2.
    grid.SetComboItem(3, 1, 3, "No.4");
    EXPECT_EQ(grid.ComboItems(3, 1), QStringList({"No.1", "No.2", "", "No.4"}));
    // Adding items chooses none; a combo without a choice has index -1 and empty text.
    EXPECT_EQ(grid.ComboIndex(3, 1), -1);
    EXPECT_EQ(grid.Text(3, 1), "");

    grid.SetComboIndex(3, 1, 1);
    EXPECT_EQ(grid.Text(3, 1), "No.2");
    // Renames the chosen item. The cell stores the index and looks its text up, so it shows the
    // new name at once.
    grid.SetComboItem(3, 1, 1, "No.2b");
    EXPECT_EQ(grid.Text(3, 1), "No.2b") << "the choice is an index";
    // Text written to a combo is matched against the items: "No.4" is found at index 3. A text
    // that is not found clears the choice and is not kept as free text.
    grid.SetText(3, 1, "No.4");
    EXPECT_EQ(grid.ComboIndex(3, 1), 3);
    grid.SetText(3, 1, "no such item");
    EXPECT_EQ(grid.ComboIndex(3, 1), -1);
    grid.SetComboIndex(3, 1, 9);
    EXPECT_EQ(grid.ComboIndex(3, 1), -1) << "an index past the items chooses nothing";
    // Makes a valid choice first, so that the -1 below comes from clearing the items and not from
    // the failed choice before it.
    grid.SetComboIndex(3, 1, 0);
    grid.ClearComboItems(3, 1);
    EXPECT_EQ(grid.ComboIndex(3, 1), -1);
    EXPECT_TRUE(grid.ComboItems(3, 1).isEmpty());
}

TEST_F(GridFixture, ComboEditorShowsTheItemsAndTheChoice)
{
    grid.SetCellType(1, 2, GridCellType::Combo);
    grid.SetComboItems(1, 2, {"A1", "A2", "A3"});
    grid.SetComboIndex(1, 2, 2);
    grid.SetComboVisibleItems(10);
    grid.SetActiveCell(1, 2);
    grid.edit(grid.currentIndex());
    // An item view opens its editors as children of the viewport, so the combo box is looked for
    // there. The editor has to take its list, choice and visible count from the cell and the grid,
    // all set before it opened.
    auto* combo = grid.viewport()->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_EQ(combo->maxVisibleItems(), 10);
}

TEST_F(GridFixture, ClearBlockEmptiesDataOnly)
{
    for (int row = 1; row <= 6; ++row)
        for (int col = 1; col <= 3; ++col)
            grid.SetText(col, row, QString("%1,%2").arg(col).arg(row));
    grid.SetLock(2, 2, true);
    grid.SetBackColor(1, 2, 0x123456);
    grid.SetCellType(3, 2, GridCellType::Combo);
    grid.SetComboItems(3, 2, {"x", "y"});
    grid.SetComboIndex(3, 2, 1);

    // Columns 1 to 3 of rows 2 and 3; rows 1 and 4 are read below to show that the edges are
    // exact.
    grid.ClearBlock(1, 2, 3, 3);
    EXPECT_EQ(grid.Text(1, 1), "1,1");
    EXPECT_EQ(grid.Text(2, 2), "") << "the grid's own clearing takes locked cells too";
    EXPECT_EQ(grid.Text(1, 3), "");
    EXPECT_EQ(grid.Text(1, 4), "1,4");
    // Clearing a combo drops the choice, which is its data, and leaves the list.
    EXPECT_EQ(grid.ComboIndex(3, 2), -1);
    EXPECT_EQ(grid.ComboItems(3, 2).size(), 2) << "items are format, not data";
    EXPECT_EQ(grid.BackColor(1, 2), 0x123456u);
    EXPECT_TRUE(grid.IsLocked(2, 2));

    // Rows -1 clear the column from top to bottom, and the neighbouring column keeps its text.
    grid.ClearBlock(2, -1, 2, -1);
    for (int row = 1; row <= 6; ++row)
        EXPECT_EQ(grid.Text(2, row), "") << "row " << row;
    EXPECT_EQ(grid.Text(1, 6), "1,6");

    grid.ClearBlock(1, 1, 3, 100);  // past the last row: clears what exists
    EXPECT_EQ(grid.Text(1, 6), "");
}

TEST_F(GridFixture, ReversedBlockClearsNothing)
{
    grid.SetText(2, 2, "keep");
    // Columns reversed here, rows reversed in the next call. Either block would contain (2,2) if
    // its corners were swapped into order, so the text survives only because such a block is taken
    // as empty.
    grid.ClearBlock(3, 1, 1, 6);
    grid.ClearBlock(1, 6, 3, 1);
    EXPECT_EQ(grid.Text(2, 2), "keep");
}

TEST_F(GridFixture, ActiveCellAndNoActiveCell)
{
    grid.SetActiveCell(2, 5);
    EXPECT_EQ(grid.ActiveCol(), 2);
    EXPECT_EQ(grid.ActiveRow(), 5);
    // Making a cell active also reduces the selection to that one cell.
    EXPECT_EQ(grid.SelectedBlock(), (GridBlock{2, 5, 2, 5}));
    grid.SetActiveCell(0, 0);
    EXPECT_EQ(grid.ActiveCol(), 0);
    EXPECT_EQ(grid.ActiveRow(), 0);
    EXPECT_EQ(grid.SelectedBlock(), (GridBlock{0, 0, 0, 0}));
    grid.SetActiveCell(2, 6);
    // The address is dropped as a whole: although column 1 exists, the active cell stays in column
    // 2, which the last check of this test confirms.
    grid.SetActiveCell(1, 7);
    EXPECT_EQ(grid.ActiveRow(), 6) << "a cell past the grid moves nothing";
    grid.SetActiveCell(4, 1);
    EXPECT_EQ(grid.ActiveCol(), 2);
}

TEST_F(GridFixture, WholeColumnBlockReportsRowsMinusOne)
{
    grid.SetSelectedBlock({2, -1, 3, -1});
    EXPECT_EQ(grid.SelectedBlock(), (GridBlock{2, -1, 3, -1}));
    // Columns -1 select whole rows, here 2 to 4, and are reported the same way.
    grid.SetSelectedBlock({-1, 2, -1, 4});
    EXPECT_EQ(grid.SelectedBlock(), (GridBlock{-1, 2, -1, 4}));
    grid.SetSelectedBlock({1, 2, 2, 3});
    EXPECT_EQ(grid.SelectedBlock(), (GridBlock{1, 2, 2, 3}));
}

TEST_F(GridFixture, TopRowIsTheFirstRowShown)
{
    grid.SetMaxRows(1000);
    EXPECT_EQ(grid.TopRow(), 1);
    grid.SetTopRow(250);
    EXPECT_EQ(grid.TopRow(), 250);
    // rowAt is Qt's own and counts from 0, so data row 250 at the upper edge of the viewport is
    // 249.
    EXPECT_EQ(grid.rowAt(0), 249);
    // Row 251 lies just below the top row and is therefore already in view.
    grid.SetActiveCell(1, 251);
    EXPECT_EQ(grid.TopRow(), 250) << "a visible active cell scrolls nothing";
    grid.SetMaxRows(1000);
    grid.SetTopRow(1);
    EXPECT_EQ(grid.TopRow(), 1);
}

}  // namespace
