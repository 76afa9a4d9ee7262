// The dialogs' single-cell functions: numbers written in the C locale with
// unset numbers as empty cells, read leniently (full-width input included),
// header cells by number, and the clearing rules with locked cells.

#include <gtest/gtest.h>

#include "tests/platform/grid/GridFixture.h"
#include "tests/support/TableRow.h"

#include <cmath>
#include <functional>

#include "dialogs/GridCell.h"
#include "util/Vertex.h"

namespace {

struct SetDoubleCase : table::Row {
    double value;
    int decimals;
    QString text;
};

class GridSetDoubleTest : public GridFixture, public testing::WithParamInterface<SetDoubleCase> {};

TEST_P(GridSetDoubleTest, Writes)
{
    // The cell starts out filled, so the unset case passes only if the write really empties it; a
    // write that skipped unset numbers would leave "old" behind.
    grid.SetText(2, 3, "old");
    GridSetDouble(grid, 2, 3, GetParam().value, GetParam().decimals);
    EXPECT_EQ(grid.Text(2, 3), GetParam().text);
}

// Rounding works on the exact binary value. 2.5 and 0.125 are stored exactly, so both are true
// ties and go to the even digit: "2" and "0.12". 0.1 is stored slightly high, which shows from the
// 18th decimal on. A count of decimals below zero acts as 0, so 3.7 with -2 gives "4".
INSTANTIATE_TEST_SUITE_P(Cases, GridSetDoubleTest, testing::Values(
    SetDoubleCase{"UnsetEmptiesTheCell", UNSET_VALUE, 3, ""},
    SetDoubleCase{"DecimalsPadWithZeros", 2.0, 4, "2.0000"},
    SetDoubleCase{"NoDecimalsRoundsToInteger", 2.6, 0, "3"},
    SetDoubleCase{"ExactTieRoundsAsPrintfDoes", 2.5, 0, "2"},
    SetDoubleCase{"BinaryValueDecidesTheRounding", 0.125, 2, "0.12"},
    SetDoubleCase{"NegativeValue", -1.5, 3, "-1.500"},
    SetDoubleCase{"VeryLargeValueWritten", 1e20, 2, "100000000000000000000.00"},
    SetDoubleCase{"BeyondSeventeenDigitsShowsTheBinaryValue", 0.1, 20, "0.10000000000000000555"},
    SetDoubleCase{"NegativeDecimalsActAsNone", 3.7, -2, "4"}),
    table::RowName());

TEST_F(GridFixture, OnlyTheExactUnsetValueEmptiesTheCell)
{
    // nextafter gives the closest double to UNSET_VALUE on the side of zero. It has to come out as
    // digits, so the check for unset must be an exact comparison without a tolerance.
    GridSetDouble(grid, 1, 1, std::nextafter(UNSET_VALUE, 0.0), 0);
    EXPECT_TRUE(grid.Text(1, 1).startsWith("-8999999999999999")) << grid.Text(1, 1).toStdString();
    GridSetDouble(grid, 1, 2, UNSET_VALUE, 0);
    // An empty cell reads as the default the caller passes; the unset number comes back here
    // because UNSET_VALUE is that default.
    EXPECT_EQ(GridGetDouble(grid, 1, 2, UNSET_VALUE), UNSET_VALUE) << "an unset number survives the round trip";
}

struct GetDoubleCase : table::Row {
    QString text;
    double empty, expected;
};

class GridGetDoubleTest : public GridFixture, public testing::WithParamInterface<GetDoubleCase> {};

TEST_P(GridGetDoubleTest, Reads)
{
    grid.SetText(3, 2, GetParam().text);
    EXPECT_EQ(GridGetDouble(grid, 3, 2, GetParam().empty), GetParam().expected);
}

// An empty or blank cell gives the default, but text that starts with no number gives 0 even when
// the default is UNSET_VALUE: "  " reads as unset, "abc" as 0. Reading stops where the number
// ends, so "1.5abc" gives 1.5. A "。" between digits counts as the decimal point.
INSTANTIATE_TEST_SUITE_P(Cases, GridGetDoubleTest, testing::Values(
    GetDoubleCase{"EmptyGivesTheUnsetDefault", "", UNSET_VALUE, UNSET_VALUE},
    GetDoubleCase{"EmptyGivesTheZeroDefault", "", 0, 0},
    GetDoubleCase{"BlanksReadAsEmpty", "  ", UNSET_VALUE, UNSET_VALUE},
    GetDoubleCase{"FullWidthBlankReadsAsEmpty", "　", UNSET_VALUE, UNSET_VALUE},
    GetDoubleCase{"NoLeadingNumberReadsZero", "abc", UNSET_VALUE, 0},
    GetDoubleCase{"LettersAfterTheNumberIgnored", "1.5abc", UNSET_VALUE, 1.5},
    GetDoubleCase{"WrittenTextReadsBack", "-2.0000", UNSET_VALUE, -2},
    GetDoubleCase{"ExponentRead", "-1.5e-3", 0, -0.0015},
    GetDoubleCase{"FullWidthDigitsAndPoint", "１２．５", UNSET_VALUE, 12.5},
    GetDoubleCase{"FullWidthMinus", "－３", UNSET_VALUE, -3},
    GetDoubleCase{"FullWidthBlankBeforeNumber", "　４．２５", UNSET_VALUE, 4.25},
    GetDoubleCase{"KanaModePointBetweenDigits", "１２。５", UNSET_VALUE, 12.5}),
    table::RowName());

struct ShownDoubleCase : table::Row {
    double stored;
    QString text;  // what the cell holds when it is read back
    double expected;
};

class GridShownDoubleTest : public GridFixture, public testing::WithParamInterface<ShownDoubleCase> {};

TEST_P(GridShownDoubleTest, ReadsBack)
{
    grid.SetText(1, 1, GetParam().text);
    // The last argument is the number of decimals the cell shows. When the text is what the stored
    // number looks like at that precision, the stored number comes back; otherwise the text is
    // read.
    EXPECT_EQ(GridGetShownDouble(grid, 1, 1, GetParam().stored, 3), GetParam().expected);
}

// The text is compared, not its value: 1.23456 shows as "1.235", so that text gives back 1.23456,
// while "1.2350" differs as text and reads as 1.235. An empty cell gives UNSET_VALUE, even when a
// number was stored.
INSTANTIATE_TEST_SUITE_P(Cases, GridShownDoubleTest, testing::Values(
    ShownDoubleCase{"UntouchedCellLosesHiddenDigits", 1.23456, "1.235", 1.23456},
    ShownDoubleCase{"UntouchedNegativeCellLosesHiddenDigits", -0.0004, "-0.000", -0.0004},
    ShownDoubleCase{"RetypedWithAnotherTextKeepsTheOldValue", 1.23456, "1.2350", 1.235},
    ShownDoubleCase{"NewNumberIgnored", 1.23456, "7", 7},
    ShownDoubleCase{"EmptiedCellKeepsTheValue", 1.23456, "", UNSET_VALUE},
    ShownDoubleCase{"NumberForAnUnsetValueIgnored", UNSET_VALUE, "5", 5},
    ShownDoubleCase{"EmptyCellOfAnUnsetValueReadsZero", UNSET_VALUE, "", UNSET_VALUE}),
    table::RowName());

struct GetIntCase : table::Row {
    QString text;
    int expected;
};

class GridGetIntTest : public GridFixture, public testing::WithParamInterface<GetIntCase> {};

TEST_P(GridGetIntTest, Reads)
{
    grid.SetText(1, 4, GetParam().text);
    EXPECT_EQ(GridGetInt(grid, 1, 4), GetParam().expected);
}

// The fraction is cut, not rounded: 12.7 gives 12. Empty cells and plain text both give 0, so a
// caller can't tell them from a typed 0.
INSTANTIATE_TEST_SUITE_P(Cases, GridGetIntTest, testing::Values(
    GetIntCase{"Integer", "12", 12},
    GetIntCase{"FractionDropped", "12.7", 12},
    GetIntCase{"EmptyReadsZero", "", 0},
    GetIntCase{"TextReadsZero", "x", 0},
    GetIntCase{"CheckBoxOn", "1", 1},
    GetIntCase{"FullWidthDigits", "１０", 10},
    GetIntCase{"FullWidthMinus", "－７", -7}),
    table::RowName());

TEST_F(GridFixture, IntegersAndTextRoundTrip)
{
    GridSetInt(grid, 2, 2, -42);
    EXPECT_EQ(grid.Text(2, 2), "-42");
    EXPECT_EQ(GridGetInt(grid, 2, 2), -42);
    GridSetText(grid, 3, 3, "旗上げ①");
    EXPECT_EQ(GridGetText(grid, 3, 3), "旗上げ①");
}

TEST_F(GridFixture, FullWidthNumberTypedWithAnInputMethodReadsAsTheNumber)
{
    grid.SetActiveCell(1, 2);
    // The text goes in through the cell's editor and not through SetText, so this also checks that
    // the editor leaves full-width characters as they are. The conversion happens when the number
    // is read.
    CommitInputMethodText("－１２．５");
    PressEnterInEditor();
    EXPECT_EQ(GridGetText(grid, 1, 2), "－１２．５") << "the cell keeps what was typed";
    EXPECT_EQ(GridGetDouble(grid, 1, 2, UNSET_VALUE), -12.5);
}

// `col` and `row` are what the functions are given; `shownCol` and `shownRow` say where the grid
// itself holds the text. Headers lie in column 0 and row 0, and -1000 is a second number for them.
struct HeaderTextCase : table::Row {
    int col, row;
    int shownCol, shownRow;
};

class GridSetTextHeaderTest : public GridFixture, public testing::WithParamInterface<HeaderTextCase> {};

TEST_P(GridSetTextHeaderTest, ReachesTheHeader)
{
    GridSetText(grid, GetParam().col, GetParam().row, "範囲 X");
    EXPECT_EQ(grid.Text(GetParam().shownCol, GetParam().shownRow), "範囲 X");
    EXPECT_EQ(GridGetText(grid, GetParam().col, GetParam().row), "範囲 X");
}

INSTANTIATE_TEST_SUITE_P(Cases, GridSetTextHeaderTest, testing::Values(
    HeaderTextCase{"HeaderNumberColumnIsRowHeader", -1000, 2, 0, 2},
    HeaderTextCase{"ColumnZeroIsRowHeader", 0, 2, 0, 2},
    HeaderTextCase{"HeaderNumberRowIsColumnHeader", 2, -1000, 2, 0},
    HeaderTextCase{"RowZeroIsColumnHeader", 2, 0, 2, 0}),
    table::RowName());

// A 3 x 4 grid, row r column c holding "rc"; cell (2,2) locked.
struct ClearBlockCase : table::Row {
    int col1, row1, col2, row2;
    std::vector<QStringList> after;
};

class GridClearBlockTest : public GridFixture, public testing::WithParamInterface<ClearBlockCase> {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        FillNumbered(4);
        // The lock is set after the fill, so cell (2,2) holds "22" and a refused clear can be told
        // from a cell that was empty before.
        GridSetLock(grid, 2, 2, true);
    }
};

TEST_P(GridClearBlockTest, Clears)
{
    const ClearBlockCase& c = GetParam();
    GridClearBlock(grid, c.col1, c.row1, c.col2, c.row2);
    EXPECT_EQ(Contents(), c.after);
}

// Reversed corners aren't swapped: a block from column 3 to column 1 is empty. Rows of -1 mean
// whole columns, so (2,-1)-(3,-1) clears columns 2 and 3 in the four rows, except the locked "22".
// A block past the grid is cut to it: (3,3)-(9,100) clears "33" and "43".
INSTANTIATE_TEST_SUITE_P(Cases, GridClearBlockTest, testing::Values(
    ClearBlockCase{"ReversedColumnsClearNothing", 3, 1, 1, 4,
                   {{"11", "12", "13"}, {"21", "22", "23"}, {"31", "32", "33"}, {"41", "42", "43"}}},
    ClearBlockCase{"ReversedRowsClearNothing", 1, 4, 3, 1,
                   {{"11", "12", "13"}, {"21", "22", "23"}, {"31", "32", "33"}, {"41", "42", "43"}}},
    ClearBlockCase{"LockedCellKeepsItsText", 1, 1, 2, 2,
                   {{"", "", "13"}, {"", "22", "23"}, {"31", "32", "33"}, {"41", "42", "43"}}},
    ClearBlockCase{"WholeColumnsClearEveryRow", 2, -1, 3, -1,
                   {{"11", "", ""}, {"21", "22", ""}, {"31", "", ""}, {"41", "", ""}}},
    ClearBlockCase{"BlockPastTheGridClearsWhatExists", 3, 3, 9, 100,
                   {{"11", "12", "13"}, {"21", "22", "23"}, {"31", "32", ""}, {"41", "42", ""}}}),
    table::RowName());

TEST_F(GridClearBlockTest, ClearCellRefusesALockedCell)
{
    EXPECT_FALSE(GridClearCell(grid, 2, 2));
    EXPECT_EQ(grid.Text(2, 2), "22");
    EXPECT_TRUE(GridIsLocked(grid, 2, 2));
    EXPECT_TRUE(GridClearCell(grid, 3, 2));
    EXPECT_EQ(grid.Text(3, 2), "");
}

// The rest pass through to the grid; each row checks one of them lands.
struct PassThroughCase : table::Row {
    std::function<void(GridControl&)> act;
    // The check gets a const grid, so it can look at the result of `act` but not change it.
    std::function<bool(const GridControl&)> holds;
};

class GridPassThroughTest : public GridFixture, public testing::WithParamInterface<PassThroughCase> {};

TEST_P(GridPassThroughTest, Lands)
{
    GetParam().act(grid);
    EXPECT_TRUE(GetParam().holds(grid));
}

INSTANTIATE_TEST_SUITE_P(Cases, GridPassThroughTest, testing::Values(
    PassThroughCase{"ForeColour", [](GridControl& g) { GridSetForeColor(g, 2, 3, 0x0000FF); },
                    [](const GridControl& g) { return g.ForeColor(2, 3) == 0x0000FFu && g.ForeColor(2, 2) == 0u; }},
    PassThroughCase{"BackColour", [](GridControl& g) { GridSetBackColor(g, 1, 1, 0xff80ff); },
                    [](const GridControl& g) { return g.BackColor(1, 1) == 0xff80ffu; }},
    PassThroughCase{"BlockBackColour", [](GridControl& g) { GridSetBlockBackColor(g, 2, 1, 3, 6, 0xCFFFFF); },
                    [](const GridControl& g) {
                        // Two opposite corners show how far the block reaches, and cell (1,6),
                        // just left of it, has to stay white.
                        return g.BackColor(2, 1) == 0xCFFFFFu && g.BackColor(3, 6) == 0xCFFFFFu &&
                               g.BackColor(1, 6) == 0xFFFFFFu;
                    }},
    PassThroughCase{"LockAndUnlock",
                    [](GridControl& g) {
                        GridSetLock(g, 3, 3, true);
                        GridSetLock(g, 3, 4, true);
                        // Unlocking one of two locked cells shows that a lock belongs to its own
                        // cell: (3,3) must stay locked.
                        GridSetLock(g, 3, 4, false);
                    },
                    [](const GridControl& g) { return GridIsLocked(g, 3, 3) && !GridIsLocked(g, 3, 4); }},
    PassThroughCase{"ComboIndex",
                    [](GridControl& g) {
                        // The type and the items are set before an index is chosen among them.
                        // Cell (3,1) is no combo box and reports -1.
                        g.SetCellType(3, 2, GridCellType::Combo);
                        g.SetComboItems(3, 2, {"a", "b", "c"});
                        g.SetComboIndex(3, 2, 2);
                    },
                    [](const GridControl& g) { return GridGetComboIndex(g, 3, 2) == 2 && GridGetComboIndex(g, 3, 1) == -1; }},
    PassThroughCase{"ActiveCell", [](GridControl& g) { GridSetActiveCell(g, 3, 5); },
                    [](const GridControl& g) { return g.ActiveCol() == 3 && g.ActiveRow() == 5; }},
    PassThroughCase{"NoActiveCell", [](GridControl& g) { GridSetActiveCell(g, 0, 0); },
                    [](const GridControl& g) { return g.ActiveCol() == 0 && g.ActiveRow() == 0; }},
    PassThroughCase{"SelectedBlock", [](GridControl& g) { g.SetSelectedBlock({1, 2, 3, 4}); },
                    [](const GridControl& g) {
                        // The four expected numbers differ, so a row returned in place of a column
                        // would fail.
                        int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
                        GridGetSelection(g, c1, r1, c2, r2);
                        return c1 == 1 && r1 == 2 && c2 == 3 && r2 == 4;
                    }},
    PassThroughCase{"WholeColumnsSelected", [](GridControl& g) { g.SetSelectedBlock({2, -1, 2, -1}); },
                    [](const GridControl& g) {
                        // A selection of whole columns is reported with -1 for both rows, not as
                        // the first and last row number, and callers must be ready for that.
                        int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
                        GridGetSelection(g, c1, r1, c2, r2);
                        return c1 == 2 && r1 == -1 && c2 == 2 && r2 == -1;
                    }}),
    table::RowName());

}  // namespace
