#pragma once
// The state of one table of four seats and the turn rules the client mirrors from the
// server: snapshots, plays, passes, bids, the records of the game channel, the turn clock
// and trusteeship. Plain C++: the panel around it supplies a TVestranoTableHost, so the
// rules run and are tested without any widget.
//
// The state is read through const accessors and changes only through the operations
// below: the server's records and snapshots, the hub's seat notices, the own actions and
// the few view choices the table keeps (sort mode, previous-trick view, result board).
// Each seat's part of the hand is one TTableSeat; what happens that the player should
// hear is reported to the host as a TTableEvent.

#include "cards/TCardDecks.h"
#include "game/GameRecordCodec.h"
#include "game/TGameSnapshot.h"
#include "game/TSeatInfo.h"
#include "game/TTableSeat.h"
#include "game/TVestranoTableHost.h"
#include "plugin/ProtocolNumbers.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TVestranoTable final {
public:
    static constexpr int SeatCount = Protocol::SeatCount;
    // What a seat that passed shows as its play in the trick.
    static constexpr std::string_view PassMark = "?";
    // Trusteeship acts this many seconds into the own turn.
    static constexpr int32_t TrusteeDelay = 3;
    static constexpr int32_t WarningSeconds = 5;
    static constexpr int TimeoutsForTrustee = 3;

    // The cards that stand in for others in a play.
    static constexpr std::string_view Jokers = "10";

    enum class TPhase { Waiting, Dealing, Bidding, TakingBottom, Playing, HandOver };
    // The own hand's order, numbered as the hand buttons have always numbered it; before
    // any choice the hand sorts as BigToSmall.
    enum class TSortMode : int32_t { Unchosen = 0, SmallToBig = 1, BigToSmall = 2, ManyToFew = 3 };

    // What the own selection makes: a play check code (VestranoFunc::pcOk ...) and, when
    // jokers stand in, the plays it can stand for.
    struct TSelectionCheck {
        int Code = 0;
        std::vector<std::string> Interpretations;
    };

    explicit TVestranoTable(TVestranoTableHost &host);

    // Records and notices. A record or snapshot naming a seat outside the table, or a bid
    // outside 32 bits, is rejected whole with std::invalid_argument; a short record or an
    // unknown id is dropped silently.
    void ApplyRecord(std::span<const uint8_t> record);
    void ApplySnapshot(std::string_view text);
    void ApplySnapshot(const TGameSnapshot &snapshot);
    void SeatTaken(uint8_t seat, int64_t userId, std::string nickName);
    void SeatLeft(uint8_t seat);
    void SeatReady(int seat);
    void GameStart();
    void GameOver();

    // The rules of a turn.
    int ApplyPlay(int seat, std::string_view cards, std::string_view faces);
    bool ApplyPass(int seat);
    void ApplyBid(int seat, int64_t points);

    // Sending the own actions to the server.
    void SendPlay(int seat, std::string_view cards, std::string_view faces);
    void SendPass(int seat);
    void SendTrustee(int seat, bool on);
    void SendBid(int seat, int64_t points);

    // Clock and trusteeship.
    void ClockTick();
    void SetTrustee(bool on);
    void RecordTurn(int seat);
    void CheckTimeouts(int seat);
    void AutoLead();
    void AutoPass();

    // Checks the own selection as a play; its interpretations are kept for the choice
    // panels and the play that follows until the next turn or snapshot.
    TSelectionCheck CheckSelection(std::string_view selection);

    void SetShowPrevious(bool on);
    // The clock's number of seconds left; every change is shown at once.
    void SetClockNumber(int32_t seconds);
    // The own hand's order over its cards.
    void SetSortMode(TSortMode mode, std::string_view hand);
    // The player declared ready: the result board is done with.
    void ClearResult();

    // Places: the seat order's pairs, the last matching record winning, else the identity.
    int PlaceOf(int seat) const;
    int SeatAt(int place) const;
    // 0 bottom (own seat), 1 right, 2 top, 3 left.
    int RelativePosition(int seat) const;
    TPhase Phase() const;

    // What the played-card display of each seat shows: cards and their faces.
    struct TTrickView {
        std::string Cards;
        std::string Faces;
    };
    TTrickView TrickCardsOf(int seat) const;

    TVestranoTableHost &Host() const { return m_host; }
    const std::array<TSeatInfo, SeatCount> &Seats() const { return m_seats; }

    // Each seat's part of the hand; seat is 0..3.
    const std::string &Hand(int seat) const { return m_parts[seat].Hand; }
    const std::string &LiveHand(int seat) const { return m_parts[seat].LiveHand; }
    const std::string &TrickPlay(int seat) const { return m_parts[seat].TrickPlay; }
    const std::string &TrickFaces(int seat) const { return m_parts[seat].TrickFaces; }
    const std::string &PrevPlay(int seat) const { return m_parts[seat].PrevPlay; }
    const std::string &PrevFaces(int seat) const { return m_parts[seat].PrevFaces; }
    const std::string &SeatMarks(int seat) const { return m_parts[seat].Marks; }
    int64_t SeatBid(int seat) const { return m_parts[seat].Bid; }
    bool HasBid(int seat) const { return m_parts[seat].HasBid; }
    bool SeatTrustee(int seat) const { return m_parts[seat].Trustee; }
    int32_t TurnCount(int seat) const { return m_parts[seat].TurnCount; }
    const std::vector<bool> &TimeoutLog(int seat) const { return m_parts[seat].TimeoutLog; }
    bool TrickEndPass(int seat) const { return m_parts[seat].TrickEndPass; }

    // The turn.
    uint8_t CurrentSeat() const { return m_currentSeat; }
    uint8_t LastPlayer() const { return m_lastPlayer; }
    uint8_t Banker() const { return m_banker; }
    const std::string &PlayToBeat() const { return m_playToBeat; }
    const std::string &BottomCards() const { return m_bottomCards; }
    const std::string &TurnedCard() const { return m_turnedCard; }
    uint8_t TurnedCardSeat() const { return m_turnedCardSeat; }
    bool MarksValid() const { return m_marksValid; }
    const TCardDecks &Deck() const { return m_deck; }
    int64_t HighestBid() const { return m_highestBid; }

    // The phase flags as the snapshot and the records left them; Phase() is what they
    // mean while the game runs or not.
    bool Dealing() const { return m_flags.Dealing; }
    bool Bidding() const { return m_flags.Bidding; }
    bool TakingBottom() const { return m_flags.TakingBottom; }
    bool HandOver() const { return m_flags.HandOver; }
    bool ShowPrevious() const { return m_showPrevious; }

    // The clock and trusteeship.
    int32_t PlayTime() const { return m_playTime; }
    int32_t BidTime() const { return m_bidTime; }
    int32_t Elapsed() const { return m_elapsed; }
    int32_t BidClock() const { return m_bidClock; }
    int32_t BottomClock() const { return m_bottomClock; }
    // The clock's number of seconds left; it may fall below 0.
    int32_t ClockNumber() const { return m_clockNumber; }
    int32_t TickCount() const { return m_tickCount; }
    bool Trustee() const { return m_trustee; }
    bool TimeoutNoticeShown() const { return m_timeoutNoticeShown; }

    // The own hand's order and the selection's joker choices.
    TSortMode SortMode() const { return m_sortMode; }
    const std::string &HandOrder() const { return m_handOrder; }
    const std::vector<std::string> &Interpretations() const { return m_interpretations; }

    // The last hand's result.
    bool ResultReady() const { return m_resultReady; }
    int64_t ResultScale1() const { return m_resultScale1; }
    int64_t ResultScale2() const { return m_resultScale2; }
    const GameRecordCodec::TGameHandResultRec &Result() const { return m_result; }
    bool NoGameYet() const { return m_noGameYet; }

private:
    void Handle(const GameRecordCodec::TGameRecord &record);
    void BiddingStart(int seat);
    void BidMade(int seat, int64_t points);
    void BiddingEnd(int seat, int64_t points);
    void BankerHand(int seat, const std::string &cards);
    void MarkCards(int seat, const std::string &cards);
    void SeatOrder(const GameRecordCodec::TGameSeatOrderRec &order);
    void Trusteeship(int seat, bool on);
    void FollowOwnTrusteeship();
    void HandResult(const GameRecordCodec::TGameHandResultRec &result);
    void SetHand(int seat, std::string cards, bool keepSelection);
    // The seat after `seat` in play that still holds cards; the skipped seats' trick
    // displays are emptied, and with a pass the lead moves on from a skipped leader.
    void MoveTurnOn(int seat, bool passing);
    // The seat whose turn starts keeps its trick play as its previous play.
    void StartTurnDisplay();
    void ClearTrickEndPasses();
    void AfterTurn();
    int CheckPlay(int seat, std::string_view cards, std::string_view faces) const;
    bool OwnTurnAsPlayer() const;
    bool AnyHandHoldsCards() const;

    // Several flags may be set at once by a snapshot; those left set come back into force
    // when a record clears the one that rules (game over clears only Dealing, bidding's
    // start keeps TakingBottom), so they are kept as flags rather than one phase.
    struct TPhaseFlags {
        bool Dealing = false;
        bool Bidding = false;
        bool TakingBottom = false;
        bool HandOver = false;
    };

    TVestranoTableHost &m_host;
    std::array<TSeatInfo, SeatCount> m_seats;
    std::array<TTableSeat, SeatCount> m_parts;
    TPhaseFlags m_flags;
    uint8_t m_currentSeat = 0;
    uint8_t m_lastPlayer = 0;
    uint8_t m_banker = 0;
    std::string m_playToBeat;
    std::string m_bottomCards;
    std::string m_turnedCard;
    uint8_t m_turnedCardSeat = 0;
    bool m_marksValid = false;
    TCardDecks m_deck;
    int64_t m_highestBid = 0;
    bool m_showPrevious = false;
    int32_t m_playTime = 0;
    int32_t m_bidTime = 0;
    int32_t m_elapsed = 0;
    int32_t m_bidClock = 0;
    int32_t m_bottomClock = 0;
    int32_t m_clockNumber = 0;
    int32_t m_tickCount = 0;
    bool m_trustee = false;
    bool m_timeoutNoticeShown = false;
    TSortMode m_sortMode = TSortMode::Unchosen;
    std::string m_handOrder;
    std::vector<std::string> m_interpretations;
    bool m_resultReady = false;
    int64_t m_resultScale1 = 0;
    int64_t m_resultScale2 = 0;
    GameRecordCodec::TGameHandResultRec m_result;
    bool m_noGameYet = true;
};
