#pragma once
// The bit codes of DWG release 2000: a growing stream of bits written most
// significant first, with the compressed forms of short, long and double
// values, handle references and strings, and the CRC and modular numbers that
// the sections around the bit streams use. Multi-byte raw values are little
// endian. A double that is not finite is written as 0 and remembered, so
// that the caller can take back what it wrote.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cad {

class DwgBits {
public:
    // Handle reference codes.
    static constexpr unsigned SOFT_OWNER = 2, HARD_OWNER = 3, SOFT_POINTER = 4, HARD_POINTER = 5;

    void B(bool bit) { Put(bit ? 1 : 0, 1); }
    void BB(unsigned code) { Put(code & 3, 2); }
    void RC(unsigned value) { Put(value & 0xFF, 8); }
    void RS(unsigned value);
    void RL(std::uint32_t value);
    void RD(double value);
    void BS(int value);
    void BL(std::int64_t value);
    void BD(double value);
    void DD(double value, double fallback);
    void BT(double thickness) { thickness == 0 ? B(true) : (B(false), BD(thickness)); }
    // An extrusion along +z, the only one the drawing uses.
    void BE() { B(true); }
    void TV(std::string_view bytes);
    void H(unsigned code, std::uint32_t handle);
    void CMC(int index) { BS(index); }
    void Raw(std::string_view bytes);
    void Put(std::uint64_t value, int count);

    // Bits of another stream, in order, from this stream's current bit on.
    void Append(const DwgBits& other);
    void PatchRL(std::size_t bit, std::uint32_t value);
    void PatchBit(std::size_t bit, bool value);

    std::size_t BitCount() const { return bits_; }
    // The bytes so far; the last one is padded with zero bits.
    const std::string& Bytes() const;
    bool Overflowed() const { return overflow_; }
    void Clear();

private:
    void Drain() const;
    void Unpad() const;

    // Whole bytes, then up to 31 bits waiting in `pending_` (low bits), so
    // that most values cost a shift and no loop; Bytes() pads the last byte
    // until more bits come.
    mutable std::string bytes_;
    mutable std::uint64_t pending_ = 0;
    mutable int pendingBits_ = 0;
    mutable bool padded_ = false;
    std::size_t bits_ = 0;
    bool overflow_ = false;
};

// The CRC the format puts behind its sections and objects (CRC-16, reflected
// polynomial 0xA001), continued from `seed`.
std::uint16_t DwgCrc(std::string_view bytes, std::uint16_t seed);

// Modular numbers of the object map and object sizes.
void AppendModularChar(std::string& out, std::uint64_t value);
void AppendSignedModularChar(std::string& out, std::int64_t value);
void AppendModularShort(std::string& out, std::uint32_t value);
void AppendLE(std::string& out, std::uint64_t value, int bytes);

}  // namespace cad
