#pragma once
// The throwaway cluster that with-postgres.sh starts: its socket folder, and fresh
// databases in it.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace PostgresTest {

inline QCoreApplication &App() {
    static int argc = 1;
    static char name[] = "test_postgres";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

inline QString SocketDir() {
    return qEnvironmentVariable("VESTRANO_PG_SOCKET_DIR");
}

// Runs statements on the cluster's maintenance database; false with a gtest failure.
inline bool Maintain(const QStringList &statements) {
    App();
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), "maintenance");
        db.setHostName(SocketDir());
        db.setUserName(QStringLiteral("vestrano"));
        db.setDatabaseName(QStringLiteral("postgres"));
        if (!db.open()) {
            ADD_FAILURE() << db.lastError().text().toStdString();
            ok = false;
        }
        for (const QString &statement : statements) {
            QSqlQuery query(db);
            if (ok && !query.exec(statement)) {
                ADD_FAILURE() << statement.toStdString() << ": "
                              << query.lastError().text().toStdString();
                ok = false;
            }
        }
    }
    QSqlDatabase::removeDatabase("maintenance");
    return ok;
}

// A new, empty database and the --database text that reaches it.
inline QString FreshDatabase(const QString &name) {
    if (!Maintain({QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name),
                   QStringLiteral("CREATE DATABASE %1").arg(name)}))
        return {};
    return QStringLiteral("postgresql://vestrano@/%1?host=%2").arg(name, SocketDir());
}

} // namespace PostgresTest

// Outside with-postgres.sh there is no cluster: the tests say so and skip.
#define REQUIRE_POSTGRES()                                                                         \
    do {                                                                                           \
        if (PostgresTest::SocketDir().isEmpty())                                                   \
            GTEST_SKIP() << "no PostgreSQL cluster (run through tests/postgres/with-postgres.sh)"; \
    } while (false)
