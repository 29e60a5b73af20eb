/*
 * Keeps one table's members and moderation state and turns every change into packets queued in
 * m_packets, where target 0 means the whole table. The server drives it through Join, Leave, Seat,
 * Handle, Tick and HandFinished, then drains the queues with TakePackets, TakeBroadcasts and
 * TakeRemovals; nothing is sent directly. Rights come from comma-terminated id strings. A single
 * optional Vote holds the running expel vote, and m_voteBlockedUntil bars a new vote against a
 * target for five minutes after a failed one. Handle checks that the sender is a member before
 * dispatching by kind and sub-kind.
 */
#include "TableRoom.h"

#include "ChatRules.h"
#include "platform/ByteWriter.h"
#include "plugin/ProtocolNumbers.h"

#include <algorithm>
#include <utility>

namespace {

namespace Kind = Protocol::Kind;
namespace Sub = Protocol::Sub;

// These are the phase bytes written into each expel notice: opened, carried or failed.
constexpr uint8_t VoteAnnounced = 1;
constexpr uint8_t VoteCarried = 2;
constexpr uint8_t VoteFailed = 0;
// One player with robots must not expel the only other human.
constexpr int MinVoters = 2;
constexpr uint8_t AdministratorLevel = 1;
constexpr uint8_t OwnerLevel = 2;
// Five minutes, in the same milliseconds as nowMs.
constexpr int64_t VoteBlockMs = 5 * 60'000;

bool OnList(const std::string &list, int64_t userId) {
    // The leading comma lets the first id match too. Example: list "5,17," becomes ",5,17,", where
    // ",17," is found but ",7," is not. An empty list matches nothing.
    return ("," + list).find("," + std::to_string(userId) + ",") != std::string::npos;
}

} // namespace

TableRoom::TableRoom(RoomPackets::Rules rules)
    : m_rules(std::move(rules)) {}

RoomPackets::Member *TableRoom::FindMember(int64_t userId) {
    const auto found = std::find_if(m_members.begin(), m_members.end(),
                                    [userId](const auto &m) { return m.UserId == userId; });
    return found == m_members.end() ? nullptr : &*found;
}

const RoomPackets::Member *TableRoom::Find(int64_t userId) const {
    // Shares the lookup with FindMember; the cast only serves that call, and the result goes back
    // as const.
    return const_cast<TableRoom *>(this)->FindMember(userId);
}

std::vector<RoomPackets::Member> TableRoom::Roster() const {
    std::vector<RoomPackets::Member> roster;
    // Only seated players, in join order, form the configuration roster; watchers are left out.
    for (const auto &member : m_members)
        if (member.Player)
            roster.push_back(member);
    return roster;
}

void TableRoom::SendConfiguration(int64_t target) {
    // The packet is rebuilt from the current rules and roster each time, so it reflects every seat
    // and round change so far.
    m_packets.push_back({target, RoomPackets::Configuration(m_rules, Roster())});
}

uint8_t TableRoom::RightsOf(int64_t userId) const {
    // Owner is checked first, so an id on both lists gets level 2.
    if (OnList(m_ownerIds, userId))
        return OwnerLevel;
    return OnList(m_adminIds, userId) ? AdministratorLevel : 0;
}

// The newcomer learns everyone's rights; the others learn the newcomer's.
void TableRoom::SendRights(const RoomPackets::Member &newcomer) {
    // Members without rights send nothing. The newcomer's own level goes to target 0, the whole
    // table, and every other level goes only to the newcomer.
    for (const auto &member : m_members)
        if (const uint8_t level = RightsOf(member.UserId))
            m_packets.push_back({member.UserId == newcomer.UserId ? 0 : newcomer.UserId,
                                 RoomPackets::Rights(member.UserId, level)});
}

void TableRoom::Join(const RoomPackets::Member &member) {
    // A known id is not added again, so m_members never holds duplicates, and the other members
    // are not told of the return.
    if (FindMember(member.UserId)) {
        // Coming back: the seat is kept; the user is told the room again.
        m_packets.push_back({member.UserId, RoomPackets::UserList(m_members)});
        SendConfiguration(member.UserId);
        SendRights(member);
        return;
    }
    m_members.push_back(member);
    // The configuration goes to everyone first, since a new player changes the roster. The
    // newcomer's list then includes the newcomer.
    SendConfiguration(0);
    for (const auto &other : m_members)
        if (other.UserId != member.UserId)
            m_packets.push_back({other.UserId, RoomPackets::UserEntered(member)});
    m_packets.push_back({member.UserId, RoomPackets::UserList(m_members)});
    SendRights(member);
}

void TableRoom::SetNetDelay(int64_t userId, int32_t delayMs) {
    auto *member = FindMember(userId);
    if (!member)
        return;
    member->Delay = delayMs;
    ToAll(RoomPackets::NetDelay(userId, delayMs));
}

std::vector<TableRoom::Removal> TableRoom::TakeRemovals() {
    // Hands over the queue and empties it. Kicked or expelled users stay members until Leave is
    // called for them.
    return std::exchange(m_removals, {});
}

bool TableRoom::MaySeeCards(int64_t watcherId) const {
    const auto *watcher = Find(watcherId);
    if (!watcher || watcher->Player)
        return false;
    for (const auto &member : m_members)
        if (member.Player && member.Seat == watcher->Seat) {
            const auto found = m_watchPermissions.find({member.UserId, watcherId});
            return found != m_watchPermissions.end() && found->second;
        }
    return false;
}

void TableRoom::Leave(int64_t userId) {
    const auto found = std::find_if(m_members.begin(), m_members.end(),
                                    [userId](const auto &m) { return m.UserId == userId; });
    if (found == m_members.end())
        return;
    m_members.erase(found);
    // Drops permissions where the leaver was either the player or the watcher, so a later user
    // with the same id starts with none.
    std::erase_if(m_watchPermissions, [userId](const auto &entry) {
        return entry.first.first == userId || entry.first.second == userId;
    });
    ToAll(RoomPackets::UserLeft(userId));
}

void TableRoom::Seat(int64_t userId, uint8_t seat, bool player) {
    auto *member = FindMember(userId);
    if (!member)
        return;
    member->Seat = seat;
    member->Player = player;
    ToAll(RoomPackets::SeatChanged(userId, seat, player));
}

// Kind 18: type (1), target (8), reason length (4), reason. Only administrators kick, and
// only owners for good; the table hears of it as kind 19, and the server takes the target
// off the table whether or not its module leaves by itself.
void TableRoom::Kick(int64_t op, std::string_view payload) {
    const auto kick = RoomPackets::DecodeKick(payload);
    // The request is dropped silently if it does not decode or the operator's level is too low (2
    // for KickForGood, else 1). It is also dropped if the target is not at the table, is the
    // operator, or has a robot id.
    if (!kick ||
        RightsOf(op) < (kick->Type == RoomPackets::KickForGood ? OwnerLevel : AdministratorLevel) ||
        !Find(kick->Target) || kick->Target == op || kick->Target >= RoomPackets::FirstBotId)
        return;
    Platform::ByteWriter out;
    // The notice carries the operator and target, then the reason's length as 4 bytes before the
    // already-capped reason.
    out.U8(Kind::KickNotice).U8(kick->Type).I64LE(op).I64LE(kick->Target);
    out.I32LE(static_cast<int32_t>(kick->Reason.size())).Bytes(kick->Reason);
    ToAll(out.Take());
    // Expelled stays false, which tells the server this is a kick and not a vote, and the kick
    // type goes with it.
    m_removals.push_back({kick->Target, false, kick->Type});
}

// Sub-kind 81: the sender's id (8), short string of 255. From an administrator it reaches
// the whole table as sub-kind 82: id (8), a zero byte, the short string.
void TableRoom::AdminNotice(int64_t userId, std::string_view payload) {
    const auto notice = RoomPackets::DecodeAdminNotice(payload);
    // Any rights level is enough. The claimed id from the payload is ignored, and the real
    // sender's id is written instead.
    if (!notice || !RightsOf(userId))
        return;
    Platform::ByteWriter out;
    out.I64LE(userId).U8(0).ShortString(notice->Text, Protocol::AdminTextSize);
    ToAll(RoomPackets::TableMessage(userId, Sub::AdminNotice, out.Data()));
}

int TableRoom::Voters() const {
    int voters = 0;
    for (const auto &member : m_members)
        voters += member.Player && member.UserId < RoomPackets::FirstBotId &&
                  (!m_vote || member.UserId != m_vote->Target);
    return voters;
}

void TableRoom::AnnounceVote(uint8_t phase) {
    Platform::ByteWriter payload;
    payload.I64LE(m_vote->Initiator).I64LE(m_vote->Target).U8(phase);
    payload.ShortString(m_vote->Reason, Protocol::ExpelReasonSize);
    ToAll(RoomPackets::TableMessage(0, Sub::ExpelNotice, payload.Data()));
}

// Sub-kind 4: initiator (8), target (8), phase (1), reason ss40. The first request about
// a seated player opens a vote among the other seated players; each request while it
// runs is a yes. More than half carries it; the clock ends it otherwise.
void TableRoom::VoteExpel(int64_t userId, std::string_view payload, int64_t nowMs) {
    const auto request = RoomPackets::DecodeExpel(payload);
    if (!request)
        return;
    const int64_t target = request->Target;
    const auto *voter = Find(userId);
    const auto *accused = Find(target);
    if (!voter || !voter->Player || !accused || !accused->Player || target == userId ||
        target >= RoomPackets::FirstBotId)
        return;
    // Only one vote runs at a time. Opening one requires that the target is not blocked by a
    // recent failed vote.
    if (!m_vote) {
        const auto blocked = m_voteBlockedUntil.find(target);
        if (blocked != m_voteBlockedUntil.end() && nowMs < blocked->second)
            return;
        // The real sender replaces the request's initiator field, and the deadline is VoteMs after
        // now.
        m_vote = Vote{userId, target, request->Reason, {}, nowMs + VoteMs};
        AnnounceVote(VoteAnnounced);
    } else if (m_vote->Target != target) {
        // A request about any other target while a vote runs is ignored.
        return;
    }
    // The initiator's request counts as its own yes, and repeats by the same voter count once.
    if (std::find(m_vote->Yes.begin(), m_vote->Yes.end(), userId) == m_vote->Yes.end())
        m_vote->Yes.push_back(userId);
    const int yes = static_cast<int>(m_vote->Yes.size());
    // Example: four seated humans, one accused, give 3 voters, and 2 yes carries since 4 > 3. With
    // one human accusing another at a table of robots, Voters is 1, and MinVoters keeps a single
    // yes from carrying.
    if (yes >= MinVoters && yes * 2 > Voters()) {
        AnnounceVote(VoteCarried);
        // The target goes to the server as an expelled removal. The vote ends at once, and no
        // block is set.
        m_removals.push_back({m_vote->Target, true, 0});
        m_vote.reset();
    }
}

void TableRoom::Tick(int64_t nowMs) {
    if (m_vote && nowMs >= m_vote->EndsAt) {
        AnnounceVote(VoteFailed);
        // Only failed votes block the target. Tick must be called regularly, or a vote never times
        // out.
        m_voteBlockedUntil[m_vote->Target] = nowMs + VoteBlockMs;
        m_vote.reset();
    }
}

bool TableRoom::IsMuted(int64_t userId) const {
    return std::find(m_muted.begin(), m_muted.end(), userId) != m_muted.end();
}

// Each id followed by a comma.
std::string TableRoom::MutedList() const {
    std::string list;
    for (const int64_t id : m_muted)
        list += std::to_string(id) + ",";
    return list;
}

// Returns false when the sender is not a member, for seat requests, for unknown kinds and
// sub-kinds, and for mood or watch payloads that fail to decode. True means handled, even when
// nothing was sent.
bool TableRoom::Handle(int64_t userId, const RoomPackets::Request &request, int64_t nowMs) {
    const auto *member = Find(userId);
    if (!member)
        return false;
    if (request.Kind == Kind::ConfigAck)
        return true;
    if (request.Kind == Kind::Leave) {
        Leave(userId);
        return true;
    }
    if (request.Kind == Kind::SeatRequest)
        return false; // the server decides seats with the game table
    if (request.Kind == Kind::Kick) {
        Kick(userId, request.Payload);
        return true;
    }
    if (request.Kind != Kind::Table)
        return false;
    switch (request.Sub) {
    case Sub::Chat: {
        // The line is cleaned before the mute test, and a muted sender's line is dropped without
        // notice.
        const std::string line = ChatRules::CleanLine(request.Payload);
        if (!IsMuted(userId) && !line.empty())
            ToAll(RoomPackets::TableMessage(userId, Sub::Chat, line));
        return true;
    }
    case Sub::Broadcast:
        // Queued for the server instead of sent, since broadcasts reach every table. The prefix
        // must use the nickname this table holds.
        if (auto text = ChatRules::CheckBroadcast(request.Payload, member->NickName);
            text && !IsMuted(userId))
            m_broadcasts.emplace_back(userId, std::move(*text));
        return true;
    case Sub::Mood: {
        // To its target, with the sender and its seat as the server knows them.
        const auto mood = RoomPackets::DecodeMood(request.Payload);
        if (!mood)
            return false;
        Platform::ByteWriter out;
        // The seat is widened to 8 bytes so sender and seat fill the 16 bytes the decoder skipped;
        // the mood field follows unchanged.
        out.I64LE(mood->Target).I64LE(userId).I64LE(member->Seat).Bytes(mood->Field);
        m_packets.push_back(
            {mood->Target, RoomPackets::TableMessage(userId, Sub::Mood, out.Data())});
        return true;
    }
    case Sub::WatchPermission: {
        // Only the player seated where the watcher watches decides.
        const auto permission = RoomPackets::DecodeWatchPermission(request.Payload);
        if (!permission)
            return false;
        const auto *watcher = Find(permission->Watcher);
        // Rejected requests still return true, so they are absorbed rather than passed on.
        if (!member->Player || !watcher || watcher->Player || watcher->Seat != member->Seat)
            return true;
        // Keyed by (player, watcher), the same order MaySeeCards looks up.
        m_watchPermissions[{userId, permission->Watcher}] = permission->Allowed != 0;
        Platform::ByteWriter out;
        out.I64LE(permission->Watcher).U8(permission->Allowed);
        m_packets.push_back({permission->Watcher,
                             RoomPackets::TableMessage(userId, Sub::WatchPermission, out.Data())});
        return true;
    }
    case Sub::AdminList:
        // Answered to the sender alone, and only when the list is set.
        if (!m_adminIds.empty())
            m_packets.push_back({userId, RoomPackets::TableMessage(0, Sub::AdminList, m_adminIds)});
        return true;
    case Sub::List147:
        if (!m_list147.empty())
            m_packets.push_back({userId, RoomPackets::TableMessage(0, Sub::List147, m_list147)});
        return true;
    case Sub::AdminNoticeOut:
        AdminNotice(userId, request.Payload);
        return true;
    case Sub::ChatPermit:
        return true;
    case Sub::MutedList:
        // With a user's id from an administrator: that user is muted or unmuted.
        if (request.HeaderId != 0 && RightsOf(userId)) {
            if (IsMuted(request.HeaderId))
                std::erase(m_muted, request.HeaderId);
            else
                m_muted.push_back(request.HeaderId);
            // An empty list goes out as a lone comma rather than an empty payload.
            ToAll(RoomPackets::TableMessage(request.HeaderId, Sub::MutedList,
                                            m_muted.empty() ? "," : MutedList()));
        } else if (!m_muted.empty()) {
            m_packets.push_back(
                {userId, RoomPackets::TableMessage(0, Sub::MutedList, MutedList())});
        }
        return true;
    case Sub::LeaveSeat:
        return true;
    case Sub::Expel:
        VoteExpel(userId, request.Payload, nowMs);
        return true;
    default:
        return false;
    }
}

void TableRoom::HandFinished(const std::vector<RoomPackets::SettlementEntry> &entries) {
    for (const auto &entry : entries)
        if (auto *member = FindMember(entry.UserId)) {
            member->Score = entry.NewScore;
            member->Beans = entry.NewBeans;
            const int64_t change = entry.ScoreChange + entry.BeanChange;
            // A hand counts as a win when the score and bean changes together are positive.
            // Example: score -3 and beans +5 sum to +2, a win; a sum of zero is a draw.
            ++(change > 0 ? member->Wins : change < 0 ? member->Losses : member->Draws);
        }
    // Every seated player gets a round whether or not it is in entries. Entries for users no
    // longer present are skipped above but still sent.
    for (auto &member : m_members)
        if (member.Player)
            ++member.RoundsPlayed;
    ToAll(RoomPackets::Settlement(1, entries));
    // Resent so that the roster shows the new round counts.
    SendConfiguration(0);
}

std::vector<TablePacket> TableRoom::TakePackets() {
    return std::exchange(m_packets, {});
}

std::vector<std::pair<int64_t, std::string>> TableRoom::TakeBroadcasts() {
    return std::exchange(m_broadcasts, {});
}
