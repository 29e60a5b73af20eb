// What the hand control holds: geometry, card strings, selection, washes, labels, order.
#include "CardGroupFixture.h"

#include "cards/VestranoFunc.h"

#include <string>

using VestranoFunc::TCardInfo;

namespace {

const std::string Twenty = "ABCDEFGHIJabcdefghij";

// Worked sizes: a horizontal row of 20 cards is 19 steps of 14 plus one 71-wide card, 266 + 71 =
// 337 wide. It is 112 high: 96 of card and 16 of raise. Vertical, the column is 71 + 16 = 87 wide
// and 19 × 14 + 96 high. Style 3 uses 100 × 135 cards with a spacing of 17.
TEST_F(CardGroupTest, SizeFollowsCardsSpacingAndStyle) {
    EXPECT_EQ(hand->size(), QSize(0, 112)) << "an empty row keeps the card height plus raise";
    hand->SetCards(Twenty);
    EXPECT_EQ(hand->size(), QSize(337, 112));
    EXPECT_EQ(hand->Buffer().size(), QSize(337, 112));
    hand->SetVertical(true);
    EXPECT_EQ(hand->size(), QSize(87, 19 * 14 + 96));
    hand->Clear();
    EXPECT_EQ(hand->size(), QSize(87, 0)) << "an empty column";
    hand->SetVertical(false);
    hand->SetSizeStyle(3);
    hand->SetCards("AB");
    EXPECT_EQ(hand->size(), QSize(17 + 100, 135 + 16));
    hand->SetCardSpacing(15);
    EXPECT_EQ(hand->size(), QSize(15 + 100, 151));
    hand->SetSizeStyle(7);
    EXPECT_EQ(hand->SizeStyle(), 3) << "an unknown style is refused";
}

TEST_F(CardGroupTest, SetCardsKeepsOnlyCardCodes) {
    // Only the card codes survive: '?', the space and the high byte are dropped, and the order of
    // the rest is kept.
    hand->SetCards("A?1 z\xB0");
    EXPECT_EQ(hand->Cards(), "A1z");
    EXPECT_EQ(hand->Count(), 3);
    EXPECT_EQ(hand->Items(1).Suit, 4);
    EXPECT_EQ(hand->Items(1).Value, 15);
    EXPECT_EQ(hand->Items(1).Tint, VestranoFunc::clNone);
}

TEST_F(CardGroupTest, SetCardsWithTheShownCardsKeepsSelectionAndWashes) {
    // Giving SetCards the hand it already shows leaves the records alone, so the selection and the
    // wash survive.
    hand->SetCards("ABCD");
    hand->SetSelectedCards("B");
    hand->HighlightCards("C");
    hand->SetCards("ABCD");
    EXPECT_EQ(hand->SelectedCards(), "B");
    EXPECT_EQ(hand->HighlightedCards(), "C");

    // In mode 2 only the very same string counts; another order rebuilds the hand.
    hand->SetCards("DCBA");
    EXPECT_EQ(hand->Cards(), "DCBA");
    EXPECT_EQ(hand->SelectedCards(), "");

    // In any other mode the same cards in another order count as the same hand.
    TCardGroupGraphic::SetCardsCompareMode(0);
    hand->SetSelectedCards("A");
    hand->SetCards("ABCD");
    // Mode 0 treats "ABCD" as the same cards as the shown "DCBA", so the shown order and the
    // selection of A both stay; only a different set of cards, as at 62, rebuilds the hand.
    EXPECT_EQ(hand->Cards(), "DCBA");
    EXPECT_EQ(hand->SelectedCards(), "A");
    hand->SetCards("ABCE");
    EXPECT_EQ(hand->Cards(), "ABCE");
}

TEST_F(CardGroupTest, TwoCopiesOfOneCardDeleteAndSelectTheLaterCopy) {
    hand->SetCards("AKA");
    // With two copies of a code, the later copy is the one selected.
    hand->SetSelectedCards("A");
    EXPECT_FALSE(hand->Items(0).Selected);
    EXPECT_TRUE(hand->Items(2).Selected);

    hand->SetSelectedCards({});
    hand->SetItem(0, [&] {
        TCardInfo first = hand->Items(0);
        first.Tint = 0x123456;
        return first;
    }());
    // Deleting "A" removes the later copy, index 2, so the tinted copy at index 0 survives.
    hand->DeleteCards("A");
    ASSERT_EQ(hand->Cards(), "AK");
    EXPECT_EQ(hand->Items(0).Tint, 0x123456u) << "the earlier copy stays";
    EXPECT_TRUE(hand->Data().CardsRemoved());

    hand->SetCards("AKAKB");
    // Trace: K removes the K at index 3, giving "AKAB"; A removes the A at index 2, giving "AKB";
    // X matches nothing and is ignored.
    hand->DeleteCards("KAX");
    EXPECT_EQ(hand->Cards(), "AKB") << "each code removes one card, from the end";
}

TEST_F(CardGroupTest, SetSelectedCardsReportsEvenWithoutChange) {
    int selected = 0;
    hand->OnSelected = [&](TCardGroupGraphic *) {
        ++selected;
    };
    hand->SetCards("ABC");
    // SelectedCards lists the selection in hand order, not in the order the codes were given.
    hand->SetSelectedCards("CA");
    EXPECT_EQ(hand->SelectedCards(), "AC");
    hand->SetSelectedCards("AC");
    // The second call selects nothing new, yet OnSelected still fires.
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(hand->CardRect(0).top(), 0) << "a selected card stands raised";
    EXPECT_EQ(hand->CardRect(1).top(), 16);
}

TEST_F(CardGroupTest, HighlightWashesExactlyTheNamedCards) {
    hand->SetHighlightColor(0x00FF00);
    hand->SetCards("ABCB");
    // As with selection, the code B washes one copy, the later one at index 3, and leaves index 1
    // untouched.
    hand->HighlightCards("BA");
    EXPECT_EQ(hand->HighlightedCards(), "AB");
    EXPECT_EQ(hand->Items(3).Tint, 0x00FF00u);
    EXPECT_EQ(hand->Items(1).Tint, VestranoFunc::clNone);
    hand->HighlightCards({});
    EXPECT_EQ(hand->HighlightedCards(), "");
}

TEST_F(CardGroupTest, JokerLabelsNeedASubstitutionOfTheSameLength) {
    hand->SetCards("M0");
    // The substitution string must be as long as the hand: three letters for two cards are
    // ignored.
    hand->SetJokerLabels("MMM");
    EXPECT_EQ(hand->LabelledCards(), "") << "another length changes nothing";
    EXPECT_EQ(hand->Items(1).ShownValue, 0);

    hand->SetJokerLabels("MM");
    EXPECT_EQ(hand->Items(0).ShownValue, 13);
    EXPECT_EQ(hand->Items(1).ShownValue, 13) << "the small joker stands for a king";
    EXPECT_EQ(hand->LabelledCards(), "0");

    hand->SetCards("01A1");
    // Position by position, the wild cards take the value of the letter under them: 0 takes B = 2,
    // the first 1 takes C = 3, the last 1 takes A = 1. The A card itself is not listed as
    // labelled.
    hand->SetJokerLabels("BCAA");
    EXPECT_EQ(hand->Items(0).ShownValue, 2) << "substitutions go to the wild cards in order";
    EXPECT_EQ(hand->Items(1).ShownValue, 3);
    EXPECT_EQ(hand->Items(3).ShownValue, 1);
    EXPECT_EQ(hand->LabelledCards(), "011");
}

TEST_F(CardGroupTest, SortingFollowsTheHandlerOrDescendingIndex) {
    hand->SetCards("aA1m");
    hand->Sort();
    EXPECT_EQ(hand->Cards(), "1maA");

    // The handler reports its ordering through the compare out-parameter.
    hand->SetOnCompare([](TCardGroupData *, const TCardInfo &a, const TCardInfo &b, int &compare) {
        compare = VestranoFunc::CompareForDisplay(a, b, {});
    });
    EXPECT_EQ(hand->Cards(), "1Aam") << "assigning a handler sorts at once";

    hand->SetAutoSort(true);
    hand->SetCards("maA1");
    EXPECT_EQ(hand->Cards(), "1Aam") << "EndUpdate sorts an automatically ordered hand";
    // Card index 0 is the code 'A'. It is appended at the end even though the hand sorts itself
    // automatically.
    hand->AddCard(0);
    EXPECT_EQ(hand->Cards().back(), 'A') << "adding one card does not sort";
}

TEST_F(CardGroupTest, UpdatesDeferTheLayoutToTheOutermostEnd) {
    // Updates nest: layout waits for the outermost EndUpdate, and the two cards then make 14 + 71
    // = 85.
    hand->BeginUpdate();
    hand->BeginUpdate();
    hand->AddCard(0);
    hand->AddCard(1);
    EXPECT_EQ(hand->width(), 0);
    hand->EndUpdate();
    EXPECT_EQ(hand->width(), 0);
    hand->EndUpdate();
    EXPECT_EQ(hand->width(), 14 + 71);
    // A surplus EndUpdate leaves the nesting count where it can still lay out the next change.
    hand->EndUpdate();
    hand->AddCard(2);
    EXPECT_EQ(hand->width(), 2 * 14 + 71) << "an unmatched EndUpdate does not block layouts";
}

TEST_F(CardGroupTest, RecordsCanBeReadAndWrittenSafely) {
    hand->SetCards("AB");
    // Reads out of range, on either side, return an all-zero record instead of failing.
    EXPECT_EQ(hand->Items(-1).Value, 0);
    EXPECT_EQ(hand->Items(2).Tint, 0u) << "an all-zero record outside the hand";
    TCardInfo info = hand->Items(0);
    info.Selected = true;
    // A write out of range is ignored; the write at index 1 replaces B with A's record.
    hand->SetItem(5, info);
    hand->SetItem(1, info);
    EXPECT_EQ(hand->Cards(), "AA");
    // One past HiddenCardIndex names no card, so both SetItem and AddCardInfo refuse it.
    info.Index = VestranoFunc::HiddenCardIndex + 1;
    hand->SetItem(0, info);
    hand->AddCardInfo(info);
    EXPECT_EQ(hand->Cards(), "AA") << "records that name no card are refused";
}

// Hidden cards show the back whatever the hand shows, and go one for each card played.
TEST_F(CardGroupTest, HiddenCardsShowBacksAndLeaveOneByOne) {
    hand->SetCards("A##");
    EXPECT_EQ(hand->Cards(), "A##");
    hand->SetBackNumber(0);
    EXPECT_EQ(CardPictures::ImageName(hand->Items(0), 1), "SA");
    EXPECT_EQ(CardPictures::ImageName(hand->Items(1), 1), "B0");
    // Once a back number is set, every card shows a back image, the visible A as well as the
    // hidden ones.
    hand->SetBackNumber(2);
    EXPECT_EQ(CardPictures::ImageName(hand->Items(0), 1), "B1");
    EXPECT_EQ(CardPictures::ImageName(hand->Items(2), 1), "B1");
    // The single "#" removes one hidden card, not all of them.
    hand->DeleteCards("#");
    EXPECT_EQ(hand->Cards(), "A#");
}

TEST_F(CardGroupTest, BackNumberTurnsEveryCard) {
    hand->SetCards("AB");
    hand->SetBackNumber(1);
    EXPECT_EQ(hand->Items(0).Back, 1);
    hand->AddCard(5);
    EXPECT_EQ(hand->Items(2).Back, 1) << "new cards show the current back";
    // The second argument of ImageName changes the form of the name returned for the same record.
    EXPECT_EQ(CardPictures::ImageName(hand->Items(2), 1), "B0");
    EXPECT_EQ(CardPictures::ImageName(hand->Items(2), 0), "B00");
    hand->SetBackNumber(0);
    EXPECT_EQ(CardPictures::ImageName(hand->Items(2), 1), "S6");
    EXPECT_EQ(CardPictures::ImageName(hand->Items(2), 2), "S60");
}

} // namespace
