// The library's encodings of a multiset of cards convert into each other without losing or
// moving a count.

#include "cards/CardGenerator.h"
#include "cards/CardWord.h"
#include "cards/PositionDigits.h"
#include "cards/RankCounts.h"

#include <gtest/gtest.h>

#include <string>

using namespace VestranoFunc::Detail;

TEST(CardEncodingsTest, ConversionsKeepEveryCountInItsPlace) {
    // Each of 2000 rounds gives every rank a count from gen.Int(0, 3). It then checks that
    // packing, unpacking, the presence mask and the position digits all agree on those counts.
    CardGenerator gen(31);
    for (int round = 0; round < 2000; ++round) {
        RankCounts counts;
        for (int rank = 0; rank < LetterCount; ++rank)
            counts.Add(rank, gen.Int(0, 3));
        const PackedCounts packed = counts.Packed();
        EXPECT_EQ(RankCounts::FromPacked(packed).Packed(), packed);
        const RankMask present = counts.Present();
        const PositionDigits digits = PositionDigits::FromCounts(packed);
        for (int rank = 0; rank < LetterCount; ++rank) {
            EXPECT_EQ(packed.Count(rank), counts[rank]);
            EXPECT_EQ(present.Has(rank), counts[rank] > 0);
        }
        // Positions 2 to RunPositions - 1 carry the count of the rank at that position. Positions
        // 1 and RunPositions stay 0, since the ace's count is left out, and the digits plus the
        // ace's count make the total.
        for (int position = 2; position < RunPositions; ++position)
            EXPECT_EQ(digits.Digit(position), counts[RankAtPosition(position)]) << position;
        EXPECT_EQ(digits.Digit(1) + digits.Digit(RunPositions), 0) << "the ace is left out";
        EXPECT_EQ(digits.Sum() + counts[AceRank], counts.Total());
    }

    // Repeated('K', 2) followed by Append('0') builds "KK0". AppendTo adds it after the text
    // already there, and First(2) is the prefix "KK".
    CardWord word = CardWord::Repeated('K', 2);
    word.Append('0');
    std::string text = "x";
    word.AppendTo(text);
    EXPECT_EQ(text, "xKK0");
    EXPECT_TRUE(word == "KK0");
    EXPECT_FALSE(word.First(2) == "KK0");
    EXPECT_TRUE(word.First(2) == "KK");
}
