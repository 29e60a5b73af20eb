/*
 * Admits connections against a per-address cap and a total cap, and tracks each connection's
 * opening time, when it was last heard and whether it has logged in. Admit adds the socket to
 * m_connections and raises its address's count in m_perAddress; Closed undoes both and drops an
 * address whose count reaches zero. TakeQuiet and TakeExpired are polled with the current time;
 * their flags keep a socket from being named twice, and Heard clears Asked so a quiet socket can
 * be asked again.
 */
#include "ConnectionLimits.h"

#include <algorithm>

#include <sys/resource.h>

namespace {

// A client of a dual-stack listener shows its IPv4 address mapped into IPv6; both forms are
// one address.
QString AddressKey(const QHostAddress &peer) {
    bool mapped = false;
    // toIPv4Address reports an IPv4-mapped IPv6 peer as IPv4, so it shares one count with the same
    // peer reaching an IPv4 listener.
    const quint32 ipv4 = peer.toIPv4Address(&mapped);
    return mapped ? QHostAddress(ipv4).toString() : peer.toString();
}

} // namespace

ConnectionLimits::Admission ConnectionLimits::Admit(QTcpSocket *connection,
                                                    const QHostAddress &peer, int64_t nowMs) {
    // The total cap is checked first, so a full server answers ServerFull even when the address is
    // also at its cap.
    if (Count() >= m_rule.MaxConnections)
        return Admission::ServerFull;
    const QString address = AddressKey(peer);
    if (const auto counted = m_perAddress.find(address);
        counted != m_perAddress.end() && counted->second >= m_rule.MaxPerAddress)
        return Admission::AddressFull;
    ++m_perAddress[address];
    // Both clocks start at admission; the login deadline runs from OpenedAt and the idle one from
    // HeardAt.
    m_connections[connection] = Connection{address, nowMs, nowMs, false, false};
    return Admission::Admitted;
}

void ConnectionLimits::Heard(QTcpSocket *connection, int64_t nowMs) {
    if (const auto found = m_connections.find(connection); found != m_connections.end()) {
        found->second.HeardAt = nowMs;
        found->second.Asked = false;
    }
}

void ConnectionLimits::LoginHeldUntil(QTcpSocket *connection, int64_t allowedAtMs) {
    if (const auto found = m_connections.find(connection); found != m_connections.end())
        found->second.OpenedAt = std::max(found->second.OpenedAt, allowedAtMs);
}

void ConnectionLimits::LoggedIn(QTcpSocket *connection) {
    if (const auto found = m_connections.find(connection); found != m_connections.end())
        found->second.LoggedIn = true;
}

void ConnectionLimits::Closed(QTcpSocket *connection) {
    const auto found = m_connections.find(connection);
    if (found == m_connections.end())
        return;
    const auto address = m_perAddress.find(found->second.Address);
    if (--address->second == 0)
        m_perAddress.erase(address);
    m_connections.erase(found);
}

std::vector<QTcpSocket *> ConnectionLimits::TakeQuiet(int64_t nowMs) {
    std::vector<QTcpSocket *> quiet;
    for (auto &[key, connection] : m_connections) {
        // With the default IdleTimeoutMs of 180000, a connection last heard at 0 is named from
        // 90000 on.
        if (!connection.LoggedIn || connection.Asked || connection.Reported ||
            nowMs - connection.HeardAt < m_rule.IdleTimeoutMs / 2)
            continue;
        connection.Asked = true;
        quiet.push_back(key);
    }
    return quiet;
}

std::vector<ConnectionLimits::Expired> ConnectionLimits::TakeExpired(int64_t nowMs) {
    std::vector<Expired> expired;
    for (auto &[key, connection] : m_connections) {
        if (connection.Reported)
            continue;
        if (!connection.LoggedIn && nowMs - connection.OpenedAt >= m_rule.LoginTimeoutMs)
            expired.push_back({key, Expiry::LoginTimedOut});
        else if (connection.LoggedIn && nowMs - connection.HeardAt >= m_rule.IdleTimeoutMs)
            expired.push_back({key, Expiry::Idle});
        else
            continue;
        // Only a connection that matched one of the two deadlines reaches here.
        connection.Reported = true;
    }
    return expired;
}

int64_t ConnectionLimits::RaiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    if (limit.rlim_cur < limit.rlim_max) {
        const rlim_t before = limit.rlim_cur;
        limit.rlim_cur = limit.rlim_max;
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0)
            limit.rlim_cur = before;
    }
    return limit.rlim_cur == RLIM_INFINITY ? INT64_MAX : static_cast<int64_t>(limit.rlim_cur);
}
