/*
 * Turns cell references into row and column numbers and back. ParseCorner reads one side of a
 * reference and marks an absent row or column with 0; ParseRange joins two sides into an ordered
 * range, and ParseCell accepts only a full single cell. The naming functions go the other way,
 * building on ColumnName.
 */
#include "platform/xlsx/XlsxRange.h"

#include <algorithm>

namespace xlsx {

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One side of a range: column letters, row digits, or both. 0 marks a part
// that is absent.
struct Corner {
    int row = 0, column = 0;
};

std::optional<Corner> ParseCorner(std::string_view text)
{
    Corner corner;
    size_t i = 0;
    if (i < text.size() && text[i] == '$')
        ++i;
    size_t letters = 0;
    // Masking with 0x1F maps "A" and "a" alike to 1, so "AB" gives 1 * 26 + 2 = 28. Three letters
    // at most keep the number small; "ZZZ" is 18278 and fails the column limit below.
    while (i < text.size() && IsLetter(text[i])) {
        if (++letters > 3)
            return std::nullopt;
        corner.column = corner.column * 26 + (text[i] & 0x1F);
        ++i;
    }
    if (letters > 0 && i < text.size() && text[i] == '$')
        ++i;
    size_t digits = 0;
    // Seven digits hold every valid row and cannot overflow an int.
    while (i < text.size() && IsDigit(text[i])) {
        if (++digits > 7)
            return std::nullopt;
        corner.row = corner.row * 10 + (text[i] - '0');
        ++i;
    }
    if (i != text.size() || (letters == 0 && digits == 0))
        return std::nullopt;
    // An explicit row 0 is refused here, since 0 would otherwise read as "no row given".
    if (corner.column > kMaxColumns || corner.row > kMaxRows || (digits > 0 && corner.row == 0))
        return std::nullopt;
    // "C$" gets this far, because the "$" after the letters was skipped without a row following
    // it.
    if (letters > 0 && text.size() > 0 && text.back() == '$')
        return std::nullopt;
    return corner;
}

}  // namespace

std::optional<Range> ParseRange(std::string_view text)
{
    // Without a colon the first substr takes the whole text and the second side copies the first,
    // so "C" alone means the whole column.
    const size_t colon = text.find(':');
    const auto a = ParseCorner(text.substr(0, colon));
    if (!a)
        return std::nullopt;
    Corner b = *a;
    if (colon != std::string_view::npos) {
        const auto parsed = ParseCorner(text.substr(colon + 1));
        if (!parsed)
            return std::nullopt;
        b = *parsed;
    }
    const bool aCell = a->row && a->column, bCell = b.row && b.column;
    const bool columnsOnly = !a->row && !b.row, rowsOnly = !a->column && !b.column;
    // Both sides must be of one kind: "A1:C" and "C:3" are refused, while "C:F" gives columns 3 to
    // 6 over every row.
    if (!(aCell && bCell) && !columnsOnly && !rowsOnly)
        return std::nullopt;
    Range r;
    if (columnsOnly) {
        r.firstRow = 1;
        r.lastRow = kMaxRows;
    } else {
        r.firstRow = std::min(a->row, b.row);
        r.lastRow = std::max(a->row, b.row);
    }
    if (rowsOnly) {
        r.firstColumn = 1;
        r.lastColumn = kMaxColumns;
    } else {
        r.firstColumn = std::min(a->column, b.column);
        r.lastColumn = std::max(a->column, b.column);
    }
    return r;
}

bool ParseCell(std::string_view text, int& row, int& column)
{
    if (text.find(':') != std::string_view::npos)
        return false;
    const auto corner = ParseCorner(text);
    if (!corner || !corner->row || !corner->column)
        return false;
    row = corner->row;
    column = corner->column;
    return true;
}

std::string ColumnName(int column)
{
    std::string name;
    // Columns have no zero digit, hence the "- 1" in both steps: 28 gives "B" and leaves 1, which
    // gives "A", so the name is "AB". Zero or less gives an empty name.
    while (column > 0) {
        const int d = (column - 1) % 26;
        name.insert(name.begin(), static_cast<char>('A' + d));
        column = (column - 1) / 26;
    }
    return name;
}

std::string CellName(int row, int column) { return ColumnName(column) + std::to_string(row); }

std::string RangeName(const Range& range)
{
    const std::string first = CellName(range.firstRow, range.firstColumn);
    if (range.firstRow == range.lastRow && range.firstColumn == range.lastColumn)
        return first;
    return first + ":" + CellName(range.lastRow, range.lastColumn);
}

std::string AbsoluteRangeName(const Range& range)
{
    auto corner = [](int row, int column) {
        return "$" + ColumnName(column) + "$" + std::to_string(row);
    };
    return corner(range.firstRow, range.firstColumn) + ":" + corner(range.lastRow, range.lastColumn);
}

}  // namespace xlsx
