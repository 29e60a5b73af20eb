// Connection floods against a real server on loopback: places per address and in all, the
// login deadline, silent connections, and logins whose passwords are checked off the event
// loop while the table goes on.
#include "HallClient.h"
#include "net/GameServer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

#include <memory>

#include <sys/resource.h>

using namespace HallProto;

namespace {

ServerOptions QuickOptions() {
    ServerOptions options;
    options.BotDelayMs = 0;
    options.TickMs = 5;
    return options;
}

QHostAddress Loopback(int last) {
    return QHostAddress(QStringLiteral("127.0.0.%1").arg(last));
}

// A connection turned away hears that the server is full before it asks anything, and
// is closed.
bool TurnedAway(HallClient &hall) {
    if (!RunUntil([&] { return !hall.Frames.empty() && !hall.Connected(); }))
        return false;
    return hall.Frames.size() == 1 &&
           hall.Frames[0] == HallFrame{LoginResultFrame{LoginStatus::ServerFull, 0}};
}

// The process's processor time so far.
int64_t CpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

// Runs the event loop for a while without polling it.
void Idle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

TEST(ConnectionLimits, PlacesAreCountedPerAddressAndInAll) {
    QCoreApplication &app = TestApp();
    (void)app;
    ServerOptions options = QuickOptions();
    options.Connections.MaxConnections = 10;
    GameServer server(options);
    ASSERT_TRUE(server.Listen(QHostAddress::LocalHost, 0));

    std::vector<std::unique_ptr<HallClient>> eight;
    for (int i = 0; i < 8; ++i) {
        eight.push_back(std::make_unique<HallClient>(server.Port(), Loopback(1)));
        ASSERT_NE(eight.back()->Login("player-" + std::to_string(i)), 0);
    }
    HallClient ninth(server.Port(), Loopback(1));
    EXPECT_TRUE(TurnedAway(ninth));
    for (const auto &hall : eight)
        EXPECT_TRUE(hall->Connected());

    HallClient elsewhere(server.Port(), Loopback(2));
    EXPECT_NE(elsewhere.Login("elsewhere"), 0) << "the limit is per address";
    HallClient tenth(server.Port(), Loopback(3));
    EXPECT_NE(tenth.Login("tenth"), 0);
    HallClient eleventh(server.Port(), Loopback(4));
    EXPECT_TRUE(TurnedAway(eleventh)) << "ten in all";

    // A place freed is a place again, for its address and in all, once the server has seen
    // the close.
    eight.front()->Close();
    bool admitted = false;
    for (int attempt = 0; attempt < 50 && !admitted; ++attempt) {
        HallClient again(server.Port(), Loopback(1));
        again.Send(LoginFrame{"player-0", TestPassword});
        ASSERT_TRUE(RunUntil([&] { return !again.Frames.empty(); }));
        admitted = std::get<LoginResultFrame>(again.Frames[0]).Status == LoginStatus::Accepted;
    }
    EXPECT_TRUE(admitted);
}

TEST(ConnectionLimits, AConnectionThatDoesNotLogInInTimeIsToldAndClosed) {
    QCoreApplication &app = TestApp();
    (void)app;
    constexpr int64_t TimeoutMs = 400;
    ServerOptions options = QuickOptions();
    options.Connections.LoginTimeoutMs = TimeoutMs;
    options.Connections.MaxPerAddress = 1;
    GameServer server(options);
    ASSERT_TRUE(server.Listen(QHostAddress::LocalHost, 0));

    QElapsedTimer clock;
    clock.start();
    HallClient silent(server.Port());
    HallClient crowding(server.Port());
    EXPECT_TRUE(TurnedAway(crowding)) << "the silent connection holds the address's place";
    ASSERT_TRUE(RunUntil([&] { return !silent.Frames.empty() && !silent.Connected(); }));
    EXPECT_GE(clock.elapsed(), TimeoutMs - 50);
    EXPECT_EQ(silent.Frames[0], HallFrame(ErrorFrame{ErrorCode::NotLoggedIn, {}}));

    HallClient next(server.Port());
    ASSERT_NE(next.Login("punctual"), 0) << "the place was given back";
    RunUntil([] { return false; }, 3 * TimeoutMs);
    EXPECT_TRUE(next.Connected()) << "a logged-in connection has no login deadline";
}

// A login held back after failed passwords waits past the login deadline and is answered.
TEST(ConnectionLimits, ALoginHeldAfterFailuresIsNotLate) {
    QCoreApplication &app = TestApp();
    (void)app;
    ServerOptions options = QuickOptions();
    options.Connections.LoginTimeoutMs = 1000;
    options.LoginDelays.FirstDelayMs = 2500;
    GameServer server(options);
    ASSERT_TRUE(server.Listen(QHostAddress::LocalHost, 0));
    HallClient owner(server.Port());
    const int64_t ownerId = owner.Login("owner", "right-password");
    ASSERT_NE(ownerId, 0);

    HallClient guesser(server.Port());
    EXPECT_EQ(guesser.Login("owner", "wrong-password"), 0);
    const size_t before = guesser.Frames.size();
    guesser.Send(LoginFrame{"owner", "right-password"});
    ASSERT_TRUE(RunUntil([&] { return guesser.Frames.size() > before; }, 6000));
    EXPECT_EQ(guesser.Frames[before], HallFrame(LoginResultFrame{LoginStatus::Accepted, ownerId}));
}

TEST(ConnectionLimits, SilentLoggedInConnectionsAreProbedAndClosed) {
    QCoreApplication &app = TestApp();
    (void)app;
    constexpr int64_t IdleMs = 800;
    ServerOptions options = QuickOptions();
    options.DelayProbeMs = 100;
    options.Connections.IdleTimeoutMs = IdleMs;
    GameServer server(options);
    ASSERT_TRUE(server.Listen(QHostAddress::LocalHost, 0));

    HallClient lively(server.Port());
    lively.AnswerChallenges(true);
    ASSERT_NE(lively.Login("lively"), 0);
    lively.Send(TableChoiceFrame{0, 0});
    HallClient stuck(server.Port());
    ASSERT_NE(stuck.Login("stuck"), 0);
    stuck.Send(TableChoiceFrame{0, 1});
    HallClient browsing(server.Port());
    browsing.AnswerPings(true);
    ASSERT_NE(browsing.Login("browsing"), 0);
    HallClient lobby(server.Port());
    ASSERT_NE(lobby.Login("lobby"), 0);

    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(RunUntil([&] { return !stuck.Connected() && !lobby.Connected(); }, 20 * IdleMs));
    EXPECT_GE(clock.elapsed(), IdleMs - 100);
    const auto packets = stuck.Packets();
    EXPECT_TRUE(std::any_of(packets.begin(), packets.end(), [](const std::string &packet) {
        return !packet.empty() && uint8_t(packet[0]) == Protocol::Kind::AuthChallenge;
    })) << "the stuck hall was asked";
    EXPECT_TRUE(lively.Connected()) << "answering the probes keeps a hall connected";
    EXPECT_TRUE(browsing.Connected()) << "answering the pings keeps a hall in the lobby";
    EXPECT_TRUE(std::count(lobby.Frames.begin(), lobby.Frames.end(), HallFrame(PingFrame{})) == 1)
        << "a silent hall is asked once";
}

// Each password takes tens of milliseconds of a worker; the table goes on meanwhile.
TEST(ConnectionLimits, PasswordsAreCheckedWhileTheTableGoesOn) {
    QCoreApplication &app = TestApp();
    (void)app;
    GameServer server(QuickOptions());
    ASSERT_TRUE(server.Listen(QHostAddress::LocalHost, 0));

    HallClient victim(server.Port());
    const int64_t vic = victim.Login("victim");
    ASSERT_NE(vic, 0);
    victim.Send(TableChoiceFrame{3, 1});
    ASSERT_TRUE(RunUntil([&] { return server.Table(3) && server.Table(3)->SeatOf(vic) == 1; }));
    HallClient thief(server.Port());
    ASSERT_TRUE(RunUntil([&] { return thief.Connected(); }));
    thief.Send(LoginFrame{"victim", "a-wrong-guess"});
    victim.SendModule(ModulePacket(vic, GameTable::SubTableStateRequest));
    ASSERT_TRUE(RunUntil([&] { return victim.CountSubKind(GameEngine::SubSnapshot) > 0; }));
    EXPECT_TRUE(thief.Frames.empty()) << "the victim was served while the guess was checked";
    ASSERT_TRUE(RunUntil([&] { return !thief.Frames.empty(); }));
    EXPECT_EQ(thief.Frames[0], HallFrame(LoginResultFrame{LoginStatus::BadPassword, 0}));
    EXPECT_TRUE(victim.Connected());
    EXPECT_EQ(server.Table(3)->SeatOf(vic), 1);

    // Two first logins for one new name: the first finished owns it, the other is refused.
    HallClient first(server.Port());
    HallClient second(server.Port());
    ASSERT_TRUE(RunUntil([&] { return first.Connected() && second.Connected(); }));
    first.Send(LoginFrame{"twin", "password-one"});
    second.Send(LoginFrame{"twin", "password-two"});
    ASSERT_TRUE(RunUntil([&] { return !first.Frames.empty() && !second.Frames.empty(); }));
    ASSERT_TRUE(std::holds_alternative<LoginResultFrame>(first.Frames[0]) &&
                std::holds_alternative<LoginResultFrame>(second.Frames[0]));
    const auto one = std::get<LoginResultFrame>(first.Frames[0]);
    const auto two = std::get<LoginResultFrame>(second.Frames[0]);
    ASSERT_NE(one.Status == LoginStatus::Accepted, two.Status == LoginStatus::Accepted);
    const bool firstWon = one.Status == LoginStatus::Accepted;
    EXPECT_EQ((firstWon ? two : one).Status, LoginStatus::BadPassword);
    HallClient later(server.Port());
    EXPECT_EQ(later.Login("twin", firstWon ? "password-one" : "password-two"),
              (firstWon ? one : two).UserId);
    // With one password both are let in to the one account.
    HallClient third(server.Port());
    HallClient fourth(server.Port());
    ASSERT_TRUE(RunUntil([&] { return third.Connected() && fourth.Connected(); }));
    third.Send(LoginFrame{"triplet", "same-password"});
    fourth.Send(LoginFrame{"triplet", "same-password"});
    ASSERT_TRUE(RunUntil([&] { return !third.Frames.empty() && !fourth.Frames.empty(); }));
    EXPECT_EQ(third.Frames[0], fourth.Frames[0]);
    const auto *shared = std::get_if<LoginResultFrame>(&third.Frames[0]);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->Status, LoginStatus::Accepted);

    // A connection gone while its password is checked logs nobody in and creates nothing.
    HallClient ghost(server.Port());
    ASSERT_TRUE(RunUntil([&] { return ghost.Connected(); }));
    ghost.Send(LoginFrame{"ghost", "ghost-password"});
    ghost.Abort();
    HallClient owner(server.Port());
    EXPECT_NE(owner.Login("ghost", "owner-password"), 0);
}

// Out of descriptors, the listener stops accepting rather than being woken again and again
// by connections it cannot take, and takes them once descriptors are free again.
TEST(ConnectionLimits, AtTheDescriptorLimitAcceptingWaitsInsteadOfSpinning) {
    QCoreApplication &app = TestApp();
    (void)app;
    ServerOptions options;
    options.Connections.MaxPerAddress = 100;
    GameServer server(options);
    ASSERT_TRUE(server.Listen(QHostAddress::LocalHost, 0));

    // The connections are made (the kernel completes them) before the server may accept.
    std::vector<std::unique_ptr<HallClient>> waiting;
    for (int i = 0; i < 6; ++i)
        waiting.push_back(std::make_unique<HallClient>(server.Port()));
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    // Room for two accepted connections (the listing holds one descriptor of its own).
    rlimit tight = before;
    tight.rlim_cur = static_cast<rlim_t>(QDir(QStringLiteral("/proc/self/fd")).count()) + 1;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    const int64_t cpuBefore = CpuMs();
    Idle(1500);
    const int64_t cpuMs = CpuMs() - cpuBefore;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &before), 0);
    EXPECT_LT(cpuMs, 600) << "the listener spun";

    int loggedIn = 0;
    for (size_t i = 0; i < waiting.size(); ++i)
        loggedIn += waiting[i]->Login("waiting-" + std::to_string(i)) != 0;
    EXPECT_EQ(loggedIn, 6) << "every waiting connection was taken once descriptors were free";
}
