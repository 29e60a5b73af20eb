// The server's engine deals and plays random hands — random bids, plays from the rules
// library's enumeration, random time-outs — and every record and snapshot it emits for the
// client's seat reaches the client through the hub, as it would over the wire: its own hand
// in full, the other hands as hidden cards. The client must never need a resync, and its
// hands (the others' as many hidden cards as they hold), turn and trick must always be the
// engine's; at the end of each hand it sees every card left.
#include "ClientHubFixture.h"
#include "cards/VestranoFunc.h"
#include "controls/TCardGroupGraphic.h"
#include "game/GameEngine.h"

#include <cstdlib>
#include <random>

namespace VF = VestranoFunc;
using GameTest::ClientHubFixture;

namespace {

// Drives one GameEngine through many random hands in a single test, with the client at seat Own
// and the engine's other seats given made-up user ids. Each loop step moves the fake clock one
// second, then starts a hand, forces a time-out (one in eight of the other steps), or bids or
// plays for whoever holds the turn. Pump then moves every packet meant for all views or for seat
// Own into the client, and every record the client sent into the engine, until both sides go
// quiet. ExpectSameTable compares the client's table with the engine after each step, and the run
// stops at the first fatal failure.
constexpr uint8_t Own = 2;
constexpr int DefaultHands = 300;
constexpr int MsPerSecond = 1000;

// VESTRANO_GAME_HANDS overrides the number of hands (the full run is 10,000).
int HandCount() {
    const char *text = std::getenv("VESTRANO_GAME_HANDS");
    // A text atoi cannot read gives 0, and so does a negative count in effect: the step loop never
    // runs and only the first deal is pumped.
    return text ? std::atoi(text) : DefaultHands;
}

class RandomHands : public ClientHubFixture {
protected:
    // Sit places the client at seat Own first. Every other seat gets the user id 100 + seat, so
    // seat 0 is 100 and seat 3 is 103.
    RandomHands()
        : engine(Options(), {1, 2, 3, 4, 5, 6, 7, 8}) {
        Sit(Own, true);
        for (int seat = 0; seat < GameEngine::SeatCount; ++seat)
            engine.SetSeatUser(seat, seat == Own ? GameTest::Me : 100 + seat);
    }

    static GameOptions Options() {
        GameOptions options;
        options.PlayTime = 20;
        options.BidTime = 10;
        return options;
    }

    // Engine output to the client and the client's records to the engine, until quiet.
    void Pump() {
        // Loops because each side's answer can make more work for the other: a record the client
        // sends after a delivered packet makes the engine emit new packets. The pump ends only
        // after a round that moves nothing in either direction.
        for (;;) {
            auto output = engine.TakeOutput();
            for (const auto &packet : output)
                if (packet.View == EveryView || packet.View == Own)
                    Deliver(packet.SubKind, packet.Payload);
            const auto sent = TakeSentRecords();
            for (const auto &bytes : sent) {
                const auto record = GameRecords::DecodeClientRecord(
                    std::span(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()));
                // An ASSERT in a void helper only returns from Pump; the caller's HasFatalFailure
                // check is what stops the test.
                ASSERT_TRUE(record);
                // Adds 1 for each trusteeship request that turns it on, reported as a test
                // property at the end.
                if (const auto *t = std::get_if<GameRecords::TrusteeRequest>(&*record))
                    trusteeSwitches += t->On;
                // The engine gets the record at the current fake time, the same time as the step
                // that caused it.
                ASSERT_TRUE(engine.Receive(Own, *record, now)) << "the client sent a bad record";
            }
            if (output.empty() && sent.empty())
                return;
        }
    }

    void TimeOut() {
        if (engine.CurrentSeat() == Own && engine.CurrentPhase() == GameEngine::Phase::Playing) {
            // The own clock runs down; in trusteeship the client acts on its own first.
            while (Table().CurrentSeat() == Own && Table().ClockNumber() > 0) {
                client->ClockTick();
                Pump();
            }
        }
        // If the engine still waits on seat Own while the client is in trusteeship, the step ends
        // without firing the engine's deadline, which leaves the turn to the client.
        if (engine.CurrentSeat() == Own && engine.CurrentPhase() == GameEngine::Phase::Playing &&
            Table().Trustee())
            return;
        // Time never goes backwards. If the deadline has already passed, Tick runs at the present
        // time; otherwise now jumps to the deadline. For example, now 5000 with deadline 20000
        // becomes 20000.
        now = std::max(now, engine.Deadline());
        engine.Tick(now);
    }

    // On an odd draw, and only while the highest bid is below MaxBid, it bids highest + 1 + rng %
    // (MaxBid - highest), which lies in highest+1..MaxBid. With highest 2 and MaxBid 5 that gives
    // 3, 4 or 5. Otherwise the bid is NoBid.
    void Bid(int seat) {
        const int64_t highest = engine.HighestBid();
        int64_t points = GameRecords::NoBid;
        if (rng() % 2 && highest < GameRecords::MaxBid)
            points = highest + 1 + static_cast<int64_t>(rng() % (GameRecords::MaxBid - highest));
        // The client's own bid goes through the client and reaches the engine by Pump; other
        // seats' bids go straight into the engine.
        if (seat == Own)
            client->SendBid(Own, points);
        else
            ASSERT_TRUE(engine.Receive(seat, GameRecords::BidRequest{uint8_t(seat), points}, now));
    }

    void Play(int seat) {
        // Leading means the trick came back to the last player. A leader may make any play, so the
        // empty string is passed instead of the play to beat.
        const bool leading = engine.LastPlayer() == seat;
        const auto options =
            VF::EnumeratePlays(engine.Hand(seat), leading ? std::string() : engine.PlayToBeat());
        // A follower passes when nothing it holds beats the trick, and otherwise one time in
        // three. A leader never passes here.
        const bool pass = !leading && (options.empty() || rng() % 3 == 0);
        // In trusteeship the client chooses for itself: TrusteeDelay ticks let it act, and the
        // next Pump carries the result to the engine.
        if (seat == Own && Table().Trustee()) {
            for (int i = 0; i < Table().TrusteeDelay; ++i)
                client->ClockTick();
            return;
        }
        if (pass) {
            if (seat == Own) {
                ASSERT_TRUE(client->ApplyPass(Own));
                client->SendPass(Own);
            } else {
                ASSERT_TRUE(engine.Receive(seat, GameRecords::PassRequest{uint8_t(seat)}, now));
            }
            return;
        }
        // This point is reached only by a leader or by a follower holding options, so a leader
        // with no option fails here.
        ASSERT_FALSE(options.empty());
        const auto &option = options[rng() % options.size()];
        const std::string cards = option.Cards.Str();
        const std::string faces = option.Faces.Str();
        if (seat == Own) {
            // The client must accept its own play locally with pcOk before sending it, as its play
            // button would.
            ASSERT_EQ(client->ApplyPlay(Own, cards, faces), VF::pcOk) << cards;
            client->SendPlay(Own, cards, faces);
        } else {
            ASSERT_TRUE(
                engine.Receive(seat, GameRecords::PlayRequest{uint8_t(seat), cards, faces}, now));
        }
    }

    // At HandOver every seat's live hand must equal the engine's real cards. During bidding and
    // play, the own hand is compared card for card and each other hand as a run of HiddenCard as
    // long as the engine's hand, in both the table model and the shown hand control. All hands are
    // sorted first, so card order does not count.
    void ExpectSameTable() {
        const auto phase = engine.CurrentPhase();
        if (phase == GameEngine::Phase::HandOver) {
            ASSERT_EQ(Table().Phase(), TVestranoTable::TPhase::HandOver);
            for (int seat = 0; seat < GameEngine::SeatCount; ++seat)
                ASSERT_EQ(VF::SortChars(Table().LiveHand(seat), true),
                          VF::SortChars(engine.Hand(seat), true))
                    << "every hand is shown at the end, seat " << seat;
            return;
        }
        ASSERT_EQ(Table().Phase(), phase == GameEngine::Phase::Bidding
                                       ? TVestranoTable::TPhase::Bidding
                                       : TVestranoTable::TPhase::Playing);
        ASSERT_EQ(Table().CurrentSeat(), engine.CurrentSeat());
        for (int seat = 0; seat < GameEngine::SeatCount; ++seat) {
            const std::string &hand = engine.Hand(seat);
            const std::string expected =
                seat == Own ? VF::SortChars(hand, true) : std::string(hand.size(), VF::HiddenCard);
            ASSERT_EQ(VF::SortChars(Table().LiveHand(seat), true), expected) << seat;
            ASSERT_EQ(VF::SortChars(client->HandControl(seat)->Cards(), true), expected) << seat;
        }
        ASSERT_EQ(Table().HighestBid(), engine.HighestBid());
        // Banker, last player and the play to beat are compared only while playing.
        if (phase == GameEngine::Phase::Playing) {
            ASSERT_EQ(Table().Banker(), engine.Banker());
            ASSERT_EQ(Table().LastPlayer(), engine.LastPlayer());
            ASSERT_EQ(Table().PlayToBeat(), engine.PlayToBeat());
        }
    }

    GameEngine engine;
    // A fixed seed makes every run replay the same hands for the same hand count, so a failing
    // step number can be reproduced.
    std::mt19937 rng{20261209};
    // Fake milliseconds passed to every engine call; the loop adds one second per step and TimeOut
    // may jump it to a deadline.
    int64_t now = 0;
    int trusteeSwitches = 0;
};

} // namespace

// Steps until the engine has finished the requested number of hands. After each step the exchange
// is pumped, the tables are compared, and any resync fails the test with the step number.
TEST_F(RandomHands, TheClientFollowsEveryHandWithoutAResync) {
    const int hands = HandCount();
    engine.StartHand(now);
    Pump();
    int steps = 0;
    while (engine.HandsFinished() < hands) {
        ++steps;
        now += MsPerSecond;
        // A finished hand is restarted on the next step, so ExpectSameTable sees each HandOver,
        // with every hand uncovered, before the next deal.
        if (engine.CurrentPhase() == GameEngine::Phase::HandOver)
            engine.StartHand(now);
        else if (rng() % 8 == 0)
            TimeOut();
        else if (engine.CurrentPhase() == GameEngine::Phase::Bidding)
            Bid(engine.CurrentSeat());
        else
            Play(engine.CurrentSeat());
        // Bid, Play and TimeOut assert inside void helpers, which only leaves the helper; this
        // check stops the test before a broken state is pumped.
        if (HasFatalFailure())
            return;
        Pump();
        ASSERT_NO_FATAL_FAILURE(ExpectSameTable()) << "step " << steps;
        ASSERT_EQ(Resyncs(), 0) << "step " << steps;
    }
    EXPECT_GE(engine.HandsFinished(), hands);
    RecordProperty("Steps", steps);
    RecordProperty("TrusteeSwitches", trusteeSwitches);
}
