#pragma once
// The users' records through Qt SQL, so that scores survive restarts: an SQLite file for one
// machine, or a PostgreSQL database that several servers share (DatabaseLocation). Every
// change is made in the database (score = score + change), never by writing back a total
// read earlier, so servers sharing a database lose nothing. A nickname is an account: the first
// login creates the record with a fresh id and the hash of its password; later logins must give
// that password. Records of files from before accounts have no hash and take the password of their
// next login.

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct UserRecord {
    int64_t UserId = 0;
    QString NickName;
    int64_t Score = 0;
    int64_t Beans = 0;
    int64_t Gold = 0;
    int64_t Wins = 0;
    int64_t Losses = 0;
    int64_t Draws = 0;
    int64_t Escapes = 0;
};

class UserStore final {
public:
    // A DatabaseLocation's text; ":memory:" keeps the records in memory (tests).
    explicit UserStore(const QString &location);
    ~UserStore();
    UserStore(const UserStore &) = delete;
    UserStore &operator=(const UserStore &) = delete;

    enum class LoginOutcome { Accepted, WrongPassword, PasswordTooShort, Failed };
    struct LoginResult {
        LoginOutcome Outcome = LoginOutcome::Failed;
        // Set when accepted.
        UserRecord Record;
    };

    struct Settlement {
        int64_t UserId = 0;
        int64_t Score = 0;
        int64_t Beans = 0;
    };
    struct Totals {
        int64_t Score = 0;
        int64_t Beans = 0;
        bool operator==(const Totals &) const = default;
    };

    bool IsOpen() const { return m_open; }
    // Why the database could not be opened.
    const QString &OpenError() const { return m_openError; }
    // A login in three steps, so that the password hash (tens of milliseconds and tens of
    // megabytes) can run off the thread that owns the store: PrepareLogin reads the account,
    // CheckPassword works on the password on any thread, FinishLogin writes a new account's
    // hash and answers with the record as it is then.
    struct PendingLogin {
        QString NickName;
        bool Exists = false;
        // Empty: the account has no password yet (new, or from before accounts).
        std::string StoredHash;
    };
    struct PasswordCheck {
        LoginOutcome Outcome = LoginOutcome::Failed;
        // The hash the account takes when it has none yet.
        std::string NewHash;
    };

    PendingLogin PrepareLogin(const QString &nickName) const;
    static PasswordCheck CheckPassword(const PendingLogin &pending, std::string_view password);
    // Of two first logins racing for one account, the one finished first sets the password;
    // the other is answered as a wrong password.
    LoginResult FinishLogin(const PendingLogin &pending, const PasswordCheck &check);
    // Checks the password of an existing account, or creates the account (or gives a
    // hash-less old record its password) when the password is long enough.
    LoginResult Login(const QString &nickName, std::string_view password);
    std::optional<UserRecord> Find(int64_t userId) const;
    // Adds one hand's changes in one transaction: a positive score change is a win, negative
    // a loss, 0 a draw. The new totals in the order given, or nothing (and nothing changed)
    // when a user is unknown or the database fails.
    std::optional<std::vector<Totals>> Settle(const std::vector<Settlement> &changes);
    bool AddEscape(int64_t userId);
    // Server-wide bans, seen by every server on the database; times are milliseconds since
    // the epoch. A shorter ban never shortens a longer one.
    bool Ban(int64_t userId, int64_t untilMs);
    // 0 when the user was never banned.
    int64_t BannedUntil(int64_t userId) const;

private:
    std::optional<UserRecord> FindByName(const QString &nickName, QString *hash) const;

    QString m_connection;
    bool m_open = false;
    QString m_openError;
};
