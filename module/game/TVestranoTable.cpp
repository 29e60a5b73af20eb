/*
 * Keeps the rules and state of one card table (seat order, hands, tricks, bids, trusteeship and
 * the countdown) and changes them from three sources: full snapshots, decoded game records and the
 * local player's own actions. Records go through Handle, whose std::visit sends each kind to a
 * method. That method first checks the phase, which is derived from the host's running flag and
 * the dealing, bidding and bottom-taking flags. The own seat's plays are applied locally before
 * being sent, so Handle skips their echoes. Every visible change is reported through the host,
 * usually ending with RefreshTable and a new clock number.
 */
#include "game/TVestranoTable.h"

#include "cards/VestranoFunc.h"
#include "common/Gbk.h"
#include "game/HandResultText.h"
#include "plugin/RaiseDecodeFailure.h"

#include <algorithm>
#include <limits>

namespace VF = VestranoFunc;
namespace RC = GameRecordCodec;

namespace {

// Gathers the lambdas in Handle into one visitor with an overloaded call operator, one overload
// per record type.
template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
// clang 14 does not deduce aggregate template arguments without a guide.
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

// The four jokers of the two decks: each may stand in for another card.
constexpr std::string_view WildCards = "1100";

// Maps any integer, negatives included, into 0 to SeatCount-1. C++ keeps the sign of the
// remainder, so for -1 the first remainder is -1, adding SeatCount gives SeatCount-1, and the last
// remainder keeps that value.
int Wrap(int place) {
    return ((place % TVestranoTable::SeatCount) + TVestranoTable::SeatCount) %
           TVestranoTable::SeatCount;
}

// The clock's inputs are whatever 32-bit numbers a snapshot carries, so sums of them are
// formed in 64 bits and held at the ends of the clock's range.
int32_t ClockValue(int64_t seconds) {
    return static_cast<int32_t>(std::clamp<int64_t>(seconds, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

} // namespace

TVestranoTable::TVestranoTable(TVestranoTableHost &host)
    : m_host(host) {
    // Starts with each seat at the place of the same number, the mapping that a snapshot or a
    // seat-order record later replaces.
    for (int i = 0; i < SeatCount; ++i) {
        m_seats[i].SeatNo = static_cast<uint8_t>(i);
        m_seats[i].Place = static_cast<uint8_t>(i);
    }
}

// ---- Places and phases ------------------------------------------------------------------

int TVestranoTable::PlaceOf(int seat) const {
    // Searches from the last entry, so if two entries name the same seat the higher index wins; a
    // seat that is not found is its own place, matching the starting mapping.
    for (int i = SeatCount - 1; i >= 0; --i)
        if (m_seats[i].SeatNo == seat)
            return m_seats[i].Place;
    return seat;
}

int TVestranoTable::SeatAt(int place) const {
    // The inverse of PlaceOf, with the same search order and fallback: an unknown place is treated
    // as that seat number.
    for (int i = SeatCount - 1; i >= 0; --i)
        if (m_seats[i].Place == place)
            return m_seats[i].SeatNo;
    return place;
}

int TVestranoTable::RelativePosition(int seat) const {
    // Counts places forward from the own seat. With the own seat at place 2 and the asked seat at
    // place 1, Wrap(-1) gives SeatCount-1, and the own seat itself gives 0.
    return Wrap(PlaceOf(seat) - PlaceOf(m_host.OwnSeat()));
}

TVestranoTable::TPhase TVestranoTable::Phase() const {
    // Outside a running game only HandOver matters. Inside it the flags are tested in a fixed
    // order, so if more than one is set, dealing wins over bidding and bidding over taking the
    // bottom; no flag at all means play.
    if (!m_host.GameRunning())
        return m_flags.HandOver ? TPhase::HandOver : TPhase::Waiting;
    if (m_flags.Dealing)
        return TPhase::Dealing;
    if (m_flags.Bidding)
        return TPhase::Bidding;
    if (m_flags.TakingBottom)
        return TPhase::TakingBottom;
    return TPhase::Playing;
}

TVestranoTable::TTrickView TVestranoTable::TrickCardsOf(int seat) const {
    // In previous-trick mode a pass shows as an empty view, just as it does in the current trick
    // below.
    if (m_showPrevious) {
        if (m_parts[seat].PrevPlay == PassMark)
            return {};
        return {m_parts[seat].PrevPlay, m_parts[seat].PrevFaces};
    }
    // The own seat's current cards are hidden while it is the own seat's turn, whatever a snapshot
    // left in them.
    if (m_parts[seat].TrickPlay == PassMark || (seat == m_host.OwnSeat() && seat == m_currentSeat))
        return {};
    return {m_parts[seat].TrickPlay, m_parts[seat].TrickFaces};
}

void TVestranoTable::SetClockNumber(int32_t seconds) {
    m_clockNumber = seconds;
    // Every clock change passes through here, so the host is told each time.
    m_host.ClockChanged();
}

void TVestranoTable::SetSortMode(TSortMode mode, std::string_view hand) {
    m_sortMode = mode;
    // Only SmallToBig and ManyToFew are tested; any other mode sorts with the flag set to true.
    // The order is computed once from the hand passed in and is not recomputed when the hand
    // changes.
    m_handOrder = mode == TSortMode::SmallToBig  ? VF::SortCards(hand, false)
                  : mode == TSortMode::ManyToFew ? VF::ArrangeByCount(hand)
                                                 : VF::SortCards(hand, true);
}

void TVestranoTable::ClearResult() {
    m_resultReady = false;
}

void TVestranoTable::SetShowPrevious(bool on) {
    // Repaints only when the mode really changes, so the play and pass paths can call this on
    // every turn.
    if (on == m_showPrevious)
        return;
    m_showPrevious = on;
    m_host.RefreshTable();
}

// ---- Snapshot ---------------------------------------------------------------------------

void TVestranoTable::ApplySnapshot(std::string_view text) {
    const auto snapshot = TGameSnapshot::Parse(text);
    // A text that fails to parse is reported and leaves the table as it was.
    if (snapshot)
        ApplySnapshot(*snapshot);
    else
        RaiseDecodeFailure(TDecodedInput::TableSnapshot, snapshot.Failure());
}

void TVestranoTable::ApplySnapshot(const TGameSnapshot &s) {
    // The running flag lives in the host and goes there first, so Phase() sees the snapshot's
    // state from here on, including inside the host callbacks below.
    m_host.SetGameRunning(s.Running);
    m_flags.Dealing = s.Dealing;
    m_flags.Bidding = s.Bidding;
    m_flags.TakingBottom = s.TakingBottom;
    m_flags.HandOver = s.HandOver;
    m_currentSeat = s.CurrentSeat;
    m_lastPlayer = s.LastPlayer;
    m_banker = s.Banker;
    m_turnedCardSeat = s.TurnedCardSeat;
    // A client that has seen no game yet shows an empty table rather than a stale one.
    const bool blank = m_noGameYet && !s.Running;
    if (blank)
        m_deck.Clear();
    else
        m_deck.SetCards(s.Deck);
    for (int i = 0; i < SeatCount; ++i) {
        SetHand(i, blank ? std::string() : s.Hands[i], false);
        m_parts[i].TrickPlay = blank ? std::string() : s.TrickPlay[i];
        m_parts[i].TrickFaces = blank ? std::string() : s.TrickFaces[i];
        m_parts[i].PrevPlay = blank ? std::string() : s.PrevPlay[i];
        m_parts[i].PrevFaces = blank ? std::string() : s.PrevFaces[i];
        m_parts[i].Marks = blank ? std::string() : s.SeatMarks[i];
    }
    m_bottomCards = blank ? std::string() : s.BottomCards;
    m_playToBeat = blank ? std::string() : s.PlayToBeat;
    m_turnedCard = blank ? std::string() : s.TurnedCard;
    // The seat-to-place mapping is taken even for a blank table, so the seat order stays current.
    for (int i = 0; i < SeatCount; ++i) {
        m_seats[i].Ready = s.Ready[i];
        m_seats[i].SeatNo = s.SeatNo[i];
        m_seats[i].Place = s.Place[i];
    }
    m_playTime = s.PlayTime;
    m_elapsed = s.Elapsed;
    m_bidClock = s.BidClock;
    m_bottomClock = s.BottomClock;
    m_bidTime = s.BidTime;
    for (int i = 0; i < SeatCount; ++i) {
        m_parts[i].Trustee = s.SeatTrustee[i];
        m_parts[i].HasBid = s.HasBid[i];
        m_parts[i].Bid = s.SeatBid[i];
    }
    // Runs after the seats' trustee flags are loaded, so the own flag follows the server's.
    FollowOwnTrusteeship();
    m_marksValid = s.MarksValid;
    m_highestBid = s.HighestBid;
    if (s.MenuState == TGameSnapshot::MenuRelease)
        m_host.ReleaseMenuAndChat();
    m_resultScale1 = s.ResultScale1;
    m_resultScale2 = s.ResultScale2;
    // Marks are passed to the host only when the snapshot says they are valid; otherwise the host
    // is not told of them here.
    if (m_marksValid)
        for (int i = 0; i < SeatCount; ++i)
            m_host.CardsMarked(i, m_parts[i].Marks);
    // During bidding the bid clock is shown as it is; otherwise the remaining play time is shown.
    // For example, 30 play seconds with 10 elapsed gives 19, with the sum formed in 64 bits and
    // held within the 32-bit range.
    SetClockNumber(m_flags.Bidding ? m_bidClock : ClockValue(int64_t{m_playTime} - m_elapsed - 1));
    // Joker interpretations and trick-end passes are not in the snapshot, so the old ones are
    // dropped rather than left to describe a different selection or trick.
    m_interpretations.clear();
    ClearTrickEndPasses();
    m_host.SnapshotApplied();
    m_host.RefreshTable();
}

// ---- Seat notices -----------------------------------------------------------------------

void TVestranoTable::SeatTaken(uint8_t seat, int64_t userId, std::string nickName) {
    // Taking the seat modulo SeatCount keeps any byte within the array.
    auto &info = m_seats[seat % SeatCount];
    info.UserId = userId;
    // The name is cut to at most NickNameSize bytes.
    nickName.resize(std::min(nickName.size(), TSeatInfo::NickNameSize));
    info.NickName = std::move(nickName);
    info.Ready = false;
}

void TVestranoTable::SeatLeft(uint8_t seat) {
    auto &info = m_seats[seat % SeatCount];
    info.UserId = 0;
    info.NickName.clear();
    info.Ready = false;
    // Only the own seat leaving turns trusteeship off, which sends a trustee record if it was on.
    if (seat == m_host.OwnSeat())
        SetTrustee(false);
}

void TVestranoTable::SeatReady(int seat) {
    // Seats out of range are ignored; a ready seat starts with an empty hand, trick and previous
    // play.
    if (seat < 0 || seat >= SeatCount)
        return;
    m_parts[seat].TrickPlay.clear();
    m_parts[seat].PrevPlay.clear();
    SetHand(seat, {}, false);
    m_seats[seat].Ready = true;
    m_host.RefreshTable();
}

void TVestranoTable::GameStart() {
    m_resultReady = false;
    // Without an own user id the table keeps blanking snapshots of games that are not running.
    if (m_host.OwnUserId() != 0)
        m_noGameYet = false;
}

void TVestranoTable::GameOver() {
    // Turn counts go back to zero, so the run of timeouts for trusteeship starts again in the next
    // hand, and the timeout notice may show again.
    for (int i = 0; i < SeatCount; ++i) {
        m_seats[i].Ready = false;
        m_parts[i].TurnCount = 0;
    }
    m_flags.HandOver = true;
    m_flags.Dealing = false;
    SetShowPrevious(false);
    SetTrustee(false);
    m_timeoutNoticeShown = false;
    m_host.RefreshTable();
}

// ---- Records ----------------------------------------------------------------------------

void TVestranoTable::ApplyRecord(std::span<const uint8_t> record) {
    const auto decoded = RC::Decode(record);
    // A record that fails to decode is reported and changes nothing.
    if (decoded)
        Handle(*decoded);
    else
        RaiseDecodeFailure(TDecodedInput::GameRecord, decoded.Failure());
}

void TVestranoTable::Handle(const RC::TGameRecord &record) {
    const int own = m_host.OwnSeat();
    // The own seat's plays and passes as a player were already applied before sending. Applying
    // the echo again would fail, since the turn has moved on, and would ask for a resync.
    const auto echo = [&](int seat) {
        return seat == own && m_host.OwnIsPlayer();
    };
    std::visit(Overloaded{
                   [&](const RC::TGamePlayRec &r) {
                       if (r.Id != RC::gmPlayed || echo(r.Seat))
                           return;
                       if (ApplyPlay(r.Seat, r.Cards, r.Faces) != VF::pcOk)
                           m_host.RequestResync();
                   },
                   [&](const RC::TGameTimeoutPlayRec &r) {
                       // A timeout play is made by the server, so it is applied even for the own
                       // seat, with the cards also serving as their faces; the seat's recent turns
                       // are then checked for a run of timeouts.
                       if (ApplyPlay(r.Seat, r.Cards, r.Cards) != VF::pcOk)
                           m_host.RequestResync();
                       CheckTimeouts(r.Seat);
                   },
                   [&](const RC::TGameSeatRec &r) {
                       if (r.Id == RC::gmBiddingStart)
                           BiddingStart(r.Seat);
                       else if (r.Id == RC::gmPassed && !echo(r.Seat) && !ApplyPass(r.Seat))
                           m_host.RequestResync();
                   },
                   [&](const RC::TGameTimeoutPassRec &r) {
                       // Timeout passes, like timeout plays, are applied without the echo check.
                       if (!ApplyPass(r.Seat))
                           m_host.RequestResync();
                       CheckTimeouts(r.Seat);
                   },
                   [&](const RC::TGameCardsRec &r) {
                       // A cards record with any other id marks cards.
                       if (r.Id == RC::gmBankerHand)
                           BankerHand(r.Seat, r.Cards);
                       else
                           MarkCards(r.Seat, r.Cards);
                   },
                   [&](const RC::TGameTrusteeRec &r) { Trusteeship(r.Seat, r.On); },
                   [&](const RC::TGameBidRec &r) {
                       // Bid records with other ids are ignored.
                       if (r.Id == RC::gmBidMade)
                           BidMade(r.Seat, r.Points);
                   },
                   [&](const RC::TGameBiddingEndRec &r) { BiddingEnd(r.Seat, r.Points); },
                   [&](const RC::TGameSeatOrderRec &r) { SeatOrder(r); },
                   [&](const RC::TGameHandResultRec &r) { HandResult(r); },
               },
               record);
}

void TVestranoTable::BiddingStart(int seat) {
    // Ignored unless dealing, so a late or repeated record cannot restart the bidding.
    if (Phase() != TPhase::Dealing)
        return;
    m_host.StopClock();
    m_currentSeat = m_lastPlayer = static_cast<uint8_t>(seat);
    m_flags.Dealing = false;
    m_flags.Bidding = true;
    // The bid clock starts full from the bid time, before the repaint and the clock callback.
    m_bidClock = m_bidTime;
    m_host.RefreshTable();
    SetClockNumber(m_bidClock);
}

void TVestranoTable::BidMade(int seat, int64_t points) {
    // The clock restarts from the full bid time even when ApplyBid ignores the bid.
    ApplyBid(seat, points);
    m_bidClock = m_bidTime;
    m_host.RefreshTable();
    SetClockNumber(m_bidClock);
}

void TVestranoTable::BiddingEnd(int seat, int64_t points) {
    // Ignored unless bidding. The winning seat becomes banker, current and last player, and the
    // clock switches to the bottom-taking time.
    if (Phase() != TPhase::Bidding)
        return;
    m_flags.Bidding = false;
    m_flags.TakingBottom = true;
    m_currentSeat = m_banker = m_lastPlayer = static_cast<uint8_t>(seat);
    m_parts[seat].Bid = points;
    m_host.RefreshTable();
    SetClockNumber(m_bottomClock);
}

void TVestranoTable::BankerHand(int seat, const std::string &cards) {
    // Ignored unless the banker is taking the bottom. The banker's new hand keeps the selection
    // only when it is the own seat. Play starts with the banker as both current and last player,
    // so the banker leads.
    if (Phase() != TPhase::TakingBottom)
        return;
    m_flags.Dealing = m_flags.Bidding = m_flags.TakingBottom = false;
    m_bottomClock = 0;
    m_currentSeat = m_lastPlayer = m_banker = static_cast<uint8_t>(seat);
    SetHand(seat, cards, seat == m_host.OwnSeat());
    m_host.RefreshTable();
    SetClockNumber(m_playTime);
    m_host.TurnApplied();
}

void TVestranoTable::MarkCards(int seat, const std::string &cards) {
    m_host.CardsMarked(seat, cards);
}

void TVestranoTable::SeatOrder(const RC::TGameSeatOrderRec &order) {
    // Replaces the whole seat-to-place mapping at once, for every seat.
    for (int i = 0; i < SeatCount; ++i) {
        m_seats[i].SeatNo = order.Pairs[i].Seat;
        m_seats[i].Place = order.Pairs[i].Place;
    }
    m_host.RefreshTable();
}

void TVestranoTable::Trusteeship(int seat, bool on) {
    m_parts[seat].Trustee = on;
    // The own trusteeship follows the server before the mark is redrawn.
    FollowOwnTrusteeship();
    m_host.UpdateTrusteeMark();
}

// A player who comes back to a seat the server still keeps in trusteeship takes it over as
// it stands, so that a click on the mark switches it off and the server is told.
void TVestranoTable::FollowOwnTrusteeship() {
    const int own = m_host.OwnSeat();
    // Sets the flag directly rather than through SetTrustee, so no trustee record is sent back; an
    // own seat of SeatCount or more leaves the flag unchanged.
    if (m_host.OwnIsPlayer() && own < SeatCount)
        m_trustee = m_parts[own].Trustee;
}

void TVestranoTable::HandResult(const RC::TGameHandResultRec &result) {
    m_result = result;
    const int own = m_host.OwnSeat();
    // With no own seat the own user id is 0, and entries with user id 0 are skipped, so no win or
    // loss event fires then.
    const int64_t ownUser = own < SeatCount ? m_seats[own].UserId : 0;
    for (const auto &entry : result.Entries)
        if (entry.UserId != 0 && entry.UserId == ownUser)
            m_host.TableEvent(HandResultText::Won(entry.Value1, entry.Value2)
                                  ? TTableEvent::HandWon
                                  : TTableEvent::HandLost);
    // The host shows the result before the ready flag is set and the table is repainted.
    m_host.ShowHandResult();
    m_resultReady = true;
    m_host.RefreshTable();
}

void TVestranoTable::SetHand(int seat, std::string cards, bool keepSelection) {
    // Hand keeps the whole hand as given, while LiveHand loses cards as they are played; play
    // checks, turn moves and the automatic lead all work on LiveHand.
    m_parts[seat].Hand = cards;
    m_parts[seat].LiveHand = std::move(cards);
    m_host.HandReplaced(seat, keepSelection);
}

// ---- Turns ------------------------------------------------------------------------------

bool TVestranoTable::AnyHandHoldsCards() const {
    return std::any_of(m_parts.begin(), m_parts.end(),
                       [](const TTableSeat &seat) { return !seat.LiveHand.empty(); });
}

bool TVestranoTable::OwnTurnAsPlayer() const {
    return m_host.OwnIsPlayer() && m_host.OwnSeat() == m_currentSeat;
}

void TVestranoTable::MoveTurnOn(int seat, bool passing) {
    // Walks the places after the seat in order, and the first seat still holding cards gets the
    // turn. Seats passed over have their trick cleared, and when a pass moves past an emptied last
    // player, the lead goes to the next place. Example: the seat at place 0 passes, place 1 has an
    // empty hand and played last, so the seat at place 2 becomes last player. If no other seat
    // holds cards, the current seat stays.
    for (int i = 1; i < SeatCount; ++i) {
        const int s = SeatAt(Wrap(PlaceOf(seat) + i));
        if (!m_parts[s].LiveHand.empty()) {
            m_currentSeat = static_cast<uint8_t>(s);
            return;
        }
        m_parts[s].TrickPlay.clear();
        if (passing && s == m_lastPlayer)
            m_lastPlayer = static_cast<uint8_t>(SeatAt(Wrap(PlaceOf(seat) + i + 1)));
    }
}

void TVestranoTable::StartTurnDisplay() {
    // Runs once the turn has moved: the new current seat's trick becomes its previous play and its
    // trick is cleared, while TrickFaces stays until it is overwritten.
    m_parts[m_currentSeat].PrevPlay = m_parts[m_currentSeat].TrickPlay;
    m_parts[m_currentSeat].PrevFaces = m_parts[m_currentSeat].TrickFaces;
    m_parts[m_currentSeat].TrickPlay.clear();
}

void TVestranoTable::ClearTrickEndPasses() {
    for (auto &seat : m_parts)
        seat.TrickEndPass = false;
}

void TVestranoTable::AfterTurn() {
    // Every applied turn ends here: selection interpretations are dropped, the table is repainted,
    // and the clock restarts at the full play time.
    m_interpretations.clear();
    m_host.RefreshTable();
    SetClockNumber(m_playTime);
    m_host.TurnApplied();
}

int TVestranoTable::CheckPlay(int seat, std::string_view cards, std::string_view faces) const {
    // Outside play the turn fields belong to the bidding: no play can be right there.
    if (seat < 0 || seat >= SeatCount || Phase() != TPhase::Playing)
        return VF::pcNotYourTurn;
    const int own = m_host.OwnSeat();
    // A watched hand the server keeps hidden is judged by the server, like any other seat's.
    const std::string &ownHand = m_parts[own].LiveHand;
    // A hand holding a hidden card is unknown to this client, so -1 is passed in place of the own
    // seat.
    const bool ownKnown = ownHand.find(VF::HiddenCard) == std::string::npos;
    return VF::CheckPlay(m_host.GameRunning(), m_currentSeat, seat, cards, faces,
                         ownKnown ? own : -1, ownHand, m_playToBeat, m_lastPlayer);
}

TVestranoTable::TSelectionCheck TVestranoTable::CheckSelection(std::string_view selection) {
    m_interpretations.clear();
    // Interpretations are sought only when the selection holds a joker and some card besides the
    // wild cards. When the own seat made the last play it is leading, so nothing is passed to
    // beat.
    if (selection.find_first_of(Jokers) != std::string_view::npos &&
        !VF::RemoveCards(selection, WildCards).empty()) {
        const int own = m_host.OwnSeat();
        const std::string_view previous =
            own == m_lastPlayer ? std::string_view() : std::string_view(m_playToBeat);
        VF::JokerInterpretations(selection, WildCards, previous, &m_interpretations);
    }
    // Any interpretation found counts as a valid selection without a further check; otherwise the
    // selection is checked with its cards standing as its own faces.
    const int code =
        m_interpretations.empty() ? CheckPlay(m_host.OwnSeat(), selection, selection) : VF::pcOk;
    return {code, m_interpretations};
}

int TVestranoTable::ApplyPlay(int seat, std::string_view cards, std::string_view faces) {
    // A refused play returns its code and leaves the table untouched.
    const int code = CheckPlay(seat, cards, faces);
    if (code != VF::pcOk)
        return code;
    const int own = m_host.OwnSeat();
    SetShowPrevious(false);
    const VF::TPlayType type = VF::ClassifyPlay(faces);
    m_host.TableEvent(type == VF::ptBomb || type == VF::ptRocket ? TTableEvent::Bombed
                                                                 : TTableEvent::Played);
    // The own turn is logged before AfterTurn resets the clock, so the log sees the time that was
    // left.
    if (seat == own)
        RecordTurn(seat);
    // CardsTaken decides which of the live hand's cards the play uses, and only those leave the
    // hand and the hand graphic.
    const std::string taken = VF::CardsTaken(m_parts[seat].LiveHand, cards);
    m_parts[seat].LiveHand = VF::RemoveCards(m_parts[seat].LiveHand, taken);
    m_host.CardsRemoved(seat, taken);
    m_playToBeat = faces;
    m_parts[seat].TrickPlay = cards;
    m_parts[seat].TrickFaces = faces;
    ClearTrickEndPasses();
    // The turn moves on before StartTurnDisplay, which works on the new current seat. The player
    // becomes last player only afterwards, because MoveTurnOn without passing never touches the
    // last player.
    MoveTurnOn(seat, false);
    StartTurnDisplay();
    m_lastPlayer = static_cast<uint8_t>(seat);
    AfterTurn();
    return VF::pcOk;
}

bool TVestranoTable::ApplyPass(int seat) {
    // The seat that made the last play cannot pass, since the turn coming back to it ends the
    // trick.
    if (Phase() != TPhase::Playing || seat != m_currentSeat || seat == m_lastPlayer ||
        !AnyHandHoldsCards())
        return false;
    m_host.TableEvent(TTableEvent::Passed);
    if (seat == m_host.OwnSeat())
        RecordTurn(seat);
    SetShowPrevious(false);
    MoveTurnOn(seat, true);
    // A fresh string rather than an assignment: GCC 12 warns falsely (-Wrestrict) on the
    // latter at -O2.
    m_parts[seat].TrickPlay = std::string(PassMark);
    StartTurnDisplay();
    ClearTrickEndPasses();
    // The turn has come back to the last player, so the trick is over: every other seat that
    // passed is flagged as a trick-end pass, and all tricks are cleared, leaving the lead free.
    if (m_currentSeat == m_lastPlayer) {
        for (int i = 0; i < SeatCount; ++i) {
            m_parts[i].TrickEndPass = i != m_currentSeat && m_parts[i].TrickPlay == PassMark;
            m_parts[i].TrickPlay.clear();
        }
    }
    AfterTurn();
    return true;
}

void TVestranoTable::ApplyBid(int seat, int64_t points) {
    // Only the current seat may bid, and a bid other than NoBid must exceed the highest so far;
    // any other bid is ignored.
    if (seat != m_currentSeat)
        return;
    if (points != RC::NoBid && points <= m_highestBid)
        return;
    m_parts[seat].Bid = points;
    m_parts[seat].HasBid = true;
    // A real bid makes the bidder banker, current and last player; NoBid only records that the
    // seat has bid.
    if (points != RC::NoBid) {
        m_currentSeat = m_banker = m_lastPlayer = static_cast<uint8_t>(seat);
        m_highestBid = points;
    }
    // A bid of MaxBid cannot be raised, so the turn stays with the bidder.
    if (points == GameRecordCodec::MaxBid)
        return;
    // Otherwise the turn goes backwards through the places to the nearest seat whose bid is not
    // NoBid; if none is found, the current seat stays.
    for (int i = 1; i < SeatCount; ++i) {
        const int s = SeatAt(Wrap(PlaceOf(seat) - i));
        if (m_parts[s].Bid != RC::NoBid) {
            m_currentSeat = static_cast<uint8_t>(s);
            return;
        }
    }
}

// ---- Sending ----------------------------------------------------------------------------

void TVestranoTable::SendPlay(int seat, std::string_view cards, std::string_view faces) {
    // The Send methods only encode a record and hand it to the host; the state itself is changed
    // only by the Apply methods.
    m_host.SendRecord(RC::EncodePlay(static_cast<uint8_t>(seat), cards, faces));
}

void TVestranoTable::SendPass(int seat) {
    m_host.SendRecord(RC::EncodePass(static_cast<uint8_t>(seat)));
}

void TVestranoTable::SendTrustee(int seat, bool on) {
    m_host.SendRecord(RC::EncodeTrustee(static_cast<uint8_t>(seat), on));
}

void TVestranoTable::SendBid(int seat, int64_t points) {
    m_host.SendRecord(RC::EncodeBid(static_cast<uint8_t>(seat), points));
}

// ---- Clock and trusteeship --------------------------------------------------------------

void TVestranoTable::ClockTick() {
    // The tick count rises on every tick, while the clock itself stands still outside a running
    // game and during dealing.
    ++m_tickCount;
    if (!m_host.GameRunning() || m_flags.Dealing)
        return;
    SetClockNumber(ClockValue(int64_t{m_clockNumber} - 1));
    // On the own turn, a notice flashes on every tick while the window lacks focus.
    if (OwnTurnAsPlayer() && !m_host.WindowHasFocus())
        m_host.ShowNotice(true, {});
    if (Phase() != TPhase::Playing)
        return;
    const int own = m_host.OwnSeat();
    // Trusteeship acts once TrusteeDelay seconds of the turn have passed; with a play time of 30
    // and a delay of 2, it acts at 28 or below. When leading it plays a card; otherwise it passes.
    if (m_trustee && own == m_currentSeat && m_clockNumber <= int64_t{m_playTime} - TrusteeDelay) {
        if (own == m_lastPlayer) {
            AutoLead();
            return;
        }
        AutoPass();
    }
    // After an automatic pass the turn has moved on, so the warning is raised only when the own
    // seat is still to act at exactly WarningSeconds.
    if (own == m_currentSeat && m_clockNumber == WarningSeconds)
        m_host.TableEvent(TTableEvent::ClockWarning);
}

void TVestranoTable::AutoLead() {
    const int own = m_host.OwnSeat();
    // Acts only on the own turn, as a player who is leading.
    if (Phase() != TPhase::Playing || !OwnTurnAsPlayer() || own != m_lastPlayer)
        return;
    const std::string sorted = VF::SortCards(m_parts[own].LiveHand, true);
    if (sorted.empty())
        return;
    // The lead is the last card of the hand as SortCards orders it with the flag set to true; it
    // is sent only if applying it locally succeeds.
    const std::string card = sorted.substr(sorted.size() - 1);
    if (ApplyPlay(own, card, card) == VF::pcOk)
        SendPlay(own, card, card);
}

void TVestranoTable::AutoPass() {
    const int own = m_host.OwnSeat();
    // Passes only when there is a play to beat and the own seat did not make it; the pass is sent
    // only if applying it succeeded.
    if (Phase() != TPhase::Playing || !OwnTurnAsPlayer() || own == m_lastPlayer ||
        m_playToBeat.empty())
        return;
    if (ApplyPass(own))
        SendPass(own);
}

void TVestranoTable::RecordTurn(int seat) {
    // TimeoutLog is resized to the turn count, and its last entry records whether the clock had
    // run out, at 0 or below. After GameOver resets the count, the next turn shrinks the log to
    // one entry.
    ++m_parts[seat].TurnCount;
    m_parts[seat].TimeoutLog.resize(static_cast<size_t>(m_parts[seat].TurnCount));
    m_parts[seat].TimeoutLog.back() = m_clockNumber <= 0;
}

void TVestranoTable::CheckTimeouts(int seat) {
    const auto &log = m_parts[seat].TimeoutLog;
    // At least TimeoutsForTrustee turns must be logged, and the last that many must all be
    // timeouts.
    if (m_parts[seat].TurnCount < TimeoutsForTrustee || log.size() < size_t(TimeoutsForTrustee))
        return;
    if (!std::all_of(log.end() - TimeoutsForTrustee, log.end(), [](bool b) { return b; }))
        return;
    SetTrustee(true);
    // The notice shows only once; the flag is reset only by GameOver.
    if (!m_timeoutNoticeShown)
        m_host.ShowNotice(false, "您已连续三次出牌超时,系统置为托管状态!"_gbk);
    m_timeoutNoticeShown = true;
}

void TVestranoTable::SetTrustee(bool on) {
    // Does nothing when the value is unchanged, so repeated calls send no records.
    if (on == m_trustee)
        return;
    m_trustee = on;
    // Switching on as a player between games also sends ready; the trustee record is sent for the
    // own seat either way.
    if (m_host.OwnIsPlayer() && !m_host.GameRunning() && m_trustee)
        m_host.SendReady();
    SendTrustee(m_host.OwnSeat(), m_trustee);
    m_host.RefreshTable();
}
