/*
 * Runs a GameServer in the test process on a localhost port, with no bot delay, a 5 ms tick and a
 * 400 ms first login delay, and drives it through HallClient connections. One test has a second
 * connection guess the password of a seated user and checks that the guesses are refused, that
 * later logins from that address are slowed more each time, that the seated user keeps the seat,
 * score and escapes, and that the right password rejoins the seat. The other checks the password
 * length and the nicknames that are required to make a new account.
 */
#include "HallClient.h"
#include "net/GameServer.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

using namespace HallProto;

namespace {

class AccountsTest : public testing::Test {
protected:
    static constexpr int64_t FirstDelayMs = 400;

    // Port 0 lets the OS pick the port; tests read it back through server.Port().
    AccountsTest()
        : server(Options()) {
        EXPECT_TRUE(server.Listen(QHostAddress::LocalHost, 0));
    }
    static ServerOptions Options() {
        ServerOptions options;
        options.BotDelayMs = 0;
        options.TickMs = 5;
        options.LoginDelays.FirstDelayMs = FirstDelayMs;
        return options;
    }

    // The login answer to a login sent now, and how long it took.
    static std::pair<LoginStatus, int64_t> TimedLogin(HallClient &hall, const std::string &name,
                                                      const std::string &password) {
        QElapsedTimer clock;
        clock.start();
        const size_t before = hall.Frames.size();
        hall.Send(LoginFrame{name, password});
        EXPECT_TRUE(RunUntil([&] { return hall.Frames.size() > before; }));
        const auto *result = std::get_if<LoginResultFrame>(&hall.Frames.at(before));
        EXPECT_NE(result, nullptr);
        return {result ? result->Status : LoginStatus::Accepted, clock.elapsed()};
    }

    // Declared before server, so the application exists before the server is constructed.
    QCoreApplication &app = TestApp();
    GameServer server;
};

} // namespace

TEST_F(AccountsTest, AWrongPasswordLeavesTheSeatedVictimAloneAndSlowsTheNextTry) {
    HallClient victim(server.Port());
    const int64_t vic = victim.Login("victim");
    ASSERT_NE(vic, 0);
    victim.Send(TableChoiceFrame{3, 1});
    ASSERT_TRUE(RunUntil([&] { return server.Table(3) && server.Table(3)->SeatOf(vic) == 1; }));
    const auto before = server.Users().Find(vic);

    HallClient thief(server.Port());
    EXPECT_EQ(TimedLogin(thief, "victim", "guess-one").first, LoginStatus::BadPassword);
    const auto [status, tookMs] = TimedLogin(thief, "victim", "guess-two");
    EXPECT_EQ(status, LoginStatus::BadPassword);
    // A 50 ms margin allows for timer slack; the first failure is not timed.
    EXPECT_GE(tookMs, FirstDelayMs - 50) << "the second failure waits";
    // The address is slowed too, whatever nickname it tries next, twice as long now.
    EXPECT_GE(TimedLogin(thief, "someone-else", "guess-three").second, 2 * FirstDelayMs - 50);
    // What follows a refused login is refused as before any login.
    thief.Send(TableChoiceFrame{3, 1});
    // Choosing a table without a login gets the connection closed, with an ErrorFrame as the last
    // thing it receives.
    ASSERT_TRUE(RunUntil([&] { return !thief.Connected(); }));
    ASSERT_TRUE(std::holds_alternative<ErrorFrame>(thief.Frames.back()));

    EXPECT_TRUE(victim.Connected());
    EXPECT_EQ(server.Table(3)->SeatOf(vic), 1);
    const auto after = server.Users().Find(vic);
    ASSERT_TRUE(before && after);
    EXPECT_EQ(after->Score, before->Score);
    EXPECT_EQ(after->Escapes, before->Escapes);
    const size_t seen = victim.Frames.size();
    // The victim's table still answers a state request with a snapshot, so the guesses left its
    // connection working.
    victim.SendModule(ModulePacket(vic, GameTable::SubTableStateRequest));
    EXPECT_TRUE(RunUntil([&] { return victim.CountSubKind(GameEngine::SubSnapshot) > 0; }));
    EXPECT_GT(victim.Frames.size(), seen);

    // The right password, after the wait, takes the seat over as a rejoin.
    HallClient comeback(server.Port());
    EXPECT_EQ(comeback.Login("victim"), vic);
    comeback.Send(TableChoiceFrame{3, 2});
    // The rejoin closes the old connection and keeps seat 1 although seat 2 was asked for.
    EXPECT_TRUE(RunUntil([&] { return !victim.Connected(); }));
    EXPECT_EQ(server.Table(3)->SeatOf(vic), 1);
}

TEST_F(AccountsTest, NewAccountsNeedALongPasswordAndAnAcceptableName) {
    HallClient hall(server.Port());
    // Five characters are refused and six accepted, so the shortest password allowed is six
    // characters.
    EXPECT_EQ(TimedLogin(hall, "newcomer", "12345").first, LoginStatus::BadPassword);
    EXPECT_EQ(TimedLogin(hall, "Robot 2", TestPassword).first, LoginStatus::NameRefused);
    EXPECT_EQ(TimedLogin(hall, "newcomer ", TestPassword).first, LoginStatus::NameRefused);
    const int64_t id = hall.Login("newcomer", "123456");
    EXPECT_NE(id, 0);
    HallClient other(server.Port());
    // A second connection with the same name and password reaches the same account instead of
    // making another one.
    EXPECT_EQ(other.Login("newcomer", "123456"), id);
}
