#include "platform/PictureCodec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QImage picture =
        Platform::DecodePicture(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (picture.isNull())
        return 0;
    if (picture.width() > Platform::MaxPictureSide || picture.height() > Platform::MaxPictureSide ||
        picture.format() != QImage::Format_ARGB32_Premultiplied)
        __builtin_trap();
    // Whatever decodes can be saved as a screenshot would be, and read back at its size.
    const QImage again = Platform::DecodeJpeg(Platform::EncodeJpeg(picture, 100));
    if (again.size() != picture.size())
        __builtin_trap();
    return 0;
}
