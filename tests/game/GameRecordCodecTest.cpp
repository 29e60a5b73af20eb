/*
 * Checks the byte codec for game records. It covers the fixed outbound layouts, a byte-for-byte
 * round trip of each record kind, and the decode failures, each reported as a reason plus the byte
 * offset where decoding stopped. The two helpers turn a std::string into the byte span that Decode
 * takes.
 */
#include "game/GameRecordCodec.h"

#include <gtest/gtest.h>

namespace RC = GameRecordCodec;
using Reason = Platform::TDecodeReason;

namespace {

RC::TDecoded DecodeText(const std::string &bytes) {
    // The reinterpret_cast only views the string's chars as uint8_t, so embedded zero bytes reach
    // the decoder unchanged.
    return RC::Decode(std::span(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()));
}

template <typename T> T DecodeAs(const std::string &bytes) {
    // Records a failure if decoding fails, but std::get still runs and throws if the result is not
    // the alternative T.
    const auto result = DecodeText(bytes);
    EXPECT_TRUE(result.Ok());
    return std::get<T>(*result);
}

} // namespace

TEST(GameRecordCodec, OutboundRecordsHaveTheirFixedLayouts) {
    // A play record has a kind byte, a seat byte, a length byte and a 27-byte cards field, then a
    // length byte and a 27-byte faces field. With "AB" the cards field holds AB and 25 zero bytes,
    // and the faces length sits at offset 30.
    const std::string play = RC::EncodePlay(2, "AB", "A0");
    ASSERT_EQ(play.size(), RC::PlayRecSize);
    EXPECT_EQ(play.substr(0, 5), std::string("\x00\x02\x02"
                                             "AB",
                                             5));
    EXPECT_EQ(play.substr(30, 3), std::string("\x02"
                                              "A0"));
    EXPECT_EQ(play.substr(5, 25), std::string(25, '\0')) << "the field is zero-padded";

    // A pass record is a kind byte and a seat byte; a trustee record adds a one-byte flag.
    EXPECT_EQ(RC::EncodePass(3), std::string("\x03\x03"));
    EXPECT_EQ(RC::EncodeTrustee(1, true), std::string("\x08\x01\x01"));
    EXPECT_EQ(RC::EncodeTrustee(1, false), std::string("\x08\x01\x00", 3));
    // The points are 8 bytes, so -1 shows as eight 0xFF bytes, followed by one zero byte.
    EXPECT_EQ(RC::EncodeBid(0, -1),
              std::string("\x09\x00", 2) + std::string(8, '\xFF') + std::string(1, '\0'));
    EXPECT_EQ(RC::EncodeBid(1, 3).size(), RC::BidRecSize);
}

TEST(GameRecordCodec, PlaysLongerThanTheFieldAreCutTo27) {
    const std::string cards(28, 'A');
    // Encoding cuts a 28-card play to the field's 27 cards, both cards and faces.
    const auto rec = DecodeAs<RC::TGamePlayRec>(RC::EncodePlay(0, cards, cards));
    EXPECT_EQ(rec.Cards, std::string(27, 'A'));
    EXPECT_EQ(rec.Faces, std::string(27, 'A'));
}

TEST(GameRecordCodec, EveryRecordRoundTripsByteForByte) {
    RC::TGameSeatOrderRec order;
    order.Pairs = {{{3, 0}, {2, 1}, {1, 2}, {0, 3}}};
    RC::TGameHandResultRec result;
    result.Entries[0] = {77, -5, 15};
    result.Entries[3] = {80, 1, -1};
    // The banker's hand holds 33 cards, which is more than a play field holds, so card records
    // carry their own length rather than a fixed field.
    const std::vector<RC::TGameRecord> records = {
        RC::TGamePlayRec{RC::gmPlayed, 3, "AAB", "AA0"},
        RC::TGameTimeoutPlayRec{1, "c"},
        RC::TGameSeatRec{RC::gmPassed, 2},
        RC::TGameSeatRec{RC::gmBiddingStart, 1},
        RC::TGameTimeoutPassRec{0},
        RC::TGameCardsRec{RC::gmBankerHand, 2, std::string(33, 'k')},
        RC::TGameCardsRec{RC::gmMarkCards, 1, "xy"},
        RC::TGameTrusteeRec{3, true},
        RC::TGameBidRec{RC::gmBidMade, 1, 6},
        RC::TGameBiddingEndRec{2, 4},
        order,
        result,
    };
    for (const auto &record : records) {
        const std::string bytes = RC::Encode(record);
        const auto decoded = DecodeText(bytes);
        ASSERT_TRUE(decoded) << "index " << record.index();
        // Re-encoding the decoded record must give the same bytes, which catches fields that are
        // decoded but not written back, or the other way round.
        EXPECT_EQ(RC::Encode(*decoded), bytes) << "index " << record.index();
    }
    EXPECT_EQ(RC::Encode(result).size(), RC::HandResultRecSize);
    const auto back = DecodeAs<RC::TGameHandResultRec>(RC::Encode(result));
    EXPECT_EQ(back.Entries[0].Value1, -5);
    EXPECT_EQ(back.Entries[3].UserId, 80);
}

TEST(GameRecordCodec, ShortRecordsAreRejected) {
    const std::vector<std::string> full = {
        RC::EncodePlay(1, "A", "A"),
        RC::Encode(RC::TGameTimeoutPlayRec{1, "A"}),
        RC::EncodePass(1),
        RC::Encode(RC::TGameTimeoutPassRec{1}),
        RC::EncodeTrustee(1, true),
        RC::EncodeBid(1, 2),
        RC::Encode(RC::TGameBiddingEndRec{1, 2}),
        RC::Encode(RC::TGameSeatOrderRec{}),
        RC::Encode(RC::TGameHandResultRec{}),
        RC::Encode(RC::TGameCardsRec{RC::gmBankerHand, 1, "ABC"}),
    };
    for (const auto &bytes : full) {
        ASSERT_TRUE(DecodeText(bytes)) << int(bytes[0]);
        // Dropping the last byte of any record kind must give Truncated at an offset inside the
        // shortened input.
        const auto cut = DecodeText(bytes.substr(0, bytes.size() - 1));
        ASSERT_FALSE(cut) << int(bytes[0]);
        EXPECT_EQ(cut.Failure().Reason, Reason::Truncated) << int(bytes[0]);
        EXPECT_LE(cut.Failure().Offset, bytes.size() - 1) << int(bytes[0]);
    }
    // Empty input fails at offset 0, before even the kind byte.
    EXPECT_EQ(DecodeText("").Failure(), (Platform::TDecodeFailure{Reason::Truncated, 0}));
}

TEST(GameRecordCodec, SeatsOutsideTheTableAreRejected) {
    // Seat 4 and above are outside the four-seat table. The seat byte is at offset 1 in each of
    // these kinds.
    for (const auto &bytes : {RC::EncodePlay(4, "A", "A"), RC::EncodePass(200),
                              RC::EncodeTrustee(4, true), RC::EncodeBid(9, 1)}) {
        const auto result = DecodeText(bytes);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.Failure(), (Platform::TDecodeFailure{Reason::BadSeat, 1}));
    }
    RC::TGameSeatOrderRec order;
    order.Pairs[2].Place = 4;
    // Seat-order pairs start at offset 1 and take two bytes each (seat, place), so pair 2 is at
    // offsets 5 and 6 and its place is at 6.
    EXPECT_EQ(DecodeText(RC::Encode(order)).Failure(),
              (Platform::TDecodeFailure{Reason::BadSeat, 6}))
        << "the third pair's place";
    // A record cut to 40 bytes is reported as Truncated even though its seat is bad, so the length
    // is checked before the seat.
    EXPECT_EQ(DecodeText(RC::EncodePlay(4, "A", "A").substr(0, 40)).Failure().Reason,
              Reason::Truncated)
        << "short wins over a bad seat";
}

TEST(GameRecordCodec, BidsMustFitInThirtyTwoBits) {
    EXPECT_EQ(DecodeAs<RC::TGameBidRec>(RC::Encode(RC::TGameBidRec{RC::gmBidMade, 0, -1})).Points,
              -1);
    const auto tooBig = DecodeText(RC::Encode(RC::TGameBidRec{RC::gmBidMade, 0, 0x100000000}));
    // The points start at offset 2, and 0x100000000 needs 33 bits, so it is rejected there.
    EXPECT_EQ(tooBig.Failure(), (Platform::TDecodeFailure{Reason::OutOfRange, 2}));
    const auto ffff = DecodeText(RC::Encode(RC::TGameBidRec{RC::gmBidMade, 0, 0xFFFFFFFF}));
    // Read as a 64-bit value, 0xFFFFFFFF is 4294967295, which does not fit in 32 signed bits; only
    // the value with all 64 bits set counts as -1.
    EXPECT_EQ(ffff.Failure().Reason, Reason::OutOfRange) << "FFFFFFFF is not -1 in 64 bits";
}

TEST(GameRecordCodec, LengthBytesNeverReachPastTheirField) {
    std::string play = RC::EncodePlay(0, "AB", "AB");
    // A length of 200 is clamped to the 27-byte field, so the decoder never reads cards from the
    // faces part.
    play[2] = char(200);
    EXPECT_EQ(DecodeAs<RC::TGamePlayRec>(play).Cards.size(), RC::PlayCardsField);
    std::string hand = RC::Encode(RC::TGameCardsRec{RC::gmBankerHand, 0, "AB"});
    // A length of 3 with only two card bytes runs out of input, and the failure names offset 3,
    // where the cards begin.
    hand[2] = 3;
    EXPECT_EQ(DecodeText(hand).Failure(), (Platform::TDecodeFailure{Reason::Truncated, 3}))
        << "the cards that do not fit";
    // Kind 0x0A is reported as UnknownKind at offset 0 before any length check, even though the
    // input has only two bytes.
    EXPECT_EQ(DecodeText(std::string("\x0A\x00", 2)).Failure(),
              (Platform::TDecodeFailure{Reason::UnknownKind, 0}));
}
