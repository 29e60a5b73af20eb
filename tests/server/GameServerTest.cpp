/*
 * Drives a GameServer over loopback through HallClient connections. Each fixture test gets a
 * server listening on a port the system chooses, sends login, table-choice and module frames, and
 * waits with RunUntil until the expected replies or server state appear. Tests that need other
 * options, such as zero bid and play times or announcements, build their own server after
 * TestApp(). The last test only writes settings files and checks what ServerSettings::Read makes
 * of them.
 */
#include "net/GameServer.h"
#include "HallClient.h"
#include "net/ServerSettings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

using namespace HallProto;

namespace {

class GameServerTest : public testing::Test {
protected:
    GameServerTest()
        : server(Options()) {
        // Port 0 lets the system pick a free port, which the tests read back through Port().
        EXPECT_TRUE(server.Listen(QHostAddress::LocalHost, 0));
    }
    static ServerOptions Options() {
        ServerOptions options;
        // No robot delay and a 5 ms tick keep the waits in RunUntil short.
        options.BotDelayMs = 0;
        options.TickMs = 5;
        return options;
    }

    // Qt SQL and the sockets need the application object before the server exists.
    QCoreApplication &app = TestApp();
    // Members are built in declaration order, so app being declared first is what puts the
    // application object before the server.
    GameServer server;
};

} // namespace

TEST_F(GameServerTest, AHallLogsInSitsDownAndAHandStartsWithBots) {
    HallClient hall(server.Port());
    hall.Send(LoginFrame{"alice", TestPassword});
    ASSERT_TRUE(RunUntil([&] { return !hall.Frames.empty(); }));
    const auto result = std::get<LoginResultFrame>(hall.Frames[0]);
    EXPECT_EQ(result.Status, LoginStatus::Accepted);
    hall.Send(TableChoiceFrame{0, 2});
    // The ready packet is addressed with the user id taken from the login result.
    hall.Send(TablePacketFrame{FrameType::PacketFromModule,
                               ModulePacket(result.UserId, GameTable::SubReady)});
    ASSERT_TRUE(RunUntil([&] { return hall.CountSubKind(GameEngine::SubSnapshot) > 0; }));
    EXPECT_EQ(hall.CountSubKind(GameEngine::SubGameStarted), 1);
    ASSERT_NE(server.Table(0), nullptr);
    EXPECT_EQ(server.Table(0)->SeatOf(result.UserId), 2);
}

TEST_F(GameServerTest, ANewcomerSeesItselfAndThreeRobotsAndTheTableConfiguration) {
    HallClient hall(server.Port());
    hall.Send(LoginFrame{"dora", TestPassword});
    hall.Send(TableChoiceFrame{5, 3});
    ASSERT_TRUE(RunUntil([&] { return hall.Frames.size() >= 3; }));
    // Frame 0 is taken to be the login result, since the login is sent first.
    const int64_t dora = std::get<LoginResultFrame>(hall.Frames[0]).UserId;
    std::string list, config;
    for (const auto &frame : hall.Frames)
        if (const auto *packet = std::get_if<TablePacketFrame>(&frame)) {
            // A packet starting with byte 9 is kept as the member list; one whose byte 10 is 255
            // is kept as the table configuration.
            if (packet->Packet[0] == 9)
                list = packet->Packet;
            else if (packet->Packet.size() > 10 && uint8_t(packet->Packet[10]) == 255)
                config = packet->Packet;
        }
    // A 5-byte header and four 100-byte records, one per seat: 405 bytes.
    ASSERT_EQ(list.size(), 5u + 4 * 100);
    int robots = 0, seen = 0;
    for (int i = 0; i < 4; ++i) {
        const std::string record = list.substr(5 + 100 * i, 100);
        int64_t id = 0;
        // Reads the first 8 bytes little-endian: byte 0 is least significant, so bytes 05 00 00 00
        // 00 00 00 00 give 5.
        for (int b = 7; b >= 0; --b)
            id = (id << 8) | uint8_t(record[b]);
        // Names start at offset 8; robots are told apart by a "Robot" prefix.
        robots += record.substr(8, 5) == "Robot";
        if (id == dora) {
            ++seen;
            EXPECT_EQ(record.substr(8, 4), "dora");
            // Offset 42 holds the seat and offset 43 the player flag.
            EXPECT_EQ(record[42], 3) << "its seat";
            EXPECT_EQ(record[43], 1) << "as a player";
        }
    }
    EXPECT_EQ(robots, 3);
    EXPECT_EQ(seen, 1);
    // 10 + 152 + 4 × 63 = 414 bytes.
    EXPECT_EQ(config.size(), 10u + 152 + 4 * 63);
}

TEST_F(GameServerTest, ADroppedPlayerLeavesAnEmptySeatUntilItComesBack) {
    HallClient alice(server.Port());
    alice.Send(LoginFrame{"alice", TestPassword});
    alice.Send(TableChoiceFrame{6, 0});
    int64_t bob = 0;
    {
        HallClient first(server.Port());
        first.Send(LoginFrame{"bob", TestPassword});
        first.Send(TableChoiceFrame{6, 1});
        ASSERT_TRUE(RunUntil([&] { return !first.Frames.empty(); }));
        bob = std::get<LoginResultFrame>(first.Frames[0]).UserId;
        // Alice must already count one kind 10 packet for bob here, so a count above one later
        // shows that another arrived after the reconnect.
        ASSERT_TRUE(RunUntil([&] { return alice.CountKind(10, bob) > 0; }));
    }
    ASSERT_TRUE(RunUntil([&] { return alice.CountKind(12, bob) > 0; }));
    HallClient again(server.Port());
    again.Send(LoginFrame{"bob", TestPassword});
    again.Send(TableChoiceFrame{6, 1});
    EXPECT_TRUE(RunUntil([&] { return alice.CountKind(10, bob) > 1; })) << "back in its seat";
    EXPECT_EQ(server.Table(6)->SeatOf(bob), 1);
}

TEST(GameServerAnnouncements, GoToEveryTableInTurn) {
    TestApp();
    ServerOptions options;
    options.TickMs = 5;
    options.Announcements = {"@$event one", "7@coloured", "plain notice"};
    options.AnnouncementIntervalMs = 0;
    GameServer server(options);
    ASSERT_TRUE(server.Listen(QHostAddress::LocalHost, 0));
    HallClient hall(server.Port());
    hall.Send(LoginFrame{"erin", TestPassword});
    hall.Send(TableChoiceFrame{7, 0});
    ASSERT_TRUE(RunUntil([&] { return hall.CountSubKind(65) >= 2 && hall.CountSubKind(73) >= 1; }));
}

TEST_F(GameServerTest, TheSameNicknameGetsItsUserIdAndSeatBack) {
    int64_t first = 0;
    {
        HallClient hall(server.Port());
        hall.Send(LoginFrame{"bob", TestPassword});
        hall.Send(TableChoiceFrame{1, 0});
        ASSERT_TRUE(RunUntil([&] { return !hall.Frames.empty(); }));
        first = std::get<LoginResultFrame>(hall.Frames[0]).UserId;
        // The result is not checked; the wait only lets the table exist before the connection
        // closes.
        RunUntil([&] { return server.Table(1) != nullptr; });
    }
    HallClient again(server.Port());
    again.Send(LoginFrame{"bob", TestPassword});
    again.Send(TableChoiceFrame{1, 0});
    // This uses the first id because the new login result has not been read yet; the test then
    // checks that the id matches.
    again.Send(TablePacketFrame{FrameType::PacketFromModule,
                                ModulePacket(first, GameTable::SubTableStateRequest)});
    ASSERT_TRUE(RunUntil([&] { return again.CountSubKind(GameEngine::SubSnapshot) > 0; }));
    EXPECT_EQ(std::get<LoginResultFrame>(again.Frames[0]).UserId, first);
    EXPECT_EQ(server.Table(1)->SeatOf(first), 0);
}

TEST_F(GameServerTest, OversizedFramesAndRequestsBeforeLoginCloseTheConnection) {
    HallClient big(server.Port());
    ASSERT_TRUE(RunUntil([&] { return big.Connected(); }));
    // An oversized frame header alone has to make the server close the connection.
    big.SendRaw(QByteArray("\xFF\xFF\xFF\x7F", 4));
    EXPECT_TRUE(RunUntil([&] { return !big.Connected(); }));

    HallClient early(server.Port());
    ASSERT_TRUE(RunUntil([&] { return early.Connected(); }));
    // Choosing a table before logging in must get an ErrorFrame and then a closed connection.
    early.Send(TableChoiceFrame{0, 0});
    ASSERT_TRUE(RunUntil([&] { return !early.Frames.empty() && !early.Connected(); }));
    EXPECT_EQ(std::get<ErrorFrame>(early.Frames.back()).Code, ErrorCode::NotLoggedIn);
}

TEST_F(GameServerTest, FinishedHandsAreAddedToTheUsersRecords) {
    ServerOptions options = Options();
    options.Game.PlayTime = 0;
    options.Game.BidTime = 0;
    GameServer quick(options);
    ASSERT_TRUE(quick.Listen(QHostAddress::LocalHost, 0));
    HallClient hall(quick.Port());
    hall.Send(LoginFrame{"carol", TestPassword});
    ASSERT_TRUE(RunUntil([&] { return !hall.Frames.empty(); }));
    const int64_t carol = std::get<LoginResultFrame>(hall.Frames[0]).UserId;
    hall.Send(TableChoiceFrame{3, 1});
    hall.Send(
        TablePacketFrame{FrameType::PacketFromModule, ModulePacket(carol, GameTable::SubReady)});
    ASSERT_TRUE(RunUntil([&] {
        return quick.Table(3) && quick.Table(3)->Game().HandsFinished() == 1 &&
               hall.CountSubKind(GameEngine::SubGameOver) > 0;
    }));
    // Index 1 of the last result is seat 1, where carol sat down.
    const auto &result = quick.Table(3)->Game().LastResult()[1];
    ASSERT_EQ(result.UserId, carol);
    const auto record = quick.Users().Find(carol);
    ASSERT_TRUE(record);
    // The record holds the hand's values multiplied by the configured scales.
    EXPECT_EQ(record->Score, result.Value1 * options.Game.ResultScale1);
    EXPECT_EQ(record->Beans, result.Value2 * options.Game.ResultScale2);
    EXPECT_EQ(record->Wins + record->Losses, 1);
}

TEST(ServerSettingsTest, ReadsIdListsOwnersAndAnnouncementsWithCommas) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("server.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Ids has a space after the comma, and the owner 7 is expected to be appended to the
    // administrator list.
    file.write("[Administrators]\nIds=12, 40\nOwners=7\nList147=40\n"
               "[Announcements]\nInterval=5\nText1=@$今晚八点比赛\nText2=7@hello, world\n");
    file.close();
    ServerOptions options;
    ASSERT_TRUE(ServerSettings::Read(path, options));
    // Each list ends with a comma, "12,40,7," included.
    EXPECT_EQ(options.AdministratorIds, "12,40,7,");
    EXPECT_EQ(options.OwnerIds, "7,");
    EXPECT_EQ(options.List147, "40,");
    // Interval is given in seconds and stored in milliseconds: 5 becomes 5000.
    EXPECT_EQ(options.AnnouncementIntervalMs, 5000);
    ASSERT_EQ(options.Announcements.size(), 2u);
    QStringEncoder gbk("GBK");
    // Announcements are kept as GBK bytes, so the comparison encodes the expected text the same
    // way.
    EXPECT_EQ(options.Announcements[0],
              QByteArray(gbk.encode(QStringLiteral("@$今晚八点比赛"))).toStdString());
    EXPECT_EQ(options.Announcements[1], "7@hello, world");
    // A file that does not exist makes Read return false.
    EXPECT_FALSE(ServerSettings::Read(dir.filePath(QStringLiteral("none.ini")), options));

    // An interval whose milliseconds do not fit, or that is no interval, keeps the default.
    for (const char *interval : {"3000000", "-5", "0", "soon"}) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("[Announcements]\nInterval=") + interval + "\n");
        file.close();
        ASSERT_TRUE(ServerSettings::Read(path, options));
        // options still holds 5000 from the first read, so getting 600000 shows that Read resets a
        // bad interval to the default rather than leaving the earlier value. For "3000000", the
        // milliseconds would be 3,000,000,000.
        EXPECT_EQ(options.AnnouncementIntervalMs, 600'000) << interval;
    }
}
