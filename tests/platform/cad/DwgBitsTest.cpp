// The bit codes against the worked examples of the format's description and
// a file header that AutoCAD wrote; the readers of DwgWriterTest check the
// rest.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "platform/cad/DwgBits.h"
#include "tests/support/TableRow.h"

namespace {

using cad::DwgBits;

// The bits written so far as '0' and '1'.
std::string BitText(const DwgBits& bits)
{
    std::string text;
    // Bits fill a byte from its highest end, so bit 0 of the stream is shifted down by 7. Stopping
    // at BitCount leaves out the unused rest of the last byte.
    for (size_t i = 0; i < bits.BitCount(); ++i)
        text += (static_cast<unsigned char>(bits.Bytes()[i / 8]) >> (7 - i % 8)) & 1 ? '1' : '0';
    return text;
}

// A row may write several values in sequence, which shows that codes follow each other without
// padding: BS(0) is 10 and BS(256) is 11, together 1011.
struct BitRow : table::Row {
    std::function<void(DwgBits&)> write;
    const char* bits;
};

class DwgBitCodes : public testing::TestWithParam<BitRow> {};

TEST_P(DwgBitCodes, MatchTheDescription)
{
    DwgBits bits;
    GetParam().write(bits);
    EXPECT_EQ(BitText(bits), GetParam().bits);
    EXPECT_FALSE(bits.Overflowed());
}

// Two bits in front tell how a number is stored. For shorts 00 means two bytes, low byte first, 01
// one byte, 10 zero and 11 the value 256; for doubles 01 is 1.0 and 10 is 0.0. DD stores the
// difference from a default: 1.001 shares its top two bytes with 1.0, so six follow, bytes 4 and 5
// before bytes 0 to 3. A handle has four bits of code, four of byte count and then its bytes, high
// byte first: 0x5E7 is 5, 2, 05 E7.
INSTANTIATE_TEST_SUITE_P(
    Examples, DwgBitCodes,
    testing::Values(
        BitRow{"short_of_two_bytes", [](DwgBits& b) { b.BS(257); }, "000000000100000001"},
        BitRow{"short_zero_and_256_take_two_bits", [](DwgBits& b) { b.BS(0), b.BS(256); }, "1011"},
        BitRow{"short_below_256_takes_a_byte", [](DwgBits& b) { b.BS(15); }, "0100001111"},
        BitRow{"negative_short_takes_two_bytes", [](DwgBits& b) { b.BS(-1); }, "001111111111111111"},
        BitRow{"long_of_four_bytes", [](DwgBits& b) { b.BL(257); }, "000000000100000001" "0000000000000000"},
        BitRow{"long_zero_and_small", [](DwgBits& b) { b.BL(0), b.BL(15); }, "100100001111"},
        BitRow{"double_one_and_zero", [](DwgBits& b) { b.BD(1.0), b.BD(0.0); }, "0110"},
        BitRow{"minus_zero_is_zero", [](DwgBits& b) { b.BD(-0.0); }, "10"},
        BitRow{"double_of_eight_bytes", [](DwgBits& b) { b.BD(2.0); },
               "00" "00000000" "00000000" "00000000" "00000000" "00000000" "00000000" "00000000" "01000000"},
        BitRow{"default_double_unchanged", [](DwgBits& b) { b.DD(3.5, 3.5); }, "00"},
        BitRow{"default_double_low_bytes_patched", [](DwgBits& b) { b.DD(1.0000000000000002, 1.0); },
               "01" "00000001" "00000000" "00000000" "00000000"},
        BitRow{"default_double_six_bytes_patched", [](DwgBits& b) { b.DD(1.001, 1.0); },
               "10" "00011000" "00000100" "01101010" "10111100" "01110100" "10010011"},
        BitRow{"default_double_all_new", [](DwgBits& b) { b.DD(2.0, 1.0); },
               "11" "00000000" "00000000" "00000000" "00000000" "00000000" "00000000" "00000000" "01000000"},
        BitRow{"layer_handle_5E7", [](DwgBits& b) { b.H(DwgBits::HARD_POINTER, 0x5E7); },
               "01010010" "00000101" "11100111"},
        BitRow{"null_handle_has_no_bytes", [](DwgBits& b) { b.H(DwgBits::SOFT_POINTER, 0); }, "01000000"},
        BitRow{"text_counts_its_bytes", [](DwgBits& b) { b.TV("AB"); }, "0100000010" "01000001" "01000010"},
        BitRow{"extrusion_along_z_and_no_thickness", [](DwgBits& b) { b.BE(), b.BT(0.0); }, "11"},
        BitRow{"raw_short_is_little_endian", [](DwgBits& b) { b.RS(0x1234); }, "00110100" "00010010"}),
    table::RowName());

// A value that is not finite still takes its place in the stream as a zero, so the fields after it
// stay readable. The caller learns of the loss from Overflowed. BD shortens the zero to two bits,
// while RD has a fixed size and fills eight bytes.
TEST(DwgBits, NumbersThatAreNotFiniteAreRememberedAndWrittenAsZero)
{
    DwgBits bits;
    bits.BD(std::numeric_limits<double>::infinity());
    EXPECT_TRUE(bits.Overflowed());
    EXPECT_EQ(BitText(bits), "10");
    DwgBits raw;
    raw.RD(std::nan(""));
    EXPECT_TRUE(raw.Overflowed());
    EXPECT_EQ(raw.Bytes(), std::string(8, '\0'));
}

TEST(DwgBits, AppendAndPatchKeepEveryBitInPlace)
{
    DwgBits head, tail;
    head.B(true);
    // The position is taken before the placeholder is written. It is 1, so the long does not start
    // on a byte boundary and the patch has to work across bytes.
    const size_t at = head.BitCount();
    head.RL(0);
    head.B(true);
    // Three bits are no whole byte: Append has to count bits, which brings the total to 1 + 32 + 1
    // + 3 = 37.
    tail.Put(0b101, 3);
    head.Append(tail);
    // The value sets the lowest and the highest bit, the two ends of the range to patch, and the
    // ones on either side of it must survive. Stored low byte first it reads 01 00 00 80.
    head.PatchRL(at, 0x80000001);
    EXPECT_EQ(BitText(head), "1" "00000001" "00000000" "00000000" "10000000" "1" "101");
}

// The expected bytes are a std::string because some contain zeros, at which a plain C string would
// end.
struct ModularRow : table::Row {
    std::function<void(std::string&)> write;
    std::string bytes;
};

class DwgModularNumbers : public testing::TestWithParam<ModularRow> {};

TEST_P(DwgModularNumbers, MatchTheDescription)
{
    std::string out;
    GetParam().write(out);
    EXPECT_EQ(out, GetParam().bytes);
}

// Modular chars hold seven bits a byte, low part first, with the top bit set while more follow:
// 4610 = 36 * 128 + 2 gives 82 24. The signed form uses 0x40 of the last byte as the sign: 1413 =
// 11 * 128 + 5 gives 85 and 0B | 40 = 4B. A positive 0x40 would look negative in a single byte, so
// it needs a second one. Modular shorts do the same with 15 bits a word: 4650033 = 141 * 32768 +
// 0x7431.
INSTANTIATE_TEST_SUITE_P(
    Examples, DwgModularNumbers,
    testing::Values(
        ModularRow{"char_of_two_bytes", [](std::string& o) { cad::AppendModularChar(o, 4610); }, "\x82\x24"},
        ModularRow{"char_of_four_bytes", [](std::string& o) { cad::AppendModularChar(o, 112823273); },
                   "\xE9\x97\xE6\x35"},
        ModularRow{"negative_char", [](std::string& o) { cad::AppendSignedModularChar(o, -1413); }, "\x85\x4B"},
        ModularRow{"positive_char_keeps_the_sign_bit_clear",
                   [](std::string& o) { cad::AppendSignedModularChar(o, 0x40); }, std::string("\xC0\x00", 2)},
        ModularRow{"zero", [](std::string& o) { cad::AppendSignedModularChar(o, 0); }, std::string(1, '\0')},
        ModularRow{"short_of_two_words", [](std::string& o) { cad::AppendModularShort(o, 4650033); },
                   std::string("\x31\xF4\x8D\x00", 4)}),
    table::RowName());

TEST(DwgCrc, MatchesAFileHeaderThatAutoCadWrote)
{
    // The first 0x46 bytes of an R14 drawing and the CRC stored behind them.
    static const unsigned char header[] = {
        0x41, 0x43, 0x31, 0x30, 0x31, 0x34, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x3F, 0x0C, 0x00, 0x00, 0x00,
        0x00, 0x1E, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x58, 0x00, 0x00, 0x00, 0xED, 0x01, 0x00, 0x00, 0x01, 0x45,
        0x02, 0x00, 0x00, 0x26, 0x00, 0x00, 0x00, 0x02, 0x27, 0x0B, 0x00, 0x00, 0x50, 0x00, 0x00, 0x00, 0x03, 0x77,
        0x0B, 0x00, 0x00, 0x35, 0x00, 0x00, 0x00, 0x04, 0x3B, 0x0C, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00};
    // The length is passed explicitly because the header contains zero bytes.
    const std::string_view bytes(reinterpret_cast<const char*>(header), sizeof header);
    EXPECT_EQ(cad::DwgCrc(bytes, 0xC0C1), 0x5C2D);
    // In a CRC the start value adds a fixed pattern that depends on the length of the data.
    // Starting from 0 and applying 3CC4 afterwards therefore equals starting from C0C1 for these
    // 0x46 bytes.
    EXPECT_EQ(cad::DwgCrc(bytes, 0) ^ 0x3CC4, 0x5C2D) << "the description's form for five locators";
}

}  // namespace
