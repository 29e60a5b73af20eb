/*
 * Keeps the users' records through a Qt SQL connection that each store registers under its own
 * name. The constructor parses the location, opens SQLite or PostgreSQL and upgrades the schema;
 * later methods look the connection up by that name. A login passes through PrepareLogin,
 * CheckPassword and FinishLogin, and Login runs the three together, retrying once after a lost
 * race. Settle changes several users' totals in one transaction, and bans live in their own table,
 * which keeps the later end time.
 */
#include "UserStore.h"

#include "DatabaseLocation.h"
#include "PasswordHash.h"
#include "StoreSchema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <numeric>

namespace {

// RecordOf reads these columns by position, and FindByName reads the hash as column 9, so a change
// here must move both.
const char *const Columns =
    "id, nickname, score, beans, gold, wins, losses, draws, escapes, password_hash";

// Reads only the current row; the password hash is not part of UserRecord.
UserRecord RecordOf(const QSqlQuery &query) {
    UserRecord record;
    record.UserId = query.value(0).toLongLong();
    record.NickName = query.value(1).toString();
    record.Score = query.value(2).toLongLong();
    record.Beans = query.value(3).toLongLong();
    record.Gold = query.value(4).toLongLong();
    record.Wins = query.value(5).toLongLong();
    record.Losses = query.value(6).toLongLong();
    record.Draws = query.value(7).toLongLong();
    record.Escapes = query.value(8).toLongLong();
    return record;
}

} // namespace

// Each store has its own named connection, so several stores (tests) can be open at once.
UserStore::UserStore(const QString &location) {
    // Atomic, so stores built on different threads still get distinct names: users-0, users-1, and
    // so on.
    static std::atomic<int> counter = 0;
    m_connection = QStringLiteral("users-%1").arg(counter++);
    const auto where = DatabaseLocation::Parse(location, m_openError);
    // A bad location leaves m_open false, with m_openError already set by Parse, and adds no
    // connection.
    if (!where)
        return;
    const bool postgres = where->Driver == DatabaseLocation::Kind::PostgreSQL;
    QSqlDatabase db = QSqlDatabase::addDatabase(
        postgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(where->Name);
    if (postgres) {
        db.setHostName(where->Host);
        db.setPort(where->Port);
        db.setUserName(where->User);
        db.setPassword(where->Password);
    }
    if (!db.open()) {
        m_openError = db.lastError().text();
        return;
    }
    // The store counts as open only if the schema upgrade succeeds as well.
    m_open = StoreSchema::Upgrade(db, postgres, m_openError);
}

UserStore::~UserStore() {
    // false fetches the connection without opening it again. The temporary handle is gone by the
    // next statement, before removeDatabase drops the named connection.
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

// hash must not be null; it is written only when a row is found. A failed query and an unknown
// nickname both give nullopt.
std::optional<UserRecord> UserStore::FindByName(const QString &nickName, QString *hash) const {
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("SELECT %1 FROM users WHERE nickname = ?").arg(Columns));
    query.addBindValue(nickName);
    if (!query.exec() || !query.next())
        return std::nullopt;
    *hash = query.value(9).toString();
    return RecordOf(query);
}

UserStore::PendingLogin UserStore::PrepareLogin(const QString &nickName) const {
    PendingLogin pending;
    pending.NickName = nickName;
    QString stored;
    pending.Exists = FindByName(nickName, &stored).has_value();
    // An unknown nickname leaves stored empty. A new account and a hash-less old record therefore
    // both reach CheckPassword with an empty StoredHash.
    pending.StoredHash = stored.toStdString();
    return pending;
}

UserStore::PasswordCheck UserStore::CheckPassword(const PendingLogin &pending,
                                                  std::string_view password) {
    // An existing hash is only verified. The length rule applies only to a password that is about
    // to be set.
    if (!pending.StoredHash.empty())
        return {PasswordHash::Verify(pending.StoredHash, password) ? LoginOutcome::Accepted
                                                                   : LoginOutcome::WrongPassword,
                {}};
    if (!PasswordHash::LongEnough(password))
        return {LoginOutcome::PasswordTooShort, {}};
    auto hash = PasswordHash::Make(password);
    // A failed hash returns the default check, whose Outcome is Failed.
    if (!hash)
        return {};
    return {LoginOutcome::Accepted, std::move(*hash)};
}

UserStore::LoginResult UserStore::FinishLogin(const PendingLogin &pending,
                                              const PasswordCheck &check) {
    // Refusals from CheckPassword are passed through without touching the database.
    if (check.Outcome != LoginOutcome::Accepted)
        return {check.Outcome, {}};
    QString stored;
    if (!check.NewHash.empty()) {
        QSqlQuery write(QSqlDatabase::database(m_connection, false));
        // The hash is set only where none is, so that of two first logins racing for one
        // nickname (on one server or two) only one password wins.
        write.prepare(pending.Exists
                          ? QStringLiteral("UPDATE users SET password_hash = ? WHERE nickname = ?"
                                           " AND COALESCE(password_hash, '') = ''")
                          : QStringLiteral("INSERT INTO users (password_hash, nickname)"
                                           " VALUES (?, ?) ON CONFLICT (nickname) DO NOTHING"));
        write.addBindValue(QString::fromStdString(check.NewHash));
        write.addBindValue(pending.NickName);
        if (!write.exec())
            return {};
        // Zero rows means another login set the hash or created the row first. The caller sees
        // WrongPassword, and Login then checks again against the winner's hash.
        if (write.numRowsAffected() != 1)
            return {LoginOutcome::WrongPassword, {}};
    }
    // Read again after any write, so a new account's record carries the id the database gave it.
    const auto record = FindByName(pending.NickName, &stored);
    if (!record)
        return {};
    return {LoginOutcome::Accepted, *record};
}

UserStore::LoginResult UserStore::Login(const QString &nickName, std::string_view password) {
    // A first login that lost the race for a new account is checked once more, against the
    // password that won.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Each attempt reads the account again, so the second one sees the hash written by the
        // login that won.
        const PendingLogin pending = PrepareLogin(nickName);
        const PasswordCheck check = CheckPassword(pending, password);
        const LoginResult result = FinishLogin(pending, check);
        // Only a WrongPassword from a lost race, where this attempt tried to set a hash, is
        // retried. A wrong password against a stored hash returns at once.
        if (result.Outcome != LoginOutcome::WrongPassword || check.NewHash.empty())
            return result;
    }
    return {LoginOutcome::WrongPassword, {}};
}

std::optional<UserRecord> UserStore::Find(int64_t userId) const {
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("SELECT %1 FROM users WHERE id = ?").arg(Columns));
    query.addBindValue(static_cast<qlonglong>(userId));
    if (!query.exec() || !query.next())
        return std::nullopt;
    return RecordOf(query);
}

// The rows are locked in the order of their ids, so that two servers settling hands of the
// same users cannot deadlock.
std::optional<std::vector<UserStore::Totals>>
UserStore::Settle(const std::vector<Settlement> &changes) {
    // An empty hand changes nothing and succeeds.
    if (changes.empty())
        return std::vector<Totals>{};
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    std::vector<size_t> order(changes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // order holds indexes sorted by UserId, so rows are updated in id order while totals keep the
    // given order. For example, changes for ids 9 then 4 update 4 first, yet totals[0] is still
    // user 9's.
    std::ranges::sort(order, {}, [&](size_t i) { return changes[i].UserId; });
    std::vector<Totals> totals(changes.size());
    if (!db.transaction())
        return std::nullopt;
    for (const size_t i : order) {
        const Settlement &change = changes[i];
        QSqlQuery query(db);
        query.prepare(QStringLiteral("UPDATE users SET score = score + ?, beans = beans + ?,"
                                     " wins = wins + ?, losses = losses + ?, draws = draws + ?"
                                     " WHERE id = ? RETURNING score, beans"));
        query.addBindValue(static_cast<qlonglong>(change.Score));
        query.addBindValue(static_cast<qlonglong>(change.Beans));
        // Exactly one of wins, losses and draws gains 1, chosen by the sign of the score change.
        query.addBindValue(change.Score > 0 ? 1 : 0);
        query.addBindValue(change.Score < 0 ? 1 : 0);
        query.addBindValue(change.Score == 0 ? 1 : 0);
        query.addBindValue(static_cast<qlonglong>(change.UserId));
        // No returned row means the id is unknown. Rolling back the whole transaction keeps users
        // already updated in this hand unchanged.
        if (!query.exec() || !query.next()) {
            query.finish();
            db.rollback();
            return std::nullopt;
        }
        totals[i] = {query.value(0).toLongLong(), query.value(1).toLongLong()};
        query.finish();
    }
    if (!db.commit()) {
        db.rollback();
        return std::nullopt;
    }
    return totals;
}

bool UserStore::AddEscape(int64_t userId) {
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("UPDATE users SET escapes = escapes + 1 WHERE id = ?"));
    query.addBindValue(static_cast<qlonglong>(userId));
    // False for an unknown id as well as for a failed query.
    return query.exec() && query.numRowsAffected() == 1;
}

bool UserStore::Ban(int64_t userId, int64_t untilMs) {
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // The upsert keeps the later of the stored and the new end time. For example, a ban until 500
    // over one until 900 leaves 900.
    query.prepare(QStringLiteral("INSERT INTO bans (user_id, until_ms) VALUES (?, ?)"
                                 " ON CONFLICT (user_id) DO UPDATE SET until_ms = CASE"
                                 " WHEN excluded.until_ms > bans.until_ms THEN excluded.until_ms"
                                 " ELSE bans.until_ms END"));
    query.addBindValue(static_cast<qlonglong>(userId));
    query.addBindValue(static_cast<qlonglong>(untilMs));
    return query.exec();
}

int64_t UserStore::BannedUntil(int64_t userId) const {
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("SELECT until_ms FROM bans WHERE user_id = ?"));
    query.addBindValue(static_cast<qlonglong>(userId));
    // A missing row and a failed query both read as 0.
    if (!query.exec() || !query.next())
        return 0;
    return query.value(0).toLongLong();
}
