/*
 * Builds the server's outgoing room packets as byte strings through ByteWriter and decodes the
 * modules' incoming requests through ByteReader. Each builder writes a kind byte and then fixed
 * little-endian fields. Lists are capped at MaxRoster so the written count matches the entries
 * that follow. ReadRequest splits a packet into kind, optional table header and payload. The
 * Decode functions then parse that payload for one kind or sub-kind. A short read fails through
 * the reader's Truncated, and bad values fail as OutOfRange.
 */
#include "RoomPackets.h"

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "plugin/ProtocolNumbers.h"

#include <algorithm>

namespace RoomPackets {

using Platform::ByteWriter;

namespace {

constexpr uint8_t TableKind = Protocol::Kind::Table;
using Protocol::NickNameSize;
constexpr uint8_t ConfigurationId = 255;
constexpr size_t RosterEntrySize = 63;
constexpr size_t MaxRoster = 200;

} // namespace

std::string UserRecord(const Member &member) {
    ByteWriter out;
    // Names are cut or zero-padded to exactly NickNameSize bytes, so every record has the same
    // length whatever the nickname.
    std::string name = member.NickName.substr(0, NickNameSize);
    name.resize(NickNameSize, '\0');
    out.I64LE(member.UserId).Bytes(name).U16LE(member.Face).I32LE(member.Delay);
    out.I64LE(member.Score).U8(member.Seat).U8(member.Player ? 1 : 0);
    out.I32LE(member.Wins).I32LE(member.Losses).I32LE(member.Draws).I32LE(member.Escapes);
    // The 24 zero bytes fill the unused gap between gold and beans.
    out.I64LE(member.Gold).Zeros(24).I64LE(member.Beans);
    return out.Take();
}

std::string UserList(const std::vector<Member> &members) {
    ByteWriter out;
    // The count and the records both stop at MaxRoster, so a larger table sends only its first 200
    // members.
    const size_t count = std::min(members.size(), MaxRoster);
    out.U8(9).U32LE(static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i)
        out.Bytes(UserRecord(members[i]));
    return out.Take();
}

std::string UserEntered(const Member &member) {
    // Kind 10 is the same record as in a user list, led by its kind byte.
    return "\x0A" + UserRecord(member);
}

std::string UserLeft(int64_t userId) {
    ByteWriter out;
    out.U8(12).I64LE(userId);
    return out.Take();
}

std::string SeatChanged(int64_t userId, uint8_t seat, bool player) {
    ByteWriter out;
    // The trailing 1 is the kind-14 valid byte.
    out.U8(14).I64LE(userId).U8(seat).U8(player ? 1 : 0).U8(1);
    return out.Take();
}

std::string Rights(int64_t userId, uint8_t level) {
    ByteWriter out;
    out.U8(8).I64LE(userId).U8(level);
    return out.Take();
}

std::string NetDelay(int64_t userId, int32_t delayMs) {
    ByteWriter out;
    out.U8(30).I64LE(userId).I32LE(delayMs);
    return out.Take();
}

std::string Challenge(const std::array<uint8_t, 16> &bytes) {
    ByteWriter out;
    out.U8(52).Bytes(std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
    return out.Take();
}

std::string Settlement(uint8_t phase, const std::vector<SettlementEntry> &entries) {
    ByteWriter out;
    const size_t count = std::min(entries.size(), MaxRoster);
    // Each entry is five 8-byte fields, 40 bytes, and the count is capped as in the user list.
    out.U8(16).U8(phase).U32LE(static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i) {
        const auto &entry = entries[i];
        out.I64LE(entry.UserId).I64LE(entry.ScoreChange).I64LE(entry.NewScore);
        out.I64LE(entry.BeanChange).I64LE(entry.NewBeans);
    }
    return out.Take();
}

std::string TableMessage(int64_t userId, uint8_t sub, std::string_view payload) {
    ByteWriter out;
    out.U8(TableKind).I64LE(userId).U8(sub).Bytes(payload);
    return out.Take();
}

std::string Configuration(const Rules &rules, const std::vector<Member> &roster) {
    ByteWriter block;
    block.I32LE(rules.RoundsRequired).I32LE(rules.ScoreLines).I32LE(rules.BeanLines);
    // The zero fields and padding keep the minimum player count and the three names at fixed
    // positions in the block.
    block.I32LE(0).I32LE(0).Zeros(12).I32LE(rules.MinPlayerCount).Zeros(4);
    block.U8(0).U8(0).U8(0).U8(0).U8(0);
    // Each name is written as a short string with its own fixed size: 41, 20 and 19.
    block.ShortString(rules.GoldName, 41).ShortString(rules.BeanName, 20);
    block.ShortString(rules.ScoreName, 19);
    ByteWriter record;
    record.U8(ConfigurationId).U8(0).I32LE(1).I32LE(0).I32LE(1).I32LE(0).U8(0);
    // The block is embedded whole, followed by a zero byte and then the roster count.
    record.Bytes(block.Data()).U8(0);
    const size_t count = std::min(roster.size(), MaxRoster);
    record.I32LE(static_cast<int32_t>(count));
    for (size_t i = 0; i < count; ++i) {
        ByteWriter entry;
        std::string name = roster[i].NickName.substr(0, NickNameSize);
        name.resize(NickNameSize, '\0');
        entry.I64LE(roster[i].UserId).Bytes(name).Zeros(4).U8(0).I32LE(roster[i].RoundsPlayed);
        // Each roster entry is zero-padded to RosterEntrySize, so entries sit at a fixed 63-byte
        // stride.
        entry.Zeros(RosterEntrySize - entry.Size());
        record.Bytes(entry.Data());
    }
    // Sent as a kind-3 table message with user id 0 and sub-kind 17.
    return TableMessage(0, 17, record.Data());
}

Platform::TDecoded<Request> ReadRequest(std::string_view packet) {
    Platform::ByteReader in(packet.data(), packet.size());
    const auto kind = in.ReadU8();
    if (!kind)
        return in.Truncated();
    Request request;
    request.Kind = *kind;
    // Only kind 3 carries a header. The id and sub-kind are read with the widths of the Request
    // fields (8 and 1 bytes). For any other kind, Payload starts right after the kind byte, and
    // HeaderId and Sub stay 0.
    if (*kind == TableKind && (!in.ReadLE(request.HeaderId) || !in.ReadLE(request.Sub)))
        return in.Truncated();
    request.Payload = in.ReadRest();
    return request;
}

Platform::TDecoded<SeatRequest> DecodeSeatRequest(std::string_view payload) {
    Platform::ByteReader in(payload.data(), payload.size());
    const auto seat = in.ReadU8();
    if (!seat)
        return in.Truncated();
    const auto sit = in.ReadU8();
    if (!sit)
        return in.Truncated();
    return SeatRequest{*seat, *sit != 0};
}

Platform::TDecoded<KickRequest> DecodeKick(std::string_view payload) {
    Platform::ByteReader in(payload.data(), payload.size());
    KickRequest kick;
    if (!in.ReadLE(kick.Type))
        return in.Truncated();
    // The type is checked before the rest is read, so a bad type fails at offset 0 even when the
    // packet is also short.
    if (kick.Type > KickForGood)
        return Platform::TDecodeFailure{Platform::TDecodeReason::OutOfRange, 0};
    int32_t length = 0;
    if (!in.ReadLE(kick.Target))
        return in.Truncated();
    // The length's offset is kept so that a negative length is reported where it starts.
    const size_t lengthAt = in.Position();
    if (!in.ReadLE(length))
        return in.Truncated();
    if (length < 0)
        return Platform::TDecodeFailure{Platform::TDecodeReason::OutOfRange, lengthAt};
    // The reason is whatever bytes remain, cut to the smaller of the declared length and
    // KickReasonMax. Fewer bytes than declared are accepted as they are. Example: length 10 with 4
    // bytes left gives a 4-byte reason.
    kick.Reason = in.ReadRest().substr(
        0, std::min<size_t>(static_cast<size_t>(length), Protocol::KickReasonMax));
    return kick;
}

Platform::TDecoded<AdminNoticeRequest> DecodeAdminNotice(std::string_view payload) {
    Platform::ByteReader in(payload.data(), payload.size());
    AdminNoticeRequest notice;
    if (!in.ReadLE(notice.ClaimedId))
        return in.Truncated();
    // A failed short-string read is reported as truncated, just like a missing id.
    auto text = in.ReadShortString(Protocol::AdminTextSize);
    if (!text)
        return in.Truncated();
    notice.Text = std::move(*text);
    return notice;
}

Platform::TDecoded<ExpelRequest> DecodeExpel(std::string_view payload) {
    Platform::ByteReader in(payload.data(), payload.size());
    ExpelRequest expel;
    if (!in.ReadLE(expel.Initiator) || !in.ReadLE(expel.Target) || !in.ReadLE(expel.Phase))
        return in.Truncated();
    auto reason = in.ReadShortString(Protocol::ExpelReasonSize);
    if (!reason)
        return in.Truncated();
    expel.Reason = std::move(*reason);
    return expel;
}

Platform::TDecoded<MoodRequest> DecodeMood(std::string_view payload) {
    Platform::ByteReader in(payload.data(), payload.size());
    MoodRequest mood;
    // The 16 claimed sender and seat bytes are skipped, not kept; the table writes its own values
    // in their place.
    if (!in.ReadLE(mood.Target) || !in.Skip(16))
        return in.Truncated();
    auto field = in.ReadText(MoodField);
    if (!field)
        return in.Truncated();
    mood.Field = std::move(*field);
    return mood;
}

Platform::TDecoded<WatchPermissionRequest> DecodeWatchPermission(std::string_view payload) {
    Platform::ByteReader in(payload.data(), payload.size());
    WatchPermissionRequest permission;
    // Both fields are required, and any bytes after them are ignored.
    if (!in.ReadLE(permission.Watcher) || !in.ReadLE(permission.Allowed))
        return in.Truncated();
    return permission;
}

} // namespace RoomPackets
