#pragma once
// The module's pictures in and out: PNG through libpng, JPEG through libjpeg, BMP through
// Qt. Every decoded picture is premultiplied ARGB32, the one format that draws fast; a
// picture that is damaged, of another kind or larger than MaxPictureSide on a side
// decodes to a null image, before any pixel memory is allocated for it.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace Platform {

// The largest picture is the 1024 x 734 window; anything far beyond is damaged or hostile.
inline constexpr int MaxPictureSide = 4096;

QImage DecodePng(const QByteArray &bytes);
QImage DecodeJpeg(const QByteArray &bytes);
// PNG, JPEG or BMP, told apart by their first bytes rather than by a file name.
QImage DecodePicture(const QByteArray &bytes);
// A picture file of the user's; a file that cannot be read gives a null image.
QImage LoadPictureFile(const QString &path);

// A baseline JPEG of `quality` (1..100) of the picture's colours; empty on failure.
QByteArray EncodeJpeg(const QImage &picture, int quality);

} // namespace Platform
