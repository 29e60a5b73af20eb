/*
 * Provides the game table widget. It owns the TVestranoTable that keeps the game state, routes the
 * hub's notices into it, and answers the table's callbacks by updating the card groups, labels,
 * marks and clock. RefreshTable is the central pass: it sets each element's visibility and faces
 * from the table, then LayoutTable moves everything and restacks it in a fixed order. Child
 * objects (deal animation, player controls, chat bubbles, result board) get the same Refresh,
 * Layout and Raise calls. A repeating clock timer drives the table's ticks only while a game runs.
 * paintEvent draws the background and the pass marks beneath all child widgets.
 */
#include "game/TVestranoClient.h"

#include "common/Gbk.h"
#include "controls/TCardGroupGraphic.h"
#include "controls/TNumberGraphic.h"
#include "game/HandResultText.h"
#include "game/TChatBubbles.h"
#include "game/TDealAnimation.h"
#include "game/THandResultBoard.h"
#include "game/TPlayerControls.h"
#include "game/TTableLabel.h"
#include "game/TTablePicture.h"
#include "game/TableGeometry.h"
#include "platform/ResourceImages.h"
#include "plugin/TCustomPluginShare.h"
#include "widgets/QtText.h"

#include <QApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>

#include <cstdio>

namespace TG = TableGeometry;
namespace VF = VestranoFunc;
using TPhase = TVestranoTable::TPhase;

namespace {

// The hand control's update test that ignores only the very same card string.
constexpr int ExactCardsCompare = 2;
// These are the back numbers given to SetBackNumber: 1 draws card backs and 0 draws faces.
constexpr int ShowBacks = 1;
constexpr int ShowFaces = 0;
// The digit picture is filled with this colour around the digits and handed to SetKeyedPicture.
constexpr QRgb Magenta = 0xFFFF00FF;
constexpr QPoint DigitsAt{12, 14};
constexpr int ClockDigitCount = 2;
constexpr int ClockDigitSpace = 1;
const QColor Aqua(0, 255, 255);
const QColor Maroon(128, 0, 0);
constexpr int NameFontPoints = 9;
constexpr int CountFontHeight = -22;
constexpr int BankerFontPoints = 11;
constexpr char ReadyMarkPicture[] = "KepVestrano_BitmapBegin";
constexpr char PassMarkPicture[] = "KepVestrano_BitmapDontFetch";
constexpr std::array BidMarkPictures = {"KepVestrano_BitmapOneFen",   "KepVestrano_BitmapTwoFen",
                                        "KepVestrano_BitmapThreeFen", "KepVestrano_BitmapFourFen",
                                        "KepVestrano_BitmapFiveFen",  "KepVestrano_BitmapSixFen"};

// Names reach the label without control characters and without the byte 255.
std::string Printable(const std::string &name) {
    std::string shown;
    for (const char c : name)
        if (static_cast<unsigned char>(c) >= 31 && static_cast<unsigned char>(c) != 255)
            shown += c;
    return shown;
}

std::string_view SoundOf(TTableEvent event) {
    switch (event) {
    case TTableEvent::Played:
        return "Put.wav";
    case TTableEvent::Bombed:
        return "Explode.wav";
    case TTableEvent::Passed:
        return "Pass.wav";
    case TTableEvent::ClockWarning:
        return "clock.wav";
    case TTableEvent::HandWon:
        return HandResultText::SoundOf(true);
    case TTableEvent::HandLost:
        return HandResultText::SoundOf(false);
    }
    return {};
}

// The table draws its opaque background by copying it: a picture without alpha.
QImage Opaque(const QImage &picture) {
    // A null picture stays null, so paintEvent's isNull check still skips drawing the background.
    return picture.isNull() ? picture : picture.convertToFormat(QImage::Format_RGB32);
}

} // namespace

TVestranoClient::TVestranoClient(QWidget *parent)
    : TCustomPluginClient(parent)
    , m_table(*this) {
    // paintEvent fills every exposed pixel itself, so Qt need not erase the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // This sets the compare mode for all TCardGroupGraphic controls, not just this table's.
    TCardGroupGraphic::SetCardsCompareMode(ExactCardsCompare);
    CreateSeatElements();
    CreateTableElements();
    // The deal animation must exist before the controls, because SetSortMode reaches OwnDealView
    // through it.
    m_deal = new TDealAnimation(*this);
    m_controls = new TPlayerControls(*this);
    m_bubbles = new TChatBubbles(*this);
    m_board = new THandResultBoard(this);
    m_passMark = Platform::ResourceImage(PassMarkPicture);
    // Index 0 loads "KepVestrano_BITMAPBBACK01" as the starting background.
    SetBackground(0);
    m_clock.setInterval(ClockInterval);
    connect(&m_clock, &QTimer::timeout, this, [this] { ClockTick(); });
    // The clock starts at once; RefreshTable stops it while no game runs.
    m_clock.start();
}

TVestranoClient::~TVestranoClient() = default;

void TVestranoClient::CreateSeatElements() {
    // Hands compare through the table's current hand order, read on each comparison, while played
    // cards compare by rank alone.
    const auto byOrder = [this](TCardGroupData *, const VF::TCardInfo &a, const VF::TCardInfo &b,
                                int &compare) {
        compare = VF::CompareForDisplay(a, b, m_table.HandOrder());
    };
    const auto byRank = [](TCardGroupData *, const VF::TCardInfo &a, const VF::TCardInfo &b,
                           int &compare) {
        compare = VF::CompareForDisplay(a, b, {});
    };
    const auto rightPlay = [this](TCardGroupGraphic *sender, QMouseEvent *event) {
        // A right click over a card of a non-selectable group plays the own selection. The own
        // hand is selectable in game, so it uses OnRightFetch instead.
        if (event->button() == Qt::RightButton && !sender->CanSelect() &&
            sender->HitTest(event->position().toPoint()) >= 0)
            RightClickPlay();
    };
    QFont nameFont = QtText::FontOfPointSize(QStringLiteral("宋体"), NameFontPoints);
    QFont countFont = QtText::FontOfHeight(QStringLiteral("楷体_GB2312"), CountFontHeight);
    countFont.setBold(true);
    for (size_t seat = 0; seat < SeatCount; ++seat) {
        m_trick[seat] = new TCardGroupGraphic(this);
        m_trick[seat]->SetCanSelect(false);
        m_trick[seat]->SetOnCompare(byRank);
        m_trick[seat]->SetAutoSort(true);
        m_trick[seat]->OnMouseDown = rightPlay;
        m_avatars[seat] = new TTablePicture(this);
        m_avatars[seat]->OnMouseDown = [this, seat](TTablePicture *, QMouseEvent *event) {
            // Empty seats (UserId 0) offer no menu.
            if (event->button() == Qt::RightButton && m_table.Seats()[seat].UserId != 0)
                ShowUserMenu(m_table.Seats()[seat].UserId);
        };
        auto *hand = new TCardGroupGraphic(this);
        hand->SetCanSelect(false);
        hand->SetOnCompare(byOrder);
        hand->SetAutoSort(true);
        hand->OnMouseDown = rightPlay;
        hand->OnRightFetch = [this](TCardGroupGraphic *) {
            RightClickPlay();
        };
        hand->OnSelected = [this](TCardGroupGraphic *sender) {
            // Every hand gets this handler, but only the own hand's selection changes the play
            // hint.
            if (sender == OwnHand())
                UpdatePlayHint();
        };
        hand->OnMouseMove = [this](TCardGroupGraphic *sender, QMouseEvent *event) {
            // The position is mapped from the hand into table coordinates, where the drag tip is
            // placed.
            m_controls->TrackDragTip(sender, sender->mapToParent(event->position().toPoint()));
        };
        m_hands[seat] = hand;
        m_names[seat] = new TTableLabel(this);
        m_names[seat]->SetTextFont(nameFont);
        m_counts[seat] = new TTableLabel(this);
        m_counts[seat]->SetTextFont(countFont);
        m_counts[seat]->SetColor(Maroon);
        m_counts[seat]->hide();
        m_readyMarks[seat] = new TTablePicture(this);
        m_readyMarks[seat]->SetPicture(Platform::ResourceImage(ReadyMarkPicture));
        m_readyMarks[seat]->hide();
        m_bidMarks[seat] = new TTablePicture(this);
        m_bidMarks[seat]->hide();
    }
}

void TVestranoClient::CreateTableElements() {
    m_bottomCards = new TCardGroupGraphic(this);
    m_bottomCards->SetCanSelect(false);
    m_bottomCards->SetCardSpacing(TG::OwnSpacing);
    m_bottomCards->hide();
    m_clockPicture = new TTablePicture(this);
    m_clockPicture->SetPicture(Platform::ResourceImage("KepVestrano_BITMAPCLOCK"));
    m_clockDigits = new TTablePicture(this);
    m_number = new TNumberGraphic(this);
    m_number->hide();
    m_number->SetBitmapMask(Platform::ResourceImage("KepVestrano_BITMAPNUMBER"));
    m_number->SetTransparent(true);
    m_number->SetNumberSpace(ClockDigitSpace);
    // Two digits with one pixel between them: with a digit width of 10, the control is 2 * (10 +
    // 1) - 1 = 21 pixels wide.
    m_number->resize(ClockDigitCount * (m_number->PointWidth() + ClockDigitSpace) - ClockDigitSpace,
                     m_number->PointHeight());
    m_number->SetDecimal(ClockDigitCount);
    // The digit picture has the clock picture's size, since both are moved to the same point.
    m_digits = QImage(m_clockPicture->size(), QImage::Format_ARGB32_Premultiplied);
    DrawClockDigits();
    m_bankerMark = new TTablePicture(this);
    m_bankerMark->SetPicture(Platform::ResourceImage("KepVestrano_BITMAPZhuang"));
    QFont bankerFont = QtText::FontOfPointSize(QStringLiteral("宋体"), BankerFontPoints);
    m_bankerLabel = new TTableLabel(this);
    m_bidLabel = new TTableLabel(this);
    for (TTableLabel *label : {m_bankerLabel, m_bidLabel}) {
        label->SetTextFont(bankerFont);
        label->SetColor(Aqua);
        label->hide();
    }
    m_trusteeMark = new TTablePicture(this);
    m_trusteeMark->setObjectName(QStringLiteral("TrusteeMark"));
    m_trusteeMark->SetPicture(Platform::ResourceImage("KepVestrano_IMAGETRUSTEESHIP"));
    // Clicking the trustee mark turns trusteeship off.
    m_trusteeMark->OnMouseDown = [this](TTablePicture *, QMouseEvent *) {
        SetTrustee(false);
    };
    m_trusteeMark->hide();
}

TCardGroupGraphic *TVestranoClient::OwnHand() const {
    // The modulo keeps the index inside the seat arrays, whatever seat number the host reports.
    return m_hands[OwnSeat() % SeatCount];
}

TCardGroupGraphic *TVestranoClient::OwnDealView() const {
    return m_deal->DealViews[OwnSeat() % SeatCount];
}

// ---- Hub notices ------------------------------------------------------------------------

void TVestranoClient::OnGameRecord(std::span<const uint8_t> record, int64_t sender) {
    // The base class handles the record before the table applies it.
    TCustomPluginClient::OnGameRecord(record, sender);
    m_table.ApplyRecord(record);
}

void TVestranoClient::OnSnapshot(std::span<const uint8_t> snapshot) {
    m_table.ApplySnapshot(
        std::string_view(reinterpret_cast<const char *>(snapshot.data()), snapshot.size()));
    // Until the first game the other hands have no order of their own: rank alone.
    if (!m_table.NoGameYet())
        return;
    // Every hand but the own one is switched to a rank-only comparison. The own hand keeps the
    // table's hand order.
    for (int seat = 0; seat < SeatCount; ++seat)
        if (seat != OwnSeat())
            m_hands[size_t(seat)]->SetOnCompare(
                [](TCardGroupData *, const VF::TCardInfo &a, const VF::TCardInfo &b, int &compare) {
                    compare = VF::CompareForDisplay(a, b, {});
                });
}

void TVestranoClient::OnSeatReady(int seat) {
    m_table.SeatReady(seat);
}

void TVestranoClient::OnGameStart() {
    m_table.GameStart();
}

void TVestranoClient::OnGameOver() {
    m_table.GameOver();
}

void TVestranoClient::OnChatLine(const std::string &text, int64_t kind) {
    m_bubbles->ShowLine(text, kind);
}

void TVestranoClient::OnSeatTaken(const std::string &, uint16_t face, uint8_t seat,
                                  int64_t userId) {
    const auto *hub = PluginShare();
    // Without the hub, the table gets an empty display name. The early return below then also
    // skips the avatar, the sound and the refresh.
    m_table.SeatTaken(seat, userId, hub ? hub->UserDisplayName(userId) : std::string());
    if (!hub || !hub->FindUser(userId))
        return;
    const QString file = QString::fromLocal8Bit(FaceFolder()) +
                         QString::number(hub->NameHidden(userId) ? 0 : face) + ".png";
    if (QFileInfo::exists(file))
        m_avatars[seat % SeatCount]->SetPicture(QImage(file));
    PlaySound("Public_BeOn.wav");
    RefreshTable();
}

void TVestranoClient::OnSeatLeft(uint8_t seat, int64_t) {
    m_table.SeatLeft(seat);
    PlaySound("Public_BeOff.wav");
    m_avatars[seat % SeatCount]->SetPicture(QImage());
    RefreshTable();
}

void TVestranoClient::OnHubClosing() {
    PlaySound("Public_Exit.wav");
}

void TVestranoClient::RequestResync() {
    TCustomPluginClient::RequestResync();
}

void TVestranoClient::SendReady() {
    TCustomPluginClient::SendReady();
}

void TVestranoClient::TableEvent(TTableEvent event) {
    PlaySound(std::string(SoundOf(event)));
}

void TVestranoClient::ShowNotice(bool flash, const std::string &text) {
    TCustomPluginClient::ShowNotice(flash, text);
}

// ---- What the table needs ---------------------------------------------------------------

bool TVestranoClient::GameRunning() const {
    return TCustomPluginClient::GameRunning();
}

void TVestranoClient::SetGameRunning(bool running) {
    TCustomPluginClient::SetGameRunning(running);
}

uint8_t TVestranoClient::OwnSeat() const {
    return TCustomPluginClient::OwnSeat();
}

bool TVestranoClient::OwnIsPlayer() const {
    return TCustomPluginClient::OwnIsPlayer();
}

int64_t TVestranoClient::OwnUserId() const {
    return TCustomPluginClient::OwnUserId();
}

bool TVestranoClient::WindowHasFocus() const {
    // When a focus probe is set, it answers instead of Qt's focus widget.
    if (m_focusProbe)
        return m_focusProbe();
    const QWidget *focus = QApplication::focusWidget();
    return focus && focus->window() == window();
}

void TVestranoClient::SendRecord(std::string_view record) {
    SendGameRecord(record, 0);
}

void TVestranoClient::ReleaseMenuAndChat() {
    if (auto *hub = PluginShare()) {
        hub->SetMenuEnabled(true);
        hub->SetChatLocked(false);
    }
}

void TVestranoClient::StopClock() {
    m_clock.stop();
    // The deal animation stops together with the clock.
    m_deal->Stop();
}

// The own hand takes its order again from the sort mode whenever it is replaced.
void TVestranoClient::HandReplaced(int seat, bool keepSelection) {
    TCardGroupGraphic *hand = m_hands[size_t(seat)];
    // The selection is read before SetCards replaces the cards, then restored afterwards.
    const std::string selected = keepSelection ? hand->SelectedCards() : std::string();
    hand->SetCards(m_table.LiveHand(seat));
    // An emptied hand also clears that seat in the deal animation.
    if (m_table.LiveHand(seat).empty())
        m_deal->ClearSeat(seat);
    // Re-applying the sort mode gives the new own hand its sorted order.
    if (seat == OwnSeat())
        SetSortMode(m_table.SortMode());
    if (keepSelection)
        hand->SetSelectedCards(selected);
}

void TVestranoClient::CardsRemoved(int seat, std::string_view cards) {
    m_hands[size_t(seat)]->DeleteCards(cards);
}

void TVestranoClient::CardsMarked(int seat, std::string_view cards) {
    m_hands[size_t(seat)]->HighlightCards(cards);
}

void TVestranoClient::ClockChanged() {
    // A new clock value is drawn into the digit picture, then the table repaints.
    m_number->SetNumber(m_table.ClockNumber());
    DrawClockDigits();
    update();
}

void TVestranoClient::TurnApplied() {
    // Play is disabled first; UpdatePlayHint re-enables it only if it is now the own turn and the
    // selection checks out.
    m_controls->DisablePlay();
    UpdatePlayHint();
}

void TVestranoClient::SnapshotApplied() {
    // Deal views are cleared on every snapshot and the deal restarts only if the snapshot says a
    // deal is running.
    m_deal->ClearViews();
    if (m_table.Dealing())
        m_deal->Start();
    m_bottomCards->SetCards(m_table.BottomCards());
    SetSortMode(m_table.SortMode());
    m_controls->DisablePlay();
    // After a snapshot, play waits for a new selection check, while Pass is enabled again.
    m_controls->EnablePass();
}

void TVestranoClient::ShowHandResult() {
    const auto *hub = PluginShare();
    if (!hub)
        return;
    const int64_t ownUser = m_table.Seats()[OwnSeat() % SeatCount].UserId;
    std::array<THandResultBoard::TRow, SeatCount> rows;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto &entry = m_table.Result().Entries[i];
        // Empty seats leave their row default-constructed.
        if (entry.UserId == 0)
            continue;
        rows[i].Name = HandResultText::NameCell(hub->UserDisplayName(entry.UserId));
        rows[i].Line = HandResultText::LineCell(entry.Value1, entry.Value2, m_table.ResultScale1(),
                                                m_table.ResultScale2());
        // The row of the seat this client occupies is marked, compared by user id.
        rows[i].Own = entry.UserId == ownUser;
    }
    m_board->Write(rows, ScoreName(), BeanName());
}

// ---- Controls and options ---------------------------------------------------------------

void TVestranoClient::UpdatePlayHint() {
    m_controls->UpdatePlayHint();
}

void TVestranoClient::SetSortMode(TVestranoTable::TSortMode mode) {
    m_controls->SetSortMode(mode);
}

void TVestranoClient::RightClickPlay() {
    // This is the same turn test as the controls' play path; PlaySelection also checks the phase
    // and the play button.
    if (GameRunning() && OwnIsPlayer() && OwnSeat() == m_table.CurrentSeat())
        m_controls->PlaySelection();
}

void TVestranoClient::SetDragSelect(bool on) {
    // The option is stored because RefreshHands reapplies it to whichever hand is the own one.
    m_dragSelect = on;
    OwnHand()->SetCanMoveSelect(on);
}

void TVestranoClient::SetHideBubbles(bool on) {
    m_bubbles->SetHideBubbles(on);
}

void TVestranoClient::SetBackground(int index) {
    m_backgroundIndex = index;
    char name[48];
    // The index is inserted before the final '1': index 2 gives "KepVestrano_BITMAPBBACK21".
    std::snprintf(name, sizeof name, "KepVestrano_BITMAPBBACK%d1", index);
    m_background = Opaque(Platform::ResourceImage(name));
    update();
}

void TVestranoClient::SetBackgroundPicture(const QImage &picture) {
    // A null picture is ignored, keeping the current background.
    if (picture.isNull())
        return;
    // The picture is stretched to BackgroundSize, ignoring its aspect ratio.
    m_background =
        Opaque(picture.scaled(TG::BackgroundSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    update();
}

void TVestranoClient::ClockTick() {
    m_table.ClockTick();
    // The hint retirement follows the table's tick count, so it also moves only while the clock
    // runs.
    m_controls->RetireHintsAt(m_table.TickCount());
}

void TVestranoClient::DealTimerTick() {
    m_deal->Tick();
}

void TVestranoClient::BubbleTimerTick() {
    m_bubbles->Tick();
}

void TVestranoClient::DrawClockDigits() {
    // The whole picture is first filled with the key colour, so only the digits remain after
    // keying.
    m_digits.fill(Magenta);
    QPainter painter(&m_digits);
    painter.drawImage(DigitsAt, m_number->WorkBitmap());
    painter.end();
    m_clockDigits->SetKeyedPicture(m_digits);
}

// ---- Visibility -------------------------------------------------------------------------

void TVestranoClient::RefreshTable() {
    const bool running = GameRunning();
    // The clock timer runs only while a game runs.
    if (running && !m_clock.isActive())
        m_clock.start();
    else if (!running)
        m_clock.stop();
    // Visibility is settled first; LayoutTable comes last because Layout reads it, for example
    // whether Pass is hidden.
    RefreshHands();
    RefreshMarks();
    RefreshLabels();
    m_deal->Refresh();
    m_controls->Refresh();
    m_bubbles->Refresh();
    const int own = OwnSeat() % SeatCount;
    // The result board shows between games once a result is ready, until the own seat readies or
    // the option hides it.
    m_board->SetShown(!running && m_table.ResultReady() && !m_table.Seats()[size_t(own)].Ready &&
                      !m_hideResult);
    ShowTrickCards();
    UpdateTrusteeMark();
    LayoutTable();
}

void TVestranoClient::RefreshHands() {
    const bool running = GameRunning();
    const TPhase phase = m_table.Phase();
    const int own = OwnSeat();
    const bool ownFaces = OwnIsPlayer() || WatcherMaySeeCards();
    for (int seat = 0; seat < SeatCount; ++seat) {
        TCardGroupGraphic *hand = m_hands[size_t(seat)];
        const int position = m_table.RelativePosition(seat);
        // During a game every other seat shows backs, as does the own seat if this viewer may not
        // see its cards. Between games all hands show faces.
        const bool backs = running && (seat != own || !ownFaces);
        hand->SetBackNumber(backs ? ShowBacks : ShowFaces);
        // The orientation is changed only when it differs from the current one.
        if (hand->Vertical() != TG::IsVertical(position))
            hand->SetVertical(TG::IsVertical(position));
        // The own hand uses OwnSpacing. Side hands use SideSpacingInGame during a game and
        // OpenSpacing otherwise. The top hand uses TopBackSpacing when showing backs and
        // OpenSpacing otherwise.
        hand->SetCardSpacing(position == TG::posBottom ? TG::OwnSpacing
                             : TG::IsVertical(position)
                                 ? (running ? TG::SideSpacingInGame : TG::OpenSpacing)
                                 : (backs ? TG::TopBackSpacing : TG::OpenSpacing));
        hand->SetCanSelect(seat == own && running && OwnIsPlayer());
        const bool ready = m_table.Seats()[size_t(seat)].Ready;
        // Hands show in a game once the deal is done, and after a hand is over until that seat
        // readies.
        hand->setVisible((running && !m_table.Dealing()) || (m_table.HandOver() && !ready));
        m_trick[size_t(seat)]->setVisible(running || (m_table.HandOver() && !ready));
        TTableLabel *count = m_counts[size_t(seat)];
        // Card counts appear only for hands shown as backs.
        const bool counted = running && !m_table.Dealing() && hand->Count() > 0 && backs;
        if (counted)
            count->SetText(std::to_string(hand->Count()));
        count->setVisible(counted);
    }
    // The own seat may have changed since the option was set.
    OwnHand()->SetCanMoveSelect(m_dragSelect);
    // The bottom cards show faces while taking the bottom and in play, but they are visible only
    // during bidding and taking the bottom.
    m_bottomCards->SetBackNumber(
        phase == TPhase::Playing || phase == TPhase::TakingBottom ? ShowFaces : ShowBacks);
    m_bottomCards->setVisible(running && !m_table.Dealing() &&
                              (phase == TPhase::Bidding || phase == TPhase::TakingBottom));
}

void TVestranoClient::RefreshMarks() {
    const bool running = GameRunning();
    const TPhase phase = m_table.Phase();
    for (size_t seat = 0; seat < SeatCount; ++seat) {
        const TSeatInfo &info = m_table.Seats()[seat];
        m_readyMarks[seat]->setVisible(!running && info.Ready && info.UserId != 0);
        const int64_t bid = m_table.SeatBid(seat);
        // Only NoBid and 1..MaxBid choose a picture; any other bid leaves the last picture in
        // place.
        if (bid == GameRecordCodec::NoBid)
            m_bidMarks[seat]->SetPicture(Platform::ResourceImage("KepVestrano_BitmapDontDeclare"));
        else if (bid >= 1 && bid <= GameRecordCodec::MaxBid)
            m_bidMarks[seat]->SetPicture(Platform::ResourceImage(BidMarkPictures[size_t(bid - 1)]));
        const bool current = int(seat) == m_table.CurrentSeat();
        // During bidding, the bid mark shows for every seat except the current one. While taking
        // the bottom, it shows only for the current seat. A bid of 0 never shows.
        m_bidMarks[seat]->setVisible(
            running && !m_table.Dealing() && m_table.HasBid(seat) && bid != 0 &&
            ((phase == TPhase::Bidding && !current) || (phase == TPhase::TakingBottom && current)));
    }
    // The clock is hidden while dealing and while taking the bottom.
    const bool clock = running && !m_table.Dealing() && !m_table.TakingBottom();
    m_clockPicture->setVisible(clock);
    m_clockDigits->setVisible(clock);
}

std::string TVestranoClient::SeatName(int seat) const {
    const TSeatInfo &info = m_table.Seats()[size_t(seat)];
    // An empty seat during a game shows an offline text; between games it shows nothing.
    if (info.UserId == 0)
        return GameRunning() ? "掉线中.."_gbk : std::string();
    const auto *hub = PluginShare();
    // The hub's display name is preferred over the stored nickname; either one passes through
    // Printable.
    return Printable(hub ? hub->UserDisplayName(info.UserId) : info.NickName);
}

void TVestranoClient::RefreshLabels() {
    const bool running = GameRunning();
    const TPhase phase = m_table.Phase();
    const size_t banker = m_table.Banker() % SeatCount;
    // The banker is shown only if its bid is above 0, after bidding in a running game or once the
    // hand is over.
    const bool bankerBid = m_table.SeatBid(banker) > 0;
    const bool bankerKnown =
        ((running && !m_table.Dealing() && !m_table.Bidding()) || m_table.HandOver()) && bankerBid;
    const bool aqua = bankerBid && (phase == TPhase::Playing || phase == TPhase::TakingBottom ||
                                    phase == TPhase::HandOver);
    for (size_t seat = 0; seat < SeatCount; ++seat) {
        m_names[seat]->SetText(SeatName(int(seat)));
        // The banker's name turns aqua from taking the bottom through the end of the hand.
        m_names[seat]->SetColor(aqua && seat == banker ? Aqua : QColor(Qt::white));
    }
    m_bankerMark->setVisible(bankerKnown);
    m_bankerLabel->setVisible(bankerKnown);
    m_bidLabel->setVisible(bankerKnown);
    if (!bankerKnown)
        return;
    // The seat's name was taken when the banker sat down; hiding may have begun since.
    const TSeatInfo &bankerSeat = m_table.Seats()[banker];
    const auto *hub = PluginShare();
    const bool hidden = hub && bankerSeat.UserId != 0 && hub->NameHidden(bankerSeat.UserId);
    // A hidden name is replaced by "****".
    m_bankerLabel->SetText("庄家："_gbk + (hidden ? std::string("****") : bankerSeat.NickName));
    // A bid of 3, for example, reads "叫分：3分".
    m_bidLabel->SetText("叫分："_gbk + std::to_string(m_table.SeatBid(banker)) + "分"_gbk);
}

void TVestranoClient::ShowTrickCards() {
    for (int seat = 0; seat < SeatCount; ++seat) {
        TVestranoTable::TTrickView view = m_table.TrickCardsOf(seat);
        auto &shown = m_shownTrick[size_t(seat)];
        // The display sorts what it is given, so it never equals the play's order: it is
        // given cards only when the play changed.
        if (view.Cards == shown.Cards && view.Faces == shown.Faces)
            continue;
        shown = std::move(view);
        TCardGroupGraphic *display = m_trick[size_t(seat)];
        display->SetCards(shown.Cards);
        display->SetJokerLabels(shown.Faces);
    }
}

void TVestranoClient::UpdateTrusteeMark() {
    const int own = OwnSeat();
    // The mark needs the own seat in trusteeship during a game, as a player, with cards left.
    m_trusteeMarkShown = m_table.SeatTrustee(own % SeatCount) && GameRunning() && OwnIsPlayer() &&
                         !m_table.LiveHand(own).empty();
    m_trusteeMark->setVisible(m_trusteeMarkShown);
}

// ---- Layout and painting ----------------------------------------------------------------

void TVestranoClient::LayoutTable() {
    LayoutSeats();
    m_bottomCards->move(TG::BottomCardsAt);
    const int current = m_table.RelativePosition(m_table.CurrentSeat());
    // During bidding, the own position uses a separate clock spot. Otherwise the clock sits at the
    // current seat's position.
    const QPoint clock = current == TG::posBottom && m_table.Phase() == TPhase::Bidding
                             ? TG::OwnBiddingClockAt
                             : TG::ClockAt[size_t(current)];
    m_clockPicture->move(clock);
    m_clockDigits->move(clock);
    // The banker mark follows the banker's position relative to the own seat.
    m_bankerMark->move(TG::BankerMarkAt[size_t(m_table.RelativePosition(m_table.Banker()))]);
    m_trusteeMark->move(TG::Centred(m_trusteeMark->width()), TG::TrusteeMarkTop);
    m_bankerLabel->move(TG::BankerLabelAt);
    m_bidLabel->move(TG::BidLabelAt);
    m_board->Layout();
    m_deal->Layout();
    m_controls->Layout();
    m_bubbles->Layout();
    // Stacking is redone after every layout, so creation order never decides what lies on top.
    RaiseInOrder();
    // Until the first layout, paintEvent fills with the palette instead of drawing the background.
    m_laidout = true;
    update();
}

void TVestranoClient::LayoutSeats() {
    for (size_t seat = 0; seat < SeatCount; ++seat) {
        const int position = m_table.RelativePosition(int(seat));
        const auto at = size_t(position);
        TCardGroupGraphic *hand = m_hands[seat];
        // The hand's spot depends on its current size, so its cards must be set before layout.
        hand->move(TG::HandAt(position, hand->size()));
        m_trick[seat]->move(TG::TrickAt(position, m_trick[seat]->size()));
        m_avatars[seat]->move(TG::AvatarAt[at]);
        m_names[seat]->move(TG::AvatarAt[at] + QPoint(0, TG::NameBelowAvatar));
        // The count label is placed from the hand's geometry after the hand has moved.
        m_counts[seat]->move(TG::CountLabelAt(position, hand->geometry()));
        m_readyMarks[seat]->move(TG::ReadyMarkAt[at]);
        m_bidMarks[seat]->move(TG::BidMarkAt[at]);
    }
}

// What lies later in this order lies on top; the played cards, turned cards and avatars
// stay beneath everything.
void TVestranoClient::RaiseInOrder() {
    m_deal->RaisePiles();
    m_bottomCards->raise();
    m_deal->RaiseViews();
    for (QWidget *hand : m_hands)
        hand->raise();
    for (QWidget *label : m_counts)
        label->raise();
    for (QWidget *label : m_names)
        label->raise();
    m_clockPicture->raise();
    m_clockDigits->raise();
    m_bankerMark->raise();
    m_controls->RaiseButtons();
    for (QWidget *mark : m_readyMarks)
        mark->raise();
    for (QWidget *mark : m_bidMarks)
        mark->raise();
    m_trusteeMark->raise();
    m_bubbles->Raise();
    m_board->Raise();
    m_controls->RaiseDragTip();
    m_bankerLabel->raise();
    m_bidLabel->raise();
    m_controls->RaiseChoices();
}

void TVestranoClient::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    const bool background = m_laidout && !m_background.isNull();
    // Filling first what the background covers anyway would write the table twice.
    if (!background || !m_background.rect().contains(event->rect()))
        painter.fillRect(event->rect(), palette().window());
    // Only the exposed rectangle of the background is copied.
    if (background)
        painter.drawImage(event->rect().topLeft(), m_background, event->rect());
    if (!GameRunning() || m_passMark.isNull())
        return;
    // Pass marks are painted on the table itself, so the child widgets lie over them.
    for (int seat = 0; seat < SeatCount; ++seat) {
        // The current seat never shows a pass mark.
        if (seat == m_table.CurrentSeat())
            continue;
        const std::string &play =
            m_table.ShowPrevious() ? m_table.PrevPlay(seat) : m_table.TrickPlay(seat);
        // The mark shares the bid mark's spot and follows the trick being viewed, current or
        // previous.
        if (play == TVestranoTable::PassMark || m_table.TrickEndPass(seat))
            painter.drawImage(TG::BidMarkAt[size_t(m_table.RelativePosition(seat))], m_passMark);
    }
}

void TVestranoClient::resizeEvent(QResizeEvent *event) {
    TCustomPluginClient::resizeEvent(event);
    // Every resize relays out the whole table.
    LayoutTable();
}

// ---- Mouse ------------------------------------------------------------------------------

void TVestranoClient::mousePressEvent(QMouseEvent *event) {
    // A right click anywhere on the bare table plays the selection when the turn allows.
    if (event->button() == Qt::RightButton)
        RightClickPlay();
}

void TVestranoClient::mouseDoubleClickEvent(QMouseEvent *event) {
    // A left double click clears the selection; the event then goes on to the press handler, where
    // only a right button acts.
    if (event->button() == Qt::LeftButton && !OwnHand()->SelectedCards().empty())
        OwnHand()->SetSelectedCards({});
    mousePressEvent(event);
}

void TVestranoClient::mouseReleaseEvent(QMouseEvent *) {
    // Any release over the bare table removes the hand's highlighted marks.
    if (!OwnHand()->HighlightedCards().empty())
        OwnHand()->HighlightCards({});
}

void TVestranoClient::mouseMoveEvent(QMouseEvent *) {
    // With a null hand, TrackDragTip hides the tip whenever the mouse leaves the hand.
    m_controls->TrackDragTip(nullptr, {});
}
