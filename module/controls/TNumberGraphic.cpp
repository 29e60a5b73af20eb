/*
 * Draws a non-negative integer as a row of digit pictures cut from an 11-cell strip, and caches
 * the result as an image. Redraw builds the zero-padded digit string, resizes the widget to fit it
 * and renders through RenderBitmap or RenderPng. paintEvent only blits the cached image, so
 * setters that do not call Redraw show their effect after the next change that does. The bitmap
 * path copies opaque cells onto magenta and can key out one colour. The PNG path composites the
 * cells with their alpha over a clear image.
 */
#include "controls/TNumberGraphic.h"

#include "platform/ResourceImages.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// The cell width is the strip's width divided by this, so a 110-pixel strip gives 10-pixel cells.
constexpr int StripCells = 11;
constexpr QRgb Magenta = 0xFFFF00FF;
constexpr int Opaque = 255;
constexpr char StripResource[] = "BitmapMask";

// Rounds half up for non-negative values: 7 / 2 gives (7 + 1) / 2 = 4 rather than 3.
int RoundedDivision(long long numerator, long long denominator) {
    return int((numerator + denominator / 2) / denominator);
}

// Lays `source` over `destination` pixel by pixel with the over rule on straight
// (not premultiplied) alpha; an image without an alpha channel counts as opaque.
void CompositeOver(QImage &destination, QPoint to, const QImage &source, const QRect &from) {
    // The target is clipped to the destination, so writes stay inside it; source bounds are
    // checked per pixel below.
    const QRect target = QRect(to, from.size()).intersected(destination.rect());
    const bool sourceAlpha = source.hasAlphaChannel();
    for (int y = target.top(); y <= target.bottom(); ++y) {
        const int sourceY = from.top() + (y - to.y());
        if (sourceY < 0 || sourceY >= source.height())
            continue;
        const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(sourceY));
        auto *out = reinterpret_cast<QRgb *>(destination.scanLine(y));
        for (int x = target.left(); x <= target.right(); ++x) {
            const int sourceX = from.left() + (x - to.x());
            if (sourceX < 0 || sourceX >= source.width())
                continue;
            const QRgb s = in[sourceX];
            const QRgb d = out[x];
            const long long as = sourceAlpha ? qAlpha(s) : Opaque;
            const long long ad = qAlpha(d);
            // The result alpha, scaled by 255: 255² minus the product of both transparencies. With
            // as = 128 and ad = 255 this is 65025 - 127 * 0, which is fully opaque; with as = ad =
            // 0 it is 0.
            const long long a = Opaque * Opaque - (Opaque - as) * (Opaque - ad);
            // Both pixels are fully transparent, so there is no colour to weight and the division
            // below would be by zero.
            if (a == 0) {
                out[x] = qRgba(255, 255, 255, 0);
                continue;
            }
            const auto channel = [&](int cs, int cd) {
                // Source colour weighted by its alpha, plus destination colour weighted by its
                // alpha and the source's leftover transparency, over a; the long long operands
                // keep the 255³-sized products from overflowing int.
                return RoundedDivision(cs * as * Opaque + cd * ad * (Opaque - as), a);
            };
            out[x] = qRgba(channel(qRed(s), qRed(d)), channel(qGreen(s), qGreen(d)),
                           channel(qBlue(s), qBlue(d)), RoundedDivision(a, Opaque));
        }
    }
}

} // namespace

TNumberGraphic::TNumberGraphic(QWidget *parent)
    : QWidget(parent) {
    // A null strip makes SetBitmapMask load the module resource, so a new control already has a
    // cell size and a first render.
    SetBitmapMask(QImage());
}

TNumberGraphic::~TNumberGraphic() = default;

void TNumberGraphic::SetBitmapMask(const QImage &strip) {
    // Converting to RGB32 drops any alpha, so the bitmap path always treats the strip as opaque.
    m_bitmapMask = strip.isNull() ? Platform::ResourceImage(StripResource) : strip;
    if (!m_bitmapMask.isNull())
        m_bitmapMask = m_bitmapMask.convertToFormat(QImage::Format_RGB32);
    // Derived from the strip, this overwrites any cell size set earlier through SetPointWidth or
    // SetPointHeight.
    m_pointWidth = m_bitmapMask.width() / StripCells;
    m_pointHeight = m_bitmapMask.height();
    Redraw();
}

void TNumberGraphic::SetPngMask(const QImage &strip) {
    // ARGB32 lets CompositeOver read each pixel as a QRgb with straight alpha.
    m_pngMask = strip.isNull() ? QImage() : strip.convertToFormat(QImage::Format_ARGB32);
}

void TNumberGraphic::SetNumber(int number) {
    // Clamping happens before the equality check, so setting -5 while showing 0 causes no redraw.
    number = std::max(number, 0);
    if (number == m_number)
        return;
    m_number = number;
    Redraw();
}

void TNumberGraphic::SetDecimal(int digits) {
    // Unlike the other setters, this redraws even when the value is unchanged.
    m_decimal = digits;
    Redraw();
}

void TNumberGraphic::SetImageType(TImageType type) {
    if (type == m_imageType)
        return;
    m_imageType = type;
    Redraw();
}

void TNumberGraphic::SetTransparent(bool on) {
    if (on == m_transparent)
        return;
    m_transparent = on;
    Redraw();
}

void TNumberGraphic::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // Nothing is rendered here; the image type only picks which cached image to blit.
    painter.drawImage(0, 0, m_imageType == itPng ? m_workPng : m_shownBitmap);
}

void TNumberGraphic::mousePressEvent(QMouseEvent *event) {
    // The callback runs before the base class handles the press.
    if (OnMouseDown)
        OnMouseDown(this, event);
    QWidget::mousePressEvent(event);
}

void TNumberGraphic::Redraw() {
    // Number 7 with m_decimal 3 gives "007"; a negative m_decimal is treated as 0, which means no
    // padding.
    const QString digits = QString::number(m_number).rightJustified(std::max(m_decimal, 0), u'0');
    const int count = int(digits.size());
    // Width is the cells plus the gaps between them: 3 digits, 10-pixel cells and a 2-pixel gap
    // give 3 * 10 + 2 * 2 = 34.
    resize(std::max(0, count * m_pointWidth + (count - 1) * m_numberSpace), m_pointHeight);
    if (m_imageType == itBmp)
        RenderBitmap(digits);
    else if (!m_pngMask.isNull())
        RenderPng(digits);
    update();
}

// The host's 16-bit work bitmap: digit cells copied onto magenta, the colour of its
// bottom-left pixel then drawn as transparent.
void TNumberGraphic::RenderBitmap(const QString &digits) {
    // Clearing both images makes paintEvent draw nothing for an empty widget or a missing strip.
    if (width() <= 0 || height() <= 0 || m_bitmapMask.isNull()) {
        m_workBitmap = m_shownBitmap = QImage();
        return;
    }
    m_workBitmap = QImage(size(), QImage::Format_RGB16);
    m_workBitmap.fill(QColor::fromRgb(Magenta));
    {
        QPainter painter(&m_workBitmap);
        // Source mode copies each cell's pixels as they are, without blending them onto the
        // magenta.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (int i = 0; i < digits.size(); ++i) {
            // The number is never negative, so every character is 0 to 9 and selects cells 0 to 9.
            const int digit = digits[i].digitValue();
            painter.drawImage(QPoint(DigitLeft(i), 0), m_bitmapMask,
                              QRect(digit * m_pointWidth, 0, m_pointWidth, m_pointHeight));
        }
    }
    // The ARGB32 copy gives the key-coloured pixels somewhere to hold full transparency.
    m_shownBitmap = m_workBitmap.convertToFormat(QImage::Format_ARGB32);
    if (!m_transparent)
        return;
    // The key is read after the 16-bit round trip, so it matches the pixels as they were
    // quantized.
    const QRgb key = m_shownBitmap.pixel(0, m_shownBitmap.height() - 1);
    for (int y = 0; y < m_shownBitmap.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(m_shownBitmap.scanLine(y));
        // Every pixel exactly equal to the key becomes transparent black; every other pixel stays
        // as it is.
        std::replace(line, line + m_shownBitmap.width(), key, QRgb(0));
    }
}

void TNumberGraphic::RenderPng(const QString &digits) {
    // Filling with 0 starts from fully transparent, so each digit is composited over nothing.
    m_workPng = QImage(std::max(width(), 0), std::max(height(), 0), QImage::Format_ARGB32);
    m_workPng.fill(0);
    for (int i = 0; i < digits.size(); ++i) {
        const int digit = digits[i].digitValue();
        CompositeOver(m_workPng, QPoint(DigitLeft(i), 0), m_pngMask,
                      QRect(digit * m_pointWidth, 0, m_pointWidth, m_pointHeight));
    }
}

int TNumberGraphic::DigitLeft(int i) const {
    // With 10-pixel cells and a 2-pixel gap, digit 2 starts at 2 * 12 = 24.
    return i * (m_pointWidth + m_numberSpace);
}
