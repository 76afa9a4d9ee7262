/*
 * Checks the translation between cell references as text and numeric ranges, in both directions.
 * ParseRangeTest feeds one string per row and compares either the parsed range or its absence; the
 * Names test covers the way back, from numbers to column and range names.
 */
#include <gtest/gtest.h>

#include "tests/support/TableRow.h"

#include "platform/xlsx/XlsxRange.h"

namespace {

using xlsx::kMaxColumns;
using xlsx::kMaxRows;
using xlsx::Range;

struct RangeCase : table::Row {
    const char* text;
    bool valid;
    // The order is first row, first column, last row, last column, counted from 1: "A1:F43" gives
    // {1, 1, 43, 6}. Invalid rows leave it empty, and it is not compared.
    Range expected;
};

class ParseRangeTest : public testing::TestWithParam<RangeCase> {};

TEST_P(ParseRangeTest, Parses)
{
    const RangeCase& c = GetParam();
    const auto range = xlsx::ParseRange(c.text);
    // This has to be an ASSERT: going on after a mismatch could dereference an empty optional.
    ASSERT_EQ(range.has_value(), c.valid);
    if (c.valid) {
        EXPECT_EQ(*range, c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ParseRangeTest, testing::Values(
    RangeCase{"SingleCell", "B3", true, {3, 2, 3, 2}},
    RangeCase{"Block", "A1:F43", true, {1, 1, 43, 6}},
    RangeCase{"ReversedCornersAreSorted", "D2:C3", true, {2, 3, 3, 4}},
    RangeCase{"ReversedRowsAreSorted", "A9:B2", true, {2, 1, 9, 2}},
    RangeCase{"WholeColumn", "A", true, {1, 1, kMaxRows, 1}},
    RangeCase{"WholeColumns", "C:F", true, {1, 3, kMaxRows, 6}},
    RangeCase{"WholeRow", "1", true, {1, 1, 1, kMaxColumns}},
    RangeCase{"WholeRows", "3:5", true, {3, 1, 5, kMaxColumns}},
    RangeCase{"AbsoluteMarks", "$A$1:$B$2", true, {1, 1, 2, 2}},
    RangeCase{"LowerCaseLetters", "ab12", true, {12, 28, 12, 28}},
    RangeCase{"LastCell", "XFD1048576", true, {kMaxRows, kMaxColumns, kMaxRows, kMaxColumns}},
    RangeCase{"Empty", "", false, {}},
    RangeCase{"RowZero", "A0", false, {}},
    RangeCase{"ColumnBeyondXFD", "XFE1", false, {}},
    RangeCase{"RowBeyondLast", "A1048577", false, {}},
    RangeCase{"DigitsBeforeLetters", "1A", false, {}},
    RangeCase{"OpenEnd", "A1:", false, {}},
    RangeCase{"OpenStart", ":B2", false, {}},
    RangeCase{"CellWithColumn", "A1:C", false, {}},
    RangeCase{"ColumnWithRow", "A:3", false, {}},
    RangeCase{"TrailingDollar", "A$", false, {}},
    RangeCase{"Space", "A 1", false, {}},
    RangeCase{"ThreeParts", "A1:B2:C3", false, {}}),
    table::RowName());

// Column letters count in base 26 without a zero digit: 703 = 1*676 + 1*26 + 1 gives "AAA", and 26
// is still "Z".
TEST(XlsxRange, Names)
{
    EXPECT_EQ(xlsx::ColumnName(1), "A");
    EXPECT_EQ(xlsx::ColumnName(26), "Z");
    EXPECT_EQ(xlsx::ColumnName(27), "AA");
    EXPECT_EQ(xlsx::ColumnName(703), "AAA");
    EXPECT_EQ(xlsx::ColumnName(kMaxColumns), "XFD");
    EXPECT_EQ(xlsx::RangeName({3, 2, 3, 2}), "B3");
    EXPECT_EQ(xlsx::RangeName({1, 1, 17, 18}), "A1:R17");
    EXPECT_EQ(xlsx::AbsoluteRangeName({1, 1, 17, 18}), "$A$1:$R$17");
}

}  // namespace
