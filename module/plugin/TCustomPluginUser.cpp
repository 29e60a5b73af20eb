/*
 * Gives the player list panel its default behaviour. Most hooks the hub calls are empty. The
 * others forward sounds, chat text, user menus and watch permission to the hub that PluginShare()
 * returns, and do nothing when there is none. Record updates and seat changes feed AutoPermission,
 * which can grant watch permission to users at the local player's seat.
 */
#include "plugin/TCustomPluginUser.h"

#include "plugin/TCustomPluginShare.h"

TCustomPluginUser::TCustomPluginUser(QWidget *parent)
    : TLovelyPanel(parent) {}

void TCustomPluginUser::SetCanLook(bool flag) {
    m_canLook = flag;
}

void TCustomPluginUser::SetHideInfo(bool flag) {
    m_hideInfo = flag;
}

// No selection is reported: 0 comes back unless a subclass overrides this.
int64_t TCustomPluginUser::SelectedUserId() {
    return 0;
}

void TCustomPluginUser::SelectUser(int64_t) {}
void TCustomPluginUser::UserRightsChanged(uint8_t, int64_t) {}
void TCustomPluginUser::AddUsers(std::span<const STRU_PLUGIN_USERINFO>) {}

// The panel keeps no list of its own here; an updated record is only checked for automatic
// permission.
void TCustomPluginUser::UpdateUser(const STRU_PLUGIN_USERINFO &record) {
    AutoPermission(record.Seat, record.UserId);
}

void TCustomPluginUser::RemoveUser(int64_t) {}

// Invalid changes skip the check. The hub's SeatChanged already drops them before calling this.
void TCustomPluginUser::SetUserSeat(uint8_t seat, uint8_t, uint8_t valid, int64_t userId) {
    if (valid)
        AutoPermission(seat, userId);
}

void TCustomPluginUser::SetScores(uint8_t, std::span<const TSettlementEntry>) {}
void TCustomPluginUser::UserNetDelayChanged(int32_t, int64_t) {}
void TCustomPluginUser::AdminListChanged(const std::string &, int64_t) {}
void TCustomPluginUser::List147Changed(const std::string &, int64_t) {}

void TCustomPluginUser::RequestWatchPermission(bool allow, int64_t userId) {
    if (auto *hub = PluginShare())
        hub->WatchPermission(allow, userId);
}

void TCustomPluginUser::InsertChatText(const std::string &text, bool keepSelection) {
    if (auto *hub = PluginShare())
        hub->InsertChatText(text, keepSelection);
}

void TCustomPluginUser::AddScores(uint8_t, std::span<const TSettlementEntry>) {}
void TCustomPluginUser::ConfigurationApplied() {}

void TCustomPluginUser::PlaySound(const std::string &fileName) {
    if (auto *hub = PluginShare())
        hub->PlaySound(fileName);
}

void TCustomPluginUser::ShowUserMenu(int64_t userId) {
    if (auto *hub = PluginShare())
        hub->ShowUserMenu(userId);
}

void TCustomPluginUser::Initialize() {}
void TCustomPluginUser::Finalize() {}
void TCustomPluginUser::LoadOptions() {}
void TCustomPluginUser::BeforeFinalize() {}

// A request needs a hub, the can-look flag, the local player seated as a player, and the same
// seat. The flag is true whenever the request is made, so this only ever grants; clearing the flag
// sends nothing.
void TCustomPluginUser::AutoPermission(uint8_t seat, int64_t userId) {
    auto *hub = PluginShare();
    if (hub && m_canLook && hub->OwnIsPlayer() && seat == hub->OwnSeat())
        RequestWatchPermission(m_canLook, userId);
}
