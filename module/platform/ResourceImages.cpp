/*
 * Loads named pictures from the Qt resource folder and keeps them. ResourceImage looks the name up
 * in a static cache, and on a miss Load decodes the file with PictureCodec; the result, null or
 * not, stays cached, so each missing name is looked for only once.
 */
#include "platform/ResourceImages.h"

#include "platform/PictureCodec.h"

#include <QFile>
#include <QHash>
#include <QString>

namespace Platform {

namespace {

const char *const kResourceFolder = ":/vestrano/";

QImage Load(const QString &name) {
    // The PNG wins: once its file opens, its decode result is returned even when null, and the
    // JPEG is not tried.
    QFile png(QLatin1String(kResourceFolder) + name + QLatin1String(".png"));
    if (png.open(QIODevice::ReadOnly))
        return DecodePng(png.readAll());
    QFile jpeg(QLatin1String(kResourceFolder) + name + QLatin1String(".jpg"));
    if (jpeg.open(QIODevice::ReadOnly))
        return DecodeJpeg(jpeg.readAll());
    return {};
}

} // namespace

const QImage &ResourceImage(std::string_view name) {
    static QHash<QString, QImage> cache;
    const QString key = QString::fromLatin1(name.data(), qsizetype(name.size()));
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, Load(key));
    return *it;
}

} // namespace Platform
