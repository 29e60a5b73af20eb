// Joker substitution: the plays a selection holding jokers can stand for.

#include "cards/CardTables.h"
#include "cards/JokerSearch.h"
#include "cards/PositionDigits.h"
#include "cards/VestranoFunc.h"

#include <algorithm>

namespace VestranoFunc {

using namespace Tables;
using Detail::CardWord;
using Detail::PackedCounts;
using Detail::PlayShape;
using Detail::PositionDigits;
using Detail::RankCounts;

namespace {

using Detail::LetterCount;
constexpr int RunLength = Detail::RunPositions;
constexpr int MaxJokersInTriplesWithPairs = 3;

using Detail::RankAtPosition;

std::string Completed(std::string_view core, int length, int times, int jokers) {
    const RankCounts have = Detail::CountLetters(core);
    const int start = Detail::FirstFittingWindow(length, times, have, jokers);
    if (start == 0)
        return {};
    std::string filled(core);
    Detail::AppendMissing(start, length, times, have, filled);
    return filled;
}

// ---- Triples with pairs ------------------------------------------------------------------

// The ranks the search starts from: the core's letters from the king down, at most three
// of each, its aces last (with a fourth to sixth ace also standing before the king).
struct SearchBase {
    RankCounts Counts;
    int Start = 0;
    int End = 0;
};

bool MakeSearchBase(const RankCounts &have, SearchBase &base) {
    const int aces = have[0];
    const int topAces = std::clamp(aces - 3, 0, 3);
    const int bottomAces = std::min(aces, 3);
    int highest = -1; // highest non-ace rank present
    int lowest = -1;
    for (int rank = 1; rank < LetterCount; ++rank) {
        base.Counts.Add(rank, std::min(have[rank], 3));
        if (base.Counts[rank] > 0) {
            highest = rank;
            lowest = lowest < 0 ? rank : lowest;
        }
    }
    base.Counts.Add(0, topAces + bottomAces);
    if (base.Counts.Total() == 0)
        return false;
    const auto positionOf = [](int rank) {
        return rank == 0 ? 1 : RunLength - rank;
    };
    const int top = topAces > 0 || highest < 0 ? 1 : positionOf(highest);
    const int bottom = bottomAces > 0 ? 1 : positionOf(lowest);
    base.Start = std::max(top - 1, 1);
    base.End = std::min(bottom + 1, RunLength);
    if (base.End <= 2)
        base.End = RunLength;
    return true;
}

// The search following a play: which tests are accepted depends on the play to beat.
class TriplesWithPairsSearch {
public:
    TriplesWithPairsSearch(const SearchBase &base, const PlayShape *previous, int jokers)
        : m_base(base)
        , m_previous(previous)
        , m_jokers(jokers) {}

    // The substituted positions of the last accepted test in loop order, if any.
    CardWord Run() {
        if (!ChooseCountRule())
            return {};
        // Only ranks that may take a substituted letter are searched over. The loops run
        // over positions, so the last accepted test has the most letters at the lowest
        // position, then at the next lowest and so on: searching the positions from the
        // bottom, most letters first, the first accepted test is that one.
        for (int position = RunLength; position >= 1; --position) {
            const int rank = RankAtPosition(position);
            if (rank == 0 && position != LatestPosition(0))
                continue;
            m_available[rank] = IsAvailable(rank);
            m_minimum[rank] = MinimumAdded(rank);
            if (m_minimum[rank] < 0)
                return {};
            if (m_available[rank] && TakesALetter(rank))
                m_choices[m_choiceCount++] = rank;
            else if (m_minimum[rank] > 0)
                return {};
        }
        m_suffixMinimum[m_choiceCount] = 0;
        for (int i = m_choiceCount; i-- > 0;)
            m_suffixMinimum[i] = m_suffixMinimum[i + 1] + m_minimum[m_choices[i]];
        if (m_suffixMinimum[0] > m_jokers)
            return {};
        Visit(0, m_jokers);
        return m_found;
    }

private:
    // A position of each rank inside the search window, the latest one for the ace.
    int LatestPosition(int rank) const {
        if (rank != 0)
            return RunLength - rank;
        return m_base.End == RunLength ? RunLength : 1;
    }

    bool IsAvailable(int rank) const {
        if (rank == 0)
            return m_base.Start == 1 || m_base.End == RunLength;
        const int position = RunLength - rank;
        return position >= m_base.Start && position <= m_base.End;
    }

    // Which final counts of a rank could still make an accepted test: a test is only
    // accepted as a play of the type it must have, and every type fixes its group sizes.
    bool ChooseCountRule() {
        const int size = m_base.Counts.Total() + m_jokers;
        const int distinct = m_base.Counts.Present().Size();
        const auto allow = [this](int count) {
            m_allowed |= 1u << count;
        };
        const auto allowType = [&](TPlayType type) {
            switch (type) {
            case ptSingle:
            case ptStraight:
                allow(1);
                break;
            case ptPair:
            case ptPairRun:
                allow(2);
                break;
            case ptTriple:
            case ptTripleRun:
                allow(3);
                break;
            case ptTripleWithPair:
            case ptTriplesWithPairs:
                allow(2);
                allow(3);
                break;
            case ptBomb:
                for (int count = 4; count <= 12; ++count)
                    allow(count);
                break;
            default:
                break;
            }
        };
        const TPlayType type = m_previous->Type;
        const bool oneGroup = type == ptSingle || type == ptPair || type == ptTriple;
        if (type != ptInvalid && type != ptBomb && type != ptRocket &&
            !(oneGroup && distinct > 1) && size == m_previous->Size)
            allowType(type);
        // A bomb beats every other play but the rocket, and a shorter or weaker bomb.
        if (type != ptRocket && distinct <= 1)
            allowType(ptBomb);
        return m_allowed != 0;
    }

    bool Allowed(int count) const { return count < 32 && (m_allowed >> count & 1u); }

    // The fewest letters of this rank a test can add, or -1 when none will do.
    int MinimumAdded(int rank) const {
        const int count = m_base.Counts[rank];
        const int most = m_available[rank] ? m_jokers : 0;
        for (int added = 0; added <= most; ++added) {
            if ((count == 0 && added == 0) || Allowed(count + added))
                return added;
        }
        return -1;
    }

    bool TakesALetter(int rank) const {
        for (int added = 1; added <= m_jokers; ++added) {
            if (Allowed(m_base.Counts[rank] + added))
                return true;
        }
        return false;
    }

    void Visit(int choice, int remaining) {
        // With every letter placed, the ranks left take none, which they allow exactly
        // when they need none.
        if (remaining == 0 || choice == m_choiceCount) {
            if (remaining == 0 && m_suffixMinimum[choice] == 0)
                Evaluate();
            return;
        }
        const int rank = m_choices[choice];
        const int count = m_base.Counts[rank];
        const int most = remaining - m_suffixMinimum[choice + 1];
        for (int added = most; added >= m_minimum[rank] && m_found.Empty(); --added) {
            if (!((count == 0 && added == 0) || Allowed(count + added)))
                continue;
            m_added[rank] = added;
            Visit(choice + 1, remaining - added);
        }
        m_added[rank] = 0;
    }

    void Evaluate() {
        RankCounts counts;
        for (int rank = 0; rank < LetterCount; ++rank)
            counts.Add(rank, m_base.Counts[rank] + m_added[rank]);
        if (Detail::Compare(Detail::ShapeOf(counts), *m_previous) <= 0)
            return;
        for (int i = 0; i < m_choiceCount; ++i) {
            const int rank = m_choices[i];
            for (int added = 0; added < m_added[rank]; ++added)
                m_found.Append(RunOrder[LatestPosition(rank) - 1]);
        }
    }

    const SearchBase &m_base;
    const PlayShape *m_previous;
    int m_jokers;
    unsigned m_allowed = 0;
    std::array<bool, LetterCount> m_available{};
    std::array<int, LetterCount> m_minimum{};
    std::array<int, LetterCount> m_choices{};
    int m_choiceCount = 0;
    std::array<int, LetterCount + 1> m_suffixMinimum{};
    std::array<int, LetterCount> m_added{};
    CardWord m_found;
};

// Leading, the search accepts exactly the tests that are triples with pairs: a run of
// triples and a run of as many pairs. The test it accepts first has the most letters at
// the lowest position, then at the next one up and so on; so rather than searched, the
// pairs of runs the letters can complete are compared in that order, as PositionDigits
// numbers of the letters they add. The ace stands at the one of its positions that lies in
// the search window.
class LeadingTriplesWithPairs {
public:
    LeadingTriplesWithPairs(PositionDigits others, int aces, int runLength)
        : m_others(others)
        , m_aces(aces)
        , m_runLength(runLength) {}

    // Step one: the search window, as MakeSearchBase finds it, and where the ace stands.
    bool FindWindow() {
        const int top = m_others.Empty() ? 1 : m_others.First();
        const int bottom = m_aces > 0 ? 1 : m_others.Last();
        m_start = std::max(top - 1, 1);
        m_end = std::min(bottom + 1, RunLength);
        if (m_end <= 2)
            m_end = RunLength;
        if (m_start > m_end)
            return false;
        const int acePosition = m_end == RunLength ? RunLength : 1;
        m_ace = PositionDigits::Position(acePosition);
        m_otherAce = PositionDigits::Position(RunLength + 1 - acePosition);
        m_counts = m_others.WithDigit(acePosition, m_aces);
        return true;
    }

    // Step two: which positions take letters, and what each lacks of a triple and of a
    // pair. Letters go only to ranks inside the search window; a single must take one. A
    // rank takes letters when short of three; an empty one needs two to hold a pair.
    bool FindTakers(int jokers) {
        const PositionDigits triples = m_counts.Where(3);
        const PositionDigits available =
            PositionDigits::Span(m_start, m_end).Minus(m_otherAce).Minus(triples);
        if (!m_counts.Where(1).Within(available))
            return false;
        const PositionDigits takes = jokers >= 2 ? available : available & m_counts.Held();
        // A rank that takes letters holds at most two.
        const PositionDigits taken = m_counts.At(takes);
        m_lackingThree = takes.Times(3) - taken;
        m_lackingTwo = takes.Times(2) - taken;
        m_mayHoldThree = triples | takes;
        m_mayHoldTwo = m_counts.Where(2) | takes;
        return true;
    }

    // Step three: the letters of the first test the search accepts, 0 when it accepts none:
    // of every run of triples and every run of pairs beside it that together hold all the
    // ranks, the letters that weigh most.
    PositionDigits BestLetters() const {
        const PositionDigits held = m_counts.Held();
        PositionDigits best;
        for (const int tripleStart : StartsHolding(m_counts.Where(3))) {
            const PositionDigits tripleRun = Window(tripleStart);
            if (!tripleRun.Within(m_mayHoldThree))
                continue;
            const PositionDigits tripleLetters = m_lackingThree.At(tripleRun);
            for (const int pairStart : StartsHolding(held.Minus(tripleRun))) {
                const PositionDigits pairRun = Window(pairStart);
                if (pairRun.Intersects(tripleRun) || !pairRun.Within(m_mayHoldTwo))
                    continue;
                best = std::max(best, tripleLetters | m_lackingTwo.At(pairRun));
            }
        }
        return best;
    }

    // Step four: the letters spelled, from the highest position down.
    static CardWord Spelled(PositionDigits letters) {
        CardWord word;
        for (PositionDigits left = letters.Held(); !left.Empty();) {
            const int position = left.Last();
            left = left.Minus(PositionDigits::Position(position));
            const char letter = RankLetterOfRank[RankAtPosition(position)];
            for (int added = letters.Digit(position); added > 0; --added)
                word.Append(letter);
        }
        return word;
    }

private:
    // The positions of the run starting at a position: one end of RunOrder stands for the
    // other when the ace stands there.
    PositionDigits Window(int start) const {
        const PositionDigits window = PositionDigits::Span(start, start + m_runLength - 1);
        return window.Intersects(m_otherAce) ? window.Minus(m_otherAce) | m_ace : window;
    }

    // The starts of the runs holding all these positions.
    PositionDigits StartsHolding(PositionDigits set) const {
        const int lastStart = RunLength + 1 - m_runLength;
        PositionDigits starts = PositionDigits::Span(1, lastStart);
        if (set.Intersects(m_ace))
            starts = starts & (PositionDigits::Position(1) | PositionDigits::Position(lastStart));
        const PositionDigits rest = set.Minus(m_ace);
        if (rest.Empty())
            return starts;
        const int first = rest.First();
        const int lowest = std::max(rest.Last() - m_runLength + 1, 1);
        return lowest > first ? PositionDigits() : starts & PositionDigits::Span(lowest, first);
    }

    PositionDigits m_others; // the counts of all ranks but the ace
    int m_aces;
    int m_runLength;
    int m_start = 0;
    int m_end = 0;
    PositionDigits m_ace;
    PositionDigits m_otherAce;
    PositionDigits m_counts; // with the ace
    PositionDigits m_lackingThree;
    PositionDigits m_lackingTwo;
    PositionDigits m_mayHoldThree;
    PositionDigits m_mayHoldTwo;
};

} // namespace

namespace Detail {

CardWord LeadingTriplesWithPairsLetters(PackedCounts core, int jokers) {
    if (jokers < 1 || jokers > MaxJokersInTriplesWithPairs)
        return {};
    const PositionDigits others = PositionDigits::FromCounts(core);
    const int aces = core.Count(AceRank);
    const int total = others.Sum() + aces;
    const int size = total + jokers;
    if (total == 0 || size % 5 != 0 || size < 10 || size > 25)
        return {};
    LeadingTriplesWithPairs search(others, aces, size / 5);
    if (!search.FindWindow() || !search.FindTakers(jokers))
        return {};
    return LeadingTriplesWithPairs::Spelled(search.BestLetters());
}

RankCounts CountLetters(std::string_view cards) {
    RankCounts counts;
    for (const char c : cards) {
        const char letter = RankOf(c);
        if (letter >= 'A' && letter <= 'M' && counts[letter - 'A'] < MostLettersCounted)
            counts.Add(letter - 'A');
    }
    return counts;
}

int FirstFittingWindow(int length, int times, const RankCounts &have, int jokers) {
    const int span = std::max(length, 0);
    const int perRank = std::max(times, 0);
    for (int start = 1; start <= RunLength + 1 - span; ++start) {
        const int end = std::min(start + span - 1, RunLength);
        int unmatched = 0;
        // Only the ace stands at two positions, so only its cards are used up along a window.
        int acesLeft = have[AceRank];
        for (int position = start; position <= end; ++position) {
            const int rank = RankAtPosition(position);
            const int used = std::min(rank == AceRank ? acesLeft : have[rank], perRank);
            if (rank == AceRank)
                acesLeft -= used;
            unmatched += perRank - used;
        }
        if (unmatched == jokers)
            return start;
    }
    return 0;
}

// Following a play, the search itself finds the letters.
static CardWord FollowingTriplesWithPairsLetters(const RankCounts &core, const PlayShape &previous,
                                                 int jokers) {
    SearchBase base;
    if (jokers < 1 || jokers > MaxJokersInTriplesWithPairs || !MakeSearchBase(core, base))
        return {};
    if (base.Start > base.End)
        return {};
    return TriplesWithPairsSearch(base, &previous, jokers).Run();
}

CardWord TriplesWithPairsLetters(const RankCounts &core, const PlayShape *previous, int jokers) {
    if (previous != nullptr)
        return FollowingTriplesWithPairsLetters(core, *previous, jokers);
    // The search counts at most three of a rank; no test holds four aces.
    if (core[AceRank] > 3)
        return {};
    return LeadingTriplesWithPairsLetters(core.Packed(3), jokers);
}

} // namespace Detail

std::string FillPairRun(int pairs, std::string_view core, int jokers) {
    return Completed(core, pairs, 2, jokers);
}

std::string FillTripleRun(int triples, std::string_view core, int jokers) {
    return Completed(core, triples, 3, jokers);
}

std::string FillStraight(int length, std::string_view core, int jokers) {
    return Completed(core, length, 1, jokers);
}

std::string FillTriplesWithPairs(std::string_view core, std::string_view previous, int jokers) {
    const PlayShape previousShape = Detail::ShapeOf(previous);
    const CardWord letters = Detail::TriplesWithPairsLetters(
        Detail::CountLetters(core), previous.empty() ? nullptr : &previousShape, jokers);
    if (letters.Empty())
        return {};
    std::string filled(core);
    letters.AppendTo(filled);
    return filled;
}

void AddIfBeats(std::vector<std::string> &list, std::string_view candidate, TPlayType type,
                std::string_view previous) {
    if (candidate.empty())
        return;
    if ((previous.empty() && type != ptInvalid) || ComparePlays(candidate, previous) > 0)
        list.emplace_back(candidate);
}

} // namespace VestranoFunc
