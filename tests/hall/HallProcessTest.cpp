// The hall program itself, run as a child process against a scripted server in this
// process: its exit status, its messages, and the files it writes.

#include "HallTestSupport.h"

#include "common/ComRegistry.h"

#include <QProcess>

using namespace HallTest;

namespace {

// Each test gets its own temporary folder for the registry, the window files and the data. The
// child runs with offscreen Qt and SDL's silent audio. Standard output is gathered into out as it
// arrives, so waits can watch the hall's progress; standard error is read only when asked for.
class HallProcessTest : public testing::Test {
protected:
    HallProcessTest() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("SDL_AUDIODRIVER", "dummy");
        environment.insert("VESTRANO_REGISTRY", dir.path() + "/registry.ini");
        environment.insert("VESTRANO_WINDOW_DIR", dir.path() + "/windows");
        hall.setProcessEnvironment(environment);
        QObject::connect(&hall, &QProcess::readyReadStandardOutput,
                         [this] { out += QString::fromUtf8(hall.readAllStandardOutput()); });
    }
    // A child still running after a failed assertion is killed and waited for.
    ~HallProcessTest() override {
        if (hall.state() != QProcess::NotRunning) {
            hall.kill();
            hall.waitForFinished();
        }
    }
    void Run(const QStringList &arguments) {
        // The data directory is always placed in the temporary folder, ahead of the test's own
        // arguments.
        hall.start(HALL_PATH, QStringList{"--data-dir", dir.path() + "/data"} + arguments);
        ASSERT_TRUE(hall.waitForStarted());
    }
    bool Exited() {
        // RunUntil keeps events flowing while it waits, up to 60 s, for the child to end.
        return RunUntil([&] { return hall.state() == QProcess::NotRunning; }, 60000);
    }
    QString Errors() { return QString::fromUtf8(hall.readAllStandardError()); }

    QTemporaryDir dir;
    QProcess hall;
    QString out;
};

} // namespace

TEST_F(HallProcessTest, PlaysTheHandsAskedForWritesItsFilesAndExitsCleanly) {
    ScriptedHallServer server;
    // The scripted server answers the table choice with a user list and a deal, which the hall
    // then reports as "dealt hand shown".
    server.OnTableChoice = [&](const HallProto::TableChoiceFrame &) {
        server.SendUserList("carol");
        server.SendDeal();
    };
    Run({"--port", QString::number(server.Port()), "--nick", "carol", "--table", "4", "--hands",
         "1", "--screenshots", dir.path() + "/shots", "--transcript", dir.path() + "/t.txt"});
    ASSERT_TRUE(RunUntil([&] { return out.contains("dealt hand shown"); }, 60000)) << Errors();
    // The hand's end is sent only once the deal was shown. With --hands 1 this ends the run, and
    // the exit code must be 0.
    server.SendHandOver();
    ASSERT_TRUE(Exited());
    EXPECT_EQ(hall.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(hall.exitCode(), 0) << Errors();
    EXPECT_TRUE(RunUntil([&] { return server.HallLeft(); }));
    EXPECT_EQ(server.CountKind(11), 1) << "the module's leave packet went out before the end";

    // Screenshots are numbered by hand with three digits, starting at 001.
    const QImage shot(dir.path() + "/shots/hand-001.png");
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(HandPixels(shot), 50);
    QFile transcript(dir.path() + "/t.txt");
    ASSERT_TRUE(transcript.open(QIODevice::ReadOnly));
    const QString lines = QString::fromUtf8(transcript.readAll());
    for (const char *line :
         {"registered the game module", "logged in as carol (user 4242)",
          "seated at table 4, seat 0", "dealt hand shown", "hand 1 ended: carol +3 (3)",
          "screenshot", "closing the table: 1 hands have been played", "left the table"})
        EXPECT_TRUE(lines.contains(line)) << line << "\n" << lines.toStdString();
    // Found beside the hall in the build tree and registered for the next time.
    EXPECT_TRUE(ComRegistry::FindServer(TModuleHost::VestranoClassId) ||
                QFile::exists(dir.path() + "/registry.ini"));
}

TEST_F(HallProcessTest, ARefusedConnectionEndsWithAMessageAndAFailure) {
    // The port of a listener closed at the end of this block, so connecting to it is refused. That
    // makes the exit code 1, with the address in the message.
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    Run({"--port", QString::number(port), "--nick", "dave"});
    ASSERT_TRUE(Exited());
    EXPECT_EQ(hall.exitCode(), 1);
    EXPECT_TRUE(Errors().contains(
        QString("vestrano-hall: cannot connect to the server at 127.0.0.1:%1").arg(port)));
}

TEST_F(HallProcessTest, AMistakeOnTheCommandLineIsExplained) {
    // Seat 9 is outside 0 to 3; a command-line mistake ends with exit code 2.
    Run({"--nick", "erin", "--seat", "9"});
    ASSERT_TRUE(Exited());
    EXPECT_EQ(hall.exitCode(), 2);
    EXPECT_TRUE(Errors().contains("--seat needs a number from 0 to 3"));
}

TEST_F(HallProcessTest, SigtermAtATableWithSoundLeavesTheTableAndExits) {
    ScriptedHallServer server;
    server.OnTableChoice = [&](const HallProto::TableChoiceFrame &) {
        server.SendUserList("fay");
        server.SendDeal();
    };
    Run({"--port", QString::number(server.Port()), "--nick", "fay", "--transcript",
         dir.path() + "/t.txt"});
    // The deal plays its sounds: the sound library is running by now.
    ASSERT_TRUE(RunUntil([&] { return out.contains("dealt hand shown"); }, 60000)) << Errors();
    // terminate() sends SIGTERM. Within 15 s the hall must leave the table, send the module's
    // leave packet once, name the signal in the transcript, and exit with 0.
    hall.terminate();
    ASSERT_TRUE(RunUntil([&] { return hall.state() == QProcess::NotRunning; }, 15000))
        << "SIGTERM was ignored";
    EXPECT_EQ(hall.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(hall.exitCode(), 0) << Errors();
    EXPECT_TRUE(RunUntil([&] { return server.CountKind(11) == 1; }))
        << "the module's leave packet went out";
    QFile transcript(dir.path() + "/t.txt");
    ASSERT_TRUE(transcript.open(QIODevice::ReadOnly));
    EXPECT_TRUE(transcript.readAll().contains("closing the table: terminated by SIGTERM"));
}
