// A player drops while in trusteeship and comes back with the real module against the real
// server over loopback: the mark shows what the server keeps, a click on it switches it
// off at the server, and the next turn is the player's own again.

#include "HallTestSupport.h"
#include "net/GameServer.h"
#include "server/HallClient.h"

#include <QMouseEvent>

using namespace HallProto;
using namespace GameRecords;

namespace {

constexpr int Table = 3;
constexpr size_t SnapshotTrusteeField = 56;

class TrusteeComebackTest : public HallTest::HallFixture {
protected:
    TrusteeComebackTest() {
        ServerOptions serverOptions;
        serverOptions.BotDelayMs = 0;
        serverOptions.TickMs = 20;
        serverOptions.Game.BidTime = 0;
        serverOptions.Game.PlayTime = 4;
        game = std::make_unique<GameServer>(serverOptions);
        EXPECT_TRUE(game->Listen(QHostAddress::LocalHost, 0));
        options.Port = game->Port();
        options.Table = Table;
        options.Password = QString::fromStdString(TestPassword);
    }
    bool Playing() const {
        return game->Table(Table) &&
               game->Table(Table)->Game().CurrentPhase() == GameEngine::Phase::Playing;
    }
    // Seat 0's trusteeship as the server keeps it.
    bool ServerTrustee() const {
        const std::string snapshot = game->Table(Table)->Game().Snapshot(0, NoHandView);
        return QString::fromStdString(snapshot).split(',').at(SnapshotTrusteeField) == "1";
    }
    QWidget *TrusteeMark() const {
        QWidget *window = HallTest::GameWindow();
        return window ? window->findChild<QWidget *>("TrusteeMark") : nullptr;
    }

    std::unique_ptr<GameServer> game;
};

} // namespace

TEST_F(TrusteeComebackTest, AClickOnTheMarkAfterAComebackEndsTheServersTrusteeship) {
    HallClient watcher(game->Port());
    ASSERT_NE(watcher.Login("wes"), 0);
    watcher.Send(TableChoiceFrame{Table, WatcherSeat});
    {
        HallClient first(game->Port());
        const int64_t alice = first.Login("alice");
        ASSERT_NE(alice, 0);
        first.Send(TableChoiceFrame{Table, 0});
        first.SendModule(ModulePacket(alice, GameTable::SubReady));
        ASSERT_TRUE(RunUntil([&] { return Playing(); }));
        first.SendModule(ModulePacket(alice, GameTable::SubGameRecordIn, Trustee(0, true)));
        ASSERT_TRUE(RunUntil([&] { return first.CountRecord(gmTrustee, 0) == 1; }));
        first.Close();
        ASSERT_TRUE(RunUntil([&] { return watcher.CountKind(12, alice) == 1; }));
    }
    ASSERT_TRUE(ServerTrustee());

    session = std::make_unique<THallSession>(options);
    session->Start();
    ASSERT_TRUE(RunUntil([&] { return TrusteeMark() && TrusteeMark()->isVisible(); }))
        << "back at the seat, the mark shows the server's trusteeship";
    ASSERT_TRUE(Playing()) << "the same hand";
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4), QPointF(4, 4), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(TrusteeMark(), &press);
    ASSERT_TRUE(RunUntil([&] { return !ServerTrustee(); })) << "the switch-off reached the server";
    EXPECT_TRUE(RunUntil([&] { return !TrusteeMark()->isVisible(); }));

    // Nobody plays for the player now: its next turn runs until the server's clock ends it.
    const int playedBefore = watcher.CountRecord(gmPlayed, 0) + watcher.CountRecord(gmPassed, 0);
    const int timedOutBefore =
        watcher.CountRecord(gmTimeoutPlayed, 0) + watcher.CountRecord(gmTimeoutPassed, 0);
    ASSERT_TRUE(RunUntil([&] {
        return watcher.CountRecord(gmTimeoutPlayed, 0) + watcher.CountRecord(gmTimeoutPassed, 0) +
                   watcher.CountRecord(gmPlayed, 0) + watcher.CountRecord(gmPassed, 0) >
               playedBefore + timedOutBefore;
    }));
    EXPECT_EQ(watcher.CountRecord(gmPlayed, 0) + watcher.CountRecord(gmPassed, 0), playedBefore)
        << "the module did not play the turn in trusteeship";
}
