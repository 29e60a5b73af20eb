/*
 * Reads and writes the two fixed-size records field by field in layout order, so `Read` and
 * `Bytes` mirror each other: 100 bytes per user record and 40 per settlement entry. Any short read
 * returns the reader's Truncated failure at once. A user record's seat is checked only after the
 * whole record has been read.
 */
#include "plugin/PluginRecords.h"

#include "platform/ByteWriter.h"

#include <algorithm>

Platform::TDecoded<STRU_PLUGIN_USERINFO> STRU_PLUGIN_USERINFO::Read(Platform::ByteReader &in) {
    STRU_PLUGIN_USERINFO user;
    if (!in.ReadLE(user.UserId))
        return in.Truncated();
    const auto nickname = in.ReadBytes(NicknameSize);
    if (!nickname)
        return in.Truncated();
    std::copy(nickname->begin(), nickname->end(), user.Nickname.begin());
    if (!in.ReadLE(user.Face) || !in.ReadLE(user.NetDelay) || !in.ReadLE(user.Score))
        return in.Truncated();
    // The seat's offset is kept so that a BadSeat failure can point at the seat byte rather than
    // at the end of the record.
    const size_t seatAt = in.Position();
    if (!in.ReadLE(user.Seat) || !in.ReadLE(user.Player) || !in.ReadLE(user.Wins) ||
        !in.ReadLE(user.Losses) || !in.ReadLE(user.Draws) || !in.ReadLE(user.Escapes) ||
        !in.ReadLE(user.Gold))
        return in.Truncated();
    const auto reserved = in.ReadBytes(user.Reserved.size());
    if (!reserved)
        return in.Truncated();
    std::copy(reserved->begin(), reserved->end(), user.Reserved.begin());
    if (!in.ReadLE(user.Beans))
        return in.Truncated();
    // This check comes after every field has been read, so a record that is both short and badly
    // seated reports Truncated. A full record with seat 4 reports BadSeat at offset 42 of the
    // record.
    if (user.Seat >= SeatCount)
        return Platform::TDecodeFailure{Platform::TDecodeReason::BadSeat, seatAt};
    return user;
}

// The field order and widths here must stay in step with `Read`: 8+20+2+4+8+1+1+16+8+24+8 gives
// exactly `Size`, 100.
std::string STRU_PLUGIN_USERINFO::Bytes() const {
    Platform::ByteWriter out;
    out.I64LE(UserId)
        .Bytes(std::string_view(Nickname.data(), Nickname.size()))
        .U16LE(Face)
        .I32LE(NetDelay)
        .I64LE(Score)
        .U8(Seat)
        .U8(Player)
        .I32LE(Wins)
        .I32LE(Losses)
        .I32LE(Draws)
        .I32LE(Escapes)
        .I64LE(Gold)
        .Bytes(std::string_view(reinterpret_cast<const char *>(Reserved.data()), Reserved.size()))
        .I64LE(Beans);
    return out.Take();
}

// A full 20-byte nickname has no zero byte, so `find` returns `end` and all 20 bytes are kept.
std::string STRU_PLUGIN_USERINFO::NicknameText() const {
    const auto end = std::find(Nickname.begin(), Nickname.end(), '\0');
    return std::string(Nickname.begin(), end);
}

// The field is cleared first so that a shorter name leaves none of the old bytes behind. A name
// longer than 20 bytes is cut at byte 20, with no terminator kept.
void STRU_PLUGIN_USERINFO::SetNickname(std::string_view name) {
    Nickname.fill('\0');
    std::copy_n(name.begin(), std::min(name.size(), Nickname.size()), Nickname.begin());
}

// The five 8-byte fields make up the 40-byte entry. Reading stops at the first field that the
// reader cannot supply.
Platform::TDecoded<TSettlementEntry> TSettlementEntry::Read(Platform::ByteReader &in) {
    TSettlementEntry entry;
    if (!in.ReadLE(entry.UserId) || !in.ReadLE(entry.ScoreChange) || !in.ReadLE(entry.NewScore) ||
        !in.ReadLE(entry.BeanChange) || !in.ReadLE(entry.NewBeans))
        return in.Truncated();
    return entry;
}

std::string TSettlementEntry::Bytes() const {
    Platform::ByteWriter out;
    out.I64LE(UserId).I64LE(ScoreChange).I64LE(NewScore).I64LE(BeanChange).I64LE(NewBeans);
    return out.Take();
}
