/*
 * Builds each server record with a ByteWriter chain that starts with an id byte and a seat byte,
 * and reads client records back with a ByteReader that stops at the first short or bad field. Card
 * lists go into short-string fields, points into a little-endian i64 followed by a zero byte, and
 * the hand result into a zero-padded block. SnapshotWriter joins the snapshot's fields with commas
 * and counts them, so Finish returns text only when the count is exact.
 */
#include "GameRecords.h"

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

#include <algorithm>
#include <cstdio>

namespace GameRecords {

namespace {

// The byte a client's bid record carries after its points.
constexpr size_t BidReservedSize = 1;

// Every server record opens with these two bytes, id then seat; the writer is returned so each
// caller can append the rest of its record.
Platform::ByteWriter SeatRecord(TGameMsgId id, uint8_t seat) {
    Platform::ByteWriter out;
    out.U8(id).U8(seat);
    return out;
}

// The field's size is the list's own length capped at 255, so it grows with the list, unlike the
// fixed PlayCardsField of plays; a list over 255 cards is cut to 255.
std::string CardsRecord(TGameMsgId id, uint8_t seat, std::string_view cards) {
    return SeatRecord(id, seat)
        .ShortString(cards, std::min<size_t>(cards.size(), UINT8_MAX))
        .Take();
}

// The trailing zero byte matches the reserved byte that follows the points in a client's bid
// record.
std::string PointsRecord(TGameMsgId id, uint8_t seat, int64_t points) {
    return SeatRecord(id, seat).I64LE(points).U8(0).Take();
}

} // namespace

std::string Played(uint8_t seat, std::string_view cards, std::string_view faces) {
    return SeatRecord(gmPlayed, seat)
        .ShortString(cards, PlayCardsField)
        .ShortString(faces, PlayCardsField)
        .Take();
}

// Unlike Played there is no faces field here, only a zero byte after the cards.
std::string TimeoutPlayed(uint8_t seat, std::string_view cards) {
    return SeatRecord(gmTimeoutPlayed, seat).ShortString(cards, PlayCardsField).U8(0).Take();
}

std::string Passed(uint8_t seat) {
    return SeatRecord(gmPassed, seat).Take();
}

// Adds one zero byte after the seat, which Passed does not have.
std::string TimeoutPassed(uint8_t seat) {
    return SeatRecord(gmTimeoutPassed, seat).U8(0).Take();
}

std::string BankerHand(uint8_t seat, std::string_view hand) {
    return CardsRecord(gmBankerHand, seat, hand);
}

std::string MarkCards(uint8_t seat, std::string_view cards) {
    return CardsRecord(gmMarkCards, seat, cards);
}

std::string Trustee(uint8_t seat, bool on) {
    return SeatRecord(gmTrustee, seat).U8(on ? 1 : 0).Take();
}

std::string BidMade(uint8_t seat, int64_t points) {
    return PointsRecord(gmBidMade, seat, points);
}

std::string SeatOrder(const std::array<uint8_t, 4> &places) {
    Platform::ByteWriter out;
    out.U8(gmSeatOrder);
    // Each seat 0..3 in turn becomes a pair of bytes: the seat number, then its place taken from
    // places.
    for (uint8_t seat = 0; seat < SeatCount; ++seat)
        out.U8(seat).U8(places[seat]);
    return out.Take();
}

std::string BiddingStart(uint8_t seat) {
    return SeatRecord(gmBiddingStart, seat).Take();
}

std::string BiddingEnd(uint8_t seat, int64_t points) {
    return PointsRecord(gmBiddingEnd, seat, points);
}

std::string HandResult(const std::array<ResultEntry, 4> &entries) {
    Platform::ByteWriter out;
    out.U8(gmHandResult);
    for (const ResultEntry &entry : entries)
        out.I64LE(entry.UserId).I64LE(entry.Value1).I64LE(entry.Value2);
    // The four entries take 4 × HandResultEntrySize bytes, and zeros fill the rest, so the block
    // after the id is HandResultBlockSize long.
    return out.Zeros(HandResultBlockSize - entries.size() * HandResultEntrySize).Take();
}

// Client records: 0: id; 1: seat (0..3); then by id —
// gmPlay (58 bytes): 2: cards, short string[27]; 30: faces, short string[27];
// gmPass (2 bytes): nothing more;
// gmBid (11 bytes): 2: points (i64, 1..6 or -1); 10: reserved;
// gmTrustee (3 bytes): 2: on (0/1).
Platform::TDecoded<ClientRecord> DecodeClientRecord(std::span<const uint8_t> record) {
    using Platform::TDecodeFailure;
    using Platform::TDecodeReason;
    Platform::ByteReader reader(record);
    const auto id = reader.ReadU8();
    if (!id)
        return reader.Truncated();
    // The offset is taken before the read, so a BadSeat failure points at the seat byte, offset 1.
    const size_t seatAt = reader.Position();
    const auto seat = reader.ReadU8();
    if (!seat)
        return reader.Truncated();
    if (*seat >= SeatCount)
        return TDecodeFailure{TDecodeReason::BadSeat, seatAt};
    switch (*id) {
    case gmPlay: {
        auto cards = reader.ReadShortString(PlayCardsField);
        if (!cards)
            return reader.Truncated();
        auto faces = reader.ReadShortString(PlayCardsField);
        if (!faces)
            return reader.Truncated();
        return PlayRequest{*seat, std::move(*cards), std::move(*faces)};
    }
    case gmPass:
        return PassRequest{*seat};
    case gmBid: {
        const auto points = reader.ReadI64LE();
        // The points are not range-checked here; a bid that ends before its reserved byte counts
        // as truncated.
        if (!points || !reader.Skip(BidReservedSize))
            return reader.Truncated();
        return BidRequest{*seat, *points};
    }
    case gmTrustee: {
        const auto on = reader.ReadU8();
        if (!on)
            return reader.Truncated();
        return TrusteeRequest{*seat, *on != 0};
    }
    // An unknown id is reported at offset 0, where the id byte sits.
    default:
        return TDecodeFailure{TDecodeReason::UnknownKind, 0};
    }
}

Platform::TDecoded<uint8_t> DecodeRecordId(std::span<const uint8_t> record) {
    Platform::ByteReader reader(record);
    // Only the first byte is read, so even a record too short to decode whole still yields its id.
    const auto id = reader.ReadU8();
    if (!id)
        return reader.Truncated();
    return *id;
}

// The count rises with every field, so a comma comes before each field but the first: the fields
// A, B, C give "A,B,C".
void SnapshotWriter::Separate() {
    if (m_fields++ > 0)
        m_text.push_back(',');
}

// Hexadecimal without prefix; negatives as their 32-bit two's complement, which the
// client sign-extends back.
void SnapshotWriter::Number(int64_t value) {
    Separate();
    char digits[17];
    // -1 comes out as FFFFFFFF and 26 as 1A; at most eight hex digits plus the terminator fit in
    // the 17-byte buffer.
    std::snprintf(digits, sizeof digits, "%X", static_cast<uint32_t>(value));
    m_text += digits;
}

void SnapshotWriter::Cards(std::string_view cards) {
    Separate();
    m_text += cards;
}

std::string SnapshotWriter::Finish() const {
    // A missing or extra field makes the whole snapshot empty, so the client never gets fields out
    // of place.
    return m_fields == SnapshotFieldCount ? m_text : std::string();
}

} // namespace GameRecords
