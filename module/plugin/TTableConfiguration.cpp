/*
 * Decodes the table configuration record into plain fields, and also keeps the rules block and
 * each roster entry as raw bytes. Decode reads the header values, hands the rules block to
 * ReadRules, then reads value F, the roster count and the entries. One ByteReader carries the
 * position through every step. Roster entries are read field by field only when their accessors
 * are called.
 */
#include "plugin/TTableConfiguration.h"

#include "platform/ByteReader.h"

#include <algorithm>

using Platform::ByteReader;
using Platform::TDecodeFailure;
using Platform::TDecodeReason;

namespace {

// The gaps in the rules block between the fields the module reads.
constexpr size_t GapBeforeMinPlayers = 12;
// Gaps from the layout: the minimum player count at 32 follows the leaving penalty in beans, which
// ends at 20 (12 bytes). The flags at 40 follow the count, which ends at 36 (4). The rounds rule
// at 44 follows chat locked at 42 (1).
constexpr size_t GapBeforeFlags = 4;
constexpr size_t GapBeforeRoundsRule = 1;
// By the layout each name takes one byte more than this length (45 to 87 holds ss41), so the score
// name ends at 108 + 20 = 128, the block's size.
constexpr size_t GoldNameField = 41;
constexpr size_t BeanNameField = 20;
constexpr size_t ScoreNameField = 19;

// A missing byte leaves `flag` at its default, and the false result stops the chain in ReadRules.
bool ReadFlag(ByteReader &in, bool &flag) {
    const auto byte = in.ReadU8();
    if (byte)
        flag = *byte != 0;
    return byte.has_value();
}

bool ReadName(ByteReader &in, size_t field, std::string &name) {
    auto text = in.ReadShortString(field);
    if (text)
        name = std::move(*text);
    return text.has_value();
}

// The rules block where `in` stands; its bytes are kept as they came.
Platform::TDecoded<TRulesBlock> ReadRules(ByteReader &in) {
    // Taken before any read, so the whole block can be copied once every field has been read.
    const auto block = in.Rest();
    TRulesBlock rules;
    if (!in.ReadLE(rules.RoundsRequired) || !in.ReadLE(rules.ScoreLines) ||
        !in.ReadLE(rules.BeanLines) || !in.ReadLE(rules.LeavePenaltyScore) ||
        !in.ReadLE(rules.LeavePenaltyBeans) || !in.Skip(GapBeforeMinPlayers) ||
        !in.ReadLE(rules.MinPlayerCount) || !in.Skip(GapBeforeFlags) ||
        !ReadFlag(in, rules.MatchFlag) || !ReadFlag(in, rules.HideNames) ||
        !ReadFlag(in, rules.ChatLocked) || !in.Skip(GapBeforeRoundsRule) ||
        !ReadFlag(in, rules.RoundsRuleInPlay) || !ReadName(in, GoldNameField, rules.GoldName) ||
        !ReadName(in, BeanNameField, rules.BeanName) ||
        !ReadName(in, ScoreNameField, rules.ScoreName))
        return in.Truncated();
    // Every field read, so the block is whole.
    const auto bytes = block.first(TRulesBlock::Size);
    std::copy(bytes.begin(), bytes.end(), rules.Bytes.begin());
    return rules;
}

} // namespace

int64_t TRosterEntry::UserId() const {
    ByteReader in{std::span<const uint8_t>(Bytes)};
    // Bytes always holds 63 bytes, so the 8-byte read at offset 0 cannot fail and is dereferenced
    // unchecked.
    return *in.ReadI64LE();
}

std::string TRosterEntry::Nickname() const {
    const auto begin = Bytes.begin() + 8;
    // A nickname that fills all 20 bytes with no zero byte is returned whole.
    const auto end = std::find(begin, begin + 20, uint8_t(0));
    return std::string(begin, end);
}

int32_t TRosterEntry::RoundsPlayed() const {
    ByteReader in{std::span<const uint8_t>(Bytes)};
    in.Seek(33);
    return *in.ReadI32LE();
}

Platform::TDecoded<TTableConfiguration>
TTableConfiguration::Decode(std::span<const uint8_t> record) {
    ByteReader in(record);
    const auto id = in.ReadU8();
    if (!id)
        return in.Truncated();
    if (*id != RecordId)
        return TDecodeFailure{TDecodeReason::UnknownKind, 0};
    TTableConfiguration config;
    if (!in.Skip(1) || !in.ReadLE(config.ValueA) || !in.ReadLE(config.ValueB) ||
        !in.ReadLE(config.ValueC) || !in.ReadLE(config.ValueD) || !in.ReadLE(config.ValueE))
        return in.Truncated();
    auto rules = ReadRules(in);
    if (!rules)
        return rules.Failure();
    config.Rules = std::move(*rules);
    int32_t count = 0;
    if (!in.ReadLE(config.ValueF) || !in.ReadLE(count))
        return in.Truncated();
    // A negative count or one over 200 returns the config with Roster absent and the bytes after
    // the count ignored; a count of 0 gives a present, empty roster.
    if (count < 0 || count > MaxRoster)
        return config;
    std::vector<TRosterEntry> roster(static_cast<size_t>(count));
    for (auto &entry : roster) {
        const auto bytes = in.ReadBytes(TRosterEntry::Size);
        // One entry short of 63 bytes rejects the whole record, even after earlier entries were
        // read.
        if (!bytes)
            return in.Truncated();
        std::copy(bytes->begin(), bytes->end(), entry.Bytes.begin());
    }
    config.Roster = std::move(roster);
    return config;
}
