/*
 * Base behaviour for a table's game client widget: every incoming-event hook is empty except game
 * records, and every outgoing request is forwarded to the hub returned by `PluginShare()`. When no
 * hub is attached, forwarding calls do nothing and queries return zero, false or empty. Game
 * records carry two ids that this base handles itself: a tip text and the table configuration. The
 * configuration fills the rule values, is reported to the hub, and may replace the roster. Roster
 * queries combine those values with the rounds rule to decide whether leaving the table carries a
 * penalty.
 */
#include "plugin/TCustomPluginClient.h"

#include "common/Gbk.h"
#include "plugin/RaiseDecodeFailure.h"
#include "plugin/TCustomPluginShare.h"

#include <algorithm>

TCustomPluginClient::TCustomPluginClient(QWidget *parent)
    : QWidget(parent) {}

std::string TCustomPluginClient::GetAuthData1() {
    return {};
}

std::string TCustomPluginClient::GetAuthData2() {
    return {};
}

bool TCustomPluginClient::ShowResultsInChat() {
    return true;
}

bool TCustomPluginClient::CanLeaveFreely() {
    return false;
}

void TCustomPluginClient::OnGameChannel0(int32_t, int64_t) {}
void TCustomPluginClient::OnGameChannel1(int32_t, int64_t) {}
void TCustomPluginClient::OnGameChannel2(int32_t, std::span<const uint8_t>, int64_t) {}

// The base part runs before a derived client's own handling of the other ids.
void TCustomPluginClient::OnGameRecord(std::span<const uint8_t> record, int64_t) {
    // An empty record has no id byte, so it is dropped before `record[0]` is read.
    if (record.empty())
        return;
    if (record[0] == TipRecordId) {
        // The text starts after the id byte, is capped at `TipMaxBytes`, and is cut at the first
        // zero byte. For example, a 6-byte record whose bytes 1..5 are 'a','b',0,'c','d' shows
        // "ab". A 1-byte record shows an empty tip.
        const auto text = record.subspan(1, std::min(record.size() - 1, TipMaxBytes));
        ShowTip(std::string(text.begin(), std::find(text.begin(), text.end(), uint8_t(0))));
    } else if (record[0] == TTableConfiguration::RecordId) {
        if (const auto config = TTableConfiguration::Decode(record))
            ApplyConfiguration(*config);
        else
            RaiseDecodeFailure(TDecodedInput::TableConfiguration, config.Failure());
    }
}

void TCustomPluginClient::ApplyConfiguration(const TTableConfiguration &config) {
    m_valueA = config.ValueA;
    m_valueB = config.ValueB;
    m_valueC = config.ValueC;
    m_valueD = config.ValueD;
    m_valueE = config.ValueE;
    m_rules = config.Rules;
    m_valueF = config.ValueF;
    // The hub is told before `m_roster` is replaced, so anything the hub does in response still
    // sees the previous roster.
    if (auto *hub = PluginShare())
        hub->ConfigurationReceived(m_rules);
    // A configuration without a roster leaves the last roster in place rather than clearing it.
    if (config.Roster)
        m_roster = *config.Roster;
}

void TCustomPluginClient::OnSeatReady(int) {}
void TCustomPluginClient::OnWatchPermission(bool) {}
void TCustomPluginClient::OnMood(uint8_t, const std::string &, int64_t, int64_t) {}
void TCustomPluginClient::OnGameStart() {}
void TCustomPluginClient::OnGameOver() {}
void TCustomPluginClient::OnChatLine(const std::string &, int64_t) {}
void TCustomPluginClient::OnSafeBoxReply(std::span<const uint8_t>) {}
void TCustomPluginClient::OnServerText(const std::string &) {}
void TCustomPluginClient::OnExpelNotice(uint8_t, const std::string &, int64_t, int64_t) {}
void TCustomPluginClient::OnAdminNotice(uint8_t, const std::string &, int64_t) {}
void TCustomPluginClient::OnRightsChanged(uint8_t, int64_t) {}
void TCustomPluginClient::OnUserListReceived(std::span<const STRU_PLUGIN_USERINFO>) {}
void TCustomPluginClient::OnUserEntered(const STRU_PLUGIN_USERINFO &) {}
void TCustomPluginClient::OnUserLeft(int64_t) {}
void TCustomPluginClient::OnSeatChanged(uint8_t, uint8_t, uint8_t, int64_t) {}
void TCustomPluginClient::OnSettlement(uint8_t, std::span<const TSettlementEntry>) {}
void TCustomPluginClient::OnNetDelay(int32_t, int64_t) {}
void TCustomPluginClient::OnKickNotice(uint8_t, const std::string &, int64_t, int64_t) {}
void TCustomPluginClient::OnSnapshot(std::span<const uint8_t>) {}
void TCustomPluginClient::OnSeatTaken(const std::string &, uint16_t, uint8_t, int64_t) {}
void TCustomPluginClient::OnSeatLeft(uint8_t, int64_t) {}

void TCustomPluginClient::RequestResync() {
    if (auto *hub = PluginShare())
        hub->RequestTableState();
}

void TCustomPluginClient::RequestSeat(uint8_t seat, bool sit) {
    if (auto *hub = PluginShare())
        hub->RequestSeat(seat, sit);
}

void TCustomPluginClient::SendReady() {
    if (auto *hub = PluginShare())
        hub->SendReady();
}

void TCustomPluginClient::SendGameRecord(std::string_view record, int64_t target) {
    if (auto *hub = PluginShare())
        hub->SendGameRecord(record, target);
}

void TCustomPluginClient::OnOptionsAccepted() {}

void TCustomPluginClient::ShowNotice(bool flash, const std::string &text) {
    if (auto *hub = PluginShare())
        hub->ShowNotice(flash, text);
}

void TCustomPluginClient::PlaySound(const std::string &fileName) {
    if (auto *hub = PluginShare())
        hub->PlaySound(fileName);
}

void TCustomPluginClient::ShowUserMenu(int64_t userId) {
    if (auto *hub = PluginShare())
        hub->ShowUserMenu(userId);
}

void TCustomPluginClient::OnHubStarted() {
    // These defaults hold from the start lifecycle until the first configuration arrives.
    // `m_rules`, `m_valueF` and the roster are not reset here.
    m_valueA = 1;
    m_valueB = 0;
    m_valueC = 1;
    m_valueD = 0;
    m_valueE = 0;
    if (auto *hub = PluginShare())
        hub->ColoredText("1@[提示]:当前客户端版本为:"_gbk + hub->Identity().FileVersion);
}

void TCustomPluginClient::OnHubClosing() {}
void TCustomPluginClient::OnOptionsLoaded() {}
void TCustomPluginClient::OnHubStopping() {}

bool TCustomPluginClient::GameRunning() const {
    const auto *hub = PluginShare();
    return hub && hub->GameRunning();
}

void TCustomPluginClient::SetGameRunning(bool running) {
    if (auto *hub = PluginShare())
        hub->SetGameRunning(running);
}

int64_t TCustomPluginClient::OwnUserId() const {
    const auto *hub = PluginShare();
    return hub ? hub->OwnUserId() : 0;
}

uint8_t TCustomPluginClient::OwnSeat() const {
    const auto *hub = PluginShare();
    return hub ? hub->OwnSeat() : 0;
}

bool TCustomPluginClient::OwnIsPlayer() const {
    const auto *hub = PluginShare();
    return hub && hub->OwnIsPlayer();
}

bool TCustomPluginClient::WatcherMaySeeCards() const {
    const auto *hub = PluginShare();
    return hub && hub->WatcherMaySeeCards();
}

std::string TCustomPluginClient::FaceFolder() const {
    const auto *hub = PluginShare();
    return hub ? hub->Paths().FaceFolder : std::string();
}

TRosterEntry TCustomPluginClient::FindRosterEntry(int64_t userId) const {
    // Ids of zero or below never match, and the first entry with the id wins. Otherwise a default
    // entry comes back, whose name and rounds are what its default construction gives.
    if (userId > 0)
        for (const auto &entry : m_roster)
            if (entry.UserId() == userId)
                return entry;
    return {};
}

std::string TCustomPluginClient::RosterName(int64_t userId) const {
    return FindRosterEntry(userId).Nickname();
}

int32_t TCustomPluginClient::RoundsPlayed(int64_t userId) const {
    return FindRosterEntry(userId).RoundsPlayed();
}

int TCustomPluginClient::ActiveRosterCount() const {
    // Only entries not marked out of count are counted toward the minimum player count.
    return static_cast<int>(std::count_if(m_roster.begin(), m_roster.end(),
                                          [](const auto &entry) { return !entry.OutOfCount(); }));
}

bool TCustomPluginClient::HasPlayedEnough(int64_t userId) const {
    const TRosterEntry entry = FindRosterEntry(userId);
    // Leaving counts as free of the rounds rule for an entry with id 0, one out of count, one that
    // has played no round, or one that has reached the required rounds.
    if (entry.UserId() == 0 || entry.OutOfCount() || entry.RoundsPlayed() < 1 ||
        entry.RoundsPlayed() >= RoundsRequired())
        return true;
    // Otherwise the rule applies only while enough active players remain. For example, with 3 of 8
    // required rounds played, 4 active entries and a minimum of 3, 4 < 3 is false, so the rounds
    // are not yet enough.
    return ActiveRosterCount() < MinPlayerCount();
}

void TCustomPluginClient::ShowTip(const std::string &text) {
    if (auto *hub = PluginShare())
        hub->ShowTip(text);
}
