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
    return value == 0 ? 0.0 : value;
}

}  // namespace

void DwgBits::Put(std::uint64_t value, int count)
{
    while (count > 0) {
        const int used = static_cast<int>(bits_ & 7);
        if (used == 0)
            bytes_.push_back('\0');
        const int take = std::min(8 - used, count);
        const unsigned chunk = static_cast<unsigned>((value >> (count - take)) & ((1u << take) - 1));
        bytes_.back() = static_cast<char>(static_cast<unsigned char>(bytes_.back()) | (chunk << (8 - used - take)));
        bits_ += static_cast<std::size_t>(take);
        count -= take;
    }
}

void DwgBits::RS(unsigned value)
{
    RC(value);
    RC(value >> 8);
}

void DwgBits::RL(std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        RC(value >> (8 * i));
}

void DwgBits::RD(double value)
{
    const std::uint64_t bits = DoubleBits(Clean(value, overflow_));
    for (int i = 0; i < 8; ++i)
        RC(static_cast<unsigned>(bits >> (8 * i)));
}

void DwgBits::BS(int value)
{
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
    if (v == d) {
        BB(0);
    } else if ((v >> 32) == (d >> 32)) {
        BB(1);
        for (int i = 0; i < 4; ++i)
            RC(byte(i));
    } else if ((v >> 48) == (d >> 48)) {
        BB(2);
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
    BS(static_cast<int>(bytes.size()));
    Raw(bytes);
}

void DwgBits::H(unsigned code, std::uint32_t handle)
{
    int length = 0;
    for (std::uint32_t rest = handle; rest != 0; rest >>= 8)
        ++length;
    RC((code << 4) | static_cast<unsigned>(length));
    for (int i = length - 1; i >= 0; --i)
        RC(handle >> (8 * i));
}

void DwgBits::Raw(std::string_view bytes)
{
    if ((bits_ & 7) == 0) {
        bytes_.append(bytes);
        bits_ += 8 * bytes.size();
        return;
    }
    for (char c : bytes)
        RC(static_cast<unsigned char>(c));
}

void DwgBits::Append(const DwgBits& other)
{
    const std::size_t whole = other.bits_ / 8;
    Raw(std::string_view(other.bytes_).substr(0, whole));
    const int rest = static_cast<int>(other.bits_ & 7);
    if (rest > 0)
        Put(static_cast<unsigned char>(other.bytes_[whole]) >> (8 - rest), rest);
    overflow_ = overflow_ || other.overflow_;
}

void DwgBits::PatchBit(std::size_t bit, bool value)
{
    auto& b = reinterpret_cast<unsigned char&>(bytes_[bit / 8]);
    const unsigned mask = 0x80u >> (bit & 7);
    b = static_cast<unsigned char>(value ? (b | mask) : (b & ~mask));
}

void DwgBits::PatchRL(std::size_t bit, std::uint32_t value)
{
    for (int i = 0; i < 32; ++i) {
        // Raw longs are little endian bytes, each written high bit first.
        const int byte = i / 8, inByte = i % 8;
        PatchBit(bit + static_cast<std::size_t>(i), (value >> (8 * byte + 7 - inByte)) & 1);
    }
}

void DwgBits::Clear()
{
    bytes_.clear();
    bits_ = 0;
    overflow_ = false;
}

std::uint16_t DwgCrc(std::string_view bytes, std::uint16_t seed)
{
    static const std::array<std::uint16_t, 256> table = [] {
        std::array<std::uint16_t, 256> t{};
        for (unsigned i = 0; i < 256; ++i) {
            unsigned crc = i;
            for (int k = 0; k < 8; ++k)
                crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
            t[i] = static_cast<std::uint16_t>(crc);
        }
        return t;
    }();
    unsigned crc = seed;
    for (char c : bytes)
        crc = (crc >> 8) ^ table[(crc ^ static_cast<unsigned char>(c)) & 0xFF];
    return static_cast<std::uint16_t>(crc);
}

namespace {

// Units of 7 or 15 bits, low first, each with a high bit that says another follows.
void AppendModular(std::string& out, std::uint64_t value, int unitBytes)
{
    const int bits = 8 * unitBytes - 1;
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
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace cad
