#pragma once
// The chat panel beside the table: the view of the table's conversation, notices and
// tips, a one-line input with the history of what the player said, and four buttons:
// emoticons, special actions, hall broadcast and send. It owns no network code: what it
// sends goes through the hub, and what it shows arrives from the hub one line at a time.
// The panel keeps the sending rhythm; the hub checks the words.

#include "plugin/TCustomPluginChat.h"
#include "widgets/TImageList.h"

#include <QColor>
#include <QImage>
#include <QPointer>

#include <functional>

class QComboBox;
class QLabel;
class TChatTextView;
class TLovelyButton;
class TPictureView;
class TPopupBox;

class TPluginChat50 : public TCustomPluginChat {
    Q_OBJECT

public:
    static constexpr int InitialWidth = 300;
    static constexpr int InitialHeight = 350;
    static constexpr int MaxInputCharacters = 200;
    static constexpr int DropDownRows = 6;
    static constexpr int MaxHistory = 50;
    static constexpr int ComboxImageWidth = 18;
    static constexpr int ComboxImageHeight = 20;
    static constexpr int LinePointSize = 9;
    // A line sent by the same means within this time is dropped silently.
    static constexpr uint32_t MinSendIntervalMs = 2000;
    // Within this time the same line may not be sent again.
    static constexpr uint32_t RepeatIntervalMs = 3000;

    // How a line was sent: the two means keep separate times.
    enum class TSendMeans { Button, Enter };

    explicit TPluginChat50(QWidget *parent = nullptr);
    ~TPluginChat50() override;

    void SetLocked(bool flag) override;
    void AddLine(const std::string &text, int64_t kind) override;
    void InsertText(const std::string &text, bool keepSelection) override;
    void Initialize() override;

    // The four buttons' pictures and first picture.
    void SetButtonEmotionImages(TImageList *images);
    void SetButtonActionImages(TImageList *images);
    void SetButtonShoutImages(TImageList *images);
    void SetButtonSayImages(TImageList *images);
    void SetButtonEmotionStartIndex(int index);
    void SetButtonActionStartIndex(int index);
    void SetButtonShoutStartIndex(int index);
    void SetButtonSayStartIndex(int index);

    // Distances of the parts from the panel's edges; each change lays the panel out again.
    int ButtonEmotionRightSpace() const { return m_emotionRight; }
    void SetButtonEmotionRightSpace(int value) { SetSpace(m_emotionRight, value); }
    int ButtonEmotionBottomSpace() const { return m_emotionBottom; }
    void SetButtonEmotionBottomSpace(int value) { SetSpace(m_emotionBottom, value); }
    int ButtonActionRightSpace() const { return m_actionRight; }
    void SetButtonActionRightSpace(int value) { SetSpace(m_actionRight, value); }
    int ButtonActionBottomSpace() const { return m_actionBottom; }
    void SetButtonActionBottomSpace(int value) { SetSpace(m_actionBottom, value); }
    int ButtonShoutRightSpace() const { return m_shoutRight; }
    void SetButtonShoutRightSpace(int value) { SetSpace(m_shoutRight, value); }
    int ButtonShoutBottomSpace() const { return m_shoutBottom; }
    void SetButtonShoutBottomSpace(int value) { SetSpace(m_shoutBottom, value); }
    int ButtonSayRightSpace() const { return m_sayRight; }
    void SetButtonSayRightSpace(int value) { SetSpace(m_sayRight, value); }
    int ButtonSayBottomSpace() const { return m_sayBottom; }
    void SetButtonSayBottomSpace(int value) { SetSpace(m_sayBottom, value); }
    int ViewLeftSpace() const { return m_viewLeft; }
    void SetViewLeftSpace(int value) { SetSpace(m_viewLeft, value); }
    int ViewTopSpace() const { return m_viewTop; }
    void SetViewTopSpace(int value) { SetSpace(m_viewTop, value); }
    int ViewRightSpace() const { return m_viewRight; }
    void SetViewRightSpace(int value) { SetSpace(m_viewRight, value); }
    int ViewBottomSpace() const { return m_viewBottom; }
    void SetViewBottomSpace(int value) { SetSpace(m_viewBottom, value); }
    int InputLeftSpace() const { return m_inputLeft; }
    void SetInputLeftSpace(int value) { SetSpace(m_inputLeft, value); }
    int InputRightSpace() const { return m_inputRight; }
    void SetInputRightSpace(int value) { SetSpace(m_inputRight, value); }
    int InputBottomSpace() const { return m_inputBottom; }
    void SetInputBottomSpace(int value) { SetSpace(m_inputBottom, value); }
    int InputHeight() const { return m_inputHeight; }
    void SetInputHeight(int value) { SetSpace(m_inputHeight, value); }
    // Kept for the window's settings; the layout does not use them.
    int ComboxLeftSpace() const { return m_comboxLeft; }
    void SetComboxLeftSpace(int value) { m_comboxLeft = value; }
    int ComboxRightSpace() const { return m_comboxRight; }
    void SetComboxRightSpace(int value) { m_comboxRight = value; }
    int ComboxBottomSpace() const { return m_comboxBottom; }
    void SetComboxBottomSpace(int value) { m_comboxBottom = value; }

    QColor ViewColor() const;
    void SetViewColor(const QColor &color);
    QColor InputColor() const;
    void SetInputColor(const QColor &color);
    // The drop-down picture; an empty picture leaves the current one.
    const QImage &ComboxImage() const { return m_comboxImage; }
    void SetComboxImage(const QImage &image);

    // The emoticon pictures, in code order.
    TImageList *EmotionImages() const { return m_emotionImages; }
    void SetEmotionImages(TImageList *images);
    int PictureViewCol() const { return m_pictureCols; }
    void SetPictureViewCol(int value) { m_pictureCols = value; }
    int PictureViewRow() const { return m_pictureRows; }
    void SetPictureViewRow(int value) { m_pictureRows = value; }
    int PictureViewSpace() const { return m_pictureSpace; }
    void SetPictureViewSpace(int value) { m_pictureSpace = value; }
    // 1 selects the colours for a dark view, any other value those for a light one.
    int FontColorType() const { return m_fontColorType; }
    void SetFontColorType(int value) { m_fontColorType = value; }

    // The history, newest first.
    QStringList History() const;

    TChatTextView *View() const { return m_view; }
    QComboBox *Input() const { return m_input; }
    QLabel *ComboxPicture() const { return m_comboxPicture; }
    TLovelyButton *EmotionButton() const { return m_emotionButton; }
    TLovelyButton *ActionButton() const { return m_actionButton; }
    TLovelyButton *ShoutButton() const { return m_shoutButton; }
    TLovelyButton *SayButton() const { return m_sayButton; }
    // Built on the first click of the emoticon button.
    TPopupBox *PopupBox() const { return m_popupBox; }
    TPictureView *PictureView() const { return m_pictureView; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void SetSpace(int &space, int value);
    void LayOut();
    static void Guarded(const std::function<void()> &work);
    void ButtonClick(TLovelyButton *sender);
    void SendTyped(TSendMeans means);
    void SendShoutText();
    void ShowEmoticonPicker();
    void RememberInHistory(const QString &text);
    void ShowRefusal(const std::string &text);
    bool OwnIsMuted() const;

    TChatTextView *m_view;
    QComboBox *m_input;
    QWidget *m_comboxPanel;
    QLabel *m_comboxPicture;
    TLovelyButton *m_emotionButton;
    TLovelyButton *m_actionButton;
    TLovelyButton *m_shoutButton;
    TLovelyButton *m_sayButton;
    TPopupBox *m_popupBox = nullptr;
    TPictureView *m_pictureView = nullptr;
    QPointer<TImageList> m_emotionImages;
    QImage m_comboxImage;

    int m_emotionRight = 0, m_emotionBottom = 0;
    int m_actionRight = 0, m_actionBottom = 0;
    int m_shoutRight = 0, m_shoutBottom = 0;
    int m_sayRight = 0, m_sayBottom = 0;
    int m_viewLeft = 0, m_viewTop = 0, m_viewRight = 0, m_viewBottom = 0;
    int m_inputLeft = 0, m_inputRight = 0, m_inputBottom = 0;
    int m_inputHeight = 20;
    int m_comboxLeft = 0, m_comboxRight = 0, m_comboxBottom = 0;
    int m_pictureCols = 15;
    int m_pictureRows = 6;
    int m_pictureSpace = 0;
    int m_fontColorType = 0;
};
