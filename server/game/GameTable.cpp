/*
 * Sits between the server's sessions and one GameEngine. Incoming module packets are parsed, tied
 * to the caller's seat and handed to the engine; everything the engine queues is wrapped in a
 * 10-byte table header and held in m_packets until TakePackets. A seat whose user id is 0 belongs
 * to a bot, and at each hand start the engine learns the user or robot id for every seat. Hands
 * begin when every human seat is ready or after the auto-start pause, and Tick also lets bots move
 * after their delay and lets the engine time out turns.
 */
#include "GameTable.h"

#include "GameBot.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

#include <algorithm>
#include <utility>

GameTable::GameTable(const GameOptions &options, const ChaChaRandom::Key &key, int botDelayMs)
    : m_game(options, key)
    , m_botDelayMs(botDelayMs) {}

bool GameTable::Sit(int seat, int64_t userId) {
    // User id 0 is refused because 0 marks a bot seat. The same user sitting again in its own seat
    // succeeds, but an empty seat cannot be taken during bidding or play, since a bot holds it for
    // that hand.
    if (seat < 0 || seat >= GameEngine::SeatCount || userId == 0 ||
        (m_users[seat] != 0 && m_users[seat] != userId) || (m_users[seat] == 0 && HandRunning()))
        return false;
    m_users[seat] = userId;
    m_game.SetSeatUser(seat, userId);
    return true;
}

void GameTable::Leave(int64_t userId) {
    const int seat = SeatOf(userId);
    if (seat < 0)
        return;
    // Only the table's seat is cleared; the engine keeps the leaver's id until the next StartHand
    // gives the seat to its robot.
    m_users[seat] = 0;
    m_ready[seat] = false;
}

int GameTable::SeatOf(int64_t userId) const {
    // User 0 matches no seat, so bot seats are never found; the lowest matching seat wins.
    for (int seat = 0; seat < GameEngine::SeatCount; ++seat)
        if (userId != 0 && m_users[seat] == userId)
            return seat;
    return -1;
}

int GameTable::ViewOf(int64_t userId) const {
    // A seat comes before any stored watcher view, and a watcher never given a view sees no hand.
    if (const int seat = SeatOf(userId); seat >= 0)
        return seat;
    const auto found = m_watcherViews.find(userId);
    return found == m_watcherViews.end() ? NoHandView : found->second;
}

void GameTable::SetWatcherView(int64_t userId, int view, int64_t nowMs) {
    // The old view is read before the new one is stored, so a snapshot goes out only on a real
    // change, only to a watcher and only while a hand runs.
    const int before = ViewOf(userId);
    m_watcherViews[userId] = view;
    const auto phase = m_game.CurrentPhase();
    if (before != view && SeatOf(userId) < 0 &&
        (phase == GameEngine::Phase::Bidding || phase == GameEngine::Phase::Playing))
        SendSnapshot(userId, nowMs);
}

std::string GameTable::Header(int64_t userId, uint8_t subKind) {
    Platform::ByteWriter out;
    // The kind byte, then the user id as a little-endian i64, then the sub-kind: 10 bytes in all.
    return out.U8(TableMessageKind).I64LE(userId).U8(subKind).Take();
}

// Module packets read here: 0: kind 3; 1: sender id (i64); 9: sub-kind; 10: payload.
// Sub 1 carries one game record, sub 2 asks for the table state, sub 3 is ready.
bool GameTable::HandlePacket(int64_t userId, std::string_view packet, int64_t nowMs,
                             bool mayResync) {
    Platform::ByteReader reader(packet.data(), packet.size());
    const auto kind = reader.ReadU8();
    const auto sender = reader.ReadI64LE();
    const auto sub = reader.ReadU8();
    if (!kind || !sender || !sub || *kind != TableMessageKind)
        return false;
    // The seat comes from the userId the caller passes; the sender field is read only to reach the
    // sub-kind.
    const int seat = SeatOf(userId);
    switch (*sub) {
    case SubTableStateRequest:
        // Watchers may ask too, and each gets the snapshot for its own view.
        SendSnapshot(userId, nowMs);
        return true;
    case SubReady:
        if (seat < 0)
            return false;
        ReadyUp(seat, nowMs);
        return true;
    case SubGameRecordIn: {
        // Everything after the header is the record; an empty rest fails decoding as truncated.
        const auto rest = reader.ReadBytes(reader.Remaining());
        const auto record = GameRecords::DecodeClientRecord(*rest);
        // A watcher's module switches its own trusteeship for the seat it watches after
        // three time-outs there; that changes nothing at the table.
        if (seat < 0 && record && std::holds_alternative<GameRecords::TrusteeRequest>(*record))
            return true;
        if (seat >= 0 && record && m_game.Receive(seat, *record, nowMs)) {
            Flush();
            return true;
        }
        // Counts decode failures, engine rejections, and records from watchers other than trustee
        // switches.
        ++m_refusals;
        if (mayResync)
            SendSnapshot(userId, nowMs);
        return false;
    }
    default:
        return false;
    }
}

void GameTable::ReadyUp(int seat, int64_t nowMs) {
    m_ready[seat] = true;
    Platform::ByteWriter notice;
    // The notice goes to the whole table under the ready user's id, followed by that id and the
    // value 1.
    notice.Bytes(Header(m_users[seat], SubReadyNotice)).I64LE(m_users[seat]).U8(1);
    m_packets.push_back({0, notice.Take()});
    // During a hand the ready mark is kept and announced, but it starts nothing.
    const auto phase = m_game.CurrentPhase();
    if (phase != GameEngine::Phase::Waiting && phase != GameEngine::Phase::HandOver)
        return;
    // Bot seats count as ready: with users only at seats 0 and 2, the second of them to press
    // ready deals the hand.
    for (int other = 0; other < GameEngine::SeatCount; ++other)
        if (!IsBot(other) && !m_ready[other])
            return;
    // The marks are cleared first, so every user must press ready again before the next hand.
    m_ready = {};
    StartHand(nowMs);
    Flush();
}

// Seats given up since the last hand are the bots' now: their results go to the robots.
void GameTable::StartHand(int64_t nowMs) {
    // A bot seat plays under its robot id, which stays 0 when none was set.
    for (int seat = 0; seat < GameEngine::SeatCount; ++seat)
        m_game.SetSeatUser(seat, IsBot(seat) ? m_robots[static_cast<size_t>(seat)]
                                             : m_users[static_cast<size_t>(seat)]);
    m_game.StartHand(nowMs);
}

void GameTable::SendSnapshot(int64_t userId, int64_t nowMs) {
    // Addressed to this user alone, with the engine snapshot for its view after a header carrying
    // user id 0.
    m_packets.push_back(
        {userId, Header(0, GameEngine::SubSnapshot) + m_game.Snapshot(nowMs, ViewOf(userId))});
}

void GameTable::AutoStart(int64_t nowMs) {
    const auto phase = m_game.CurrentPhase();
    if (phase != GameEngine::Phase::Waiting && phase != GameEngine::Phase::HandOver) {
        m_idleSince = -1;
        return;
    }
    const auto seated =
        std::count_if(m_users.begin(), m_users.end(), [](int64_t user) { return user != 0; });
    // A negative pause turns auto-start off. Only seated users are counted, so with minUsers 0
    // even an empty table deals.
    if (m_autoStartMs < 0 || seated < m_autoStartUsers) {
        m_idleSince = -1;
        return;
    }
    // With a 5000 ms pause and the table first seen idle at 1000, the hand is dealt on the first
    // Tick at 6000 or later; the idle clock restarts whenever the table stops qualifying.
    if (m_idleSince < 0)
        m_idleSince = nowMs;
    if (nowMs - m_idleSince < m_autoStartMs)
        return;
    m_idleSince = -1;
    m_ready = {};
    StartHand(nowMs);
}

// A bot thinks from the moment its turn is first seen; the clock covers absent users.
void GameTable::Tick(int64_t nowMs) {
    // Auto-start runs first, so a hand dealt now has its first turn seen on this same tick.
    AutoStart(nowMs);
    const int seat = m_game.CurrentSeat();
    // A bot's delay is measured from the tick that first sees a new current seat.
    if (seat != m_turnSeat) {
        m_turnSeat = seat;
        m_turnSeenAt = nowMs;
    }
    if (IsBot(seat) && nowMs - m_turnSeenAt >= m_botDelayMs) {
        if (const auto record = GameBot::Decide(m_game, seat))
            m_game.Receive(seat, *record, nowMs);
        // Forgetting the seat makes the next tick treat it as new, so if the same seat must still
        // act, it waits a full delay again.
        m_turnSeat = -1;
    }
    // The engine's own clock then times out any seat, bot or user, whose deadline has passed.
    m_game.Tick(nowMs);
    Flush();
}

void GameTable::Flush() {
    // Engine outputs go to the whole table with Target 0, keep the engine's view, and carry user
    // id 0 in the header.
    for (auto &output : m_game.TakeOutput())
        m_packets.push_back({0, Header(0, output.SubKind) + output.Payload, output.View});
}

std::vector<TablePacket> GameTable::TakePackets() {
    // Flushing first brings along anything the engine queued since the last flush; the exchange
    // leaves the list empty.
    Flush();
    return std::exchange(m_packets, {});
}
