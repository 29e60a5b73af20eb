#include "platform/PictureCodec.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

QByteArray Encoded(const QImage &picture, const char *format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(picture.save(&buffer, format));
    return bytes;
}

void PutI32(QByteArray &bytes, int at, int32_t value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

TEST(PictureCodec, DecodesByContentAndRefusesDamagedOrHugePictures) {
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(0xFF336699);
    picture.setPixel(0, 0, 0xFFFFFFFF);

    const QByteArray bmp = Encoded(picture, "BMP");
    const QImage fromBmp = Platform::DecodePicture(bmp);
    EXPECT_EQ(fromBmp.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(fromBmp.convertToFormat(QImage::Format_RGB32), picture);
    EXPECT_EQ(Platform::DecodePicture(Encoded(picture, "PNG")).pixel(0, 0), 0xFFFFFFFF);

    const QByteArray jpeg = Platform::EncodeJpeg(picture, 100);
    ASSERT_TRUE(jpeg.startsWith("\xFF\xD8\xFF"));
    const QImage fromJpeg = Platform::DecodePicture(jpeg);
    ASSERT_EQ(fromJpeg.size(), picture.size());
    const QRgb middle = fromJpeg.pixel(15, 10);
    EXPECT_LE(std::abs(qRed(middle) - 0x33) + std::abs(qGreen(middle) - 0x66) +
                  std::abs(qBlue(middle) - 0x99),
              6)
        << "quality 100 keeps the colours";
    EXPECT_TRUE(Platform::EncodeJpeg(QImage(), 100).isEmpty());
    EXPECT_TRUE(Platform::EncodeJpeg(picture, 0).isEmpty());

    // Width at byte 18, height at byte 22 of a BMP with a 40-byte information header.
    QByteArray wide = bmp;
    PutI32(wide, 18, 100000);
    QByteArray tall = bmp;
    PutI32(tall, 22, -5000);
    for (const QByteArray &damaged :
         {wide, tall, bmp.left(30), bmp.left(60), bmp.chopped(1), QByteArray("BM"),
          QByteArray(200, '\x5A'), QByteArray("\xFF\xD8\xFF", 3) + QByteArray(400, '\x33'),
          QByteArray()})
        EXPECT_TRUE(Platform::DecodePicture(damaged).isNull()) << damaged.size();
    QByteArray topDown = bmp;
    PutI32(topDown, 22, -20);
    EXPECT_EQ(Platform::DecodePicture(topDown).size(), QSize(30, 20)) << "rows stored top down";

    QTemporaryDir dir;
    EXPECT_TRUE(Platform::LoadPictureFile(dir.filePath("missing.jpg")).isNull());
}

} // namespace
