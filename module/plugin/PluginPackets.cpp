/*
 * Decodes one incoming packet into one Packet alternative. Decode reads the kind byte and hands
 * the same ByteReader to a decoder for that kind; table packets read a sender and a sub byte and
 * dispatch again. Each decoder reads its fields in order and returns in.Truncated() at the first
 * one missing, and range checks come only after the fields around them were read, so a short
 * packet reports Truncated first. Kinds and subs not listed decode to Ignored, not to a failure.
 */
#include "plugin/PluginPackets.h"

#include <algorithm>

namespace PluginPackets {

namespace {

using Platform::ByteReader;
using Platform::TDecodeFailure;
using Platform::TDecodeReason;
using TDecoded = Platform::TDecoded<Packet>;

// The hall's safe-box reply carries its result at this payload offset.
constexpr size_t SafeBoxResultAt = 10;

// Keeps at most maxBytes and stops before the first zero byte; with no zero the whole clipped span
// is the text. E.g. bytes 'a', 'b', 0, 'c' with maxBytes 10 give "ab"; 'a', 'b', 'c' with maxBytes
// 2 give "ab".
std::string TextUpToZero(std::span<const uint8_t> bytes, size_t maxBytes) {
    bytes = bytes.first(std::min(bytes.size(), maxBytes));
    const auto end = std::find(bytes.begin(), bytes.end(), uint8_t(0));
    return std::string(bytes.begin(), end);
}

TDecoded DecodeSeatReady(ByteReader &in) {
    const auto user = in.ReadI64LE();
    if (!user)
        return in.Truncated();
    const auto ready = in.ReadU8();
    if (!ready)
        return in.Truncated();
    // Any nonzero byte counts as ready.
    return SeatReady{*user, *ready != 0};
}

TDecoded DecodeExpelNotice(ByteReader &in) {
    const auto initiator = in.ReadI64LE();
    if (!initiator)
        return in.Truncated();
    const auto target = in.ReadI64LE();
    if (!target)
        return in.Truncated();
    const auto phase = in.ReadU8();
    if (!phase)
        return in.Truncated();
    // The reason fills a fixed field of ExpelReasonSize bytes, the size ShortText writes it with.
    auto reason = in.ReadShortString(ExpelReasonSize);
    if (!reason)
        return in.Truncated();
    return ExpelNotice{*initiator, *target, *phase, std::move(*reason)};
}

TDecoded DecodeWatchPermission(ByteReader &in) {
    const auto target = in.ReadI64LE();
    if (!target)
        return in.Truncated();
    const auto allowed = in.ReadU8();
    if (!allowed)
        return in.Truncated();
    return WatchPermission{*target, *allowed != 0};
}

TDecoded DecodeAdminNotice(ByteReader &in) {
    const auto user = in.ReadI64LE();
    if (!user)
        return in.Truncated();
    const auto byte = in.ReadU8();
    if (!byte)
        return in.Truncated();
    auto text = in.ReadShortString(AdminTextSize);
    if (!text)
        return in.Truncated();
    return AdminNotice{*user, *byte, std::move(*text)};
}

TDecoded DecodeMood(ByteReader &in) {
    const auto target = in.ReadI64LE();
    if (!target)
        return in.Truncated();
    const auto user = in.ReadI64LE();
    if (!user)
        return in.Truncated();
    // The position is taken before the read, so an out-of-range seat is reported where its field
    // begins.
    const size_t seatAt = in.Position();
    const auto seat = in.ReadU64LE();
    if (!seat)
        return in.Truncated();
    auto mood = in.ReadShortString(MoodSize);
    if (!mood)
        return in.Truncated();
    // Checked only after the mood text was read: a seat of 300 in a packet cut inside the mood
    // reports Truncated, while the full packet reports OutOfRange at seatAt.
    if (*seat > 255)
        return TDecodeFailure{TDecodeReason::OutOfRange, seatAt};
    return Mood{*target, *user, static_cast<uint8_t>(*seat), std::move(*mood)};
}

TDecoded DecodeTable(ByteReader &in) {
    const auto sender = in.ReadI64LE();
    if (!sender)
        return in.Truncated();
    const auto sub = in.ReadU8();
    if (!sub)
        return in.Truncated();
    // The payload is taken before any sub-decoder reads, so GameRecord, TableSnapshot and
    // SafeBoxReply carry everything after the sub byte.
    const auto payload = in.Rest();
    switch (*sub) {
    case Sub::GameRecord:
        return GameRecord{*sender, payload};
    case Sub::Snapshot:
        return TableSnapshot{payload};
    case Sub::SeatReady:
        return DecodeSeatReady(in);
    case Sub::ExpelNotice:
        return DecodeExpelNotice(in);
    case Sub::SafeBox:
        // The payload must reach its result byte at offset 10, so at least 11 bytes, or the reply
        // is Truncated; the whole payload is passed on, not only that byte.
        if (!in.Skip(SafeBoxResultAt) || !in.ReadU8())
            return in.Truncated();
        return SafeBoxReply{payload};
    case Sub::WatchPermission:
        return DecodeWatchPermission(in);
    case Sub::GameStart:
        return GameStart{};
    case Sub::GameOver:
        return GameOver{};
    case Sub::ServerText:
    case Sub::Broadcast:
    case Sub::Chat:
    case Sub::ColoredText:
    case Sub::AdminList:
    case Sub::MutedList:
    case Sub::List147:
        // An empty text is dropped as Ignored rather than decoded to an empty TableText.
        if (payload.empty())
            return Ignored{};
        return TableText{*sub, *sender, in.ReadRest()};
    case Sub::AdminNotice:
        return DecodeAdminNotice(in);
    case Sub::Mood:
        return DecodeMood(in);
    default:
        return Ignored{};
    }
}

TDecoded DecodeGameChannel(ByteReader &in) {
    const auto channel = in.ReadU8();
    if (!channel)
        return in.Truncated();
    const auto user = in.ReadI64LE();
    if (!user)
        return in.Truncated();
    const auto value = in.ReadI32LE();
    if (!value)
        return in.Truncated();
    // Channels above 2 are dropped, but only after the first three fields were read, so a short
    // packet of any channel still fails as Truncated.
    if (*channel > 2)
        return Ignored{};
    GameChannel packet{*channel, *user, *value, {}};
    // Only channel 2 carries data: a signed 32-bit length, then that many bytes. A negative length
    // is BadCount at the length field; a length past the end is Truncated.
    if (*channel == 2) {
        const size_t lengthAt = in.Position();
        const auto length = in.ReadI32LE();
        if (!length)
            return in.Truncated();
        if (*length < 0)
            return TDecodeFailure{TDecodeReason::BadCount, lengthAt};
        const auto data = in.ReadBytes(static_cast<size_t>(*length));
        if (!data)
            return in.Truncated();
        packet.Data = *data;
    }
    return packet;
}

TDecoded DecodeRights(ByteReader &in) {
    const auto user = in.ReadI64LE();
    if (!user)
        return in.Truncated();
    const auto level = in.ReadU8();
    if (!level)
        return in.Truncated();
    return RightsChange{*user, *level};
}

TDecoded DecodeUserList(ByteReader &in) {
    const auto count = in.ReadU32LE();
    if (!count)
        return in.Truncated();
    UserList list;
    // A count above MaxListEntries is flagged as Overflow and only the first MaxListEntries
    // records are read; the bytes after them are left unread.
    list.Overflow = *count > MaxListEntries;
    const size_t n = std::min<size_t>(*count, MaxListEntries);
    list.Records.reserve(n);
    // A record naming a seat outside the table is left out; the others still count.
    for (size_t i = 0; i < n; ++i) {
        // Each record is cut to its fixed size before it is read, so a record that fails skips
        // exactly its own bytes and the next one starts in place.
        const auto bytes = in.ReadBytes(STRU_PLUGIN_USERINFO::Size);
        if (!bytes)
            return in.Truncated();
        ByteReader one(*bytes);
        if (auto record = STRU_PLUGIN_USERINFO::Read(one))
            list.Records.push_back(*record);
    }
    return list;
}

TDecoded DecodeUserEnter(ByteReader &in) {
    // Unlike in the list, a bad record here fails the whole packet with the record's own failure.
    auto record = STRU_PLUGIN_USERINFO::Read(in);
    if (!record)
        return record.Failure();
    return UserEnter{*record};
}

TDecoded DecodeUserLeave(ByteReader &in) {
    const auto user = in.ReadI64LE();
    if (!user)
        return in.Truncated();
    return UserLeave{*user};
}

TDecoded DecodeSeatChange(ByteReader &in) {
    const auto user = in.ReadI64LE();
    if (!user)
        return in.Truncated();
    const size_t seatAt = in.Position();
    const auto seat = in.ReadU8();
    if (!seat)
        return in.Truncated();
    const auto player = in.ReadU8();
    if (!player)
        return in.Truncated();
    const auto valid = in.ReadU8();
    if (!valid)
        return in.Truncated();
    // The seat must be below SeatCount; player and valid pass on unchecked.
    if (*seat >= STRU_PLUGIN_USERINFO::SeatCount)
        return TDecodeFailure{TDecodeReason::BadSeat, seatAt};
    return SeatChange{*user, *seat, *player, *valid};
}

TDecoded DecodeSettlement(ByteReader &in) {
    const auto phase = in.ReadU8();
    if (!phase)
        return in.Truncated();
    const auto count = in.ReadU32LE();
    if (!count)
        return in.Truncated();
    Settlement settlement{*phase, {}};
    // Entries past MaxListEntries are not read and no flag marks them; any bad entry fails the
    // whole settlement.
    const size_t n = std::min<size_t>(*count, MaxListEntries);
    settlement.Entries.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        auto entry = TSettlementEntry::Read(in);
        if (!entry)
            return entry.Failure();
        settlement.Entries.push_back(*entry);
    }
    return settlement;
}

TDecoded DecodeKickNotice(ByteReader &in) {
    const auto type = in.ReadU8();
    if (!type)
        return in.Truncated();
    const auto op = in.ReadI64LE();
    if (!op)
        return in.Truncated();
    const auto target = in.ReadI64LE();
    if (!target)
        return in.Truncated();
    const auto length = in.ReadI32LE();
    if (!length)
        return in.Truncated();
    // The reason runs from the rest of the packet, stops at the first zero byte or KickReasonMax,
    // then is cut to the declared length, a negative length counting as 0. E.g. length 3 over
    // "abcdef" gives "abc"; length 10 over "ab" and a zero byte gives "ab".
    std::string reason = TextUpToZero(in.Rest(), KickReasonMax);
    reason.resize(std::min<size_t>(reason.size(), static_cast<size_t>(std::max(*length, 0))));
    return KickNotice{*type, *op, *target, reason};
}

TDecoded DecodeNetDelay(ByteReader &in) {
    const auto user = in.ReadI64LE();
    if (!user)
        return in.Truncated();
    const auto delay = in.ReadI32LE();
    if (!delay)
        return in.Truncated();
    return NetDelay{*user, *delay};
}

TDecoded DecodeRelayText(ByteReader &in) {
    const auto sender = in.ReadI64LE();
    if (!sender)
        return in.Truncated();
    // Relay text has no length field; it runs to the first zero byte or RelayTextMax.
    return RelayText{*sender, TextUpToZero(in.Rest(), RelayTextMax)};
}

TDecoded DecodeAuthChallenge(ByteReader &in) {
    // Bytes after the block are not read and do not fail the packet.
    const auto block = in.ReadBytes(AuthBlockSize);
    if (!block)
        return in.Truncated();
    AuthChallenge challenge;
    std::copy(block->begin(), block->end(), challenge.Challenge.begin());
    return challenge;
}

} // namespace

TDecoded Decode(std::span<const uint8_t> packet) {
    ByteReader in(packet);
    const auto kind = in.ReadU8();
    if (!kind)
        return in.Truncated();
    switch (*kind) {
    case Kind::Table:
        return DecodeTable(in);
    case Kind::GameChannel:
        return DecodeGameChannel(in);
    case Kind::Rights:
        return DecodeRights(in);
    case Kind::UserList:
        return DecodeUserList(in);
    case Kind::UserEnter:
        return DecodeUserEnter(in);
    case Kind::UserLeave:
        return DecodeUserLeave(in);
    case Kind::SeatChange:
        return DecodeSeatChange(in);
    case Kind::Settlement:
        return DecodeSettlement(in);
    case Kind::KickNotice:
        return DecodeKickNotice(in);
    case Kind::NetDelay:
        return DecodeNetDelay(in);
    case Kind::RelayText:
        return DecodeRelayText(in);
    case Kind::AuthInfo:
        // Auth info is only checked to hold a whole block, then dropped.
        if (!in.Skip(AuthBlockSize))
            return in.Truncated();
        return Ignored{};
    case Kind::AuthChallenge:
        return DecodeAuthChallenge(in);
    default:
        return Ignored{};
    }
}

} // namespace PluginPackets
