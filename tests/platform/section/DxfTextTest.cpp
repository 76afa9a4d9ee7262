/*
 * Decodes raw DXF strings and compares the UTF-8 result with what the header's version and code
 * page call for. Each TextCase row runs as one test: a fresh decoder receives the header values
 * the row names, then decodes a single string. The rows cover code pages, both escape forms,
 * surrogates and bytes that cannot be decoded.
 */
#include <gtest/gtest.h>

#include "tests/support/TableRow.h"

#include "platform/section/DxfText.h"

namespace {

struct TextCase : table::Row {
    const char* version;   // $ACADVER, "" when the header has none
    const char* codePage;  // $DWGCODEPAGE, "" when the header has none
    std::string raw;
    std::string expected;
};

class DxfTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(DxfTextTest, DecodesAsTheHeaderDeclares)
{
    Section::CDxfTextDecoder decoder;
    // An empty field skips its setter, so the decoder keeps its defaults; Cp932WithoutHeader skips
    // both and still expects 0x90 0x85 to read as 水.
    if (*GetParam().version)
        decoder.SetVersion(GetParam().version);
    if (*GetParam().codePage)
        decoder.SetCodePage(GetParam().codePage);
    // Malformed input is not an error here: a lone surrogate becomes "?", while an incomplete
    // escape stays as written.
    EXPECT_EQ(decoder.Decode(GetParam().raw), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, DxfTextTest, testing::Values(
    TextCase{"Ascii", "AC1015", "ANSI_932", "Layer 0", "Layer 0"},
    TextCase{"Cp932", "AC1015", "ANSI_932", "\x8c\x76\x89\xe6\x92\x6e\x8c\x60", "計画地形"},
    TextCase{"Cp932WithoutHeader", "", "", "\x90\x85\x88\xca", "水位"},
    // 表 is 0x95 0x5C: its second byte is no escape.
    TextCase{"Cp932TrailBackslash", "AC1009", "ANSI_932", "\x95\x5cU+0041", "表U+0041"},
    TextCase{"UnicodeEscape", "AC1015", "ANSI_1252", "\\U+8A08\\U+753b", "計画"},
    TextCase{"EscapeAmongText", "AC1015", "ANSI_932", "A\\U+0042C", "ABC"},
    TextCase{"SurrogatePair", "AC1015", "ANSI_1252", "\\U+D842\\U+DFB7", "𠮷"},
    TextCase{"LoneSurrogate", "AC1015", "ANSI_1252", "\\U+D842x", "?x"},
    TextCase{"ShortEscapeKept", "AC1015", "ANSI_1252", "\\U+12", "\\U+12"},
    TextCase{"Cp932DoubleByteEscape", "AC1015", "ANSI_1252", "\\M+1955C", "表"},
    TextCase{"UnknownDoubleByteEscapeKept", "AC1015", "ANSI_932", "\\M+9955C", "\\M+9955C"},
    TextCase{"WesternCodePage", "AC1015", "ANSI_1252", "caf\xe9", "café"},
    TextCase{"Utf8FromR2007", "AC1021", "ANSI_932", "すべり線", "すべり線"},
    TextCase{"Utf8BadByte", "AC1032", "ANSI_1252", "a\xff" "b", "a?b"},
    TextCase{"EscapeInUtf8File", "AC1027", "ANSI_1252", "\\U+73fe\\U+6CC1", "現況"},
    TextCase{"R2004IsNotUtf8", "AC1018", "ANSI_932", "\x8c\xbb", "現"}),
    table::RowName());

}  // namespace
