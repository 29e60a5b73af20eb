/*
 * Shows one content widget in a frameless, always-on-top tool window that takes no focus. The box
 * sizes itself to the content and closes on any press outside it, reporting the close through
 * OnCloseUp.
 */
#include "widgets/TPopupBox.h"

#include <QApplication>
#include <QMouseEvent>

TPopupBox::TPopupBox(QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                         Qt::WindowDoesNotAcceptFocus) {
    // Showing the box leaves activation with the window that had it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
}

TPopupBox::~TPopupBox() = default;

void TPopupBox::SetContent(QWidget *content) {
    if (m_content)
        m_content->removeEventFilter(this);
    m_content = content;
    if (!content)
        return;
    // The filter installed below lets the box follow later resizes of the content.
    content->setParent(this);
    content->move(0, 0);
    content->installEventFilter(this);
    resize(content->size());
    content->show();
}

void TPopupBox::Popup(const QPoint &at) {
    move(at);
    show();
}

void TPopupBox::CloseUp() {
    if (isVisible())
        hide();
}

void TPopupBox::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // A click elsewhere in the application closes the box: it watches every press while
    // it is shown.
    qApp->installEventFilter(this);
}

void TPopupBox::hideEvent(QHideEvent *event) {
    // Removed on every hide, so only a shown box watches presses.
    qApp->removeEventFilter(this);
    QWidget::hideEvent(event);
    if (OnCloseUp)
        OnCloseUp(this);
}

bool TPopupBox::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_content && event->type() == QEvent::Resize) {
        resize(m_content->size());
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        // Presses inside the box's own window leave it open. Returning false lets a press that
        // closes the box still reach its target.
        if (widget->window() != this)
            CloseUp();
    }
    return false;
}
