/*
 * Unit tests for the game engine with no server around it. A fixture seats users 100 to 103 and
 * deals one hand with a fixed key. The tests then send bid, play and pass records through Receive,
 * advance the clock through Tick, and inspect what comes back. Output is read through TakeOutput,
 * which drains it, so each test drains once before the steps it checks. Snapshots are split into
 * comma-separated fields and checked by index. Further tests cover the wire sizes of the records,
 * client record decoding, and the hex number format of SnapshotWriter.
 */
#include "game/GameEngine.h"
#include "cards/VestranoFunc.h"
#include "game/GameBot.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace VF = VestranoFunc;
using namespace GameRecords;

namespace {

// Each engine built from this key deals the same cards. The key-comparison test relies on this
// when it builds a second engine next to the fixture's.
constexpr ChaChaRandom::Key TestKey = {1, 2, 3, 4, 5, 6, 7, 8};

// Starts with one empty field, so n commas always give n+1 fields and empty fields are kept. For
// example, "a,,b" gives {"a", "", "b"}, and "" gives {""}.
std::vector<std::string> Fields(const std::string &snapshot) {
    std::vector<std::string> fields(1);
    for (char c : snapshot) {
        if (c == ',')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

// The records the recipients of one view receive.
std::vector<std::string> RecordsOf(const std::vector<GameOutput> &output, int view = 0) {
    // Keeps only game-record packets addressed to every view or to the one asked for. Snapshots
    // and other sub-kinds are dropped.
    std::vector<std::string> records;
    for (const auto &packet : output)
        if (packet.SubKind == GameEngine::SubGameRecord &&
            (packet.View == EveryView || packet.View == view))
            records.push_back(packet.Payload);
    return records;
}

// A run of hidden-card characters, which stands for cards a view may not see.
std::string Hidden(size_t count) {
    return std::string(count, VF::HiddenCard);
}

class GameEngineTest : public testing::Test {
protected:
    // Seats users 100 to 103 before the deal. StartHand is called at the fixture's clock value,
    // and its output is drained so that each test starts with an empty output queue.
    GameEngineTest()
        : game(GameOptions{}, TestKey) {
        for (int seat = 0; seat < GameEngine::SeatCount; ++seat)
            game.SetSeatUser(seat, 100 + seat);
        game.StartHand(now);
        game.TakeOutput();
    }

    // Bids until the banker is known: the first seat to speak bids 6.
    void BidSix() {
        // A bid of 6 must end the bidding at once. The next line checks this, and the current seat
        // then becomes the banker.
        ASSERT_TRUE(game.Receive(game.CurrentSeat(), BidRequest{Seat(), 6}, now));
        ASSERT_EQ(game.CurrentPhase(), GameEngine::Phase::Playing);
    }
    // The current seat narrowed to the byte width used in record fields.
    uint8_t Seat() const { return static_cast<uint8_t>(game.CurrentSeat()); }
    // Lets bots play until the hand is over; returns the number of records seen.
    void PlayOut() {
        // The step cap stops a stuck engine from looping forever. If the cap is reached, the phase
        // check after the loop fails instead.
        for (int step = 0; step < 1000 && game.CurrentPhase() != GameEngine::Phase::HandOver;
             ++step) {
            // The bot must always have a decision and the engine must accept it. Either failure
            // stops the test at the step printed.
            const auto record = GameBot::Decide(game, game.CurrentSeat());
            ASSERT_TRUE(record);
            ASSERT_TRUE(game.Receive(game.CurrentSeat(), *record, now)) << step;
        }
        ASSERT_EQ(game.CurrentPhase(), GameEngine::Phase::HandOver);
    }

    // The fixture's time in milliseconds. It is passed to StartHand, Receive and Snapshot. Tests
    // read deadlines from the engine rather than computing them from this value.
    int64_t now = 1'000'000;
    GameEngine game;
};

} // namespace

TEST_F(GameEngineTest, TheDealUsesBothDecksOnce) {
    // The bottom plus all four hands, sorted, must equal two copies of every card character,
    // sorted. So each card is dealt exactly twice and none is lost.
    std::string all = game.Bottom();
    for (int seat = 0; seat < GameEngine::SeatCount; ++seat) {
        EXPECT_EQ(game.Hand(seat).size(), GameEngine::HandSize);
        all += game.Hand(seat);
    }
    EXPECT_EQ(game.Bottom().size(), GameEngine::BottomSize);
    EXPECT_EQ(VF::SortCards(all, true),
              VF::SortCards(std::string(VF::CardChars) + std::string(VF::CardChars), true));
    // The bidding starts with the seat that received the turned card.
    EXPECT_EQ(game.CurrentSeat(), game.TurnedCardSeat()) << "the turned card's receiver bids";
    const auto fields = Fields(game.Snapshot(now, NoHandView));
    // Field 37 of the snapshot holds the turned card, and it must be found in that seat's hand.
    EXPECT_NE(game.Hand(game.TurnedCardSeat()).find(fields[37]), std::string::npos);
}

TEST_F(GameEngineTest, TheSameKeyDealsTheSameHandsAndAnotherKeyDoesNot) {
    // This engine starts at time 0 while the fixture started at now. Equal hands therefore show
    // that the deal depends on the key and not on the start time.
    GameEngine same(GameOptions{}, TestKey);
    same.StartHand(0);
    // A key whose first word differs, with the remaining words zero-initialized.
    GameEngine other(GameOptions{}, ChaChaRandom::Key{9});
    other.StartHand(0);
    EXPECT_EQ(same.Hand(0), game.Hand(0));
    EXPECT_NE(other.Hand(0), game.Hand(0));
}

TEST(ChaChaRandom, MatchesTheReferenceKeystream) {
    // First word of the ChaCha20 block for an all-zero key, nonce and counter.
    ChaChaRandom random(ChaChaRandom::Key{});
    EXPECT_EQ(random.Next(), 0xade0b876u);
    EXPECT_EQ(random.Next(), 0x903df1a0u);
}

// Every view gets its own deal snapshot: its seat's hand, the other hands, the bottom and
// the deck as hidden cards of the same length; a watcher without permission sees no hand.
TEST_F(GameEngineTest, TheDealIsAnnouncedWithOneSnapshotPerView) {
    GameEngine fresh(GameOptions{}, TestKey);
    fresh.StartHand(0);
    const auto output = fresh.TakeOutput();
    // The output is the game-started packet, one record, one snapshot per view, and a closing
    // bidding-start record.
    ASSERT_EQ(output.size(), 3u + ViewCount);
    EXPECT_EQ(output[0].SubKind, GameEngine::SubGameStarted);
    EXPECT_EQ(output[1].Payload, std::string("\x13\0\0\x01\x01\x02\x02\x03\x03", 9));
    for (int view = 0; view < ViewCount; ++view) {
        // The per-view snapshots follow the first two packets, in view order.
        const GameOutput &snapshot = output[2 + static_cast<size_t>(view)];
        ASSERT_EQ(snapshot.SubKind, GameEngine::SubSnapshot);
        EXPECT_EQ(snapshot.View, view);
        const auto fields = Fields(snapshot.Payload);
        ASSERT_EQ(fields.size(), SnapshotFieldCount);
        EXPECT_EQ(fields[0], "1");
        EXPECT_EQ(fields[1], "1") << "dealing";
        EXPECT_EQ(fields[10], Hidden(108)) << "the deal piles show backs only";
        // Each view sees only its own seat's cards in fields 11 to 14. Every other hand is shown
        // as hidden cards of the same length.
        for (int seat = 0; seat < GameEngine::SeatCount; ++seat)
            EXPECT_EQ(fields[11 + static_cast<size_t>(seat)],
                      seat == view ? fresh.Hand(seat) : Hidden(GameEngine::HandSize))
                << view << "/" << seat;
        EXPECT_EQ(fields[35], Hidden(GameEngine::BottomSize));
        EXPECT_EQ(fields[37].size(), 1u) << "the turned card is everyone's";
    }
    // The bidding-start record names the seat that received the turned card.
    EXPECT_EQ(output.back().Payload, BiddingStart(static_cast<uint8_t>(fresh.TurnedCardSeat())));
}

TEST_F(GameEngineTest, BiddingMovesAgainstThePlayDirectionAndRefusesLowBids) {
    const int first = game.CurrentSeat();
    // Seat first+1 is not on turn, so its bid is refused.
    EXPECT_FALSE(game.Receive((first + 1) % 4, BidRequest{uint8_t((first + 1) % 4), 2}, now));
    EXPECT_FALSE(game.Receive(first, BidRequest{uint8_t((first + 1) % 4), 2}, now))
        << "a record for another seat";
    // A bid of 7 from the seat on turn is refused.
    EXPECT_FALSE(game.Receive(first, BidRequest{Seat(), 7}, now));
    // A bid of 2 is accepted, and it becomes the highest bid.
    ASSERT_TRUE(game.Receive(first, BidRequest{Seat(), 2}, now));
    EXPECT_EQ(RecordsOf(game.TakeOutput()), std::vector{BidMade(uint8_t(first), 2)});
    // Bidding moves against the play direction. With first = 2, the next bidder is (2+3)%4 = 1.
    const int second = (first + 3) % 4;
    EXPECT_EQ(game.CurrentSeat(), second);
    // An equal bid of 2 does not raise the highest bid, so it is refused.
    EXPECT_FALSE(game.Receive(second, BidRequest{Seat(), 2}, now)) << "not above the highest";
    // The other three seats decline, so the only bidder becomes banker at 2 and play begins.
    EXPECT_TRUE(game.Receive(second, BidRequest{Seat(), NoBid}, now));
    EXPECT_TRUE(game.Receive(game.CurrentSeat(), BidRequest{Seat(), NoBid}, now));
    EXPECT_TRUE(game.Receive(game.CurrentSeat(), BidRequest{Seat(), NoBid}, now));
    EXPECT_EQ(game.CurrentPhase(), GameEngine::Phase::Playing) << "the others declined";
    EXPECT_EQ(game.Banker(), first);
    EXPECT_EQ(game.HighestBid(), 2);
}

TEST_F(GameEngineTest, ASixEndsTheBiddingAndTheBankerTakesTheBottom) {
    const int banker = game.CurrentSeat();
    // The bottom is copied before bidding, because the banker takes it into their hand.
    const std::string bottom = game.Bottom();
    BidSix();
    const auto output = game.TakeOutput();
    const auto records = RecordsOf(output, banker);
    // The banker's view receives four records. Records 1 to 3 checked below are the bidding end,
    // the banker's full hand, and the bottom cards marked in that hand.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[1], BiddingEnd(uint8_t(banker), 6));
    EXPECT_EQ(records[2], BankerHand(uint8_t(banker), game.Hand(banker)));
    EXPECT_EQ(records[3], MarkCards(uint8_t(banker), bottom));
    // The banker's hand grows by the whole bottom.
    EXPECT_EQ(game.Hand(banker).size(), GameEngine::HandSize + GameEngine::BottomSize);
    EXPECT_EQ(game.CurrentSeat(), banker);
    // Everyone else learns only how many cards the banker holds now.
    const auto others = RecordsOf(output, (banker + 1) % GameEngine::SeatCount);
    // Another player's view and the no-hand view receive the same records. Neither receives the
    // mark record, and the banker's hand reaches them only as a count of hidden cards.
    EXPECT_EQ(others, RecordsOf(output, NoHandView));
    ASSERT_EQ(others.size(), 3u);
    EXPECT_EQ(others[2], BankerHand(uint8_t(banker), Hidden(game.Hand(banker).size())));
    const auto fields = Fields(game.Snapshot(now, NoHandView));
    EXPECT_EQ(fields[35], Hidden(GameEngine::BottomSize));
    // After the bottom is taken, field 31 plus the banker's seat is empty in the shared view.
    EXPECT_EQ(fields[31 + static_cast<size_t>(banker)], "");
    // The banker's own snapshot still shows the bottom cards in field 35, while other views see
    // backs.
    EXPECT_EQ(Fields(game.Snapshot(now, banker))[35], bottom);
}

TEST_F(GameEngineTest, FourDeclinesDealAgainWithinTheSameGame) {
    const std::string firstHand = game.Hand(0);
    // Four declines in a row make the engine deal again instead of choosing a banker.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(game.Receive(game.CurrentSeat(), BidRequest{Seat(), NoBid}, now));
    EXPECT_EQ(game.Redeals(), 1);
    EXPECT_EQ(game.CurrentPhase(), GameEngine::Phase::Bidding);
    // The redeal gives new cards but keeps the engine in bidding. The game-over check below
    // confirms that no hand was counted as finished.
    EXPECT_NE(game.Hand(0), firstHand);
    for (const auto &packet : game.TakeOutput())
        EXPECT_NE(packet.SubKind, GameEngine::SubGameOver) << "a redeal is not a finished hand";
}

TEST_F(GameEngineTest, IllegalPlaysAreRefusedWithoutChange) {
    BidSix();
    const int banker = game.CurrentSeat();
    const std::string hand = game.Hand(banker);
    std::string missing;
    // The first card character the banker does not hold. The assertion after the loop guards
    // against a hand that holds every character.
    for (char card : VF::CardChars)
        if (std::count(hand.begin(), hand.end(), card) == 0) {
            missing = std::string(1, card);
            break;
        }
    ASSERT_FALSE(missing.empty());
    const auto seat = uint8_t(banker);
    EXPECT_FALSE(game.Receive(banker, PlayRequest{seat, missing, missing}, now)) << "not held";
    const std::string own(1, hand[0]);
    const auto other = uint8_t((banker + 1) % 4);
    const std::string otherCard(1, game.Hand(other)[0]);
    EXPECT_FALSE(game.Receive(other, PlayRequest{other, otherCard, otherCard}, now)) << "turn";
    // A face that differs from the card played. If the card is A, the face is B; otherwise it is
    // A.
    const std::string wrongFace = own == "A" ? "B" : "A";
    EXPECT_FALSE(game.Receive(banker, PlayRequest{seat, own, wrongFace}, now)) << "faces";
    // The seat leading a new trick has nothing to beat, so it may not pass.
    EXPECT_FALSE(game.Receive(banker, PassRequest{seat}, now)) << "a leader cannot pass";
    EXPECT_EQ(game.Hand(banker), hand);
    // Drains the output left from the bidding, so that the next check sees only the accepted
    // play's record.
    EXPECT_TRUE(game.TakeOutput().size() > 0);
    EXPECT_TRUE(game.Receive(banker, PlayRequest{seat, own, own}, now));
    EXPECT_EQ(RecordsOf(game.TakeOutput()), std::vector{Played(seat, own, own)});
    // Play moves to banker+1, the opposite way from the bidding.
    EXPECT_EQ(game.CurrentSeat(), (banker + 1) % 4);
}

TEST(GameEngineJokers, AJokerMustStandForWhatItCanBe) {
    // The first key whose banker holds a joker beside other cards.
    for (uint32_t k = 1; k < 50; ++k) {
        GameEngine game(GameOptions{}, ChaChaRandom::Key{k, 2, 3, 4, 5, 6, 7, 8});
        game.StartHand(0);
        ASSERT_TRUE(
            game.Receive(game.CurrentSeat(), BidRequest{uint8_t(game.CurrentSeat()), 6}, 0));
        const int banker = game.CurrentSeat();
        const auto seat = uint8_t(banker);
        const std::string hand = game.Hand(banker);
        const auto joker = hand.find_first_of(VF::WildCards);
        const auto plain = hand.find_first_not_of(VF::WildCards);
        if (joker == std::string::npos || plain == std::string::npos)
            continue;
        // The cards played are one joker plus one plain card. JokerInterpretations fills in the
        // readings of the joker that make a valid combination.
        const std::string cards = std::string(1, hand[joker]) + hand[plain];
        std::vector<std::string> faces;
        ASSERT_NE(VF::JokerInterpretations(cards, VF::WildCards, "", &faces), VF::ptInvalid);
        ASSERT_FALSE(faces.empty());
        // A pair of another rank than the card beside the joker is no reading of them.
        const std::string other =
            VF::CardsToRanks(std::string(1, hand[plain])) == VF::CardsToRanks("C") ? "DD" : "CC";
        EXPECT_FALSE(game.Receive(banker, PlayRequest{seat, cards, other}, 0));
        // Faces with more cards than were played are refused. The hand check after it shows that
        // neither refusal took any cards.
        EXPECT_FALSE(game.Receive(banker, PlayRequest{seat, cards, cards + "C"}, 0));
        EXPECT_EQ(game.Hand(banker), hand);
        // The first legal reading is accepted, and both cards leave the hand.
        EXPECT_TRUE(game.Receive(banker, PlayRequest{seat, cards, faces[0]}, 0)) << faces[0];
        EXPECT_EQ(game.Hand(banker).size(), hand.size() - 2);
        return;
    }
    FAIL() << "no banker held a joker";
}

TEST_F(GameEngineTest, AfterThreePassesTheLastPlayerLeadsFreely) {
    BidSix();
    const int banker = game.CurrentSeat();
    // A single card chosen by AutoLeadCard, so the lead is valid.
    const std::string card(1, VF::AutoLeadCard(game.Hand(banker))[0]);
    ASSERT_TRUE(game.Receive(banker, PlayRequest{uint8_t(banker), card, card}, now));
    // The three other seats pass in turn. The lead then comes back to the player who played last.
    for (int i = 1; i < 4; ++i)
        ASSERT_TRUE(game.Receive(game.CurrentSeat(), PassRequest{Seat()}, now));
    EXPECT_EQ(game.CurrentSeat(), banker);
    EXPECT_EQ(game.LastPlayer(), banker);
    const auto fields = Fields(game.Snapshot(now, banker));
    // Fields 15 to 18 hold each seat's cards in the current trick. All four are empty once the
    // trick closes.
    for (int seat = 0; seat < 4; ++seat)
        EXPECT_EQ(fields[15 + seat], "") << "the trick is cleared";
}

TEST_F(GameEngineTest, TheClockDeclinesLeadsAndPassesForIdleSeats) {
    const int first = game.CurrentSeat();
    // One millisecond before the deadline, Tick does nothing. At the deadline, it declines the bid
    // for the idle seat.
    game.Tick(game.Deadline() - 1);
    EXPECT_TRUE(game.TakeOutput().empty());
    game.Tick(game.Deadline());
    EXPECT_EQ(RecordsOf(game.TakeOutput()), std::vector{BidMade(uint8_t(first), NoBid)});
    BidSix();
    game.TakeOutput();
    const int banker = game.CurrentSeat();
    const std::string lead = VF::AutoLeadCard(game.Hand(banker));
    // A leader who runs out of time plays the AutoLeadCard choice. The next seat then runs out of
    // time and passes.
    game.Tick(game.Deadline());
    EXPECT_EQ(RecordsOf(game.TakeOutput()), std::vector{TimeoutPlayed(uint8_t(banker), lead)});
    const int next = game.CurrentSeat();
    game.Tick(game.Deadline());
    EXPECT_EQ(RecordsOf(game.TakeOutput()), std::vector{TimeoutPassed(uint8_t(next))});
}

TEST(GameEngineClock, ATurnWithoutThinkingTimeStartedAtTimeZeroStillTimesOut) {
    GameOptions options;
    // With no bidding time and a start at 0, the deadline equals the start time. Tick(0) must
    // still treat that turn as expired.
    options.BidTime = 0;
    GameEngine game(options, TestKey);
    for (int seat = 0; seat < GameEngine::SeatCount; ++seat)
        game.SetSeatUser(seat, 100 + seat);
    game.StartHand(0);
    game.TakeOutput();
    const int first = game.CurrentSeat();
    game.Tick(0);
    EXPECT_EQ(RecordsOf(game.TakeOutput()), std::vector{BidMade(uint8_t(first), NoBid)});
}

TEST_F(GameEngineTest, AHandPlayedByTheClockAloneEndsWithBalancedScores) {
    // Bidding runs against the play direction: first, first+3, first+2, first+1. So the fourth
    // bidder is the seat after the first.
    const int last = (game.CurrentSeat() + 1) % 4;
    for (int i = 0; i < 3; ++i)
        game.Tick(game.Deadline());
    ASSERT_EQ(game.CurrentSeat(), last);
    // When the last idle seat times out after three declines, it is made banker at MinBid instead
    // of triggering a redeal.
    game.Tick(game.Deadline());
    EXPECT_EQ(game.Redeals(), 0) << "the last idle seat is bid for instead of dealing again";
    EXPECT_EQ(game.CurrentPhase(), GameEngine::Phase::Playing);
    EXPECT_EQ(game.Banker(), last);
    EXPECT_EQ(game.HighestBid(), MinBid);
    // The clock alone plays out the hand. The step cap keeps a hand that never ends from hanging
    // the test.
    for (int step = 0; step < 2000 && game.CurrentPhase() != GameEngine::Phase::HandOver; ++step)
        game.Tick(game.Deadline());
    ASSERT_EQ(game.CurrentPhase(), GameEngine::Phase::HandOver);
    // Scores are zero-sum: one side's gains equal the other side's losses.
    int64_t sum = 0;
    for (const auto &entry : game.LastResult())
        sum += entry.Value1;
    EXPECT_EQ(sum, 0);
}

TEST_F(GameEngineTest, ScoresFollowTheBidTheBombsAndTheBanker) {
    BidSix();
    const int banker = game.Banker();
    PlayOut();
    const auto output = game.TakeOutput();
    // The stake doubles with each doubling. For example, with two doublings the stake is 6 << 2 =
    // 24.
    const int64_t stake = int64_t{6} << game.Doublings();
    const auto &result = game.LastResult();
    // The banker wins exactly when their hand is empty at the end.
    const bool bankerWon = result[banker].Value1 > 0;
    EXPECT_EQ(bankerWon, game.Hand(banker).empty());
    for (int seat = 0; seat < 4; ++seat) {
        EXPECT_EQ(result[seat].UserId, 100 + seat);
        // The banker gets 3 × stake and each other seat −stake, with the signs flipped when the
        // banker loses. With a stake of 24 and the banker winning, that is +72 against −24 × 3.
        const int64_t expected = (seat == banker ? 3 : -1) * stake * (bankerWon ? 1 : -1);
        EXPECT_EQ(result[seat].Value1, expected) << seat;
    }
    ASSERT_GE(output.size(), 3u);
    EXPECT_EQ(output.back().SubKind, GameEngine::SubGameOver);
    // The output ends with the hand result, then the reveal snapshot, then game over.
    EXPECT_EQ(output[output.size() - 3].Payload, HandResult(result));
    // The cards left in every hand are shown to everyone at the end.
    const GameOutput &reveal = output[output.size() - 2];
    EXPECT_EQ(reveal.View, EveryView);
    const auto fields = Fields(reveal.Payload);
    ASSERT_EQ(fields.size(), SnapshotFieldCount);
    EXPECT_EQ(fields[4], "1") << "hand over";
    for (int seat = 0; seat < 4; ++seat)
        EXPECT_EQ(fields[11 + static_cast<size_t>(seat)], game.Hand(seat));
}

TEST_F(GameEngineTest, BotsFinishManyHandsWithoutARefusedRecord) {
    // Thirty hands dealt from one key in a row. Bots bid and play every record, and each refused
    // record stops the test.
    for (int hand = 0; hand < 30; ++hand) {
        while (game.CurrentPhase() == GameEngine::Phase::Bidding) {
            const auto record = GameBot::Decide(game, game.CurrentSeat());
            ASSERT_TRUE(record);
            ASSERT_TRUE(game.Receive(game.CurrentSeat(), *record, now));
        }
        PlayOut();
        // Each new hand starts at the same clock value as the first.
        game.StartHand(now);
    }
}

TEST(GameRecords, RecordsHaveTheirWireSizes) {
    // Given 30 cards, the record keeps its fixed size and stores a count of 27 in byte 2.
    EXPECT_EQ(Played(1, std::string(30, 'A'), "A").size(), PlayRecSize);
    EXPECT_EQ(Played(1, std::string(30, 'A'), "A")[2], 27) << "cut to 27 cards";
    EXPECT_EQ(TimeoutPlayed(1, "A").size(), TimeoutPlayRecSize);
    EXPECT_EQ(TimeoutPassed(2), std::string("\x05\x02\x00", 3));
    EXPECT_EQ(BidMade(3, NoBid), std::string("\x10\x03", 2) + std::string(8, '\xFF') + '\0');
    EXPECT_EQ(BankerHand(0, "AB"), std::string("\x06\x00\x02"
                                               "AB",
                                               5));
    // An empty result still has the kind byte and one whole block.
    EXPECT_EQ(HandResult({}).size(), 1 + HandResultBlockSize);
    EXPECT_EQ(Trustee(1, true), std::string("\x08\x01\x01", 3));
}

TEST(GameRecords, ClientRecordsDecodeAndBadOnesAreRefused) {
    auto decode = [](const std::string &bytes) {
        return DecodeClientRecord({reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()});
    };
    // The broadcast play record with its first byte set to the client play kind. This is how a
    // client's play is framed.
    std::string play = Played(2, "AB", "AB");
    play[0] = gmPlay;
    const auto decoded = decode(play);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(std::get<PlayRequest>(*decoded).Faces, "AB");
    using Failure = Platform::TDecodeFailure;
    using Reason = Platform::TDecodeReason;
    // A failure reports its reason and the offset where reading stopped.
    EXPECT_EQ(decode(play.substr(0, 57)).Failure(), (Failure{Reason::Truncated, 30}))
        << "where the faces begin";
    // The same two-byte record decodes with 3 as its second byte but fails on 4, with the failure
    // reported at offset 1.
    EXPECT_EQ(decode(std::string("\x03\x04", 2)).Failure(), (Failure{Reason::BadSeat, 1}));
    EXPECT_TRUE(decode(std::string("\x03\x03", 2)));
    // A record cut short reports truncation at offset 2.
    EXPECT_EQ(decode(std::string("\x09\x01\x06", 3)).Failure(), (Failure{Reason::Truncated, 2}));
    EXPECT_FALSE(decode(std::string("\x01\x01", 2))) << "server-to-client id";
    EXPECT_FALSE(decode(""));
}

TEST(GameRecords, SnapshotNumbersAreHexWithNegativesAs32Bit) {
    SnapshotWriter writer;
    // Numbers are written in hex. A negative number is written as its 32-bit pattern, so -1
    // becomes FFFFFFFF and 255 becomes FF.
    writer.Number(-1);
    writer.Number(255);
    // Finish returns an empty string until all SnapshotFieldCount fields have been written.
    EXPECT_EQ(writer.Finish(), "") << "too few fields";
    for (size_t i = 2; i < SnapshotFieldCount; ++i)
        writer.Cards("");
    // After the remaining fields are filled with empty card strings, each field is followed by a
    // comma.
    EXPECT_EQ(writer.Finish().substr(0, 9), "FFFFFFFF,");
    EXPECT_EQ(writer.Finish().substr(9, 3), "FF,");
}
