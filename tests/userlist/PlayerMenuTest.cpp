// The hub's player menu: what it shows of a player and to whom, and what its clicks do.
// The menu is filled and popped up without waiting, so each test reads the entries and
// triggers them as a click would.
#include "UserListFixture.h"

#include <QAction>
#include <QDir>
#include <QMenu>

using namespace UserListTest;
namespace PP = PluginPackets;
using E = TPlayerMenu::TEntry;

namespace {

constexpr int64_t Bob = 1234;
constexpr int64_t Watcher = 1434; // the same block slot as Bob's
// Has neither wins nor losses, so the rates show a bare zero.
constexpr int64_t Newcomer = 77;

class PlayerMenu : public UserListFixture {
protected:
    PlayerMenu() {
        // The default configuration, with nothing hidden or locked.
        Configure({});
        // Seat 1 and a player, with score 150 and beans 800. The bell character in the name does
        // not reach the caption.
        STRU_PLUGIN_USERINFO bob = Player(Bob, 1, true, "Bob\a", 150, 800);
        bob.Wins = 3;
        bob.Losses = 1;
        bob.NetDelay = 87;
        // Gold comes from Player as id times 10, so the own row shows 50000.
        Deliver(
            UserListPacket({Player(Me, 0, true, "me", 40, 300), bob,
                            Player(Watcher, 1, false, "Wendy"), Player(Newcomer, 2, true, "Nia")}));
        // Calls and lines from the setup are dropped, so each test sees only its own.
        hall.Calls.clear();
        log.clear();
    }
    // The popup is hidden so it does not outlive the test.
    ~PlayerMenu() override { Menu().Menu().hide(); }

    TPlayerMenu &Menu() { return hub.PlayerMenu(); }
    // The menu's texts hold every ampersand doubled; the caption undoes that to compare with plain
    // text.
    std::string Caption(E entry) { return Utf8(Menu().Entry(entry)->text().replace("&&", "&")); }
    // Visible entries in enum order, which is why Plus sorts its result.
    std::vector<E> Shown() {
        std::vector<E> shown;
        for (int entry = 0; entry < E::EntryCount; ++entry)
            if (Menu().Entry(E(entry))->isVisible())
                shown.push_back(E(entry));
        return shown;
    }
    std::vector<std::string> ActionCaptions() {
        std::vector<std::string> captions;
        for (QAction *action : Menu().ActionMenu().actions())
            captions.push_back(Utf8(action->text().replace("&&", "&")));
        return captions;
    }
    // A rights packet: kind 8, the own id, then the level byte.
    void Rights(uint8_t level) {
        Platform::ByteWriter packet;
        packet.U8(8).I64LE(Me).U8(level);
        Deliver(packet.Take());
    }
    void Click(E entry) { Menu().Entry(entry)->trigger(); }
    // Returns the chat lines and clears the log, so the next call sees only newer notices.
    std::vector<std::string> Notices() {
        std::vector<std::string> lines = ChatLines();
        log.clear();
        return lines;
    }
    static std::string Notice(const std::string &utf8) {
        return "Chat.AddLine(" + Gbk::FromUtf8(utf8) + ",8)";
    }
    // A 32 x 32 bitmap in one colour with a 4 x 4 block of another in the bottom-left corner,
    // saved in the hub's face folder.
    void SaveFace(const QString &name, QRgb body, QRgb corner) {
        QImage face(32, 32, QImage::Format_RGB32);
        face.fill(body);
        for (int y = 28; y < 32; ++y)
            for (int x = 0; x < 4; ++x)
                face.setPixel(x, y, corner);
        const QString folder = QString::fromStdString(hub.Paths().FaceFolder);
        QDir().mkpath(folder);
        ASSERT_TRUE(face.save(folder + name, "BMP"));
    }
};

// The entries every known player's menu shows; the tests add the rest to these.
const std::vector<E> Details = {E::Name,   E::Action,        E::Wealth,  E::Level,
                                E::Record, E::RateSeparator, E::WinRate, E::EscapeRate};

// Sorted so the result compares equal with Shown's enum order.
std::vector<E> Plus(std::vector<E> entries, std::initializer_list<E> more) {
    entries.insert(entries.end(), more);
    std::sort(entries.begin(), entries.end());
    return entries;
}

} // namespace

TEST_F(PlayerMenu, ThePlayersDetailsAreShownWithRatesOfTwoDecimals) {
    hub.ShowUserMenu(Bob);
    EXPECT_EQ(Menu().Target(), Bob);
    EXPECT_TRUE(Menu().Menu().isVisible());
    EXPECT_EQ(Caption(E::Name), "Bob[1234]");
    EXPECT_EQ(Caption(E::Action), "做动作");
    // Another player's gold is hidden behind stars.
    EXPECT_EQ(Caption(E::Wealth), "beans:800 gold:****");
    // The level name comes from the fixture's level table: a score of 150 is at least the second
    // level's 100.
    EXPECT_EQ(Caption(E::Level), "等级:高手 score:150");
    EXPECT_EQ(Caption(E::Record), "胜:3 负:1 平:0");
    // 3 wins out of 3 + 1 games gives 75.00.
    EXPECT_EQ(Caption(E::WinRate), "胜率: 75.00");
    EXPECT_EQ(Caption(E::EscapeRate), "逃跑率: 0.00");
    EXPECT_EQ(Caption(E::Network), "网络响应时间间隔: 87");
    EXPECT_EQ(Caption(E::Block), "屏蔽该玩家信息");
    EXPECT_EQ(Shown(), Plus(Details, {E::Network, E::BlockSeparator, E::Block}));

    hub.ShowUserMenu(Newcomer);
    // With no games played, both rates are a bare 0 instead of two decimals.
    EXPECT_EQ(Caption(E::WinRate), "胜率: 0");
    EXPECT_EQ(Caption(E::EscapeRate), "逃跑率: 0");

    hub.ShowUserMenu(Watcher);
    // Wendy is not a player and sits at Bob's seat 1, so she is shown as watching Bob.
    EXPECT_EQ(Caption(E::Watching), "旁观对象: Bob");
    EXPECT_TRUE(Menu().Entry(E::Watching)->isVisible()) << "only a watcher watches someone";

    hub.ShowUserMenu(Me);
    EXPECT_EQ(Caption(E::Wealth), "beans:300 gold:50000") << "the own gold is no secret";
    // The own row has no block entries.
    EXPECT_EQ(Shown(), Plus(Details, {E::Network}));

    // Nobody known, or a disabled menu: nothing opens and the target stays.
    std::vector<int64_t> opened;
    QObject::connect(&hub, &TCustomPluginShare::UserMenuRequested,
                     [&](int64_t userId) { opened.push_back(userId); });
    // An unknown id and a disabled menu both emit nothing, and the target stays at the last shown
    // player.
    hub.ShowUserMenu(999);
    hub.SetMenuEnabled(false);
    hub.ShowUserMenu(Bob);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(Menu().Target(), Me);
}

TEST_F(PlayerMenu, TheFacePictureIsSixteenPixelsWithItsCornerColourTransparent) {
    SaveFace("3.bmp", qRgb(0, 160, 0), qRgb(255, 255, 255));
    // Scaled from 32 to 16 pixels, so the 4 x 4 corner becomes 2 x 2 and (0, 15) lies inside it.
    const QImage face = Menu().FacePicture(3);
    EXPECT_EQ(face.size(), QSize(16, 16));
    EXPECT_EQ(qAlpha(face.pixel(0, 15)), 0);
    EXPECT_EQ(face.pixel(8, 8), qRgb(0, 160, 0));
    EXPECT_EQ(face.pixel(15, 15), qRgb(0, 160, 0));

    SaveFace("0.bmp", qRgb(200, 200, 0), qRgb(0, 0, 0));
    // Face 9 has no file, so face 0 is used in its place.
    EXPECT_EQ(Menu().FacePicture(9).pixel(8, 8), qRgb(200, 200, 0)) << "a missing face: face 0";
    QFile::remove(QString::fromStdString(hub.Paths().FaceFolder) + "0.bmp");
    const QImage none = Menu().FacePicture(9);
    EXPECT_EQ(none.size(), QSize(16, 16));
    EXPECT_EQ(qAlpha(none.pixel(8, 8)), 0) << "no picture at all shows nothing";

    QFile damaged(QString::fromStdString(hub.Paths().FaceFolder) + "3.bmp");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("BM not a picture");
    damaged.close();
    // A file that starts with the bitmap signature but is no picture gives the same transparent
    // face as no file.
    EXPECT_EQ(qAlpha(Menu().FacePicture(3).pixel(8, 8)), 0) << "a damaged file shows nothing";

    hub.ShowUserMenu(Bob);
    EXPECT_FALSE(Menu().Entry(E::Name)->icon().isNull());
}

TEST_F(PlayerMenu, KickEntriesFollowTheRightsAndNeverShowOnTheOwnRow) {
    const std::vector<E> other = Plus(Details, {E::Network, E::BlockSeparator, E::Block});
    // Level 1 adds Kick, Kick24Hours and Mute; level 2 also adds KickForGood, and the own row gets
    // none of them.
    Rights(1);
    hub.ShowUserMenu(Bob);
    EXPECT_EQ(Shown(), Plus(other, {E::Kick, E::Kick24Hours, E::Mute}));
    Rights(2);
    hub.ShowUserMenu(Bob);
    EXPECT_EQ(Shown(), Plus(other, {E::Kick, E::Kick24Hours, E::KickForGood, E::Mute}));
    hub.ShowUserMenu(Me);
    EXPECT_EQ(Shown(), Plus(Details, {E::Network}));

    // The kick asks for a reason and sends it.
    hub.ShowUserMenu(Bob);
    // The reason dialog answers with choice 1, and the packet carries that 1 with Bob's id and the
    // reason's text.
    dialog->Selected = 1;
    Click(E::Kick24Hours);
    EXPECT_EQ(hall.Sent(), std::vector<std::string>{PP::KickPacket(1, Bob, "说脏话"_gbk)});
}

TEST_F(PlayerMenu, HiddenInformationLeavesOnlyTheActionsUntilTheMenuCloses) {
    // In the action template %1 is the own name and %2 the target's.
    Settings().WriteString("Action", "&1", "%1向%2挥手"_gbk);
    Configuration hidden;
    hidden.HideNames = true;
    // With names hidden, another player's menu shows only the actions, and the target's name is
    // masked.
    Configure(hidden);
    Rights(2);
    hub.ShowUserMenu(Bob);
    EXPECT_EQ(Shown(), std::vector<E>{E::Action});
    EXPECT_EQ(ActionCaptions(), std::vector<std::string>{"me向****挥手"});
    hub.ShowUserMenu(Me);
    EXPECT_EQ(Shown(), Plus(Details, {E::Network}));

    // Locking chat as well removes the actions, so nothing is left to show.
    hidden.ChatLocked = true;
    Configure(hidden);
    hub.ShowUserMenu(Bob);
    EXPECT_TRUE(Shown().empty());
    // Closing the menu makes every entry visible again, except the actions while chat stays
    // locked.
    Menu().Menu().hide();
    EXPECT_EQ(Shown().size(), size_t(E::EntryCount) - 1) << "all back but the locked actions";
    EXPECT_FALSE(Menu().Entry(E::Action)->isVisible());
    hub.SetChatLocked(false);
    EXPECT_TRUE(Menu().Entry(E::Action)->isVisible());
}

TEST_F(PlayerMenu, BlockingTakesTheSlotOfTheIdAndAdministratorsCannotBeBlockedOrMuted) {
    const std::string chat = PP::TextPacket(Bob, PP::Sub::Chat, "hi");
    hub.ShowUserMenu(Bob);
    // Blocking marks the caption with ◆ and keeps the mark on later openings.
    Click(E::Block);
    EXPECT_EQ(Caption(E::Block), "◆屏蔽该玩家信息");
    EXPECT_EQ(Notices(), std::vector<std::string>{Notice("您已屏蔽玩家\"Bob\"的信息")});
    Deliver(chat);
    EXPECT_TRUE(ChatLines().empty()) << "a blocked player's lines are dropped";
    hub.ShowUserMenu(Bob);
    EXPECT_EQ(Caption(E::Block), "◆屏蔽该玩家信息");

    // Wendy shares Bob's slot, but her caption is unmarked because the slot holds Bob's id.
    hub.ShowUserMenu(Watcher);
    EXPECT_EQ(Caption(E::Block), "屏蔽该玩家信息");
    // Blocking Wendy puts her id in the slot in place of Bob's, so his chat gets through again.
    Click(E::Block);
    Notices();
    Deliver(chat);
    EXPECT_EQ(ChatLines().size(), 1u) << "1434 took the slot of 1234";
    log.clear();
    hub.ShowUserMenu(Bob);
    EXPECT_EQ(Caption(E::Block), "屏蔽该玩家信息");
    hub.ShowUserMenu(Watcher);
    // A second click on a blocked player unblocks them.
    Click(E::Block);
    EXPECT_EQ(Notices(), std::vector<std::string>{Notice("您已恢复显示玩家\"Wendy\"的信息")});
    EXPECT_FALSE(hub.Room().IsBlocked(Watcher));

    // The mute request names its target in the header: kind 3, the id, sub-kind 146.
    Rights(1);
    hall.Calls.clear();
    hub.ShowUserMenu(Bob);
    Click(E::Mute);
    Platform::ByteWriter mute;
    mute.U8(3).I64LE(Bob).U8(146);
    EXPECT_EQ(hall.Sent(), std::vector<std::string>{mute.Take()});
    // A comma-separated list of muted ids; Bob's presence in it marks his Mute entry.
    Deliver(PP::TextPacket(0, PP::Sub::MutedList, "1234,"));
    hub.ShowUserMenu(Bob);
    EXPECT_EQ(Caption(E::Mute), "◆禁言此玩家");

    // Making Wendy an administrator turns both clicks into refusal notices, and nothing is sent to
    // the hall.
    Deliver(PP::TextPacket(0, PP::Sub::AdminList, "1434,"));
    hall.Calls.clear();
    log.clear();
    hub.ShowUserMenu(Watcher);
    Click(E::Block);
    Click(E::Mute);
    EXPECT_EQ(Notices(), (std::vector<std::string>{Notice("不可屏蔽管理员的聊天信息"),
                                                   Notice("不可禁言管理员")}));
    EXPECT_FALSE(hub.Room().IsBlocked(Watcher));
    EXPECT_TRUE(hall.Sent().empty());
}

TEST_F(PlayerMenu, ActionsAreSaidAndTheNameAsksTheHall) {
    Settings().WriteString("Action", "&1", "%1向%2挥手"_gbk);
    Settings().WriteString("Action", "&3", "拥抱%2"_gbk);
    // Key &20 is the last taken, so &21 never appears; the ampersand in its text survives into the
    // caption.
    Settings().WriteString("Action", "&20", "A&B %2");
    Settings().WriteString("Action", "&21", "beyond the twenty");
    hub.ShowUserMenu(Me);
    // On the own row %2 is filled with a fixed word in place of a name.
    EXPECT_EQ(ActionCaptions(), (std::vector<std::string>{"me向大家挥手", "拥抱大家", "A&B 大家"}));
    hub.ShowUserMenu(Bob);
    EXPECT_EQ(ActionCaptions(), (std::vector<std::string>{"me向Bob挥手", "拥抱Bob", "A&B Bob"}));
    Menu().ActionMenu().actions().front()->trigger();
    // The sent text starts with a bell character, followed by the caption, the own name in
    // brackets, the action's key and the target's id.
    EXPECT_EQ(hall.Sent(), std::vector<std::string>{PP::TextPacket(
                               Me, PP::Sub::Chat, "\a" + "me向Bob挥手(me)&1 1234"_gbk)});

    hall.Calls.clear();
    hub.SetChatLocked(true);
    Menu().ActionMenu().actions().front()->trigger();
    hub.SetChatLocked(false);
    // The own id in the muted list stops the action with a notice instead of sending it.
    Deliver(PP::TextPacket(0, PP::Sub::MutedList, "5000,"));
    log.clear();
    Menu().ActionMenu().actions().front()->trigger();
    EXPECT_EQ(Notices(), std::vector<std::string>{Notice("您已被管理员禁言")});
    EXPECT_TRUE(hall.Sent().empty()) << "nothing said while locked or muted";

    Click(E::Name);
    ASSERT_EQ(hall.Calls.size(), 1u);
    // The name asks the hall with method 13, this table's key and Bob as the target.
    EXPECT_EQ(hall.Calls[0].Method, 13);
    EXPECT_EQ(hall.Calls[0].TableKey, HubTest::TableKey);
    EXPECT_EQ(hall.Calls[0].Target, Bob);
    hall.FailMethod = 13;
    // A failed name request ends the click quietly, while a failed invitation below throws
    // EHallRequestFailed to its caller.
    EXPECT_NO_THROW(Click(E::Name)) << "a refusal ends the click, not the event loop";

    hall.Calls.clear();
    hub.InviteFriends();
    ASSERT_EQ(hall.Calls.size(), 1u);
    EXPECT_EQ(hall.Calls[0].Method, 9);
    EXPECT_EQ(hall.Calls[0].Target, 0) << "two zeros";
    hall.FailMethod = 9;
    EXPECT_THROW(hub.InviteFriends(), EHallRequestFailed);
}
