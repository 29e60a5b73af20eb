// The lobby against the server over loopback: a hall in the lobby hears of every seat
// taken, watched, dropped and given back, keeps its connection when a seat it asks for is
// taken, and the server answers for users' records.

#include "ServerPlayFixture.h"

#include <map>

using namespace HallProto;

namespace {

class LobbyServerTest : public ServerTest::GameServerPlayTest {};

// Every table as the lobby frames a hall received last told it.
std::map<uint16_t, LobbyTable> LobbyOf(const HallClient &hall, uint16_t *tableCount = nullptr) {
    std::map<uint16_t, LobbyTable> tables;
    for (const auto &frame : hall.Frames)
        if (const auto *lobby = std::get_if<LobbyTablesFrame>(&frame)) {
            if (tableCount)
                *tableCount = lobby->TableCount;
            for (const LobbyTable &table : lobby->Tables)
                tables[table.Number] = table;
        }
    return tables;
}

const UserInfoFrame *LastUserInfo(const HallClient &hall) {
    for (auto it = hall.Frames.rbegin(); it != hall.Frames.rend(); ++it)
        if (const auto *info = std::get_if<UserInfoFrame>(&*it))
            return info;
    return nullptr;
}

} // namespace

TEST_F(LobbyServerTest, TheLobbyFollowsSeatsWatchersHandsAndDrops) {
    ServerOptions options = Options();
    options.TableCount = 3;
    Start(options);
    HallClient lena(server->Port());
    ASSERT_NE(lena.Login("lena"), 0);
    lena.Send(LobbyEnterFrame{});
    ASSERT_TRUE(RunUntil([&] { return LobbyOf(lena).size() == 3; }));
    uint16_t tableCount = 0;
    for (const auto &[number, table] : LobbyOf(lena, &tableCount)) {
        EXPECT_FALSE(table.Playing);
        for (const LobbySeat &seat : table.Seats)
            EXPECT_EQ(seat.State, SeatState::Free) << "table " << number << " never opened";
    }
    EXPECT_EQ(tableCount, 3);

    int64_t alice = 0;
    auto aliceHall = Join("alice", 1, 2, &alice);
    const auto seatOf = [&](uint16_t table, size_t seat) {
        return LobbyOf(lena)[table].Seats[seat];
    };
    ASSERT_TRUE(RunUntil([&] { return seatOf(1, 2).State == SeatState::Player; }));
    EXPECT_EQ(seatOf(1, 2), (LobbySeat{SeatState::Player, alice, "alice"}));
    EXPECT_EQ(seatOf(1, 0), (LobbySeat{SeatState::Robot, GameServer::BotId(1, 0), "Robot 1"}));
    EXPECT_EQ(seatOf(0, 0).State, SeatState::Free) << "other tables stay as they were";

    int64_t wes = 0;
    auto wesHall = Join("wes", 1, WatcherSeat, &wes);
    ASSERT_TRUE(RunUntil([&] { return LobbyOf(lena)[1].Watchers == 1; }));

    aliceHall->SendModule(ModulePacket(alice, GameTable::SubReady));
    ASSERT_TRUE(RunUntil([&] { return LobbyOf(lena)[1].Playing; }));
    aliceHall->Close();
    ASSERT_TRUE(RunUntil([&] { return seatOf(1, 2).State == SeatState::Dropped; }))
        << "the seat waits for alice through the running hand";
    EXPECT_EQ(seatOf(1, 2).NickName, "alice");
    // A hall in the lobby that asks for a taken seat hears so and may choose again.
    lena.Send(TableChoiceFrame{1, 2});
    ASSERT_TRUE(RunUntil([&] {
        return std::holds_alternative<ErrorFrame>(lena.Frames.back()) || !lena.Connected();
    }));
    EXPECT_EQ(std::get<ErrorFrame>(lena.Frames.back()).Code, ErrorCode::SeatTaken);
    EXPECT_TRUE(lena.Connected());

    // A hall entering later gets the tables as they are now, in its snapshot.
    HallClient late(server->Port());
    ASSERT_NE(late.Login("late"), 0);
    late.Send(LobbyEnterFrame{});
    ASSERT_TRUE(RunUntil([&] { return LobbyOf(late).size() == 3; }));
    EXPECT_EQ(LobbyOf(late)[1], LobbyOf(lena)[1]);

    wesHall->Close();
    ASSERT_TRUE(RunUntil([&] { return LobbyOf(lena)[1].Watchers == 0; }));

    // Records as the server keeps them: a user's, a robot's and an id nobody has.
    lena.Frames.clear();
    lena.Send(UserInfoRequestFrame{alice});
    ASSERT_TRUE(RunUntil([&] { return LastUserInfo(lena) != nullptr; }));
    EXPECT_TRUE(LastUserInfo(lena)->Known);
    EXPECT_EQ(LastUserInfo(lena)->NickName, "alice");
    EXPECT_EQ(LastUserInfo(lena)->Escapes, 1) << "alice left a running hand";
    lena.Send(UserInfoRequestFrame{GameServer::BotId(2, 3)});
    ASSERT_TRUE(RunUntil([&] { return LastUserInfo(lena)->UserId != alice; }));
    EXPECT_EQ(LastUserInfo(lena)->NickName, "Robot 4");
    lena.Send(UserInfoRequestFrame{123456});
    ASSERT_TRUE(RunUntil([&] { return LastUserInfo(lena)->UserId == 123456; }));
    EXPECT_FALSE(LastUserInfo(lena)->Known);

    // Frames only a server sends close a hall's connection.
    HallClient rogue(server->Port());
    ASSERT_NE(rogue.Login("rogue"), 0);
    rogue.Send(LobbyTablesFrame{3, {}});
    EXPECT_TRUE(RunUntil([&] { return !rogue.Connected(); }));
}
