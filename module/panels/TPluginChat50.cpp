/*
 * Runs the chat panel: a TChatTextView for received lines, an editable combo box whose items are
 * the sent-line history, and four image buttons. AddLine turns a sender and GBK text into a
 * prefixed, coloured line. Enter and the say button go through SendTyped, which trims,
 * rate-limits, checks muting and repeats, hands the text to Say, and moves it to the top of the
 * history. Every key or button send runs inside Guarded, so std::exceptions stop at the panel. The
 * emoticon picker popup is built on first use and reused; its picture view shows the same emotion
 * images as the view.
 */
#include "panels/TPluginChat50.h"

#include "common/Emoticons.h"
#include "common/Gbk.h"
#include "panels/TChatTextView.h"
#include "platform/TickCount.h"
#include "plugin/TCustomPluginShare.h"
#include "widgets/QtText.h"
#include "widgets/TImageList.h"
#include "widgets/TLovelyButton.h"
#include "widgets/TPictureView.h"
#include "widgets/TPopupBox.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <array>
#include <cstdlib>
#include <exception>

namespace {

using Share = TCustomPluginShare;

// Times of the last line sent with the button and with the Enter key, kept while the
// module is loaded, across tables.
std::array<uint32_t, 2> LastSendTicks{};

constexpr int PreviewSize = 32;

// The colours of a line in the light scheme (0) and the dark one (1).
struct TLineColors {
    // Colours are 0xRRGGBB; QColor::fromRgb ignores the missing alpha and makes them opaque.
    QRgb Light;
    QRgb Dark;
};

struct TLineKind {
    // Compared with a sender's low 32 bits; values not listed here, such as 3 to 5, count as user
    // ids.
    int32_t Kind;
    const char *Format; // UTF-8; "%1" stands for the text
    TLineColors Colors;
};

// Kinds carry their own prefix format and colours; any other sender is a user whose line AddLine
// builds itself.
constexpr std::array LineKinds = {
    TLineKind{0, "[系统消息]: %1", {0x0000FF, 0x0000FF}},
    TLineKind{1, "%1", {0xFF0000, 0xFF8040}},
    TLineKind{2, "[管理员]: %1", {0x008000, 0xFFFF00}},
    TLineKind{6, "%1", {0x0000FF, 0xFF8040}},
    TLineKind{7, "[提示]：%1", {0x800000, 0x800000}},
    TLineKind{8, "%1", {0x808080, 0xA8A8A8}},
    TLineKind{9, "%1", {0xC0C0C0, 0xC0C0C0}},
    TLineKind{10, "%1", {0x008080, 0x004080}},
    TLineKind{11, "%1", {0x008000, 0xFFFF00}},
};

// The same colours as kind 2, used for lines sent by an administrator user.
constexpr TLineColors AdministratorColors{0x008000, 0xFFFF00};
constexpr QRgb DarkPlayerColor = 0xE8E8E8;
constexpr QRgb ActionColor = 0x800000;
// A line containing this byte is shown as an action: its first byte is dropped and it takes
// ActionColor or, for an administrator in the light scheme, the administrator colour.
constexpr char Bell = '\a';

// Only the low 32 bits of a sender tell a line kind from a user id.
const TLineKind *LineKindOf(int64_t sender) {
    // A sender of 0x100000002 truncates to 2 and so takes kind 2's administrator format.
    const auto low = static_cast<int32_t>(sender);
    for (const auto &kind : LineKinds)
        if (kind.Kind == low)
            return &kind;
    return nullptr;
}

// The text without the blanks and control characters around it.
QString Trimmed(const QString &text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    // Every character up to U+0020 counts as blank, so "\t hi \n" gives "hi" and an all-blank text
    // gives an empty string.
    while (first < last && text[first].unicode() <= u' ')
        ++first;
    while (last > first && text[last - 1].unicode() <= u' ')
        --last;
    return text.mid(first, last - first);
}

} // namespace

TPluginChat50::TPluginChat50(QWidget *parent)
    : TCustomPluginChat(parent)
    , m_view(new TChatTextView(this))
    , m_input(new QComboBox(this))
    , m_comboxPanel(new QWidget(this))
    , m_comboxPicture(new QLabel(m_comboxPanel))
    , m_emotionButton(new TLovelyButton(this))
    , m_actionButton(new TLovelyButton(this))
    , m_shoutButton(new TLovelyButton(this))
    , m_sayButton(new TLovelyButton(this)) {
    setObjectName("PluginChat501");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);

    m_input->setEditable(true);
    m_input->setFrame(false);
    // Without a completer, typing is not completed from the history items.
    m_input->setCompleter(nullptr);
    // The combo box never adds items on its own; RememberInHistory alone manages them.
    m_input->setInsertPolicy(QComboBox::NoInsert);
    m_input->setMaxVisibleItems(DropDownRows);
    m_input->lineEdit()->setMaxLength(MaxInputCharacters);
    // The filter catches Enter for sending and focus loss for closing the picker.
    m_input->lineEdit()->installEventFilter(this);

    m_comboxPanel->resize(ComboxImageWidth, ComboxImageHeight);
    m_comboxPicture->resize(ComboxImageWidth, ComboxImageHeight);
    // Clicking the picture over the input's right end opens the history list.
    m_comboxPicture->installEventFilter(this);

    m_emotionButton->SetHint("表情"_gbk);
    m_actionButton->SetHint("特定动作"_gbk);
    m_shoutButton->SetHint("大厅广播"_gbk);
    for (auto *button : {m_emotionButton, m_actionButton, m_shoutButton, m_sayButton}) {
        button->SetShowHint(true);
        // All four buttons share one handler, which tells them apart by sender.
        button->OnClick = [this](TLovelyButton *sender) {
            ButtonClick(sender);
        };
    }
    resize(InitialWidth, InitialHeight);
    LayOut();
}

TPluginChat50::~TPluginChat50() = default;

// ---- Contract ----------------------------------------------------------------------

void TPluginChat50::SetLocked(bool flag) {
    // Setting the current value again changes nothing.
    if (flag == Locked())
        return;
    TCustomPluginChat::SetLocked(flag);
    for (auto *button : {m_emotionButton, m_actionButton, m_shoutButton, m_sayButton})
        button->setEnabled(!flag);
}

void TPluginChat50::AddLine(const std::string &text, int64_t kind) {
    // Font colour type 1 selects the dark colour set; any other value selects the light one.
    const bool dark = m_fontColorType == 1;
    const QColor plain = m_view->palette().color(QPalette::Text);
    QString line;
    QColor color;
    if (const TLineKind *lineKind = LineKindOf(kind)) {
        line = QString::fromUtf8(lineKind->Format).arg(QtText::FromGbk(text));
        color = QColor::fromRgb(dark ? lineKind->Colors.Dark : lineKind->Colors.Light);
    } else {
        auto *hub = PluginShare();
        const bool administrator = hub && hub->IsAdministrator(kind);
        if (text.find(Bell) != std::string::npos) {
            // Drops only the first byte, so the bell is removed when it leads the text.
            line = QtText::FromGbk(std::string_view(text).substr(1));
            color =
                QColor::fromRgb(administrator && !dark ? AdministratorColors.Light : ActionColor);
        } else {
            const QString name =
                hub ? QtText::FromGbk(hub->UserDisplayName(kind)) : QString::number(kind);
            const QString said = name + u'：' + QtText::FromGbk(text);
            if (administrator) {
                color =
                    QColor::fromRgb(dark ? AdministratorColors.Dark : AdministratorColors.Light);
                // In the dark scheme, administrators are told apart by colour alone, without the
                // prefix.
                line = dark ? said : QStringLiteral("[管理员]") + said;
            } else {
                // Ordinary users in the light scheme use the view's own text colour.
                color = dark ? QColor::fromRgb(DarkPlayerColor) : plain;
                line = said;
            }
        }
    }
    m_view->AppendLine(line, QtText::FontOfPointSize(font().family(), LinePointSize), color);
}

void TPluginChat50::InsertText(const std::string &text, bool keepSelection) {
    QLineEdit *edit = m_input->lineEdit();
    // Selecting everything first makes the inserted text replace the whole input.
    if (!keepSelection)
        edit->selectAll();
    edit->insert(QtText::FromGbk(text));
    m_input->setFocus();
}

void TPluginChat50::Initialize() {
    const QString typed = m_input->currentText();
    // clear() also empties the edit text, so the typed text is saved and put back; only the
    // history is dropped.
    m_input->clear();
    m_input->setEditText(typed);
}

QStringList TPluginChat50::History() const {
    QStringList items;
    for (int i = 0; i < m_input->count(); ++i)
        items << m_input->itemText(i);
    return items;
}

// ---- Looks and layout ----------------------------------------------------------------

void TPluginChat50::SetButtonEmotionImages(TImageList *images) {
    m_emotionButton->SetImages(images);
    // LayOut re-places the buttons from their current sizes.
    LayOut();
}
void TPluginChat50::SetButtonActionImages(TImageList *images) {
    m_actionButton->SetImages(images);
    LayOut();
}
void TPluginChat50::SetButtonShoutImages(TImageList *images) {
    m_shoutButton->SetImages(images);
    LayOut();
}
void TPluginChat50::SetButtonSayImages(TImageList *images) {
    m_sayButton->SetImages(images);
    LayOut();
}
void TPluginChat50::SetButtonEmotionStartIndex(int index) {
    m_emotionButton->SetStartIndex(index);
}
void TPluginChat50::SetButtonActionStartIndex(int index) {
    m_actionButton->SetStartIndex(index);
}
void TPluginChat50::SetButtonShoutStartIndex(int index) {
    m_shoutButton->SetStartIndex(index);
}
void TPluginChat50::SetButtonSayStartIndex(int index) {
    m_sayButton->SetStartIndex(index);
}

QColor TPluginChat50::ViewColor() const {
    return m_view->palette().color(QPalette::Base);
}

void TPluginChat50::SetViewColor(const QColor &color) {
    QPalette palette = m_view->palette();
    palette.setColor(QPalette::Base, color);
    m_view->setPalette(palette);
}

QColor TPluginChat50::InputColor() const {
    return m_input->palette().color(QPalette::Base);
}

void TPluginChat50::SetInputColor(const QColor &color) {
    QPalette palette = m_input->palette();
    palette.setColor(QPalette::Base, color);
    m_input->setPalette(palette);
    m_input->lineEdit()->setPalette(palette);
}

void TPluginChat50::SetComboxImage(const QImage &image) {
    // A null image is ignored and the previous picture stays.
    if (image.isNull())
        return;
    m_comboxImage = image;
    m_comboxPicture->setPixmap(QPixmap::fromImage(image));
}

void TPluginChat50::SetEmotionImages(TImageList *images) {
    m_emotionImages = images;
    m_view->SetEmotionImages(images);
    // The picture view exists only once the picker has been shown.
    if (m_pictureView)
        m_pictureView->SetImages(images);
}

// `space` is one of the panel's margin members; layout is redone after each change.
void TPluginChat50::SetSpace(int &space, int value) {
    space = value;
    LayOut();
}

void TPluginChat50::resizeEvent(QResizeEvent *event) {
    TCustomPluginChat::resizeEvent(event);
    LayOut();
}

void TPluginChat50::LayOut() {
    const int w = width();
    const int h = height();
    // The view fills the panel minus its four margins, and the input sits m_inputBottom above the
    // bottom edge.
    m_view->setGeometry(m_viewLeft, m_viewTop, w - m_viewLeft - m_viewRight,
                        h - m_viewTop - m_viewBottom);
    const QRect input(m_inputLeft, h - m_inputHeight - m_inputBottom,
                      w - m_inputLeft - m_inputRight, m_inputHeight);
    m_input->setGeometry(input);
    // The picture panel covers the input's right end and is raised so it stays above the combo
    // box.
    m_comboxPanel->move(input.right() + 1 - ComboxImageWidth, input.top());
    m_comboxPanel->raise();
    const std::array<std::tuple<TLovelyButton *, int, int>, 4> buttons = {{
        {m_emotionButton, m_emotionRight, m_emotionBottom},
        {m_actionButton, m_actionRight, m_actionBottom},
        {m_shoutButton, m_shoutRight, m_shoutBottom},
        {m_sayButton, m_sayRight, m_sayBottom},
    }};
    for (const auto &[button, right, bottom] : buttons)
        button->move(w - button->width() - right, h - button->height() - bottom);
}

// ---- Input -------------------------------------------------------------------------

bool TPluginChat50::event(QEvent *event) {
    // A panel given a window shows the newest line once the window has laid it out.
    if (event->type() == QEvent::ParentChange)
        QMetaObject::invokeMethod(m_view, &TChatTextView::ScrollToEnd, Qt::QueuedConnection);
    return TCustomPluginChat::event(event);
}

void TPluginChat50::focusInEvent(QFocusEvent *event) {
    TCustomPluginChat::focusInEvent(event);
    // Focus given to the panel goes on to the input.
    m_input->setFocus();
}

bool TPluginChat50::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_input->lineEdit()) {
        if (event->type() == QEvent::KeyPress) {
            const auto key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (!Locked())
                    Guarded([this] { SendTyped(TSendMeans::Enter); });
                // Enter is always consumed, even when locked, so the combo box never acts on it.
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && m_popupBox) {
            // The emoticon picker closes whenever the input loses focus.
            m_popupBox->CloseUp();
        }
    } else if (watched == m_comboxPicture && event->type() == QEvent::MouseButtonPress) {
        m_input->setFocus();
        m_input->showPopup();
        return true;
    }
    return TCustomPluginChat::eventFilter(watched, event);
}

// Nothing thrown by the hub (a hall that refused a request) may unwind into Qt's event
// loop: it ends the send, and the input keeps what was typed.
void TPluginChat50::Guarded(const std::function<void()> &work) {
    // Only std::exception is caught; anything else still propagates.
    try {
        work();
    } catch (const std::exception &) {
    }
}

void TPluginChat50::ButtonClick(TLovelyButton *sender) {
    Guarded([this, sender] {
        if (sender == m_sayButton)
            SendTyped(TSendMeans::Button);
        else if (sender == m_shoutButton)
            SendShoutText();
        else if (sender == m_actionButton)
            ShowActions();
        else if (sender == m_emotionButton)
            ShowEmoticonPicker();
    });
}

bool TPluginChat50::OwnIsMuted() const {
    const auto *hub = PluginShare();
    // False without a hub, so sending is then never refused as muted.
    return hub && hub->IsMuted(hub->OwnUserId());
}

void TPluginChat50::ShowRefusal(const std::string &text) {
    if (auto *hub = PluginShare())
        hub->ShowNotice(false, text);
}

void TPluginChat50::SendTyped(TSendMeans means) {
    const QString text = Trimmed(m_input->currentText());
    if (text.isEmpty())
        return;
    uint32_t &last = LastSendTicks[means == TSendMeans::Button ? 0 : 1];
    const uint32_t now = Platform::GetTickCount();
    // The absolute difference gives a positive gap even when the tick count is below the stored
    // one. The first send compares with 0, so the gap is the current tick count.
    const auto elapsed = static_cast<uint32_t>(std::llabs(int64_t(now) - int64_t(last)));
    // Sends too close to the previous one by the same means are dropped silently and keep the
    // input.
    if (elapsed <= MinSendIntervalMs)
        return;
    if (OwnIsMuted())
        return ShowRefusal("您已被管理员禁言"_gbk);
    // A repeat is the trimmed text equal to the newest history item within RepeatIntervalMs of the
    // last send.
    if (elapsed <= RepeatIntervalMs && m_input->count() > 0 && m_input->itemText(0) == text)
        return ShowRefusal("3秒内不能发重复消息!"_gbk);
    Say(QtText::ToGbk(text));
    // Refused by the hub or not, the line is the player's latest.
    RememberInHistory(text);
    m_input->setEditText(QString());
    // The time is stored only after a send goes through; a throwing Say leaves it and the input
    // unchanged.
    last = now;
}

void TPluginChat50::RememberInHistory(const QString &text) {
    // MatchFixedString matches without regard to case: with "Hi" at position 2, sending "hi" moves
    // "Hi" to the top in its old spelling. A match already at the top leaves the history as it is.
    const int found = m_input->findText(text, Qt::MatchFixedString);
    if (found == 0)
        return;
    QString entry = text;
    if (found > 0) {
        entry = m_input->itemText(found);
        m_input->removeItem(found);
    }
    m_input->insertItem(0, entry);
    // The oldest items are dropped once the history exceeds MaxHistory.
    while (m_input->count() > MaxHistory)
        m_input->removeItem(m_input->count() - 1);
}

void TPluginChat50::SendShoutText() {
    if (OwnIsMuted())
        return ShowRefusal("您已被管理员禁言"_gbk);
    auto *hub = PluginShare();
    // Shouts skip trimming and the interval checks, and the input is cleared only when the hub
    // returns 0.
    if (hub && hub->SendShout(QtText::ToGbk(m_input->currentText())) == 0)
        m_input->setEditText(QString());
}

// ---- Emoticon picker ---------------------------------------------------------------

void TPluginChat50::ShowEmoticonPicker() {
    m_input->setFocus();
    // The popup and picture view are built once; the later settings below are reapplied on every
    // show.
    if (!m_popupBox) {
        m_popupBox = new TPopupBox(this);
        m_pictureView = new TPictureView;
        m_pictureView->SetImages(m_emotionImages);
        m_pictureView->SetPreviewSize(PreviewSize);
        m_pictureView->OnHint = [](int index) {
            // Indexes past the known emoticons get no hint, and selecting one inserts nothing.
            return index < Emoticons::Count ? Emoticons::Names()[size_t(index)] : std::string();
        };
        m_pictureView->OnSelect = [this](TPictureView *, int index) {
            if (index < Emoticons::Count)
                m_input->lineEdit()->insert(QString::fromLatin1(Emoticons::Code(index)));
        };
        m_popupBox->SetContent(m_pictureView);
    }
    m_pictureView->SetColumns(m_pictureCols);
    m_pictureView->SetRows(m_pictureRows);
    m_pictureView->SetSpace(m_pictureSpace);
    const QSize cell = m_emotionImages ? m_emotionImages->ImageSize() : QSize();
    // With 24-pixel cells, 10 columns and space 1, the width is 24 * (1 + 10) = 264. Without
    // images the cell size is empty, so the size is zero.
    m_pictureView->resize(cell.width() * (m_pictureSpace + m_pictureCols),
                          cell.height() * (m_pictureSpace + m_pictureRows));
    const QPoint inputTopRight = m_input->mapToGlobal(QPoint(m_input->width(), 0));
    // The picker's bottom edge sits on the input's top edge, and its right edge is at the input's
    // right end moved right by the view's width minus the input's.
    m_popupBox->Popup(
        QPoint(inputTopRight.x() - m_pictureView->width() + (m_view->width() - m_input->width()),
               inputTopRight.y() - m_pictureView->height()));
}
