/*
 * Builds the context menu for one user in the room. The constructor creates a fixed row of entries
 * and wires their clicks. Fill writes the user's details and decides which entries show, and Popup
 * opens the menu. Each click acts through the hub on m_target, the id of the user last filled.
 * Closing the menu resets visibility, and the action submenu is rebuilt from the settings on every
 * fill.
 */
#include "plugin/TPlayerMenu.h"

#include "common/CommonFunctions.h"
#include "common/Gbk.h"
#include "common/TIniFile.h"
#include "plugin/TCustomPluginShare.h"
#include "widgets/QtText.h"

#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>

#include <cstdio>
#include <exception>

namespace {

// Kick types handed to ProposeKick, one for each kick entry.
constexpr uint8_t KickForTable = 0;
constexpr uint8_t KickFor24Hours = 1;
constexpr uint8_t KickForGoodType = 2;
// Rights levels: from 1 a player may kick for the table or a day and mute, from 2 also
// kick for good.
constexpr uint8_t ModeratorRights = 1;
constexpr uint8_t FullRights = 2;
// Prefix that marks a toggled entry; BlockClicked reads the current block state from it.
const std::string Marked = "◆"_gbk;

// A share of `games` in percent with two decimals, or "0" without games.
std::string Rate(int64_t count, int64_t games) {
    // Example: 1 win in 3 games gives "33.33".
    if (games == 0)
        return "0";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", double(count) / double(games) * 100.0);
    return text;
}

// A menu shows "&" as the mark of a shortcut key; a name or a template shows it as it is.
QString MenuText(const std::string &gbk) {
    // A name like "A&B" then shows as written instead of making B a shortcut key.
    return QtText::FromGbk(gbk).replace(QLatin1Char('&'), QLatin1String("&&"));
}

// A click acts at once; a hall that refuses a request ends only that click, and nothing
// unwinds into the event loop.
template <typename Work> void Guarded(Work &&work) {
    // Only std::exception is caught; anything else thrown passes through.
    try {
        work();
    } catch (const std::exception &) {
    }
}

} // namespace

TPlayerMenu::TPlayerMenu(TCustomPluginShare &hub)
    : m_hub(hub)
    , m_menu(std::make_unique<QMenu>()) {
    m_menu->setObjectName("PlayerMenu");
    m_actionMenu = new QMenu(m_menu.get());
    // Entries are made in index order, so m_entries lines up with TEntry. The two separator
    // indexes get separators, Action holds the submenu, and the rest are plain actions.
    for (int entry = 0; entry < EntryCount; ++entry) {
        if (entry == RateSeparator || entry == BlockSeparator)
            m_entries[entry] = m_menu->addSeparator();
        else if (entry == Action)
            m_entries[entry] = m_menu->addMenu(m_actionMenu);
        else
            m_entries[entry] = m_menu->addAction(QString());
    }
    SetEntryText(Action, "做动作"_gbk);
    connect(m_entries[Name], &QAction::triggered, this, [this] { NameClicked(); });
    // Each connection captures its kick type by value; a click proposes that kick for whoever
    // m_target is at that moment.
    const auto kick = [this](TEntry entry, uint8_t type) {
        connect(m_entries[entry], &QAction::triggered, this,
                [this, type] { Guarded([&] { m_hub.ProposeKick(type, m_target); }); });
    };
    kick(Kick, KickForTable);
    kick(Kick24Hours, KickFor24Hours);
    kick(KickForGood, KickForGoodType);
    connect(m_entries[Block], &QAction::triggered, this, [this] { BlockClicked(); });
    connect(m_entries[Mute], &QAction::triggered, this, [this] { MuteClicked(); });
    // Closing the menu shows every entry again, with Action following the chat lock.
    connect(m_menu.get(), &QMenu::aboutToHide, this, [this] { RestoreEntries(); });
    RestoreEntries();
}

TPlayerMenu::~TPlayerMenu() = default;

void TPlayerMenu::SetEntryText(TEntry entry, const std::string &gbk) {
    m_entries[entry]->setText(MenuText(gbk));
}

bool TPlayerMenu::Fill(int64_t userId) {
    // An unknown id leaves m_target and the entries unchanged and returns false.
    const STRU_PLUGIN_USERINFO *found = m_hub.FindUser(userId);
    if (!found)
        return false;
    const STRU_PLUGIN_USERINFO user = *found;
    m_target = userId;
    const bool self = userId == m_hub.OwnUserId();
    m_entries[Name]->setIcon(QIcon(QPixmap::fromImage(FacePicture(user.Face))));

    SetEntryText(Name, KeepChars(user.NicknameText(), PrintableChars()) + "[" +
                           std::to_string(userId) + "]");
    // Gold is shown only for the local user; everyone else sees "****".
    SetEntryText(Wealth, m_hub.BeanName() + ":" + std::to_string(user.Beans) + " " +
                             m_hub.GoldName() + ":" +
                             (self ? std::to_string(user.Gold) : std::string("****")));
    SetEntryText(Level, "等级:"_gbk + m_hub.LevelName(user.Beans, user.Score) + " " +
                            m_hub.ScoreName() + ":" + std::to_string(user.Score));
    SetEntryText(Record, "胜:"_gbk + std::to_string(user.Wins) + " 负:"_gbk +
                             std::to_string(user.Losses) + " 平:"_gbk + std::to_string(user.Draws));
    // Wide sums: four counters of 32 bits may not fit in one.
    const int64_t games =
        int64_t(user.Wins) + int64_t(user.Losses) + int64_t(user.Draws) + int64_t(user.Escapes);
    // Escapes count as games. For example, 3 wins, 1 loss, 0 draws and 0 escapes give 4 games and
    // a win rate of "75.00".
    SetEntryText(WinRate, "胜率: "_gbk + Rate(user.Wins, games));
    SetEntryText(EscapeRate, "逃跑率: "_gbk + Rate(user.Escapes, games));
    std::string watched;
    // The first player found at the user's seat is named as the one watched; the entry only shows
    // when the user is not a player.
    for (const auto &other : m_hub.Room().Users())
        if (other.IsPlayer() && other.Seat == user.Seat) {
            watched = m_hub.UserDisplayName(other.UserId);
            break;
        }
    SetEntryText(Watching, "旁观对象: "_gbk + watched);
    SetEntryText(Network, "网络响应时间间隔: "_gbk + std::to_string(user.NetDelay));
    SetEntryText(Kick, "踢出用户"_gbk);
    SetEntryText(Kick24Hours, "24小时踢出"_gbk);
    SetEntryText(KickForGood, "永久踢出"_gbk);
    SetEntryText(Block,
                 (m_hub.Room().IsBlocked(userId) ? Marked : std::string()) + "屏蔽该玩家信息"_gbk);
    SetEntryText(Mute, (m_hub.IsMuted(userId) ? Marked : std::string()) + "禁言此玩家"_gbk);
    FillActions(self);

    // Hidden information leaves only the actions, which name the player as "****".
    const bool shown = !m_hub.NameHidden(userId);
    const uint8_t rights = m_hub.OwnRights();
    // Moderator entries need shown info, another user, and rights of at least 1; kicking for good
    // also needs rights of at least 2.
    const bool moderator = shown && !self && rights >= ModeratorRights;
    for (int entry = 0; entry < EntryCount; ++entry)
        m_entries[entry]->setVisible(shown);
    // Action follows only the chat lock, so it can stay visible while every other entry is hidden.
    m_entries[Action]->setVisible(!m_hub.ChatLocked());
    m_entries[Watching]->setVisible(shown && !user.IsPlayer());
    m_entries[Kick]->setVisible(moderator);
    m_entries[Kick24Hours]->setVisible(moderator);
    m_entries[KickForGood]->setVisible(moderator && rights >= FullRights);
    m_entries[BlockSeparator]->setVisible(shown && !self);
    m_entries[Block]->setVisible(shown && !self);
    m_entries[Mute]->setVisible(moderator);
    return true;
}

// Each template under "&n" names the own player as "%1" and the target as "%2", the
// whole table ("大家") when the target is the own player.
void TPlayerMenu::FillActions(bool self) {
    // clear removes the previous user's actions along with their connections before the new ones
    // are added.
    m_actionMenu->clear();
    const TIniFile *settings = m_hub.Settings();
    if (!settings)
        return;
    const std::string targetName = self ? "大家"_gbk : m_hub.UserDisplayName(m_target);
    // Keys "&1" up to "&ActionCount" are read; an empty template leaves no item.
    for (int n = 1; n <= ActionCount; ++n) {
        const std::string key = "&" + std::to_string(n);
        const std::string templ = settings->ReadString("Action", key, "");
        if (templ.empty())
            continue;
        // For the local user the command is the bare key, which ExpandAction reads as addressed to
        // everyone. Otherwise the target id follows, as in "&2 12345".
        const std::string command = self ? key : key + " " + std::to_string(m_target);
        QAction *action =
            m_actionMenu->addAction(MenuText(m_hub.FillActionTemplate(templ, targetName)));
        // The command is captured by value because it is a loop local.
        connect(action, &QAction::triggered, this, [this, command] { ActionClicked(command); });
    }
}

void TPlayerMenu::Popup(const QPoint &at) {
    m_menu->popup(at);
}

void TPlayerMenu::RestoreEntries() {
    for (QAction *entry : m_entries)
        entry->setVisible(true);
    SetActionsVisible(!m_hub.ChatLocked());
}

void TPlayerMenu::SetActionsVisible(bool visible) {
    m_entries[Action]->setVisible(visible);
}

// A missing face falls back to face 0; with no picture at all the entry shows nothing.
QImage TPlayerMenu::FacePicture(uint16_t face) const {
    // The picture starts black, so a missing folder or an unreadable file still yields an image.
    QImage picture(FaceSize, FaceSize, QImage::Format_ARGB32);
    picture.fill(Qt::black);
    const std::string &folder = m_hub.Paths().FaceFolder;
    if (!folder.empty()) {
        // The folder is joined directly to the number, so it must end in a separator: folder
        // "faces/" and face 7 give "faces/7.bmp".
        QString file = QString::fromLocal8Bit(folder) + QString::number(face) + ".bmp";
        if (!QFileInfo::exists(file))
            file = QString::fromLocal8Bit(folder) + "0.bmp";
        const QImage loaded(file);
        if (!loaded.isNull())
            picture =
                loaded.scaled(FaceSize, FaceSize, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                    .convertToFormat(QImage::Format_ARGB32);
    }
    // The bottom-left pixel is the transparency key, and every pixel of its colour becomes fully
    // transparent. An all-black default therefore turns fully transparent.
    const QRgb key = picture.pixel(0, FaceSize - 1);
    for (int y = 0; y < FaceSize; ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < FaceSize; ++x)
            if (line[x] == key)
                line[x] = 0;
    }
    return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void TPlayerMenu::NameClicked() {
    Guarded([this] { m_hub.ShowUserInfo(m_target); });
}

void TPlayerMenu::BlockClicked() {
    const std::string name = m_hub.UserDisplayName(m_target);
    if (m_hub.IsAdministrator(m_target)) {
        m_hub.ShowNotice(false, "不可屏蔽管理员的聊天信息"_gbk);
        return;
    }
    // The current state comes from the caption's marker, not from the room.
    const std::string caption = QtText::ToGbk(m_entries[Block]->text());
    const bool block = !caption.starts_with(Marked);
    SetEntryText(Block, (block ? Marked : std::string()) + "屏蔽该玩家信息"_gbk);
    m_hub.Room().SetBlocked(m_target, block);
    m_hub.ShowNotice(false, (block ? "您已屏蔽玩家\""_gbk : "您已恢复显示玩家\""_gbk) + name +
                                "\"的信息"_gbk);
}

void TPlayerMenu::MuteClicked() {
    if (m_hub.IsAdministrator(m_target)) {
        m_hub.ShowNotice(false, "不可禁言管理员"_gbk);
        return;
    }
    // Nothing is muted here: the muted-list request goes out for the target, and MutedListReceived
    // reports that user's state with a notice.
    if (m_target != 0)
        Guarded([this] { m_hub.AskMutedList(m_target); });
}

void TPlayerMenu::ActionClicked(const std::string &command) {
    // A muted local user only gets a notice; under a chat lock the click does nothing at all.
    if (m_hub.IsMuted(m_hub.OwnUserId())) {
        m_hub.ShowNotice(false, "您已被管理员禁言"_gbk);
        return;
    }
    if (!m_hub.ChatLocked())
        Guarded([&] { m_hub.SendSay(command); });
}
