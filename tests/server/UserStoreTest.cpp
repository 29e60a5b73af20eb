#include "store/UserStore.h"
#include "HallClient.h"
#include "store/DatabaseLocation.h"
#include "store/NickNameRule.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

using Outcome = UserStore::LoginOutcome;
const std::string Password = "secret-1";

std::optional<UserRecord> Login(UserStore &store, const QString &name) {
    auto result = store.Login(name, Password);
    if (result.Outcome != Outcome::Accepted)
        return std::nullopt;
    return result.Record;
}

} // namespace

TEST(UserStore, RecordsSurviveReopeningTheFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("users.sqlite"));
    int64_t alice = 0;
    {
        UserStore store(path);
        ASSERT_TRUE(store.IsOpen());
        alice = Login(store, QStringLiteral("alice"))->UserId;
        EXPECT_NE(Login(store, QStringLiteral("bob"))->UserId, alice);
        EXPECT_TRUE(store.Settle({{alice, 18, 1800}}));
        EXPECT_TRUE(store.Settle({{alice, -6, -600}}));
        EXPECT_TRUE(store.Settle({{alice, 0, 0}}));
        EXPECT_TRUE(store.AddEscape(alice));
    }
    UserStore store(path);
    const auto record = Login(store, QStringLiteral("alice"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->UserId, alice);
    EXPECT_EQ(record->Score, 12);
    EXPECT_EQ(record->Beans, 1200);
    EXPECT_EQ(record->Wins, 1);
    EXPECT_EQ(record->Losses, 1);
    EXPECT_EQ(record->Draws, 1);
    EXPECT_EQ(record->Escapes, 1);
}

TEST(UserStore, UnknownUsersAreNotUpdated) {
    UserStore store(QStringLiteral(":memory:"));
    ASSERT_TRUE(store.IsOpen());
    EXPECT_FALSE(store.Settle({{99, 1, 1}}));
    EXPECT_FALSE(store.AddEscape(99));
    EXPECT_FALSE(store.Find(99));
    const auto created = Login(store, QStringLiteral("明"));
    ASSERT_TRUE(created);
    EXPECT_EQ(store.Find(created->UserId)->NickName, QStringLiteral("明"));
}

TEST(UserStore, AccountsNeedTheirPasswordAndOldRecordsTakeTheNextOne) {
    TestApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("users.sqlite"));
    {
        // A file from before accounts: no hash column, a record with a score.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "old");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral(
            "CREATE TABLE users (id INTEGER PRIMARY KEY AUTOINCREMENT, nickname TEXT UNIQUE NOT"
            " NULL, score INTEGER NOT NULL DEFAULT 0, beans INTEGER NOT NULL DEFAULT 0, gold"
            " INTEGER NOT NULL DEFAULT 0, wins INTEGER NOT NULL DEFAULT 0, losses INTEGER NOT"
            " NULL DEFAULT 0, draws INTEGER NOT NULL DEFAULT 0, escapes INTEGER NOT NULL"
            " DEFAULT 0)")));
        ASSERT_TRUE(query.exec(
            QStringLiteral("INSERT INTO users (id, nickname, score) VALUES (7, 'veteran', 50)")));
    }
    QSqlDatabase::removeDatabase("old");
    {
        UserStore store(path);
        ASSERT_TRUE(store.IsOpen());
        EXPECT_EQ(store.Login(QStringLiteral("veteran"), "12345").Outcome,
                  Outcome::PasswordTooShort);
        const auto veteran = store.Login(QStringLiteral("veteran"), Password);
        ASSERT_EQ(veteran.Outcome, Outcome::Accepted);
        EXPECT_EQ(veteran.Record.UserId, 7);
        EXPECT_EQ(veteran.Record.Score, 50);
        EXPECT_EQ(store.Login(QStringLiteral("veteran"), "another-one").Outcome,
                  Outcome::WrongPassword);

        EXPECT_EQ(store.Login(QStringLiteral("newbie"), "five5").Outcome,
                  Outcome::PasswordTooShort);
        EXPECT_FALSE(store.Find(8)) << "a refused creation leaves no record";
        // Six characters, twelve bytes of UTF-8.
        const auto newbie = store.Login(QStringLiteral("newbie"), "六个字的密码");
        ASSERT_EQ(newbie.Outcome, Outcome::Accepted);
        EXPECT_EQ(newbie.Record.UserId, 8);
    }
    UserStore store(path);
    EXPECT_EQ(store.Login(QStringLiteral("veteran"), Password).Outcome, Outcome::Accepted);
    EXPECT_EQ(store.Login(QStringLiteral("newbie"), "六个字的密码").Outcome, Outcome::Accepted);
    EXPECT_EQ(store.Login(QStringLiteral("newbie"), Password).Outcome, Outcome::WrongPassword);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "peek");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("SELECT password_hash FROM users WHERE id = 7")));
        ASSERT_TRUE(query.next());
        const QString hash = query.value(0).toString();
        EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$"))) << hash.toStdString();
        EXPECT_FALSE(hash.contains(QString::fromStdString(Password)));
    }
    QSqlDatabase::removeDatabase("peek");
}

TEST(NickNameRule, RefusesControlsNulOuterBlanksAndRobotLookalikes) {
    for (const char *name : {"alice", "Bob Smith", "robotics", "Robin 1", "小明", "a.b"})
        EXPECT_TRUE(IsAcceptableNickName(name)) << name;
    for (const std::string &name :
         {std::string(), std::string("al\0ce", 5), std::string("tab\there"),
          std::string("bell\x07"), std::string("del\x7f"), std::string(" alice"),
          std::string("alice "), std::string("Robot 1"), std::string("Robot 4"),
          std::string("robot_2"), std::string("ROBOT 12"), std::string("Robot"),
          std::string("R.o.b.o.t-3")})
        EXPECT_FALSE(IsAcceptableNickName(name)) << name;
}

TEST(DatabaseLocation, PostgresUrlsAreReadAndMistakesNamed) {
    QString error;
    const auto file = DatabaseLocation::Parse(QStringLiteral("/var/lib/users.sqlite"), error);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Driver, DatabaseLocation::Kind::SQLite);
    EXPECT_EQ(file->Name, QStringLiteral("/var/lib/users.sqlite"));

    const auto socket =
        DatabaseLocation::Parse(QStringLiteral("postgresql://game@/records?host=/run/pg"), error);
    ASSERT_TRUE(socket) << error.toStdString();
    EXPECT_EQ(socket->Driver, DatabaseLocation::Kind::PostgreSQL);
    EXPECT_EQ(socket->Name, QStringLiteral("records"));
    EXPECT_EQ(socket->Host, QStringLiteral("/run/pg"));
    EXPECT_EQ(socket->User, QStringLiteral("game"));
    EXPECT_EQ(socket->Port, -1);

    const auto tcp = DatabaseLocation::Parse(
        QStringLiteral("postgres://game:p%40ss@127.0.0.1:5433/records"), error);
    ASSERT_TRUE(tcp) << error.toStdString();
    EXPECT_EQ(tcp->Host, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(tcp->Port, 5433);
    EXPECT_EQ(tcp->Password, QStringLiteral("p@ss"));

    for (const char *wrong :
         {"postgresql://game@host", "postgresql://game@host/", "postgresql://game:secret@host/a/b",
          "postgresql://game@/records?sslmode=require", "postgresql://h1/records?host=/run/pg",
          "postgresql://game@host:99999/records"}) {
        error.clear();
        EXPECT_FALSE(DatabaseLocation::Parse(QString::fromLatin1(wrong), error)) << wrong;
        EXPECT_FALSE(error.isEmpty()) << wrong;
        EXPECT_FALSE(error.contains(QStringLiteral("secret"))) << "passwords stay out of messages";
    }
    EXPECT_FALSE(UserStore(QStringLiteral("postgresql://game@/")).IsOpen());
}
