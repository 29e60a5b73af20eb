#pragma once
// Counts of the positions of RunOrder in one integer (library-internal).

#include "cards/PackedCounts.h"
#include "cards/Ranks.h"

#include <bit>
#include <cstdint>

namespace VestranoFunc::Detail {

// A digit of base four (a count 0..3) for each position 1..14 of RunOrder (Ranks.h): the
// digit of position p in bits 2(p - 1) and 2(p - 1) + 1, so later positions weigh more and
// two values compare as the numbers of their digits read from position 14 down. A set of
// positions is the same value with digits 0 and 1. The ace has two positions; a value holds
// it at one of them. Iterating a set visits its positions lowest first.
class PositionDigits final {
public:
    class Iterator {
    public:
        constexpr explicit Iterator(std::uint32_t left)
            : m_left(left) {}
        constexpr int operator*() const { return PositionOfBit(std::countr_zero(m_left)); }
        constexpr Iterator &operator++() {
            m_left &= m_left - 1;
            return *this;
        }
        constexpr bool operator==(const Iterator &) const = default;

    private:
        std::uint32_t m_left;
    };

    constexpr PositionDigits() = default;
    // The counts of two .. king at their positions, each at most 3; the ace, which has two
    // positions, is left for WithDigit.
    static constexpr PositionDigits FromCounts(PackedCounts counts) {
        // Rank r, 1..12, is digit r - 1 once the ace's is dropped; reversed among sixteen
        // digits it is digit 16 - r, which three digits down is its position's, 13 - r.
        return PositionDigits(ReversedDigits(TwoBitsARank(counts.Bits()) >> 2) >> 6);
    }
    static constexpr PositionDigits Position(int position) {
        return PositionDigits(std::uint32_t{1} << DigitShift(position));
    }
    // The set of positions first .. last; empty when first > last.
    static constexpr PositionDigits Span(int first, int last) {
        if (first > last)
            return {};
        const std::uint32_t below = (std::uint32_t{1} << DigitShift(first)) - 1;
        const std::uint32_t upTo = (std::uint32_t{1} << DigitShift(last + 1)) - 1;
        return PositionDigits(upTo & ~below & LowBits);
    }

    constexpr int Digit(int position) const {
        return static_cast<int>(m_bits >> DigitShift(position) & 3u);
    }
    constexpr int Sum() const {
        std::uint32_t x = (m_bits & 0x33333333u) + (m_bits >> 2 & 0x33333333u);
        x = (x & 0x0F0F0F0Fu) + (x >> 4 & 0x0F0F0F0Fu);
        return static_cast<int>(x * 0x01010101u >> 24);
    }
    constexpr bool Empty() const { return m_bits == 0; }
    // First and Last: the lowest and highest position whose digit is not 0, of a value that
    // is not 0.
    constexpr int First() const { return PositionOfBit(std::countr_zero(Held().m_bits)); }
    constexpr int Last() const { return PositionOfBit(std::bit_width(Held().m_bits) - 1); }

    // The positions whose digit is not 0, and those whose digit is digit (1..3).
    constexpr PositionDigits Held() const {
        return PositionDigits((m_bits | m_bits >> 1) & LowBits);
    }
    constexpr PositionDigits Where(int digit) const {
        const std::uint32_t low = m_bits & LowBits;
        const std::uint32_t high = m_bits >> 1 & LowBits;
        return PositionDigits((digit & 1 ? low : ~low) & (digit & 2 ? high : ~high) & LowBits);
    }
    // Of a set: digit at each of its positions.
    constexpr PositionDigits Times(int digit) const {
        return PositionDigits(m_bits * static_cast<std::uint32_t>(digit));
    }
    // The digits at the positions of a set, 0 elsewhere.
    constexpr PositionDigits At(PositionDigits set) const {
        return PositionDigits(m_bits & set.Times(3).m_bits);
    }
    // digit added at a position whose digit is 0.
    constexpr PositionDigits WithDigit(int position, int digit) const {
        return *this + Position(position).Times(digit);
    }

    // Sets: the positions of a set that another lacks; the union; the intersection.
    constexpr PositionDigits Minus(PositionDigits set) const {
        return PositionDigits(m_bits & ~set.Times(3).m_bits);
    }
    constexpr bool Intersects(PositionDigits other) const { return (m_bits & other.m_bits) != 0; }
    constexpr bool Within(PositionDigits set) const { return Minus(set).Empty(); }
    constexpr PositionDigits operator|(PositionDigits other) const {
        return PositionDigits(m_bits | other.m_bits);
    }
    constexpr PositionDigits operator&(PositionDigits other) const {
        return PositionDigits(m_bits & other.m_bits);
    }
    // Digit by digit, for digits that stay within 0..3.
    constexpr PositionDigits operator+(PositionDigits other) const {
        return PositionDigits(m_bits + other.m_bits);
    }
    constexpr PositionDigits operator-(PositionDigits other) const {
        return PositionDigits(m_bits - other.m_bits);
    }
    constexpr auto operator<=>(const PositionDigits &) const = default;

    constexpr Iterator begin() const { return Iterator(m_bits); }
    constexpr Iterator end() const { return Iterator(0); }

private:
    // The low bit of every position's digit.
    static constexpr std::uint32_t LowBits = 0x5555555u;

    static constexpr int DigitShift(int position) { return 2 * (position - 1); }
    static constexpr int PositionOfBit(int bit) { return bit / 2 + 1; }

    // Counts of at most three, four bits a rank, made two bits a rank.
    static constexpr std::uint32_t TwoBitsARank(std::uint64_t x) {
        x = (x | x >> 2) & 0x0F0F0F0F0F0F0F0Full;
        x = (x | x >> 4) & 0x00FF00FF00FF00FFull;
        x = (x | x >> 8) & 0x0000FFFF0000FFFFull;
        return static_cast<std::uint32_t>(x | x >> 16);
    }
    // The sixteen two-bit digits of x in the reverse order.
    static constexpr std::uint32_t ReversedDigits(std::uint32_t x) {
        x = (x >> 2 & 0x33333333u) | (x & 0x33333333u) << 2;
        x = (x >> 4 & 0x0F0F0F0Fu) | (x & 0x0F0F0F0Fu) << 4;
        x = (x >> 8 & 0x00FF00FFu) | (x & 0x00FF00FFu) << 8;
        return x >> 16 | x << 16;
    }

    constexpr explicit PositionDigits(std::uint32_t bits)
        : m_bits(bits) {}

    std::uint32_t m_bits = 0;
};

} // namespace VestranoFunc::Detail
