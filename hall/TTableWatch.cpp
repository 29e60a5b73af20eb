/*
 * Observe reads the first byte as the packet kind. Table packets skip the sender and test the
 * sub-kind, user packets decode records and remember names, and settlement packets are formatted
 * into a pending string. A game-over moves the pending settlement into m_handSettlement and counts
 * the hand, so a settlement is reported with a hand only if it arrived before that hand's
 * game-over. NameOf serves the names collected here and falls back to the numeric id.
 */
#include "hall/TTableWatch.h"

#include "common/Gbk.h"
#include "platform/ByteReader.h"
#include "plugin/ProtocolNumbers.h"

#include <QStringList>

#include <utility>

namespace {

namespace Kind = Protocol::Kind;
namespace Sub = Protocol::Sub;

// Kind 3: kind (1), sender (8), sub-kind (1), payload.
constexpr size_t SenderSize = 8;
// User record: user id (8) at 0, nickname (20, zero-padded) at 8, then what the hall
// does not read.
using Protocol::NickNameSize;
using Protocol::UserRecordSize;
// The bytes after the id and the nickname are skipped, so the reader lands on the next record.
constexpr size_t UserRecordRest = UserRecordSize - 8 - NickNameSize;
// Settlement entry: user id, score change, new score, bean change, new beans (8 each).
using Protocol::SettlementEntrySize;
// Only the first three 8-byte fields are read; the bean fields and anything after them are
// skipped.
constexpr size_t SettlementEntryRest = SettlementEntrySize - 3 * 8;

Platform::ByteReader ReaderOf(std::string_view bytes) {
    return Platform::ByteReader(bytes.data(), bytes.size());
}

struct TUserName {
    int64_t UserId = 0;
    std::string Name;
};

Platform::TDecoded<TUserName> DecodeUserName(Platform::ByteReader &in) {
    const auto id = in.ReadI64LE();
    if (!id)
        return in.Truncated();
    const auto name = in.ReadText(NickNameSize);
    // A record with any of its bytes missing, including the skipped tail, counts as truncated.
    if (!name || !in.Skip(UserRecordRest))
        return in.Truncated();
    // The name ends at the first zero byte; with no zero byte, all 20 bytes are kept.
    return TUserName{*id, name->substr(0, name->find('\0'))};
}

struct TSettled {
    int64_t UserId = 0;
    int64_t Change = 0;
    int64_t Total = 0;
};

Platform::TDecoded<TSettled> DecodeSettled(Platform::ByteReader &in) {
    TSettled settled;
    if (!in.ReadLE(settled.UserId) || !in.ReadLE(settled.Change) || !in.ReadLE(settled.Total) ||
        !in.Skip(SettlementEntryRest))
        return in.Truncated();
    return settled;
}

} // namespace

TTableWatch::TEvent TTableWatch::Observe(std::string_view packet) {
    auto in = ReaderOf(packet);
    const auto kind = in.ReadU8();
    if (!kind)
        return TEvent::None;
    switch (*kind) {
    case Kind::Table: {
        // If the sender cannot be skipped, sub is empty and matches neither sub-kind, so the
        // packet yields None.
        const auto sub = in.Skip(SenderSize) ? in.ReadU8() : std::nullopt;
        if (sub == Sub::Snapshot)
            return TEvent::Snapshot;
        if (sub == Sub::GameOver) {
            ++m_handsOver;
            // Taking the pending text empties it, so a hand with no settlement of its own reports
            // empty rather than the previous hand's.
            m_handSettlement = std::exchange(m_settlement, QString());
            return TEvent::HandOver;
        }
        return TEvent::None;
    }
    case Kind::UserEnter: {
        const auto user = DecodeUserName(in);
        return user && Remember(user->UserId, user->Name) ? TEvent::OwnUserListed : TEvent::None;
    }
    case Kind::UserList: {
        const auto count = in.ReadU32LE();
        bool own = false;
        // A missing count runs no iterations. A short record stops the loop, but the names decoded
        // before it stay remembered.
        for (uint32_t i = 0; count && i < *count; ++i) {
            const auto user = DecodeUserName(in);
            if (!user)
                break;
            // Remember is called before the ||, so every name is stored even after the own user
            // has been found.
            own = Remember(user->UserId, user->Name) || own;
        }
        return own ? TEvent::OwnUserListed : TEvent::None;
    }
    case Kind::Settlement:
        ReadSettlement(in);
        return TEvent::None;
    }
    return TEvent::None;
}

QString TTableWatch::NameOf(int64_t userId) const {
    const auto found = m_names.find(userId);
    if (found == m_names.end())
        return QString::number(userId);
    // Names are kept as the packet's raw bytes and converted from GBK only when shown.
    return QString::fromStdString(Gbk::ToUtf8(found->second));
}

// True when the user is the local one.
bool TTableWatch::Remember(int64_t userId, const std::string &name) {
    // A later record for the same id replaces its name.
    m_names[userId] = name;
    return userId == m_ownUserId;
}

// Phase (1), count (4), entries; a settlement cut short is passed over whole.
void TTableWatch::ReadSettlement(Platform::ByteReader &in) {
    // The phase byte is read only to move past it to the count.
    const auto phase = in.ReadU8();
    if (!phase)
        return;
    const auto count = in.ReadU32LE();
    if (!count)
        return;
    QStringList entries;
    for (uint32_t i = 0; i < *count; ++i) {
        const auto entry = DecodeSettled(in);
        if (!entry)
            return;
        entries.append(
            QStringLiteral("%1 %2%3 (%4)")
                .arg(NameOf(entry->UserId), entry->Change > 0 ? QStringLiteral("+") : QString())
                .arg(entry->Change)
                .arg(entry->Total));
    }
    m_settlement = entries.join(QStringLiteral(", "));
}
