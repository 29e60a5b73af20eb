/*
 * Checks the parser for the comma-separated game snapshot: hexadecimal numbers with 32-bit sign
 * extension, which field goes to which member, defaults for fields that are missing, fields past
 * the last being ignored, and a bad seat rejecting the whole snapshot. SnapshotText builds the
 * input field by field.
 */
#include "GameTestSupport.h"
#include "game/TGameSnapshot.h"

#include <gtest/gtest.h>

using GameTest::SnapshotText;

TEST(GameSnapshot, NumbersAreHexadecimalWithThirtyTwoBitSignExtension) {
    // Digits of either case parse as hexadecimal, so "1E" gives 30, and values of 0x80000000 and
    // above are sign-extended from 32 bits.
    EXPECT_EQ(TGameSnapshot::ParseNumber("1E"), 30);
    EXPECT_EQ(TGameSnapshot::ParseNumber("ff"), 255);
    EXPECT_EQ(TGameSnapshot::ParseNumber("FFFFFFFF"), -1);
    EXPECT_EQ(TGameSnapshot::ParseNumber("80000000"), INT32_MIN);
    EXPECT_EQ(TGameSnapshot::ParseNumber("0000000001"), 1) << "leading zeros are free";
    // Any text that is not pure hex, or that needs more than 32 bits, parses as 0 rather than
    // failing. "100000000" has nine digits and a value over 32 bits, while the ten digits of
    // "0000000001" pass.
    for (const char *bad : {"-1", "", "$1", "1G", "100000000", " 1", "0x1"})
        EXPECT_EQ(TGameSnapshot::ParseNumber(bad), 0) << bad;
}

TEST(GameSnapshot, FieldsLandWhereTheyBelong) {
    SnapshotText t;
    t.Fields[0] = "1";
    t.Fields[2] = "1";
    t.Fields[5] = "3";
    t.Fields[6] = "2";
    t.Fields[7] = "1";
    t.Fields[8] = "3";
    t.Fields[10] = "ABCD";
    t.Fields[11] = "a";
    t.Fields[14] = "d";
    t.Fields[15] = "?";
    t.Fields[22] = "X";
    t.Fields[37] = "k";
    t.Fields[41] = "1";
    t.Fields[42] = "3";
    t.Fields[49] = "2";
    t.Fields[50] = "14";
    t.Fields[55] = "F";
    t.Fields[59] = "1";
    // Field 65 reads FFFFFFFF as -1, meaning no bid. Field 66 holds the text -1, which is not hex,
    // so that bid reads as 0.
    t.Fields[65] = "FFFFFFFF";
    t.Fields[66] = "-1";
    t.Fields[68] = "6";
    t.Fields[69] = "5";
    t.Fields[70] = "1";
    // FFFFFFFE sign-extends to -2, and 64 hex is 100.
    t.Fields[72] = "FFFFFFFE";
    t.Fields[73] = "64";
    // Field 50 holds "14" and field 55 holds "F", so PlayTime is 0x14 = 20 and BidTime is 15.
    const auto s = TGameSnapshot::Parse(t.Join());
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->Running);
    EXPECT_TRUE(s->Bidding);
    EXPECT_FALSE(s->Dealing);
    EXPECT_EQ(s->CurrentSeat, 3);
    EXPECT_EQ(s->LastPlayer, 2);
    EXPECT_EQ(s->Banker, 1);
    EXPECT_EQ(s->TurnedCardSeat, 3);
    EXPECT_EQ(s->Deck, "ABCD");
    EXPECT_EQ(s->Hands[0], "a");
    EXPECT_EQ(s->Hands[3], "d");
    EXPECT_EQ(s->TrickPlay[0], "?");
    EXPECT_EQ(s->TrickFaces[3], "X");
    EXPECT_EQ(s->TurnedCard, "k");
    EXPECT_TRUE(s->Ready[3]);
    EXPECT_EQ(s->SeatNo[0], 3);
    EXPECT_EQ(s->Place[3], 2);
    EXPECT_EQ(s->PlayTime, 20);
    EXPECT_EQ(s->BidTime, 15);
    EXPECT_TRUE(s->SeatTrustee[3]);
    EXPECT_EQ(s->SeatBid[0], -1) << "FFFFFFFF reads as no bid";
    EXPECT_EQ(s->SeatBid[1], 0) << "the text -1 does not parse";
    EXPECT_EQ(s->SeatBid[3], 6);
    EXPECT_EQ(s->HighestBid, 5);
    EXPECT_EQ(s->MenuState, TGameSnapshot::MenuRelease);
    EXPECT_EQ(s->ResultScale1, -2);
    EXPECT_EQ(s->ResultScale2, 100);
}

TEST(GameSnapshot, MissingFieldsReadEmptyAndZero) {
    SnapshotText t;
    t.Fields[0] = "1";
    t.Fields[11] = "ABC";
    t.Fields[50] = "1E";
    // Join(12) writes only fields 0 to 11, so field 50 is never seen and PlayTime stays 0.
    const auto s = TGameSnapshot::Parse(t.Join(12));
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->Running);
    EXPECT_EQ(s->Hands[0], "ABC");
    EXPECT_EQ(s->Hands[1], "");
    EXPECT_EQ(s->PlayTime, 0);
    EXPECT_EQ(s->SeatNo[3], 0);
    // An empty string still parses, with every member at its default.
    const auto empty = TGameSnapshot::Parse("");
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->Running);
    EXPECT_EQ(empty->BottomCards, "");
}

TEST(GameSnapshot, FieldsBeyondTheLastAreIgnored) {
    SnapshotText t;
    t.Fields[73] = "7";
    // Two extra fields after field 73 are ignored, and field 73 keeps its value of 7.
    const auto s = TGameSnapshot::Parse(t.Join() + ",99,AB");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->ResultScale2, 7);
}

TEST(GameSnapshot, SeatsOutsideTheTableRejectTheWholeSnapshot) {
    // These are the seat-valued fields. Seat 4 in any one of them fails the whole parse.
    for (size_t field : {5, 6, 7, 8, 42, 45, 46, 49}) {
        SnapshotText t;
        t.Fields[field] = "4";
        const auto bad = TGameSnapshot::Parse(t.Join());
        ASSERT_FALSE(bad) << field;
        // Join(field) is the text of the fields before this one, and the +1 counts the comma, so
        // the offset is where this field begins.
        EXPECT_EQ(bad.Failure(), (Platform::TDecodeFailure{Platform::TDecodeReason::BadSeat,
                                                           t.Join(field).size() + 1}))
            << "where field " << field << " begins";
        // FFFFFFFF sign-extends to -1, which is also outside seats 0 to 3.
        t.Fields[field] = "FFFFFFFF";
        EXPECT_FALSE(TGameSnapshot::Parse(t.Join())) << field;
    }
}
