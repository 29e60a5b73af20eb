/*
 * Draws one hand as a Qt widget: a row or column of overlapping cards, with selected ones offset
 * by the raise. Cards live in a TCardGroupData; each change calls Relayout, which resizes the
 * widget and paints every card into an opaque buffer filled with the transparent colour.
 * paintEvent then copies the stale part of that buffer into a display image, with that colour made
 * fully transparent. A single toggle repaints only a strip through RefreshCard. Presses, drags and
 * double clicks change the selection and report through the On handlers; BeginUpdate and EndUpdate
 * hold back relayout during batches, and click timing is shared by every instance.
 */
#include "controls/TCardGroupGraphic.h"

#include "platform/TickCount.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>

#include <algorithm>
#include <array>

using VestranoFunc::TCardIndex;
using VestranoFunc::TCardInfo;
using VestranoFunc::TColor;

namespace {

constexpr TColor Magenta = 0x00FF00FF; // TColor is 0x00BBGGRR
constexpr TColor PureBlue = 0x00FF0000;
constexpr int DefaultSizeStyle = 1;

// Pixel geometry of one card size: CardSpacing is the step between card origins, and Raise is the
// offset that sets a selected card apart.
struct TSizeStyle {
    int CardSpacing;
    int CardWidth;
    int CardHeight;
    int Raise;
    // How many neighbours on each side a strip redraw takes along, in a row and a column.
    int RowReach;
    int ColumnReach;
};

// Indexed by SetSizeStyle; style 1 is the default.
constexpr std::array<TSizeStyle, 4> SizeStyles = {{
    {14, 22, 30, 8, 5, 7},
    {14, 71, 96, 16, 5, 7},
    {12, 56, 76, 14, 5, 7},
    {17, 100, 135, 16, 6, 8},
}};

// Module-wide state of the mouse rules, shared by every hand control like the one mouse.
struct TClickState {
    // Tick of the previous card click, compared against the double-click interval.
    std::uint32_t LastClickTick = 0;
    // -1 means the next click cannot complete a double click by matching the index.
    int LastClickedIndex = -1;
    int LastEnteredIndex = -1;
    // Value 2 makes SetCards compare codes in order; any other value compares them sorted.
    int CompareMode = 0;
    TCardGroupGraphic::TTickSource TickSource;
};

TClickState &Clicks() {
    static TClickState state;
    return state;
}

std::uint32_t Now() {
    const TClickState &state = Clicks();
    // A source set through SetTickSource replaces the platform tick count.
    return state.TickSource ? state.TickSource() : Platform::GetTickCount();
}

QRgb ToRgb(TColor color) {
    // Splits 0x00BBGGRR: PureBlue 0x00FF0000 gives red 0, green 0, blue 255.
    return qRgb(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

// Runs EndUpdate however the update ends.
class TUpdateScope {
public:
    explicit TUpdateScope(TCardGroupGraphic &control)
        : m_control(control) {
        m_control.BeginUpdate();
    }
    ~TUpdateScope() { m_control.EndUpdate(); }
    TUpdateScope(const TUpdateScope &) = delete;
    TUpdateScope &operator=(const TUpdateScope &) = delete;

private:
    TCardGroupGraphic &m_control;
};

} // namespace

TCardGroupGraphic::TCardGroupGraphic(QWidget *parent)
    : QWidget(parent)
    , m_transparentColor(Magenta)
    , m_highlightColor(PureBlue) {
    // Mouse tracking delivers moves without a pressed button, so OnMouseMove sees those moves too.
    setMouseTracking(true);
    SetSizeStyle(DefaultSizeStyle);
}

TCardGroupGraphic::~TCardGroupGraphic() = default;

int TCardGroupGraphic::CardsCompareMode() {
    return Clicks().CompareMode;
}

void TCardGroupGraphic::SetCardsCompareMode(int mode) {
    Clicks().CompareMode = mode;
}

void TCardGroupGraphic::SetTickSource(TTickSource source) {
    Clicks().TickSource = std::move(source);
}

void TCardGroupGraphic::SetImageLoader(CardPictures::TImageLoader loader) {
    CardPictures::SetLoader(std::move(loader));
}

void TCardGroupGraphic::SetVertical(bool on) {
    m_vertical = on;
    Relayout();
}

void TCardGroupGraphic::SetTransparentColor(TColor color) {
    m_transparentColor = color;
    Relayout();
}

void TCardGroupGraphic::SetOnCompare(TCardGroupData::TCardCompareEvent handler) {
    m_data.OnCompare = std::move(handler);
    // A new handler sorts once right away; clearing it leaves the order as it is.
    if (m_data.OnCompare)
        m_data.Sort();
    Relayout();
}

void TCardGroupGraphic::SetCards(std::string_view cards) {
    const std::string current = Cards();
    if (CardsCompareMode() == 2) {
        if (cards == current)
            return;
    } else if (VestranoFunc::SortChars(cards, true) == VestranoFunc::SortChars(current, true)) {
        return;
    }
    // Holds back relayout until the scope ends, so the rebuilt hand is sorted or laid out only
    // once.
    TUpdateScope update(*this);
    Clear();
    for (const char code : cards) {
        // Codes without a shown index are skipped.
        const int index = VestranoFunc::ShownIndexOf(code);
        if (index >= 0)
            AddCard(static_cast<TCardIndex>(index));
    }
}

void TCardGroupGraphic::AddCard(TCardIndex index) {
    AddCardInfo(VestranoFunc::CardInfoOf(index, m_data.BackNumber()));
}

void TCardGroupGraphic::AddCardInfo(const TCardInfo &info) {
    m_data.Add(info);
    Relayout();
}

void TCardGroupGraphic::DeleteCards(std::string_view cards) {
    // Marks the hand so that the next card click within the double-click interval completes a
    // double click, whatever card it hits.
    m_data.SetCardsRemoved(true);
    m_data.ClaimFromLast(cards, [this](int i) { m_data.Delete(i); });
    Relayout();
}

void TCardGroupGraphic::Clear() {
    m_data.Clear();
    Relayout();
}

void TCardGroupGraphic::SetSelectedCards(std::string_view cards) {
    if (cards != SelectedCards()) {
        for (int i = 0; i < Count(); ++i)
            m_data.Item(i).Selected = false;
        m_data.ClaimFromLast(cards, [this](int i) { m_data.Item(i).Selected = true; });
    }
    // OnSelected fires even when the selection was already equal.
    Relayout();
    if (OnSelected)
        OnSelected(this);
}

void TCardGroupGraphic::HighlightCards(std::string_view cards) {
    if (cards == HighlightedCards())
        return;
    // Old highlights are cleared first, so the new set replaces them.
    for (int i = 0; i < Count(); ++i)
        m_data.Item(i).Tint = VestranoFunc::clNone;
    m_data.ClaimFromLast(cards, [this](int i) { m_data.Item(i).Tint = m_highlightColor; });
    Relayout();
}

// Prints over each substituted card (a joker) the rank it stands for in `interpretation`,
// the same cards with the jokers replaced by rank letters.
void TCardGroupGraphic::SetJokerLabels(std::string_view interpretation) {
    const std::string cards = Cards();
    if (interpretation == LabelledCards())
        return;
    // `extra` holds the letters found only in the interpretation, and `wild` holds the codes found
    // only in the hand, which are the cards being stood in for.
    const std::string extra = VestranoFunc::RemoveCards(interpretation, cards);
    std::string wild = VestranoFunc::RemoveCards(cards, interpretation);
    // Without a substitution, or when the lengths differ, the earlier labels stay as they are.
    if (extra.empty() || interpretation.size() != cards.size())
        return;
    for (int i = 0; i < Count(); ++i)
        m_data.Item(i).ShownValue = m_data.Item(i).Value;
    // Each letter goes to the first card, in list order, whose code is still in `wild` and that
    // has no label yet. Its code is then taken out, so a second card with the same code gets the
    // next letter.
    for (const char letter : extra) {
        for (int i = 0; i < Count(); ++i) {
            TCardInfo &card = m_data.Item(i);
            const size_t at = wild.find(VestranoFunc::CodeOfIndex(card.Index));
            if (at == std::string::npos || card.ShownValue != card.Value)
                continue;
            card.ShownValue = VestranoFunc::FaceValueOf(letter);
            wild.erase(at, 1);
            break;
        }
    }
    Relayout();
}

TCardInfo TCardGroupGraphic::Items(int i) const {
    // An index out of range gives an all-zero card.
    return m_data.IsIndex(i) ? m_data.Item(i) : TCardInfo{0, 0, 0, 0, 0, false, 0};
}

void TCardGroupGraphic::SetItem(int i, const TCardInfo &info) {
    // Only the stored data changes; the picture follows on the next RefreshCard, Relayout or other
    // redrawing call.
    if (m_data.IsIndex(i) && info.Index < VestranoFunc::CardCount)
        m_data.Item(i) = info;
}

// Card i is cut out of a redraw of itself and its neighbours, so that every card that
// overlaps it is drawn in its stacking order without redrawing the whole hand.
void TCardGroupGraphic::RefreshCard(int i) {
    if (m_updating > 0 || !m_data.IsIndex(i) || m_buffer.isNull())
        return;
    const TSizeStyle &style = SizeStyles[size_t(m_sizeStyle)];
    const int extent = m_vertical ? m_cardHeight : m_cardWidth;
    // Closer spacings than the style's own (the deal piles) overlap more neighbours.
    const int overlapping = m_cardSpacing > 0 ? (extent - 1) / m_cardSpacing : Count();
    const int reach = std::max(m_vertical ? style.ColumnReach : style.RowReach, overlapping);
    const QRect strip = (m_vertical ? QRect(0, i * m_cardSpacing, width(), m_cardHeight)
                                    : QRect(i * m_cardSpacing, 0, m_cardWidth, height()))
                            .intersected(m_buffer.rect());
    QPainter painter(&m_buffer);
    painter.setClipRect(strip);
    // The strip is wiped to the key colour and its cards are redrawn first to last inside the
    // clip, so later cards again cover earlier ones.
    painter.fillRect(strip, QColor::fromRgb(ToRgb(m_transparentColor)));
    DrawCards(painter, std::max(0, i - reach), std::min(Count() - 1, i + reach));
    painter.end();
    // Only this strip is copied into the display image at the next paint.
    m_displayStale |= strip;
    update(strip);
}

void TCardGroupGraphic::Sort() {
    m_data.Sort();
    Relayout();
}

void TCardGroupGraphic::SetAutoSort(bool on) {
    m_data.SetAutoSort(on);
    if (on)
        m_data.Sort();
    Relayout();
}

void TCardGroupGraphic::SetBackNumber(int back) {
    if (back == m_data.BackNumber())
        return;
    m_data.SetBackNumber(back);
    // The back comes from CardInfoOf for the new number, so Back is the only field that changes on
    // each card.
    for (int i = 0; i < Count(); ++i)
        m_data.Item(i).Back = VestranoFunc::CardInfoOf(m_data.Item(i).Index, back).Back;
    Relayout();
}

void TCardGroupGraphic::SetCardSpacing(int spacing) {
    if (spacing == m_cardSpacing)
        return;
    m_cardSpacing = spacing;
    Relayout();
}

void TCardGroupGraphic::SetSizeStyle(int style) {
    // Switching style resets the spacing to the style's own value, replacing any spacing set
    // through SetCardSpacing.
    if (style == m_sizeStyle || style < 0 || style >= int(SizeStyles.size()))
        return;
    m_sizeStyle = style;
    const TSizeStyle &geometry = SizeStyles[size_t(style)];
    m_cardSpacing = geometry.CardSpacing;
    m_cardWidth = geometry.CardWidth;
    m_cardHeight = geometry.CardHeight;
    m_raise = geometry.Raise;
    Relayout();
}

void TCardGroupGraphic::BeginUpdate() {
    ++m_updating;
}

void TCardGroupGraphic::EndUpdate() {
    // Calls nest. An EndUpdate without a matching BeginUpdate is ignored, and only the outermost
    // one sorts (Sort lays out itself) or lays out.
    if (m_updating == 0 || --m_updating > 0)
        return;
    if (AutoSort())
        Sort();
    else
        Relayout();
}

int TCardGroupGraphic::HitTest(QPoint point) const {
    // The search runs from the last card, which is drawn on top, so the topmost card under the
    // point wins.
    for (int i = Count() - 1; i >= 0; --i) {
        if (CardRect(i).contains(point))
            return i;
    }
    return -1;
}

QRect TCardGroupGraphic::CardRect(int i) const {
    // A selected card gets lift 0. In a row it sits at the top while the others are moved down by
    // the raise; in a column it is moved right by the raise.
    const int lift = m_data.IsIndex(i) && m_data.Item(i).Selected ? 0 : m_raise;
    return m_vertical ? QRect(m_raise - lift, i * m_cardSpacing, m_cardWidth, m_cardHeight)
                      : QRect(i * m_cardSpacing, lift, m_cardWidth, m_cardHeight);
}

void TCardGroupGraphic::paintEvent(QPaintEvent *) {
    if (m_buffer.isNull())
        return;
    // A new size forces a full copy from the buffer.
    if (m_display.size() != m_buffer.size()) {
        m_display = QImage(m_buffer.size(), QImage::Format_ARGB32_Premultiplied);
        m_displayStale = m_buffer.rect();
    }
    if (!m_displayStale.isEmpty()) {
        // The buffer is opaque, so its pixels are premultiplied already.
        const QRgb key = ToRgb(m_transparentColor);
        for (int y = m_displayStale.top(); y <= m_displayStale.bottom(); ++y) {
            const auto *from = reinterpret_cast<const QRgb *>(m_buffer.constScanLine(y));
            auto *to = reinterpret_cast<QRgb *>(m_display.scanLine(y));
            for (int x = m_displayStale.left(); x <= m_displayStale.right(); ++x)
                to[x] = from[x] == key ? 0 : from[x];
        }
        m_displayStale = QRect();
    }
    QPainter painter(this);
    painter.drawImage(0, 0, m_display);
}

void TCardGroupGraphic::mousePressEvent(QMouseEvent *event) {
    MouseDown(event);
    PassOnIfMissed(event, event->position().toPoint());
}

void TCardGroupGraphic::mouseMoveEvent(QMouseEvent *event) {
    MouseMove(event);
    PassOnIfMissed(event, event->position().toPoint());
}

void TCardGroupGraphic::mouseReleaseEvent(QMouseEvent *event) {
    MouseUp(event);
    PassOnIfMissed(event, event->position().toPoint());
}

// Qt delivers the second press of a double click as this event alone, as the host does:
// the double click first, then the press.
void TCardGroupGraphic::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        DblClick();
    MouseDown(event);
    PassOnIfMissed(event, event->position().toPoint());
}

void TCardGroupGraphic::wheelEvent(QWheelEvent *event) {
    PassOnIfMissed(event, event->position().toPoint());
}

void TCardGroupGraphic::MouseDown(QMouseEvent *event) {
    // OnMouseDown fires for every press, even off the cards or with selection disabled.
    if (OnMouseDown)
        OnMouseDown(this, event);
    if (!m_canSelect)
        return;
    const int k = HitTest(event->position().toPoint());
    if (k < 0)
        return;
    // A right press on a card only fires OnRightFetch and leaves the selection alone; other
    // buttons do nothing.
    if (event->button() == Qt::RightButton) {
        if (OnRightFetch)
            OnRightFetch(this);
    } else if (event->button() == Qt::LeftButton) {
        ClickCard(k);
    }
}

void TCardGroupGraphic::MouseMove(QMouseEvent *event) {
    if (OnMouseMove)
        OnMouseMove(this, event);
    // Drag selection runs only with the left button held, in multi-select mode and outside a
    // double click.
    if (!(event->buttons() & Qt::LeftButton) || m_singleSelected || !m_canMoveSelect ||
        !m_canSelect || m_inDoubleClick)
        return;
    const int k = HitTest(event->position().toPoint());
    TClickState &clicks = Clicks();
    // LastEnteredIndex keeps a card from toggling again while the pointer stays on it.
    if (k < 0 || k == clicks.LastEnteredIndex)
        return;
    clicks.LastEnteredIndex = k;
    // Each card entered is brought to the state the drag started with, so sweeping over mixed
    // cards leaves all of them alike.
    if (m_data.Item(k).Selected != m_dragState)
        Toggle(k);
    if (OnSelected)
        OnSelected(this);
}

void TCardGroupGraphic::MouseUp(QMouseEvent *) {
    // Releasing the button clears every highlight.
    if (m_canMoveSelect && m_canSelect)
        HighlightCards({});
}

void TCardGroupGraphic::DblClick() {
    // The flag stays set while OnDblClick runs, so mouse moves during the handler start no drag,
    // and the destructor clears it however the handler returns.
    struct TDoubleClickScope {
        bool &Flag;
        explicit TDoubleClickScope(bool &flag)
            : Flag(flag) {
            Flag = true;
        }
        ~TDoubleClickScope() { Flag = false; }
    } scope(m_inDoubleClick);
    if (OnDblClick)
        OnDblClick(this);
}

void TCardGroupGraphic::Relayout() {
    if (m_updating > 0)
        return;
    const int count = Count();
    // Example in a row: 3 cards, spacing 14, width 71 and raise 16 give (3 - 1) * 14 + 71 = 99
    // wide and 96 + 16 = 112 high.
    const int length = count > 0 ? (count - 1) * m_cardSpacing : 0;
    const QSize size = m_vertical
                           ? QSize(m_cardWidth + m_raise, count > 0 ? length + m_cardHeight : 0)
                           : QSize(count > 0 ? length + m_cardWidth : 0, m_cardHeight + m_raise);
    resize(size);
    // With no cards the buffer is dropped, which turns RefreshCard and paintEvent into no-ops.
    if (size.isEmpty()) {
        m_buffer = QImage();
    } else {
        if (m_buffer.size() != size)
            m_buffer = QImage(size, QImage::Format_RGB32);
        m_buffer.fill(ToRgb(m_transparentColor));
        QPainter painter(&m_buffer);
        DrawCards(painter, 0, count - 1);
    }
    m_displayStale = m_buffer.rect();
    update();
}

void TCardGroupGraphic::DrawCards(QPainter &painter, int first, int last) const {
    // Index order sets the stacking: each card covers the one before it.
    for (int i = first; i <= last; ++i) {
        const QImage picture = CardPictures::Picture(m_data.Item(i), m_sizeStyle);
        // A card without a picture leaves its place in the key colour, which shows as transparent.
        if (!picture.isNull())
            painter.drawImage(CardRect(i).topLeft(), picture);
    }
}

// A mouse event that hits no card belongs to what lies behind the hand: ignoring it lets
// Qt hand it on to the parent widget, as if the control were not there.
void TCardGroupGraphic::PassOnIfMissed(QEvent *event, QPoint point) const {
    event->setAccepted(HitTest(point) >= 0);
}

void TCardGroupGraphic::ClickCard(int k) {
    TClickState &clicks = Clicks();
    const std::uint32_t now = Now();
    const auto doubleClickTime =
        std::uint32_t(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    // Unsigned subtraction still gives the right gap when the tick count wraps. A second click
    // within the double-click interval completes a double click on the same card, or on any card
    // after a deletion.
    const bool completesDoubleClick = now - clicks.LastClickTick <= doubleClickTime &&
                                      (k == clicks.LastClickedIndex || m_data.CardsRemoved());
    // A completed double click resets the index so a third click starts afresh; after a deletion
    // no index is kept either.
    if (completesDoubleClick)
        clicks.LastClickedIndex = -1;
    else
        clicks.LastClickedIndex = m_data.CardsRemoved() ? -1 : k;
    clicks.LastClickTick = now;
    m_data.SetCardsRemoved(false);
    // A drag starts from the pressed card, whatever the last drag entered.
    clicks.LastEnteredIndex = k;
    if (completesDoubleClick) {
        // OnDblClick fires here only if the first click left its card selected.
        if (m_dragState && OnDblClick)
            OnDblClick(this);
        return;
    }
    // In single-select mode, a click on an unselected card first clears the others, so at most one
    // card stays selected; clicking the selected card just unselects it.
    if (m_singleSelected && !SelectedCards().empty() && !m_data.Item(k).Selected) {
        for (int i = 0; i < Count(); ++i)
            m_data.Item(i).Selected = false;
        Relayout();
    }
    Toggle(k);
    // The drag state is the state this click gave the card, and MouseMove copies it to every card
    // the drag enters.
    m_dragState = m_data.Item(k).Selected;
    if (OnSelected)
        OnSelected(this);
}

void TCardGroupGraphic::Toggle(int k) {
    TCardInfo &card = m_data.Item(k);
    card.Selected = !card.Selected;
    // Only the card's strip is repainted, not the whole hand.
    RefreshCard(k);
}
