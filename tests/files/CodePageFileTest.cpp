/*
 * Pins a size-limited whole-file read, a number writer in %g form and three number parsers against
 * literal expectations. The tests are table-driven: a row struct holds input and expected output,
 * the TEST_P body runs once per row, and table::RowName() supplies the test names. The parser test
 * compares a parsed number only where parsing should succeed.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <limits>

#include "files/CodePageFile.h"
#include "tests/support/TableRow.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(ReadSmallFileTest, ReadsARegularFileWhole)
{
    TempFolder folder;
    // The length is passed because the literal holds a NUL byte, where a plain C string would end.
    // The 5 bytes equal the limit given below, so a file exactly at the limit is still read.
    TempFolder::Write(folder.File("a.txt"), std::string("a\0b\r\n", 5));
    std::string bytes, reason;
    ASSERT_TRUE(ReadSmallFile(folder.File("a.txt"), 5, bytes, reason)) << reason;
    EXPECT_EQ(bytes, std::string("a\0b\r\n", 5));
}

struct RefusalCase : table::Row {
    void (*make)(const std::string& path);
    std::string reason;
};

class ReadSmallFileRefusalTest : public testing::TestWithParam<RefusalCase> {};

// Opening a FIFO for reading normally waits for a writer, so a plain open would hang on the
// PipeWithoutWriter row instead of failing.
TEST_P(ReadSmallFileRefusalTest, RefusesWithoutBlocking)
{
    TempFolder folder;
    const std::string path = folder.File("f");
    GetParam().make(path);
    // A refusal must leave the caller's bytes untouched; the preset text would reveal a cleared or
    // partly filled buffer.
    std::string bytes = "kept", reason;
    EXPECT_FALSE(ReadSmallFile(path, 4, bytes, reason));
    EXPECT_EQ(reason, GetParam().reason);
    EXPECT_EQ(bytes, "kept");
}

INSTANTIATE_TEST_SUITE_P(Names, ReadSmallFileRefusalTest, testing::Values(
    RefusalCase{"Missing", [](const std::string&) {}, "ファイルを開けません"},
    RefusalCase{"Larger", [](const std::string& p) { TempFolder::Write(p, "12345"); }, "ファイルが大きすぎます（4 バイトまで）"},
    RefusalCase{"Folder", [](const std::string& p) { ::mkdir(p.c_str(), 0777); }, "通常のファイルではありません"},
    RefusalCase{"PipeWithoutWriter", [](const std::string& p) { ::mkfifo(p.c_str(), 0666); }, "通常のファイルではありません"},
    RefusalCase{"Link", [](const std::string& p) {
        // The target is a regular file of 1 byte, within the limit of 4, so being a link is the
        // sole ground for refusal.
        TempFolder::Write(p + ".target", "1");
        (void)::symlink((p + ".target").c_str(), p.c_str()); }, "ファイルではなくリンクです"}
), table::RowName());

struct FormatCase : table::Row {
    double value;
    std::string text;
};

class FormatGeneralTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatGeneralTest, WritesAsPercentG) { EXPECT_EQ(FormatGeneral(GetParam().value), GetParam().text); }

// %g keeps six significant digits and turns to exponent form from 1e+06 upwards and below 1e-04,
// hence 1.23457e+06 and 1e-05.
INSTANTIATE_TEST_SUITE_P(Values, FormatGeneralTest, testing::Values(
    FormatCase{"WholeWithoutPoint", 500.0, "500"},
    FormatCase{"NoTrailingZeros", 7.25, "7.25"},
    FormatCase{"SixDigitsKept", 12.3456, "12.3456"},
    FormatCase{"RoundedToSixDigits", 12.345678, "12.3457"},
    FormatCase{"BinaryNoiseGone", 101.8 - 89.3, "12.5"},
    FormatCase{"LargeInExponentForm", 1234567, "1.23457e+06"},
    FormatCase{"SmallInExponentForm", 0.00001, "1e-05"},
    FormatCase{"Zero", 0, "0"}
), table::RowName());

struct ParseCase : table::Row {
    std::string field;
    bool leadingOk;
    double leading;
    bool intOk;
    int leadingInt;
    bool wholeIntOk;
};

class ParseFieldTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseFieldTest, TakesTheNumberAsTheWindowsReadersDo)
{
    const ParseCase& row = GetParam();
    double d = -1;
    int i = -1, w = -1;
    EXPECT_EQ(ParseLeadingDouble(row.field, d), row.leadingOk);
    if (row.leadingOk) {
        EXPECT_EQ(d, row.leading);
    }
    EXPECT_EQ(ParseLeadingInt(row.field, i), row.intOk);
    if (row.intOk) {
        EXPECT_EQ(i, row.leadingInt);
    }
    EXPECT_EQ(ParseWholeInt(row.field, w), row.wholeIntOk);
}

// The parsers differ in where they stop: "12.5m" gives 12.5 and 12 but is no whole int. "1e999"
// overflows as a double, while the int parser stops at the "e" with 1.
INSTANTIATE_TEST_SUITE_P(Fields, ParseFieldTest, testing::Values(
    ParseCase{"Plain", "12", true, 12, true, 12, true},
    ParseCase{"Blanks", " \t12 ", true, 12, true, 12, true},
    ParseCase{"Plus", "+12", true, 12, true, 12, true},
    ParseCase{"TwoSigns", "+-12", false, 0, false, 0, false},
    ParseCase{"Fraction", "1.5", true, 1.5, true, 1, false},
    ParseCase{"TrailingText", "12.5m", true, 12.5, true, 12, false},
    ParseCase{"NoNumber", "m12", false, 0, false, 0, false},
    ParseCase{"Empty", "", false, 0, false, 0, false},
    ParseCase{"Dash", "-", false, 0, false, 0, false},
    ParseCase{"IntOverflow", "99999999999", true, 99999999999.0, false, 0, false},
    ParseCase{"DoubleOverflow", "1e999", false, 0, true, 1, false}
), table::RowName());

}  // namespace
