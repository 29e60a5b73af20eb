#pragma once
// The frame that the dialog, the options, the events and the action panels share: a row
// of text buttons at the bottom, a close button in the top-right corner, the pictures of
// both, a movable title strip, and the focus handed back when the panel closes. Each
// panel places its own buttons and contents in LayOut, which every change of a frame
// property runs again.

#include "widgets/TImageList.h"

#include <QColor>
#include <QPointer>

#include <string>
#include <vector>

class QWidget;
class TLovelyButton;
class TLovelyPanel;
class TLovelyTextBtn;

class TPluginPanelFrame {
public:
    // The colour of the default skin's body, which the panels' contents take on.
    static constexpr QRgb SkinBodyColor = 0xFFF5FBEC;

    TImageList *ButtonImages() const { return m_buttonImages; }
    void SetButtonImages(TImageList *images);
    int ButtonStartIndex() const { return m_buttonStartIndex; }
    void SetButtonStartIndex(int index);
    TImageList *CloseImages() const { return m_closeImages; }
    void SetCloseImages(TImageList *images);
    int CloseStartIndex() const { return m_closeStartIndex; }
    void SetCloseStartIndex(int index);
    int ButtonBottomSpace() const { return m_buttonBottomSpace; }
    void SetButtonBottomSpace(int value);
    int CloseTop() const { return m_closeTop; }
    void SetCloseTop(int value);
    int CloseRight() const { return m_closeRight; }
    void SetCloseRight(int value);

    TLovelyButton *CloseButton() const { return m_close; }

protected:
    // What differs between the dialog and the other panels.
    struct TFrameMetrics {
        int TitleHeight;
        int ButtonBottomSpace;
        int CloseTop;
        int CloseRight;
    };

    TPluginPanelFrame(TLovelyPanel *panel, const TFrameMetrics &metrics);
    virtual ~TPluginPanelFrame();

    // A text button of the bottom row, with the frame's pictures.
    TLovelyTextBtn *AddTextButton(const std::string &caption);
    virtual void LayOut() = 0;

    // The top of the bottom row, measured by the first text button.
    int ButtonTop() const;
    void PlaceCloseButton();
    // Two buttons sharing the width in three equal gaps.
    void PlaceButtonPair(TLovelyTextBtn *first, TLovelyTextBtn *second);

    void RememberFocus();
    void GiveFocusBack();

    // Platform::OpenWebAddress of a GBK address.
    static bool OpenWebAddress(const std::string &address);

private:
    TLovelyPanel *m_panel;
    QPointer<TImageList> m_buttonImages;
    QPointer<TImageList> m_closeImages;
    int m_buttonStartIndex = 0;
    int m_closeStartIndex = 0;
    int m_buttonBottomSpace;
    int m_closeTop;
    int m_closeRight;
    std::vector<TLovelyTextBtn *> m_textButtons;
    TLovelyButton *m_close;
    QPointer<QWidget> m_focused;
};
