// Two server processes on one PostgreSQL database, and the load client playing one account
// on them in turn and then on both at once: the stored totals are the sum of every hand's
// result the servers announced.

#include "PostgresTestSupport.h"
#include "store/UserStore.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <memory>
using PostgresTest::FreshDatabase;

namespace {

// Each load-client run is asked for this many hands, and each report must show at least this many,
// so a run that played nothing fails.
constexpr int HandsPerRound = 2;

// A vestrano-server on a free port, stopped when it goes out of scope.
class ServerProcess final {
public:
    // Tries up to five times to pick a free port, start the server on it and see it accept a
    // connection; a failed try stops that process and starts over, and if all five fail m_port
    // stays 0, which the test asserts against.
    explicit ServerProcess(const QString &database) {
        for (int attempt = 0; attempt < 5 && m_port == 0; ++attempt) {
            // The port can be taken between this probe and the server binding it, which is why a
            // refused start is retried on a new port.
            const quint16 port = FreePort();
            m_process = std::make_unique<QProcess>();
            // Server stderr goes straight to the test's output so its complaints are visible;
            // stdout stays in the pipe.
            m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            m_process->start(QStringLiteral(VESTRANO_SERVER_BIN),
                             {"--port", QString::number(port), "--database", database,
                              "--bot-delay", "0", "--tick-ms", "10", "--play-time", "3",
                              "--bid-time", "3", "--tables", "2"});
            if (m_process->waitForStarted(5000) && Listening(port))
                m_port = port;
            else
                Stop();
        }
    }
    ~ServerProcess() { Stop(); }

    quint16 Port() const { return m_port; }
    // Zero once Stop has reset the process or before any start.
    qint64 Pid() const { return m_process ? m_process->processId() : 0; }

private:
    // A port nothing listens on just now; another process may still take it first.
    static quint16 FreePort() {
        // Port 0 lets the OS choose; the probe closes as it goes out of scope, freeing the port
        // for the server.
        QTcpServer probe;
        return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
    }
    // Polls until the port answers, or the process ends (port taken, database refused).
    bool Listening(quint16 port) {
        // At most 100 rounds of a 100 ms connect plus a 50 ms wait, so about 15 s; the loop ends
        // early as soon as the process is no longer running.
        for (int i = 0; i < 100 && m_process->state() == QProcess::Running; ++i) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port);
            if (probe.waitForConnected(100))
                return true;
            // Serves as the pause between probes while also noticing at once if the server exits.
            m_process->waitForFinished(50);
        }
        return false;
    }
    // Asks politely first and kills only if the process is still alive after 5 s, so the server
    // gets a chance to shut down on its own.
    void Stop() {
        if (!m_process)
            return;
        m_process->terminate();
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
        m_process.reset();
    }

    std::unique_ptr<QProcess> m_process;
    quint16 m_port = 0;
};

struct Round {
    int64_t UserId = 0;
    int Hands = 0;
    int64_t Score = 0;
    int64_t Beans = 0;
};

// One player at one table with no pacing, and the same nick prefix on every run, so that every run
// is meant to play the same account; the test checks this through the reported id.
QStringList LoadArguments(quint16 port, const QString &report) {
    return {"--port",
            QString::number(port),
            "--players",
            "1",
            "--players-per-table",
            "1",
            "--pace-ms",
            "0",
            "--hands",
            QString::number(HandsPerRound),
            "--time-limit-s",
            "120",
            "--nick-prefix",
            "shared",
            "--report",
            report};
}

// A missing file gives nullopt; unreadable JSON or absent keys read as zeros, so such a report
// fails the Hands check instead.
std::optional<Round> ReadReport(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject player =
        QJsonDocument::fromJson(file.readAll()).object()["players"].toArray()[0].toObject();
    return Round{player["id"].toInteger(), player["hands"].toInt(), player["score"].toInteger(),
                 player["beans"].toInteger()};
}

} // namespace

TEST(PostgresServers, OneAccountOnTwoServersKeepsEveryHandsResult) {
    REQUIRE_POSTGRES();
    // The QCoreApplication must exist before QProcess and the sockets are used.
    PostgresTest::App();
    const QString database = FreshDatabase(QStringLiteral("servers"));
    ASSERT_FALSE(database.isEmpty());
    // Both servers share one database, so the settlements of either land in the same rows.
    ServerProcess first(database), second(database);
    ASSERT_NE(first.Port(), 0);
    ASSERT_NE(second.Port(), 0);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    std::vector<Round> rounds;
    int reports = 0;
    // In turn: first, second, first; then on both at once.
    const std::vector<std::vector<quint16>> schedule = {
        {first.Port()}, {second.Port()}, {first.Port()}, {first.Port(), second.Port()}};
    // Each schedule entry is one round: every client of the entry starts before any is waited on,
    // so the last entry runs two at once. Five reports come out, report0 to report4.
    for (const auto &ports : schedule) {
        std::vector<std::unique_ptr<QProcess>> clients;
        std::vector<QString> paths;
        for (const quint16 port : ports) {
            paths.push_back(dir.filePath(QStringLiteral("report%1.json").arg(reports++)));
            auto client = std::make_unique<QProcess>();
            client->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            client->start(QStringLiteral(VESTRANO_LOADCLIENT_BIN),
                          LoadArguments(port, paths.back()));
            clients.push_back(std::move(client));
        }
        for (size_t i = 0; i < clients.size(); ++i) {
            // Longer than the client's own 120 s time limit, so a stuck client fails here rather
            // than hanging the test.
            ASSERT_TRUE(clients[i]->waitForFinished(150'000));
            EXPECT_EQ(clients[i]->exitCode(), 0)
                << clients[i]->readAllStandardOutput().toStdString();
            const auto round = ReadReport(paths[i]);
            ASSERT_TRUE(round);
            EXPECT_GE(round->Hands, HandsPerRound);
            rounds.push_back(*round);
        }
    }

    // Starts at zero; UserId is unused in the sum.
    Round sum;
    for (const Round &round : rounds) {
        EXPECT_EQ(round.UserId, rounds[0].UserId) << "one account on both servers";
        sum.Hands += round.Hands;
        sum.Score += round.Score;
        sum.Beans += round.Beans;
    }
    // A separate store reads the database directly, independent of either server.
    UserStore store(database);
    ASSERT_TRUE(store.IsOpen());
    const auto record = store.Find(rounds[0].UserId);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Score, sum.Score);
    EXPECT_EQ(record->Beans, sum.Beans);
    // Every announced hand must be recorded once as a win, a loss or a draw, whichever server
    // played it.
    EXPECT_EQ(record->Wins + record->Losses + record->Draws, sum.Hands);
}
