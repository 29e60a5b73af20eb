/*
 * Draws a skinned panel. The picture, centre and key-colour setters rebuild the background bitmap
 * and then the mask from it. The title setters only repaint, because the caption is drawn over the
 * background at paint time. Execute runs a nested event loop that a result, the one-second
 * count-down, application shutdown or destruction ends. Pressing in the title strip drags the
 * panel while the point is unlocked.
 */
#include "widgets/TLovelyPanel.h"

#include "widgets/KeyedRegion.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>
#include <utility>

namespace {

// A region that lies wholly outside any widget. QWidget::setMask treats an empty region
// as "no mask", so an empty shape is expressed by a mask that covers nothing of the panel.
const QRegion NothingVisible(-1, -1, 1, 1);

} // namespace

TLovelyPanel::TLovelyPanel(QWidget *parent)
    : QWidget(parent) {}

// A nested Execute still on the stack holds its own copy of this flag, so it returns 0 without
// touching the destroyed panel.
TLovelyPanel::~TLovelyPanel() {
    *m_alive = false;
}

void TLovelyPanel::SetPicture(const QImage &picture) {
    m_picture = picture;
    RebuildBackground();
}

void TLovelyPanel::SetCenterX(int value) {
    m_centerX = value;
    RebuildBackground();
}

void TLovelyPanel::SetCenterY(int value) {
    m_centerY = value;
    RebuildBackground();
}

void TLovelyPanel::SetTitleHeight(int value) {
    m_titleHeight = value;
    update();
}

void TLovelyPanel::SetTitleLeft(int value) {
    m_titleLeft = value;
    update();
}

void TLovelyPanel::SetTitleTop(int value) {
    m_titleTop = value;
    update();
}

void TLovelyPanel::SetTitleRight(int value) {
    m_titleRight = value;
    update();
}

void TLovelyPanel::SetTitleAlignment(TTitleAlignment value) {
    m_titleAlignment = value;
    update();
}

void TLovelyPanel::SetTitleColor(const QColor &value) {
    m_titleColor = value;
    update();
}

void TLovelyPanel::SetTitleShadowColor(const QColor &value) {
    m_titleShadowColor = value;
    update();
}

void TLovelyPanel::SetTransparentColor(const QColor &value) {
    m_transparentColor = value;
    RebuildBackground();
}

void TLovelyPanel::SetTransparentSpace(int value) {
    m_transparentSpace = value;
    RebuildBackground();
}

void TLovelyPanel::SetLifeCount(int value) {
    // Fires only on a change, unlike SetLife, which fires on every call.
    if (m_lifeCount == value)
        return;
    m_lifeCount = value;
    if (OnLifeChange)
        OnLifeChange(this);
}

void TLovelyPanel::SetLife(int remaining) {
    m_remaining = remaining;
    if (OnLifeChange)
        OnLifeChange(this);
}

int TLovelyPanel::Execute() {
    if (m_running)
        return 0;
    m_running = true;
    // Copied so the flag outlives the panel if an event handled in the loop destroys it.
    const auto alive = m_alive;
    SetLife(m_lifeCount);
    // A timer can still be running from an earlier wait that ended by a result before its time ran
    // out; it is stopped before a fresh one starts.
    if (m_lifeTimer)
        killTimer(std::exchange(m_lifeTimer, 0));
    if (m_lifeCount > 0)
        m_lifeTimer = startTimer(1000);
    raise();
    show();
    setFocus();
    m_modalResult = 0;
    // Each pass sleeps until an event arrives, and the timer's tick is one, so the run-out check
    // is made at least once a second.
    while (m_modalResult == 0) {
        if (QCoreApplication::closingDown() || (m_lifeCount > 0 && m_remaining <= 0))
            break;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Returns before reading any member, since the panel is gone.
        if (!*alive)
            return 0;
    }
    hide();
    m_running = false;
    return m_modalResult;
}

// The count-down: a second less while the panel is shown; once it runs out the timer stops
// and the panel hides. The panel's own shown state counts, not whether it is on screen: a
// question keeps its time while the boss key hides the window around it.
void TLovelyPanel::timerEvent(QTimerEvent *event) {
    if (event->timerId() != m_lifeTimer) {
        QWidget::timerEvent(event);
        return;
    }
    // Example: with LifeCount 3 the ticks give 2, 1 and 0, and the panel hides on the third. A
    // panel hidden after a wait ended by a result stops the leftover timer on its next tick.
    SetLife(isHidden() ? 0 : m_remaining - 1);
    if (m_remaining <= 0) {
        killTimer(m_lifeTimer);
        m_lifeTimer = 0;
        hide();
    }
}

void TLovelyPanel::SetCaption(const QString &caption) {
    setWindowTitle(caption);
    update();
}

void TLovelyPanel::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // The title is drawn after the background, so it lies on top.
    if (!m_background.isNull())
        painter.drawImage(0, 0, m_background);
    DrawTitle(painter);
}

void TLovelyPanel::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // The background is sized to the widget, so every resize rebuilds it and the shape.
    RebuildBackground();
}

void TLovelyPanel::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    // Only a panel inside another window takes a shape, so a new parent may change it.
    if (event->type() == QEvent::ParentChange)
        RebuildShape();
}

void TLovelyPanel::mousePressEvent(QMouseEvent *event) {
    // LockedPoint starts as true, so dragging is off until it is cleared.
    if (event->button() == Qt::LeftButton && !m_lockedPoint &&
        event->position().y() <= m_titleHeight) {
        m_dragging = true;
        m_dragStartGlobal = event->globalPosition();
        m_dragStartPos = pos();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void TLovelyPanel::mouseMoveEvent(QMouseEvent *event) {
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        // Adds the cursor's global travel since the press to the starting position, so the panel
        // moving under the cursor never changes the offset.
        move(m_dragStartPos + (event->globalPosition() - m_dragStartGlobal).toPoint());
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void TLovelyPanel::mouseReleaseEvent(QMouseEvent *event) {
    if (m_dragging && event->button() == Qt::LeftButton) {
        m_dragging = false;
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void TLovelyPanel::RebuildBackground() {
    if (width() <= 0 || height() <= 0) {
        // A zero-sized panel gets a null background, which makes RebuildShape clear the mask.
        m_background = QImage();
        RebuildShape();
        return;
    }
    m_background = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    // The white shows when no picture is set, and lies under any translucent skin pixels.
    m_background.fill(Qt::white);
    if (!m_picture.isNull())
        StretchPicture();
    RebuildShape();
    update();
}

// The nine-part grid: rows first (above CenterY at the top, from CenterY on at the bottom,
// row CenterY stretched between), then the same with the columns of that result.
void TLovelyPanel::StretchPicture() {
    const int pictureWidth = m_picture.width();
    const int pictureHeight = m_picture.height();
    // A non-null picture is at least one pixel each way, so the clamp's bounds never cross.
    const int centerX = std::clamp(m_centerX, 0, pictureWidth - 1);
    const int centerY = std::clamp(m_centerY, 0, pictureHeight - 1);
    const int panelWidth = width();
    const int panelHeight = height();

    QImage rows(pictureWidth, panelHeight, QImage::Format_ARGB32_Premultiplied);
    rows.fill(Qt::transparent);
    {
        QPainter painter(&rows);
        // Source mode copies pixels as they are. Where the panel is shorter than the picture, the
        // bottom part, drawn second, replaces the top rows it overlaps instead of blending over
        // them.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        const int bottom = pictureHeight - centerY;
        painter.drawImage(QPoint(0, 0), m_picture, QRect(0, 0, pictureWidth, centerY));
        painter.drawImage(QPoint(0, panelHeight - bottom), m_picture,
                          QRect(0, centerY, pictureWidth, bottom));
        // Example: for a picture 100 high, CenterY 40 and a panel 300 high, rows 0 to 39 go at the
        // top and the 60 rows from 40 go at 240. Row 40 is stretched over the 200 rows between.
        const int middle = panelHeight - centerY - bottom;
        if (middle > 0)
            painter.drawImage(QRect(0, centerY, pictureWidth, middle), m_picture,
                              QRect(0, centerY, pictureWidth, 1));
    }

    // Default blending here lays translucent skin pixels over the white fill.
    QPainter painter(&m_background);
    const int right = pictureWidth - centerX;
    painter.drawImage(QPoint(0, 0), rows, QRect(0, 0, centerX, panelHeight));
    painter.drawImage(QPoint(panelWidth - right, 0), rows, QRect(centerX, 0, right, panelHeight));
    const int middle = panelWidth - centerX - right;
    if (middle > 0)
        painter.drawImage(QRect(centerX, 0, middle, panelHeight), rows,
                          QRect(centerX, 0, 1, panelHeight));
}

// The shape is the background's pixels that differ from the key colour by more than
// TransparentSpace.
void TLovelyPanel::RebuildShape() {
    m_shape = QRegion();
    m_shaped = !m_picture.isNull() && m_transparentColor.isValid() && parentWidget() &&
               !m_background.isNull();
    if (!m_shaped) {
        clearMask();
        return;
    }
    m_shape = KeyedRegion(m_background, m_transparentColor, m_transparentSpace);
    setMask(m_shape.isEmpty() ? NothingVisible : m_shape);
}

void TLovelyPanel::DrawTitle(QPainter &painter) const {
    const QString caption = Caption();
    if (m_titleHeight <= 0 || caption.isEmpty())
        return;
    // The left and right margins shrink the title rectangle from both sides; TitleTop only moves
    // it down.
    const QRect rect(m_titleLeft, m_titleTop, width() - m_titleRight - m_titleLeft, m_titleHeight);
    int flags = Qt::AlignVCenter | Qt::TextSingleLine;
    switch (m_titleAlignment) {
    case TTitleAlignment::Left:
        flags |= Qt::AlignLeft;
        break;
    case TTitleAlignment::Right:
        flags |= Qt::AlignRight;
        break;
    case TTitleAlignment::Center:
        flags |= Qt::AlignHCenter;
        break;
    }
    painter.setFont(font());
    if (m_titleShadowColor.isValid()) {
        painter.setPen(m_titleShadowColor);
        // One pixel down and right, drawn first so the caption covers it.
        painter.drawText(rect.translated(1, 1), flags, caption);
    }
    painter.setPen(m_titleColor);
    painter.drawText(rect, flags, caption);
}
