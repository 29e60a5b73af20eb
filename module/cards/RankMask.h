#pragma once
// A set of ranks (library-internal).

#include "cards/Ranks.h"

#include <bit>
#include <cstdint>

namespace VestranoFunc::Detail {

// Bit r stands for rank r (Ranks.h): the ace is bit 0, the king bit 12, the small and big
// jokers bits 13 and 14; bit 15 is never set. Iterating visits the ranks lowest first.
class RankMask final {
public:
    class Iterator {
    public:
        constexpr explicit Iterator(unsigned left)
            : m_left(left) {}
        constexpr int operator*() const { return std::countr_zero(m_left); }
        constexpr Iterator &operator++() {
            m_left &= m_left - 1;
            return *this;
        }
        constexpr bool operator==(const Iterator &) const = default;

    private:
        unsigned m_left;
    };

    constexpr RankMask() = default;
    static constexpr RankMask Of(int rank) {
        return RankMask(static_cast<std::uint16_t>(1u << rank));
    }

    constexpr bool Has(int rank) const { return (m_bits >> rank & 1u) != 0; }
    constexpr bool Empty() const { return m_bits == 0; }
    constexpr int Size() const { return std::popcount(static_cast<unsigned>(m_bits)); }
    // Lowest and Highest are for a set that is not empty.
    constexpr int Lowest() const { return std::countr_zero(static_cast<unsigned>(m_bits)); }
    constexpr int Highest() const { return std::bit_width(static_cast<unsigned>(m_bits)) - 1; }
    constexpr bool Intersects(RankMask other) const { return (m_bits & other.m_bits) != 0; }
    constexpr bool Within(RankMask other) const { return (m_bits & ~other.m_bits) == 0; }
    // True when the ranks are consecutive numbers (and the set not empty).
    constexpr bool IsConsecutive() const {
        if (m_bits == 0)
            return false;
        const unsigned shifted = static_cast<unsigned>(m_bits) >> Lowest();
        return (shifted & (shifted + 1)) == 0;
    }

    constexpr RankMask With(int rank) const { return *this | Of(rank); }
    constexpr RankMask Without(int rank) const { return Minus(Of(rank)); }
    constexpr RankMask WithoutLowest() const {
        return RankMask(static_cast<std::uint16_t>(m_bits & (m_bits - 1)));
    }
    constexpr RankMask Minus(RankMask other) const {
        return RankMask(static_cast<std::uint16_t>(m_bits & ~other.m_bits));
    }
    constexpr RankMask operator|(RankMask other) const {
        return RankMask(static_cast<std::uint16_t>(m_bits | other.m_bits));
    }
    constexpr RankMask operator&(RankMask other) const {
        return RankMask(static_cast<std::uint16_t>(m_bits & other.m_bits));
    }
    constexpr RankMask &operator|=(RankMask other) { return *this = *this | other; }
    constexpr bool operator==(const RankMask &) const = default;

    constexpr Iterator begin() const { return Iterator(m_bits); }
    constexpr Iterator end() const { return Iterator(0); }

private:
    constexpr explicit RankMask(std::uint16_t bits)
        : m_bits(bits) {}

    std::uint16_t m_bits = 0;
};

inline constexpr RankMask JokerRanks = RankMask::Of(SmallJokerRank) | RankMask::Of(BigJokerRank);

} // namespace VestranoFunc::Detail
