#pragma once
// The users' records in an SQLite file through Qt SQL, so that scores survive restarts.
// A nickname is an account: the first login creates the record with a fresh id and the
// hash of its password; later logins must give that password. Records of files from before
// accounts have no hash and take the password of their next login.

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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
    // path ":memory:" keeps the records in memory (tests).
    explicit UserStore(const QString &path);
    ~UserStore();
    UserStore(const UserStore &) = delete;
    UserStore &operator=(const UserStore &) = delete;

    enum class LoginOutcome { Accepted, WrongPassword, PasswordTooShort, Failed };
    struct LoginResult {
        LoginOutcome Outcome = LoginOutcome::Failed;
        // Set when accepted.
        UserRecord Record;
    };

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

    bool IsOpen() const { return m_open; }
    PendingLogin PrepareLogin(const QString &nickName) const;
    static PasswordCheck CheckPassword(const PendingLogin &pending, std::string_view password);
    // Of two first logins racing for one account, the one finished first sets the password;
    // the other is answered as a wrong password.
    LoginResult FinishLogin(const PendingLogin &pending, const PasswordCheck &check);
    // Checks the password of an existing account, or creates the account (or gives a
    // hash-less old record its password) when the password is long enough.
    LoginResult Login(const QString &nickName, std::string_view password);
    std::optional<UserRecord> Find(int64_t userId) const;
    // Adds one hand's changes: a positive score change is a win, negative a loss, 0 a draw.
    bool AddHandResult(int64_t userId, int64_t score, int64_t beans);
    bool AddEscape(int64_t userId);

private:
    std::optional<UserRecord> FindByName(const QString &nickName, QString *hash) const;
    bool Migrate();

    QString m_connection;
    bool m_open = false;
};
