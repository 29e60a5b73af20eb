// The card code, card strings, the deck container and the texts of the rules.

#include "cards/TCardDecks.h"
#include "cards/VestranoFunc.h"
#include "common/Gbk.h"

#include <gtest/gtest.h>

namespace VF = VestranoFunc;

TEST(CardCodeTest, RanksFoldEverySuitOntoTheSpadeLetters) {
    // The tests pin the letter code: 'A'..'M' are indexes 0..12, 'N' is 13, 'a' is 26 and 'n' is
    // 39. Folding maps each suit's letter to the spade letter of the same rank, so "aNn" becomes
    // "AAA", and the joker codes '0' and '1' stay.
    EXPECT_EQ(VF::CardsToRanks("aNn01"), "AAA01");
    EXPECT_EQ(VF::CardsToRanks(""), "");
    EXPECT_EQ(VF::CardsToRanks("MmZz"), "MMMM");
    // Bytes that are no card pass through unchanged.
    EXPECT_EQ(VF::CardsToRanks("?\xFF"), "?\xFF");
}

TEST(CardCodeTest, AttributesOfTheIndexes) {
    EXPECT_EQ(VF::CardIndexOf('A'), 0);
    EXPECT_EQ(VF::CardIndexOf('z'), 51);
    EXPECT_EQ(VF::CardIndexOf('1'), 53);
    EXPECT_EQ(VF::CardIndexOf('?'), -1);
    // Index 51 is 'z', the thirteenth card of suit 3. Index 9 has value 10, so value is the
    // position within a suit plus one; the two jokers get suit 4 and values 14 and 15.
    EXPECT_EQ(VF::SuitOf(51), 3);
    EXPECT_EQ(VF::ValueOf(51), 13);
    EXPECT_EQ(VF::ValueOf(9), 10);
    EXPECT_EQ(VF::SuitOf(52), 4);
    EXPECT_EQ(VF::ValueOf(52), 14);
    EXPECT_EQ(VF::ValueOf(53), 15);
    EXPECT_EQ(VF::FaceValueOf('M'), 13);
    EXPECT_EQ(VF::FaceValueOf('x'), 11);
    EXPECT_EQ(VF::FaceValueOf('0'), 14);
    EXPECT_EQ(VF::FaceValueOf('?'), 0);
    // Index 14 is the second card of suit 1, hence value 2; Back takes the second argument as
    // given, and the other fields start at their defaults.
    const VF::TCardInfo info = VF::CardInfoOf(14, 3);
    EXPECT_EQ(info.Suit, 1);
    EXPECT_EQ(info.Value, 2);
    EXPECT_EQ(info.Back, 3);
    EXPECT_EQ(info.Tint, VF::clNone);
    EXPECT_EQ(info.ShownValue, 0);
    EXPECT_FALSE(info.Selected);
}

TEST(CardCodeTest, SortingFollowsTheCardOrder) {
    // Descending puts the big joker '1' first, then the 2s ('b', 'O'), then 'C', a 3, so 2 ranks
    // above the rest. Ascending reverses the whole order, including the order of equal ranks.
    EXPECT_EQ(VF::SortCards("CbO1", true), "1bOC");
    EXPECT_EQ(VF::SortCards("CbO1", false), "COb1");
    EXPECT_EQ(VF::SortCards("AbA", true), "bAA");
    // A outranks 3 but not 2 ("AbA" gives "bAA"). Between the two 3s, 'C' comes before 'p' when
    // descending.
    EXPECT_EQ(VF::SortCards("pCAA1", true), "1AACp");
    // Bytes that are no card have no place in the order and gather at the weak end.
    EXPECT_EQ(VF::SortCards("A?", false), "A?");
    // AutoLeadCard picks the weakest card, here 'p', a 3.
    EXPECT_EQ(VF::AutoLeadCard("1pAb"), "p");
    EXPECT_EQ(VF::AutoLeadCard(""), "");
}

TEST(CardCodeTest, MultisetOperations) {
    EXPECT_TRUE(VF::ContainsCards("AAB", "AA"));
    EXPECT_FALSE(VF::ContainsCards("AB", "AA"));
    EXPECT_TRUE(VF::ContainsCards("", ""));
    EXPECT_TRUE(VF::ContainsCards("B", ""));
    // RemoveCards takes one copy for each card asked for and ignores cards it cannot find. For
    // example, "AX" removes a single 'A' from "AABA", and in "0A1" the second '1' and '0' of
    // "1100" find nothing.
    EXPECT_EQ(VF::RemoveCards("AABA", "AX"), "ABA");
    EXPECT_EQ(VF::RemoveCards("1100A", "1100"), "A");
    EXPECT_EQ(VF::RemoveCards("0A1", "1100"), "A");
    EXPECT_EQ(VF::RepeatEach("AMK", 2, ","), "AA,MM,KK");
    EXPECT_EQ(VF::RepeatEach("AMK", 2, ""), "AAMMKK");
    EXPECT_EQ(VF::RepeatEach("", 3, ","), "");
    // SortChars orders raw bytes as unsigned values: true gives ascending "1Ab", and false puts
    // \xFF before 'b'.
    EXPECT_EQ(VF::SortChars("bA1", true), "1Ab");
    EXPECT_EQ(VF::SortChars("bA1\xFF", false), "\xFF"
                                               "bA1");
    // 'o' is index 40, the 2 of suit 3, so HasTwo finds it; "A10" holds an ace and the two jokers
    // but no 2.
    EXPECT_TRUE(VF::HasTwo("o"));
    EXPECT_FALSE(VF::HasTwo("A10"));
}

TEST(CardCodeTest, ImageNamesAndRankTexts) {
    // Names are a suit letter S, H, C or D followed by the rank, and the jokers are GL and GH.
    // Each entry of CardImageNames0 is the same name with a trailing "0".
    EXPECT_EQ(VF::CardImageNames[0], "SA");
    EXPECT_EQ(VF::CardImageNames[9], "S10");
    EXPECT_EQ(VF::CardImageNames[25], "HK");
    EXPECT_EQ(VF::CardImageNames[27], "C2");
    EXPECT_EQ(VF::CardImageNames[51], "DK");
    EXPECT_EQ(VF::CardImageNames[52], "GL");
    EXPECT_EQ(VF::CardImageNames[53], "GH");
    for (std::size_t i = 0; i < VF::CardCount; ++i)
        EXPECT_EQ(VF::CardImageNames0[i], std::string(VF::CardImageNames[i]) + "0");
    EXPECT_EQ(VF::RankTexts[9], "10");
    EXPECT_EQ(VF::RankTexts[12], "K");
    // Entry 13 is empty, past the K at 12.
    EXPECT_EQ(VF::RankTexts[13], "");
}

TEST(CardCodeTest, TextsAreTheGbkOfTheirNames) {
    // Each table entry must equal the GBK bytes of the name at the same index, so the order of
    // these lists is the order of the play types and check results; the first check text is empty.
    const std::string names[] = {"错误类型"_gbk, "单张"_gbk,       "对子"_gbk, "三张"_gbk,
                                 "三带对"_gbk,   "炸弹"_gbk,       "顺子"_gbk, "连对"_gbk,
                                 "连三"_gbk,     "连三带连对"_gbk, "火箭"_gbk};
    for (std::size_t i = 0; i < VF::PlayTypeCount; ++i)
        EXPECT_EQ(VF::PlayTypeNames[i], names[i]) << i;
    const std::string hints[] = {
        "", "内部错误"_gbk, "出牌不够大"_gbk, "未轮到出牌"_gbk, "未选择牌"_gbk, "类型不符"_gbk};
    for (std::size_t i = 0; i < VF::PlayCheckCount; ++i)
        EXPECT_EQ(VF::PlayCheckTexts[i], hints[i]) << i;
}

TEST(CardDecksTest, SetCardsKeepsCardCodesAndHiddenCardsOnly) {
    TCardDecks decks;
    EXPECT_EQ(decks.Count(), 0u);
    EXPECT_FALSE(decks.Updating());
    // '?' is dropped, while the hidden card '#' is kept as HiddenCardIndex, and GetCards writes it
    // back as '#'.
    decks.SetCards("A?1#");
    ASSERT_EQ(decks.Items(), (std::vector<VF::TCardIndex>{0, 53, VF::HiddenCardIndex}));
    EXPECT_EQ(decks.GetCards(), "A1#");
    EXPECT_FALSE(decks.Updating());
    decks.SetCards("A1");
    EXPECT_EQ(decks.Count(), 2u);
    // Add ignores an index past HiddenCardIndex; index 5 is written as 'F'.
    decks.Add(VF::HiddenCardIndex + 1);
    EXPECT_EQ(decks.Count(), 2u) << "an index that is no card is not stored";
    decks.Add(5);
    EXPECT_EQ(decks.GetCards(), "A1F");
    decks.Clear();
    EXPECT_EQ(decks.GetCards(), "");
}

// A play of another seat takes its own cards where that seat's hand shows them, hidden
// cards otherwise, and never more cards than were played.
TEST(CardCodeTest, APlayTakesHiddenCardsForCardsNotShown) {
    EXPECT_EQ(VF::CardsTaken("ABC", "BC"), "BC");
    // Three cards played from four hidden ones take three hidden cards.
    EXPECT_EQ(VF::CardsTaken("####", "AA1"), "###");
    // 'A' is shown and taken as itself; 'B' is not shown, so it takes a hidden card.
    EXPECT_EQ(VF::CardsTaken("A##", "AB"), "A#");
    EXPECT_EQ(VF::CardsTaken("#", "AB"), "#") << "one hidden card for one card";
    // Nothing matches and nothing is hidden, so nothing is taken.
    EXPECT_EQ(VF::CardsTaken("C", "AB"), "");
    EXPECT_EQ(VF::ShownIndexOf(VF::HiddenCard), VF::HiddenCardIndex);
    // ShownIndexOf and CodeOfIndex know the hidden card, but CardIndexOf does not, so rule checks
    // cannot count it as a card.
    EXPECT_EQ(VF::CardIndexOf(VF::HiddenCard), -1) << "the rules never take it for a card";
    EXPECT_EQ(VF::CodeOfIndex(VF::HiddenCardIndex), VF::HiddenCard);
    EXPECT_EQ(VF::CardInfoOf(VF::HiddenCardIndex, 0).Back, 1) << "a back even among faces";
    EXPECT_EQ(VF::CardInfoOf(VF::HiddenCardIndex, 3).Back, 3);
}
