#pragma once
// The frames between a hall and the game server. A frame on the wire is a 32-bit
// little-endian payload length followed by the payload; the payload's first byte is the
// frame type. Table packets carry the module's packets unchanged in both directions.

#include "platform/TDecoded.h"
#include "plugin/ProtocolNumbers.h"
#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include <QByteArray>

#include <array>
#include <vector>

namespace HallProto {

// A payload above this closes the connection: the largest legitimate frames, a lobby frame
// of 255 tables (32 KB) and a user list of 200 records, are far below it.
inline constexpr uint32_t MaxFramePayload = 64 * 1024;
inline constexpr size_t FrameLengthSize = 4;
inline constexpr size_t NickNameSize = 20;
inline constexpr size_t PasswordSize = 32;
// Seat of a table choice that asks to watch instead of playing.
inline constexpr uint8_t WatcherSeat = 0xFF;
// Tables in one lobby frame; a lobby of more tables travels in several.
inline constexpr size_t MaxLobbyTables = 255;
using Protocol::SeatCount;

enum class FrameType : uint8_t {
    Login = 1,
    LoginResult = 2,
    TableChoice = 3,
    PacketToModule = 4,
    PacketFromModule = 5,
    HallNotice = 6,
    Error = 7,
    LobbyEnter = 8,
    LobbyTables = 9,
    UserInfoRequest = 10,
    UserInfo = 11,
    Ping = 12,
    Pong = 13,
};

// BadPassword also answers a new account's password that is too short; NameRefused a
// nickname no account may have.
enum class LoginStatus : uint8_t { Accepted = 0, BadPassword = 1, ServerFull = 2, NameRefused = 3 };

enum class ErrorCode : uint16_t {
    Malformed = 1,
    NotLoggedIn = 2,
    NoSuchTable = 3,
    SeatTaken = 4,
    // Kicked or expelled: the table (or the server) is closed to the user for a while.
    Banned = 5,
};

struct LoginFrame {
    std::string NickName;
    std::string Password;
    bool operator==(const LoginFrame &) const = default;
};

struct LoginResultFrame {
    LoginStatus Status = LoginStatus::Accepted;
    int64_t UserId = 0;
    bool operator==(const LoginResultFrame &) const = default;
};

struct TableChoiceFrame {
    uint16_t Table = 0;
    uint8_t Seat = WatcherSeat;
    bool operator==(const TableChoiceFrame &) const = default;
};

// A module packet; the server sends PacketToModule, the hall PacketFromModule.
struct TablePacketFrame {
    FrameType Type = FrameType::PacketToModule;
    std::string Packet;
    bool operator==(const TablePacketFrame &) const = default;
};

struct HallNoticeFrame {
    std::string Text;
    bool operator==(const HallNoticeFrame &) const = default;
};

struct ErrorFrame {
    ErrorCode Code = ErrorCode::Malformed;
    std::string Text;
    bool operator==(const ErrorFrame &) const = default;
};

// The hall enters the lobby: the server answers with every table and then sends each
// table whose seats, watchers or state change, for as long as the connection lasts.
struct LobbyEnterFrame {
    bool operator==(const LobbyEnterFrame &) const = default;
};

// A dropped player keeps the seat until the hand is over; a robot's seat is free to take.
enum class SeatState : uint8_t { Free = 0, Robot = 1, Player = 2, Dropped = 3 };

struct LobbySeat {
    SeatState State = SeatState::Free;
    int64_t UserId = 0;
    std::string NickName;
    bool operator==(const LobbySeat &) const = default;
};

struct LobbyTable {
    uint16_t Number = 0;
    bool Playing = false;
    uint16_t Watchers = 0;
    std::array<LobbySeat, SeatCount> Seats;
    bool operator==(const LobbyTable &) const = default;
};

struct LobbyTablesFrame {
    // How many tables the server has; every Number is below it.
    uint16_t TableCount = 0;
    std::vector<LobbyTable> Tables;
    bool operator==(const LobbyTablesFrame &) const = default;
};

// A logged-in connection that has been quiet for a while is asked for a sign of life; the
// hall answers at once. A hall at a table is kept busy by the table's round-trip probes, so
// this is what keeps a hall in the lobby connected.
struct PingFrame {
    bool operator==(const PingFrame &) const = default;
};

struct PongFrame {
    bool operator==(const PongFrame &) const = default;
};

struct UserInfoRequestFrame {
    int64_t UserId = 0;
    bool operator==(const UserInfoRequestFrame &) const = default;
};

// The server's record of a user; Known is false for an id it has no record of.
struct UserInfoFrame {
    int64_t UserId = 0;
    bool Known = false;
    std::string NickName;
    int64_t Score = 0;
    int64_t Beans = 0;
    int64_t Gold = 0;
    int32_t Wins = 0;
    int32_t Losses = 0;
    int32_t Draws = 0;
    int32_t Escapes = 0;
    bool operator==(const UserInfoFrame &) const = default;
};

using HallFrame = std::variant<LoginFrame, LoginResultFrame, TableChoiceFrame, TablePacketFrame,
                               HallNoticeFrame, ErrorFrame, LobbyEnterFrame, LobbyTablesFrame,
                               UserInfoRequestFrame, UserInfoFrame, PingFrame, PongFrame>;

// Decodes one payload (without its length prefix). Fails as Truncated, TrailingBytes (after
// a fixed-size frame), UnknownKind (the type), BadSeat (a table choice's seat), OutOfRange
// (status, error code, table number, seat state), Malformed (empty nickname, flags, known)
// or BadCount (a payload over MaxFramePayload, offset at that maximum).
Platform::TDecoded<HallFrame> DecodeFrame(std::span<const uint8_t> payload);
// The whole frame, length prefix included.
QByteArray EncodeFrame(const HallFrame &frame);

} // namespace HallProto
