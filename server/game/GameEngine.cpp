/*
 * Runs one table's hands on the server. StartHand deals and opens bidding, Bid settles the banker,
 * Play and Pass run the tricks, and EndHand scores the hand. Input arrives through Receive for
 * player records and through Tick for expired turn clocks. Every outcome is appended to m_output
 * by Send, addressed to one view or to the default, and TakeOutput drains it. m_phase, m_current
 * and m_lastPlayer decide which moves are accepted, and Compose turns the whole state into a
 * per-view snapshot. SetSeatUser must fill m_users before EndHand reports the results.
 */
#include "GameEngine.h"

#include "cards/VestranoFunc.h"

#include <algorithm>
#include <utility>

namespace VF = VestranoFunc;

namespace {

constexpr int MsPerSecond = 1000;
constexpr int DeckCopies = 2;
// Written into a seat's trick slot when it passes, which differs from the empty slot of a seat
// that has not yet played.
const std::string PassMark = "?";

} // namespace

GameEngine::GameEngine(const GameOptions &options, const ChaChaRandom::Key &key)
    : m_options(options)
    , m_random(key) {}

void GameEngine::SetSeatUser(int seat, int64_t userId) {
    m_users[seat] = userId;
}

void GameEngine::StartHand(int64_t nowMs) {
    Send(SubGameStarted, {});
    Deal();
    m_phase = Phase::Bidding;
    // The seat order record sends the identity mapping, where place i is seat i.
    std::array<uint8_t, SeatCount> places{};
    for (int seat = 0; seat < SeatCount; ++seat)
        places[seat] = static_cast<uint8_t>(seat);
    Send(SubGameRecord, GameRecords::SeatOrder(places));
    // The deal snapshot shows the Dealing flag; bidding starts right after it.
    SendSnapshots(nowMs, true);
    // The seat holding the turned card bids first and counts as the last player until someone
    // bids.
    StartTurn(m_turnedSeat, nowMs, m_options.BidTime);
    m_lastPlayer = m_turnedSeat;
    Send(SubGameRecord, GameRecords::BiddingStart(static_cast<uint8_t>(m_turnedSeat)));
}

// Two decks shuffled with Fisher-Yates; cards go round the seats one at a time, the last
// eight form the bottom, and one dealt card chosen at random is turned face up.
void GameEngine::Deal() {
    m_deck.clear();
    for (int copy = 0; copy < DeckCopies; ++copy)
        m_deck += VF::CardChars;
    // Fisher-Yates from the end down: each position i swaps with an index drawn by Below(i + 1).
    for (size_t i = m_deck.size() - 1; i > 0; --i)
        std::swap(m_deck[i], m_deck[m_random.Below(static_cast<uint32_t>(i + 1))]);
    for (auto &hand : m_hands)
        hand.clear();
    const size_t dealt = HandSize * SeatCount;
    // Card i goes to seat i % SeatCount, so with four seats cards 0, 4 and 8 go to seat 0.
    for (size_t i = 0; i < dealt; ++i)
        m_hands[i % SeatCount] += m_deck[i];
    // Every card past the dealt ones forms the bottom.
    m_bottom = m_deck.substr(dealt);
    const size_t turned = m_random.Below(static_cast<uint32_t>(dealt));
    m_turnedCard = std::string(1, m_deck[turned]);
    // The turned index lies in the dealt part, so the same modulus gives the seat that holds that
    // card; index 13 with four seats is seat 1.
    m_turnedSeat = static_cast<int>(turned % SeatCount);
    for (int seat = 0; seat < SeatCount; ++seat) {
        m_trickPlay[seat].clear();
        m_trickFaces[seat].clear();
        m_prevPlay[seat].clear();
        m_prevFaces[seat].clear();
        m_hasBid[seat] = false;
        m_seatBid[seat] = 0;
    }
    m_playToBeat.clear();
    m_highestBid = 0;
    // The turned seat is banker until a bid names another seat.
    m_banker = m_turnedSeat;
    m_doublings = 0;
    m_marksValid = false;
    m_result = {};
}

bool GameEngine::Receive(int seat, const GameRecords::ClientRecord &record, int64_t nowMs) {
    return std::visit(
        [&](const auto &request) -> bool {
            using T = std::decay_t<decltype(request)>;
            // A record that names a seat other than its sender is rejected.
            if (request.Seat != seat)
                return false;
            if constexpr (std::is_same_v<T, GameRecords::PlayRequest>)
                return Play(seat, request.Cards, request.Faces, false, nowMs);
            else if constexpr (std::is_same_v<T, GameRecords::PassRequest>)
                return Pass(seat, false, nowMs);
            else if constexpr (std::is_same_v<T, GameRecords::BidRequest>)
                return Bid(seat, request.Points, nowMs);
            else {
                // A trustee change is accepted in any phase, with no turn check.
                m_trustee[seat] = request.On;
                Send(SubGameRecord, GameRecords::Trustee(static_cast<uint8_t>(seat), request.On));
                return true;
            }
        },
        record);
}

// Bidding follows the client's turn rule: the turn moves against the play direction to the
// next seat that has not declined. It ends with a 6, or when every seat but the highest
// bidder has declined; when all four decline the cards are dealt again (the same game goes
// on: no game-over packet, so a redeal is not counted as a hand).
bool GameEngine::Bid(int seat, int64_t points, int64_t nowMs) {
    if (m_phase != Phase::Bidding || seat != m_current)
        return false;
    // A real bid must beat the highest so far and must not exceed MaxBid; NoBid passes this check
    // on the seat's turn.
    if (points != GameRecords::NoBid && (points <= m_highestBid || points > GameRecords::MaxBid))
        return false;
    m_seatBid[seat] = points;
    m_hasBid[seat] = true;
    if (points != GameRecords::NoBid) {
        m_highestBid = points;
        m_banker = m_lastPlayer = seat;
    }
    Send(SubGameRecord, GameRecords::BidMade(static_cast<uint8_t>(seat), points));
    // Counts the seats whose stored bid is NoBid.
    const int declined =
        static_cast<int>(std::count(m_seatBid.begin(), m_seatBid.end(), GameRecords::NoBid));
    if (declined == SeatCount) {
        ++m_redeals;
        // The redeal restarts from StartHand, so the started, seat order, snapshot and bidding
        // packets go out again.
        StartHand(nowMs);
        return true;
    }
    // Example: seat 2 bids 3 and the other three seats have declined, so bidding ends with seat 2
    // as banker.
    if (points == GameRecords::MaxBid || (m_highestBid > 0 && declined == SeatCount - 1)) {
        EndBidding(nowMs);
        return true;
    }
    int next = seat;
    for (int i = 1; i < SeatCount; ++i) {
        // Stepping backward: from seat 0 the candidates are 3, 2, then 1.
        const int candidate = (seat + SeatCount - i) % SeatCount;
        if (m_seatBid[candidate] != GameRecords::NoBid) {
            next = candidate;
            break;
        }
    }
    StartTurn(next, nowMs, m_options.BidTime);
    return true;
}

void GameEngine::EndBidding(int64_t nowMs) {
    const auto banker = static_cast<uint8_t>(m_banker);
    Send(SubGameRecord, GameRecords::BiddingEnd(banker, m_highestBid));
    // The bottom joins the banker's hand first, so the hand sent below includes the bottom cards.
    m_hands[m_banker] += m_bottom;
    const std::string hidden(m_hands[m_banker].size(), VF::HiddenCard);
    for (int view = 0; view < ViewCount; ++view)
        Send(SubGameRecord,
             GameRecords::BankerHand(banker, Shows(view, m_banker) ? m_hands[m_banker] : hidden),
             view);
    // Only the banker's view receives the record naming the bottom cards.
    Send(SubGameRecord, GameRecords::MarkCards(banker, m_bottom), m_banker);
    m_phase = Phase::Playing;
    m_lastPlayer = m_banker;
    m_playToBeat.clear();
    StartTurn(m_banker, nowMs, m_options.PlayTime);
}

bool GameEngine::Play(int seat, const std::string &cards, const std::string &faces, bool timedOut,
                      int64_t nowMs) {
    // The faces must be a valid reading of the cards before the rules are checked at all.
    if (m_phase != Phase::Playing || !VF::IsValidInterpretation(cards, faces))
        return false;
    // CheckPlay judges the seat's turn, its hand, the play to beat and the last player; any result
    // but pcOk refuses the play and changes nothing.
    if (VF::CheckPlay(true, m_current, seat, cards, faces, seat, m_hands[seat], m_playToBeat,
                      m_lastPlayer) != VF::pcOk)
        return false;
    m_hands[seat] = VF::RemoveCards(m_hands[seat], cards);
    const VF::TPlayType type = VF::ClassifyPlay(faces);
    // Bombs and rockets raise the doubling count, up to MaxDoublings.
    if ((type == VF::ptBomb || type == VF::ptRocket) && m_doublings < MaxDoublings)
        ++m_doublings;
    // The faces, not the raw cards, become what the next play must beat.
    m_playToBeat = faces;
    m_trickPlay[seat] = cards;
    m_trickFaces[seat] = faces;
    m_lastPlayer = seat;
    const auto seatByte = static_cast<uint8_t>(seat);
    Send(SubGameRecord, timedOut ? GameRecords::TimeoutPlayed(seatByte, cards)
                                 : GameRecords::Played(seatByte, cards, faces));
    // An empty hand ends the hand at once, before any next turn starts.
    if (m_hands[seat].empty()) {
        EndHand(seat, nowMs);
        return true;
    }
    StartTurn(NextInPlay(seat), nowMs, m_options.PlayTime);
    return true;
}

bool GameEngine::Pass(int seat, bool timedOut, int64_t nowMs) {
    // The last player may not pass, because that seat leads the next trick.
    if (m_phase != Phase::Playing || seat != m_current || seat == m_lastPlayer)
        return false;
    m_trickPlay[seat] = PassMark;
    const auto seatByte = static_cast<uint8_t>(seat);
    Send(SubGameRecord,
         timedOut ? GameRecords::TimeoutPassed(seatByte) : GameRecords::Passed(seatByte));
    const int next = NextInPlay(seat);
    StartTurn(next, nowMs, m_options.PlayTime);
    // Turn is back at the last player, so every other seat passed; clearing after StartTurn keeps
    // the leader's last play in its previous-trick slot while emptying the trick.
    if (next == m_lastPlayer)
        for (auto &play : m_trickPlay)
            play.clear();
    return true;
}

// The seat whose turn starts keeps its previous play for the previous-trick view.
void GameEngine::StartTurn(int seat, int64_t nowMs, int seconds) {
    m_current = seat;
    // Only the play phase keeps previous plays; during bidding the trick slots are left untouched.
    if (m_phase == Phase::Playing) {
        m_prevPlay[seat] = m_trickPlay[seat];
        m_prevFaces[seat] = m_trickFaces[seat];
        m_trickPlay[seat].clear();
    }
    m_turnStart = nowMs;
    // With seconds 20 at nowMs 5000, the deadline is 25000.
    m_deadline = nowMs + static_cast<int64_t>(seconds) * MsPerSecond;
    m_clockRunning = true;
}

// Scoring: the bid is the base, doubled by every bomb and rocket of the hand. The banker
// plays against the three others: each of them wins or loses the stake, the banker three
// times the stake the other way.
void GameEngine::EndHand(int winner, int64_t nowMs) {
    // Bid 3 with two doublings gives a stake of 12; a banker win gives the banker +36 and each
    // other seat -12, and a loss reverses the signs, so the changes always sum to zero.
    const int64_t stake = m_highestBid << m_doublings;
    const bool bankerWon = winner == m_banker;
    for (int seat = 0; seat < SeatCount; ++seat) {
        int64_t change = seat == m_banker ? 3 * stake : -stake;
        if (!bankerWon)
            change = -change;
        // The same change fills both the second and third fields of the seat's result.
        m_result[seat] = {m_users[seat], change, change};
    }
    m_phase = Phase::HandOver;
    m_clockRunning = false;
    ++m_handsFinished;
    Send(SubGameRecord, GameRecords::HandResult(m_result));
    // Everyone sees the cards left in every hand before the game-over notice.
    Send(SubSnapshot, Compose(nowMs, false, EveryView));
    Send(SubGameOver, {});
}

void GameEngine::Tick(int64_t nowMs) {
    // Nothing happens until the running clock's deadline has passed; each expiry makes exactly one
    // move.
    if (!m_clockRunning || nowMs < m_deadline)
        return;
    if (m_phase == Phase::Bidding) {
        // A table of idle seats still plays: when every other seat has declined, the clock
        // bids the least for the last one instead of dealing again for ever.
        const auto declined = std::count(m_seatBid.begin(), m_seatBid.end(), GameRecords::NoBid);
        const bool last = m_highestBid == 0 && declined == SeatCount - 1;
        Bid(m_current, last ? GameRecords::MinBid : GameRecords::NoBid, nowMs);
    } else if (m_phase == Phase::Playing) {
        // A seat on lead may not pass, so the clock plays the single card AutoLeadCard picks, used
        // as both cards and faces.
        if (m_current == m_lastPlayer) {
            const std::string card = VF::AutoLeadCard(m_hands[m_current]);
            Play(m_current, card, card, true, nowMs);
        } else {
            // Otherwise the timed-out seat passes.
            Pass(m_current, true, nowMs);
        }
    }
}

std::string GameEngine::Snapshot(int64_t nowMs, int view) const {
    // Snapshots taken on request never carry the Dealing flag.
    return Compose(nowMs, false, view);
}

void GameEngine::SendSnapshots(int64_t nowMs, bool dealing) {
    for (int view = 0; view < ViewCount; ++view)
        Send(SubSnapshot, Compose(nowMs, dealing, view), view);
}

// The deal piles show backs only, so the deck goes as hidden cards.
std::string GameEngine::Compose(int64_t nowMs, bool dealing, int view) const {
    const auto hide = [](const std::string &cards) {
        return std::string(cards.size(), VF::HiddenCard);
    };
    GameRecords::SnapshotWriter out;
    // Running holds in bidding and play only, and it is false in any other phase.
    const bool running = m_phase == Phase::Bidding || m_phase == Phase::Playing;
    out.Flag(running);
    out.Flag(dealing);
    out.Flag(m_phase == Phase::Bidding);
    out.Flag(false);
    out.Flag(m_phase == Phase::HandOver);
    out.Number(m_current);
    out.Number(m_lastPlayer);
    out.Number(m_banker);
    out.Number(m_turnedSeat);
    out.Number(0);
    // Sends as many hidden cards as the whole shuffled deck holds.
    out.Cards(hide(m_deck));
    for (int seat = 0; seat < SeatCount; ++seat)
        out.Cards(Shows(view, seat) ? m_hands[seat] : hide(m_hands[seat]));
    // Four groups of per-seat slots follow: current plays, their faces, previous plays, previous
    // faces.
    for (const auto &group : {m_trickPlay, m_trickFaces, m_prevPlay, m_prevFaces})
        for (const auto &cards : group)
            out.Cards(cards);
    for (int seat = 0; seat < SeatCount; ++seat)
        out.Cards(seat == m_banker && m_phase == Phase::Playing && Shows(view, seat)
                      ? m_bottom
                      : std::string());
    // The bottom pile is open during play to views that see the banker and open to every view
    // after the hand; otherwise it is hidden.
    const bool bottomShown =
        m_phase == Phase::Playing ? Shows(view, m_banker) : m_phase == Phase::HandOver;
    out.Cards(bottomShown ? m_bottom : hide(m_bottom));
    out.Cards(m_playToBeat);
    out.Cards(m_turnedCard);
    for (int seat = 0; seat < SeatCount; ++seat)
        out.Flag(false);
    for (int seat = 0; seat < SeatCount; ++seat)
        out.Number(seat);
    for (int seat = 0; seat < SeatCount; ++seat)
        out.Number(seat);
    // Whole seconds by integer division, so 2999 ms counts as 2.
    const int64_t elapsed = running ? (nowMs - m_turnStart) / MsPerSecond : 0;
    const int64_t remaining = running ? (m_deadline - nowMs) / MsPerSecond : 0;
    out.Number(m_options.PlayTime);
    out.Number(m_phase == Phase::Playing ? elapsed : 0);
    out.Number(0);
    out.Number(m_phase == Phase::Bidding ? remaining : 0);
    out.Number(0);
    out.Number(m_options.BidTime);
    for (bool trustee : m_trustee)
        out.Flag(trustee);
    out.Flag(m_phase == Phase::Playing);
    for (bool hasBid : m_hasBid)
        out.Flag(hasBid);
    for (int64_t bid : m_seatBid)
        out.Number(bid);
    out.Number(m_highestBid);
    out.Number(1);
    out.Number(0);
    out.Number(m_options.ResultScale1);
    out.Number(m_options.ResultScale2);
    return out.Finish();
}

std::vector<GameOutput> GameEngine::TakeOutput() {
    // std::exchange returns the queue and leaves it empty, so each output is handed out only once.
    return std::exchange(m_output, {});
}

void GameEngine::Send(uint8_t subKind, std::string payload, int view) {
    m_output.push_back({view, subKind, std::move(payload)});
}
