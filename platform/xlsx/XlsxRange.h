#pragma once
// Cell references of a worksheet: "A1", "A1:F43", whole columns "C:F" and
// whole rows "3:5", with or without "$". Rows and columns count from 1.

#include <optional>
#include <string>
#include <string_view>

namespace xlsx {

inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxColumns = 16384;

// Both corners inclusive, first <= last; a whole column runs over every row.
struct Range {
    int firstRow = 1, firstColumn = 1, lastRow = 1, lastColumn = 1;

    bool AllRows() const { return firstRow == 1 && lastRow == kMaxRows; }
    bool AllColumns() const { return firstColumn == 1 && lastColumn == kMaxColumns; }
    bool Overlaps(const Range& o) const
    {
        return firstRow <= o.lastRow && o.firstRow <= lastRow && firstColumn <= o.lastColumn &&
               o.firstColumn <= lastColumn;
    }
    long long CellCount() const
    {
        return static_cast<long long>(lastRow - firstRow + 1) * (lastColumn - firstColumn + 1);
    }
    bool operator==(const Range&) const = default;
};

// Corners may come in any order ("D2:C3" is C2:D3). Empty for anything else.
std::optional<Range> ParseRange(std::string_view text);
// A single cell only.
bool ParseCell(std::string_view text, int& row, int& column);

std::string ColumnName(int column);  // 1 "A", 27 "AA"
std::string CellName(int row, int column);
// "A1" for one cell, else "A1:F43".
std::string RangeName(const Range& range);
// "$A$1:$F$43", the form of defined names.
std::string AbsoluteRangeName(const Range& range);

}  // namespace xlsx
