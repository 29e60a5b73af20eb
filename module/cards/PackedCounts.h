#pragma once
// Counts of the ranks ace .. king in one integer (library-internal).

#include "cards/Ranks.h"

#include <cstdint>

namespace VestranoFunc::Detail {

// Four bits a rank (Ranks.h), the ace lowest: the count of rank r sits in bits 4r .. 4r + 3,
// so the thirteen ranks take bits 0 .. 51 and bits 60 .. 63 are free for a tag (Key). A
// count is 0..15; as long as every count stays in that range, whole multisets add,
// subtract and compare as one integer.
class PackedCounts final {
public:
    constexpr PackedCounts() = default;
    static constexpr PackedCounts Of(int rank, int count) {
        return PackedCounts(static_cast<std::uint64_t>(count) << (BitsARank * rank));
    }

    constexpr int Count(int rank) const {
        return static_cast<int>(m_bits >> (BitsARank * rank) & CountMask);
    }
    constexpr bool Empty() const { return m_bits == 0; }
    // The counts with a tag of 0..15 in the free bits: a key for a table of results.
    constexpr std::uint64_t Key(int tag) const {
        return m_bits | static_cast<std::uint64_t>(tag) << TagShift;
    }
    // The bits as laid out above, for conversions to the other encodings.
    constexpr std::uint64_t Bits() const { return m_bits; }

    constexpr PackedCounts operator+(PackedCounts other) const {
        return PackedCounts(m_bits + other.m_bits);
    }
    constexpr PackedCounts operator-(PackedCounts other) const {
        return PackedCounts(m_bits - other.m_bits);
    }
    constexpr PackedCounts &operator+=(PackedCounts other) { return *this = *this + other; }
    constexpr PackedCounts &operator-=(PackedCounts other) { return *this = *this - other; }
    constexpr bool operator==(const PackedCounts &) const = default;

private:
    static constexpr int BitsARank = 4;
    static constexpr std::uint64_t CountMask = 15;
    static constexpr int TagShift = 60;

    constexpr explicit PackedCounts(std::uint64_t bits)
        : m_bits(bits) {}

    std::uint64_t m_bits = 0;
};

} // namespace VestranoFunc::Detail
