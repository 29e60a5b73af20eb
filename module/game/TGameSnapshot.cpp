/*
 * Parses a game-state snapshot sent as comma-separated hexadecimal fields into a TGameSnapshot.
 * Fields splits the text once into views and records each field's start offset. Parse first checks
 * every seat-valued field and reports the offset of the first bad one. Only then does it fill the
 * struct, reading each per-seat group through Group. A number is unsigned hex of at most eight
 * significant digits, reinterpreted as int32; a malformed or missing number reads as 0.
 */
#include "game/TGameSnapshot.h"

#include <algorithm>

namespace {

// Each value is the index of a field, or of the first field in a group; fHands covers fields 11 to
// 14.
enum Field : size_t {
    fRunning = 0,
    fDealing = 1,
    fBidding = 2,
    fTakingBottom = 3,
    fHandOver = 4,
    fCurrentSeat = 5,
    fLastPlayer = 6,
    fBanker = 7,
    fTurnedCardSeat = 8,
    fDeck = 10,
    fHands = 11,
    fTrickPlay = 15,
    fTrickFaces = 19,
    fPrevPlay = 23,
    fPrevFaces = 27,
    fSeatMarks = 31,
    fBottomCards = 35,
    fPlayToBeat = 36,
    fTurnedCard = 37,
    fReady = 38,
    fSeatNo = 42,
    fPlace = 46,
    fPlayTime = 50,
    fElapsed = 51,
    fBidClock = 53,
    fBottomClock = 54,
    fBidTime = 55,
    fSeatTrustee = 56,
    fMarksValid = 60,
    fHasBid = 61,
    fSeatBid = 65,
    fHighestBid = 69,
    fMenuState = 70,
    fResultScale1 = 72,
    fResultScale2 = 73,
};

// Eight hex digits fill exactly 32 bits.
constexpr size_t MaxHexDigits = 8;

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The fields as views into the text; at most FieldCount, the rest read as empty and
// begin at the text's end.
class Fields {
public:
    explicit Fields(std::string_view text) {
        // Every start is preset to the end of the text, so a field past the last one begins there.
        m_starts.fill(text.size());
        size_t start = 0;
        for (size_t n = 0; n < TGameSnapshot::FieldCount; ++n) {
            const size_t comma = text.find(',', start);
            // Without a comma, the field runs to the end of the text; text after the FieldCount-th
            // field is ignored.
            m_fields[n] =
                text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
            m_starts[n] = start;
            if (comma == std::string_view::npos)
                break;
            start = comma + 1;
        }
    }
    size_t Start(size_t n) const { return m_starts[n]; }
    std::string Text(size_t n) const { return std::string(m_fields[n]); }
    int32_t Number(size_t n) const { return TGameSnapshot::ParseNumber(m_fields[n]); }
    bool Flag(size_t n) const { return Number(n) != 0; }
    // The size of out sets the count: field first + i goes to out[i].
    template <typename T> void Group(size_t first, T &out, auto read) const {
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = read(first + i);
    }

private:
    std::array<std::string_view, TGameSnapshot::FieldCount> m_fields{};
    std::array<size_t, TGameSnapshot::FieldCount> m_starts{};
};

bool IsSeat(int32_t value) {
    return value >= 0 && value < static_cast<int32_t>(TGameSnapshot::SeatCount);
}

} // namespace

int32_t TGameSnapshot::ParseNumber(std::string_view field) {
    // Leading zeros do not count towards the 32 bits.
    const size_t first = std::min(field.find_first_not_of('0'), field.size());
    // "123456789" has 9 significant digits and reads as 0.
    if (field.empty() || field.size() - first > MaxHexDigits)
        return 0;
    uint32_t value = 0;
    for (char c : field.substr(first)) {
        const int digit = HexDigit(c);
        if (digit < 0)
            return 0;
        // Each digit shifts in 4 bits; with at most 8 digits, no bits are lost.
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    // "FFFFFFFF" becomes -1.
    return static_cast<int32_t>(value);
}

Platform::TDecoded<TGameSnapshot> TGameSnapshot::Parse(std::string_view text) {
    const Fields f(text);
    // The failure offset is where the bad field starts in the text.
    const auto badSeat = [&](size_t n) {
        return Platform::TDecodeFailure{Platform::TDecodeReason::BadSeat, f.Start(n)};
    };
    // A missing field reads as 0, which is a valid seat, so an absent seat field passes.
    for (size_t n : {fCurrentSeat, fLastPlayer, fBanker, fTurnedCardSeat})
        if (!IsSeat(f.Number(n)))
            return badSeat(n);
    // fSeatNo and fPlace are adjacent groups, so one loop over fields 42 to 49 checks both.
    for (size_t n = fSeatNo; n < fPlace + SeatCount; ++n)
        if (!IsSeat(f.Number(n)))
            return badSeat(n);

    TGameSnapshot s;
    s.Running = f.Flag(fRunning);
    s.Dealing = f.Flag(fDealing);
    s.Bidding = f.Flag(fBidding);
    s.TakingBottom = f.Flag(fTakingBottom);
    s.HandOver = f.Flag(fHandOver);
    // The check above makes the narrowing cast lossless.
    s.CurrentSeat = static_cast<uint8_t>(f.Number(fCurrentSeat));
    s.LastPlayer = static_cast<uint8_t>(f.Number(fLastPlayer));
    s.Banker = static_cast<uint8_t>(f.Number(fBanker));
    s.TurnedCardSeat = static_cast<uint8_t>(f.Number(fTurnedCardSeat));
    s.Deck = f.Text(fDeck);
    const auto cards = [&](size_t n) {
        return f.Text(n);
    };
    const auto flag = [&](size_t n) {
        return f.Flag(n);
    };
    const auto seat = [&](size_t n) {
        return static_cast<uint8_t>(f.Number(n));
    };
    // Widening keeps the sign, so a field of "FFFFFFFF" stays -1 as an int64_t.
    const auto wide = [&](size_t n) {
        return static_cast<int64_t>(f.Number(n));
    };
    f.Group(fHands, s.Hands, cards);
    f.Group(fTrickPlay, s.TrickPlay, cards);
    f.Group(fTrickFaces, s.TrickFaces, cards);
    f.Group(fPrevPlay, s.PrevPlay, cards);
    f.Group(fPrevFaces, s.PrevFaces, cards);
    f.Group(fSeatMarks, s.SeatMarks, cards);
    s.BottomCards = f.Text(fBottomCards);
    s.PlayToBeat = f.Text(fPlayToBeat);
    s.TurnedCard = f.Text(fTurnedCard);
    f.Group(fReady, s.Ready, flag);
    f.Group(fSeatNo, s.SeatNo, seat);
    f.Group(fPlace, s.Place, seat);
    s.PlayTime = f.Number(fPlayTime);
    s.Elapsed = f.Number(fElapsed);
    s.BidClock = f.Number(fBidClock);
    s.BottomClock = f.Number(fBottomClock);
    s.BidTime = f.Number(fBidTime);
    f.Group(fSeatTrustee, s.SeatTrustee, flag);
    s.MarksValid = f.Flag(fMarksValid);
    f.Group(fHasBid, s.HasBid, flag);
    f.Group(fSeatBid, s.SeatBid, wide);
    s.HighestBid = wide(fHighestBid);
    s.MenuState = f.Number(fMenuState);
    s.ResultScale1 = wide(fResultScale1);
    s.ResultScale2 = wide(fResultScale2);
    // Card text fields are copied as they are; only the seat fields are checked.
    return s;
}
