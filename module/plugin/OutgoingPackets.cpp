/*
 * Builds the byte strings the module sends, every number little-endian through ByteWriter. Table
 * packets begin with TableHeader and add their fields after it; the others begin with their own
 * kind byte. Fixed-size text fields go through ShortText, while records, free text and kick
 * reasons are written as given.
 */
#include "plugin/OutgoingPackets.h"

#include "common/Gbk.h"
#include "platform/ByteWriter.h"
#include "plugin/PluginPackets.h"

namespace PluginPackets {

using Platform::ByteWriter;

namespace {

// Other players see these fields as they arrive, so a text too long for its field loses
// the whole character that would cross the end rather than half of it.
ByteWriter &ShortText(ByteWriter &out, std::string_view text, size_t fieldSize) {
    return out.ShortString(Gbk::Left(text, fieldSize), fieldSize);
}

} // namespace

std::string TableHeader(int64_t userId, uint8_t sub) {
    ByteWriter out;
    // Ten bytes: 1 kind, 8 sender id, 1 sub, the same order DecodeTable reads them in.
    out.U8(Kind::Table).I64LE(userId).U8(sub);
    return out.Take();
}

std::string GameRecordPacket(int64_t me, std::string_view record) {
    // The record follows with no length, so the receiver takes the rest of the packet as the
    // record.
    return TableHeader(me, Sub::GameRecordOut).append(record);
}

std::string ExpelPacket(int64_t me, int64_t target, uint8_t phase, std::string_view reason) {
    ByteWriter out;
    // The sender id is written twice, once in the header and once as the initiator field that
    // DecodeExpelNotice reads after it.
    out.Bytes(TableHeader(me, Sub::Expel)).I64LE(me).I64LE(target).U8(phase);
    ShortText(out, reason, ExpelReasonSize);
    return out.Take();
}

std::string WatchPermissionPacket(int64_t me, int64_t target, bool allowed) {
    ByteWriter out;
    // Allowed is one byte, 1 or 0.
    out.Bytes(TableHeader(me, Sub::WatchPermission)).I64LE(target).U8(allowed ? 1 : 0);
    return out.Take();
}

std::string TextPacket(int64_t me, uint8_t sub, std::string_view text) {
    return TableHeader(me, sub).append(text);
}

std::string AdminNoticePacket(int64_t me, std::string_view text) {
    ByteWriter out;
    out.Bytes(TableHeader(me, Sub::AdminNoticeOut)).I64LE(me);
    ShortText(out, text, AdminTextSize);
    return out.Take();
}

std::string MoodPacket(int64_t me, int64_t target, uint8_t seat, std::string_view mood) {
    ByteWriter out;
    // Target comes before the sender here and the seat fills a full 64-bit field; DecodeMood reads
    // this order and refuses a seat above 255.
    out.Bytes(TableHeader(me, Sub::Mood)).I64LE(target).I64LE(me).U64LE(seat);
    ShortText(out, mood, MoodSize);
    return out.Take();
}

std::string UserPacket(uint8_t kind, int64_t me) {
    ByteWriter out;
    out.U8(kind).I64LE(me);
    return out.Take();
}

std::string SeatRequestPacket(uint8_t seat, bool sit) {
    ByteWriter out;
    out.U8(Kind::SeatRequest).U8(seat).U8(sit ? 1 : 0);
    return out.Take();
}

std::string KickPacket(uint8_t type, int64_t target, std::string_view reason) {
    ByteWriter out;
    // The kick reason carries a signed 32-bit byte count before its bytes, unlike the fixed-size
    // table text fields.
    out.U8(Kind::Kick)
        .U8(type)
        .I64LE(target)
        .I32LE(static_cast<int32_t>(reason.size()))
        .Bytes(reason);
    return out.Take();
}

std::string AuthAnswerPacket(const std::array<uint8_t, 16> &answer) {
    ByteWriter out;
    // The 16 answer bytes follow the kind byte raw, with no length.
    out.U8(Kind::AuthAnswer)
        .Bytes(std::string_view(reinterpret_cast<const char *>(answer.data()), answer.size()));
    return out.Take();
}

} // namespace PluginPackets
