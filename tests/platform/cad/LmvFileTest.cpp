/*
 * Tests the LMV format by saving recorded drawings and loading them into a second control, then by
 * loading damaged files. A sound file must give back an equal drawing and save again as the same
 * bytes. The damaged texts are made from one valid text, mostly by changing a single value, so
 * that each row fails for its own reason. SaveFile and LoadFile return 1 on success and 0 on
 * refusal, and a refused load must leave the control's drawing untouched.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "util/WholeFile.h"
#include "platform/cad/CT_Lm4Gen7.h"
#include "platform/cad/LmvFile.h"
#include "tests/platform/cad/SampleDrawing.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TableRow.h"

namespace {

using namespace cad;

TEST(LmvFile, ReadsBackWhatItWrote)
{
    TempFolder folder;
    CT_Lm4Gen7 written;
    RecordSampleDrawing(written, false);
    const std::string path = folder.File("杭縦断図.lmv");
    ASSERT_EQ(written.SaveFile(path), 1);

    std::string text;
    ASSERT_TRUE(ReadWholeFile(path, text));
    // The first line feed found is also the last character, so there is no other in the file.
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line";
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    EXPECT_NE(text.find("\"colour\":\"0000ff\""), std::string::npos) << "COLORREF hex, red last";

    CT_Lm4Gen7 read;
    ASSERT_EQ(read.LoadFile(path), 1);
    EXPECT_EQ(read.Drawing(), written.Drawing());
    // What was read saves as the same file.
    const std::string again = folder.File("again.lmv");
    // Equal bytes show that the numbers survive being printed and parsed, and that the order of
    // the keys is stable.
    ASSERT_EQ(read.SaveFile(again), 1);
    std::string second;
    ReadWholeFile(again, second);
    EXPECT_EQ(second, text);
}

TEST(LmvFile, ElementsOfResetTablesReadBackWithoutLayerAndPen)
{
    TempFolder folder;
    CT_Lm4Gen7 written;
    RecordSampleDrawing(written, false);
    // The elements stay in the drawing while the tables they refer to are emptied. The file must
    // still load, with -1 standing for no layer and no pen.
    written.ResetLayers();
    const std::string path = folder.File("reset.lmv");
    ASSERT_EQ(written.SaveFile(path), 1);
    CT_Lm4Gen7 read;
    ASSERT_EQ(read.LoadFile(path), 1);
    ASSERT_EQ(read.Drawing().elements.size(), written.Drawing().elements.size());
    for (const CadElement& e : read.Drawing().elements) {
        EXPECT_EQ(e.layer, -1);
        EXPECT_EQ(e.pen, -1);
    }
}

struct BadRow : table::Row {
    const char* text;
};

class LmvRejects : public testing::TestWithParam<BadRow> {};

// A file that is not sound is refused as a whole and leaves the drawing as it was.
TEST_P(LmvRejects, KeepsTheDrawing)
{
    TempFolder folder;
    const std::string path = folder.File("bad.lmv");
    // Binary mode keeps the bytes as given, and the unnamed stream is closed before the file is
    // loaded.
    std::ofstream(path, std::ios::binary) << GetParam().text;
    CT_Lm4Gen7 control;
    RecordSampleDrawing(control, false);
    // A copy taken before the load, to compare with afterwards.
    const CadDrawing before = control.Drawing();
    EXPECT_EQ(control.LoadFile(path), 0);
    EXPECT_EQ(control.Drawing(), before);
}

std::string Valid()
{
    CT_Lm4Gen7 c;
    RecordSampleDrawing(c, false);
    return WriteLmv(c.Drawing());
}

// Changes only the first occurrence. The text is passed by value, so the valid one stays as it is
// for the next variant.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    return at == std::string::npos ? "marker not found: " + from : text.replace(at, from.size(), to);
}

// Defined before the variants because objects of one source file are initialised in order. The
// rows keep bare pointers into these strings, so they must live as long as the tests.
const std::string valid = Valid();
const std::string newer = Replace(valid, "\"version\":1", "\"version\":2");
const std::string notLmv = Replace(valid, "\"format\":\"lmv\"", "\"format\":\"dxf\"");
const std::string badPen = Replace(valid, "\"pen\":0", "\"pen\":15");
const std::string badType = Replace(valid, "\"type\":\"polyline\"", "\"type\":\"circle\"");
const std::string badColour = Replace(valid, "\"colour\":\"000000\"", "\"colour\":\"black\"");
const std::string shortLine = Replace(valid, "\"points\":[[0.0,0.0],[10.0,2.0],[20.0,1.5],[30.0,3.0]]", "\"points\":[[0.0,0.0]]");
const std::string nullNumber = Replace(valid, "\"textRatio\":0.83", "\"textRatio\":null");
// 1e400 is proper JSON but larger than the greatest double, about 1.8e308.
const std::string hugeInteger = Replace(valid, "\"scale\":250", "\"scale\":1e400");
const std::string truncated = valid.substr(0, valid.size() / 2);
// This is 2^64 - 1. Converted to a signed integer it would become -1 and pass for an element
// without a layer.
const std::string layerOfAllBits = Replace(valid, "\"layer\":0", "\"layer\":18446744073709551615");
// This is 2^63, one more than the largest signed 64-bit integer.
const std::string penAboveInt = Replace(valid, "\"pen\":0", "\"pen\":9223372036854775808");
// The NUL is built with an explicit length, since a literal holding only a NUL would be appended
// as an empty string.
const std::string moreAfterNul = valid + std::string(1, '\0') + "{\"format\":\"lmv\"}";

INSTANTIATE_TEST_SUITE_P(
    Files, LmvRejects,
    testing::Values(BadRow{"empty", ""}, BadRow{"not_json", "{\"format\":"}, BadRow{"array", "[]"},
                    BadRow{"newer_version", newer.c_str()}, BadRow{"other_format", notLmv.c_str()},
                    BadRow{"pen_outside_the_table", badPen.c_str()}, BadRow{"unknown_element", badType.c_str()},
                    BadRow{"colour_not_hex", badColour.c_str()}, BadRow{"polyline_of_one_point", shortLine.c_str()},
                    BadRow{"number_that_is_null", nullNumber.c_str()}, BadRow{"number_out_of_range", hugeInteger.c_str()},
                    BadRow{"truncated", truncated.c_str()},
                    BadRow{"layer_index_of_all_bits_is_not_minus_one", layerOfAllBits.c_str()},
                    BadRow{"pen_index_beyond_signed_range", penAboveInt.c_str()}),
    table::RowName());

// The rows above are text up to their first NUL byte.
TEST(LmvFile, BytesAfterANulAreRefused)
{
    TempFolder folder;
    const std::string path = folder.File("nul.lmv");
    TempFolder::Write(path, moreAfterNul);
    CT_Lm4Gen7 control;
    EXPECT_EQ(control.LoadFile(path), 0);
    // Even a lone NUL after a complete document is refused, so the reader must look at the whole
    // length of the file and not stop at the terminator.
    TempFolder::Write(path, valid + std::string(1, '\0'));
    EXPECT_EQ(control.LoadFile(path), 0);
}

// A path that cannot be opened gives the same 0 as a damaged file.
TEST(LmvFile, MissingFileIsRefused)
{
    CT_Lm4Gen7 control;
    EXPECT_EQ(control.LoadFile("/nonexistent/folder/x.lmv"), 0);
}

}  // namespace
