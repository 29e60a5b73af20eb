/*
 * Drives the separate server and hall processes for the end-to-end tests and reads back what they
 * leave behind. StartServer picks a loopback port once and keeps it, so a server restarted later
 * answers on the same port and reuses the same users.sqlite and stats.json in the rig's folder.
 * StartServer must come first, because StartHall passes that port to every hall. Each hall gets
 * its own home folder under that folder, and its index in m_halls is the handle the other methods
 * take. WaitForHalls, Transcript, Hands, Stats, UserStats and Records then read the processes,
 * files and database.
 */
#include "PlayRig.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>

namespace {

// Upper bound for a freshly started server to begin accepting connections on its port.
constexpr int StartTimeoutMs = 30000;

// Listening on port 0 lets the system choose a free port; the probe closes it again when it goes
// out of scope, leaving only the number.
quint16 FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

PlayRig::PlayRig() = default;

// Halls are killed before the server stops, so none of them is left running after the test.
PlayRig::~PlayRig() {
    for (auto &hall : m_halls)
        if (hall->state() != QProcess::NotRunning) {
            hall->kill();
            hall->waitForFinished();
        }
    StopServer();
}

bool PlayRig::StartServer(const QStringList &options) {
    // The port is chosen only on the first start; a restart keeps it, so halls started afterwards
    // and the restarted server meet on the same address.
    if (m_port == 0)
        m_port = FreePort();
    m_server = std::make_unique<QProcess>();
    m_server->setProcessChannelMode(QProcess::ForwardedChannels);
    m_server->start(QStringLiteral(VESTRANO_SERVER_EXE),
                    QStringList{QStringLiteral("--port"), QString::number(m_port),
                                QStringLiteral("--database"), m_dir.filePath("users.sqlite"),
                                QStringLiteral("--stats-file"), m_dir.filePath("stats.json")} +
                        options);
    if (!m_server->waitForStarted())
        return false;
    QDeadlineTimer deadline(StartTimeoutMs);
    // Polls roughly every 250 ms: a 200 ms connect attempt, then a 50 ms check whether the server
    // has already exited, which ends the wait with false at once.
    while (!deadline.hasExpired()) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_port);
        if (socket.waitForConnected(200))
            return true;
        if (m_server->waitForFinished(50))
            return false;
    }
    return false;
}

// Asks the server to terminate first, giving it a chance to finish writing its stats and records,
// and kills it only after 10 seconds.
void PlayRig::StopServer() {
    if (!m_server || m_server->state() == QProcess::NotRunning)
        return;
    m_server->terminate();
    if (!m_server->waitForFinished(10000)) {
        m_server->kill();
        m_server->waitForFinished();
    }
}

// The hall's index is its position in m_halls, so hall-0, hall-1 and so on name both its folder
// and the handle the other methods take.
int PlayRig::StartHall(const QString &nickName, int seat, int hands, const QStringList &extra) {
    const int index = static_cast<int>(m_halls.size());
    const QString home = m_dir.filePath(QStringLiteral("hall-%1").arg(index));
    for (const char *sub : {"runtime", "data", "shots"})
        QDir().mkpath(home + QLatin1Char('/') + QLatin1String(sub));
    // The runtime folder is restricted to its owner, the permission Qt expects of an XDG runtime
    // directory.
    QFile::setPermissions(home + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("VESTRANO_WINDOW_DIR"), home + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("VESTRANO_REGISTRY"), home + QStringLiteral("/registry.ini"));
    // The offscreen platform, with both display variables removed, lets halls run without any
    // window system.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    QStringList arguments{
        QStringLiteral("--server"),      QStringLiteral("127.0.0.1"),
        QStringLiteral("--port"),        QString::number(m_port),
        QStringLiteral("--nick"),        nickName,
        QStringLiteral("--password"),    QStringLiteral("rig-password"),
        QStringLiteral("--table"),       QStringLiteral("0"),
        QStringLiteral("--module"),      QStringLiteral(VESTRANO_MODULE_FILE),
        QStringLiteral("--data-dir"),    home + QStringLiteral("/data"),
        QStringLiteral("--hands"),       QString::number(hands),
        QStringLiteral("--screenshots"), home + QStringLiteral("/shots"),
        QStringLiteral("--transcript"),  home + QStringLiteral("/transcript.txt")};
    // A negative seat starts a watcher instead of a player.
    if (seat < 0)
        arguments << QStringLiteral("--watch");
    else
        arguments << QStringLiteral("--seat") << QString::number(seat);
    auto hall = std::make_unique<QProcess>();
    hall->setProcessEnvironment(env);
    // Merged channels put stderr into the same buffer that HallOutput reads.
    hall->setProcessChannelMode(QProcess::MergedChannels);
    hall->start(QStringLiteral(VESTRANO_HALL_EXE), arguments + extra);
    hall->waitForStarted();
    m_halls.push_back(std::move(hall));
    return index;
}

bool PlayRig::WaitForHalls(int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    bool ok = true;
    for (auto &hall : m_halls) {
        if (hall->state() != QProcess::NotRunning &&
            !hall->waitForFinished(static_cast<int>(std::max<qint64>(1, deadline.remainingTime()))))
            return false;
        // Halls ended by KillHall count as fine; every other hall must have exited normally with
        // code 0.
        const bool killed =
            std::find(m_killed.begin(), m_killed.end(), hall.get()) != m_killed.end();
        ok =
            ok && (killed || (hall->exitStatus() == QProcess::NormalExit && hall->exitCode() == 0));
    }
    return ok;
}

void PlayRig::KillHall(int index) {
    m_halls[index]->kill();
    m_halls[index]->waitForFinished();
    // Remembering the killed process exempts it from WaitForHalls's exit-code check.
    m_killed.push_back(m_halls[index].get());
}

bool PlayRig::HallRunning(int index) const {
    return m_halls[index]->state() != QProcess::NotRunning;
}

QString PlayRig::HallOutput(int index) const {
    // readAll drains the process buffer, so a second call returns only the output produced since
    // the first.
    return QString::fromLocal8Bit(m_halls[index]->readAll());
}

QString PlayRig::Transcript(int index) const {
    QFile file(m_dir.filePath(QStringLiteral("hall-%1/transcript.txt").arg(index)));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Each "hand N ended" line in the transcript becomes one THand; a line without ": text" yields an
// empty settlement.
std::vector<PlayRig::THand> PlayRig::Hands(int index) const {
    static const QRegularExpression line(QStringLiteral("hand (\\d+) ended(?:: (.*))?$"),
                                         QRegularExpression::MultilineOption);
    std::vector<THand> hands;
    auto matches = line.globalMatch(Transcript(index));
    while (matches.hasNext()) {
        const auto match = matches.next();
        hands.push_back({match.captured(1).toInt(), match.captured(2).trimmed()});
    }
    return hands;
}

QJsonObject PlayRig::Stats() const {
    QFile file(m_dir.filePath("stats.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Returns an empty object when stats.json is missing or lists no user with that nick.
QJsonObject PlayRig::UserStats(const QString &nickName) const {
    for (const auto &user : Stats()[QStringLiteral("users")].toArray())
        if (user[QStringLiteral("nick")].toString() == nickName)
            return user.toObject();
    return {};
}

std::map<QString, PlayRig::TRecord> PlayRig::Records() const {
    std::map<QString, TRecord> records;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rig-records"));
        db.setDatabaseName(m_dir.filePath("users.sqlite"));
        if (db.open()) {
            QSqlQuery query(db);
            query.exec(QStringLiteral(
                "SELECT nickname, score, beans, wins, losses, draws, escapes FROM users"));
            while (query.next())
                records[query.value(0).toString()] = {
                    query.value(1).toLongLong(), query.value(2).toLongLong(),
                    query.value(3).toLongLong(), query.value(4).toLongLong(),
                    query.value(5).toLongLong(), query.value(6).toLongLong()};
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rig-records"));
    return records;
}
