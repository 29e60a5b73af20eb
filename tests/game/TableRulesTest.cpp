// The turn rules, the clock and trusteeship of the table, without widgets.
#include "FakeTableHost.h"
#include "GameTestSupport.h"
#include "cards/VestranoFunc.h"
#include "common/Gbk.h"
#include "game/TVestranoTable.h"

#include <gtest/gtest.h>

namespace RC = GameRecordCodec;
namespace VF = VestranoFunc;
using GameTest::PlayingTable;
using GameTest::SnapshotText;
using TPhase = TVestranoTable::TPhase;

namespace {

// Each test builds a table on a fake host and drives it only through snapshots, encoded records,
// direct Apply calls and clock ticks. It then reads the results back from the table and from what
// the host collected: Events, Sent, Notices, Flashes, Releases and Marked.
class TableRules : public testing::Test {
protected:
    // Clearing the host's Events and Sent after the snapshot means later expectations see only
    // what the steps after loading caused, not what applying the snapshot itself raised.
    void Load(const SnapshotText &text) {
        table.ApplySnapshot(text.Join());
        host.Events.clear();
        host.Sent.clear();
    }
    // The record arrives as a string of bytes; the cast only views the same characters as uint8_t
    // for the span the table reads.
    void Record(const std::string &bytes) {
        table.ApplyRecord(std::span(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()));
    }
    // Each ClockTick counts the clock down by one. The trusteeship test reads 20 after loading and
    // acts after three ticks, at 17.
    void Ticks(int count) {
        for (int i = 0; i < count; ++i)
            table.ClockTick();
    }
    // The server reports the own seat in trusteeship.
    void ServerTrustee() { Record(RC::Encode(RC::TGameTrusteeRec{host.Seat, true})); }
    // The other seats pass until the turn is back with the own seat, the last player.
    void OthersPass() {
        // The offsets 1 to 3 from the own seat wrap modulo 4. For seat 0 the passes come from 1, 2
        // and 3; for seat 2 they would come from 3, 0 and 1.
        for (uint8_t seat = 1; seat < 4; ++seat)
            Record(RC::Encode(RC::TGameSeatRec{RC::gmPassed, uint8_t((host.Seat + seat) % 4)}));
    }
    // The own seat's turn ended with the server's time-out play.
    void OwnTimeout() {
        // Setting the clock to 0 before the record makes this turn count as a time-out. A turn
        // played with the clock at 4 is logged as false in TimeoutLog instead.
        table.SetClockNumber(0);
        // The first card of the seat's current live hand is used, so repeated calls always play a
        // card the seat still holds.
        Record(
            RC::Encode(RC::TGameTimeoutPlayRec{host.Seat, table.LiveHand(host.Seat).substr(0, 1)}));
    }

    // The host is declared before the table, and members are built in declaration order, so the
    // host already exists when the table takes it.
    FakeTableHost host;
    TVestranoTable table{host};
};

} // namespace

// Before any seat order record, both lookups are the identity. The record's pairs name seat 1
// twice: PlaceOf keeps the later pair, {1, 2}. SeatAt(0) still answers 1 from the earlier pair, so
// after a duplicate the two lookups need not be inverses.
TEST_F(TableRules, PlacesFollowTheSeatOrderTheLastMatchWinning) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(table.PlaceOf(i), i) << "identity before any seat order";
        EXPECT_EQ(table.SeatAt(i), i);
    }
    RC::TGameSeatOrderRec order;
    order.Pairs = {{{1, 0}, {1, 2}, {3, 3}, {0, 1}}};
    Record(RC::Encode(order));
    EXPECT_EQ(table.PlaceOf(1), 2) << "record 1 wins over record 0";
    EXPECT_EQ(table.PlaceOf(2), 2) << "no record: the seat itself";
    EXPECT_EQ(table.SeatAt(0), 1);
    EXPECT_EQ(table.SeatAt(1), 0);
    EXPECT_EQ(table.SeatAt(3), 3);
}

// With own seat 2, each relative position is (seat - 2 + 4) % 4. Seat 3 gives 1 (right), seat 0
// gives 2 (top), seat 1 gives 3 (left). Play then moves from 2 to 3 while bidding moves from 2 to
// 1, the opposite way round.
TEST_F(TableRules, OwnSeatTwoSeesRightTopLeftAndPassesTurnsBothWays) {
    host.Seat = 2;
    host.Running = true;
    Load(PlayingTable({"CDE", "cde", "PQRS", "pqr"}, 2, 2));
    EXPECT_EQ(table.RelativePosition(2), 0);
    EXPECT_EQ(table.RelativePosition(3), 1) << "right";
    EXPECT_EQ(table.RelativePosition(0), 2) << "top";
    EXPECT_EQ(table.RelativePosition(1), 3) << "left";
    EXPECT_EQ(table.ApplyPlay(2, "P", "P"), VF::pcOk);
    EXPECT_EQ(table.CurrentSeat(), 3) << "play moves to the right";

    Load(GameTest::BiddingTable(2));
    table.ApplyBid(2, 1);
    EXPECT_EQ(table.CurrentSeat(), 1) << "bidding moves to the left";
}

// In these calls a bid of -1 is a decline. A bid is taken only from the seat in turn and only
// above HighestBid. Declining seats drop out of the bidding order 0, 3, 2, 1.
TEST_F(TableRules, BiddingFollowsTheDeclinesAndTheHighestBid) {
    host.Running = true;
    Load(GameTest::BiddingTable(3));
    table.ApplyBid(3, 6);
    EXPECT_EQ(table.CurrentSeat(), 3) << "a bid of 6 keeps the turn";
    EXPECT_EQ(table.Banker(), 3);
    EXPECT_EQ(table.HighestBid(), 6);

    Load(GameTest::BiddingTable(0));
    // Seat 0 declines and the turn moves on to 3. The later bid from seat 1 arrives while seat 3
    // is in turn, so it leaves SeatBid(1) at 0.
    table.ApplyBid(0, -1);
    EXPECT_EQ(table.CurrentSeat(), 3);
    table.ApplyBid(1, 2);
    EXPECT_EQ(table.SeatBid(1), 0) << "out of turn: ignored";
    table.ApplyBid(3, 2);
    EXPECT_EQ(table.CurrentSeat(), 2);
    table.ApplyBid(2, 2);
    EXPECT_EQ(table.CurrentSeat(), 2) << "a bid equal to the highest is ignored";
    EXPECT_FALSE(table.HasBid(2));
    table.ApplyBid(2, -1);
    EXPECT_EQ(table.SeatBid(2), -1) << "a decline is always taken";
    EXPECT_EQ(table.CurrentSeat(), 1);
    table.ApplyBid(1, -1);
    // Seats 0, 2 and 1 have declined and seat 3 holds the only bid, 2, so the turn returns to seat
    // 3.
    EXPECT_EQ(table.CurrentSeat(), 3) << "the last bidder is left";

    // Seats 0 and 1 declined; seat 2 bids: seat 3 bids next unless it declined too.
    SnapshotText t = GameTest::BiddingTable(2);
    // The same SnapshotText is edited and loaded again. Each case therefore starts from the same
    // bidding table and differs only in the fields changed before its Load.
    t.Number(65, -1);
    t.Number(66, -1);
    Load(t);
    table.ApplyBid(2, 3);
    EXPECT_EQ(table.CurrentSeat(), 3);
    // With one more field set to -1, seat 2's bid of 3 leaves the turn with seat 2 itself. No
    // other seat takes the next turn.
    t.Number(68, -1);
    Load(t);
    table.ApplyBid(2, 3);
    EXPECT_EQ(table.CurrentSeat(), 2);
}

// A played trick that every other seat passes ends and is cleared. The leader's next play is
// judged against nothing, so "C" is taken after "F".
TEST_F(TableRules, AllOthersPassingEndsTheTrickAndTheLeaderLeadsFreely) {
    host.Running = true;
    Load(PlayingTable({"CDEF", "cde", "PQR", "pqr"}, 0, 0));
    ASSERT_EQ(table.ApplyPlay(0, "F", "F"), VF::pcOk);
    EXPECT_EQ(table.PlayToBeat(), "F");
    EXPECT_EQ(host.Events, std::vector<TTableEvent>{TTableEvent::Played});
    EXPECT_TRUE(table.ApplyPass(1));
    // While the trick runs, a passing seat shows "?" as its trick play. Once the trick ends, every
    // seat's trick play is empty.
    EXPECT_EQ(table.TrickPlay(1), "?");
    EXPECT_TRUE(table.ApplyPass(2));
    EXPECT_TRUE(table.ApplyPass(3));
    EXPECT_EQ(host.Events, (std::vector<TTableEvent>{TTableEvent::Played, TTableEvent::Passed,
                                                     TTableEvent::Passed, TTableEvent::Passed}));
    EXPECT_EQ(table.CurrentSeat(), 0);
    for (int seat = 0; seat < 4; ++seat) {
        EXPECT_EQ(table.TrickEndPass(seat), seat != 0) << seat;
        EXPECT_EQ(table.TrickPlay(seat), "");
    }
    EXPECT_FALSE(table.ApplyPass(0)) << "the leader cannot pass";
    EXPECT_EQ(table.ApplyPlay(0, "C", "C"), VF::pcOk) << "a lower card leads freely";
}

// The trailing "E" acts as the play to beat, as the pcTooSmall for "C" against it shows below.
// Seat 1 empties its hand with "h", and after the three passes the lead goes to seat 2, the next
// seat in play order.
TEST_F(TableRules, ASeatOutOfCardsHandsTheLeadOn) {
    host.Running = true;
    Load(PlayingTable({"CDEF", "h", "PQR", "pqr"}, 1, 0, "E"));
    ASSERT_EQ(table.ApplyPlay(1, "h", "h"), VF::pcOk);
    EXPECT_TRUE(table.LiveHand(1).empty());
    EXPECT_TRUE(table.ApplyPass(2));
    EXPECT_TRUE(table.ApplyPass(3));
    EXPECT_TRUE(table.ApplyPass(0));
    EXPECT_EQ(table.LastPlayer(), 2) << "the lead passes on from the empty seat";
    EXPECT_EQ(table.CurrentSeat(), 2);
    EXPECT_EQ(table.ApplyPlay(2, "P", "P"), VF::pcOk) << "seat 2 leads freely";
    EXPECT_EQ(table.CurrentSeat(), 3) << "seat 1 has no cards and is skipped later";
}

// Every rejected call here leaves the hands, the turn and the host's events unchanged.
TEST_F(TableRules, PlaysAndPassesOutOfTurnChangeNothing) {
    host.Running = true;
    Load(PlayingTable({"CDEF", "cde", "PQR", "pqr"}, 0, 0));
    EXPECT_EQ(table.ApplyPlay(1, "c", "c"), VF::pcNotYourTurn);
    EXPECT_FALSE(table.ApplyPass(1));
    EXPECT_EQ(table.LiveHand(1), "cde");
    EXPECT_NE(table.ApplyPlay(0, "X", "X"), VF::pcOk) << "not in the own hand";
    EXPECT_EQ(table.LiveHand(0), "CDEF");
    // ApplySnapshot is called directly rather than Load, so host.Events is not cleared. The empty
    // check at the end therefore covers every call made since the first Load.
    table.ApplySnapshot(PlayingTable({"CDEF", "cde", "PQR", "pqr"}, 0, 3, "E").Join());
    EXPECT_EQ(table.ApplyPlay(0, "C", "C"), VF::pcTooSmall) << "the own play is judged";
    EXPECT_TRUE(host.Events.empty());
    EXPECT_EQ(table.CurrentSeat(), 0);
}

// Four cards played together raise Bombed in place of the Played event an ordinary play raises.
TEST_F(TableRules, BombsExplode) {
    host.Running = true;
    Load(PlayingTable({"CcPpD", "cde", "PQR", "pqr"}, 0, 0));
    ASSERT_EQ(table.ApplyPlay(0, "CcPp", "CcPp"), VF::pcOk);
    EXPECT_EQ(host.Events, std::vector<TTableEvent>{TTableEvent::Bombed});
}

// TrickCardsOf reports a seat's visible trick cards. When the turn is back with seat 0, its own
// display is empty unless SetShowPrevious(true) is set, while PrevPlay keeps "F" either way.
TEST_F(TableRules, TrickDisplaysHideThePassMarkAndTheOwnTurn) {
    host.Running = true;
    Load(PlayingTable({"CDEF", "cde", "PQRX", "pqrz"}, 0, 0));
    ASSERT_EQ(table.ApplyPlay(0, "F", "F"), VF::pcOk);
    ASSERT_TRUE(table.ApplyPass(1));
    EXPECT_EQ(table.TrickCardsOf(0).Cards, "F");
    EXPECT_EQ(table.TrickCardsOf(1).Cards, "") << "a pass shows no cards";
    ASSERT_EQ(table.ApplyPlay(2, "X", "X"), VF::pcOk);
    ASSERT_EQ(table.ApplyPlay(3, "z", "z"), VF::pcOk);
    EXPECT_EQ(table.CurrentSeat(), 0);
    EXPECT_EQ(table.PrevPlay(0), "F") << "the turn keeps the seat's last play";
    table.SetShowPrevious(true);
    EXPECT_EQ(table.TrickCardsOf(0).Cards, "F");
    table.SetShowPrevious(false);
    EXPECT_EQ(table.TrickCardsOf(0).Cards, "");
}

// The server's trustee record starts the own seat in trusteeship at clock 20. The automatic play
// goes out only at 17, three ticks in. The table also applies that play locally, so the hand loses
// "C" and the turn moves to seat 1. In this hand "C" counts weaker than "A".
TEST_F(TableRules, TrusteeshipLeadsTheWeakestCardThreeSecondsIn) {
    host.Running = true;
    Load(PlayingTable({"ACDE", "cde", "PQR", "pqr"}, 0, 0));
    ServerTrustee();
    ASSERT_EQ(table.ClockNumber(), 20);
    Ticks(2);
    EXPECT_TRUE(host.Sent.empty()) << "nothing at 19 and 18";
    Ticks(1);
    ASSERT_EQ(host.Sent, std::vector<std::string>{RC::EncodePlay(0, "C", "C")}) << "at 17";
    EXPECT_EQ(table.LiveHand(0), "ADE");
    EXPECT_EQ(table.CurrentSeat(), 1);
}

// Facing "D", trusteeship sends a pass even though the hand still holds other cards. The hand
// stays whole and the turn moves on.
TEST_F(TableRules, TrusteeshipPassesRatherThanBeat) {
    host.Running = true;
    Load(PlayingTable({"ACDE", "cde", "PQR", "pqr"}, 0, 3, "D"));
    ServerTrustee();
    Ticks(3);
    EXPECT_EQ(host.Sent, std::vector<std::string>{RC::EncodePass(0)});
    EXPECT_EQ(table.LiveHand(0), "ACDE");
    EXPECT_EQ(table.CurrentSeat(), 1);
}

// The first two time-outs leave trusteeship off; the third switches it on. The fourth time-out
// adds no second notice and no second trustee record, since Sent holds exactly one.
TEST_F(TableRules, ThreeTimeoutsInARowSwitchTrusteeshipOnWithOneNotice) {
    host.Running = true;
    Load(PlayingTable({"CDEFGH", "cde", "PQR", "pqr"}, 0, 0));
    for (int turn = 0; turn < 4; ++turn) {
        OwnTimeout();
        EXPECT_EQ(table.Trustee(), turn >= 2) << "turn " << turn;
        OthersPass();
    }
    EXPECT_EQ(host.Notices, std::vector<std::string>{"您已连续三次出牌超时,系统置为托管状态!"_gbk});
    EXPECT_EQ(host.Sent, std::vector<std::string>{RC::EncodeTrustee(0, true)});
}

// The in-time play on the third turn breaks the run. The later time-out is only one in a row,
// though TimeoutLog keeps all four turns.
TEST_F(TableRules, ATurnInTimeBreaksTheRun) {
    host.Running = true;
    Load(PlayingTable({"CDEFGH", "cde", "PQR", "pqr"}, 0, 0));
    OwnTimeout();
    OthersPass();
    OwnTimeout();
    OthersPass();
    table.SetClockNumber(4);
    ASSERT_EQ(table.ApplyPlay(0, "E", "E"), VF::pcOk);
    OthersPass();
    OwnTimeout();
    EXPECT_FALSE(table.Trustee());
    EXPECT_EQ(table.TimeoutLog(0), (std::vector<bool>{true, true, false, true}));
}

// The warning is raised as the clock ticks from 6 to 5, on the own seat's turn in play only. Six
// more ticks take it from 5 to -1 with no further event.
TEST_F(TableRules, TheWarningSoundsOnlyInPlayAndTheClockRunsBelowZero) {
    host.Running = true;
    Load(GameTest::BiddingTable(0));
    table.SetClockNumber(6);
    Ticks(1);
    EXPECT_TRUE(host.Events.empty()) << "no warning in the bidding";
    Load(PlayingTable({"CDE", "cde", "PQR", "pqr"}, 0, 0));
    table.SetClockNumber(6);
    Ticks(1);
    EXPECT_EQ(host.Events, std::vector<TTableEvent>{TTableEvent::ClockWarning});
    Ticks(6);
    EXPECT_EQ(table.ClockNumber(), -1);
    EXPECT_EQ(host.Events.size(), 1u);
    // Here too the snapshot is applied without Load, so the earlier warning stays in Events and
    // the size check shows no new one.
    table.ApplySnapshot(PlayingTable({"CDE", "cde", "PQR", "pqr"}, 1, 1).Join());
    table.SetClockNumber(6);
    Ticks(1);
    EXPECT_EQ(host.Events.size(), 1u) << "another seat's turn: no warning";
}

// A flash needs the own turn, no focus and host.Player. TickCount still counts all three ticks,
// including those that did not flash.
TEST_F(TableRules, TheWindowFlashesOnTheOwnTurnWithoutFocus) {
    host.Running = true;
    Load(PlayingTable({"CDE", "cde", "PQR", "pqr"}, 0, 0));
    Ticks(1);
    EXPECT_TRUE(host.Flashes.empty());
    host.Focus = false;
    Ticks(1);
    EXPECT_EQ(host.Flashes.size(), 1u);
    host.Player = false;
    Ticks(1);
    EXPECT_EQ(host.Flashes.size(), 1u) << "a watcher is not called";
    EXPECT_EQ(table.TickCount(), 3);
}

// No game is running here. Switching trusteeship on sends one ready and the trustee record, and
// GameOver switches it off again. The second GameOver finds it already off and sends nothing.
TEST_F(TableRules, TrusteeshipBetweenHandsDeclaresReadyAndGameOverSwitchesItOff) {
    table.SetTrustee(true);
    EXPECT_EQ(host.ReadySent, 1);
    EXPECT_EQ(host.Sent, std::vector<std::string>{RC::EncodeTrustee(0, true)});
    host.Running = true;
    table.GameOver();
    EXPECT_FALSE(table.Trustee());
    EXPECT_EQ(host.Sent.back(), RC::EncodeTrustee(0, false));
    EXPECT_TRUE(table.HandOver());
    EXPECT_EQ(table.TurnCount(0), 0);
    table.GameOver();
    EXPECT_EQ(host.Sent.size(), 2u) << "an unchanged value is not sent again";
}

// Before GameStart, the snapshot's hands, play to beat and deck are all dropped. After GameStart
// the same text fills them, and the deck count of 3 matches the three cards "ABC" put in field 10.
TEST_F(TableRules, AFirstSnapshotWithoutAGameEmptiesTheCards) {
    SnapshotText t = PlayingTable({"CDE", "cde", "PQR", "pqr"}, 0, 0, "C");
    t.Number(0, 0);
    t.Fields[10] = "ABC";
    table.ApplySnapshot(t.Join());
    EXPECT_TRUE(table.LiveHand(0).empty());
    EXPECT_TRUE(table.PlayToBeat().empty());
    EXPECT_EQ(table.Deck().Count(), 0u);
    table.GameStart();
    EXPECT_FALSE(table.NoGameYet());
    table.ApplySnapshot(t.Join());
    EXPECT_EQ(table.LiveHand(0), "CDE") << "after a game the hands are shown";
    EXPECT_EQ(table.Deck().Count(), 3u);
}

// Setting the field to 7 names a seat outside 0 to 3, and ApplySnapshot throws. The hands and turn
// from the earlier Load remain, so nothing of the bad snapshot was kept.
TEST_F(TableRules, ASnapshotNamingABadSeatChangesNothing) {
    host.Running = true;
    Load(PlayingTable({"CDE", "cde", "PQR", "pqr"}, 0, 0));
    SnapshotText t = PlayingTable({"C", "c", "P", "p"}, 1, 1);
    t.Number(44, 7);
    EXPECT_THROW(table.ApplySnapshot(t.Join()), std::invalid_argument);
    EXPECT_EQ(table.LiveHand(0), "CDE");
    EXPECT_EQ(table.CurrentSeat(), 0);
}

// With field 51 set to 4, the clock is 20 - (4 + 1) = 15, where 20 is the play time these tables
// use. Loading again with field 70 changed from 1 to 2 adds no second release.
TEST_F(TableRules, SnapshotMarksReleaseAndClock) {
    SnapshotText t = PlayingTable({"CDE", "cde", "PQR", "pqr"}, 0, 0);
    t.Number(60, 1);
    t.Fields[32] = "c";
    t.Number(70, 1);
    t.Number(51, 4);
    table.ApplySnapshot(t.Join());
    EXPECT_EQ(host.Releases, 1);
    EXPECT_EQ(host.Marked[1], "1:c");
    EXPECT_EQ(table.ClockNumber(), 15) << "PlayTime - (Elapsed + 1)";
    t.Number(70, 2);
    table.ApplySnapshot(t.Join());
    EXPECT_EQ(host.Releases, 1);
}

// With Elapsed at 0x7FFFFFFF, Elapsed + 1 is 2^31. The expected value is written with int64_t so
// it is exactly 20 - 2^31 without overflowing. The later loads show the clock pinned at INT32_MIN
// and INT32_MAX: ticking and a further subtraction do not wrap past them.
TEST_F(TableRules, ExtremeClockNumbersFromTheWireSaturateInsteadOfOverflowing) {
    host.Running = true;
    SnapshotText t = PlayingTable({"CDE", "cde", "PQR", "pqr"}, 0, 0);
    t.Number(51, 0x7FFFFFFF);
    Load(t);
    EXPECT_EQ(table.ClockNumber(), 20 + int64_t{INT32_MIN}) << "PlayTime - (Elapsed + 1)";

    t.Number(50, 0x80000000);
    t.Number(51, 0xFFFFFFFF);
    Load(t);
    ServerTrustee();
    Ticks(1);
    EXPECT_EQ(table.ClockNumber(), INT32_MIN);
    EXPECT_TRUE(host.Sent.empty()) << "PlayTime - 3 lies below every clock number";
    t.Number(51, 0);
    Load(t);
    EXPECT_EQ(table.ClockNumber(), INT32_MIN) << "the sum stops at the bottom";

    t.Number(50, 0x7FFFFFFF);
    t.Number(51, 0x80000000);
    Load(t);
    EXPECT_EQ(table.ClockNumber(), INT32_MAX);
}

// The snapshot field set here puts the own seat in trusteeship. SetTrustee(false) then sends an
// off record. Trustee records change the own switch only when they name the own seat, and a
// watcher's switch ignores the snapshot's value.
TEST_F(TableRules, TheOwnTrusteeshipFollowsTheServerSoAComebackCanSwitchItOff) {
    host.Running = true;
    SnapshotText t = PlayingTable({"CDE", "cde", "PQR", "pqr"}, 1, 1);
    t.Number(56, 1);
    Load(t);
    EXPECT_TRUE(table.Trustee()) << "back at a seat the server plays in trusteeship";
    table.SetTrustee(false);
    EXPECT_EQ(host.Sent, std::vector<std::string>{RC::EncodeTrustee(0, false)});
    Record(RC::Encode(RC::TGameTrusteeRec{0, true}));
    EXPECT_TRUE(table.Trustee()) << "the server's report of the own seat";
    Record(RC::Encode(RC::TGameTrusteeRec{1, false}));
    EXPECT_TRUE(table.Trustee()) << "another seat's report";

    host.Player = false;
    t.Number(56, 0);
    Load(t);
    EXPECT_TRUE(table.Trustee()) << "a watcher's own switch is not the server's";
}

// A snapshot may set several phase flags: the deal rules over the bidding, the bidding over
// taking the bottom, and a flag left set comes into force when the one above is cleared.
TEST_F(TableRules, PhaseFlagsRuleInOrderAndThoseLeftSetComeBack) {
    // Fields 1 to 4 are all set, so several phases are flagged at once. Phase is reported from the
    // highest flag still set, and it also depends on host.Running at the moment it is asked.
    host.Running = true;
    SnapshotText t = PlayingTable({"CDE", "cde", "PQR", "pqr"}, 0, 0);
    for (const size_t flag : {1, 2, 3, 4})
        t.Number(flag, 1);
    t.Number(53, 9);
    Load(t);
    EXPECT_EQ(table.Phase(), TPhase::Dealing);
    // Field 53 carries the bidding's time, and the clock takes it even though the phase reads
    // Dealing.
    EXPECT_EQ(table.ClockNumber(), 9) << "the bidding's clock";
    table.GameOver();
    EXPECT_EQ(table.Phase(), TPhase::Bidding) << "game over ends only the deal";
    // With the host not running, the table reports HandOver whatever flags remain. Setting Running
    // back brings the bidding back.
    host.Running = false;
    EXPECT_EQ(table.Phase(), TPhase::HandOver);
    host.Running = true;
    Record(RC::Encode(RC::TGameBiddingEndRec{1, 2}));
    EXPECT_EQ(table.Phase(), TPhase::TakingBottom);
    EXPECT_EQ(table.Banker(), 1);
    Record(RC::Encode(RC::TGameCardsRec{RC::gmBankerHand, 1, "cdeXY"}));
    EXPECT_EQ(table.Phase(), TPhase::Playing);
    EXPECT_EQ(table.LiveHand(1), "cdeXY");
}
