/*
 * Draws an image list as a fixed grid of cells and tracks the cell under the mouse. That cell gets
 * a frame, an enlarged preview and a tool tip, and a left-button release on a cell is reported
 * through OnSelect. CellRect maps an index to its place and CellAt maps a point back. Every change
 * of list or layout resets the hover through SetHover or repaints.
 */
#include "widgets/TPictureView.h"

#include "widgets/QtText.h"
#include "widgets/TImageList.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

const QColor GridColor(0xDF, 0xE6, 0xF6);
const QColor PreviewFrameColor(0x00, 0x66, 0xCC);

} // namespace

TPictureView::TPictureView(QWidget *parent)
    : QWidget(parent) {
    // Mouse tracking sends move events with no button held, which the hover needs.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TPictureView::~TPictureView() = default;

void TPictureView::SetImages(TImageList *images) {
    // Breaking the old list's connection first stops a previous list's changes from resetting this
    // view.
    disconnect(m_imagesConnection);
    m_images = images;
    if (images)
        m_imagesConnection = connect(images, &TImageList::Changed, this, [this] {
            // Indexes may be gone after a change, so the hover is cleared.
            SetHover(-1);
            update();
        });
    SetHover(-1);
    update();
}

void TPictureView::SetColumns(int value) {
    // At least one column, so the modulo and division in CellRect and CellAt never divide by zero.
    m_columns = std::max(1, value);
    update();
}

void TPictureView::SetRows(int value) {
    m_rows = std::max(1, value);
    update();
}

void TPictureView::SetSpace(int value) {
    m_space = std::max(0, value);
    update();
}

void TPictureView::SetPreviewSize(int value) {
    m_previewSize = std::max(0, value);
    update();
}

int TPictureView::CellCount() const {
    // Pictures beyond columns × rows are never drawn or picked.
    return m_images ? std::min(m_images->Count(), m_columns * m_rows) : 0;
}

QRect TPictureView::CellRect(int index) const {
    const QSize size = m_images ? m_images->ImageSize() : QSize();
    // Example: with 24 × 24 pictures, space 2 and 15 columns, index 17 is column 2, row 1, at (52,
    // 26).
    return QRect((index % m_columns) * (size.width() + m_space),
                 (index / m_columns) * (size.height() + m_space), size.width(), size.height());
}

int TPictureView::CellAt(const QPoint &point) const {
    if (!m_images || m_images->Count() == 0 || point.x() < 0 || point.y() < 0)
        return -1;
    const QSize size = m_images->ImageSize();
    const int column = point.x() / (size.width() + m_space);
    const int row = point.y() / (size.height() + m_space);
    if (column >= m_columns || row >= m_rows)
        return -1;
    const int index = row * m_columns + column;
    // The contains test rejects points in the space between cells. With the sizes above, x = 50
    // falls in column 1, whose cell spans 26 to 49, so it gives -1.
    if (index >= CellCount() || !CellRect(index).contains(point))
        return -1;
    return index;
}

QRect TPictureView::PreviewRect() const {
    if (m_hover < 0 || m_previewSize == 0)
        return {};
    // The box, with its frame, goes to the upper corner on the far side of the cell.
    const int box = m_previewSize + 2;
    // Compares the cell's centre with the middle of the widget, not of the grid.
    const bool cellOnLeft = CellRect(m_hover).center().x() < width() / 2;
    return QRect(cellOnLeft ? width() - box : 0, 0, box, box);
}

void TPictureView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!m_images)
        return;
    const int cells = CellCount();
    painter.setPen(GridColor);
    for (int i = 0; i < cells; ++i) {
        const QRect cell = CellRect(i);
        painter.drawImage(cell.topLeft(), m_images->Image(i));
        // Shrinking by one keeps the one-pixel outline inside the cell.
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
    }
    if (m_hover < 0)
        return;
    painter.setPen(PreviewFrameColor);
    painter.drawRect(CellRect(m_hover).adjusted(0, 0, -1, -1));
    const QRect box = PreviewRect();
    if (box.isEmpty())
        return;
    painter.fillRect(box, Qt::white);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(box.adjusted(1, 1, -1, -1), m_images->Image(m_hover));
}

void TPictureView::mouseMoveEvent(QMouseEvent *event) {
    SetHover(CellAt(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

void TPictureView::mouseReleaseEvent(QMouseEvent *event) {
    // Other buttons are swallowed without reaching QWidget.
    if (event->button() != Qt::LeftButton)
        return;
    const int index = CellAt(event->position().toPoint());
    if (index >= 0 && OnSelect)
        OnSelect(this, index);
}

void TPictureView::leaveEvent(QEvent *event) {
    SetHover(-1);
    QWidget::leaveEvent(event);
}

void TPictureView::SetHover(int index) {
    if (m_hover == index)
        return;
    m_hover = index;
    // The tool tip is cleared when nothing is hovered or OnHint is unset.
    setToolTip(index >= 0 && OnHint ? QtText::FromGbk(OnHint(index)) : QString());
    update();
}
