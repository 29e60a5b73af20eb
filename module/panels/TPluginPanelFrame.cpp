/*
 * Supplies the parts the plugin panels share. The constructor loads the button and close picture
 * strips, makes the close button, gives the panel a generated default skin and title settings, and
 * leaves it hidden. Text buttons are registered through AddTextButton, so the picture and spacing
 * setters can push a new value into every registered button and then run the panel's LayOut.
 * RememberFocus and GiveFocusBack work as a pair around a guarded pointer to the widget that had
 * the focus before the panel.
 */
#include "panels/TPluginPanelFrame.h"

#include "platform/ResourceImages.h"
#include "platform/ShellOpen.h"
#include "widgets/QtText.h"
#include "widgets/TImageList.h"
#include "widgets/TLovelyButton.h"
#include "widgets/TLovelyPanel.h"
#include "widgets/TLovelyTextBtn.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QUrl>

namespace {

constexpr int ButtonStates = 4;
constexpr int TitleLeft = 50;
constexpr QRgb TitleColor = 0xFFFFFFFF;
constexpr QRgb TitleShadowColor = 0xFF0A1883;
constexpr int SkinWidth = 48;
constexpr int SkinBodyHeight = 24;

// The skin used until the window gives the panel a picture of its own: a light body
// under a blue title strip, framed in the title's shadow colour, stretched from its
// centre like any skin.
QImage DefaultSkin(int titleHeight) {
    QImage skin(SkinWidth, titleHeight + SkinBodyHeight, QImage::Format_ARGB32_Premultiplied);
    skin.fill(QColor::fromRgb(TPluginPanelFrame::SkinBodyColor));
    QPainter painter(&skin);
    QLinearGradient title(0, 0, 0, titleHeight);
    title.setColorAt(0, QColor(0x4A, 0x7C, 0xD0));
    title.setColorAt(1, QColor(0x1E, 0x46, 0x9A));
    painter.fillRect(QRect(0, 0, SkinWidth, titleHeight), title);
    painter.setPen(QColor::fromRgb(TitleShadowColor));
    // A one-pixel pen covers one pixel more than the rectangle's size to the right and below, so
    // the rectangle is shrunk to keep the frame inside the image.
    painter.drawRect(skin.rect().adjusted(0, 0, -1, -1));
    return skin;
}

} // namespace

// Only the TLovelyPanel part of the panel is used, so the frame can be built while the panel's own
// class is still being constructed. Both picture lists are children of the panel.
TPluginPanelFrame::TPluginPanelFrame(TLovelyPanel *panel, const TFrameMetrics &metrics)
    : m_panel(panel)
    , m_buttonImages(new TImageList(panel))
    , m_closeImages(new TImageList(panel))
    , m_buttonBottomSpace(metrics.ButtonBottomSpace)
    , m_closeTop(metrics.CloseTop)
    , m_closeRight(metrics.CloseRight)
    , m_close(new TLovelyButton(panel)) {
    m_buttonImages->AddStrip(Platform::ResourceImage("KepVestrano_LISTBUTTON"), ButtonStates);
    m_closeImages->AddStrip(Platform::ResourceImage("KepVestrano_LISTCLOSE"), ButtonStates);
    m_close->SetImages(m_closeImages);

    const QImage skin = DefaultSkin(metrics.TitleHeight);
    panel->SetPicture(skin);
    panel->SetCenterX(skin.width() / 2);
    // The centre sits in the middle of the body: a 24-pixel title gives a 48 × 48 skin with its
    // centre at (24, 36).
    panel->SetCenterY(metrics.TitleHeight + SkinBodyHeight / 2);
    panel->SetTitleHeight(metrics.TitleHeight);
    panel->SetTitleLeft(TitleLeft);
    panel->SetTitleColor(QColor::fromRgb(TitleColor));
    panel->SetTitleShadowColor(QColor::fromRgb(TitleShadowColor));
    panel->SetLockedPoint(false);
    panel->setFocusPolicy(Qt::StrongFocus);
    panel->hide();
}

TPluginPanelFrame::~TPluginPanelFrame() = default;

void TPluginPanelFrame::SetButtonImages(TImageList *images) {
    m_buttonImages = images;
    for (auto *button : m_textButtons)
        button->SetImages(images);
    // Each setter ends in LayOut, so the new value takes effect on the panel at once.
    LayOut();
}

void TPluginPanelFrame::SetButtonStartIndex(int index) {
    m_buttonStartIndex = index;
    for (auto *button : m_textButtons)
        button->SetStartIndex(index);
    LayOut();
}

void TPluginPanelFrame::SetCloseImages(TImageList *images) {
    m_closeImages = images;
    m_close->SetImages(images);
    LayOut();
}

void TPluginPanelFrame::SetCloseStartIndex(int index) {
    m_closeStartIndex = index;
    m_close->SetStartIndex(index);
    LayOut();
}

void TPluginPanelFrame::SetButtonBottomSpace(int value) {
    m_buttonBottomSpace = value;
    LayOut();
}

void TPluginPanelFrame::SetCloseTop(int value) {
    m_closeTop = value;
    LayOut();
}

void TPluginPanelFrame::SetCloseRight(int value) {
    m_closeRight = value;
    LayOut();
}

// A new button takes the pictures and start index current at that moment. Registering it lets
// later setters reach it.
TLovelyTextBtn *TPluginPanelFrame::AddTextButton(const std::string &caption) {
    auto *button = new TLovelyTextBtn(m_panel);
    button->SetImages(m_buttonImages);
    button->SetStartIndex(m_buttonStartIndex);
    button->SetCaption(caption);
    m_textButtons.push_back(button);
    return button;
}

int TPluginPanelFrame::ButtonTop() const {
    const int buttonHeight = m_textButtons.empty() ? 0 : m_textButtons.front()->height();
    // A 150-pixel panel, a 20-pixel first button and a bottom space of 10 give 120. With no
    // button, the row's top is the height minus the space.
    return m_panel->height() - buttonHeight - m_buttonBottomSpace;
}

void TPluginPanelFrame::PlaceCloseButton() {
    m_close->move(m_panel->width() - m_close->width() - m_closeRight, m_closeTop);
}

void TPluginPanelFrame::PlaceButtonPair(TLovelyTextBtn *first, TLovelyTextBtn *second) {
    // The second button is taken to be as wide as the first. With a width of 250 and 75-pixel
    // buttons, the gap is 33 and the buttons start at 33 and 141; integer division leaves 34 on
    // the right.
    const int gap = (m_panel->width() - 2 * first->width()) / 3;
    first->move(gap, ButtonTop());
    second->move(2 * gap + first->width(), ButtonTop());
}

// A second show while the panel already has the focus keeps the window remembered first.
void TPluginPanelFrame::RememberFocus() {
    QWidget *focused = QApplication::focusWidget();
    if (focused && (focused == m_panel || m_panel->isAncestorOf(focused)))
        return;
    // A null focus widget is stored too, which leaves GiveFocusBack with nothing to do.
    m_focused = focused;
}

void TPluginPanelFrame::GiveFocusBack() {
    // The guarded pointer is null once the remembered widget has been deleted.
    if (m_focused)
        m_focused->setFocus();
}

bool TPluginPanelFrame::OpenWebAddress(const std::string &address) {
    return Platform::OpenWebAddress(QtText::FromGbk(address));
}
