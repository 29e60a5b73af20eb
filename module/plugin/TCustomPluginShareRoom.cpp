// The hub's room side: texts from the server, the users at the table, settlements,
// and the local player's chat lines and broadcasts.

#include "plugin/TCustomPluginShare.h"

#include "common/CommonFunctions.h"
#include "common/DefaultActions.h"
#include "common/Gbk.h"
#include "common/TIniFile.h"
#include "platform/TickCount.h"
#include "plugin/OutgoingPackets.h"

#include <QApplication>
#include <QWidget>

#include <charconv>
#include <limits>

namespace PP = PluginPackets;

namespace {

// ExpandAction puts this in front of an expanded action; SendShout looks for it and drops the
// first character when it is there.
constexpr char Bell = '\a';
// Byte limit applied with Gbk::Left before the word check. In SendSay, the action command appended
// afterwards is not counted.
constexpr size_t MaxChatBytes = 200;
constexpr int MoodCharacters = 20;
// Compared with the UTF-16 length of a shout, so a two-byte GBK character counts once.
constexpr int BroadcastMaxCharacters = 80;
constexpr int32_t BroadcastIntervalMs = 5000;

// Accepts only text that is a whole decimal number with an optional leading minus. "42" gives 42,
// while "", "42a", "+4" or a value beyond int64_t give nullopt.
std::optional<int64_t> ParseInt64(std::string_view text) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// "%1" becomes the own name and "%2" the target's; names put in are not scanned again.
std::string FillTemplate(std::string_view text, const std::string &own, const std::string &target) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Example: "%1 waves to %2" with own "A" and target "B" gives "A waves to B"; "%3" and a
        // trailing "%" are copied unchanged.
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
            out += text[i + 1] == '1' ? own : target;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

// ---- Texts from the server -----------------------------------------------------------

void TCustomPluginShare::ServerText(const std::string &text) {
    // Texts starting with "@$" go only to the events panel and reach neither the client nor the
    // chat.
    if (text.starts_with("@$")) {
        ShowEventsText(text);
        return;
    }
    if (m_pluginClient)
        m_pluginClient->OnServerText(text);
    if (m_pluginChat)
        m_pluginChat->AddLine(text, LineNotice);
}

void TCustomPluginShare::ShowEventsText(const std::string &text) {
    if (m_pluginEvents)
        m_pluginEvents->ShowEvent(text);
}

// "n@text": the text goes out as a line of kind n; a kind of 0 or no number drops it.
void TCustomPluginShare::ColoredText(const std::string &text) {
    // Only the first '@' splits, so the text part may hold more: "3@a@b" becomes the line "a@b" of
    // kind 3.
    const size_t at = text.find('@');
    if (at == std::string::npos)
        return;
    const auto kind = ParseInt64(std::string_view(text).substr(0, at));
    if (!kind || *kind == 0)
        return;
    const std::string line = text.substr(at + 1);
    if (m_pluginClient)
        m_pluginClient->OnServerText(line);
    if (m_pluginChat)
        m_pluginChat->AddLine(line, *kind);
}

void TCustomPluginShare::AdminNotice(uint8_t byte, const std::string &text, int64_t userId) {
    if (m_pluginClient)
        m_pluginClient->OnAdminNotice(byte, text, userId);
}

// The sender id is passed as the line kind, so RelayChatLine tells user lines from fixed kinds by
// value alone.
void TCustomPluginShare::ChatLineReceived(const std::string &text, int64_t sender) {
    RelayChatLine(text, sender);
}

void TCustomPluginShare::BroadcastReceived(const std::string &text) {
    if (m_pluginClient)
        m_pluginClient->OnChatLine(text, LineBroadcast);
    if (m_pluginChat)
        m_pluginChat->AddLine(text, LineBroadcast);
}

// A kind above FirstUserLineKind counts as a user's line and plays the public information sound,
// unless it equals the own id.
void TCustomPluginShare::RelayChatLine(const std::string &text, int64_t kind) {
    std::string line = text;
    // Everything from the first '&' on is an action key. "hi&3 77" shows as "hi" and looks up "&3
    // 77" in the ActionSound section; a missing or empty entry plays nothing. SendSay appends such
    // commands to what it sends.
    if (const size_t amp = line.find('&'); amp != std::string::npos) {
        const std::string key = line.substr(amp);
        line.resize(amp);
        if (m_settings) {
            const std::string sound = m_settings->ReadString("ActionSound", key, "");
            if (!sound.empty())
                PlaySound(sound);
        }
    }
    if (kind > FirstUserLineKind && kind != OwnUserId())
        PlaySound("Public_Information.wav");
    if (m_pluginClient)
        m_pluginClient->OnChatLine(line, kind);
    if (m_pluginChat)
        m_pluginChat->AddLine(line, kind);
}

void TCustomPluginShare::ShowNotice(bool flash, const std::string &text) {
    if (flash) {
        // The window is alerted only when focus is outside it. The text is added with or without
        // the flash, and an empty text adds nothing.
        QWidget *window = Platform::WindowFromHandle(m_start.Window);
        if (window && !Platform::FocusInside(m_start.Window))
            QApplication::alert(window);
    }
    if (!text.empty() && m_pluginChat)
        m_pluginChat->AddLine(text, LineSystem);
}

// ---- Room state ------------------------------------------------------------------

void TCustomPluginShare::TakeOverOwnSeat(const STRU_PLUGIN_USERINFO &record) {
    // Other users' records leave the own seat state untouched.
    if (record.UserId != OwnUserId())
        return;
    m_room.OwnSeat = record.Seat;
    m_room.OwnPlayer = record.IsPlayer();
}

// A player taking a seat replaces whoever played there before.
void TCustomPluginShare::EvictSeatHolder(const STRU_PLUGIN_USERINFO &record) {
    if (!record.IsPlayer())
        return;
    // A holder found at the seat goes through the full UserLeft path, so the client, the user
    // panel and the departed list all see it leave before the new record is added.
    if (const auto *holder = m_room.PlayerAtSeat(record.Seat, record.UserId))
        UserLeft(holder->UserId);
}

void TCustomPluginShare::AddListedUser(const STRU_PLUGIN_USERINFO &record) {
    // Users already in the room are skipped, so a repeated list neither adds them twice nor
    // replays their seating.
    if (m_room.FindUser(record.UserId))
        return;
    EvictSeatHolder(record);
    m_room.AddUser(record);
    TakeOverOwnSeat(record);
    if (record.IsPlayer())
        UserSatDown(FilteredName(record), record.Face, record.Seat, record.UserId);
}

void TCustomPluginShare::UserListReceived(std::span<const STRU_PLUGIN_USERINFO> records) {
    for (const auto &record : records)
        AddListedUser(record);
    if (m_pluginClient)
        m_pluginClient->OnUserListReceived(records);
    if (m_pluginUser)
        m_pluginUser->AddUsers(records);
    // Once the list is in, a local user who is not a player asks for the own seat through
    // RequestSeat.
    if (!OwnIsPlayer())
        RequestSeat(OwnSeat(), true);
}

void TCustomPluginShare::UserEntered(const STRU_PLUGIN_USERINFO &record) {
    // A duplicate entry returns before any notice, mood or list request.
    if (m_room.FindUser(record.UserId))
        return;
    EvictSeatHolder(record);
    m_room.AddUser(record);
    // While seated as a player, the local player sends its mood addressed to the newcomer's id; an
    // empty mood sends nothing.
    if (OwnIsPlayer()) {
        const std::string mood = ReadMood();
        if (!mood.empty())
            SendMood(OwnSeat(), mood, OwnUserId(), record.UserId);
    }
    if (record.IsPlayer())
        UserSatDown(FilteredName(record), record.Face, record.Seat, record.UserId);
    TakeOverOwnSeat(record);
    const bool own = record.UserId == OwnUserId();
    const bool admin = IsAdministrator(record.UserId);
    // Administrators enter without a notice. With names hidden, others appear as "****", but the
    // own entry keeps its name.
    if (!admin) {
        const std::string name = NamesHidden() && !own ? "****" : FilteredName(record);
        ShowNotice(false, "\"" + name + "\"" + "进入房间"_gbk);
    }
    if (m_pluginClient)
        m_pluginClient->OnUserEntered(record);
    if (m_pluginUser)
        m_pluginUser->UpdateUser(record);
    // When the room reports a player at the newcomer's seat, a watching notice names both. The own
    // entry and administrators get no such notice.
    if (const auto *player = m_room.PlayerAtSeat(record.Seat, record.UserId);
        player && !own && !admin)
        ShowNotice(false, "\"" + UserDisplayName(record.UserId) + "\"" + "正在旁观"_gbk + "\"" +
                              UserDisplayName(player->UserId) + "\"");
    AskListsAbout(record.UserId);
}

// Both list requests carry the user id, but the muted list is asked with 0; a muted-list reply
// with id 0 is stored without a notice.
void TCustomPluginShare::AskListsAbout(int64_t userId) {
    Send(PP::TableHeader(userId, PP::Sub::AdminList), 0, true);
    Send(PP::TableHeader(userId, PP::Sub::List147), 0, true);
    AskMutedList(0);
}

void TCustomPluginShare::AskMutedList(int64_t userId) {
    Send(PP::TableHeader(userId, PP::Sub::MutedList), 0, true);
}

// Client and panel are told first, even for an id the room does not know; the room's own
// bookkeeping runs only for known users.
void TCustomPluginShare::UserLeft(int64_t userId) {
    if (m_pluginClient)
        m_pluginClient->OnUserLeft(userId);
    if (m_pluginUser)
        m_pluginUser->RemoveUser(userId);
    if (const auto *user = m_room.FindUser(userId)) {
        // The record is copied before use. MoveToDeparted then keeps the user in the departed
        // list, where SettleEntry can still find a nickname for a settlement that arrives after
        // the leave.
        const STRU_PLUGIN_USERINFO record = *user;
        if (record.IsPlayer())
            UserStoodUp(record.Seat, userId);
        const std::string name = NamesHidden() ? "****" : FilteredName(record);
        if (!IsAdministrator(userId))
            ShowNotice(false, "\"" + name + "\"" + "离开房间"_gbk);
        else if (m_pluginChat)
            m_pluginChat->AddLine("[管理员]\""_gbk + name + "\"" + "离开房间"_gbk,
                                  LineAdminLeaving);
        m_room.MoveToDeparted(userId);
    }
    // The local user's own leave stops the plugin whether or not the room knew the record.
    if (userId == OwnUserId())
        StopPlugin();
}

void TCustomPluginShare::SeatChanged(uint8_t seat, uint8_t player, uint8_t valid, int64_t userId) {
    // A change flagged invalid is dropped before any state or listener sees it.
    if (!valid)
        return;
    // The own seat comes from the message even when the room has no record for the own id.
    if (userId == OwnUserId()) {
        m_room.OwnSeat = seat;
        m_room.OwnPlayer = player != 0;
    }
    if (auto *user = m_room.FindUser(userId)) {
        user->Seat = seat;
        user->Player = player;
        if (player)
            UserSatDown(FilteredName(*user), user->Face, seat, userId);
        else
            UserStoodUp(seat, userId);
    }
    if (m_pluginClient)
        m_pluginClient->OnSeatChanged(seat, player, valid, userId);
    if (m_pluginUser)
        m_pluginUser->SetUserSeat(seat, player, valid, userId);
}

void TCustomPluginShare::UserSatDown(const std::string &name, uint16_t face, uint8_t seat,
                                     int64_t userId) {
    // Every seating plays the sound. Only the local player's own seating sends its mood, for the
    // seat just taken and addressed to no one (target 0).
    PlaySound("Public_BeOn.wav");
    if (userId == OwnUserId()) {
        const std::string mood = ReadMood();
        if (!mood.empty())
            SendMood(seat, mood, userId, 0);
    }
    if (m_pluginClient)
        m_pluginClient->OnSeatTaken(name, face, seat, userId);
}

void TCustomPluginShare::UserStoodUp(uint8_t seat, int64_t userId) {
    PlaySound("Public_BeOff.wav");
    if (m_pluginClient)
        m_pluginClient->OnSeatLeft(seat, userId);
}

void TCustomPluginShare::MoodReceived(uint8_t seat, const std::string &mood, int64_t userId,
                                      int64_t target) {
    // Moods from ids not in the room are dropped.
    if (m_room.FindUser(userId) && m_pluginClient)
        m_pluginClient->OnMood(seat, mood, userId, target);
}

void TCustomPluginShare::RightsChanged(uint8_t level, int64_t userId) {
    // The own level is stored before listeners are told, so they can already read it.
    if (userId == OwnUserId())
        m_room.OwnRights = level;
    if (m_pluginClient)
        m_pluginClient->OnRightsChanged(level, userId);
    if (m_pluginUser)
        m_pluginUser->UserRightsChanged(level, userId);
}

void TCustomPluginShare::NetDelayReceived(int32_t delay, int64_t userId) {
    if (auto *user = m_room.FindUser(userId))
        user->NetDelay = delay;
    if (m_pluginClient)
        m_pluginClient->OnNetDelay(delay, userId);
    if (m_pluginUser)
        m_pluginUser->UserNetDelayChanged(delay, userId);
}

void TCustomPluginShare::AdminListReceived(const std::string &text, int64_t userId) {
    // Only replies for no user (0) or the local user replace the stored list; the same rule holds
    // for List147 below.
    if (userId != 0 && userId != OwnUserId())
        return;
    m_room.AdminIds = text;
    if (m_pluginUser)
        m_pluginUser->AdminListChanged(text, userId);
}

void TCustomPluginShare::ListReceived147(const std::string &text, int64_t userId) {
    if (userId != 0 && userId != OwnUserId())
        return;
    m_room.List147 = text;
    if (m_pluginUser)
        m_pluginUser->List147Changed(text, userId);
}

// The muted list is stored for any id. Only a reply that names a user adds a notice, and the new
// list decides whether it says muted or unmuted.
void TCustomPluginShare::MutedListReceived(const std::string &text, int64_t userId) {
    m_room.MutedIds = text;
    if (userId == 0)
        return;
    const std::string name = "\"" + UserDisplayName(userId) + "\"";
    ShowNotice(false, name + (TRoomState::OnList(text, userId) ? "已被管理员禁言"_gbk
                                                               : "已被管理员解除禁言"_gbk));
}

// ---- Settlement ------------------------------------------------------------------

void TCustomPluginShare::SettleEntry(const TSettlementEntry &entry, size_t position, bool lines,
                                     bool counters, std::string *scoreText, std::string *beanText) {
    std::string nickname;
    // The nickname comes from the client's roster when it has the user, otherwise from the
    // departed list. An entry found in neither is skipped completely, with no score update and no
    // line.
    if (m_pluginClient && m_pluginClient->FindRosterEntry(entry.UserId).UserId() != 0)
        nickname = m_pluginClient->RosterName(entry.UserId);
    else if (const auto *departed = m_room.FindDeparted(entry.UserId))
        nickname = departed->NicknameText();
    else
        return;
    // Only users still in the room take the new score and beans; departed users contribute just a
    // line.
    if (auto *user = m_room.FindUser(entry.UserId)) {
        user->Score = entry.NewScore;
        user->Beans = entry.NewBeans;
        if (counters) {
            // Both changes and the counters come from the wire: the sum is formed in 128
            // bits, and a counter at its top stays there.
            const __int128 change = __int128{entry.ScoreChange} + entry.BeanChange;
            // The sign of the summed change picks the counter. A score change of 10 with a bean
            // change of -20 gives -10 and counts a loss; both zero counts a draw.
            int32_t &counter = change > 0 ? user->Wins : change == 0 ? user->Draws : user->Losses;
            if (counter < std::numeric_limits<int32_t>::max())
                ++counter;
        }
    }
    if (!lines || entry.UserId == 0)
        return;
    // With names hidden, other users appear by position counted from 1, so the entry at position 2
    // shows as "玩家 3"; the own entry keeps its nickname.
    const std::string name = NamesHidden() && entry.UserId != OwnUserId()
                                 ? "玩家 "_gbk + std::to_string(position + 1)
                                 : nickname;
    // Each line starts with "\r" and pads the name to 8 with Gbk::PadRight, so the amounts line up
    // under the header.
    if (scoreText)
        *scoreText += "\r" + Gbk::PadRight(name, 8) + ": " + SignedText(entry.ScoreChange);
    if (beanText)
        *beanText += "\r" + Gbk::PadRight(name, 8) + ": " + SignedText(entry.BeanChange);
}

void TCustomPluginShare::SettlementReceived(uint8_t phase,
                                            std::span<const TSettlementEntry> entries) {
    // Phase 0 is ignored entirely. Phase 2 only updates score and beans, without counters or
    // lines.
    if (phase == 0)
        return;
    if (phase == 2) {
        for (size_t i = 0; i < entries.size(); ++i)
            SettleEntry(entries[i], i, false, false, nullptr, nullptr);
    } else {
        const bool scoreLines = m_pluginClient && m_pluginClient->Rules().ScoreLines > 0;
        const bool beanLines = m_pluginClient && m_pluginClient->Rules().BeanLines > 0;
        // With neither kind of line enabled by the client's rules, phases other than 0 and 2
        // return here, and the client, the panels and the refresh hook are not told.
        if (!scoreLines && !beanLines)
            return;
        std::optional<std::string> scoreText, beanText;
        if (scoreLines)
            scoreText = "本局"_gbk + ScoreName() + ":";
        if (beanLines)
            beanText = "本局"_gbk + BeanName() + ":";
        // Only phase 1 writes lines and counts wins, losses and draws; any other phase just
        // updates score and beans.
        const bool full = phase == 1;
        for (size_t i = 0; i < entries.size(); ++i)
            SettleEntry(entries[i], i, full, full, scoreText ? &*scoreText : nullptr,
                        beanText ? &*beanText : nullptr);
        // This is reached only when a line flag is true, and both flags need m_pluginClient, so
        // the client is present here.
        if (m_pluginClient->ShowResultsInChat()) {
            // The header keeps each text nonempty, so every enabled kind reaches the chat, as the
            // header alone when no lines were written.
            if (scoreText && !scoreText->empty())
                RelayChatLine(*scoreText, LineResult);
            if (beanText && !beanText->empty())
                RelayChatLine(*beanText, LineResult);
        }
    }
    if (m_pluginClient)
        m_pluginClient->OnSettlement(phase, entries);
    if (m_pluginUser)
        m_pluginUser->SetScores(phase, entries);
    if (m_pluginScore)
        m_pluginScore->SetScores(phase, entries);
    // The hook runs last, after every panel has the new scores.
    if (m_refreshHook)
        m_refreshHook(m_refreshData);
}

// ---- Chat --------------------------------------------------------------------------

bool TCustomPluginShare::WordsAllowed(const std::string &text) {
    // Without a hall request object, every text passes.
    if (!m_request)
        return true;
    int32_t allowed = 1;
    const HRESULT result = m_request->CheckWords(m_start.TableKey, text.c_str(), 1, &allowed);
    // A failed call throws EHallRequestFailed. SendShout catches it; SendSay passes it on to its
    // caller.
    if (FAILED(result))
        throw EHallRequestFailed(result);
    // Only the low byte of the answer counts: 0x100 is a refusal, 0x101 an approval.
    return (allowed & 0xFF) != 0;
}

std::optional<std::string> TCustomPluginShare::ExpandAction(const std::string &text) {
    // Only text holding a '&' with settings loaded is expanded.
    if (text.find('&') == std::string::npos || !m_settings)
        return std::nullopt;
    // The first space-separated field is the key: "&3 12345" gives key "&3" and target "12345".
    // The template is read from the Action section, falling back to DefaultActions.
    const std::string key = FieldOf(text, 0, ' ');
    const std::string templ = m_settings->ReadString("Action", key, DefaultActions::Template(key));
    if (templ.empty())
        return std::nullopt;
    std::string targetWord = FieldOf(text, 1, ' ');
    // No target field addresses everyone. A target written as "<12345>" is unwrapped to its
    // digits, and a word that is not a number names user 0.
    const bool everyone = targetWord.empty();
    if (targetWord.find('<') != std::string::npos)
        targetWord = TextBefore(TextAfter(targetWord, "<", false), ">", false);
    const std::string targetName =
        everyone ? "大家"_gbk : UserDisplayName(ParseInt64(targetWord).value_or(0));
    // The result starts with the bell and ends with the own name in brackets.
    return Bell + FillActionTemplate(templ, targetName) + "(" + UserDisplayName(OwnUserId()) + ")";
}

std::string TCustomPluginShare::FillActionTemplate(std::string_view templ,
                                                   const std::string &targetName) const {
    // A target name holding '<' leaves the template unfilled, "%1" and "%2" included.
    if (targetName.find('<') != std::string::npos)
        return std::string(templ);
    return FillTemplate(templ, UserDisplayName(OwnUserId()), targetName);
}

void TCustomPluginShare::SendSay(const std::string &said) {
    if (m_refused)
        return;
    const bool rights = OwnRights() != 0;
    // A user with rights who is on List147 sends a chat permit first, even when the text then
    // turns out empty.
    if (rights && IsOnList147(OwnUserId()))
        Send(PP::TableHeader(OwnUserId(), PP::Sub::ChatPermit));
    // With rights, "->text" goes out as an admin notice of everything after the arrow, and shows
    // locally, arrow included, as a system line.
    if (rights && said.starts_with("->")) {
        SendAdminNotice(said.substr(2));
        RelayChatLine(said, LineSystem);
        return;
    }
    std::string text = said;
    std::string command;
    // For an action, the expansion is checked and sent with the original command appended.
    // Receivers' RelayChatLine cuts the line at '&' and plays that command's sound.
    if (auto expanded = ExpandAction(said)) {
        command = said;
        text = std::move(*expanded);
    }
    if (text.empty())
        return;
    text = Gbk::Left(text, MaxChatBytes);
    // A refused text is reported only locally; nothing is sent.
    if (!WordsAllowed(text)) {
        RelayChatLine("非法词汇,请重新输入!"_gbk, LineNotice);
        return;
    }
    text += command;
    Send(PP::TextPacket(OwnUserId(), PP::Sub::Chat, text));
    if (OnChatText)
        OnChatText(this, OwnUserId(), text);
    // Relayed with the own id as kind, so RelayChatLine plays no public sound for it.
    RelayChatLine(text, OwnUserId());
}

int TCustomPluginShare::SendShout(const std::string &said) {
    // Returns 0 when the shout went out, and 1 for empty text, refusal or any exception.
    if (said.empty() || m_refused)
        return 1;
    try {
        std::string text = ExpandAction(said).value_or(said);
        // An expanded action begins with the bell, which is removed here; shouts carry no appended
        // command.
        if (text.find(Bell) != std::string::npos)
            text.erase(0, 1);
        text = Gbk::Left(text, MaxChatBytes);
        if (text.empty())
            return 1;
        const char *refusal = nullptr;
        // With the 5000 ms interval, integer division refuses shouts up to 4000 ms after the last
        // one: 5000 - 4000 = 1000 gives 1. From 4001 ms the quotient is 0 and the shout passes.
        const int32_t sinceLast = static_cast<int32_t>(Platform::GetTickCount() - m_lastShoutTick);
        // The checks run in this order and the first failure picks the message: links, a repeat of
        // the last sent shout, the word check, more than 80 UTF-16 units, then the interval.
        if (text.find("http:") != std::string::npos || text.find("www.") != std::string::npos)
            refusal = "无效广播信息,请重新输入!";
        else if (text == m_lastShout)
            refusal = "不可重复相同广播信息,请重新输入!";
        else if (!WordsAllowed(text))
            refusal = "非法词汇,请重新输入!";
        else if (Gbk::ToUtf16(text).size() > BroadcastMaxCharacters)
            refusal = "广播信息不能超过80个字符！";
        else if ((BroadcastIntervalMs - sinceLast) / 1000 >= 1)
            refusal = "不能频繁发送广播信息!";
        if (refusal) {
            // The refusal texts are UTF-8 literals and are turned into GBK before going to the
            // chat.
            RelayChatLine(Gbk::FromUtf8(refusal), LineNotice);
            return 1;
        }
        // Tick and text change only after every check has passed, so a refused shout neither
        // restarts the interval nor counts as a repeat.
        m_lastShoutTick = Platform::GetTickCount();
        m_lastShout = text;
        Send(PP::TextPacket(OwnUserId(), PP::Sub::Broadcast,
                            "[" + UserDisplayName(OwnUserId()) + "]:" + text));
        return 0;
    } catch (...) {
        return 1;
    }
}

std::string TCustomPluginShare::ReadMood() const {
    if (!m_settings)
        return {};
    // The mood is cut to 20 characters. Without settings it is empty, and callers then send no
    // mood.
    return Gbk::LeftCharacters(m_settings->ReadString("Mood", "GameMood", ""), MoodCharacters);
}
