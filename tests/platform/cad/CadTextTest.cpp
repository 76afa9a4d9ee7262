/*
 * Checks how text and its placement are turned into what CAD files hold: CP932 bytes with \U+
 * escapes for DXF, quoted strings for STEP, alignment enums from device context flags, and widths
 * in character cells. The functions are called directly, without a drawing. DXF rows normally go
 * both ways, encoded by the writer and then decoded by the section reader, so the two have to
 * agree on code page and escapes.
 */
#include <gtest/gtest.h>

#include "platform/cad/CadDrawing.h"
#include "platform/cad/CadText.h"
#include "platform/section/DxfText.h"
#include "tests/support/TableRow.h"

namespace {

using namespace cad;

// With escapeTrail set, a character whose second CP932 byte is 5C, the backslash, is written as an
// escape: 表 is 95 5C and becomes \U+8868, while 示 keeps its two bytes.
struct DxfTextRow : table::Row {
    const char* utf8;
    bool escapeTrail;
    const char* dxf;  // CP932 bytes
};

class DxfText : public testing::TestWithParam<DxfTextRow> {};

// Read back as the program's own DXF reader decodes an R2000 file in CP932.
TEST_P(DxfText, EncodesAndDecodes)
{
    const DxfTextRow& row = GetParam();
    EXPECT_EQ(Utf8ToDxfText(row.utf8, row.escapeTrail), row.dxf);
    // Line breaks and tabs are written as blanks and cannot be recovered, so such rows check the
    // writing alone.
    if (std::string(row.utf8).find_first_of("\n\t") == std::string::npos) {
        Section::CDxfTextDecoder decoder;
        decoder.SetVersion("AC1015");
        decoder.SetCodePage("ANSI_932");
        EXPECT_EQ(decoder.Decode(row.dxf), row.utf8);
    }
}

// Characters beyond four hex digits are split: U+1F600 less 0x10000 is 0xF600, whose upper part 3D
// gives D83D and whose lower ten bits, 200, give DE00. A real question mark has to stay apart from
// the mark that stands for an unreadable byte.
INSTANTIATE_TEST_SUITE_P(
    Texts, DxfText,
    testing::Values(DxfTextRow{"ascii_unchanged", "A=72.5m2", false, "A=72.5m2"},
                    DxfTextRow{"japanese_in_cp932", "杭縦断図", false, "\x8d\x59\x8f\x63\x92\x66\x90\x7d"},
                    DxfTextRow{"lacking_characters_escaped", "café €", false, "caf\\U+00E9 \\U+20AC"},
                    DxfTextRow{"beyond_the_bmp_as_surrogates", "a😀", false, "a\\U+D83D\\U+DE00"},
                    DxfTextRow{"backslash_byte_kept_in_plain_text", "表", false, "\x95\x5c"},
                    DxfTextRow{"backslash_byte_escaped_where_codes_are_read", "表示", true, "\\U+8868\x8e\xa6"},
                    DxfTextRow{"line_breaks_become_blanks", "a\nb\tc", false, "a b c"},
                    DxfTextRow{"question_mark_is_not_taken_for_a_loss", "何?", false, "\x89\xbd?"}),
    table::RowName());

TEST(DxfText, InvalidUtf8BecomesQuestionMark)
{
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \xff escape.
    EXPECT_EQ(Utf8ToDxfText("a\xff" "b"), "a?b");
}

struct StepRow : table::Row {
    const char* utf8;
    const char* step;
};
class StepText : public testing::TestWithParam<StepRow> {};
TEST_P(StepText, QuotesAndEscapes) { EXPECT_EQ(StepString(GetParam().utf8), GetParam().step); }
INSTANTIATE_TEST_SUITE_P(Texts, StepText,
                         testing::Values(StepRow{"plain", "D-BGD", "'D-BGD'"},
                                         StepRow{"quote_and_backslash_doubled", "it's a\\b", "'it''s a\\\\b'"},
                                         StepRow{"japanese_as_utf16", "杭 1", "'\\X2\\676D\\X0\\ 1'"},
                                         StepRow{"run_of_wide_characters", "ＭＳ", "'\\X2\\FF2DFF33\\X0\\'"}),
                         table::RowName());

struct AlignRow : table::Row {
    int flags;
    HAlign h;
    VAlign v;
};
class Alignment : public testing::TestWithParam<AlignRow> {};
TEST_P(Alignment, ReadsDeviceContextFlags)
{
    EXPECT_EQ(HorizontalAlign(GetParam().flags), GetParam().h);
    EXPECT_EQ(VerticalAlign(GetParam().flags), GetParam().v);
}
// The flags overlap, so they must be compared as groups of bits: centre (6) contains right (2),
// and baseline (24) contains bottom (8). 14 is 6 + 8, 26 is 2 + 24 and 30 is 6 + 24.
INSTANTIATE_TEST_SUITE_P(Flags, Alignment,
                         testing::Values(AlignRow{"left_top", 0, HAlign::Left, VAlign::Top},
                                         AlignRow{"bottom_centre", 14, HAlign::Centre, VAlign::Bottom},
                                         AlignRow{"bottom_left", 8, HAlign::Left, VAlign::Bottom},
                                         AlignRow{"baseline_right", 26, HAlign::Right, VAlign::Baseline},
                                         AlignRow{"top_right", 2, HAlign::Right, VAlign::Top},
                                         AlignRow{"baseline_centre", 30, HAlign::Centre, VAlign::Baseline}),
                         table::RowName());

TEST(TextWidth, HalfWidthCharactersCountHalf)
{
    // Seven full characters count 7, the underscore and the digit half each, which makes 8.
    // Half-width kana also count half, although they take three bytes in UTF-8.
    EXPECT_DOUBLE_EQ(TextWidthInCells("杭縦断図_ケース1"), 8.0);
    EXPECT_DOUBLE_EQ(TextWidthInCells("ｶﾅ"), 1.0);
    EXPECT_DOUBLE_EQ(TextWidthInCells(""), 0.0);
}

}  // namespace
