/*
 * Reads the INI settings file over ServerOptions: the administrator id lists, the announcement
 * interval and the numbered announcement texts, which are stored as GBK bytes. Nothing is changed
 * when the file cannot be read or parsed.
 */
#include "ServerSettings.h"

#include <QFileInfo>
#include <QSettings>
#include <QStringEncoder>

#include <limits>

namespace {

constexpr int DefaultIntervalSeconds = 600;
constexpr int MsPerSecond = 1000;
// The longest interval whose milliseconds still fit the option.
constexpr int MaxIntervalSeconds = std::numeric_limits<int>::max() / MsPerSecond;

// Each id followed by a comma, as the protocol lists them.
std::string IdList(const QSettings &file, const QString &key) {
    std::string list;
    for (QString id : file.value(key).toStringList()) {
        // Entries are trimmed and empty ones dropped, so Ids=12,40 gives "12,40," and a missing
        // key gives an empty string.
        id = id.trimmed();
        if (!id.isEmpty())
            list += id.toStdString() + ",";
    }
    return list;
}

} // namespace

bool ServerSettings::Read(const QString &path, ServerOptions &options) {
    if (!QFileInfo(path).isReadable())
        return false;
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError)
        return false;
    options.OwnerIds = IdList(file, QStringLiteral("Administrators/Owners"));
    // Owners are appended after the plain ids, so every owner is also an administrator.
    options.AdministratorIds =
        IdList(file, QStringLiteral("Administrators/Ids")) + options.OwnerIds;
    options.List147 = IdList(file, QStringLiteral("Administrators/List147"));
    bool isNumber = false;
    const int seconds = file.value(QStringLiteral("Announcements/Interval"), DefaultIntervalSeconds)
                            .toInt(&isNumber);
    // A missing key yields 600. A non-number, 0, or a value over 2147483 also falls back to 600,
    // so the product cannot overflow int; Interval=30 gives 30000 ms.
    const bool fits = isNumber && seconds >= 1 && seconds <= MaxIntervalSeconds;
    options.AnnouncementIntervalMs = (fits ? seconds : DefaultIntervalSeconds) * MsPerSecond;
    // The modules show GBK.
    QStringEncoder gbk("GBK");
    options.Announcements.clear();
    // Texts are read as Text1, Text2 and onward until the first missing number, so a gap ends the
    // list.
    for (int i = 1;; ++i) {
        const QVariant text = file.value(QStringLiteral("Announcements/Text%1").arg(i));
        if (!text.isValid())
            break;
        const QByteArray bytes = gbk.encode(text.toStringList().join(QStringLiteral(", ")));
        options.Announcements.push_back(bytes.toStdString());
    }
    return true;
}
