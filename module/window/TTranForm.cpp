#include "window/TTranForm.h"

#include "widgets/KeyedRegion.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

const QColor KeyColor(0xFF, 0x00, 0xFF);

} // namespace

TTranForm::TTranForm(QWidget *parent)
    : QWidget(parent) {
    setObjectName("TranForm");
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TTranForm::SetPicture(const QImage &picture) {
    m_picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    resize(m_picture.size());
    const QRegion clip = KeyedRegion(m_picture, KeyColor, ClipSpace);
    // An empty mask would mean no mask at all: a picture that is all key shows nothing.
    setMask(clip.isEmpty() ? QRegion(-1, -1, 1, 1) : clip);
    update();
}

void TTranForm::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    painter.drawImage(event->rect().topLeft(), m_picture, event->rect());
}
