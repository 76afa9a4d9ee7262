// The writer's bytes are the JSON library's, value for value.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

#include "files/JsonWriter.h"
#include "tests/support/TableRow.h"

namespace {

using nlohmann::json;

// The first initializer of a row goes to the table::Row base and the second to value, so the 2 in
// the first row is converted to the double 2.0.
struct NumberRow : table::Row {
    double value;
};

class JsonWriterNumbers : public testing::TestWithParam<NumberRow> {};

// Wrapping the one number in an array gives a whole document on both sides, so the strings
// compared include the brackets: 2 has to come out as [2.0].
TEST_P(JsonWriterNumbers, AreTheLibrarysShortestForm)
{
    JsonWriter w;
    w.BeginArray();
    w.Number(GetParam().value);
    w.EndArray();
    // The library dumps NaN and the infinities as null, so those rows expect [null] from the
    // writer too, and writing null must not count as a failure.
    EXPECT_EQ(w.Output(), json::array({GetParam().value}).dump());
    EXPECT_FALSE(w.Failed());
}

INSTANTIATE_TEST_SUITE_P(Values, JsonWriterNumbers, testing::Values(
    NumberRow{"WholeKeepsItsFraction", 2},
    NumberRow{"UnsetValueInExponentForm", -9e32},
    NumberRow{"NegativeZero", -0.0},
    NumberRow{"SumThatIsNotOneTenthOfThree", 0.1 + 0.2},
    NumberRow{"SmallWithLeadingZeros", 0.00012},
    NumberRow{"SmallInExponentForm", 1.5e-7},
    NumberRow{"LargestWrittenWhole", 1e15},
    NumberRow{"LargeInExponentForm", 1.234e17},
    NumberRow{"Denormal", 5e-324},
    NumberRow{"Largest", std::numeric_limits<double>::max()},
    NumberRow{"NotANumberIsNull", std::nan("")},
    NumberRow{"InfinityIsNull", -std::numeric_limits<double>::infinity()}),
    table::RowName());

struct TextRow : table::Row {
    std::string text;
    bool utf8;  // the library dumps it; otherwise both refuse
};

class JsonWriterTexts : public testing::TestWithParam<TextRow> {};

// Each text is written as a bare top-level value. For invalid UTF-8 just the failure flag is
// checked, not what Output() holds by then.
TEST_P(JsonWriterTexts, AreEscapedAsTheLibraryEscapesThem)
{
    JsonWriter w;
    w.Text(GetParam().text);
    EXPECT_EQ(w.Failed(), !GetParam().utf8);
    if (GetParam().utf8) {
        EXPECT_EQ(w.Output(), json(GetParam().text).dump());
    } else {
        // With its default strict error handler, dump() throws type_error on invalid UTF-8, which
        // proves that the row's utf8 flag is right.
        EXPECT_THROW(json(GetParam().text).dump(), json::type_error);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, JsonWriterTexts, testing::Values(
    TextRow{"QuoteAndBackslash", "a\"b\\c", true},
    TextRow{"NamedControls", "\b\f\n\r\t", true},
    TextRow{"OtherControlsAsLowerCaseHex", std::string("\x01\x1f\x0b", 3) + std::string(1, '\0'), true},
    TextRow{"DeleteStaysAsItIs", "\x7f", true},
    TextRow{"JapaneseAndFourByteCharacters", "鋼管杭 d500 😀 ①", true},
    TextRow{"SlashIsNotEscaped", "a/b", true},
    TextRow{"LoneContinuationByte", "\x80", false},
    TextRow{"OverlongSlash", "\xc0\xaf", false},
    TextRow{"Surrogate", "\xed\xa0\x80", false},
    TextRow{"BeyondTheLastCharacter", "\xf4\x90\x80\x80", false},
    TextRow{"CutShortAtTheEnd", "杭\xe6\x9d", false},
    TextRow{"Cp932Bytes", "\x8d\x59", false}),
    table::RowName());

// The library's default object sorts its keys, so the parsed c, a, b is dumped as a, b, c. The
// writer sends keys straight out, so the calls here must already come in that order.
TEST(JsonWriter, NestsAsTheLibraryDoes)
{
    JsonWriter w;
    w.BeginObject();
    w.Key("a").BeginArray();
    w.BeginArray();
    w.EndArray();
    w.Integer(-3);
    w.Boolean(true);
    w.BeginObject();
    w.EndObject();
    w.EndArray();
    w.Key("b").Text("x");
    w.Key("c").Boolean(false);
    w.EndObject();
    EXPECT_EQ(w.Output(), json::parse(R"({"c":false,"a":[[],-3,true,{}],"b":"x"})").dump());
    EXPECT_FALSE(w.Failed());
}

// An object in another order would not be the library's bytes.
TEST(JsonWriter, KeyOutOfOrderFails)
{
    // The failure is raised by "a" after "b" and must still be set once the object has been
    // closed.
    JsonWriter w;
    w.BeginObject();
    w.Key("b").Integer(1);
    w.Key("a").Integer(2);
    w.EndObject();
    EXPECT_TRUE(w.Failed());

    JsonWriter inner;
    // Comparing "a" with the outer "z" would wrongly fail here, so the order has to be tracked per
    // nesting level.
    inner.BeginObject();
    inner.Key("z").BeginObject();
    inner.Key("a").Integer(1);  // an inner object starts its own order
    inner.EndObject();
    inner.EndObject();
    EXPECT_FALSE(inner.Failed());
}

}  // namespace
