// What a modified client must not get from the server over loopback: other players' cards,
// a robot's running hand, unbounded output, a place at a table it left, ghosts, another
// sender's name, the module's own limits on chat and broadcasts, an expel vote it alone
// carries.

#include "ServerPlayFixture.h"

#include <gtest/gtest.h>

using namespace HallProto;
using namespace ServerTest;

namespace {

constexpr uint8_t SubWatchPermission = 33;

std::vector<std::string> Fields(const std::string &text) {
    std::vector<std::string> fields(1);
    for (char c : text) {
        if (c == ',')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

// The snapshots a hall received, as their fields.
std::vector<std::vector<std::string>> Snapshots(const HallClient &hall) {
    std::vector<std::vector<std::string>> snapshots;
    for (const auto &packet : hall.Packets())
        if (packet.size() >= 10 && packet[0] == 3 && uint8_t(packet[9]) == GameEngine::SubSnapshot)
            snapshots.push_back(Fields(packet.substr(10)));
    return snapshots;
}

std::string Hidden(size_t count) {
    return std::string(count, VF::HiddenCard);
}

std::string Id(int64_t id) {
    std::string out;
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>(static_cast<uint64_t>(id) >> (8 * i)));
    return out;
}

} // namespace

// A player sees its own hand only, a watcher no hand until the watched player lets it; the
// deck and the bottom travel as hidden cards, and at the end everyone sees every hand.
TEST_F(GameServerPlayTest, EachRecipientSeesOnlyTheCardsItMay) {
    ServerOptions options = Options();
    options.Game.BidTime = 600;
    options.Game.PlayTime = 0;
    Start(options);
    int64_t ann = 0, wes = 0, vic = 0;
    auto annHall = Join("ann", 0, 0, &ann);
    auto wesHall = Join("wes", 0, WatcherSeat, &wes);
    auto vicHall = Join("vic", 0, WatcherSeat, &vic);
    annHall->SendModule(ModulePacket(ann, GameTable::SubReady));
    ASSERT_TRUE(RunUntil([&] { return Snapshots(*wesHall).size() == 2; }));
    ASSERT_TRUE(RunUntil([&] { return Snapshots(*annHall).size() == 2; }));
    const GameEngine &game = Game(0);
    const auto own = Snapshots(*annHall).back();
    const auto watched = Snapshots(*wesHall).back();
    ASSERT_EQ(own.size(), SnapshotFieldCount);
    EXPECT_EQ(own[1], "1") << "the deal";
    EXPECT_EQ(own[10], Hidden(108));
    EXPECT_EQ(own[11], game.Hand(0));
    for (size_t seat = 1; seat < 4; ++seat)
        EXPECT_EQ(own[11 + seat], Hidden(GameEngine::HandSize)) << seat;
    EXPECT_EQ(own[35], Hidden(GameEngine::BottomSize));
    EXPECT_EQ(watched[11], Hidden(GameEngine::HandSize)) << "no permission yet";

    // Only ann, seated where the watchers watch, lets one of them see her cards.
    vicHall->SendModule(ModulePacket(vic, SubWatchPermission, Id(wes) + '\1'));
    annHall->SendModule(ModulePacket(ann, SubWatchPermission, Id(vic) + '\1'));
    ASSERT_TRUE(RunUntil([&] { return Snapshots(*vicHall).size() == 3; }));
    EXPECT_EQ(Snapshots(*vicHall).back()[11], game.Hand(0));
    vicHall->SendModule(ModulePacket(vic, GameTable::SubTableStateRequest));
    ASSERT_TRUE(RunUntil([&] { return Snapshots(*vicHall).size() == 4; }));
    EXPECT_EQ(Snapshots(*vicHall).back()[11], game.Hand(0));
    EXPECT_EQ(Snapshots(*vicHall).back()[12], Hidden(GameEngine::HandSize));
    EXPECT_EQ(Snapshots(*wesHall).size(), 2u) << "a watcher cannot give itself permission";
    wesHall->SendModule(ModulePacket(wes, GameTable::SubTableStateRequest));
    ASSERT_TRUE(RunUntil([&] { return Snapshots(*wesHall).size() == 3; }));
    EXPECT_EQ(Snapshots(*wesHall).back()[11], Hidden(GameEngine::HandSize));

    // The clock plays the hand out for everyone; then every hand is shown.
    ASSERT_TRUE(RunUntil([&] {
        if (game.CurrentPhase() == GameEngine::Phase::Bidding && game.CurrentSeat() == 0)
            annHall->SendModule(RecordPacket(ann, BidRequest{0, 6}));
        return game.HandsFinished() == 1 && wesHall->CountSubKind(GameEngine::SubGameOver) == 1;
    }));
    const auto last = Snapshots(*wesHall).back();
    EXPECT_EQ(last[4], "1") << "hand over";
    for (size_t seat = 0; seat < 4; ++seat)
        EXPECT_EQ(last[11 + seat], game.Hand(static_cast<int>(seat)));
}

namespace {

constexpr uint8_t SubChat = 67;
constexpr uint8_t SubBroadcast = 66;
constexpr uint8_t SubMood = 112;
constexpr uint8_t SubMutedList = 146;
constexpr uint8_t SubAdminList = 145;
constexpr uint8_t SubReadyNotice = 19;
constexpr uint8_t SubExpel = 4;
constexpr uint8_t SubExpelNotice = 20;
constexpr uint8_t KindLeave = 11;

// Payloads of the packets of a sub-kind a hall received.
std::vector<std::string> Payloads(const HallClient &hall, uint8_t sub) {
    std::vector<std::string> payloads;
    for (const auto &packet : hall.Packets())
        if (packet.size() >= 10 && packet[0] == 3 && uint8_t(packet[9]) == sub)
            payloads.push_back(packet.substr(10));
    return payloads;
}

// Requests on one connection are handled in order: once the answer to the administrator
// list arrives, everything sent before it has been handled.
void Barrier(HallClient &hall, int64_t user) {
    const size_t before = Payloads(hall, SubAdminList).size();
    hall.SendModule(ModulePacket(user, SubAdminList));
    EXPECT_TRUE(RunUntil([&] { return Payloads(hall, SubAdminList).size() > before; }));
}

// Logs in again on a connection that may be receiving table packets meanwhile.
int64_t Relogin(HallClient &hall, const std::string &name) {
    const size_t before = hall.Frames.size();
    hall.Send(LoginFrame{name, TestPassword});
    const LoginResultFrame *result = nullptr;
    RunUntil([&] {
        for (size_t i = before; i < hall.Frames.size() && !result; ++i)
            result = std::get_if<LoginResultFrame>(&hall.Frames[i]);
        return result != nullptr;
    });
    return result && result->Status == LoginStatus::Accepted ? result->UserId : 0;
}

int Members(const GameServer &server, int table) {
    const TableRoom *room = server.Room(table);
    if (!room)
        return 0;
    return static_cast<int>(
        std::count_if(room->Members().begin(), room->Members().end(),
                      [&](const auto &m) { return m.UserId < GameServer::BotId(0, 0); }));
}

ServerOptions Quiet() {
    ServerOptions options;
    options.BotDelayMs = 0;
    options.TickMs = 5;
    options.AdministratorIds = "1,";
    return options;
}

} // namespace

// A robot's seat during a hand stays the robot's until the hand is over: the newcomer
// watches that seat meanwhile, then sits.
TEST_F(GameServerPlayTest, ARobotsRunningHandIsNotTakenOver) {
    ServerOptions options = Quiet();
    options.Game.BidTime = 0;
    options.Game.PlayTime = 0;
    options.BotDelayMs = 20;
    Start(options);
    int64_t ann = 0, bob = 0;
    auto annHall = Join("ann", 0, 0, &ann);
    annHall->SendModule(ModulePacket(ann, GameTable::SubReady));
    ASSERT_TRUE(RunUntil([&] { return Playing(0); }));
    auto bobHall = Join("bob", 0, 1, &bob);
    EXPECT_FALSE(bobHall->Frames.empty());
    if (Game(0).HandsFinished() == 0) {
        EXPECT_EQ(server->Table(0)->SeatOf(bob), -1) << "not during the robot's hand";
        ASSERT_TRUE(server->Room(0)->Find(bob));
        EXPECT_FALSE(server->Room(0)->Find(bob)->Player);
        EXPECT_EQ(server->Room(0)->Find(bob)->Seat, 1) << "watching the seat meanwhile";
    }
    ASSERT_TRUE(RunUntil([&] { return Game(0).HandsFinished() >= 1; }));
    EXPECT_EQ(Game(0).LastResult()[1].UserId, GameServer::BotId(0, 1));
    ASSERT_TRUE(RunUntil([&] { return server->Table(0)->SeatOf(bob) == 1; }));
    EXPECT_TRUE(server->Room(0)->Find(bob)->Player);
}

// Table-state requests are limited, and a connection that lets its output pile up unread
// is closed.
TEST_F(GameServerPlayTest, OutputIsBoundedPerConnection) {
    ServerOptions options = Quiet();
    Start(options);
    int64_t wes = 0;
    auto wesHall = Join("wes", 0, WatcherSeat, &wes);
    for (int i = 0; i < 50; ++i)
        wesHall->SendModule(ModulePacket(wes, GameTable::SubTableStateRequest));
    Barrier(*wesHall, wes);
    EXPECT_LE(Snapshots(*wesHall).size(), size_t(1 + options.Limits.Snapshots.Burst));
    server.reset();

    options.Limits.Snapshots = {1'000'000, 1};
    options.Limits.MaxQueuedBytes = 64 * 1024;
    Start(options);
    QTcpSocket reader;
    reader.setReadBufferSize(1024);
    reader.connectToHost(QHostAddress::LocalHost, server->Port());
    QByteArray flood = EncodeFrame(LoginFrame{"flo", TestPassword});
    flood += EncodeFrame(TableChoiceFrame{0, WatcherSeat});
    const QByteArray request = EncodeFrame(TablePacketFrame{
        FrameType::PacketFromModule, ModulePacket(1, GameTable::SubTableStateRequest)});
    for (int i = 0; i < 40'000; ++i)
        flood += request;
    reader.write(flood);
    ASSERT_TRUE(RunUntil([&] { return server->Users().Find(1) && server->Room(0); }));
    EXPECT_TRUE(RunUntil([&] { return Members(*server, 0) == 0; })) << "closed past the cap";
}

// Leaving, logging in again and choosing another table each leave the old room behind.
TEST_F(GameServerPlayTest, AConnectionLeavesNoGhosts) {
    Start(Quiet());
    int64_t ann = 0, wes = 0;
    auto annHall = Join("ann", 0, 0, &ann);
    auto wesHall = Join("wes", 0, WatcherSeat, &wes);
    wesHall->SendModule(std::string(1, char(KindLeave)) + ModulePacket(wes, 0).substr(1, 8));
    ASSERT_TRUE(RunUntil([&] { return !server->Room(0)->Find(wes); }));
    annHall->SendModule(ModulePacket(ann, SubChat, "after"));
    ASSERT_TRUE(RunUntil([&] { return Payloads(*annHall, SubChat).size() == 1; }));
    EXPECT_EQ(Relogin(*wesHall, "wes"), wes);
    EXPECT_TRUE(Payloads(*wesHall, SubChat).empty()) << "a leaver watches no more";

    int64_t id = 0;
    auto hall = Join("g1", 1, WatcherSeat, &id);
    for (const char *name : {"g2", "g3", "g4"}) {
        id = Relogin(*hall, name);
        ASSERT_NE(id, 0);
        hall->Send(TableChoiceFrame{1, WatcherSeat});
    }
    Barrier(*hall, id);
    EXPECT_EQ(Members(*server, 1), 1) << "one connection, one member";
    hall->Send(TableChoiceFrame{2, 1});
    hall->Send(TableChoiceFrame{2, 2});
    hall->Send(TableChoiceFrame{3, 0});
    Barrier(*hall, id);
    EXPECT_EQ(Members(*server, 1), 0);
    EXPECT_EQ(Members(*server, 2), 0);
    EXPECT_EQ(server->Table(2)->UserAt(1), 0);
    EXPECT_EQ(server->Table(2)->UserAt(2), 0) << "never two seats";
    EXPECT_EQ(server->Table(3)->UserAt(0), id);
}

// Replacing a connection seated in a running hand counts the escape as a drop does.
TEST_F(GameServerPlayTest, ASecondLoginCountsTheEscape) {
    ServerOptions options = Quiet();
    options.Game.BidTime = 600;
    Start(options);
    int64_t ann = 0;
    auto annHall = Join("ann", 0, 0, &ann);
    annHall->SendModule(ModulePacket(ann, GameTable::SubReady));
    ASSERT_TRUE(RunUntil([&] { return Game(0).CurrentPhase() == GameEngine::Phase::Bidding; }));
    HallClient again(server->Port());
    EXPECT_EQ(again.Login("ann"), ann);
    ASSERT_TRUE(RunUntil([&] { return !annHall->Connected(); }));
    EXPECT_TRUE(RunUntil([&] { return server->Users().Find(ann)->Escapes == 1; }));
}

// Unmuting one id leaves the others as they were; relays carry their real sender; only the
// seated player gives a watcher permission.
TEST_F(GameServerPlayTest, MuteListsAndRelaysNameTheRightUsers) {
    Start(Quiet());
    int64_t ada = 0, bob = 0, wes = 0, vic = 0;
    auto adaHall = Join("ada", 0, 0, &ada);
    ASSERT_EQ(ada, 1);
    auto bobHall = Join("bob", 0, 1, &bob);
    auto wesHall = Join("wes", 0, WatcherSeat, &wes);
    auto vicHall = Join("vic", 0, WatcherSeat, &vic);
    for (int64_t target : {12, 3, 2, 2})
        adaHall->SendModule(ModulePacket(target, SubMutedList));
    ASSERT_TRUE(RunUntil([&] { return Payloads(*adaHall, SubMutedList).size() == 4; }));
    EXPECT_EQ(Payloads(*adaHall, SubMutedList)[2], "12,3,2,");
    EXPECT_EQ(Payloads(*adaHall, SubMutedList)[3], "12,3,");

    std::string mood = Id(0) + Id(ada) + Id(3);
    mood += std::string(1, 4) + "glad" + std::string(16, '\0');
    bobHall->SendModule(ModulePacket(bob, SubMood, mood));
    ASSERT_TRUE(RunUntil([&] { return Payloads(*adaHall, SubMood).size() == 1; }));
    const std::string relayed = Payloads(*adaHall, SubMood)[0];
    EXPECT_EQ(relayed.substr(8, 8), Id(bob)) << "the sender is bob, whatever he claims";
    EXPECT_EQ(relayed.substr(16, 8), Id(1)) << "at his own seat";

    wesHall->SendModule(ModulePacket(wes, 33, Id(vic) + '\1'));
    Barrier(*wesHall, wes);
    Barrier(*vicHall, vic);
    EXPECT_TRUE(Payloads(*vicHall, 33).empty()) << "a watcher gives no permission";
}

// The server applies the chat and broadcast rules itself, with rates per user.
TEST_F(GameServerPlayTest, ChatBroadcastsAndRequestsFollowTheRulesAndRates) {
    Start(Quiet());
    int64_t ann = 0, bob = 0;
    auto annHall = Join("ann", 0, 0, &ann);
    auto bobHall = Join("bob", 1, 0, &bob);
    annHall->SendModule(ModulePacket(ann, SubChat,
                                     std::string("a\x01"
                                                 "b\x07"
                                                 "c\x1B",
                                                 6)));
    annHall->SendModule(ModulePacket(ann, SubChat, std::string(300, 'x')));
    for (int i = 0; i < 20; ++i)
        annHall->SendModule(ModulePacket(ann, SubChat, "flood"));
    Barrier(*annHall, ann);
    const auto lines = Payloads(*annHall, SubChat);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "ab\x07"
                        "c");
    EXPECT_EQ(lines[1].size(), 200u);
    EXPECT_LE(lines.size(), size_t(Quiet().Limits.Chat.Burst));

    const std::string tooLong(81, 'w');
    for (const std::string &text : {std::string("[bob]:as bob"), std::string("[ann]:see www.x.cn"),
                                    std::string("[ann]:http://x"), "[ann]:" + tooLong,
                                    std::string("[ann]:hello"), std::string("[ann]:again")})
        annHall->SendModule(ModulePacket(ann, SubBroadcast, text));
    Barrier(*annHall, ann);
    ASSERT_TRUE(RunUntil([&] { return Payloads(*bobHall, SubBroadcast).size() == 1; }));
    Barrier(*bobHall, bob);
    EXPECT_EQ(Payloads(*bobHall, SubBroadcast), std::vector<std::string>{"[ann]:hello"});

    for (int i = 0; i < 20; ++i) {
        annHall->SendModule(ModulePacket(ann, GameTable::SubReady));
        annHall->SendModule(RecordPacket(ann, TrusteeRequest{0, i % 2 == 0}));
    }
    Barrier(*annHall, ann);
    EXPECT_LE(Payloads(*annHall, SubReadyNotice).size(), size_t(Quiet().Limits.Ready.Burst));
    EXPECT_LE(annHall->CountRecord(gmTrustee, 0), Quiet().Limits.Trustee.Burst);
}

// One player with robots cannot expel the only other human.
TEST_F(GameServerPlayTest, AnExpelVoteNeedsTwoVoters) {
    Start(Quiet());
    int64_t ann = 0, bob = 0;
    auto annHall = Join("ann", 0, 0, &ann);
    auto bobHall = Join("bob", 0, 1, &bob);
    std::string vote = Id(ann) + Id(bob) + '\1' + std::string(1, 4) + "rude";
    vote.resize(16 + 1 + 41, '\0');
    annHall->SendModule(ModulePacket(ann, SubExpel, vote));
    ASSERT_TRUE(RunUntil([&] { return Payloads(*bobHall, SubExpelNotice).size() == 1; }));
    Barrier(*annHall, ann);
    Barrier(*bobHall, bob);
    EXPECT_EQ(Payloads(*bobHall, SubExpelNotice).size(), 1u) << "opened, not carried";
    EXPECT_TRUE(server->Room(0)->Find(bob));
}
