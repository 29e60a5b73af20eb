#pragma once
// A borderless, top-most tool window that holds one widget (a picker) over its owner. It
// is shown without taking the keyboard focus, so the owner's input keeps typing, and it
// closes itself at a mouse click anywhere outside it.

#include <QPointer>
#include <QWidget>

#include <functional>

class TPopupBox : public QWidget {
    Q_OBJECT

public:
    // `owner` is the widget the box belongs to; the box is destroyed with it.
    explicit TPopupBox(QWidget *owner = nullptr);
    ~TPopupBox() override;

    // The box takes `content` as its only child and keeps its own size equal to it.
    QWidget *Content() const { return m_content; }
    void SetContent(QWidget *content);

    // Shows the box with its top-left corner at the screen point `at`.
    void Popup(const QPoint &at);
    void CloseUp();

    std::function<void(TPopupBox *Sender)> OnCloseUp;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QPointer<QWidget> m_content;
};
