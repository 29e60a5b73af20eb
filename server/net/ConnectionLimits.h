#pragma once
// Keeps connection floods from locking players out: so many connections from one address
// and so many in all, a deadline for the login, and an end for logged-in connections that
// fall silent (at a table the round-trip probes ask for an answer far more often than the
// idle time-out, so only a dead or stuck hall stays silent that long). The server asks
// before it serves a new connection, tells what it hears, and closes what Expired names.

#include <QHostAddress>
#include <QString>

#include <cstdint>
#include <map>
#include <vector>

class QTcpSocket;

class ConnectionLimits final {
public:
    struct Rule {
        int MaxPerAddress = 8;
        int MaxConnections = 2000;
        int64_t LoginTimeoutMs = 10'000;
        int64_t IdleTimeoutMs = 180'000;
    };
    enum class Admission { Admitted, AddressFull, ServerFull };
    enum class Expiry { LoginTimedOut, Idle };
    struct Expired {
        QTcpSocket *Connection = nullptr;
        Expiry Why = Expiry::Idle;
    };

    explicit ConnectionLimits(Rule rule)
        : m_rule(rule) {}

    // Counts the connection when it may be served.
    Admission Admit(QTcpSocket *connection, const QHostAddress &peer, int64_t nowMs);
    void Heard(QTcpSocket *connection, int64_t nowMs);
    void LoggedIn(QTcpSocket *connection);
    // A login held back after failed ones is not late: its deadline runs from when it may
    // be tried.
    void LoginHeldUntil(QTcpSocket *connection, int64_t allowedAtMs);
    void Closed(QTcpSocket *connection);
    // The logged-in connections silent for half the idle time-out, each named once until it
    // is heard again: they are asked for a sign of life.
    std::vector<QTcpSocket *> TakeQuiet(int64_t nowMs);
    // The connections past their deadline, each named once.
    std::vector<Expired> TakeExpired(int64_t nowMs);
    int Count() const { return static_cast<int>(m_connections.size()); }

    // Raises the soft limit of open descriptors to the hard one; the soft limit after.
    static int64_t RaiseDescriptorLimit();
    // Descriptors kept back from connections for the database, the listener, the files and
    // the refusals themselves.
    static constexpr int64_t ReservedDescriptors = 64;

private:
    struct Connection {
        QString Address;
        int64_t OpenedAt = 0;
        int64_t HeardAt = 0;
        bool LoggedIn = false;
        bool Asked = false;
        bool Reported = false;
    };

    Rule m_rule;
    std::map<QTcpSocket *, Connection> m_connections;
    std::map<QString, int> m_perAddress;
};
