/*
 * Works out when the next login may be checked from failure counts kept per nickname and per
 * address, forgetting entries that have been quiet too long.
 */
#include "LoginThrottle.h"

#include <algorithm>

int64_t LoginThrottle::AllowedAt(const Failures &failures) const {
    if (failures.Count == 0)
        return 0;
    int64_t delay = m_rule.FirstDelayMs;
    // Doubles once per failure after the first: with 500 and a 30000 cap, 3 failures give 2000 ms,
    // and 7 give 32000, clamped to 30000.
    for (int i = 1; i < failures.Count && delay < m_rule.MaxDelayMs; ++i)
        delay *= 2;
    return failures.LastAt + std::min(delay, m_rule.MaxDelayMs);
}

template <typename Key>
void LoginThrottle::Forget(std::map<Key, Failures> &failures, int64_t nowMs) {
    // Entries whose last failure is older than ForgetMs are dropped on every check.
    std::erase_if(failures,
                  [&](const auto &entry) { return nowMs - entry.second.LastAt > m_rule.ForgetMs; });
}

int64_t LoginThrottle::AllowedAt(const QByteArray &nickName, const QString &address,
                                 int64_t nowMs) {
    Forget(m_byName, nowMs);
    Forget(m_byAddress, nowMs);
    const auto name = m_byName.find(nickName);
    const auto from = m_byAddress.find(address);
    // The later of the two times wins, so either key alone can delay the attempt.
    return std::max(name == m_byName.end() ? 0 : AllowedAt(name->second),
                    from == m_byAddress.end() ? 0 : AllowedAt(from->second));
}

void LoginThrottle::Failed(const QByteArray &nickName, const QString &address, int64_t nowMs) {
    for (Failures *failures : {&m_byName[nickName], &m_byAddress[address]}) {
        ++failures->Count;
        failures->LastAt = nowMs;
    }
}

void LoginThrottle::Succeeded(const QByteArray &nickName) {
    // Only the nickname's count is cleared; the address keeps its own.
    m_byName.erase(nickName);
}
