#pragma once

#include <QObject>
#include <QPoint>

#include <array>

class QLabel;
class QWidget;
class TPictureButton;
struct TWindowLayout;

// The window's title strip on the painted child form: the title label that drags the
// window, the caption drawn twice (a dark copy behind a light one) and the twelve picture
// buttons with their pictures and hints. What a button does is the window's business.
class TTitleStrip final : public QObject {
    Q_OBJECT

public:
    enum TButton {
        Logo,
        Main,
        Setup,
        Topic,
        Screen,
        Advice,
        Help,
        Min,
        Restore,
        Max,
        Close,
        Tip,
        ButtonCount
    };
    static constexpr int Height = 38;

    // The strip's labels and eleven buttons go onto `form`; PicButtonTip, which the strip
    // does not place, stays on `window`, hidden.
    TTitleStrip(QWidget *form, QWidget *window);
    ~TTitleStrip() override;

    TPictureButton *Button(TButton which) const { return m_buttons[which]; }
    QLabel *LabelTitle() const { return m_labelTitle; }
    QLabel *LabelTitleName() const { return m_labelTitleName; }
    QLabel *LabelTitleName1() const { return m_labelTitleName1; }

    void Place(const TWindowLayout &layout, int windowWidth);
    void SetCaption(const QString &caption);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BeginDrag(const QPoint &globalPosition);

    QWidget *m_window;
    QLabel *m_labelTitle;
    QLabel *m_labelTitleName;
    QLabel *m_labelTitleName1;
    std::array<TPictureButton *, ButtonCount> m_buttons{};
    // A manual drag where the window system cannot move the window itself.
    bool m_dragging = false;
    QPoint m_dragOffset;
};
