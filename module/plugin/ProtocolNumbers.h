#pragma once
// The numbers of the table protocol, named once for the module, the hall and the server:
// packet kinds and table sub-kinds, the game-record ids and record sizes, the seat count
// and the fixed field sizes. Header-only and free of any library, so the server and the
// hall take it without linking the module.

#include <cstddef>
#include <cstdint>

namespace Protocol {

inline constexpr uint8_t SeatCount = 4;
inline constexpr size_t UserRecordSize = 100;
inline constexpr size_t NickNameSize = 20;
inline constexpr size_t SettlementEntrySize = 40;

namespace Kind {
inline constexpr uint8_t Table = 3;
inline constexpr uint8_t GameChannel = 4;
inline constexpr uint8_t ConfigAck = 7;
inline constexpr uint8_t Rights = 8;
inline constexpr uint8_t UserList = 9;
inline constexpr uint8_t UserEnter = 10;
inline constexpr uint8_t Leave = 11;
inline constexpr uint8_t UserLeave = 12;
inline constexpr uint8_t SeatRequest = 13;
inline constexpr uint8_t SeatChange = 14;
inline constexpr uint8_t Settlement = 16;
inline constexpr uint8_t Kick = 18;
inline constexpr uint8_t KickNotice = 19;
inline constexpr uint8_t NetDelay = 30;
inline constexpr uint8_t RelayText = 31;
inline constexpr uint8_t AuthInfo = 51;
inline constexpr uint8_t AuthChallenge = 52;
inline constexpr uint8_t AuthAnswer = 53;
} // namespace Kind

namespace Sub {
inline constexpr uint8_t GameRecordOut = 1;
inline constexpr uint8_t TableStateRequest = 2;
inline constexpr uint8_t Ready = 3;
inline constexpr uint8_t Expel = 4;
inline constexpr uint8_t GameRecord = 17;
inline constexpr uint8_t Snapshot = 18;
inline constexpr uint8_t SeatReady = 19;
inline constexpr uint8_t ExpelNotice = 20;
inline constexpr uint8_t SafeBox = 21;
inline constexpr uint8_t WatchPermission = 33;
inline constexpr uint8_t GameStart = 49;
inline constexpr uint8_t GameOver = 50;
inline constexpr uint8_t ServerText = 65;
inline constexpr uint8_t Broadcast = 66;
inline constexpr uint8_t Chat = 67;
inline constexpr uint8_t ColoredText = 73;
inline constexpr uint8_t AdminNoticeOut = 81;
inline constexpr uint8_t AdminNotice = 82;
inline constexpr uint8_t LeaveSeat = 96;
inline constexpr uint8_t Mood = 112;
inline constexpr uint8_t AdminList = 145;
inline constexpr uint8_t MutedList = 146;
inline constexpr uint8_t List147 = 147;
inline constexpr uint8_t ChatPermit = 148;
} // namespace Sub

inline constexpr size_t TableHeaderSize = 10;
inline constexpr size_t MaxListEntries = 200;
inline constexpr size_t ExpelReasonSize = 40;
inline constexpr size_t AdminTextSize = 255;
inline constexpr size_t MoodSize = 20;
inline constexpr size_t RelayTextMax = 200;
inline constexpr size_t KickReasonMax = 200;
inline constexpr size_t AuthBlockSize = 16;

// The game records of the game-record channel (sub-kinds 1 and 17): byte 0 is the id.
enum TGameMsgId : uint8_t {
    gmPlay = 0,
    gmPlayed = 1,
    gmTimeoutPlayed = 2,
    gmPass = 3,
    gmPassed = 4,
    gmTimeoutPassed = 5,
    gmBankerHand = 6,
    gmHandResult = 7,
    gmTrustee = 8,
    gmBid = 9,
    gmBidMade = 16,
    gmMarkCards = 17,
    gmSeatOrder = 19,
    gmBiddingStart = 20,
    gmBiddingEnd = 21,
};

inline constexpr size_t PlayCardsField = 27;
inline constexpr size_t PlayRecSize = 58;
inline constexpr size_t TimeoutPlayRecSize = 31;
inline constexpr size_t SeatRecSize = 2;
inline constexpr size_t TimeoutPassRecSize = 3;
inline constexpr size_t TrusteeRecSize = 3;
inline constexpr size_t BidRecSize = 11;
inline constexpr size_t BiddingEndRecSize = 10;
inline constexpr size_t SeatOrderRecSize = 9;
inline constexpr size_t HandResultBlockSize = 4800;
inline constexpr size_t HandResultRecSize = 1 + HandResultBlockSize;
inline constexpr size_t HandResultEntrySize = 24;
inline constexpr size_t SnapshotFieldCount = 74;
inline constexpr int64_t NoBid = -1;
inline constexpr int64_t MinBid = 1;
inline constexpr int64_t MaxBid = 6;

} // namespace Protocol
