#pragma once
// The server on loopback with raw hall connections: the fixture of the play tests, which
// logs users in, seats them and sends their modules' records.

#include "ClientRecordBytes.h"
#include "HallClient.h"
#include "cards/VestranoFunc.h"
#include "net/GameServer.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace ServerTest {

using namespace GameRecords;
namespace VF = VestranoFunc;

// What a module sends for a record.
inline std::string RecordPacket(int64_t user, const ClientRecord &record) {
    return ModulePacket(user, GameTable::SubGameRecordIn, ClientRecordBytes(record));
}

inline std::string Single(char card) {
    return std::string(1, card);
}

inline int CountKind(const HallClient &hall, uint8_t kind) {
    const auto packets = hall.Packets();
    return static_cast<int>(std::count_if(packets.begin(), packets.end(), [&](const auto &p) {
        return !p.empty() && uint8_t(p[0]) == kind;
    }));
}

// A card the hand does not hold.
inline char Missing(const std::string &hand) {
    for (char card : VF::CardChars)
        if (hand.find(card) == std::string::npos)
            return card;
    return 0;
}

class GameServerPlayTest : public testing::Test {
protected:
    static ServerOptions Options() {
        ServerOptions options;
        options.BotDelayMs = 0;
        options.TickMs = 5;
        return options;
    }
    void Start(const ServerOptions &options) {
        server = std::make_unique<GameServer>(options);
        ASSERT_TRUE(server->Listen(QHostAddress::LocalHost, 0));
    }
    // Logs in and sits down (or watches with WatcherSeat), then asks for the table state as
    // a module does.
    std::unique_ptr<HallClient> Join(const std::string &name, int table, uint8_t seat,
                                     int64_t *id) {
        auto hall = std::make_unique<HallClient>(server->Port());
        *id = hall->Login(name);
        EXPECT_NE(*id, 0);
        hall->Send(HallProto::TableChoiceFrame{static_cast<uint16_t>(table), seat});
        hall->SendModule(ModulePacket(*id, GameTable::SubTableStateRequest));
        EXPECT_TRUE(RunUntil([&] { return hall->CountSubKind(GameEngine::SubSnapshot) > 0; }));
        return hall;
    }
    const GameEngine &Game(int table) const { return server->Table(table)->Game(); }
    bool Playing(int table) const {
        return server->Table(table) && Game(table).CurrentPhase() == GameEngine::Phase::Playing;
    }

    QCoreApplication &app = TestApp();
    QTemporaryDir dir;
    std::unique_ptr<GameServer> server;
};

} // namespace ServerTest
