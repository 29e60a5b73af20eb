/*
 * Turns a database setting into a DatabaseLocation. Text that does not start with the postgresql:
 * or postgres: scheme is taken whole as an SQLite file name. A PostgreSQL URL is checked strictly:
 * its single path segment becomes the database name, and its only allowed query item, host, names
 * a socket folder in place of a URL host.
 */
#include "DatabaseLocation.h"

#include <QUrl>
#include <QUrlQuery>

std::optional<DatabaseLocation> DatabaseLocation::Parse(const QString &text, QString &error) {
    DatabaseLocation location;
    if (!text.startsWith(QStringLiteral("postgresql:")) &&
        !text.startsWith(QStringLiteral("postgres:"))) {
        location.Name = text;
        return location;
    }
    // StrictMode makes QUrl reject malformed percent-encoding and stray characters instead of
    // correcting them, so isValid below catches them.
    const QUrl url(text, QUrl::StrictMode);
    const QString name = url.path().mid(1);
    // The path must be exactly one segment. For example, "/game" gives the name "game", while "/"
    // (empty name) and "/a/b" (two slashes) are rejected.
    if (!url.isValid() || url.path().count(QLatin1Char('/')) != 1 || name.isEmpty() ||
        url.hasFragment()) {
        error = QStringLiteral("\"%1\" is not postgresql://USER@HOST:PORT/DBNAME?host=SOCKET_DIR")
                    .arg(url.toDisplayString(QUrl::RemovePassword));
        return std::nullopt;
    }
    const QUrlQuery query(url);
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (key != QStringLiteral("host")) {
            error = QStringLiteral("the PostgreSQL URL has an unknown parameter \"%1\"").arg(key);
            return std::nullopt;
        }
        location.Host = value;
    }
    if (!url.host().isEmpty() && !location.Host.isEmpty()) {
        error = QStringLiteral("the PostgreSQL URL names two hosts");
        return std::nullopt;
    }
    location.Driver = Kind::PostgreSQL;
    location.Name = name;
    if (location.Host.isEmpty())
        location.Host = url.host();
    // port() gives -1 when the URL names no port, which matches Port's default.
    location.Port = url.port();
    location.User = url.userName(QUrl::FullyDecoded);
    location.Password = url.password(QUrl::FullyDecoded);
    return location;
}
