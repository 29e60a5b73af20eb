/*
 * Drives a GameTable directly, with no sockets, on fake time: each test hands explicit millisecond
 * stamps to HandlePacket and Tick, so bot delays and auto-start pauses are checked to the
 * millisecond. The fixture seats one human, Alice, at seat 0 and sends her ready packet, and bots
 * play the other seats. Tests drain the packets they care about with TakePackets and check
 * Refusals, which counts records the table turned down.
 */
#include "game/GameTable.h"
#include "game/GameBot.h"

#include "ClientRecordBytes.h"

#include <gtest/gtest.h>

using namespace GameRecords;

namespace {

constexpr int64_t Alice = 501;
constexpr int BotDelay = 700;

// Builds a module packet in the shape the table reads: kind byte 3, the sender as 8 little-endian
// bytes, the sub-kind, then the payload. For Alice (501) the 3 is followed by F5 01 and six zero
// bytes, which makes a 10-byte header.
std::string Packet(int64_t sender, uint8_t sub, const std::string &payload = {}) {
    std::string out(1, '\3');
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>(static_cast<uint64_t>(sender) >> (8 * i)));
    out.push_back(static_cast<char>(sub));
    return out + payload;
}

class GameTableTest : public testing::Test {
protected:
    GameTableTest()
        : table(GameOptions{}, ChaChaRandom::Key{3}, BotDelay) {
        EXPECT_TRUE(table.Sit(0, Alice));
        EXPECT_TRUE(table.HandlePacket(Alice, Packet(Alice, GameTable::SubReady), now));
    }

    // Alice's module answers for her with the bot's choice; bots wait for their delay.
    void PlayHand() {
        // 5000 steps of 100 ms bound a hand to 500 simulated seconds, and reaching that bound
        // fails the test.
        for (int step = 0; step < 5000; ++step) {
            if (table.Game().CurrentPhase() == GameEngine::Phase::HandOver)
                return;
            if (table.Game().CurrentSeat() == 0) {
                // Seat 0 has no bot, so Alice plays it with the bot's own choice, sent as client
                // record bytes so it goes through the same checks as any client record.
                const auto record = GameBot::Decide(table.Game(), 0);
                ASSERT_TRUE(record);
                ASSERT_TRUE(table.HandlePacket(
                    Alice, Packet(Alice, GameTable::SubGameRecordIn, ClientRecordBytes(*record)),
                    now));
            }
            // Time moves on every step, even after Alice's answer, so the next bot's delay can run
            // out.
            now += 100;
            table.Tick(now);
        }
        FAIL() << "the hand did not end";
    }

    int64_t now = 5000;
    GameTable table;
};

} // namespace

TEST_F(GameTableTest, OneUserAndThreeBotsPlayWholeHands) {
    for (int hand = 0; hand < 3; ++hand) {
        // This holds only if the ready packet from the fixture, or from the end of the previous
        // hand, dealt at once.
        ASSERT_NE(table.Game().CurrentPhase(), GameEngine::Phase::Waiting);
        PlayHand();
        const auto packets = table.TakePackets();
        ASSERT_GE(packets.size(), 2u);
        // The whole packet is compared, so the game-over packet comes last, from sender 0, with no
        // payload.
        EXPECT_EQ(packets.back().Packet, Packet(0, GameEngine::SubGameOver));
        EXPECT_EQ(table.Game().LastResult()[0].UserId, Alice);
        ASSERT_TRUE(table.HandlePacket(Alice, Packet(Alice, GameTable::SubReady), now));
    }
    // None of Alice's bot-chosen records was refused.
    EXPECT_EQ(table.Refusals(), 0);
}

TEST_F(GameTableTest, BotsWaitForTheirThinkingDelay) {
    table.TakePackets();
    // If Alice opens the bidding she passes first, so that the turn belongs to a bot.
    if (table.Game().CurrentSeat() == 0) {
        ASSERT_TRUE(table.HandlePacket(
            Alice,
            Packet(Alice, GameTable::SubGameRecordIn, ClientRecordBytes(BidRequest{0, NoBid})),
            now));
    }
    const int botSeat = table.Game().CurrentSeat();
    // This first tick starts the bot's 700 ms delay at now. One millisecond short of it nothing
    // moves, and at now + 700 the bot acts, so either the turn moves on or bidding ends.
    table.Tick(now);
    table.Tick(now + BotDelay - 1);
    EXPECT_EQ(table.Game().CurrentSeat(), botSeat);
    table.Tick(now + BotDelay);
    EXPECT_TRUE(table.Game().CurrentSeat() != botSeat ||
                table.Game().CurrentPhase() != GameEngine::Phase::Bidding);
}

TEST_F(GameTableTest, ARefusedRecordResyncsOnlyItsSender) {
    table.TakePackets();
    // Seat 1 belongs to a bot, so Alice may not bid for it.
    const std::string bid = ClientRecordBytes(BidRequest{1, 3});
    EXPECT_FALSE(table.HandlePacket(Alice, Packet(Alice, GameTable::SubGameRecordIn, bid), now))
        << "a record for a seat that is not hers";
    EXPECT_FALSE(table.HandlePacket(Alice, Packet(Alice, GameTable::SubGameRecordIn, "\x03"), now))
        << "truncated";
    // Each refusal sends one snapshot to Alice alone. The two refusals therefore give two packets,
    // each starting with the 10-byte snapshot header from sender 0.
    const auto packets = table.TakePackets();
    ASSERT_EQ(packets.size(), 2u);
    for (const auto &packet : packets) {
        EXPECT_EQ(packet.Target, Alice);
        EXPECT_EQ(packet.Packet.substr(0, 10), Packet(0, GameEngine::SubSnapshot));
    }
    EXPECT_EQ(table.Refusals(), 2);
}

TEST_F(GameTableTest, StateRequestsAndStrangersAreHandledApart) {
    table.TakePackets();
    constexpr int64_t Watcher = 777;
    // A user who is not seated may still ask for the table state, and only he gets the answer.
    EXPECT_TRUE(table.HandlePacket(Watcher, Packet(Watcher, GameTable::SubTableStateRequest), now));
    auto packets = table.TakePackets();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].Target, Watcher);
    EXPECT_FALSE(table.HandlePacket(Watcher, Packet(Watcher, GameTable::SubReady), now));
    // The pass for seat 0 is refused, counted and answered with a snapshot. The refused ready
    // packet above adds no refusal, so the count ends at 1.
    EXPECT_FALSE(
        table.HandlePacket(Watcher, Packet(Watcher, 1, ClientRecordBytes(PassRequest{0})), now))
        << "a watcher cannot play";
    EXPECT_TRUE(table.HandlePacket(Watcher, Packet(Watcher, 1, Trustee(0, true)), now))
        << "a watcher's trusteeship is its own business";
    EXPECT_EQ(table.TakePackets().size(), 1u) << "a snapshot for the pass, none else";
    EXPECT_EQ(table.Refusals(), 1);
    // Two bytes cannot hold the 10-byte header.
    EXPECT_FALSE(table.HandlePacket(Alice, "\x03\x01", now)) << "short header";
    EXPECT_FALSE(table.Sit(0, Watcher)) << "seat taken";
    // Seats run from 0 to 3, so 4 is refused.
    EXPECT_FALSE(table.Sit(4, Watcher));
}

TEST_F(GameTableTest, ALeaversSeatIsABotsAndOnlyTheRunningHandIsStillTheLeavers) {
    // Leaving hands seat 0 to a bot at once, and UserAt then reports 0.
    table.Leave(Alice);
    EXPECT_EQ(table.UserAt(0), 0);
    auto finish = [&] {
        // With nobody left to answer, steps of one simulated second let the bots finish the hand
        // within 20000 steps.
        for (int step = 0;
             step < 20000 && table.Game().CurrentPhase() != GameEngine::Phase::HandOver; ++step) {
            now += 1000;
            table.Tick(now);
        }
        ASSERT_EQ(table.Game().CurrentPhase(), GameEngine::Phase::HandOver);
    };
    finish();
    EXPECT_EQ(table.Game().LastResult()[0].UserId, Alice) << "she left a running hand";
    // With no pause and no seated players needed, the next tick deals a new hand without any ready
    // packet.
    table.SetAutoStart(0, 0);
    now += 1000;
    table.Tick(now);
    ASSERT_NE(table.Game().CurrentPhase(), GameEngine::Phase::HandOver);
    finish();
    EXPECT_EQ(table.Game().LastResult()[0].UserId, 0) << "the next hand was the bot's";
}

TEST(GameTableAutoStart, UnattendedTablesDealTheNextHandAfterThePause) {
    GameOptions options;
    options.PlayTime = 0;
    options.BidTime = 0;
    // Zero bid and play times and a zero bot delay let a hand run on ticks alone.
    GameTable table(options, ChaChaRandom::Key{9}, 0);
    table.Tick(0);
    EXPECT_EQ(table.Game().CurrentPhase(), GameEngine::Phase::Waiting) << "off by default";
    table.SetAutoStart(500);
    table.Tick(10);
    EXPECT_EQ(table.Game().CurrentPhase(), GameEngine::Phase::Waiting) << "nobody seated";
    ASSERT_TRUE(table.Sit(2, Alice));
    // The pause counts from this first tick that sees a player seated, so 20 + 500 makes the hand
    // start at 520 and not at 519.
    table.Tick(20);
    table.Tick(519);
    EXPECT_EQ(table.Game().CurrentPhase(), GameEngine::Phase::Waiting);
    table.Tick(520);
    EXPECT_NE(table.Game().CurrentPhase(), GameEngine::Phase::Waiting);
    int64_t now = 520;
    while (table.Game().HandsFinished() == 0 && now < 1'000'000)
        table.Tick(++now);
    ASSERT_EQ(table.Game().HandsFinished(), 1);
    const int64_t over = now;
    while (table.Game().CurrentPhase() == GameEngine::Phase::HandOver && now < over + 10'000)
        table.Tick(++now);
    // The loop stops on the first tick out of HandOver, which must be 501 ticks after the tick
    // that finished the hand.
    EXPECT_EQ(now - over, 501) << "the next hand follows after the pause";
}

TEST(GameTableAutoStart, WaitsForTheWholeCompanyAndCountsThePauseFromTheLastToSit) {
    GameTable table(GameOptions{}, ChaChaRandom::Key{9}, 0);
    // Two seated players are needed. The pause starts at the first tick after the second one sits
    // (1100), so the hand starts at 1600.
    table.SetAutoStart(500, 2);
    ASSERT_TRUE(table.Sit(0, Alice));
    table.Tick(0);
    table.Tick(1000);
    EXPECT_EQ(table.Game().CurrentPhase(), GameEngine::Phase::Waiting) << "one of two";
    ASSERT_TRUE(table.Sit(3, Alice + 1));
    table.Tick(1100);
    table.Tick(1599);
    EXPECT_EQ(table.Game().CurrentPhase(), GameEngine::Phase::Waiting);
    table.Tick(1600);
    EXPECT_NE(table.Game().CurrentPhase(), GameEngine::Phase::Waiting);
}
