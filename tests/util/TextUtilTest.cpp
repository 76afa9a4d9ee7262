/*
 * Covers the text helpers: splitting strings and paths, formatting and parsing numbers and
 * colours, and converting between UTF-8 and Windows code pages. Splitting uses tables of named
 * rows; the rest are plain tests that group related edge cases. Conversions are checked in both
 * directions where the text can survive the trip, and for their replacement character where it
 * cannot. The last test changes the locale of the whole process and has to put it back for the
 * tests that run after it.
 */
#include <gtest/gtest.h>

#include "tests/support/TableRow.h"

#include <climits>
#include <clocale>

#include "util/TextUtil.h"

namespace {

using Fields = std::vector<std::string>;

struct SplitCase : table::Row {
    std::string text, delimiter;
    Fields expected;
};

class SplitStringTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitStringTest, Splits)
{
    EXPECT_EQ(SplitString(GetParam().text, GetParam().delimiter), GetParam().expected);
}

// Empty fields are kept at the start and in the middle but not after a final delimiter: `,a` has
// two fields, while `a,b,` has two and not three. An empty delimiter matches at every position, so
// it must return the whole text instead of searching forever.
INSTANTIATE_TEST_SUITE_P(Cases, SplitStringTest, testing::Values(
    SplitCase{"EmptyTextGivesNoField", "", ",", {}},
    SplitCase{"TrailingDelimiterAddsNoField", "a,b,", ",", {"a", "b"}},
    SplitCase{"DoubleDelimiterGivesEmptyField", "a,,b", ",", {"a", "", "b"}},
    SplitCase{"LeadingDelimiterGivesEmptyFirst", ",a", ",", {"", "a"}},
    SplitCase{"LongDelimiterMatchedWhole", "a<>b<c>d<>", "<>", {"a", "b<c>d"}},
    SplitCase{"NoDelimiterGivesWholeText", "abc", ",", {"abc"}},
    SplitCase{"EmptyDelimiterDoesNotLoop", "abc", "", {"abc"}},
    SplitCase{"JapaneseFieldsStayWhole", "名前,X", ",", {"名前", "X"}}),
    table::RowName());

// The two folder results differ for a bare name: one returns the name itself, the other an empty
// text.
struct PathCase : table::Row {
    std::string path, fileName, extension, folder, folderOrEmpty;
};

class PathTest : public testing::TestWithParam<PathCase> {};

TEST_P(PathTest, Splits)
{
    const PathCase& c = GetParam();
    EXPECT_EQ(GetPathFileName(c.path), c.fileName);
    EXPECT_EQ(GetPathExtension(c.path), c.extension);
    EXPECT_EQ(GetPathFolder(c.path), c.folder);
    EXPECT_EQ(GetPathFolderOrEmpty(c.path), c.folderOrEmpty);
}

// Both separators count whatever the platform, and the last one of either kind wins. The extension
// is lower-cased and has no dot, but the file name keeps its case. A dot in a folder name must not
// yield an extension.
INSTANTIATE_TEST_SUITE_P(Cases, PathTest, testing::Values(
    PathCase{"SlashPath", "/home/u/a.vnt", "a.vnt", "vnt", "/home/u", "/home/u"},
    PathCase{"BackslashPath", "C:\\7orb\\data.VNT", "data.VNT", "vnt", "C:\\7orb", "C:\\7orb"},
    PathCase{"MixedSeparatorsUseLast", "C:\\a/b\\c.csv", "c.csv", "csv", "C:\\a/b", "C:\\a/b"},
    PathCase{"DotInFolderOnly", "/home/u.v/name", "name", "", "/home/u.v", "/home/u.v"},
    PathCase{"BareName", "setting.json", "setting.json", "json", "setting.json", ""},
    PathCase{"LastDotWins", "/x/a.tar.GZ", "a.tar.GZ", "gz", "/x", "/x"}),
    table::RowName());

// The second argument is a value to show as empty; INT_MIN gives an empty text whatever that
// argument is.
TEST(TextUtil, IntToText)
{
    EXPECT_EQ(IntToText(INT_MIN, 0), "");
    EXPECT_EQ(IntToText(5, 5), "");
    EXPECT_EQ(IntToText(0, -1), "0");
    EXPECT_EQ(IntToText(-12, 0), "-12");
}

TEST(TextUtil, Colours)
{
    EXPECT_EQ(ColorToHex(0), "000000");
    EXPECT_EQ(ColorToHex(0x0000B4), "0000b4");
    EXPECT_EQ(ColorToHex(0xFF), "0000ff");  // pure red: blue byte first
    // Six digits are a minimum width, so a larger value is not cut.
    EXPECT_EQ(ColorToHex(0x1ABCDEF), "1abcdef");
    EXPECT_EQ(HexToColor("0000b4"), 180u);
    // Blanks in front are skipped and reading ends at the first character that is no hex digit;
    // with no digit at all the result is 0.
    EXPECT_EQ(HexToColor("  ff8000 rest"), 0xff8000u);
    EXPECT_EQ(HexToColor(""), 0u);
    EXPECT_EQ(HexToColor("xyz"), 0u);
    EXPECT_EQ(HexToColor(ColorToHex(0x00c0ffee)), 0x00c0ffeeu);
}

// The result tells whether the suffix was added. A name that has it in another case stays
// untouched, and a name shorter than the suffix must not be compared past its start.
TEST(TextUtil, AppendSuffixNoCase)
{
    std::string upper = "/w/数量.XLSX";
    EXPECT_FALSE(AppendSuffixNoCase(upper, ".xlsx"));
    EXPECT_EQ(upper, "/w/数量.XLSX");
    std::string plain = "/w/book";
    EXPECT_TRUE(AppendSuffixNoCase(plain, ".xlsx"));
    EXPECT_EQ(plain, "/w/book.xlsx");
    std::string shorter = "x";
    EXPECT_TRUE(AppendSuffixNoCase(shorter, ".csv"));
    EXPECT_EQ(shorter, "x.csv");
}

TEST(TextUtil, Cp932RoundTripsWhatWindowsWrites)
{
    // ① and ㎡ are in CP932 but not in plain Shift_JIS, and the second byte of both 表 and ソ is
    // 0x5C, the backslash, which bytewise code can mistake for a separator.
    const std::string text = "名前,X,Y,直径 ① ㎡ 表ソ";
    const std::string ansi = Utf8ToAnsi(text);
    EXPECT_EQ(ansi.substr(0, 4), "\x96\xBC\x91\x4F");  // 名前
    EXPECT_EQ(AnsiToUtf8(ansi), text);
}

TEST(TextUtil, Cp932ReplacesWhatItCannotHold)
{
    // The emoji takes four UTF-8 bytes but must give a single question mark.
    EXPECT_EQ(Utf8ToAnsi("a😀b"), "a?b");
    // The literal is split because a hex escape takes in all hex digits that follow, and `b` is
    // one.
    EXPECT_EQ(Utf8ToAnsi("a\xFF" "b"), "a?b");  // not UTF-8
    EXPECT_EQ(AnsiToUtf8("a\x81"), "a?");        // lead byte cut off at the end
    // The byte after an invalid one is still converted, not swallowed with it.
    EXPECT_EQ(AnsiToUtf8("\xA0z"), "?z");
    EXPECT_EQ(AnsiToUtf8(""), "");
}

TEST(TextUtil, OtherCodePages)
{
    EXPECT_EQ(CodePageToUtf8("caf\xE9", 1252), "caf\u00E9");
    EXPECT_EQ(CodePageToUtf8("\x96\xBC", 932), "名");
    EXPECT_EQ(CodePageToUtf8("\x96\xBC", 99999), "名");  // unknown: read as CP932
    EXPECT_EQ(CodePageToUtf8("a\xFF" "b", CP_UTF8), "a?b");
    EXPECT_EQ(CodePageToUtf8("名", CP_UTF8), "名");
}

TEST(TextUtil, NumbersIgnoreProcessLocale)
{
    // Copied at once, since a later setlocale call may overwrite the text this pointer refers to.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    // German writes a decimal comma, so functions that follow the locale would print 2,50 and
    // accept 12,75. Without the locale installed the checks still run, but prove less.
    const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    EXPECT_EQ(FormatDouble(2.5, 2), "2.50");
    EXPECT_EQ(FormatShortest(6.88), "6.88");
    EXPECT_EQ(FormatShortest(-9e32), "-9e+32");
    double v = 0;
    EXPECT_TRUE(ParseDouble(" 12.75 ", v));
    EXPECT_EQ(v, 12.75);
    EXPECT_TRUE(ParseDouble("+3", v));
    EXPECT_EQ(v, 3);
    // Unlike a leading-number reader, the parser must use up the whole text apart from blanks
    // around it, so a trailing `x` fails too.
    EXPECT_FALSE(ParseDouble("12,75", v));
    EXPECT_FALSE(ParseDouble("", v));
    EXPECT_FALSE(ParseDouble("1.5x", v));
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (!german)
        GTEST_LOG_(INFO) << "de_DE locale not installed; checked in the C locale only";
}

}  // namespace
