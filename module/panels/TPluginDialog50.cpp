/*
 * Shows the table's questions on the shared panel frame. The base dialog class keeps the kind,
 * text, items, picture and life; each override here passes the value up first, then mirrors it
 * into the button captions, the choice list or a new layout. Kind 0 shows a centred OK. Kinds 1
 * and 2 put OK and cancel side by side, and kind 2 also shows the list. A higher kind keeps OK
 * where it is across. Every answer, whether from the buttons, Enter, Escape or a double click,
 * goes through SetModalResult, and the text is painted by hand, one centred line per line break.
 */
#include "panels/TPluginDialog50.h"

#include "common/Gbk.h"
#include "widgets/QtText.h"
#include "widgets/TLovelyButton.h"
#include "widgets/TLovelyTextBtn.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr int InitialWidth = 300;
constexpr int InitialHeight = 150;

// Enter and Escape answer in the list as they do on the panel.
class AnsweringList final : public QListWidget {
public:
    // The callback is the dialog's SetModalResult, so Return and keypad Enter answer OK and Escape
    // answers cancel. Every other key keeps the list's own handling, such as moving the current
    // row.
    AnsweringList(QWidget *parent, std::function<void(int)> answer)
        : QListWidget(parent)
        , m_answer(std::move(answer)) {}

protected:
    void keyPressEvent(QKeyEvent *event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            m_answer(TCustomPluginDialog::drOk);
        else if (event->key() == Qt::Key_Escape)
            m_answer(TCustomPluginDialog::drCancel);
        else
            QListWidget::keyPressEvent(event);
    }

private:
    std::function<void(int)> m_answer;
};

} // namespace

// Members are built after both bases, so AddTextButton already has the frame. m_ok is added first,
// which makes it the button whose height ButtonTop measures.
TPluginDialog50::TPluginDialog50(QWidget *parent)
    : TCustomPluginDialog(parent)
    , TPluginPanelFrame(
          this, {.TitleHeight = 24, .ButtonBottomSpace = 10, .CloseTop = 3, .CloseRight = 3})
    , m_ok(AddTextButton("确定"_gbk))
    , m_cancel(AddTextButton("取消"_gbk)) {
    setObjectName("PluginDialog501");
    m_ok->OnClick = [this](TLovelyButton *) {
        SetModalResult(drOk);
    };
    m_cancel->OnClick = [this](TLovelyButton *) {
        SetModalResult(drCancel);
    };
    CloseButton()->OnClick = [this](TLovelyButton *) {
        SetModalResult(drClosed);
    };
    m_list = new AnsweringList(this, [this](int result) { SetModalResult(result); });
    m_list->setFrameShape(QFrame::NoFrame);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { SetModalResult(drOk); });
    // Needs m_list, so it must come after the list is created; the list takes the default skin's
    // body colour.
    SetSelectColor(QColor::fromRgb(SkinBodyColor));
    resize(InitialWidth, InitialHeight);
    // The panel is hidden, and Qt holds back resize events for hidden widgets, so the first layout
    // is run here directly.
    LayOut();
}

TPluginDialog50::~TPluginDialog50() = default;

// A message counts down towards OK, a question towards cancel; either way running out
// of time answers 0.
void TPluginDialog50::SetLife(int remaining) {
    TCustomPluginDialog::SetLife(remaining);
    // Only the count-down button changes. With kind 0 and 5 left, OK reads 确定(5); at 0 or below it
    // goes back to the bare caption. SetKind clears what a previous kind left behind.
    TLovelyTextBtn *button = Kind() == 0 ? m_ok : m_cancel;
    const std::string caption = Kind() == 0 ? "确定"_gbk : "取消"_gbk;
    button->SetCaption(remaining > 0 ? caption + "(" + std::to_string(remaining) + ")" : caption);
}

void TPluginDialog50::SetPicture(const QImage &picture) {
    TCustomPluginDialog::SetPicture(picture);
    // Only grows: a 300 × 150 panel and a 400 × 100 picture give 400 × 150.
    resize(std::max(width(), picture.width()), std::max(height(), picture.height()));
    LayOut();
}

void TPluginDialog50::SetKind(uint8_t kind) {
    TCustomPluginDialog::SetKind(kind);
    m_ok->SetCaption("确定"_gbk);
    m_cancel->SetCaption("取消"_gbk);
    LayOut();
}

void TPluginDialog50::SetText(const std::string &text) {
    TCustomPluginDialog::SetText(text);
    update();
}

int TPluginDialog50::SelectedIndex() {
    return m_list->currentRow();
}

void TPluginDialog50::SetSelectedIndex(int index) {
    m_list->setCurrentRow(index);
}

void TPluginDialog50::SetItems(const std::optional<std::vector<std::string>> &items) {
    TCustomPluginDialog::SetItems(items);
    m_list->clear();
    // Refilled from the base's stored Items(), converted from GBK, rather than from the argument.
    for (const auto &item : Items())
        m_list->addItem(QtText::FromGbk(item));
    // The first row starts as current, so Enter at once answers with a choice.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

void TPluginDialog50::SetSelectSpaces(int left, int top, int right, int bottom) {
    m_selectLeft = left;
    m_selectTop = top;
    m_selectRight = right;
    m_selectBottom = bottom;
    LayOut();
}

QColor TPluginDialog50::SelectColor() const {
    return m_list->palette().color(QPalette::Base);
}

void TPluginDialog50::SetSelectColor(const QColor &color) {
    QPalette palette = m_list->palette();
    palette.setColor(QPalette::Base, color);
    m_list->setPalette(palette);
}

void TPluginDialog50::LayOut() {
    const int w = width();
    const int okWidth = m_ok->width();
    const int buttonTop = ButtonTop();

    m_list->setVisible(Kind() == 2);
    const int listLeft = m_selectLeft;
    const int listTop = TitleHeight() + m_selectTop;
    // The list is placed even while hidden. With the default spaces 9, 4, 9 and 5, a width of 300,
    // a title of 24 and the button row at 120, it sits at (9, 28) with a size of 277 × 87.
    m_list->setGeometry(listLeft, listTop, w - listLeft - m_selectRight - 5,
                        buttonTop - listTop - m_selectBottom);

    m_cancel->setVisible(Kind() == 1 || Kind() == 2);
    PlaceCloseButton();
    if (Kind() == 0)
        m_ok->move((w - okWidth) / 2, buttonTop);
    else if (Kind() <= 2)
        PlaceButtonPair(m_ok, m_cancel);
    else
        m_ok->move(m_ok->x(), buttonTop);
    RebuildBackground();
    update();
}

QRect TPluginDialog50::TextArea() const {
    // Both corners are inclusive points, hence the -1 at the right edge and above the button row.
    return QRect(QPoint(m_selectLeft, TitleHeight()),
                 QPoint(width() - m_selectRight - 1, ButtonTop() - 1));
}

QRect TPluginDialog50::TextLineRect(int line, int lines) const {
    // Lines are spread around the area's centre. For 3 lines the offsets are -16, 0 and 16; for 2
    // lines they are -8 and 8. Each line is drawn centred in its shifted area.
    return TextArea().translated(0, LineSpacing * line - LineSpacing / 2 * (lines - 1));
}

void TPluginDialog50::resizeEvent(QResizeEvent *event) {
    TCustomPluginDialog::resizeEvent(event);
    LayOut();
}

void TPluginDialog50::paintEvent(QPaintEvent *event) {
    TCustomPluginDialog::paintEvent(event);
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(Qt::black);
    // \r\n is tried first, so a CRLF pair counts as one break and not as an empty line between
    // two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    const QStringList lines = QtText::FromGbk(Text()).split(lineBreak);
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(TextLineRect(i, static_cast<int>(lines.size())),
                         Qt::AlignCenter | Qt::TextSingleLine, lines[i]);
}
