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
