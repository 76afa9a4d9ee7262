/*
 * Checks how numbers typed by people, in ASCII or in full-width Japanese characters, are read from
 * the start of a text. Separate tables cover the floating-point reader, the integer reader and the
 * function that narrows number characters. The two readers share one contract: return whether a
 * number was found, and leave the caller's variable alone when none was. The narrowing table
 * mostly lists text that has to come through unchanged.
 */
#include <gtest/gtest.h>

#include "tests/support/TableRow.h"

#include <climits>
#include <optional>

#include "util/NumberText.h"

namespace {

struct DoubleCase : table::Row {
    std::string text;
    std::optional<double> expected;  // none: no number
};

class LeadingDoubleTest : public testing::TestWithParam<DoubleCase> {};

// The starting value -777 appears in no row, so it shows whether a failed read wrote to the
// variable. The assertion on the return value comes first, as the value means nothing if the two
// disagree on success.
TEST_P(LeadingDoubleTest, Reads)
{
    double value = -777;
    const bool read = ReadLeadingDouble(GetParam().text, value);
    ASSERT_EQ(read, GetParam().expected.has_value());
    EXPECT_EQ(value, GetParam().expected.value_or(-777)) << "a failed read must leave the value";
}

// Reading stops at the first character that cannot continue the number: `2e` gives 2 and `0x10`
// gives 0. `information` guards against parsers that accept a leading `inf`. The kana long mark
// counts as a minus directly before a digit or point, and the ideographic stop as a decimal point
// between digits; after the number both merely end it.
INSTANTIATE_TEST_SUITE_P(Cases, LeadingDoubleTest, testing::Values(
    DoubleCase{"PlainDecimal", "12.5", 12.5},
    DoubleCase{"BlanksBeforeNumberSkipped", " \t 3", 3},
    DoubleCase{"TextAfterNumberIgnored", "1.5m", 1.5},
    DoubleCase{"TextWithoutNumberFails", "abc", std::nullopt},
    DoubleCase{"EmptyTextFails", "", std::nullopt},
    DoubleCase{"PlusSignRead", "+4", 4},
    DoubleCase{"PointFirstRead", "-.5", -0.5},
    DoubleCase{"SignAloneFails", "-", std::nullopt},
    DoubleCase{"BlankAfterSignFails", "- 5", std::nullopt},
    DoubleCase{"ExponentRead", "1.25e3", 1250},
    DoubleCase{"ExponentWithoutDigitsStops", "2e", 2},
    DoubleCase{"CommaEndsNumber", "1,234", 1},
    DoubleCase{"InfinityWordIsNoNumber", "information", std::nullopt},
    DoubleCase{"NanIsNoNumber", "nan", std::nullopt},
    DoubleCase{"HexStopsAtX", "0x10", 0},
    DoubleCase{"BeyondDoubleFails", "1e999", std::nullopt},
    DoubleCase{"FullWidthDigitsAndPoint", "１２．５", 12.5},
    DoubleCase{"FullWidthMinus", "－３", -3},
    DoubleCase{"FullWidthPlus", "＋３", 3},
    DoubleCase{"MathMinusSign", "−3.5", -3.5},
    DoubleCase{"IdeographicSpaceSkipped", "　７", 7},
    DoubleCase{"FullWidthExponent", "２Ｅ２", 200},
    DoubleCase{"KanaLongMarkAsSign", "ー３", -3},
    DoubleCase{"KanaLongMarkBeforePoint", "ー．５", -0.5},
    DoubleCase{"KanaLongMarkAfterNumberIgnored", "３ー", 3},
    DoubleCase{"IdeographicStopBetweenDigits", "１２。５", 12.5},
    DoubleCase{"IdeographicStopAfterNumberIgnored", "１２。", 12},
    DoubleCase{"JapaneseWordIsNoNumber", "杭", std::nullopt}),
    table::RowName());

// An empty expected value means that the read must fail, as in the table for doubles.
struct IntCase : table::Row {
    std::string text;
    std::optional<int> expected;
};

class LeadingIntTest : public testing::TestWithParam<IntCase> {};

TEST_P(LeadingIntTest, Reads)
{
    int value = -777;
    const bool read = ReadLeadingInt(GetParam().text, value);
    ASSERT_EQ(read, GetParam().expected.has_value());
    EXPECT_EQ(value, GetParam().expected.value_or(-777));
}

// The fraction is cut, not rounded: 12.7 gives 12. An exponent is not part of an integer, so `1e3`
// is 1. SmallestInt needs the sign taken into account before the range check, since 2147483648
// without the minus does not fit an int and must fail.
INSTANTIATE_TEST_SUITE_P(Cases, LeadingIntTest, testing::Values(
    IntCase{"PlainInteger", "42", 42},
    IntCase{"FractionDropped", "12.7", 12},
    IntCase{"ExponentNotRead", "1e3", 1},
    IntCase{"SignAndBlanks", "  +7x", 7},
    IntCase{"FullWidthDigits", "１２", 12},
    IntCase{"FullWidthMinus", "－３", -3},
    IntCase{"SmallestInt", "-2147483648", INT_MIN},
    IntCase{"BeyondIntFails", "2147483648", std::nullopt},
    IntCase{"ManyDigitsFail", "99999999999999999999999", std::nullopt},
    IntCase{"PointFirstIsNoInteger", ".5", std::nullopt},
    IntCase{"TextFails", "x1", std::nullopt}),
    table::RowName());

struct NormalizeCase : table::Row {
    std::string text, expected;
};

class NormalizeTest : public testing::TestWithParam<NormalizeCase> {};

TEST_P(NormalizeTest, Narrows)
{
    EXPECT_EQ(NormalizeNumberText(GetParam().text), GetParam().expected);
}

// The long mark and the ideographic stop are ordinary characters in Japanese words and sentences,
// so they may change only next to a number. Half-width kana shows that the function is no general
// width conversion.
INSTANTIATE_TEST_SUITE_P(Cases, NormalizeTest, testing::Values(
    NormalizeCase{"FullWidthNumberNarrowed", "－１２．５０", "-12.50"},
    NormalizeCase{"KanaLongMarkInWordKept", "ボーリング", "ボーリング"},
    NormalizeCase{"IdeographicStopInSentenceKept", "完了。次", "完了。次"},
    NormalizeCase{"HalfWidthKanaKept", "ﾌｧｲﾙ", "ﾌｧｲﾙ"},
    NormalizeCase{"AsciiUnchanged", "a-1.5 b", "a-1.5 b"}),
    table::RowName());

}  // namespace
