#pragma once
// The ranks as the rules number them (library-internal). Every encoding of a multiset of
// cards in this library indexes by this number: RankCounts, RankMask, PackedCounts, and by
// way of the run positions, PositionDigits.

#include <cstddef>

namespace VestranoFunc::Detail {

// 0 ace, 1 two .. 12 king (the rank letters "A".."M"), 13 small joker, 14 big joker.
inline constexpr int RankCount = 15;
// The ranks that have a rank letter and take part in runs: ace .. king.
inline constexpr int LetterCount = 13;
inline constexpr int AceRank = 0;
inline constexpr int TwoRank = 1;
inline constexpr int KingRank = 12;
inline constexpr int SmallJokerRank = 13;
inline constexpr int BigJokerRank = 14;
// More cards than this are never one play.
inline constexpr std::size_t MaxPlaySize = 27;

// Positions 1..14 of RunOrder: the ace high at 1, the king at 2 down to the two at 13, the
// ace low at 14.
inline constexpr int RunPositions = 14;

// The rank (0 ace .. 12 king) at a position of RunOrder.
constexpr int RankAtPosition(int position) {
    return position == 1 || position == RunPositions ? AceRank : RunPositions - position;
}

} // namespace VestranoFunc::Detail
