#pragma once
// Slows password guessing: after a failed login, the next attempt for the same nickname
// or from the same address waits, twice as long per failure up to a cap. A nickname's
// count ends with its next successful login; an address's count (and a nickname's) is
// forgotten once the address has been quiet for the forget time, so that a guesser cannot
// clear it by logging in to an account of its own.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>

class LoginThrottle final {
public:
    struct Rule {
        int64_t FirstDelayMs = 500;
        int64_t MaxDelayMs = 30'000;
        int64_t ForgetMs = 15 * 60'000;
    };

    explicit LoginThrottle(Rule rule)
        : m_rule(rule) {}

    // When an attempt for this nickname from this address may be checked (at or before
    // nowMs: at once).
    int64_t AllowedAt(const QByteArray &nickName, const QString &address, int64_t nowMs);
    void Failed(const QByteArray &nickName, const QString &address, int64_t nowMs);
    void Succeeded(const QByteArray &nickName);

private:
    struct Failures {
        int Count = 0;
        int64_t LastAt = 0;
    };
    int64_t AllowedAt(const Failures &failures) const;
    template <typename Key> void Forget(std::map<Key, Failures> &failures, int64_t nowMs);

    Rule m_rule;
    std::map<QByteArray, Failures> m_byName;
    std::map<QString, Failures> m_byAddress;
};
