/*
 * Packs values into a bit stream, high bit first, in the compact codes of the DWG format, and
 * computes checksums and variable-length integers for byte strings. Put collects bits in a 64-bit
 * word and Drain moves whole bytes from there to the string. Bytes may add a padding byte to show
 * an unfinished end, and code that changes the stream must remove it first through Unpad. The bit
 * count is kept apart from the string and never includes padding. A value that is not finite is
 * written as zero and sets a flag that lasts until Clear.
 */
#include "platform/cad/DwgBits.h"

#include <array>
#include <cmath>
#include <cstring>

namespace cad {

namespace {

std::uint64_t DoubleBits(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// No "-0" and no value that a reader could not use.
double Clean(double value, bool& overflow)
{
    if (!std::isfinite(value)) {
        overflow = true;
        return 0;
    }
    // Negative zero compares equal to 0, so this returns the positive one.
    return value == 0 ? 0.0 : value;
}

}  // namespace

void DwgBits::Put(std::uint64_t value, int count)
{
    // Wide values go in two parts, high part first. At most 31 bits wait between calls, so adding
    // up to 32 more always fits the 64-bit word.
    if (count > 32) {
        Put(value >> 32, count - 32);
        count = 32;
    }
    // A padding byte left by Bytes would otherwise end up in the middle of the stream.
    Unpad();
    const std::uint64_t mask = count == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
    pending_ = (pending_ << count) | (value & mask);
    pendingBits_ += count;
    bits_ += static_cast<std::size_t>(count);
    if (pendingBits_ >= 32)
        Drain();
}

void DwgBits::Drain() const
{
    char whole[8];
    int count = 0;
    // Takes the oldest bits first and leaves fewer than eight waiting. With 39 bits pending, four
    // bytes go out and seven bits stay.
    while (pendingBits_ >= 8) {
        pendingBits_ -= 8;
        whole[count++] = static_cast<char>((pending_ >> pendingBits_) & 0xFF);
    }
    bytes_.append(whole, static_cast<size_t>(count));
    pending_ &= (std::uint64_t{1} << pendingBits_) - 1;
}

void DwgBits::Unpad() const
{
    if (padded_) {
        // Nothing is lost with the byte, because its bits are still held in pending_.
        bytes_.pop_back();
        padded_ = false;
    }
}

const std::string& DwgBits::Bytes() const
{
    if (!padded_) {
        Drain();
        if (pendingBits_ > 0) {
            // The waiting bits move to the top of the byte and zeros fill the rest: three bits 101
            // give 0xA0. They also stay in pending_, so writing can go on afterwards.
            bytes_.push_back(static_cast<char>((pending_ << (8 - pendingBits_)) & 0xFF));
            padded_ = true;
        }
    }
    return bytes_;
}

// Raw values are little endian bytes, each written high bit first: in
// stream order, the bits of the byte-swapped value.
void DwgBits::RS(unsigned value) { Put(((value & 0xFF) << 8) | ((value >> 8) & 0xFF), 16); }

void DwgBits::RL(std::uint32_t value) { Put(__builtin_bswap32(value), 32); }

void DwgBits::RD(double value) { Put(__builtin_bswap64(DoubleBits(Clean(value, overflow_))), 64); }

void DwgBits::BS(int value)
{
    // Zero and 256 cost only the two-bit code, and 1 to 255 one byte more. Others, negatives
    // included, take the full 16 bits.
    if (value == 0) {
        BB(2);
    } else if (value == 256) {
        BB(3);
    } else if (value > 0 && value < 256) {
        BB(1);
        RC(static_cast<unsigned>(value));
    } else {
        BB(0);
        RS(static_cast<unsigned>(value) & 0xFFFF);
    }
}

void DwgBits::BL(std::int64_t value)
{
    // Unlike BS this has no short code for 256, which is written in full. Only the low 32 bits of
    // a larger value are kept.
    if (value == 0) {
        BB(2);
    } else if (value > 0 && value < 256) {
        BB(1);
        RC(static_cast<unsigned>(value));
    } else {
        BB(0);
        RL(static_cast<std::uint32_t>(value));
    }
}

void DwgBits::BD(double value)
{
    // Cleaning comes before the comparisons, so a value that is not finite takes the short code
    // for zero.
    value = Clean(value, overflow_);
    if (value == 1.0) {
        BB(1);
    } else if (value == 0.0) {
        BB(2);
    } else {
        BB(0);
        RD(value);
    }
}

void DwgBits::DD(double value, double fallback)
{
    value = Clean(value, overflow_);
    const std::uint64_t v = DoubleBits(value);
    const std::uint64_t d = DoubleBits(fallback);
    auto byte = [&](int i) { return static_cast<unsigned>(v >> (8 * i)) & 0xFF; };
    // The codes depend on how many leading bytes agree with the fallback, which the reader must
    // hold bit for bit. For 100.5 against 100.0 the top halves are 0x40592000 and 0x40590000: only
    // the first 16 bits agree, so code 2 and six bytes follow.
    if (v == d) {
        BB(0);
    } else if ((v >> 32) == (d >> 32)) {
        BB(1);
        for (int i = 0; i < 4; ++i)
            RC(byte(i));
    } else if ((v >> 48) == (d >> 48)) {
        BB(2);
        // Bytes 4 and 5 come before bytes 0 to 3; this order is part of the code.
        RC(byte(4));
        RC(byte(5));
        for (int i = 0; i < 4; ++i)
            RC(byte(i));
    } else {
        BB(3);
        RD(value);
    }
}

void DwgBits::TV(std::string_view bytes)
{
    // The length counts bytes, not characters, so the text must already be in the file's encoding.
    BS(static_cast<int>(bytes.size()));
    Raw(bytes);
}

void DwgBits::H(unsigned code, std::uint32_t handle)
{
    // Leading zero bytes are dropped and the rest go high byte first, unlike RS and RL. Code 5
    // with handle 0x1F2 gives 52 01 F2; handle 0 has length 0 and gives the first byte alone.
    int length = 0;
    for (std::uint32_t rest = handle; rest != 0; rest >>= 8)
        ++length;
    RC((code << 4) | static_cast<unsigned>(length));
    for (int i = length - 1; i >= 0; --i)
        RC(handle >> (8 * i));
}

void DwgBits::Raw(std::string_view bytes)
{
    Unpad();
    Drain();
    // On a byte boundary the text is copied in one piece, and bits_ must be raised here because
    // Put is bypassed. Otherwise Put shifts the bytes into place one by one.
    if (pendingBits_ == 0) {
        bytes_.append(bytes);
        bits_ += 8 * bytes.size();
        return;
    }
    for (char c : bytes)
        Put(static_cast<unsigned char>(c), 8);
}

void DwgBits::Append(const DwgBits& other)
{
    const std::string& bytes = other.Bytes();
    // Taken from the bit count, so the other stream's padding is left out. With 19 bits, two bytes
    // are copied whole and then the top three bits of the third.
    const std::size_t whole = other.bits_ / 8;
    Raw(std::string_view(bytes).substr(0, whole));
    const int rest = static_cast<int>(other.bits_ & 7);
    if (rest > 0)
        Put(static_cast<unsigned char>(bytes[whole]) >> (8 - rest), rest);
    // A bad value in a part marks the whole, whichever stream it was written to.
    overflow_ = overflow_ || other.overflow_;
}

void DwgBits::PatchBit(std::size_t bit, bool value)
{
    // After these two calls a bit is either in a whole byte of the string or among the fewer than
    // eight still waiting.
    Unpad();
    Drain();
    const std::size_t whole = 8 * bytes_.size();
    if (bit < whole) {
        auto& b = reinterpret_cast<unsigned char&>(bytes_[bit / 8]);
        const unsigned mask = 0x80u >> (bit & 7);
        b = static_cast<unsigned char>(value ? (b | mask) : (b & ~mask));
        return;
    }
    // Waiting bits are numbered from the oldest, which sits highest in the word. The bit must
    // already have been written, or the shift would be negative.
    const std::uint64_t mask = std::uint64_t{1} << (pendingBits_ - 1 - static_cast<int>(bit - whole));
    pending_ = value ? (pending_ | mask) : (pending_ & ~mask);
}

void DwgBits::PatchRL(std::size_t bit, std::uint32_t value)
{
    Unpad();
    Drain();
    // When the field reaches into the waiting bits, it is patched bit by bit, in the same order in
    // which RL writes: low byte first, high bit first within a byte.
    if (bit + 32 > 8 * bytes_.size()) {
        for (int i = 0; i < 32; ++i)
            PatchBit(bit + static_cast<std::size_t>(i), (value >> (8 * (i / 8) + 7 - i % 8)) & 1);
        return;
    }
    const std::uint64_t bits = __builtin_bswap32(value);
    const std::size_t first = bit / 8;
    const int shift = static_cast<int>(bit & 7);
    std::uint64_t window = 0;
    // A 32-bit field that starts inside a byte touches five bytes. Bit 19 starts in byte 2 with
    // shift 3, so value and mask move up by 5 within the 40-bit window.
    for (int i = 0; i < 5; ++i)
        window = (window << 8) | (first + static_cast<size_t>(i) < bytes_.size()
                                      ? static_cast<unsigned char>(bytes_[first + static_cast<size_t>(i)]) : 0u);
    const std::uint64_t mask = std::uint64_t{0xFFFFFFFF} << (8 - shift);
    window = (window & ~mask) | (bits << (8 - shift));
    // Writes the window back from its last byte. A field that ends exactly at the end of the
    // string has no fifth byte, hence the bounds test.
    for (int i = 4; i >= 0; --i, window >>= 8)
        if (first + static_cast<size_t>(i) < bytes_.size())
            bytes_[first + static_cast<size_t>(i)] = static_cast<char>(window & 0xFF);
}

void DwgBits::Clear()
{
    bytes_.clear();
    pending_ = 0;
    pendingBits_ = 0;
    padded_ = false;
    bits_ = 0;
    overflow_ = false;
}

std::uint16_t DwgCrc(std::string_view bytes, std::uint16_t seed)
{
    // Eight tables, so that eight bytes cost eight lookups and one load.
    using Tables = std::array<std::array<std::uint16_t, 256>, 8>;
    static const Tables tables = [] {
        Tables t{};
        for (unsigned i = 0; i < 256; ++i) {
            unsigned crc = i;
            for (int k = 0; k < 8; ++k)
                crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
            t[0][i] = static_cast<std::uint16_t>(crc);
        }
        // Entry t[k][i] is the checksum of byte i followed by k zero bytes, so the shares of eight
        // bytes can be looked up apart and combined with XOR.
        for (unsigned i = 0; i < 256; ++i)
            for (size_t k = 1; k < 8; ++k)
                t[k][i] = static_cast<std::uint16_t>((t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF]);
        return t;
    }();
    std::uint64_t crc = seed;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t n = bytes.size();
    for (; n >= 8; n -= 8, p += 8) {
        std::uint64_t word = 0;
        // Puts the first byte lowest whatever the machine's byte order, so the XOR with the 16-bit
        // checksum meets the first two bytes. The first byte has seven behind it and therefore
        // uses table 7.
        for (int i = 7; i >= 0; --i)
            word = (word << 8) | p[i];
        word ^= crc;
        crc = tables[7][word & 0xFF] ^ tables[6][(word >> 8) & 0xFF] ^ tables[5][(word >> 16) & 0xFF] ^
              tables[4][(word >> 24) & 0xFF] ^ tables[3][(word >> 32) & 0xFF] ^ tables[2][(word >> 40) & 0xFF] ^
              tables[1][(word >> 48) & 0xFF] ^ tables[0][word >> 56];
    }
    // Takes the up to seven bytes left over singly. Nothing is inverted at the end, so a result
    // can serve as the seed for the bytes that follow.
    for (; n > 0; --n, ++p)
        crc = (crc >> 8) ^ tables[0][(crc ^ *p) & 0xFF];
    return static_cast<std::uint16_t>(crc);
}

namespace {

// Units of 7 or 15 bits, low first, each with a high bit that says another follows.
void AppendModular(std::string& out, std::uint64_t value, int unitBytes)
{
    const int bits = 8 * unitBytes - 1;
    // The body runs at least once, so zero still yields one unit. With 7-bit units 300 becomes AC
    // 02; with 15-bit units it fits in one, stored as 2C 01.
    do {
        std::uint64_t unit = value & ((std::uint64_t{1} << bits) - 1);
        value >>= bits;
        if (value != 0)
            unit |= std::uint64_t{1} << bits;
        AppendLE(out, unit, unitBytes);
    } while (value != 0);
}

}  // namespace

void AppendModularChar(std::string& out, std::uint64_t value) { AppendModular(out, value, 1); }

void AppendModularShort(std::string& out, std::uint32_t value) { AppendModular(out, value, 2); }

void AppendSignedModularChar(std::string& out, std::int64_t value)
{
    // The last byte carries the sign in its bit 6, so it holds six bits.
    std::uint64_t rest = static_cast<std::uint64_t>(value < 0 ? -value : value);
    for (;;) {
        // The limit is 0x40, not 0x80, because bit 6 is needed for the sign: -5 is the single byte
        // 45. A magnitude of 100 does not fit, so 100 becomes E4 00 and -100 becomes E4 40.
        if (rest < 0x40) {
            out.push_back(static_cast<char>(rest | (value < 0 ? 0x40 : 0)));
            return;
        }
        out.push_back(static_cast<char>((rest & 0x7F) | 0x80));
        rest >>= 7;
    }
}

void AppendLE(std::string& out, std::uint64_t value, int bytes)
{
    // Low byte first. Bits of the value above the requested bytes are dropped without notice.
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace cad
