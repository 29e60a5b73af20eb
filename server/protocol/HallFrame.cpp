#include "HallFrame.h"

#include "platform/ByteReader.h"

#include <algorithm>

namespace HallProto {

namespace {

void PutU8(QByteArray &out, uint8_t value) {
    out.append(static_cast<char>(value));
}

template <typename T> void PutLE(QByteArray &out, T value) {
    auto bits = static_cast<std::make_unsigned_t<T>>(value);
    for (size_t i = 0; i < sizeof(T); ++i)
        PutU8(out, static_cast<uint8_t>(bits >> (8 * i)));
}

void PutShortString(QByteArray &out, const std::string &text, size_t fieldSize) {
    const size_t length = std::min(text.size(), fieldSize);
    PutU8(out, static_cast<uint8_t>(length));
    out.append(text.data(), static_cast<qsizetype>(length));
    out.append(static_cast<qsizetype>(fieldSize - length), '\0');
}

void PutRest(QByteArray &out, const std::string &text) {
    out.append(text.data(), static_cast<qsizetype>(text.size()));
}

using Platform::ByteReader;
using Platform::TDecodeFailure;
using Platform::TDecodeReason;
using TDecoded = Platform::TDecoded<HallFrame>;

TDecodeFailure Bad(TDecodeReason reason, size_t offset) {
    return {reason, offset};
}

// Fixed-size frames end where their layout ends.
TDecodeFailure Trailing(const ByteReader &reader) {
    return Bad(TDecodeReason::TrailingBytes, reader.Position());
}

// Login, hall to server: 0: type; 1: nickname, short string of 20;
// 22: password, short string of 32. 55 bytes.
TDecoded DecodeLogin(ByteReader &reader) {
    const size_t nameAt = reader.Position();
    auto name = reader.ReadShortString(NickNameSize);
    if (!name)
        return reader.Truncated();
    auto password = reader.ReadShortString(PasswordSize);
    if (!password)
        return reader.Truncated();
    if (!reader.AtEnd())
        return Trailing(reader);
    if (name->empty())
        return Bad(TDecodeReason::Malformed, nameAt);
    return LoginFrame{std::move(*name), std::move(*password)};
}

// Login result, server to hall: 0: type; 1: status (1); 2: user id (i64). 10 bytes.
TDecoded DecodeLoginResult(ByteReader &reader) {
    const size_t statusAt = reader.Position();
    const auto status = reader.ReadU8();
    if (!status)
        return reader.Truncated();
    const auto userId = reader.ReadI64LE();
    if (!userId)
        return reader.Truncated();
    if (!reader.AtEnd())
        return Trailing(reader);
    if (*status > static_cast<uint8_t>(LoginStatus::NameRefused))
        return Bad(TDecodeReason::OutOfRange, statusAt);
    return LoginResultFrame{static_cast<LoginStatus>(*status), *userId};
}

// Table choice, hall to server: 0: type; 1: table number (u16); 3: seat (0..3, or 255 to
// watch). 4 bytes.
TDecoded DecodeTableChoice(ByteReader &reader) {
    const auto table = reader.ReadU16LE();
    if (!table)
        return reader.Truncated();
    const size_t seatAt = reader.Position();
    const auto seat = reader.ReadU8();
    if (!seat)
        return reader.Truncated();
    if (!reader.AtEnd())
        return Trailing(reader);
    if (*seat >= SeatCount && *seat != WatcherSeat)
        return Bad(TDecodeReason::BadSeat, seatAt);
    return TableChoiceFrame{*table, *seat};
}

// Table packet, both directions: 0: type; 1: the module packet, the rest of the payload,
// at least its kind byte.
TDecoded DecodeTablePacket(FrameType type, ByteReader &reader) {
    if (reader.AtEnd())
        return reader.Truncated();
    return TablePacketFrame{type, reader.ReadRest()};
}

// Hall notice, server to hall: 0: type; 1: GBK text, the rest of the payload.
TDecoded DecodeHallNotice(ByteReader &reader) {
    return HallNoticeFrame{reader.ReadRest()};
}

// Error, server to hall (the server closes the connection after it, except after a taken
// seat chosen from the lobby): 0: type;
// 1: error code (u16); 3: GBK text, the rest of the payload.
TDecoded DecodeError(ByteReader &reader) {
    const size_t codeAt = reader.Position();
    const auto code = reader.ReadU16LE();
    if (!code)
        return reader.Truncated();
    if (*code < static_cast<uint16_t>(ErrorCode::Malformed) ||
        *code > static_cast<uint16_t>(ErrorCode::Banned))
        return Bad(TDecodeReason::OutOfRange, codeAt);
    return ErrorFrame{static_cast<ErrorCode>(*code), reader.ReadRest()};
}

// Lobby enter (hall to server), ping (server to hall) and pong (hall to server): 0: type.
// 1 byte.
template <typename Frame> TDecoded DecodeTypeOnly(ByteReader &reader) {
    if (!reader.AtEnd())
        return Trailing(reader);
    return Frame{};
}

// A table of the lobby: 0: number (u16); 2: flags (bit 0: a hand is being played, the other
// bits 0); 3: watchers (u16); 5: four seats of 30 bytes: state (0 free, 1 robot, 2 player,
// 3 dropped), user id (i64), nickname as a short string of 20. 125 bytes.
Platform::TDecoded<LobbyTable> DecodeLobbyTable(ByteReader &reader, uint16_t tableCount) {
    LobbyTable table;
    const size_t numberAt = reader.Position();
    const auto number = reader.ReadU16LE();
    if (!number)
        return reader.Truncated();
    const size_t flagsAt = reader.Position();
    const auto flags = reader.ReadU8();
    if (!flags)
        return reader.Truncated();
    const auto watchers = reader.ReadU16LE();
    if (!watchers)
        return reader.Truncated();
    if (*number >= tableCount)
        return Bad(TDecodeReason::OutOfRange, numberAt);
    if (*flags > 1)
        return Bad(TDecodeReason::Malformed, flagsAt);
    table.Number = *number;
    table.Playing = *flags == 1;
    table.Watchers = *watchers;
    for (LobbySeat &seat : table.Seats) {
        const size_t stateAt = reader.Position();
        const auto state = reader.ReadU8();
        if (!state)
            return reader.Truncated();
        const auto userId = reader.ReadI64LE();
        if (!userId)
            return reader.Truncated();
        auto name = reader.ReadShortString(NickNameSize);
        if (!name)
            return reader.Truncated();
        if (*state > static_cast<uint8_t>(SeatState::Dropped))
            return Bad(TDecodeReason::OutOfRange, stateAt);
        seat = LobbySeat{static_cast<SeatState>(*state), *userId, std::move(*name)};
    }
    return table;
}

// Lobby tables, server to hall: 0: type; 1: the server's table count (u16); 3: count of
// tables in this frame (u8); 4: that many tables of 125 bytes, nothing after them.
TDecoded DecodeLobbyTables(ByteReader &reader) {
    const auto tableCount = reader.ReadU16LE();
    if (!tableCount)
        return reader.Truncated();
    const auto count = reader.ReadU8();
    if (!count)
        return reader.Truncated();
    LobbyTablesFrame frame{*tableCount, {}};
    for (uint8_t i = 0; i < *count; ++i) {
        auto table = DecodeLobbyTable(reader, *tableCount);
        if (!table)
            return table.Failure();
        frame.Tables.push_back(std::move(*table));
    }
    if (!reader.AtEnd())
        return Trailing(reader);
    return frame;
}

// User information request, hall to server: 0: type; 1: user id (i64). 9 bytes.
TDecoded DecodeUserInfoRequest(ByteReader &reader) {
    const auto userId = reader.ReadI64LE();
    if (!userId)
        return reader.Truncated();
    if (!reader.AtEnd())
        return Trailing(reader);
    return UserInfoRequestFrame{*userId};
}

// User information, server to hall: 0: type; 1: user id (i64); 9: known (0 or 1);
// 10: nickname, short string of 20; 31: score, beans, gold (i64 each); 55: wins, losses,
// draws, escapes (i32 each). 71 bytes.
TDecoded DecodeUserInfo(ByteReader &reader) {
    UserInfoFrame info;
    if (!reader.ReadLE(info.UserId))
        return reader.Truncated();
    const size_t knownAt = reader.Position();
    const auto known = reader.ReadU8();
    if (!known)
        return reader.Truncated();
    auto name = reader.ReadShortString(NickNameSize);
    if (!name || !reader.ReadLE(info.Score) || !reader.ReadLE(info.Beans) ||
        !reader.ReadLE(info.Gold) || !reader.ReadLE(info.Wins) || !reader.ReadLE(info.Losses) ||
        !reader.ReadLE(info.Draws) || !reader.ReadLE(info.Escapes))
        return reader.Truncated();
    if (!reader.AtEnd())
        return Trailing(reader);
    if (*known > 1)
        return Bad(TDecodeReason::Malformed, knownAt);
    info.Known = *known == 1;
    info.NickName = std::move(*name);
    return info;
}

struct Encoder {
    QByteArray &out;
    void operator()(const LoginFrame &frame) const {
        PutU8(out, static_cast<uint8_t>(FrameType::Login));
        PutShortString(out, frame.NickName, NickNameSize);
        PutShortString(out, frame.Password, PasswordSize);
    }
    void operator()(const LoginResultFrame &frame) const {
        PutU8(out, static_cast<uint8_t>(FrameType::LoginResult));
        PutU8(out, static_cast<uint8_t>(frame.Status));
        PutLE(out, frame.UserId);
    }
    void operator()(const TableChoiceFrame &frame) const {
        PutU8(out, static_cast<uint8_t>(FrameType::TableChoice));
        PutLE(out, frame.Table);
        PutU8(out, frame.Seat);
    }
    void operator()(const TablePacketFrame &frame) const {
        PutU8(out, static_cast<uint8_t>(frame.Type));
        PutRest(out, frame.Packet);
    }
    void operator()(const HallNoticeFrame &frame) const {
        PutU8(out, static_cast<uint8_t>(FrameType::HallNotice));
        PutRest(out, frame.Text);
    }
    void operator()(const ErrorFrame &frame) const {
        PutU8(out, static_cast<uint8_t>(FrameType::Error));
        PutLE(out, static_cast<uint16_t>(frame.Code));
        PutRest(out, frame.Text);
    }
    void operator()(const LobbyEnterFrame &) const {
        PutU8(out, static_cast<uint8_t>(FrameType::LobbyEnter));
    }
    void operator()(const PingFrame &) const { PutU8(out, static_cast<uint8_t>(FrameType::Ping)); }
    void operator()(const PongFrame &) const { PutU8(out, static_cast<uint8_t>(FrameType::Pong)); }
    void operator()(const LobbyTablesFrame &frame) const {
        PutU8(out, static_cast<uint8_t>(FrameType::LobbyTables));
        PutLE(out, frame.TableCount);
        const size_t count = std::min(frame.Tables.size(), MaxLobbyTables);
        PutU8(out, static_cast<uint8_t>(count));
        for (size_t i = 0; i < count; ++i) {
            const LobbyTable &table = frame.Tables[i];
            PutLE(out, table.Number);
            PutU8(out, table.Playing ? 1 : 0);
            PutLE(out, table.Watchers);
            for (const LobbySeat &seat : table.Seats) {
                PutU8(out, static_cast<uint8_t>(seat.State));
                PutLE(out, seat.UserId);
                PutShortString(out, seat.NickName, NickNameSize);
            }
        }
    }
    void operator()(const UserInfoRequestFrame &frame) const {
        PutU8(out, static_cast<uint8_t>(FrameType::UserInfoRequest));
        PutLE(out, frame.UserId);
    }
    void operator()(const UserInfoFrame &frame) const {
        PutU8(out, static_cast<uint8_t>(FrameType::UserInfo));
        PutLE(out, frame.UserId);
        PutU8(out, frame.Known ? 1 : 0);
        PutShortString(out, frame.NickName, NickNameSize);
        for (int64_t value : {frame.Score, frame.Beans, frame.Gold})
            PutLE(out, value);
        for (int32_t value : {frame.Wins, frame.Losses, frame.Draws, frame.Escapes})
            PutLE(out, value);
    }
};

} // namespace

TDecoded DecodeFrame(std::span<const uint8_t> payload) {
    if (payload.size() > MaxFramePayload)
        return Bad(TDecodeReason::BadCount, MaxFramePayload);
    ByteReader reader(payload);
    const auto type = reader.ReadU8();
    if (!type)
        return reader.Truncated();
    switch (static_cast<FrameType>(*type)) {
    case FrameType::Login:
        return DecodeLogin(reader);
    case FrameType::LoginResult:
        return DecodeLoginResult(reader);
    case FrameType::TableChoice:
        return DecodeTableChoice(reader);
    case FrameType::PacketToModule:
    case FrameType::PacketFromModule:
        return DecodeTablePacket(static_cast<FrameType>(*type), reader);
    case FrameType::HallNotice:
        return DecodeHallNotice(reader);
    case FrameType::Error:
        return DecodeError(reader);
    case FrameType::LobbyEnter:
        return DecodeTypeOnly<LobbyEnterFrame>(reader);
    case FrameType::LobbyTables:
        return DecodeLobbyTables(reader);
    case FrameType::UserInfoRequest:
        return DecodeUserInfoRequest(reader);
    case FrameType::UserInfo:
        return DecodeUserInfo(reader);
    case FrameType::Ping:
        return DecodeTypeOnly<PingFrame>(reader);
    case FrameType::Pong:
        return DecodeTypeOnly<PongFrame>(reader);
    }
    return Bad(TDecodeReason::UnknownKind, 0);
}

QByteArray EncodeFrame(const HallFrame &frame) {
    QByteArray out(FrameLengthSize, '\0');
    std::visit(Encoder{out}, frame);
    const auto length = static_cast<uint32_t>(out.size() - FrameLengthSize);
    for (size_t i = 0; i < FrameLengthSize; ++i)
        out[static_cast<qsizetype>(i)] = static_cast<char>(length >> (8 * i));
    return out;
}

} // namespace HallProto
