#pragma once
// What the rules need to know of a set of cards, taken from its rank counts alone: suits
// and the order of the cards never change a play's type or strength (library-internal).

#include "cards/RankCounts.h"
#include "cards/RankMask.h"
#include "cards/Ranks.h"
#include "cards/VestranoFunc.h"

#include <array>
#include <string_view>

namespace VestranoFunc::Detail {

// Counts the ranks of cards; false when a byte is not a card code.
bool CountRanks(std::string_view cards, RankCounts &counts);

struct PlayShape {
    TPlayType Type = ptInvalid;
    int Size = 0;
    // The rank letter that decides between two plays of one type and size.
    char Key = 0;
    bool HasTwo = false;
};

PlayShape ShapeOf(const RankCounts &counts);
// Invalid for the empty string, for too many cards and for any byte that is not a card.
PlayShape ShapeOf(std::string_view cards);
// Positive when play beats previous; both must be valid shapes of non-empty strings.
int Compare(const PlayShape &play, const PlayShape &previous);
// True when the ranks are consecutive in sequence order: ace high
// unless a 2 is among them, then ace low. Jokers never are.
bool IsRun(RankMask mask);
// The strongest rank letter of a run of these ranks, as the groups are ordered.
char RunTop(RankMask mask);

// The ranks of `length` consecutive positions of RunOrder from the 1-based `start`.
constexpr RankMask ComputeRunWindow(int start, int length) {
    RankMask mask;
    for (int position = start; position < start + length && position <= RunPositions; ++position)
        mask |= RankMask::Of(RankAtPosition(position));
    return mask;
}

inline constexpr auto RunWindows = [] {
    std::array<std::array<RankMask, RunPositions + 1>, RunPositions + 1> table{};
    for (int start = 1; start <= RunPositions; ++start) {
        for (int length = 0; length <= RunPositions; ++length)
            table[start][length] = ComputeRunWindow(start, length);
    }
    return table;
}();

// Same as ComputeRunWindow for start 1..14 and length 0..14, from the table.
inline RankMask RunWindow(int start, int length) {
    return RunWindows[start][length];
}

} // namespace VestranoFunc::Detail
