#pragma once
// The game records exchanged with the server through the hub's game-record channel:
// packed little-endian records whose first byte is the message id. Every inbound record
// is decoded into its typed struct before a handler sees it; a record shorter than its
// layout, a seat outside 0..3 or a bid outside 32 bits is rejected whole.

#include "platform/TDecoded.h"
#include "plugin/ProtocolNumbers.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace GameRecordCodec {

using Protocol::TGameMsgId;
using enum Protocol::TGameMsgId;

using Protocol::BidRecSize;
using Protocol::HandResultBlockSize;
using Protocol::HandResultEntrySize;
using Protocol::HandResultRecSize;
using Protocol::MaxBid;
using Protocol::NoBid;
using Protocol::PlayCardsField;
using Protocol::PlayRecSize;
using Protocol::SeatCount;

// Ids 0 and 1: Id, Seat, Cards (short string[27]), Faces (short string[27]).
struct TGamePlayRec {
    uint8_t Id = gmPlay;
    uint8_t Seat = 0;
    std::string Cards;
    std::string Faces;
};
// Id 2: Id, Seat, Cards (short string[27]), one byte the client does not use.
struct TGameTimeoutPlayRec {
    uint8_t Seat = 0;
    std::string Cards;
};
// Ids 3, 4, 20: Id, Seat.
struct TGameSeatRec {
    uint8_t Id = gmPass;
    uint8_t Seat = 0;
};
// Id 5: Id, Seat, one byte the client does not use.
struct TGameTimeoutPassRec {
    uint8_t Seat = 0;
};
// Ids 6 and 17: Id, Seat, Cards (length byte and that many bytes, ending the record).
struct TGameCardsRec {
    uint8_t Id = gmBankerHand;
    uint8_t Seat = 0;
    std::string Cards;
};
// Id 8: Id, Seat, On (1 on, 0 off).
struct TGameTrusteeRec {
    uint8_t Seat = 0;
    bool On = false;
};
// Ids 9 and 16: Id, Seat, Points (i64, -1 = declined), Reserved (u8).
struct TGameBidRec {
    uint8_t Id = gmBid;
    uint8_t Seat = 0;
    int64_t Points = 0;
};
// Id 21: Id, Seat (the banker), Points (i64, the winning bid); a trailing byte may follow.
struct TGameBiddingEndRec {
    uint8_t Seat = 0;
    int64_t Points = 0;
};
// Id 19: Id, then four {Seat, Place} pairs.
struct TGameSeatOrderRec {
    struct Pair {
        uint8_t Seat = 0;
        uint8_t Place = 0;
    };
    std::array<Pair, SeatCount> Pairs{};
};
// Id 7: Id and a 4800-byte block whose first four 24-byte entries are
// {UserId (i64, 0 = empty), Value1 (i64), Value2 (i64)}.
struct TGameHandResultRec {
    struct Entry {
        int64_t UserId = 0;
        int64_t Value1 = 0;
        int64_t Value2 = 0;
    };
    std::array<Entry, SeatCount> Entries{};
};

using TGameRecord = std::variant<TGamePlayRec, TGameTimeoutPlayRec, TGameSeatRec,
                                 TGameTimeoutPassRec, TGameCardsRec, TGameTrusteeRec, TGameBidRec,
                                 TGameBiddingEndRec, TGameSeatOrderRec, TGameHandResultRec>;

using TDecoded = Platform::TDecoded<TGameRecord>;

// Fails as Truncated, UnknownKind (an id no record has), BadSeat, or OutOfRange (a bid
// outside 32 bits); a record that is short and also names a bad seat counts as truncated.
TDecoded Decode(std::span<const uint8_t> record);
// Builds the record byte for byte; text longer than its field is cut to the field.
std::string Encode(const TGameRecord &record);

std::string EncodePlay(uint8_t seat, std::string_view cards, std::string_view faces);
std::string EncodePass(uint8_t seat);
std::string EncodeTrustee(uint8_t seat, bool on);
std::string EncodeBid(uint8_t seat, int64_t points);

} // namespace GameRecordCodec
