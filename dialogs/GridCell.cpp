/*
 * Turns the text of grid cells into numbers and back, and passes the other cell operations on to
 * the control. All text goes through GridGetText and GridSetText, where Qt strings and std::string
 * meet. GridSetDouble and GridGetShownDouble share FormatFixed, so a cell has to be read with the
 * same number of decimals it was written with, or its stored value is not recognised. Clearing
 * checks the lock cell by cell.
 */
#include "dialogs/GridCell.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "util/NumberText.h"
#include "util/Vertex.h"

namespace {

QString ToQt(const std::string& text) { return QString::fromStdString(text); }

// Fixed-point like "%.*f", with room for any double at any precision.
std::string FormatFixed(double value, int decimals)
{
    // to_chars takes a negative precision as missing, which means six places; here it means none.
    decimals = std::max(decimals, 0);
    // The largest double has 309 digits before the point; 330 covers them with the sign and the
    // point, and the decimals come on top.
    std::vector<char> buffer(static_cast<size_t>(decimals) + 330);
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::fixed, decimals);
    if (ec != std::errc())
        return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    return std::string(buffer.data(), end);
}

}  // namespace

double GridGetDouble(const GridControl& grid, int col, int row, double empty)
{
    const std::string text = GridGetText(grid, col, row);
    // A cell cleared with blanks looks empty and is read as empty, not as 0.
    if (NormalizeNumberText(text).find_first_not_of(" \t\n\v\f\r") == std::string::npos)
        return empty;
    double value = 0;
    return ReadLeadingDouble(text, value) ? value : 0;
}

std::string GridGetText(const GridControl& grid, int col, int row)
{
    return grid.Text(col, row).toStdString();
}

int GridGetInt(const GridControl& grid, int col, int row)
{
    int value = 0;
    return ReadLeadingInt(GridGetText(grid, col, row), value) ? value : 0;
}

void GridSetDouble(GridControl& grid, int col, int row, double value, int decimals)
{
    GridSetText(grid, col, row, value == UNSET_VALUE ? std::string() : FormatFixed(value, decimals));
}

double GridGetShownDouble(const GridControl& grid, int col, int row, double stored, int decimals)
{
    // UNSET_VALUE stands for an empty cell here, so an emptied cell can be told from one that
    // holds 0.
    const double read = GridGetDouble(grid, col, row, UNSET_VALUE);
    if (stored == UNSET_VALUE || read == UNSET_VALUE)
        return read;
    // Compares texts, not numbers. With 1.23456 stored and 2 decimals the cell shows "1.23": left
    // alone it gives 1.23456, retyped as "1.24" it gives 1.24. Even "1.230" counts as edited and
    // gives 1.23.
    return GridGetText(grid, col, row) == FormatFixed(stored, decimals) ? stored : read;
}

void GridSetText(GridControl& grid, int col, int row, const std::string& text)
{
    grid.SetText(col, row, ToQt(text));
}

void GridSetInt(GridControl& grid, int col, int row, int value)
{
    GridSetText(grid, col, row, std::to_string(value));
}

void GridSetForeColor(GridControl& grid, int col, int row, COLORREF colour)
{
    grid.SetForeColor(col, row, colour);
}

void GridSetBackColor(GridControl& grid, int col, int row, COLORREF colour)
{
    grid.SetBackColor(col, row, colour);
}

void GridSetBlockBackColor(GridControl& grid, int col, int row, int col2, int row2, COLORREF colour)
{
    grid.SetBlockBackColor(col, row, col2, row2, colour);
}

void GridSetLock(GridControl& grid, int col, int row, bool locked)
{
    grid.SetLock(col, row, locked);
}

bool GridIsLocked(const GridControl& grid, int col, int row)
{
    return grid.IsLocked(col, row);
}

int GridGetComboIndex(const GridControl& grid, int col, int row)
{
    return grid.ComboIndex(col, row);
}

void GridSetActiveCell(GridControl& grid, int col, int row)
{
    grid.SetActiveCell(col, row);
}

void GridGetSelection(const GridControl& grid, int& col, int& row, int& col2, int& row2)
{
    const GridBlock block = grid.SelectedBlock();
    col = block.col1;
    row = block.row1;
    col2 = block.col2;
    row2 = block.row2;
}

bool GridClearCell(GridControl& grid, int col, int row)
{
    if (GridIsLocked(grid, col, row))
        return false;
    GridSetText(grid, col, row, std::string());
    return true;
}

void GridClearBlock(GridControl& grid, int col1, int row1, int col2, int row2)
{
    if (col2 < col1 || row2 < row1)
        return;
    // A selection of whole columns arrives with rows -1 and -1, which pass the test above. They
    // become 1 to the last row, so the header texts in row 0 stay.
    if (row1 < 0 && row2 < 0) {
        row1 = 1;
        row2 = grid.MaxRows();
    }
    // Cells past the grid do not exist; the loops need not visit them.
    col2 = std::min(col2, grid.MaxCols());
    row2 = std::min(row2, grid.MaxRows());
    // A block that starts past the grid has its end cut below its start, and the loops do not run.
    // The result of GridClearCell is not needed: a locked cell is simply passed over.
    for (int c = col1; c <= col2; ++c)
        for (int r = row1; r <= row2; ++r)
            GridClearCell(grid, c, r);
}
