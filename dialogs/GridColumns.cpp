/*
 * Gives a grid its columns, header texts and widths, adding up the widths on the way to set the
 * minimum width.
 */
#include "dialogs/GridColumns.h"

#include "dialogs/GridCell.h"

namespace {

constexpr COLORREF HEADER_COLOUR = 0xFFFFDB;
constexpr int SCROLL_BAR_ROOM = 24;

}  // namespace

void SetUpGridColumns(GridControl& grid, int rowHeaderWidth, std::initializer_list<GridColumn> columns)
{
    grid.SetMaxCols(static_cast<int>(columns.size()));
    grid.SetHeaderBackColor(HEADER_COLOUR);
    grid.SetColWidth(0, rowHeaderWidth);
    // Column 0 holds the row numbers, so data columns start at 1. A row header of 40 with columns
    // of 60 and 80 gives 40 + 24 + 60 + 80 = 204.
    int col = 1, width = rowHeaderWidth + SCROLL_BAR_ROOM;
    for (const GridColumn& column : columns) {
        GridSetText(grid, col, 0, column.header);
        grid.SetColWidth(col++, column.width);
        width += column.width;
    }
    grid.setMinimumWidth(width);
}
