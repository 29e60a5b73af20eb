/*
 * Builds the window's title strip from a fixed table of twelve picture buttons plus three labels,
 * all parented to the form except Tip. The owner then calls Place to position them for a layout
 * and SetCaption to write both caption copies. Mouse events on the title label pass through
 * eventFilter. A left press goes to BeginDrag, and the window is moved by hand only when the
 * window system did not take the move over.
 */
#include "window/TTitleStrip.h"

#include "common/Gbk.h"
#include "platform/ResourceImages.h"
#include "widgets/QtText.h"
#include "widgets/TPictureButton.h"
#include "window/TWindowLayout.h"

#include <QLabel>
#include <QMouseEvent>
#include <QWindow>

#include <string>

namespace {

struct TButtonEntry {
    const char *Name;
    const char *Picture; // "KepVestrano_TITLE" + this + "1" normal, "2" pressed, "3" over
    const char *Hint;    // UTF-8; empty for none
};

// Indexed by TButton value, so the rows must stay in the enum's order.
constexpr std::array<TButtonEntry, TTitleStrip::ButtonCount> ButtonEntries = {{
    {"PicButtonLogo", "LOGO", ""},
    {"PicButtonMain", "MAIN", ""},
    {"PicButtonSetup", "SETUP", "更改游戏设置"},
    {"PicButtonTopic", "TOPIC", "点击即可更换游戏背景"},
    {"PicButtonScreen", "SCREEN", "截取游戏屏幕"},
    {"PicButtonAdvice", "ADVICE", "游戏问题反馈"},
    {"PicButtonHelp", "HELP", "游戏帮助"},
    {"PicButtonMin", "MIN", "最小化"},
    {"PicButtonRestore", "RESTORE", "还原"},
    {"PicButtonMax", "MAX", "最大化"},
    {"PicButtonClose", "CLOSE", "关闭"},
    {"PicButtonTip", "TIP", ""},
}};

// The resource name is the fixed prefix, then the stem, then the state character; stem "MIN" with
// '2' names Min's pressed picture.
QImage TitlePicture(const char *stem, char state) {
    return Platform::ResourceImage(std::string("KepVestrano_TITLE") + stem + state);
}

// A caption copy takes no mouse events, leaving them to the widgets beneath it.
QLabel *NameLabel(QWidget *form, const char *name, const QColor &color) {
    auto *label = new QLabel(form);
    label->setObjectName(name);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setFont(QtText::FontOfPointSize(QStringLiteral("宋体"), 9));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace

// The strip's QObject parent is the form, so deleting the form deletes the strip too.
TTitleStrip::TTitleStrip(QWidget *form, QWidget *window)
    : QObject(form)
    , m_window(window)
    , m_labelTitle(new QLabel(form))
    , m_labelTitleName(NameLabel(form, "LabelTitleName", QColor(0xFF, 0xFE, 0xFA)))
    , m_labelTitleName1(NameLabel(form, "LabelTitleName1", QColor(0x06, 0x22, 0x3A))) {
    setObjectName("TitleStrip");
    m_labelTitle->setObjectName("LabelTitle");
    // Without this filter the title label's mouse events would never reach eventFilter, and the
    // window could not be dragged.
    m_labelTitle->installEventFilter(this);
    // The light caption over its dark shadow, both behind the title label.
    m_labelTitleName->lower();
    // Lowering the dark copy second puts it at the very bottom, under the light one; the layouts
    // offset it one pixel right and down, as (61, 10) against (62, 11).
    m_labelTitleName1->lower();
    for (int which = 0; which < ButtonCount; ++which) {
        const TButtonEntry &entry = ButtonEntries[size_t(which)];
        // Tip alone is parented to the window rather than the form.
        auto *button = new TPictureButton(which == Tip ? window : form);
        button->setObjectName(entry.Name);
        button->SetCommPicture(TitlePicture(entry.Picture, '1'));
        button->SetDownPicture(TitlePicture(entry.Picture, '2'));
        button->SetMovePicture(TitlePicture(entry.Picture, '3'));
        // The pressed pictures draw their own shift.
        button->SetOffsetX(0);
        button->SetOffsetY(0);
        // An empty hint leaves the button without one.
        if (*entry.Hint) {
            button->SetHint(Gbk::FromUtf8(entry.Hint));
            button->SetShowHint(true);
        }
        m_buttons[size_t(which)] = button;
    }
    // Tip starts hidden, and nothing in the strip shows it.
    m_buttons[Tip]->hide();
}

TTitleStrip::~TTitleStrip() = default;

void TTitleStrip::Place(const TWindowLayout &layout, int windowWidth) {
    // The title label spans the whole width at the strip's 38-pixel height, so a press anywhere
    // along the strip can start a drag.
    m_labelTitle->setGeometry(0, 0, windowWidth, Height);
    m_labelTitleName->move(layout.TitleName);
    m_labelTitleName1->move(layout.TitleName1);
    m_labelTitleName->show();
    m_labelTitleName1->show();
    // Restore, Max and Tip are absent, so Place leaves their positions as they are.
    const std::array<std::pair<TButton, QPoint>, 9> places = {{
        {Logo, layout.Logo},
        {Main, layout.Main},
        {Setup, layout.Setup},
        {Topic, layout.Topic},
        {Screen, layout.Screen},
        {Advice, layout.Advice},
        {Help, layout.Help},
        {Min, layout.Min},
        {Close, layout.Close},
    }};
    for (const auto &[which, at] : places)
        m_buttons[which]->move(at);
}

void TTitleStrip::SetCaption(const QString &caption) {
    for (QLabel *label : {m_labelTitleName, m_labelTitleName1}) {
        label->setText(caption);
        // adjustSize fits each label to its new text, so a longer caption is not clipped.
        label->adjustSize();
    }
}

// Pressing the title label moves the window with the mouse; a double click does nothing
// (the window has one size).
bool TTitleStrip::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_labelTitle)
        return QObject::eventFilter(watched, event);
    // The cast result is dereferenced only in the mouse cases, where the event is a QMouseEvent.
    auto *mouse = dynamic_cast<QMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton)
            BeginDrag(mouse->globalPosition().toPoint());
        // Every press is consumed, but only the left button begins a drag.
        return true;
    case QEvent::MouseMove:
        // m_dragging is true only when the window system refused the move, so a system-driven drag
        // is not moved a second time here.
        if (m_dragging && (mouse->buttons() & Qt::LeftButton))
            m_window->move(mouse->globalPosition().toPoint() - m_dragOffset);
        return true;
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        return true;
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

void TTitleStrip::BeginDrag(const QPoint &globalPosition) {
    QWindow *handle = m_window->windowHandle();
    // startSystemMove returning true hands the drag to the window system; a missing handle or a
    // refusal turns the manual drag on. A press at (300, 120) with the window at (100, 100) gives
    // offset (200, 20), so the mouse at (350, 150) puts the window at (150, 130).
    m_dragging = !(handle && handle->startSystemMove());
    m_dragOffset = globalPosition - m_window->pos();
}
