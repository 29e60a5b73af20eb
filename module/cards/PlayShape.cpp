/*
 * Works out a play's type and deciding rank from rank counts alone, and ranks one play against
 * another. Both ShapeOf overloads produce counts and a mask of the ranks present, then pass them
 * to Classify. Classify sizes every rank group, then picks a type from the number of groups and
 * the card total, using IsRun for sequences and RunTop for their key. Compare works only on the
 * shapes that result.
 */
#include "cards/PlayShape.h"

#include "cards/CardTables.h"

#include <array>

namespace VestranoFunc::Detail {

// Stops at the first byte that is not a card, so counts may already hold the cards before it. An
// empty string gives true.
bool CountRanks(std::string_view cards, RankCounts &counts) {
    for (const char c : cards) {
        const std::uint8_t rank = Tables::At(Tables::CardRanks, c);
        if (rank == Tables::NoRank)
            return false;
        counts.Add(rank);
    }
    return true;
}

// With a 2 among its ranks a run's groups are ordered king down to ace (ace low),
// otherwise ace first.
char RunTop(RankMask mask) {
    // Example: ranks A K Q J 10 give 'A'; ranks A 2 3 4 5 give the letter of rank 4, the highest
    // rank number.
    if (mask.Has(AceRank) && !mask.Has(TwoRank))
        return 'A';
    return Tables::RankLetterOfRank[mask.Highest()];
}

bool IsRun(RankMask mask) {
    if (mask.Empty() || mask.Intersects(JokerRanks))
        return false;
    // Without a 2 the ace sits above the king, where no other rank of a run is.
    constexpr int AboveKing = KingRank + 1;
    // Jokers were rejected above, so bit 13 is free. Example: A K Q J 10 are bits 0, 9..12, which
    // become 9..13 and are consecutive. A 2 3 are bits 0..2, already consecutive.
    if (!mask.Has(TwoRank) && mask.Has(AceRank))
        mask = mask.Without(AceRank).With(AboveKing);
    return mask.IsConsecutive();
}

namespace {

// The shape of the cards counted; present holds every rank counted. Inlined into both
// callers, so that a string's counts, just written, are read where they lie.
[[gnu::always_inline]] inline PlayShape Classify(const RankCounts &count, RankMask present) {
    const int n = count.Total();
    PlayShape shape;
    shape.Size = n;
    shape.HasTwo = count[TwoRank] > 0;
    // Type stays ptInvalid, but Size and HasTwo are still filled in.
    if (n <= 0 || n > static_cast<int>(MaxPlaySize))
        return shape;
    int groups = 0;
    int longest = 0;
    int pairCount = 0;
    int tripleCount = 0;
    RankMask pairs;
    RankMask triples;
    for (const int rank : present) {
        const int cards = count[rank];
        ++groups;
        longest = cards > longest ? cards : longest;
        if (cards == 2) {
            pairs |= RankMask::Of(rank);
            ++pairCount;
        } else if (cards == 3) {
            triples |= RankMask::Of(rank);
            ++tripleCount;
        }
    }
    // Returns a copy of shape once Type and Key are set.
    const auto set = [&shape](TPlayType type, char key) {
        shape.Type = type;
        shape.Key = key;
        return shape;
    };
    // "k groups, first m": the longest group has m cards and k of them make up all n.
    const auto allOf = [&](int k, int m) {
        return groups == k && longest == m;
    };
    const auto run = [&](int k, int m) {
        return allOf(k, m) && IsRun(present);
    };
    // Each triple needs a matching pair, and both the triples and the pairs must form runs.
    // Example: 10 cards as 3 3 2 2 make 4 groups.
    const auto triplesWithPairs = [&](int k) {
        return groups == k && longest == 3 && tripleCount == pairCount && IsRun(triples) &&
               IsRun(pairs);
    };
    if (groups == 1) {
        const char letter = Tables::RankLetterOfRank[present.Lowest()];
        switch (n) {
        case 1:
            return set(ptSingle, letter);
        case 2:
            return set(ptPair, letter);
        case 3:
            return set(ptTriple, letter);
        default:
            // A single rank of 4 to 12 cards is a bomb. Beyond 12 cards it is no play.
            return n <= 12 ? set(ptBomb, letter) : shape;
        }
    }
    switch (n) {
    case 4:
        if (count[SmallJokerRank] == 2 && count[BigJokerRank] == 2)
            return set(ptRocket, '1');
        break;
    case 5:
        // Two groups whose longest is 3 must be 3 + 2, because the total is 5.
        if (allOf(2, 3))
            return set(ptTripleWithPair, Tables::RankLetterOfRank[triples.Lowest()]);
        // Five groups in five cards means five different single ranks.
        if (run(5, 1))
            return set(ptStraight, RunTop(present));
        return shape;
    case 10:
        if (triplesWithPairs(4))
            return set(ptTriplesWithPairs, RunTop(triples));
        break;
    case 15:
        if (run(5, 3))
            return set(ptTripleRun, RunTop(present));
        if (triplesWithPairs(6))
            return set(ptTriplesWithPairs, RunTop(triples));
        return shape;
    case 20:
        if (run(10, 2))
            return set(ptPairRun, RunTop(present));
        if (triplesWithPairs(8))
            return set(ptTriplesWithPairs, RunTop(triples));
        return shape;
    case 25:
        if (triplesWithPairs(10))
            return set(ptTriplesWithPairs, RunTop(triples));
        return shape;
    default:
        break;
    }
    // If groups is n/2 and the longest group is 2, every group must hold exactly two cards.
    // Example: 6 cards are 3 pairs, and 4 cards are 2 pairs. The triple test works the same way.
    if (n % 2 == 0 && n <= 26 && run(n / 2, 2))
        return set(ptPairRun, RunTop(present));
    if (n % 3 == 0 && n >= 6 && run(n / 3, 3))
        return set(ptTripleRun, RunTop(present));
    return shape;
}

} // namespace

PlayShape ShapeOf(const RankCounts &counts) {
    return Classify(counts, counts.Present());
}

PlayShape ShapeOf(std::string_view cards) {
    if (cards.empty() || cards.size() > MaxPlaySize)
        return {};
    RankCounts counts;
    RankMask present;
    for (const char c : cards) {
        const std::uint8_t rank = Tables::At(Tables::CardRanks, c);
        if (rank == Tables::NoRank)
            return {};
        counts.Add(rank);
        // Fills the mask in the same pass, so Present does not have to scan the counts again.
        present |= RankMask::Of(rank);
    }
    return Classify(counts, present);
}

int Compare(const PlayShape &play, const PlayShape &previous) {
    if (play.Type == ptInvalid)
        return 0;
    if (play.Type == ptRocket)
        return 99;
    if (play.Type == previous.Type) {
        // A bomb with more cards beats one with fewer, whatever the rank. Bombs of equal size fall
        // through to the key.
        if (play.Type == ptBomb && play.Size > previous.Size)
            return 1;
        if (play.Size != previous.Size)
            return 0;
        const bool sequence = play.Type >= ptStraight && play.Type <= ptTriplesWithPairs;
        // If either play holds a 2, both keys are read in the ace-low order.
        const auto &positions = sequence && (play.HasTwo || previous.HasTwo)
                                    ? Tables::RunOrderPositions
                                    : Tables::RankOrderPositions;
        // Positive when play's key lies earlier in the table than previous's.
        return Tables::At(positions, previous.Key) - Tables::At(positions, play.Key);
    }
    // Nothing beats a rocket, not even a bomb.
    if (play.Type == ptBomb && previous.Type != ptRocket)
        return 1;
    // A non-bomb never beats a bomb. Other differing types do not meet.
    if (previous.Type == ptBomb)
        return -1;
    return 0;
}

} // namespace VestranoFunc::Detail
