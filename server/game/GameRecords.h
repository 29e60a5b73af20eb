#pragma once
// Encoders of the game records the server sends to the table (hub sub-kind 17) and of the
// table snapshot text (sub-kind 18), byte for byte as the game client reads them, and the
// decoder of the records a client sends.

#include "platform/TDecoded.h"
#include "plugin/ProtocolNumbers.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace GameRecords {

using Protocol::TGameMsgId;
using enum Protocol::TGameMsgId;

using Protocol::BidRecSize;
using Protocol::HandResultBlockSize;
using Protocol::HandResultEntrySize;
using Protocol::MaxBid;
using Protocol::MinBid;
using Protocol::NoBid;
using Protocol::PlayCardsField;
using Protocol::PlayRecSize;
using Protocol::SeatCount;
using Protocol::SnapshotFieldCount;
using Protocol::TimeoutPlayRecSize;

struct ResultEntry {
    int64_t UserId = 0;
    int64_t Value1 = 0;
    int64_t Value2 = 0;
};

std::string Played(uint8_t seat, std::string_view cards, std::string_view faces);
std::string TimeoutPlayed(uint8_t seat, std::string_view cards);
std::string Passed(uint8_t seat);
std::string TimeoutPassed(uint8_t seat);
std::string BankerHand(uint8_t seat, std::string_view hand);
std::string MarkCards(uint8_t seat, std::string_view cards);
std::string Trustee(uint8_t seat, bool on);
std::string BidMade(uint8_t seat, int64_t points);
std::string SeatOrder(const std::array<uint8_t, 4> &places);
std::string BiddingStart(uint8_t seat);
std::string BiddingEnd(uint8_t seat, int64_t points);
std::string HandResult(const std::array<ResultEntry, 4> &entries);

// What a client may send.
struct PlayRequest {
    uint8_t Seat = 0;
    std::string Cards;
    std::string Faces;
};
struct PassRequest {
    uint8_t Seat = 0;
};
struct BidRequest {
    uint8_t Seat = 0;
    int64_t Points = 0;
};
struct TrusteeRequest {
    uint8_t Seat = 0;
    bool On = false;
};
using ClientRecord = std::variant<PlayRequest, PassRequest, BidRequest, TrusteeRequest>;

// Fails as Truncated, BadSeat (a seat outside 0..3) or UnknownKind; trailing bytes are
// allowed, as the client pads some records.
Platform::TDecoded<ClientRecord> DecodeClientRecord(std::span<const uint8_t> record);
// The id a client record claims, whatever follows: the server rates records by it before
// the table decodes them whole.
Platform::TDecoded<uint8_t> DecodeRecordId(std::span<const uint8_t> record);

// The snapshot's fields in order; Number writes what the client parses back.
class SnapshotWriter final {
public:
    void Number(int64_t value);
    void Flag(bool value) { Number(value ? 1 : 0); }
    void Cards(std::string_view cards);
    // Exactly SnapshotFieldCount fields, or an empty string when the count is off.
    std::string Finish() const;

private:
    void Separate();

    std::string m_text;
    size_t m_fields = 0;
};

} // namespace GameRecords
