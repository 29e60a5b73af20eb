/*
 * Wraps the window's option boxes in the shared frame and hands each step to the window's
 * callbacks. ShowOptions records the focused widget and asks for the boxes to be filled. OK
 * applies them and hides the panel. Cancel and close ask for the tried-out values to be put back
 * and hide it.
 */
#include "panels/TPluginOption50.h"

#include "common/Gbk.h"
#include "widgets/QtText.h"
#include "widgets/TLovelyTextBtn.h"

namespace {

constexpr int InitialWidth = 250;
constexpr int InitialHeight = 200;

} // namespace

TPluginOption50::TPluginOption50(QWidget *parent)
    : TCustomPluginOption(parent)
    , TPluginPanelFrame(
          this, {.TitleHeight = 30, .ButtonBottomSpace = 8, .CloseTop = 6, .CloseRight = 10})
    , m_ok(AddTextButton("确定"_gbk))
    , m_cancel(AddTextButton("取消"_gbk)) {
    setObjectName("PluginOption501");
    SetCaption(QtText::FromGbk("游戏设置"_gbk));
    m_ok->OnClick = [this](TLovelyButton *) {
        AcceptOptions();
        // Done in the button's handler rather than in AcceptOptions, so a call to AcceptOptions
        // from elsewhere leaves the focus alone.
        GiveFocusBack();
    };
    m_cancel->OnClick = [this](TLovelyButton *) {
        Cancel();
    };
    CloseButton()->OnClick = [this](TLovelyButton *) {
        Cancel();
    };
    resize(InitialWidth, InitialHeight);
    LayOut();
}

TPluginOption50::~TPluginOption50() = default;

void TPluginOption50::ShowOptions() {
    // Recorded before the window fills the boxes and the base shows the panel.
    RememberFocus();
    if (OnConfigOption)
        OnConfigOption(this);
    TCustomPluginOption::ShowOptions();
}

void TPluginOption50::AcceptOptions() {
    if (OnAcceptOption)
        OnAcceptOption(this);
    hide();
    TCustomPluginOption::AcceptOptions();
}

void TPluginOption50::Cancel() {
    if (OnNoChange)
        OnNoChange(this);
    hide();
    GiveFocusBack();
}

void TPluginOption50::LayOut() {
    PlaceButtonPair(m_ok, m_cancel);
    PlaceCloseButton();
    update();
}

void TPluginOption50::resizeEvent(QResizeEvent *event) {
    TCustomPluginOption::resizeEvent(event);
    LayOut();
}
