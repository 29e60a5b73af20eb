/*
 * Declares a panel that is both a plugin client, overriding the hub-facing On callbacks, and the
 * host of its own TVestranoTable, so the table's callbacks for repainting, sending records and
 * moving cards land in the private overrides here. The public forwarding methods pass plays,
 * passes, bids and trusteeship straight to the table. The timer handlers are public so that tests
 * can drive ticks without waiting. The element getters return the drawn pieces; their pointers
 * start null, so the getters that dereference them assume the elements exist.
 */
#pragma once
// The game table panel: keeps the table's rules and state in a TVestranoTable and shows
// them — hands, played cards, marks, clock, labels, avatars, the player's controls, the
// deal, the speech bubbles and the score board — and takes the hub's notices, records
// and snapshots and the player's mouse. RefreshTable and LayoutTable are the single
// places that recompute what is visible and where it lies; every state change repaints
// the whole table.

#include "game/TVestranoTable.h"
#include "game/TVestranoTableHost.h"
#include "plugin/TCustomPluginClient.h"

#include <QImage>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>

class TCardGroupGraphic;
class TChatBubbles;
class TDealAnimation;
class THandResultBoard;
class TNumberGraphic;
class TPlayerControls;
class TTableLabel;
class TTablePicture;

// The host interface is inherited privately, so outside code cannot use the client as a
// TVestranoTableHost; the table reaches the private overrides below through the host reference it
// holds.
class TVestranoClient final : public TCustomPluginClient, private TVestranoTableHost {
    Q_OBJECT

public:
    static constexpr int ClockInterval = 1000;
    // Every per-seat array below is sized by the table's seat count, so a seat number that is
    // valid for the table indexes these arrays directly.
    static constexpr int SeatCount = TVestranoTable::SeatCount;

    explicit TVestranoClient(QWidget *parent = nullptr);
    ~TVestranoClient() override;

    void OnGameRecord(std::span<const uint8_t> record, int64_t sender) override;
    void OnSeatReady(int seat) override;
    void OnGameStart() override;
    void OnGameOver() override;
    void OnChatLine(const std::string &text, int64_t kind) override;
    void OnSnapshot(std::span<const uint8_t> snapshot) override;
    void OnSeatTaken(const std::string &name, uint16_t face, uint8_t seat, int64_t userId) override;
    void OnSeatLeft(uint8_t seat, int64_t userId) override;
    void OnHubClosing() override;
    void RequestResync() override;
    void SendReady() override;
    void ShowNotice(bool flash, const std::string &text) override;

    TVestranoTable &Table() { return m_table; }
    const TVestranoTable &Table() const { return m_table; }
    // Returns the table's play-check code; when that code is not the ok code the table is left as
    // it was. Applying never sends anything.
    int ApplyPlay(int seat, std::string_view cards, std::string_view faces) {
        return m_table.ApplyPlay(seat, cards, faces);
    }
    // False, with nothing changed, when play is not under way, when the seat is not the current
    // one, when it made the last play, or when no hand holds cards.
    bool ApplyPass(int seat) { return m_table.ApplyPass(seat); }
    // The Send methods only encode and send a record; the table's state changes only through the
    // Apply methods, so a local action is applied first and then sent, as the table's automatic
    // lead does.
    void SendPlay(int seat, std::string_view cards, std::string_view faces) {
        m_table.SendPlay(seat, cards, faces);
    }
    void SendPass(int seat) { m_table.SendPass(seat); }
    void SendBid(int seat, int64_t points) { m_table.SendBid(seat, points); }
    // Does nothing when the value is unchanged; otherwise it sends the trustee record for the own
    // seat and repaints, and switching on as a player outside a running game also sends ready.
    void SetTrustee(bool on) { m_table.SetTrustee(on); }

    // The timers' handlers; tests call them directly instead of waiting.
    void ClockTick();
    void DealTimerTick();
    void BubbleTimerTick();
    const QTimer &ClockTimer() const { return m_clock; }
    // Where the keyboard focus is asked about (empty: the application's focus widget).
    void SetFocusProbe(std::function<bool()> probe) { m_focusProbe = std::move(probe); }

    void RefreshTable() override;
    void LayoutTable();
    void ShowTrickCards();
    void UpdateTrusteeMark() override;
    // Reports the stored flag rather than the mark widget's own visibility.
    bool TrusteeMarkShown() const { return m_trusteeMarkShown; }
    void UpdatePlayHint();
    void SetSortMode(TVestranoTable::TSortMode mode);
    void DrawClockDigits();

    // The main window's options.
    void SetBackground(int index);
    // A picture of the user's own choice, stretched over the whole window.
    void SetBackgroundPicture(const QImage &picture);
    void SetHideBubbles(bool on);
    void SetHideResult(bool on) { m_hideResult = on; }
    bool HideResult() const { return m_hideResult; }
    void SetDragSelect(bool on);

    // The table's elements.
    TCardGroupGraphic *HandControl(int seat) const { return m_hands[size_t(seat)]; }
    TCardGroupGraphic *OwnHand() const;
    TCardGroupGraphic *OwnDealView() const;
    TCardGroupGraphic *TrickDisplay(int seat) const { return m_trick[size_t(seat)]; }
    TCardGroupGraphic *BottomCardsDisplay() const { return m_bottomCards; }
    TTablePicture *Avatar(int seat) const { return m_avatars[size_t(seat)]; }
    TTableLabel *NameLabel(int seat) const { return m_names[size_t(seat)]; }
    TTableLabel *CountLabel(int seat) const { return m_counts[size_t(seat)]; }
    TTablePicture *ReadyMark(int seat) const { return m_readyMarks[size_t(seat)]; }
    TTablePicture *BidMark(int seat) const { return m_bidMarks[size_t(seat)]; }
    TTablePicture *Clock() const { return m_clockPicture; }
    TTablePicture *ClockDigits() const { return m_clockDigits; }
    TNumberGraphic *ClockNumberControl() const { return m_number; }
    TTablePicture *BankerMark() const { return m_bankerMark; }
    TTableLabel *BankerLabel() const { return m_bankerLabel; }
    TTableLabel *BidLabel() const { return m_bidLabel; }
    TTablePicture *TrusteeMark() const { return m_trusteeMark; }
    // These dereference pointers that start null, so they may be used only once the elements
    // exist.
    TPlayerControls &Controls() const { return *m_controls; }
    TDealAnimation &Deal() const { return *m_deal; }
    TChatBubbles &Bubbles() const { return *m_bubbles; }
    THandResultBoard &Board() const { return *m_board; }
    const QImage &Background() const { return m_background; }
    int BackgroundIndex() const { return m_backgroundIndex; }
    bool Laidout() const { return m_laidout; }
    // The trick views as last stored by the panel, one per seat; the table's TrickCardsOf gives
    // what should be shown now.
    const std::array<TVestranoTable::TTrickView, SeatCount> &ShownTrickCards() const {
        return m_shownTrick;
    }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    // Overrides of the host interface, reached through the table's host reference.
    bool GameRunning() const override;
    void SetGameRunning(bool running) override;
    uint8_t OwnSeat() const override;
    bool OwnIsPlayer() const override;
    int64_t OwnUserId() const override;
    bool WindowHasFocus() const override;
    void TableEvent(TTableEvent event) override;
    void SendRecord(std::string_view record) override;
    void ReleaseMenuAndChat() override;
    void StopClock() override;
    void HandReplaced(int seat, bool keepSelection) override;
    void CardsRemoved(int seat, std::string_view cards) override;
    void CardsMarked(int seat, std::string_view cards) override;
    void ClockChanged() override;
    void TurnApplied() override;
    void SnapshotApplied() override;
    void ShowHandResult() override;

    void CreateSeatElements();
    void CreateTableElements();
    void RefreshHands();
    void RefreshMarks();
    void RefreshLabels();
    void LayoutSeats();
    void RaiseInOrder();
    // A right click on the table plays the selection on the own turn.
    void RightClickPlay();
    std::string SeatName(int seat) const;

    TVestranoTable m_table;
    QTimer m_clock;
    // Per-seat pointers, null until set, indexed by seat number as the getters above show.
    std::array<TCardGroupGraphic *, SeatCount> m_hands{};
    std::array<TCardGroupGraphic *, SeatCount> m_trick{};
    std::array<TTablePicture *, SeatCount> m_avatars{};
    std::array<TTableLabel *, SeatCount> m_names{};
    std::array<TTableLabel *, SeatCount> m_counts{};
    std::array<TTablePicture *, SeatCount> m_readyMarks{};
    std::array<TTablePicture *, SeatCount> m_bidMarks{};
    TCardGroupGraphic *m_bottomCards = nullptr;
    TTablePicture *m_clockPicture = nullptr;
    TTablePicture *m_clockDigits = nullptr;
    TNumberGraphic *m_number = nullptr;
    QImage m_digits;
    TTablePicture *m_bankerMark = nullptr;
    TTableLabel *m_bankerLabel = nullptr;
    TTableLabel *m_bidLabel = nullptr;
    TTablePicture *m_trusteeMark = nullptr;
    TPlayerControls *m_controls = nullptr;
    TDealAnimation *m_deal = nullptr;
    TChatBubbles *m_bubbles = nullptr;
    THandResultBoard *m_board = nullptr;
    QImage m_background;
    QImage m_passMark;
    int m_backgroundIndex = 0;
    bool m_laidout = false;
    bool m_hideResult = false;
    bool m_dragSelect = false;
    std::array<TVestranoTable::TTrickView, SeatCount> m_shownTrick;
    std::function<bool()> m_focusProbe;
    bool m_trusteeMarkShown = false;
};
