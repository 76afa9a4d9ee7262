#pragma once
// The dialogs read and write single grid cells through these. Numbers are
// text in the C locale: an unset number (UNSET_VALUE) shows as an empty cell,
// and reading takes the leading number of the text, so "1.5 m" reads 1.5 and
// text without a number reads 0. Full-width digits, signs and points typed
// with a Japanese input method read as the same number.

#include <string>

#include "platform/grid/GridControl.h"
#include "util/TextUtil.h"

// Empty (or only blanks) → `empty`; else the leading number (0 when there is none).
double GridGetDouble(const GridControl& grid, int col, int row, double empty);
std::string GridGetText(const GridControl& grid, int col, int row);
// The leading integer; empty or no number → 0.
int GridGetInt(const GridControl& grid, int col, int row);
// UNSET_VALUE (exactly) → empty; else fixed-point with `decimals` places.
void GridSetDouble(GridControl& grid, int col, int row, double value, int decimals);
// Reading back a cell that GridSetDouble filled with `stored`: while it still
// shows that text, `stored` with the digits it does not show; else the
// cell's number, an empty cell giving UNSET_VALUE.
double GridGetShownDouble(const GridControl& grid, int col, int row, double stored, int decimals);
// Also header cells: row or column 0, or a header number below -1.
void GridSetText(GridControl& grid, int col, int row, const std::string& text);
void GridSetInt(GridControl& grid, int col, int row, int value);
void GridSetForeColor(GridControl& grid, int col, int row, COLORREF colour);
void GridSetBackColor(GridControl& grid, int col, int row, COLORREF colour);
void GridSetBlockBackColor(GridControl& grid, int col, int row, int col2, int row2, COLORREF colour);
void GridSetLock(GridControl& grid, int col, int row, bool locked);
bool GridIsLocked(const GridControl& grid, int col, int row);
int GridGetComboIndex(const GridControl& grid, int col, int row);
void GridSetActiveCell(GridControl& grid, int col, int row);
// The selected block; rows are -1 when whole columns are selected.
void GridGetSelection(const GridControl& grid, int& col, int& row, int& col2, int& row2);
// False, and the text kept, for a locked cell.
bool GridClearCell(GridControl& grid, int col, int row);
// Nothing when col2 < col1 or row2 < row1; rows (-1, -1) mean every data row.
// Locked cells keep their text.
void GridClearBlock(GridControl& grid, int col1, int row1, int col2, int row2);
