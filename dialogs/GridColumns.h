#pragma once
// The common set-up of a dialog's grid: its columns with their header texts
// and widths in pixels, the width of the row numbers, the header colour of
// every dialog grid, and room for all columns and the scroll bar.

#include <initializer_list>

class GridControl;

struct GridColumn {
    const char* header;
    int width;
};

void SetUpGridColumns(GridControl& grid, int rowHeaderWidth, std::initializer_list<GridColumn> columns);
