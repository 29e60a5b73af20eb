/*
 * Converts game records between their packed byte form and the typed structs of the TGameRecord
 * variant. Decode reads the id byte and dispatches to a reader for that layout. Each reader pulls
 * the fields in wire order from a ByteReader, reports truncation at the first failed read, and
 * only then checks seats and ranges. Encode visits the variant and writes the same layouts through
 * a ByteWriter, writing reserved and trailing bytes as zeros. The Encode helpers at the end build
 * outbound records with fixed ids.
 */
#include "game/GameRecordCodec.h"

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

#include <limits>

namespace GameRecordCodec {

namespace {

using Platform::ByteReader;
using Platform::ByteWriter;

// The byte after a bid's points: skipped when reading, written as zero.
constexpr size_t BidReservedSize = 1;
// The byte that ends timeout play and timeout pass records: it must be present when reading and is
// written as zero.
constexpr size_t TimeoutTrailerSize = 1;

// Merges the lambdas in Encode into one visitor, so std::visit picks the overload by the record's
// type.
template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
// clang 14 does not deduce aggregate template arguments without a guide.
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

using Platform::TDecodeFailure;
using Platform::TDecodeReason;

// Every record names its seat right after the id.
constexpr size_t SeatOffset = 1;

// A valid seat is 0 to SeatCount - 1.
bool ValidSeat(uint8_t seat) {
    return seat < SeatCount;
}

// The seat is checked once the whole record has been read, so a record that is both short
// and names a bad seat counts as short.
TDecodeFailure BadSeat(size_t offset = SeatOffset) {
    // The default offset points at the seat byte; DecodeSeatOrder passes the offset of a seat
    // inside a pair.
    return {TDecodeReason::BadSeat, offset};
}

// The id is kept, so gmPlay and gmPlayed records encode back with their own id.
TDecoded DecodePlay(uint8_t id, ByteReader &in) {
    const auto seat = in.ReadU8();
    if (!seat)
        return in.Truncated();
    auto cards = in.ReadShortString(PlayCardsField);
    if (!cards)
        return in.Truncated();
    auto faces = in.ReadShortString(PlayCardsField);
    if (!faces)
        return in.Truncated();
    // The seat is checked only after every field has been read.
    if (!ValidSeat(*seat))
        return BadSeat();
    return TGamePlayRec{id, *seat, std::move(*cards), std::move(*faces)};
}

TDecoded DecodeTimeoutPlay(ByteReader &in) {
    const auto seat = in.ReadU8();
    if (!seat)
        return in.Truncated();
    auto cards = in.ReadShortString(PlayCardsField);
    if (!cards)
        return in.Truncated();
    // The trailing byte must exist, but its value is ignored.
    if (!in.Skip(TimeoutTrailerSize))
        return in.Truncated();
    if (!ValidSeat(*seat))
        return BadSeat();
    return TGameTimeoutPlayRec{*seat, std::move(*cards)};
}

TDecoded DecodeSeatOnly(uint8_t id, ByteReader &in) {
    const auto seat = in.ReadU8();
    if (!seat)
        return in.Truncated();
    // Only gmTimeoutPassed carries the trailer; the other seat-only ids end right after the seat.
    if (id == gmTimeoutPassed && !in.Skip(TimeoutTrailerSize))
        return in.Truncated();
    if (!ValidSeat(*seat))
        return BadSeat();
    // A timeout pass gets its own struct, which has no id; the other ids keep theirs in
    // TGameSeatRec.
    if (id == gmTimeoutPassed)
        return TGameTimeoutPassRec{*seat};
    return TGameSeatRec{id, *seat};
}

TDecoded DecodeCards(uint8_t id, ByteReader &in) {
    const auto seat = in.ReadU8();
    if (!seat)
        return in.Truncated();
    const auto length = in.ReadU8();
    if (!length)
        return in.Truncated();
    // A length byte of 0 gives empty text; the text must be complete, or the record is truncated.
    auto cards = in.ReadText(*length);
    if (!cards)
        return in.Truncated();
    if (!ValidSeat(*seat))
        return BadSeat();
    return TGameCardsRec{id, *seat, std::move(*cards)};
}

TDecoded DecodeTrustee(ByteReader &in) {
    uint8_t seat = 0;
    uint8_t on = 0;
    // The short-circuit stops at the first failed read, so a missing On byte also reports
    // truncation.
    if (!in.ReadLE(seat) || !in.ReadLE(on))
        return in.Truncated();
    if (!ValidSeat(seat))
        return BadSeat();
    // Any non-zero byte means on.
    return TGameTrusteeRec{seat, on != 0};
}

TDecoded DecodeBid(uint8_t id, ByteReader &in) {
    const auto seat = in.ReadU8();
    if (!seat)
        return in.Truncated();
    // The position is saved before the read, so an OutOfRange failure points at the start of the
    // points field.
    const size_t pointsAt = in.Position();
    const auto points = in.ReadI64LE();
    if (!points)
        return in.Truncated();
    if (!in.Skip(BidReservedSize))
        return in.Truncated();
    if (!ValidSeat(*seat))
        return BadSeat();
    // Checked after the seat: 2147483648 is rejected, while -1 for a declined bid passes.
    if (*points < std::numeric_limits<int32_t>::min() ||
        *points > std::numeric_limits<int32_t>::max())
        return TDecodeFailure{TDecodeReason::OutOfRange, pointsAt};
    return TGameBidRec{id, *seat, *points};
}

TDecoded DecodeBiddingEnd(ByteReader &in) {
    uint8_t seat = 0;
    int64_t points = 0;
    // Bytes after the points are never read, so the optional trailing byte may be present or
    // absent.
    if (!in.ReadLE(seat) || !in.ReadLE(points))
        return in.Truncated();
    if (!ValidSeat(seat))
        return BadSeat();
    return TGameBiddingEndRec{seat, points};
}

TDecoded DecodeSeatOrder(ByteReader &in) {
    TGameSeatOrderRec rec;
    for (auto &pair : rec.Pairs) {
        // All pairs are read before any is checked, so a short record reports truncation even when
        // an earlier pair is bad.
        if (!in.ReadLE(pair.Seat) || !in.ReadLE(pair.Place))
            return in.Truncated();
    }
    for (size_t i = 0; i < rec.Pairs.size(); ++i) {
        // Pair i's seat sits at 1 + 2i and its place at 2 + 2i; pair 2's place is byte 6.
        if (!ValidSeat(rec.Pairs[i].Seat))
            return BadSeat(SeatOffset + 2 * i);
        if (!ValidSeat(rec.Pairs[i].Place))
            return BadSeat(SeatOffset + 2 * i + 1);
    }
    return rec;
}

TDecoded DecodeHandResult(ByteReader &in) {
    TGameHandResultRec rec;
    for (auto &entry : rec.Entries) {
        if (!in.ReadLE(entry.UserId) || !in.ReadLE(entry.Value1) || !in.ReadLE(entry.Value2))
            return in.Truncated();
    }
    // Skips the rest of the block after the entries; by the header's sizes, 4800 - 4 * 24 = 4704
    // bytes.
    if (!in.Skip(HandResultBlockSize - SeatCount * HandResultEntrySize))
        return in.Truncated();
    return rec;
}

} // namespace

TDecoded Decode(std::span<const uint8_t> record) {
    ByteReader in(record);
    // An empty record fails here as truncated.
    const auto id = in.ReadU8();
    if (!id)
        return in.Truncated();
    switch (*id) {
    case gmPlay:
    case gmPlayed:
        return DecodePlay(*id, in);
    case gmTimeoutPlayed:
        return DecodeTimeoutPlay(in);
    case gmPass:
    case gmPassed:
    case gmBiddingStart:
    case gmTimeoutPassed:
        return DecodeSeatOnly(*id, in);
    case gmBankerHand:
    case gmMarkCards:
        return DecodeCards(*id, in);
    case gmHandResult:
        return DecodeHandResult(in);
    case gmTrustee:
        return DecodeTrustee(in);
    case gmBid:
    case gmBidMade:
        return DecodeBid(*id, in);
    case gmSeatOrder:
        return DecodeSeatOrder(in);
    case gmBiddingEnd:
        return DecodeBiddingEnd(in);
    default:
        // Offset 0 points at the unrecognised id byte.
        return TDecodeFailure{TDecodeReason::UnknownKind, 0};
    }
}

std::string Encode(const TGameRecord &record) {
    ByteWriter out;
    std::visit(
        Overloaded{
            [&](const TGamePlayRec &r) {
                out.U8(r.Id).U8(r.Seat);
                // Both strings use the PlayCardsField width, the same width DecodePlay reads.
                out.ShortString(r.Cards, PlayCardsField).ShortString(r.Faces, PlayCardsField);
            },
            [&](const TGameTimeoutPlayRec &r) {
                out.U8(gmTimeoutPlayed).U8(r.Seat).ShortString(r.Cards, PlayCardsField);
                out.Zeros(TimeoutTrailerSize);
            },
            [&](const TGameSeatRec &r) { out.U8(r.Id).U8(r.Seat); },
            [&](const TGameTimeoutPassRec &r) {
                out.U8(gmTimeoutPassed).U8(r.Seat).Zeros(TimeoutTrailerSize);
            },
            [&](const TGameCardsRec &r) {
                // The cards are capped at 255 bytes, so their length fits the single length byte
                // that DecodeCards reads.
                out.U8(r.Id).U8(r.Seat).ShortString(r.Cards, std::min<size_t>(r.Cards.size(), 255));
            },
            [&](const TGameTrusteeRec &r) { out.U8(gmTrustee).U8(r.Seat).U8(r.On ? 1 : 0); },
            [&](const TGameBidRec &r) {
                // The reserved byte is written as zero, so DecodeBid's Skip finds it.
                out.U8(r.Id).U8(r.Seat).I64LE(r.Points).Zeros(BidReservedSize);
            },
            [&](const TGameBiddingEndRec &r) { out.U8(gmBiddingEnd).U8(r.Seat).I64LE(r.Points); },
            [&](const TGameSeatOrderRec &r) {
                out.U8(gmSeatOrder);
                for (const auto &pair : r.Pairs)
                    out.U8(pair.Seat).U8(pair.Place);
            },
            [&](const TGameHandResultRec &r) {
                out.U8(gmHandResult);
                for (const auto &entry : r.Entries)
                    out.I64LE(entry.UserId).I64LE(entry.Value1).I64LE(entry.Value2);
                // Zero padding brings the entries up to the full block size that DecodeHandResult
                // skips.
                out.Zeros(HandResultBlockSize - SeatCount * HandResultEntrySize);
            },
        },
        record);
    return out.Take();
}

std::string EncodePlay(uint8_t seat, std::string_view cards, std::string_view faces) {
    // Outbound helpers always use the request ids gmPlay, gmPass and gmBid, never the ids the
    // server echoes.
    return Encode(TGamePlayRec{gmPlay, seat, std::string(cards), std::string(faces)});
}

std::string EncodePass(uint8_t seat) {
    return Encode(TGameSeatRec{gmPass, seat});
}

std::string EncodeTrustee(uint8_t seat, bool on) {
    return Encode(TGameTrusteeRec{seat, on});
}

std::string EncodeBid(uint8_t seat, int64_t points) {
    return Encode(TGameBidRec{gmBid, seat, points});
}

} // namespace GameRecordCodec
