/*
 * Keeps per-user counters in a map keyed by user id, plus a total hand count. Each event method
 * creates the user's entry with zero counts on first use and marks the stats dirty. Flush turns
 * everything into one JSON document and replaces the file through QSaveFile, so readers see either
 * the old contents or the new.
 */
#include "ServerStats.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

void ServerStats::StateRequested(int64_t userId) {
    ++m_users[userId].StateRequests;
    m_dirty = true;
}

void ServerStats::Refused(int64_t userId) {
    ++m_users[userId].Refusals;
    m_dirty = true;
}

void ServerStats::Accepted(int64_t userId, const GameRecords::ClientRecord &record) {
    TUser &user = m_users[userId];
    // Plays and passes share one counter. Any record other than a play, pass or bid is read as a
    // trusteeship request, and its On is added, so switching trusteeship off adds nothing.
    if (std::holds_alternative<GameRecords::PlayRequest>(record) ||
        std::holds_alternative<GameRecords::PassRequest>(record))
        ++user.Plays;
    else if (std::holds_alternative<GameRecords::BidRequest>(record))
        ++user.Bids;
    else
        user.TrusteeOn += std::get<GameRecords::TrusteeRequest>(record).On;
    m_dirty = true;
}

void ServerStats::HandPlayed(int64_t userId, int64_t scoreChange, int64_t beanChange) {
    TUser &user = m_users[userId];
    ++user.Hands;
    user.Score += scoreChange;
    user.Beans += beanChange;
    m_dirty = true;
}

void ServerStats::HandFinished() {
    // Counts each finished hand once, apart from HandPlayed, which counts per user.
    ++m_hands;
    m_dirty = true;
}

void ServerStats::Named(int64_t userId, const std::string &nickName) {
    m_users[userId].NickName = nickName;
    m_dirty = true;
}

// {"hands": n, "users": [{"id", "nick", "stateRequests", "refusals", "plays", "bids",
// "trusteeOn", "hands", "score", "beans"}]}; nicknames are the GBK bytes read as Latin-1, as in the
// user store.
void ServerStats::Flush() {
    if (!m_dirty || m_path.isEmpty())
        return;
    QJsonArray users;
    // Users come out in ascending id order, as the map keeps them.
    for (const auto &[id, user] : m_users)
        users.append(QJsonObject{
            {QStringLiteral("id"), static_cast<qint64>(id)},
            {QStringLiteral("nick"), QString::fromLatin1(user.NickName)},
            {QStringLiteral("stateRequests"), user.StateRequests},
            {QStringLiteral("refusals"), user.Refusals},
            {QStringLiteral("plays"), user.Plays},
            {QStringLiteral("bids"), user.Bids},
            {QStringLiteral("trusteeOn"), user.TrusteeOn},
            {QStringLiteral("hands"), user.Hands},
            {QStringLiteral("score"), static_cast<qint64>(user.Score)},
            {QStringLiteral("beans"), static_cast<qint64>(user.Beans)},
        });
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QJsonDocument(QJsonObject{{QStringLiteral("hands"), m_hands},
                                         {QStringLiteral("users"), users}})
                   .toJson());
    // If the commit fails, m_dirty stays set, as it also does when open fails above, so the next
    // Flush writes again.
    m_dirty = !file.commit();
}
