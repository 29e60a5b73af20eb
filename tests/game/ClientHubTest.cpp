// The game client driven through the hub: whole hands scripted record by record, and the
// protocol's edge cases, checking the state and the packets the client sends.
#include "ClientHubFixture.h"
#include "GameTestSupport.h"
#include "cards/VestranoFunc.h"
#include "controls/TCardGroupGraphic.h"
#include "game/GameRecords.h"
#include "platform/MciCommands.h"
#include "platform/RecordingMciBackend.h"

#include <filesystem>
#include <fstream>

namespace GR = GameRecords;
namespace RC = GameRecordCodec;
namespace VF = VestranoFunc;
using GameTest::ClientHubFixture;
using GameTest::PlayingTable;
using GameTest::SnapshotText;

namespace {

constexpr uint8_t SubGameStart = PluginPackets::Sub::GameStart;
constexpr uint8_t SubGameOver = PluginPackets::Sub::GameOver;

// Own seat 2 of four; seat 1 holds a pair and a single, so that it runs out of cards.
SnapshotText DealSnapshot() {
    // The deck field holds the four hands plus AB, 16 cards in all, which is why the deck count is
    // 16 after this snapshot.
    SnapshotText t = PlayingTable({"CDE", "cch", "PQRS", "pqrs"}, 3, 3);
    t.Number(1, 1);
    t.Number(2, 1);
    t.Fields[10] = "CDEcchPQRSpqrsAB";
    t.Fields[35] = "AB";
    t.Fields[37] = "D";
    t.Number(8, 0);
    t.Number(53, 15);
    t.Number(54, 10);
    t.Number(72, 1);
    t.Number(73, 100);
    return t;
}

// Helpers for tests that play as seat 2.
class ClientHub : public ClientHubFixture {
protected:
    std::string Hand(int seat) { return client->HandControl(seat)->Cards(); }
    // Sorting makes the comparison independent of the order in which the hand control shows its
    // cards.
    std::string SortedHand(int seat) { return VF::SortChars(Hand(seat), true); }
    void OwnPlay(const std::string &cards) {
        // ASSERT_EQ returns only from this helper, so a failed local apply still lets the test
        // continue.
        ASSERT_EQ(client->ApplyPlay(2, cards, cards), VF::pcOk);
        // The play is applied locally, then sent, then the server's echo is recorded, so each test
        // also checks that the echo is not applied a second time.
        client->SendPlay(2, cards, cards);
        Record(GR::Played(2, cards, cards)); // the server's echo
    }
    void OwnPass() {
        ASSERT_TRUE(client->ApplyPass(2));
        client->SendPass(2);
        Record(GR::Passed(2));
    }
};

} // namespace

TEST_F(ClientHub, AWholeHandFromDealToGameOver) {
    Sit(2, true);
    Deliver(SubGameStart);
    EXPECT_FALSE(Table().NoGameYet());
    Record(GR::SeatOrder({0, 1, 2, 3}));
    Snapshot(DealSnapshot().Join());
    EXPECT_EQ(Table().Phase(), TVestranoTable::TPhase::Dealing);
    EXPECT_EQ(SortedHand(2), "PQRS");
    EXPECT_EQ(SortedHand(1), "cch");
    EXPECT_EQ(Table().Deck().Count(), 16u);

    // Starting the bids sets the clock to 15 and starts its timer.
    Record(GR::BiddingStart(3));
    EXPECT_EQ(Table().Phase(), TVestranoTable::TPhase::Bidding);
    EXPECT_EQ(Table().ClockNumber(), 15);
    EXPECT_TRUE(client->ClockTimer().isActive());
    // Seat 3 bids 2, and the turn moves to seat 2. Bidding goes 3, 2, 1, 0.
    Record(GR::BidMade(3, 2));
    EXPECT_EQ(Table().CurrentSeat(), 2);
    client->SendBid(2, 2);
    // Seat 2 bids 2, which only equals the highest bid, so the turn stays and no bid is stored for
    // seat 2.
    Record(GR::BidMade(2, 2));
    EXPECT_EQ(Table().CurrentSeat(), 2) << "a bid equal to the highest changes nothing";
    EXPECT_FALSE(Table().HasBid(2));
    client->SendBid(2, 3);
    // Seat 2 bids 3, which beats the 2, so seat 2 becomes banker and the turn passes to seat 1.
    Record(GR::BidMade(2, 3));
    EXPECT_EQ(Table().CurrentSeat(), 1);
    EXPECT_EQ(Table().Banker(), 2);
    Record(GR::BidMade(1, -1));
    EXPECT_EQ(Table().CurrentSeat(), 0);
    Record(GR::BidMade(0, -1));
    EXPECT_EQ(Table().CurrentSeat(), 3);
    Record(GR::BidMade(3, -1));
    EXPECT_EQ(Table().CurrentSeat(), 2) << "all others declined: the bidder keeps the turn";
    EXPECT_EQ((std::array{Table().SeatBid(0), Table().SeatBid(1), Table().SeatBid(2),
                          Table().SeatBid(3)}),
              (std::array<int64_t, 4>{-1, -1, 3, -1}));
    // Only the two bids that the client sent are captured. Incoming records send nothing.
    EXPECT_EQ(TakeSentRecords(),
              (std::vector<std::string>{RC::EncodeBid(2, 2), RC::EncodeBid(2, 3)}));

    Record(GR::BiddingEnd(2, 3));
    EXPECT_EQ(Table().Phase(), TVestranoTable::TPhase::TakingBottom);
    EXPECT_EQ(Table().ClockNumber(), 10);
    // The banker's hand is its four cards plus AB, and marking AB highlights them in seat 2's
    // hand.
    Record(GR::BankerHand(2, "PQRSAB"));
    Record(GR::MarkCards(2, "AB"));
    EXPECT_EQ(Table().Phase(), TVestranoTable::TPhase::Playing);
    EXPECT_EQ(SortedHand(2), "ABPQRS");
    EXPECT_EQ(VF::SortChars(client->HandControl(2)->HighlightedCards(), true), "AB");
    // The playing clock is 20, and only the own seat's hand can be selected.
    EXPECT_EQ(Table().ClockNumber(), 20);
    EXPECT_TRUE(client->HandControl(2)->CanSelect());
    EXPECT_FALSE(client->HandControl(1)->CanSelect());

    OwnPlay("P");
    EXPECT_EQ(SortedHand(2), "ABQRS") << "the echo does not play again";
    // Play moves 2, 3, 0, 1, the opposite way from bidding.
    EXPECT_EQ(Table().CurrentSeat(), 3);
    Record(GR::Played(3, "s", "s"));
    Record(GR::Passed(0));
    EXPECT_EQ(Table().CurrentSeat(), 1);
    Record(GR::Played(1, "h", "h"));
    EXPECT_EQ(Table().PlayToBeat(), "h");
    OwnPass();
    Record(GR::Passed(3));
    Record(GR::Passed(0));
    // Seat 1's "h" stood after three passes, so the trick is cleared and seat 1 leads.
    EXPECT_EQ(Table().CurrentSeat(), 1) << "all others passed: seat 1 leads again";
    EXPECT_EQ(Table().LastPlayer(), 1);
    for (int seat = 0; seat < 4; ++seat)
        EXPECT_EQ(Table().TrickPlay(seat), "");

    Record(GR::Played(1, "cc", "cc"));
    // The hand shows "cch" and seat 1 has played "h" and then "cc", so the hand is now empty.
    EXPECT_EQ(Hand(1), "") << "seat 1 is out of cards";
    EXPECT_EQ(Table().CurrentSeat(), 2);
    OwnPass();
    Record(GR::Passed(3));
    Record(GR::Passed(0));
    // Seat 1 has no cards to lead with, so after three passes the lead goes to seat 2, the next
    // seat.
    EXPECT_EQ(Table().LastPlayer(), 2) << "the empty seat hands the lead on";
    EXPECT_EQ(Table().CurrentSeat(), 2);
    OwnPlay("A");
    EXPECT_EQ(Table().CurrentSeat(), 3);
    // Only the client's own plays and passes were sent, in the order it made them.
    EXPECT_EQ(TakeSentRecords(),
              (std::vector<std::string>{RC::EncodePlay(2, "P", "P"), RC::EncodePass(2),
                                        RC::EncodePass(2), RC::EncodePlay(2, "A", "A")}));

    std::array<GR::ResultEntry, 4> result{};
    // Only entry 2 is filled in: the own user with values 9 and 900.
    result[2] = {GameTest::Me, 9, 900};
    Record(GR::HandResult(result));
    EXPECT_TRUE(Table().ResultReady());
    EXPECT_EQ(Table().Result().Entries[2].Value2, 900);
    Deliver(SubGameOver);
    // GameOver ends the hand, stops the clock timer and locks the own hand.
    EXPECT_EQ(Table().Phase(), TVestranoTable::TPhase::HandOver);
    EXPECT_FALSE(client->ClockTimer().isActive());
    EXPECT_FALSE(client->HandControl(2)->CanSelect());
    EXPECT_EQ(Resyncs(), 0);
}

TEST_F(ClientHub, AWatcherAppliesThePlaysOfTheWatchedSeat) {
    // As a watcher the client sends nothing, so each Played record for seat 2 is the only time
    // that play is applied.
    Sit(2, false);
    Deliver(SubGameStart);
    hub.SetGameRunning(true);
    Snapshot(PlayingTable({"CDE", "cde", "PQRS", "pqr"}, 2, 2).Join());
    Record(GR::Played(2, "P", "P"));
    EXPECT_EQ(VF::SortChars(Hand(2), true), "QRS");
    EXPECT_EQ(Table().CurrentSeat(), 3);
    Record(GR::Played(3, "q", "q"));
    Record(GR::Passed(0));
    EXPECT_EQ(Table().CurrentSeat(), 1);
    EXPECT_EQ(Resyncs(), 0);
}

TEST_F(ClientHub, ARecordThatCannotBeAppliedAsksForOneResync) {
    Sit(2, true);
    Deliver(SubGameStart);
    Snapshot(PlayingTable({"CDE", "cde", "PQRS", "pqr"}, 0, 0).Join());
    Record(GR::Played(0, "C", "C"));
    EXPECT_EQ(Resyncs(), 0);
    // The same play again fails because it is no longer seat 0's turn. The table asks once for a
    // resync and keeps its state.
    Record(GR::Played(0, "C", "C"));
    EXPECT_EQ(Resyncs(), 1) << "the duplicate fails the turn check";
    EXPECT_EQ(SortedHand(0), "DE");
    EXPECT_EQ(Table().CurrentSeat(), 1);
    // A pass by seat 3 while it is seat 1's turn fails in the same way and asks for a second
    // resync.
    Record(GR::Passed(3));
    EXPECT_EQ(Resyncs(), 2);
}

TEST_F(ClientHub, MalformedRecordsAreDroppedWhole) {
    Sit(2, true);
    Deliver(SubGameStart);
    Snapshot(PlayingTable({"CDE", "cde", "PQRS", "pqr"}, 0, 0).Join());
    std::string play = GR::Played(0, "C", "C");
    // Cut to 57 bytes, one short of a full record, the play is dropped without an exception.
    Record(play.substr(0, 57));
    // Seat 4 is off the table; with it, Record throws invalid_argument.
    play[1] = 4;
    EXPECT_THROW(Record(play), std::invalid_argument);
    // 2^33 does not fit in 32 bits, so building or recording this bid throws.
    EXPECT_THROW(Record(GR::BidMade(0, int64_t(1) << 33)), std::invalid_argument);
    // Kind 0x12 is not a record kind, and the record is dropped without a throw.
    Record(std::string("\x12\x00", 2));
    EXPECT_EQ(SortedHand(0), "CDE");
    EXPECT_EQ(Table().CurrentSeat(), 0);
    EXPECT_EQ(Resyncs(), 0) << "a malformed record is no reason to resync";
}

TEST_F(ClientHub, OutboundPlaysAreCutTo27Cards) {
    Sit(1, true);
    const std::string cards(28, 'C');
    // No game has started; sending is still cut to 27 cards.
    client->SendPlay(1, cards, cards);
    const auto sent = TakeSentRecords();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], RC::EncodePlay(1, cards.substr(0, 27), cards.substr(0, 27)));
    // Byte 2 is the cards length byte.
    EXPECT_EQ(sent[0][2], 27);
}

TEST_F(ClientHub, TrusteeshipMarkFollowsTheServerAndGameOverSwitchesItOff) {
    Sit(1, true);
    Deliver(SubGameStart);
    Snapshot(PlayingTable({"CDE", "cde", "PQRS", "pqr"}, 0, 0).Join());
    // The request is sent at once, but the mark waits for the server's Trustee record.
    client->SetTrustee(true);
    EXPECT_FALSE(client->TrusteeMarkShown()) << "not before the server confirms";
    Record(GR::Trustee(1, true));
    EXPECT_TRUE(client->TrusteeMarkShown());
    Deliver(SubGameOver);
    EXPECT_FALSE(Table().Trustee());
    EXPECT_FALSE(client->TrusteeMarkShown());
    // GameOver sends a trustee-off record after the earlier trustee-on record.
    EXPECT_EQ(TakeSentRecords(),
              (std::vector<std::string>{RC::EncodeTrustee(1, true), RC::EncodeTrustee(1, false)}));
}

TEST_F(ClientHub, SeatNoticesFillTheSeatRecords) {
    Sit(0, true);
    // Fills seat 2 with user 77; the first string argument has no effect on the seat record
    // checked here.
    client->OnSeatTaken("ignored", 3, 2, 77);
    EXPECT_EQ(Table().Seats()[2].UserId, 77);
    Snapshot(PlayingTable({"CDE", "cde", "PQRS", "pqr"}, 0, 0).Join());
    Deliver(SubGameStart);
    Snapshot(PlayingTable({"CDE", "cde", "PQRS", "pqr"}, 0, 0).Join());
    // The snapshot gave seat 2 "PQRS", and the ready notice marks the seat ready and empties its
    // hand.
    client->OnSeatReady(2);
    EXPECT_TRUE(Table().Seats()[2].Ready);
    EXPECT_EQ(Hand(2), "");
    // Leaving resets the user id to 0 and clears the ready flag.
    client->OnSeatLeft(2, 77);
    EXPECT_EQ(Table().Seats()[2].UserId, 0);
    EXPECT_FALSE(Table().Seats()[2].Ready);
}

TEST_F(ClientHub, ASnapshotReleasesTheMenuAndTheChat) {
    hub.SetMenuEnabled(false);
    hub.SetChatLocked(true);
    SnapshotText t;
    // Field 70 set to 1 is the menu-release state, which re-enables the menu and unlocks the chat.
    t.Number(70, 1);
    Snapshot(t.Join());
    EXPECT_TRUE(hub.MenuEnabled());
    EXPECT_FALSE(hub.ChatLocked());
}

TEST_F(ClientHub, ServerTimeoutsOfTheOwnSeatLeadToTrusteeship) {
    Sit(1, true);
    Deliver(SubGameStart);
    Snapshot(PlayingTable({"CDEFG", "cdefg", "PQRS", "pqrs"}, 0, 0).Join());
    // Asserts that the own seat 1 holds the turn, then ticks until the clock reaches 0, which the
    // server's time-out records follow.
    const auto runDown = [&] {
        ASSERT_EQ(Table().CurrentSeat(), 1);
        while (Table().ClockNumber() > 0)
            client->ClockTick();
    };
    Record(GR::Played(0, "C", "C"));
    runDown();
    Record(GR::TimeoutPassed(1));
    Record(GR::Passed(2));
    Record(GR::Passed(3));
    Record(GR::Played(0, "D", "D"));
    runDown();
    Record(GR::TimeoutPlayed(1, "g"));
    // After two time-outs trusteeship is still off.
    EXPECT_FALSE(Table().Trustee()) << "two time-outs are not enough";
    Record(GR::Passed(2));
    Record(GR::Passed(3));
    Record(GR::Passed(0));
    runDown();
    Record(GR::TimeoutPlayed(1, "c"));
    // The third time-out in a row switches trusteeship on, shows the notice and sends one
    // trustee-on record.
    EXPECT_TRUE(Table().Trustee());
    EXPECT_EQ(Table().TimeoutLog(1), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(Table().TimeoutNoticeShown());
    EXPECT_EQ(TakeSentRecords(), std::vector<std::string>{RC::EncodeTrustee(1, true)});
    EXPECT_EQ(Resyncs(), 0);
}

TEST_F(ClientHub, WhatHappensAtTheTableSoundsItsFile) {
    RecordingMciBackend backend;
    // The backend records MCI command strings instead of playing them.
    SetMciBackend(&backend);
    const std::string folder = hub.Paths().SoundFolder;
    std::filesystem::create_directories(folder);
    const std::vector<std::string> sounds = {"Put.wav", "Explode.wav", "Pass.wav", "clock.wav"};
    // Each sound file needs to exist, so a short file is written for each one.
    for (const std::string &name : sounds)
        std::ofstream(folder + name) << "RIFF";
    Sit(2, true);
    Snapshot(PlayingTable({"CcPpE", "cde", "PQR", "Dpqr"}, 3, 3).Join());
    Record(GR::Played(3, "D", "D"));
    // The four-card play by seat 0 is expected to sound Explode.wav, where seat 3's single card
    // sounded Put.wav.
    Record(GR::Played(0, "CcPp", "CcPp"));
    Record(GR::Passed(1));
    // Fifteen ticks of the clock are expected to sound clock.wav.
    for (int i = 0; i < 15; ++i)
        client->ClockTick();
    std::vector<std::string> played;
    for (const std::string &command : backend.Commands)
        for (const std::string &name : sounds)
            if (command.find("/" + name + "\"") != std::string::npos)
                played.push_back(name);
    // The local backend is unset before the test returns, so it does not stay installed after it
    // is destroyed.
    SetMciBackend(nullptr);
    EXPECT_EQ(played, sounds);
}
