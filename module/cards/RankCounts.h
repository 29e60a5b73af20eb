#pragma once
// How many cards of each rank a multiset holds (library-internal).

#include "cards/PackedCounts.h"
#include "cards/RankMask.h"

#include <array>
#include <cstdint>

namespace VestranoFunc::Detail {

// One int a rank, indexed by the rank number (Ranks.h: ace first, the jokers last), and
// their total. Ints rather than bytes: a byte store may alias the total, and the compiler
// then writes the total back after every card counted, which the joker search feels. A
// string's letters only (CountLetters) leave the jokers at 0.
class RankCounts final {
public:
    constexpr int operator[](int rank) const { return m_count[rank]; }
    constexpr int Total() const { return m_total; }

    constexpr void Add(int rank, int times = 1) {
        m_count[rank] += times;
        m_total += times;
    }
    constexpr void Remove(int rank, int times = 1) { Add(rank, -times); }

    constexpr RankMask Present() const {
        RankMask present;
        for (int rank = 0; rank < RankCount; ++rank)
            present |= m_count[rank] > 0 ? RankMask::Of(rank) : RankMask();
        return present;
    }
    constexpr int Longest() const {
        int longest = 0;
        for (const int count : m_count)
            longest = count > longest ? count : longest;
        return longest;
    }

    // The counts of ace .. king only.
    constexpr RankCounts Letters() const {
        RankCounts letters = *this;
        for (int rank = LetterCount; rank < RankCount; ++rank)
            letters.Remove(rank, m_count[rank]);
        return letters;
    }
    // The counts of ace .. king, a count above most (at most 15) taken as most.
    constexpr PackedCounts Packed(int most = 15) const {
        PackedCounts packed;
        for (int rank = 0; rank < LetterCount; ++rank)
            packed += PackedCounts::Of(rank, m_count[rank] < most ? m_count[rank] : most);
        return packed;
    }
    static constexpr RankCounts FromPacked(PackedCounts packed) {
        RankCounts counts;
        for (int rank = 0; rank < LetterCount; ++rank)
            counts.Add(rank, packed.Count(rank));
        return counts;
    }

private:
    std::array<int, RankCount> m_count{};
    int m_total = 0;
};

} // namespace VestranoFunc::Detail
