/*
 * Reads the hall's command line into THallOptions through QCommandLineParser. Numeric options pass
 * a shared range check that writes the first failure into `error`; then the rules between options
 * follow (--watch against --seat, --ca-file needing --tls, --nick required outside the lobby)
 * along with the byte limits a login frame imposes. Options left out keep THallOptions' own
 * defaults, except the data folder, which falls back to DefaultDataDir. Any failure returns
 * nothing with `error` set; --help and --version end the process through Qt instead of returning.
 */
#include "hall/THallOptions.h"

#include "common/Gbk.h"
#include "protocol/HallFrame.h"

#include <QCommandLineParser>
#include <QStandardPaths>

#include <limits>

namespace {

// A whole number in [low, high], or nothing.
std::optional<int64_t> Number(const QString &text, int64_t low, int64_t high) {
    // toLongLong rejects text that is not a whole number, including empty text, so a missing digit
    // and a value out of range give the same nothing.
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

} // namespace

bool THallOptions::Watching() const {
    // Watching has no flag of its own: it is the seat set to WatcherSeat.
    return Seat == HallProto::WatcherSeat;
}

// GenericDataLocation is the user's shared data folder, for example ~/.local/share on Linux,
// giving ~/.local/share/vestrano/hall.
QString THallOptions::DefaultDataDir() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/vestrano/hall");
}

std::optional<THallOptions> THallOptions::Parse(const QStringList &arguments, QString &error,
                                                bool lobby) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Vestrano game hall: logs in to a game server and plays. With a display "
                       "it opens a login form and the lobby; without one it plays at the table "
                       "given."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // A value name makes an option take a value; without one it is a plain switch.
    const auto option = [](const char *name, const char *help, const char *value = nullptr) {
        return value ? QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(help),
                                          QString::fromLatin1(value))
                     : QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(help));
    };
    const auto server = option("server", "Address of the game server.", "address");
    const auto port = option("port", "TCP port of the game server.", "port");
    const auto nick = option("nick", "Nickname to log in with (at most 20 bytes).", "name");
    const auto password = option("password", "Password (at most 32 bytes).", "password");
    const auto face = option("face", "Face picture number.", "number");
    const auto table = option("table", "Table number.", "number");
    const auto seat = option("seat", "Seat 0..3 to play at.", "seat");
    const auto watch = option("watch", "Watch the table instead of playing.");
    const auto module =
        option("module", "The game module to load (registered on first use).", "path");
    const auto dataDir = option("data-dir", "The hall's data folder (faces).", "dir");
    const auto hands = option("hands", "Close the table after this many hands.", "count");
    const auto shots = option("screenshots",
                              "Write the table after each hand as "
                              "DIR/hand-NNN.png.",
                              "dir");
    const auto transcript = option("transcript", "Write a line per notable event.", "file");
    const auto quitAfter = option("quit-after-ms", "Close the table after this long.", "ms");
    const auto tls = option("tls", "Connect over TLS; the server's certificate must be trusted "
                                   "and name the --server address.");
    const auto caFile = option("ca-file",
                               "With --tls: trust the certificates of this PEM file instead of "
                               "the system's store.",
                               "file");
    parser.addOptions({server, port, nick, password, face, table, seat, watch, module, dataDir,
                       hands, shots, transcript, quitAfter, tls, caFile});
    if (!parser.parse(arguments)) {
        error = parser.errorText();
        return std::nullopt;
    }
    // showHelp and showVersion print and exit the process; neither returns here.
    if (parser.isSet(help))
        parser.showHelp(0);
    if (parser.isSet(version))
        parser.showVersion();
    if (!parser.positionalArguments().isEmpty()) {
        error = QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments()[0]);
        return std::nullopt;
    }

    THallOptions options;
    // An option left out leaves its target at the default and passes. A bad value names the option
    // by its first name: --port 0 gives "--port needs a number from 1 to 65535, not "0"".
    const auto number = [&](const QCommandLineOption &which, int64_t low, int64_t high,
                            auto &target) {
        if (!parser.isSet(which))
            return true;
        const auto value = Number(parser.value(which), low, high);
        if (!value) {
            error = QStringLiteral("--%1 needs a number from %2 to %3, not \"%4\"")
                        .arg(which.names()[0])
                        .arg(low)
                        .arg(high)
                        .arg(parser.value(which));
            return false;
        }
        target = static_cast<std::remove_reference_t<decltype(target)>>(*value);
        return true;
    };
    constexpr int64_t IntMax = std::numeric_limits<int>::max();
    // Short-circuit: the first bad number is reported and the rest are not read.
    if (!number(port, 1, 65535, options.Port) || !number(face, 0, 65535, options.Face) ||
        !number(table, 0, 65535, options.Table) ||
        !number(seat, 0, HallProto::SeatCount - 1, options.Seat) ||
        !number(hands, 1, IntMax, options.Hands) ||
        !number(quitAfter, 1, IntMax, options.QuitAfterMs))
        return std::nullopt;
    // --watch stores WatcherSeat in Seat, which is why an explicit --seat cannot stand beside it.
    if (parser.isSet(watch)) {
        if (parser.isSet(seat)) {
            error = QStringLiteral("--seat and --watch exclude each other");
            return std::nullopt;
        }
        options.Seat = HallProto::WatcherSeat;
    }
    options.Lobby = lobby;
    // Any one of --table, --seat or --watch counts as giving a table, so --seat alone still does
    // with the default table number.
    options.TableGiven = parser.isSet(table) || parser.isSet(seat) || parser.isSet(watch);
    options.NickName = parser.value(nick);
    // In the lobby the login form supplies the nickname, so it may be missing here.
    if (options.NickName.isEmpty() && !lobby) {
        error = QStringLiteral("--nick is required");
        return std::nullopt;
    }
    // Measured in GBK bytes, the same test the login form makes.
    if (Gbk::FromUtf8(options.NickName.toStdString()).size() > HallProto::NickNameSize) {
        error = QStringLiteral("--nick is longer than %1 bytes").arg(HallProto::NickNameSize);
        return std::nullopt;
    }
    if (parser.isSet(server))
        options.Server = parser.value(server);
    options.Password = parser.value(password);
    if (options.Password.toUtf8().size() > qsizetype(HallProto::PasswordSize)) {
        error = QStringLiteral("--password is longer than %1 bytes").arg(HallProto::PasswordSize);
        return std::nullopt;
    }
    options.UseTls = parser.isSet(tls);
    options.CaFile = parser.value(caFile);
    if (!options.CaFile.isEmpty() && !options.UseTls) {
        error = QStringLiteral("--ca-file needs --tls");
        return std::nullopt;
    }
    options.ModulePath = parser.value(module);
    // --data-dir given empty keeps the empty value; only a missing option takes the default.
    options.DataDir = parser.isSet(dataDir) ? parser.value(dataDir) : DefaultDataDir();
    options.ScreenshotDir = parser.value(shots);
    options.TranscriptFile = parser.value(transcript);
    return options;
}
