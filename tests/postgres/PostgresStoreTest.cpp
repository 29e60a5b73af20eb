// Stores on separate connections to one PostgreSQL database, as several servers hold them:
// concurrent settlements lose nothing, racing account creations have one outcome, bans are
// shared, and the schema is upgraded once and refused when newer.

#include "PostgresTestSupport.h"
#include "store/StoreSchema.h"
#include "store/UserStore.h"

#include <latch>
#include <thread>

using PostgresTest::FreshDatabase;
using Outcome = UserStore::LoginOutcome;

namespace {

// Each thread needs its own store: a Qt SQL connection belongs to its thread.
template <typename Work> void InTwoThreads(const QString &url, Work work) {
    std::latch start(2);
    auto run = [&](int which) {
        UserStore store(url);
        start.arrive_and_wait();
        if (store.IsOpen())
            work(store, which);
        else
            ADD_FAILURE() << store.OpenError().toStdString();
    };
    std::thread first(run, 0), second(run, 1);
    first.join();
    second.join();
}

} // namespace

TEST(PostgresStore, ConnectionsLoseNoSettlementAndAgreeOnAccountsAndBans) {
    REQUIRE_POSTGRES();
    const QString url = FreshDatabase(QStringLiteral("store_race"));
    UserStore store(url);
    ASSERT_TRUE(store.IsOpen()) << store.OpenError().toStdString();
    const int64_t alice = store.Login(QStringLiteral("alice"), "password-a").Record.UserId;
    const int64_t bob = store.Login(QStringLiteral("bob"), "password-b").Record.UserId;
    ASSERT_NE(alice, 0);
    ASSERT_NE(bob, 0);

    // Two servers settle hands of the same two users, naming them in opposite orders.
    constexpr int Hands = 60;
    InTwoThreads(url, [&](UserStore &mine, int which) {
        for (int hand = 0; hand < Hands; ++hand) {
            const auto totals = which == 0 ? mine.Settle({{alice, 3, 300}, {bob, -1, -100}})
                                           : mine.Settle({{bob, 2, 200}, {alice, -2, -200}});
            ASSERT_TRUE(totals);
        }
    });
    const auto a = store.Find(alice), b = store.Find(bob);
    EXPECT_EQ(a->Score, Hands * (3 - 2));
    EXPECT_EQ(a->Beans, Hands * (300 - 200));
    EXPECT_EQ(a->Wins + a->Losses, 2 * Hands);
    EXPECT_EQ(b->Score, Hands * (2 - 1));
    EXPECT_EQ(b->Losses, Hands);

    // A settlement naming an unknown user changes no one.
    EXPECT_FALSE(store.Settle({{alice, 50, 5000}, {999'999, 1, 1}}));
    EXPECT_EQ(store.Find(alice)->Score, a->Score);
    const auto totals = store.Settle({{bob, 5, 0}, {alice, 1, 10}});
    ASSERT_TRUE(totals);
    EXPECT_EQ(*totals, (std::vector<UserStore::Totals>{{b->Score + 5, b->Beans},
                                                       {a->Score + 1, a->Beans + 10}}));

    // Two first logins of one nickname: one password makes the account, the other is wrong;
    // the same password twice logs both in to the one account.
    std::array<UserStore::LoginResult, 2> carol, dave;
    InTwoThreads(url, [&](UserStore &mine, int which) {
        carol[which] =
            mine.Login(QStringLiteral("carol"), which == 0 ? "first-pass" : "other-pass");
        dave[which] = mine.Login(QStringLiteral("dave"), "same-pass");
    });
    EXPECT_EQ((carol[0].Outcome == Outcome::Accepted) + (carol[1].Outcome == Outcome::Accepted), 1);
    EXPECT_EQ((carol[0].Outcome == Outcome::WrongPassword) +
                  (carol[1].Outcome == Outcome::WrongPassword),
              1);
    ASSERT_EQ(dave[0].Outcome, Outcome::Accepted);
    ASSERT_EQ(dave[1].Outcome, Outcome::Accepted);
    EXPECT_EQ(dave[0].Record.UserId, dave[1].Record.UserId);

    UserStore other(url);
    EXPECT_EQ(other.BannedUntil(alice), 0);
    EXPECT_TRUE(store.Ban(alice, 5'000));
    EXPECT_TRUE(other.Ban(alice, 2'000));
    EXPECT_EQ(store.BannedUntil(alice), 5'000) << "a shorter ban keeps the longer one";
    EXPECT_EQ(other.BannedUntil(bob), 0);
}

TEST(PostgresStore, TheSchemaIsUpgradedOnceAndANewerOneIsRefused) {
    REQUIRE_POSTGRES();
    const QString url = FreshDatabase(QStringLiteral("schema"));
    // Two servers starting at once on an empty database.
    InTwoThreads(url, [](UserStore &mine, int which) {
        EXPECT_EQ(mine.Login(QStringLiteral("user%1").arg(which), "password").Outcome,
                  Outcome::Accepted);
    });
    UserStore store(url);
    ASSERT_TRUE(store.IsOpen());
    const auto record = store.Login(QStringLiteral("user0"), "password");
    ASSERT_EQ(record.Outcome, Outcome::Accepted);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), "peek");
        db.setHostName(PostgresTest::SocketDir());
        db.setUserName(QStringLiteral("vestrano"));
        db.setDatabaseName(QStringLiteral("schema"));
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("SELECT version FROM schema_version")));
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toInt(), StoreSchema::Version);
        EXPECT_FALSE(query.next()) << "one version row";
        ASSERT_TRUE(query.exec(QStringLiteral("UPDATE schema_version SET version = 99")));
    }
    QSqlDatabase::removeDatabase("peek");
    UserStore newer(url);
    EXPECT_FALSE(newer.IsOpen());
    EXPECT_TRUE(newer.OpenError().contains(QStringLiteral("99")))
        << newer.OpenError().toStdString();
    EXPECT_EQ(store.Find(record.Record.UserId)->NickName, QStringLiteral("user0"));
}
