// The player list panel: its rows against the hub's records, sorting, hidden
// information, the mouse, the main window's column operations and the watcher check.
#include "UserListFixture.h"

using namespace UserListTest;
namespace PP = PluginPackets;

namespace {

// Adds FillTable to the shared fixture; every test starts from the fixture's own panel and hub, so
// rows come only from what a test delivers.
class UserListPanel : public UserListFixture {
protected:
    // Two players, the local user watching between them, and a second watcher.
    void FillTable() {
        // The list packet brings three records at once and Enter adds a fourth later. Sorting
        // below shows the fifth Player argument is score and the sixth is beans, so the cells read
        // id, name, level, beans, score, gold.
        Deliver(UserListPacket({Player(11, 0, true, "Alice", 150, 900),
                                Player(Me, 0, false, "me", 40, 300),
                                Player(12, 1, true, "bob", -5, 1200)}));
        Enter(Player(13, 1, false, "Carl", 100, 50));
    }
};

// Records the contract operation that the base's watcher check calls.
class WatchingUser : public TCustomPluginUser {
public:
    // Stores allow and id as "allow,id", then calls the base so the base still sends the
    // permission packet that the test counts in the hall's output.
    void RequestWatchPermission(bool allow, int64_t userId) override {
        Asked.push_back(std::to_string(allow) + "," + std::to_string(userId));
        TCustomPluginUser::RequestWatchPermission(allow, userId);
    }
    // Entries in call order; to_string turns true into "1".
    std::vector<std::string> Asked;
};

} // namespace

// The own row comes first although it was second in the packet; the others keep arrival order.
// Only the own row shows gold; other rows show stars there.
TEST_F(UserListPanel, RowsFollowTheHubsRecordsWithTheOwnRowFirst) {
    FillTable();
    EXPECT_EQ(Order(), (std::vector<int64_t>{Me, 11, 12, 13}));
    EXPECT_EQ(panel->SelectedUserId(), Me) << "the user list selects the own row";
    EXPECT_EQ(Cells(0), (std::vector<std::string>{"5000", "me", "新手", "300", "40", "50000"}));
    EXPECT_EQ(Cells(1), (std::vector<std::string>{"11", "Alice", "高手", "900", "150", "****"}));
    EXPECT_EQ(Cells(3), (std::vector<std::string>{"13", "Carl", "高手", "50", "100", "****"}));

    // A changed record is shown in its row; a user the hub does not know gets none.
    hub.Room().FindUser(12)->Score = 250;
    // UpdateUser is given the hub's record, so the room's record is changed first and the row is
    // refreshed from it.
    panel->UpdateUser(*hub.FindUser(12));
    EXPECT_EQ(Cells(2)[TPluginUser50::TagScore], "250");
    EXPECT_EQ(Cells(2)[TPluginUser50::TagLevel], "高手");
    // User 99 is unknown to the hub, so no row is added and the count stays at 4.
    panel->UpdateUser(Player(99, 2, false, "ghost"));
    EXPECT_EQ(Order().size(), 4u);

    // A settlement sets score, beans and level; an entry without a row is skipped.
    Platform::ByteWriter settlement;
    settlement.U8(16).U8(2).U32LE(2);
    settlement.Bytes(TSettlementEntry{11, -200, -50, 10, 910}.Bytes());
    // The second entry names user 77, who has no row, so only Alice's row may change.
    settlement.Bytes(TSettlementEntry{77, 1, 1, 1, 1}.Bytes());
    Deliver(settlement.Take());
    // The entry's last value lands in beans (910) and its third in score (-50), and the level cell
    // changes along with them.
    EXPECT_EQ(Cells(1), (std::vector<std::string>{"11", "Alice", "新手", "910", "-50", "****"}));

    // Removing an unselected row keeps the selection; removing the selected one moves
    // it to the first row.
    panel->SelectUser(12);
    // Removing Carl's row leaves the selection on 12.
    Deliver(PP::UserPacket(12, 13));
    EXPECT_EQ(Order(), (std::vector<int64_t>{Me, 11, 12}));
    EXPECT_EQ(panel->SelectedUserId(), 12);
    // Removing the selected row moves the selection to the first row, which is the own row.
    Deliver(PP::UserPacket(12, 12));
    EXPECT_EQ(Order(), (std::vector<int64_t>{Me, 11}));
    EXPECT_EQ(panel->SelectedUserId(), Me);
}

TEST_F(UserListPanel, TheFirstRowOfAnEmptyListIsSelectedAndSelectionsAreAnnounced) {
    int announced = 0;
    // Each announcement must come from the panel itself; the counter records how many there are.
    panel->OnSelectChange = [&](QObject *sender) {
        EXPECT_EQ(sender, panel);
        ++announced;
    };
    // Only a row arriving in an empty list is selected, and that produces the first announcement.
    Enter(Player(21, 2, true, "first"));
    EXPECT_EQ(panel->SelectedUserId(), 21);
    Enter(Player(22, 3, true, "second"));
    EXPECT_EQ(panel->SelectedUserId(), 21) << "only a lone row is selected on arrival";
    EXPECT_EQ(announced, 1);
    // Selecting 22 announces; 404 has no row, so the selection stays on 22 and nothing is
    // announced, leaving the count at 2.
    panel->SelectUser(22);
    panel->SelectUser(404);
    EXPECT_EQ(panel->SelectedUserId(), 22);
    EXPECT_EQ(announced, 2);
    // Applying even an empty configuration announces once more.
    Configure({});
    EXPECT_EQ(announced, 3) << "an applied table configuration refreshes the listeners";
    // With both rows gone there is nothing to select, and the selected id reads 0.
    Deliver(PP::UserPacket(12, 21));
    Deliver(PP::UserPacket(12, 22));
    EXPECT_EQ(panel->SelectedUserId(), 0);
}

TEST_F(UserListPanel, HeaderClicksSortAscendingThenDescendingWithTheOwnRowOnTop) {
    FillTable();
    panel->SelectUser(12);
    // First click sorts ascending by score: -5 (12), 100 (13), 150 (11). The own row stays on top
    // outside the sort.
    ClickHeader(TPluginUser50::TagScore);
    EXPECT_EQ(panel->SortTag(), TPluginUser50::TagScore);
    EXPECT_EQ(Order(), (std::vector<int64_t>{Me, 12, 13, 11}));
    // A second click on the same column reverses the order.
    ClickHeader(TPluginUser50::TagScore);
    EXPECT_EQ(Order(), (std::vector<int64_t>{Me, 11, 13, 12}));
    // The selection follows user 12 to its new position rather than staying at a row index.
    EXPECT_EQ(panel->SelectedUserId(), 12) << "the selection moves with its row";

    // Names compare without case: Alice, bob, Carl.
    ClickHeader(TPluginUser50::TagName);
    EXPECT_EQ(Order(), (std::vector<int64_t>{Me, 11, 12, 13})) << "letters without case";
    // A new column starts ascending again: beans 50, 900, 1200.
    ClickHeader(TPluginUser50::TagBeans);
    EXPECT_EQ(Order(), (std::vector<int64_t>{Me, 13, 11, 12}));
    // Gold becomes the sort tag, as the check below shows, but the rows keep their order.
    ClickHeader(TPluginUser50::TagGold);
    EXPECT_EQ(Order(), (std::vector<int64_t>{Me, 13, 11, 12})) << "gold does not sort";

    // Hidden information: the header does nothing.
    Configuration hidden;
    hidden.HideNames = true;
    Configure(hidden);
    // With names hidden, a header click changes neither the tag nor the order.
    ClickHeader(TPluginUser50::TagId);
    EXPECT_EQ(panel->SortTag(), TPluginUser50::TagGold);
    EXPECT_EQ(Order(), (std::vector<int64_t>{Me, 13, 11, 12}));
}

TEST_F(UserListPanel, HiddenInformationShowsStarsOutsideTheOwnRowAndInTheChat) {
    FillTable();
    // Row 2 is bob; this double-click happens before hiding, so his name goes into the chat.
    DoubleClick(2);
    Configuration hidden;
    hidden.HideNames = true;
    Configure(hidden);
    EXPECT_EQ(Cells(0), (std::vector<std::string>{"5000", "me", "新手", "300", "40", "50000"}));
    // Every cell of another player's row shows stars, while the own row keeps its values.
    EXPECT_EQ(Cells(1), std::vector<std::string>(6, "****"));
    // After hiding, another row inserts stars, but the own row still inserts the own name.
    DoubleClick(1);
    DoubleClick(0);
    std::vector<std::string> inserted;
    // Only the chat insertions are kept from the fixture's call log, in order.
    std::copy_if(log.begin(), log.end(), std::back_inserter(inserted),
                 [](const std::string &line) { return line.starts_with("Chat.InsertText("); });
    EXPECT_EQ(inserted,
              (std::vector<std::string>{"Chat.InsertText(bob,1)", "Chat.InsertText(****,1)",
                                        "Chat.InsertText(me,1)"}));
    Configure({});
    EXPECT_EQ(Cells(1)[TPluginUser50::TagName], "Alice") << "shown again";
}

TEST_F(UserListPanel, ARightClickAsksTheHubForThePlayerMenuOfTheRowUnderTheMouse) {
    FillTable();
    std::vector<int64_t> asked;
    // Collects each user id the panel asks the hub to show a menu for.
    QObject::connect(&hub, &TCustomPluginShare::UserMenuRequested,
                     [&](int64_t userId) { asked.push_back(userId); });
    // A right press on row 2 selects bob and asks for his menu.
    Mouse(List().viewport(), QEvent::MouseButtonPress, RowPoint(2), Qt::RightButton);
    EXPECT_EQ(panel->SelectedUserId(), 12);
    hub.PlayerMenu().Menu().hide();
    // The menu opened above is hidden and menus are disabled, so the right click on row 1 asks for
    // nothing.
    hub.SetMenuEnabled(false);
    Mouse(List().viewport(), QEvent::MouseButtonPress, RowPoint(1), Qt::RightButton);
    EXPECT_EQ(asked, std::vector<int64_t>{12}) << "a disabled menu does not open";
}

TEST_F(UserListPanel, TheMainWindowAddressesColumnsByTagAndTheOptionSetsCanLook) {
    FillTable();
    // Columns are addressed by tag, and each tag is also the tree widget's column index.
    panel->HideColumn(TPluginUser50::TagId);
    panel->HideColumn(TPluginUser50::TagGold);
    panel->SetColumnCaption(TPluginUser50::TagName, "昵称"_gbk);
    // A caption given to the hidden id column leaves its header text empty.
    panel->SetColumnCaption(TPluginUser50::TagId, "ID");
    panel->SetColumnWidth(TPluginUser50::TagLevel, 40);
    // A width of 0 leaves the score column at 50 pixels, as checked below.
    panel->SetColumnWidth(TPluginUser50::TagScore, 0);
    EXPECT_TRUE(List().isColumnHidden(TPluginUser50::TagId));
    EXPECT_FALSE(List().isColumnHidden(TPluginUser50::TagName));
    EXPECT_EQ(Utf8(List().headerItem()->text(TPluginUser50::TagName)), "昵称");
    EXPECT_EQ(List().headerItem()->text(TPluginUser50::TagId), "");
    EXPECT_EQ(List().header()->sectionSize(TPluginUser50::TagLevel), 40);
    EXPECT_EQ(List().header()->sectionSize(TPluginUser50::TagScore), 50);
    EXPECT_EQ(Cells(1)[TPluginUser50::TagName], "Alice");

    // With no CanLook key in the settings, CanLook is true; writing false and reloading the
    // options turns it off.
    EXPECT_TRUE(panel->CanLook()) << "true without a key";
    Settings().WriteBool("Option", "CanLook", false);
    hub.LoadOptions();
    EXPECT_FALSE(panel->CanLook());
}

TEST_F(UserListPanel, AWatcherOfTheOwnSeatIsAllowedToSeeThroughTheContractOperation) {
    WatchingUser watching;
    hub.SetPluginUser(&watching);
    watching.SetCanLook(true);
    // The local user plays at seat 2, so watchers of seat 2 are the ones the check asks about.
    hub.Room().OwnSeat = 2;
    hub.Room().OwnPlayer = true;
    // 31 watches seat 2 on arrival and is asked; 32 arrives at seat 1 and is asked only after the
    // seat change packet below.
    Enter(Player(31, 2, false, "looker"));
    Enter(Player(32, 1, false, "elsewhere"));
    Platform::ByteWriter seatChange;
    seatChange.U8(14).I64LE(32).U8(2).U8(0).U8(1);
    Deliver(seatChange.Take());
    EXPECT_EQ(watching.Asked, (std::vector<std::string>{"1,31", "1,32"}));
    const auto sent = hall.Sent();
    // Each permission reaches the hall exactly once, sent from the local user.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), PP::WatchPermissionPacket(Me, 31, true)), 1);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), PP::WatchPermissionPacket(Me, 32, true)), 1);
    // With CanLook off, a new watcher of seat 2 is not asked.
    watching.SetCanLook(false);
    Enter(Player(33, 2, false, "unseen"));
    EXPECT_EQ(watching.Asked.size(), 2u);
    hub.SetPluginUser(panel);
}
