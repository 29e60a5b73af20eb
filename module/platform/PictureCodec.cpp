#include "platform/PictureCodec.h"

#include "platform/ByteReader.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <png.h>

namespace Platform {

namespace {

// The largest file a picture of MaxPictureSide x MaxPictureSide can need, with room for
// the headers; a larger file is not read into memory at all.
constexpr qint64 MaxPictureFileBytes = qint64(MaxPictureSide) * MaxPictureSide * 4 + 65536;

bool SideFits(long long side) {
    return side > 0 && side <= MaxPictureSide;
}

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf escape;
};

void JpegFail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError *>(info->err)->escape, 1);
}

void JpegQuiet(j_common_ptr, int) {}

void MakeQuiet(JpegError &error) {
    error.manager.error_exit = JpegFail;
    error.manager.emit_message = JpegQuiet;
}

// No local of this function changes after setjmp, so the jump back leaves nothing stale.
bool ReadJpeg(jpeg_decompress_struct &info, JpegError &error, const QByteArray &bytes,
              QImage &out) {
    if (setjmp(error.escape))
        return false;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (!SideFits(info.image_width) || !SideFits(info.image_height))
        return false;
    // Opaque pixels in the byte order of QImage::Format_RGB32.
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    out = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    if (out.isNull())
        return false;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

// As ReadJpeg: the buffer the library grows is the caller's, outside this frame.
bool WriteJpeg(jpeg_compress_struct &info, JpegError &error, const QImage &picture, int quality,
               unsigned char **buffer, unsigned long *size) {
    if (setjmp(error.escape))
        return false;
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = JDIMENSION(picture.width());
    info.image_height = JDIMENSION(picture.height());
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uchar *>(picture.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

// BMP file header: "BM", file size, reserved, pixel offset (14 bytes); then the size of
// the information header, the width, the height, the planes and the bits per pixel,
// 16-bit sides in the old 12-byte header and 32-bit ones in every later header (a
// negative height marks rows stored top down), followed there by the compression.
// Qt leaves the rows of a cut-off file as they were allocated, so uncompressed pixels
// must all be present.
bool BmpWhole(const QByteArray &bytes) {
    ByteReader reader(bytes.constData(), size_t(bytes.size()));
    constexpr uint16_t Signature = 0x4D42; // "BM"
    constexpr uint32_t CoreHeaderSize = 12;
    constexpr uint32_t Uncompressed = 0;
    constexpr uint32_t BitFields = 3;
    if (reader.ReadU16LE() != Signature || !reader.ReadBytes(8))
        return false;
    const auto pixelOffset = reader.ReadU32LE();
    const auto headerSize = reader.ReadU32LE();
    if (!pixelOffset || !headerSize)
        return false;
    long long width = 0;
    long long height = 0;
    if (*headerSize == CoreHeaderSize) {
        const auto w = reader.ReadU16LE();
        const auto h = reader.ReadU16LE();
        if (!w || !h)
            return false;
        width = *w;
        height = *h;
    } else {
        const auto w = reader.ReadI32LE();
        const auto h = reader.ReadI32LE();
        if (!w || !h)
            return false;
        width = *w;
        height = std::llabs(*h);
    }
    const auto planes = reader.ReadU16LE();
    const auto bitCount = reader.ReadU16LE();
    if (!planes || !bitCount || !SideFits(width) || !SideFits(height))
        return false;
    uint32_t compression = Uncompressed;
    if (*headerSize != CoreHeaderSize) {
        const auto value = reader.ReadU32LE();
        if (!value)
            return false;
        compression = *value;
    }
    if (compression != Uncompressed && compression != BitFields)
        return true;
    const long long rowBytes = (width * *bitCount + 31) / 32 * 4;
    return bytes.size() >= *pixelOffset + rowBytes * height;
}

QImage DecodeBmp(const QByteArray &bytes) {
    if (!BmpWhole(bytes))
        return {};
    const QImage decoded = QImage::fromData(bytes, "BMP");
    return decoded.isNull() ? QImage()
                            : decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

// Any PNG colour type and depth (palette, key colour, grey, 16-bit) becomes 8-bit BGRA,
// which is QImage::Format_ARGB32 in memory on a little-endian machine.
QImage DecodePng(const QByteArray &bytes) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.constData(), size_t(bytes.size())))
        return {};
    if (!SideFits(image.width) || !SideFits(image.height)) {
        png_image_free(&image);
        return {};
    }
    image.format = PNG_FORMAT_BGRA;
    QImage decoded(int(image.width), int(image.height), QImage::Format_ARGB32);
    if (decoded.isNull() || !png_image_finish_read(&image, nullptr, decoded.bits(),
                                                   png_int_32(decoded.bytesPerLine()), nullptr)) {
        png_image_free(&image);
        return {};
    }
    return decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage DecodeJpeg(const QByteArray &bytes) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    MakeQuiet(error);
    jpeg_create_decompress(&info);
    QImage decoded;
    const bool ok = ReadJpeg(info, error, bytes, decoded);
    jpeg_destroy_decompress(&info);
    return ok ? decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied) : QImage();
}

QImage DecodePicture(const QByteArray &bytes) {
    static const QByteArray PngSignature("\x89PNG\r\n\x1a\n", 8);
    static const QByteArray JpegStart("\xFF\xD8\xFF", 3);
    if (bytes.startsWith(PngSignature))
        return DecodePng(bytes);
    if (bytes.startsWith(JpegStart))
        return DecodeJpeg(bytes);
    if (bytes.startsWith("BM"))
        return DecodeBmp(bytes);
    return {};
}

QImage LoadPictureFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxPictureFileBytes)
        return {};
    return DecodePicture(file.readAll());
}

QByteArray EncodeJpeg(const QImage &picture, int quality) {
    if (picture.isNull() || quality < 1 || quality > 100)
        return {};
    const QImage opaque = picture.convertToFormat(QImage::Format_RGB32);
    jpeg_compress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    MakeQuiet(error);
    jpeg_create_compress(&info);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    const bool ok = WriteJpeg(info, error, opaque, quality, &buffer, &size);
    jpeg_destroy_compress(&info);
    QByteArray encoded;
    if (ok && buffer)
        encoded = QByteArray(reinterpret_cast<const char *>(buffer), qsizetype(size));
    std::free(buffer);
    return encoded;
}

} // namespace Platform
