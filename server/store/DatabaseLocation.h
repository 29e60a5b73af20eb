#pragma once
// Where the users' records live: an SQLite file (the default, for one machine), or a
// PostgreSQL database that several servers share, written as a URL:
//   postgresql://USER[:PASSWORD]@[HOST][:PORT]/DBNAME[?host=SOCKET_DIR]
// An empty host and no socket folder leave the choice to libpq (its default Unix socket);
// "host=" takes the folder of a Unix socket, as libpq's keyword of that name does.

#include <QString>

#include <optional>

struct DatabaseLocation {
    enum class Kind { SQLite, PostgreSQL };

    Kind Driver = Kind::SQLite;
    // The SQLite file (":memory:" for tests), or the PostgreSQL database's name.
    QString Name;
    QString Host;
    int Port = -1;
    QString User;
    QString Password;

    // Nothing, with `error` set to one line for the user, when a PostgreSQL URL is malformed.
    static std::optional<DatabaseLocation> Parse(const QString &text, QString &error);
};
