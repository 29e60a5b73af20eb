#pragma once
// The tables of the users' records and their upgrades. A one-row table holds the schema's
// version; opening a database brings it to Version in one transaction, so a server that
// fails halfway leaves the database as it was, and of two servers starting against one
// PostgreSQL database the second waits for the first and finds the work done. Files from
// before the version table count as version 0 and are upgraded in place.

#include <QString>

class QSqlDatabase;

class StoreSchema final {
public:
    // 1: users with password hashes; 2: server-wide bans.
    static constexpr int Version = 2;

    // False, with `error` set and nothing changed, when a step fails or the database was
    // written by a newer server.
    static bool Upgrade(QSqlDatabase &db, bool postgres, QString &error);
};
