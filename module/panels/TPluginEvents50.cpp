/*
 * Shows a server announcement on the shared frame. ShowEvent cuts the text into fields with
 * FieldOf at each "@$". It fills the read-only memo, the title, the details button's caption and
 * the stored address, and raises the panel. The details button opens the stored address; the hide
 * and close buttons only hide the panel. LayOut places the two buttons as a pair, the close button
 * in its corner and the memo inside its four spaces.
 */
#include "panels/TPluginEvents50.h"

#include "common/CommonFunctions.h"
#include "common/Gbk.h"
#include "widgets/QtText.h"
#include "widgets/TLovelyTextBtn.h"

#include <QPlainTextEdit>

namespace {

constexpr int InitialWidth = 250;
constexpr int InitialHeight = 200;
constexpr std::string_view FieldSeparator = "@$";

// Positions of the fields in the text, as FieldOf counts them.
enum TEventField { efMemo = 1, efCaption = 2, efButton = 3, efAddress = 4 };

} // namespace

TPluginEvents50::TPluginEvents50(QWidget *parent)
    : TCustomPluginEvents(parent)
    , TPluginPanelFrame(
          this, {.TitleHeight = 30, .ButtonBottomSpace = 8, .CloseTop = 6, .CloseRight = 10})
    , m_details(AddTextButton("活动详情"_gbk))
    , m_hide(AddTextButton("关闭"_gbk))
    , m_memo(new QPlainTextEdit(this)) {
    setObjectName("PluginEvents501");
    SetCaption(QtText::FromGbk("游戏活动"_gbk));
    m_memo->setReadOnly(true);
    m_memo->setFrameShape(QFrame::NoFrame);
    SetMemoColor(QColor::fromRgb(SkinBodyColor));
    m_details->OnClick = [this](TLovelyButton *) {
        // Opens whatever the last ShowEvent or SetEventsAddress stored; the frame converts it from
        // GBK.
        OpenWebAddress(m_eventsAddress);
    };
    m_hide->OnClick = [this](TLovelyButton *) {
        hide();
    };
    CloseButton()->OnClick = [this](TLovelyButton *) {
        hide();
    };
    resize(InitialWidth, InitialHeight);
    LayOut();
}

TPluginEvents50::~TPluginEvents50() = default;

void TPluginEvents50::ShowEvent(const std::string &text) {
    TCustomPluginEvents::ShowEvent(text);
    raise();
    m_memo->clear();
    m_memo->appendPlainText(QtText::FromGbk(FieldOf(text, efMemo, FieldSeparator)));
    SetCaption(QtText::FromGbk(FieldOf(text, efCaption, FieldSeparator)));
    // Text buttons take GBK captions, unlike the panel's title, which is converted first.
    m_details->SetCaption(FieldOf(text, efButton, FieldSeparator));
    m_eventsAddress = FieldOf(text, efAddress, FieldSeparator);
}

void TPluginEvents50::SetMemoSpaces(int left, int top, int right, int bottom) {
    m_memoLeft = left;
    m_memoTop = top;
    m_memoRight = right;
    m_memoBottom = bottom;
    LayOut();
}

QColor TPluginEvents50::MemoColor() const {
    return m_memo->palette().color(QPalette::Base);
}

void TPluginEvents50::SetMemoColor(const QColor &color) {
    QPalette palette = m_memo->palette();
    palette.setColor(QPalette::Base, color);
    m_memo->setPalette(palette);
}

void TPluginEvents50::LayOut() {
    PlaceButtonPair(m_details, m_hide);
    PlaceCloseButton();
    // At the initial 250 × 200 with the default spaces, the memo is 230 × 124 at (10, 36).
    m_memo->setGeometry(m_memoLeft, m_memoTop, width() - m_memoLeft - m_memoRight,
                        height() - m_memoTop - m_memoBottom);
    update();
}

void TPluginEvents50::resizeEvent(QResizeEvent *event) {
    TCustomPluginEvents::resizeEvent(event);
    LayOut();
}
